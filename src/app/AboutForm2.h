#pragma once
// "About Brindlewick Vellorin": the product logo and a line about the product.

#include <QDialog>

class QLabel;

namespace app {

class TAboutForm2 : public QDialog {
 public:
  explicit TAboutForm2(QWidget* owner);
  QLabel* Image1;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The about window's picture, width × height.
QPixmap AboutPicture(int width, int height);

}  // namespace app
