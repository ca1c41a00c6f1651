#include "app/ImageForm.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace app {

TImageForm::TImageForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("ImageForm");
  setAttribute(Qt::WA_DeleteOnClose);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->move(0, 0);
}

void TImageForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Image1->setPixmap(QPixmap::fromImage(FPicture));
  Image1->resize(FPicture.size());
  // The client area is the picture; the window is 30 pixels wider than it, frame included, so
  // that a tiny picture still leaves its caption room.
  const int frame = frameGeometry().width() - geometry().width();
  resize(FPicture.width() + 30 - frame, FPicture.height());
}

}  // namespace app
