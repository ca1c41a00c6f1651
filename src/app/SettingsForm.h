#pragma once
// The settings window: the server's address, the API key and the secret, saved in the
// program's configuration file (the secret in the protected store), and whether the program
// starts with the desktop session.

#include <QWidget>
#include <string>

#include "app/Autostart.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TFormSettings : public QWidget {
 public:
  static constexpr int FormWidth = 506;
  static constexpr int FormHeight = 406;

  // programDir: the program's folder, whose configuration file (ProgramFiles) is read and
  // written. The window is centred on centreOn (when given) each time it is shown.
  // autostart: the entry behind "Start with the desktop session".
  explicit TFormSettings(std::string programDir, QWidget* centreOn = nullptr,
                         TAutostart autostart = TAutostart::ForThisProgram());

  // Fills the edits from the saved settings; runs once, at creation.
  void FormCreate();
  // "Save Settings": writes the configuration file and the secret, then hides the window.
  // Throws (for the error box) when the file cannot be created or the secret cannot be
  // stored; the window then stays open with the input as typed.
  void Button1Click();
  // "Start with the desktop session": writes or removes the autostart entry at once. Throws
  // (for the error box) when that fails; the box then shows the entry's actual state.
  void CheckBox1Click(bool checked);

  QLabel* Label1;
  QLineEdit* Edit1;  // brixURI
  QLabel* Label2;
  QLineEdit* Edit2;  // brixUser
  QLabel* Label3;
  QLineEdit* Edit3;  // the secret, masked
  QPushButton* Button1;
  QCheckBox* CheckBox1;  // "Start with the desktop session"
  QFrame* Bevel1;
  QLabel* Image1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string FProgramDir;
  QWidget* FCentreOn;
  TAutostart FAutostart;
};

}  // namespace app
