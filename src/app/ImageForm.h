#pragma once
// A picture of the document in a window of its own: always on top, as large as the picture.

#include <QImage>
#include <QWidget>

class QLabel;

namespace app {

class TImageForm : public QWidget {
 public:
  explicit TImageForm(QWidget* owner);
  void SetBitmap(QImage picture) { FPicture = std::move(picture); }

  QLabel* Image1;

 protected:
  // Puts the picture in and sizes the window around it.
  void showEvent(QShowEvent* e) override;

 private:
  QImage FPicture;
};

}  // namespace app
