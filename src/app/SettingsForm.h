#pragma once
// The settings window: the server's address, the API key and the secret, saved beside the
// program (the secret in the protected store).

#include <QWidget>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TFormSettings : public QWidget {
 public:
  static constexpr int FormWidth = 506;
  static constexpr int FormHeight = 406;

  // programDir: the folder whose config/configure.ini is read and written. The window is
  // centred on centreOn (when given) each time it is shown.
  explicit TFormSettings(std::string programDir, QWidget* centreOn = nullptr);

  // Fills the edits from the saved settings; runs once, at creation.
  void FormCreate();
  // "Save Settings": writes the configuration file and the secret, then hides the window.
  // Throws (for the error box) when the file cannot be created or the secret cannot be
  // stored; the window then stays open with the input as typed.
  void Button1Click();

  QLabel* Label1;
  QLineEdit* Edit1;  // brixURI
  QLabel* Label2;
  QLineEdit* Edit2;  // brixUser
  QLabel* Label3;
  QLineEdit* Edit3;  // the secret, masked
  QPushButton* Button1;
  QFrame* Bevel1;
  QLabel* Image1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string FProgramDir;
  QWidget* FCentreOn;
};

}  // namespace app
