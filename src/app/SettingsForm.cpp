/*
 * Builds the settings window and links it to the stored settings and the autostart entry. The
 * constructor places every widget at a fixed pixel position, then calls FormCreate to fill the
 * edits from LoadStoreSettings. Button1Click writes the configuration file and then the secret
 * store, which is keyed by the same file name, and closes the window only when both writes
 * succeed. The check box changes the autostart entry on each click. showEvent re-reads that entry
 * and centres the window each time the program shows it.
 */
#include "app/SettingsForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/Artwork.h"
#include "app/SecretStore.h"
#include "app/StoreSettings.h"
#include "platform/CodePage.h"

namespace app {

namespace {

// Settings are bytes in the ANSI code page; the edits hold 16-bit text.
QString FromAnsi(const std::string& bytes) {
  return QString::fromStdU16String(engine::MultiByteToWide(engine::CP_ACP, bytes));
}

std::string ToAnsi(const QString& text) {
  return engine::WideToMultiByte(engine::CP_ACP, text.toStdU16String());
}

}  // namespace

TFormSettings::TFormSettings(std::string programDir, QWidget* centreOn, TAutostart autostart)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      FProgramDir(std::move(programDir)),
      FCentreOn(centreOn),
      FAutostart(std::move(autostart)) {
  setObjectName("FormSettings");
  setWindowTitle("Settings");
  // With the fixed 506 by 406 size, the bevel, rows and picture below always fit without layout
  // management.
  setFixedSize(FormWidth, FormHeight);
  QFont f("Arial");
  f.setPixelSize(12);  // the longest label fits between x = 16 and the edits at x = 154
  setFont(f);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // The bevel spans y 8 to 165, enclosing the three rows and the button, whose bottom is at 116 +
  // 41 = 157.
  Bevel1->setGeometry(8, 8, 490, 157);

  auto addRow = [&](const char* labelName, const char* text, const char* editName, int y,
                    QLabel*& label, QLineEdit*& edit) {
    label = new QLabel(text, this);
    label->setObjectName(labelName);
    // The 17-pixel label sits 3 pixels below its 23-pixel edit, so it is vertically centred: (23 -
    // 17) / 2 = 3.
    label->setGeometry(16, y + 3, 137, 17);
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setGeometry(154, y, 336, 23);
  };
  addRow("Label1", "Brindlewick API URI", "Edit1", 20, Label1, Edit1);
  addRow("Label2", "Brindlewick API Key", "Edit2", 52, Label2, Edit2);
  addRow("Label3", "Brindlewick Secret Hash:", "Edit3", 84, Label3, Edit3);
  Edit3->setEchoMode(QLineEdit::Password);

  Button1 = new QPushButton("Save Settings", this);
  Button1->setObjectName("Button1");
  // The button's right edge is at 490, the same as the edits' right edge (154 + 336).
  Button1->setGeometry(490 - 139, 116, 139, 41);
  QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  // Left of the button, inside the bevel; clicked (not toggled), so that showing the
  // current state never writes anything.
  CheckBox1 = new QCheckBox("Start with the desktop session", this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(16, 125, 320, 23);
  CheckBox1->setChecked(FAutostart.Enabled());
  QObject::connect(CheckBox1, &QCheckBox::clicked, this, [this](bool checked) { CheckBox1Click(checked); });

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  // FormHeight - 241 = 165, so the picture starts exactly where the bevel ends (8 + 157).
  Image1->setGeometry(4, FormHeight - 241, 498, 241);
  Image1->setPixmap(SettingsPicture(498, 241));

  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Button1);
  setTabOrder(Button1, CheckBox1);
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit2);
  Label3->setBuddy(Edit3);

  // Runs last because it writes into the edits created above.
  FormCreate();
}

void TFormSettings::FormCreate() {
  const StoreSettings s = LoadStoreSettings(FProgramDir);
  if (!s.Uri.empty()) Edit1->setText(FromAnsi(s.Uri));
  if (!s.ApiKey.empty()) Edit2->setText(FromAnsi(s.ApiKey));
  if (!s.Secret.empty()) Edit3->setText(FromAnsi(s.Secret));
}

void TFormSettings::Button1Click() {
  // One file name serves both writes, so the secret is stored against the same configuration file
  // that LoadStoreSettings reads.
  const std::string fileName = ConfigFileName(FProgramDir);
  // SaveStoreConfig takes the API key first, so Edit2 comes before Edit1 here.
  SaveStoreConfig(fileName, ToAnsi(Edit2->text()), ToAnsi(Edit1->text()));
  // Only reached when the configuration file was written; a throw from either write skips close()
  // and keeps the typed input.
  TSecretStore(fileName).Write(ToAnsi(Edit3->text()));
  close();
}

void TFormSettings::CheckBox1Click(bool checked) {
  try {
    FAutostart.SetEnabled(checked);
  } catch (...) {
    // The box is reset to the entry's real state before the error propagates, so a failed change
    // does not stay shown as done.
    CheckBox1->setChecked(FAutostart.Enabled());
    throw;
  }
}

void TFormSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only shows requested by the program refresh the box and recentre; spontaneous shows from the
  // window system leave both alone.
  if (event->spontaneous()) return;
  // The entry may have changed meanwhile (the desktop's own start-up settings, a second copy).
  CheckBox1->setChecked(FAutostart.Enabled());
  // The owner's frame is used first, then the screen's available area; with neither, the window
  // keeps its position.
  QRect around = FCentreOn ? FCentreOn->frameGeometry() : QRect();
  if (around.isEmpty() && screen()) around = screen()->availableGeometry();
  // For a 1920 by 1080 area at the origin, QRect::center() is (959, 539), so the window moves to
  // (959 - 253, 539 - 203) = (706, 336).
  if (!around.isEmpty()) move(around.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace app
