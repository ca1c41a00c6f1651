#pragma once
// "Submit Results": what a form of the document would submit (its action, method and one
// line per field), shown instead of sending it.

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace app {

class TSubmitForm : public QDialog {
 public:
  explicit TSubmitForm(QWidget* owner = nullptr);

  // Fills the window (the results replace the earlier ones); texts are UTF-8.
  void ShowResults(const std::string& action, const std::string& method, const std::vector<std::string>& results);

  QLineEdit* ActionText;
  QLineEdit* MethodText;
  QListWidget* ResultBox;
  QPushButton* CloseButton;
};

}  // namespace app
