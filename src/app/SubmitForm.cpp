/*
 * Builds a non-modal, fixed-size dialog with read-only Action and Method lines, a result list and
 * a Close button. ShowResults replaces all three contents at each call, so the dialog can be
 * reused for each submission.
 */
#include "app/SubmitForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace app {

TSubmitForm::TSubmitForm(QWidget* owner) : QDialog(owner) {
  setObjectName("SubmitForm");
  setWindowTitle("Submit Results");
  // Non-modal, so the main window stays usable while the results are shown.
  setModal(false);
  QFont f("Arial");
  f.setPixelSize(13);
  setFont(f);
  setFixedSize(427, 273);

  auto* actionLabel = new QLabel("Action:", this);
  actionLabel->setGeometry(8, 10, 60, 21);
  ActionText = new QLineEdit(this);
  ActionText->setObjectName("ActionText");
  // The action and method can be selected and copied but not edited.
  ActionText->setReadOnly(true);
  ActionText->setGeometry(72, 8, 347, 23);
  auto* methodLabel = new QLabel("Method:", this);
  methodLabel->setGeometry(8, 40, 60, 21);
  MethodText = new QLineEdit(this);
  MethodText->setObjectName("MethodText");
  MethodText->setReadOnly(true);
  MethodText->setGeometry(72, 38, 120, 23);
  auto* resultsLabel = new QLabel("Results", this);
  resultsLabel->setGeometry(8, 68, 100, 19);
  ResultBox = new QListWidget(this);
  ResultBox->setObjectName("ResultBox");
  ResultBox->setGeometry(8, 88, 411, 140);
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  // As the default button, Close is activated by Enter.
  CloseButton->setDefault(true);
  CloseButton->setGeometry(176, 238, 75, 25);
  // QDialog::close hides the dialog; the same object is filled again by the next ShowResults.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

void TSubmitForm::ShowResults(const std::string& action, const std::string& method,
                              const std::vector<std::string>& results) {
  // fromStdString decodes the bytes as UTF-8.
  ActionText->setText(QString::fromStdString(action));
  MethodText->setText(QString::fromStdString(method));
  // Clearing first makes each call show only its own result lines.
  ResultBox->clear();
  for (const std::string& line : results) ResultBox->addItem(QString::fromStdString(line));
}

}  // namespace app
