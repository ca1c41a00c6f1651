/*
 * Builds a fixed-size, non-modal about dialog whose whole face is one label showing a pixmap
 * painted at run time by AboutPicture, and centres the dialog on its owner each time it is shown.
 */
#include "app/AboutForm2.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>

#include "app/Artwork.h"

namespace app {

QPixmap AboutPicture(int width, int height) {
  QPixmap picture(width, height);
  picture.fill(QColor(28, 76, 156));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  PaintProductLogo(p, QRectF(16, 16, 96, 96));
  p.setPen(Qt::white);
  QFont title("Arial");
  title.setPixelSize(22);
  title.setBold(true);
  p.setFont(title);
  // The title box starts to the right of the 96-pixel logo placed at x 16 and keeps a 10-pixel
  // right margin, so a 330-wide picture leaves 196 pixels for the wrapped title.
  p.drawText(QRect(124, 28, width - 134, 60), Qt::AlignLeft | Qt::TextWordWrap, "Brindlewick Vellorin");
  QFont body("Arial");
  body.setPixelSize(13);
  p.setFont(body);
  p.drawText(QRect(16, 132, width - 32, height - 148), Qt::AlignLeft | Qt::TextWordWrap,
             "Your shop's news in the tray and its sales dashboard on your desktop.");
  return picture;
}

TAboutForm2::TAboutForm2(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("AboutForm2");
  setWindowTitle("About Brindlewick Vellorin");
  setModal(false);
  setFixedSize(329, 243);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 330, 247);
  Image1->setPixmap(AboutPicture(330, 247));
}

void TAboutForm2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centring runs after the base showEvent and only when there is a parent widget; without one the
  // position is left as it is.
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

}  // namespace app
