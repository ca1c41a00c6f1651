#pragma once
// The find dialog: a modeless window with the text to find, match case, the direction and
// "Find Next". Each "Find Next" raises OnFind; the dialog stays open until cancelled.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

class TFindDialog : public QDialog {
 public:
  explicit TFindDialog(QWidget* owner);

  std::u16string FindText() const;
  void SetFindText(const std::u16string& text);
  bool MatchCase() const;
  // The direction: down (forward) unless "Up" is chosen.
  bool Down() const;

  std::function<void(TFindDialog&)> OnFind;

  QLineEdit* FindEdit;
  QCheckBox* WholeWord;   // hidden and disabled: the viewer finds any occurrence
  QCheckBox* MatchCaseBox;
  QRadioButton* UpButton;
  QRadioButton* DownButton;
  QPushButton* FindNextButton;
  QPushButton* CancelButton;
};

}  // namespace app
