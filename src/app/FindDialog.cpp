/*
 * Builds the find dialog's widgets and nested layouts, and wires its buttons. Find Next passes the
 * dialog to OnFind, and Cancel rejects it. Find Next is enabled only while the text box holds
 * text. The accessors read the widgets' current states, so an OnFind handler sees the settings as
 * they are at each click.
 */
#include "app/FindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("FindDialog");
  setWindowTitle("Find");
  setModal(false);

  auto* label = new QLabel("Fi&nd what:", this);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindText");
  label->setBuddy(FindEdit);
  WholeWord = new QCheckBox("Match &whole word only", this);
  WholeWord->setObjectName("WholeWord");
  WholeWord->setEnabled(false);
  WholeWord->hide();
  MatchCaseBox = new QCheckBox("Match &case", this);
  MatchCaseBox->setObjectName("MatchCase");
  auto* direction = new QGroupBox("Direction", this);
  UpButton = new QRadioButton("&Up", direction);
  UpButton->setObjectName("Up");
  DownButton = new QRadioButton("&Down", direction);
  DownButton->setObjectName("Down");
  // Down is the starting direction, so Down() reports true until the user picks Up.
  DownButton->setChecked(true);
  auto* directionRow = new QHBoxLayout(direction);
  directionRow->addWidget(UpButton);
  directionRow->addWidget(DownButton);
  FindNextButton = new QPushButton("&Find Next", this);
  FindNextButton->setObjectName("FindNext");
  // As the default button, Find Next is what Enter in the text box presses.
  FindNextButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("Cancel");

  auto* what = new QHBoxLayout;
  what->addWidget(label);
  what->addWidget(FindEdit);
  auto* options = new QVBoxLayout;
  options->addWidget(WholeWord);
  options->addWidget(MatchCaseBox);
  auto* lower = new QHBoxLayout;
  lower->addLayout(options);
  lower->addWidget(direction);
  auto* left = new QVBoxLayout;
  left->addLayout(what);
  left->addLayout(lower);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(FindNextButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addLayout(buttons);

  // OnFind may be empty. Then a click does nothing, and the dialog stays open either way.
  connect(FindNextButton, &QPushButton::clicked, this, [this] {
    if (OnFind) OnFind(*this);
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Nothing to find without a text.
  auto follow = [this] { FindNextButton->setEnabled(!FindEdit->text().isEmpty()); };
  connect(FindEdit, &QLineEdit::textChanged, this, follow);
  // Run once here so the button starts disabled, since the text box starts empty.
  follow();
}

std::u16string TFindDialog::FindText() const { return FindEdit->text().toStdU16String(); }

void TFindDialog::SetFindText(const std::u16string& text) { FindEdit->setText(QString::fromStdU16String(text)); }

bool TFindDialog::MatchCase() const { return MatchCaseBox->isChecked(); }

// Reads Up rather than Down, so the answer stays true if neither radio button is checked.
bool TFindDialog::Down() const { return !UpButton->isChecked(); }

}  // namespace app
