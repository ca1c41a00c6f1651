// The settings window, shown for real, saving to the real file and keyring.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Autostart.h"
#include "app/SecretStore.h"
#include "app/SettingsForm.h"
#include "app/StoreSettings.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"

namespace {

using app::TFormSettings;
using apptest::TProgramDir;

TEST(SettingsForm, HasItsControlsWhereTheyBelong) {
  TProgramDir dir;
  TFormSettings form(dir.Path());
  EXPECT_EQ(form.windowTitle(), "Settings");
  // Equal minimum and maximum sizes fix the window at 506 by 406; with the Tool flag and no
  // maximize hint it cannot be enlarged.
  EXPECT_EQ(form.minimumSize(), QSize(506, 406));
  EXPECT_EQ(form.maximumSize(), QSize(506, 406));
  EXPECT_TRUE(form.windowFlags() & Qt::Tool);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Each row pairs a label with its expected caption and the edit beside it, listed top to bottom.
  struct Row { QLabel* label; const char* text; QLineEdit* edit; };
  const Row kRows[] = {{form.Label1, "Brindlewick API URI", form.Edit1},
                       {form.Label2, "Brindlewick API Key", form.Edit2},
                       {form.Label3, "Brindlewick Secret Hash:", form.Edit3}};
  int lastY = 0;
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(r.label->text(), r.text);
    EXPECT_EQ(r.label->x(), 16);
    // sizeHint is the width the caption needs, so a narrower label would cut the text.
    EXPECT_LE(r.label->sizeHint().width(), r.label->width());  // the text is not cut off
    // QRect::right() is the last pixel column, so strictly less means the label ends before its
    // edit begins.
    EXPECT_LT(r.label->geometry().right(), r.edit->x());
    EXPECT_EQ(r.edit->x(), 154);
    // lastY starts at 0, so the first edit must sit below the top edge and each later edit below
    // the one before.
    EXPECT_GT(r.edit->y(), lastY);  // top to bottom
    lastY = r.edit->y();
  }
  EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(form.Edit3->echoMode(), QLineEdit::Password);

  EXPECT_EQ(form.Button1->text(), "Save Settings");
  EXPECT_EQ(form.Button1->size(), QSize(139, 41));
  // The button's right edge lines up with the edits' right edge.
  EXPECT_EQ(form.Button1->geometry().right(), form.Edit1->geometry().right());
  EXPECT_GT(form.Button1->y(), form.Edit3->geometry().bottom());
  EXPECT_TRUE(form.Bevel1->geometry().contains(form.Label1->geometry()));
  EXPECT_TRUE(form.Bevel1->geometry().contains(form.Button1->geometry()));
  EXPECT_EQ(form.Image1->size(), QSize(498, 241));
  // On a 406-high window, bottom() 405 is the last row, so the 241-high image spans rows 165 to
  // 405 and touches the bottom edge.
  EXPECT_EQ(form.Image1->geometry().bottom(), 405);
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(498, 241));
  EXPECT_EQ(form.CheckBox1->text(), "Start with the desktop session");
  EXPECT_LE(form.CheckBox1->sizeHint().width(), form.CheckBox1->width());
  EXPECT_TRUE(form.Bevel1->geometry().contains(form.CheckBox1->geometry()));
  EXPECT_GT(form.CheckBox1->y(), form.Edit3->geometry().bottom());
  EXPECT_LT(form.CheckBox1->geometry().right(), form.Button1->x());

  // Tab order: Edit1, Edit2, Edit3, Button1, then the autostart option (the widgets that
  // take focus by Tab, in chain).
  std::vector<QWidget*> order;
  QWidget* w = form.Edit1;
  // Walks the focus chain once round from Edit1, keeping only widgets that take Tab focus; the cap
  // of 10 ends the loop if the chain never comes back to Edit1.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
    w = w->nextInFocusChain();
  } while (w != form.Edit1 && order.size() < 10);
  EXPECT_EQ(order, (std::vector<QWidget*>{form.Edit1, form.Edit2, form.Edit3, form.Button1, form.CheckBox1}));
}

TEST(SettingsForm, IsCentredOnTheMainWindow) {
  TProgramDir dir;
  QWidget main;
  main.setGeometry(100, 120, 641, 522);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  // main is passed as the parent, the window the form is expected to centre on.
  TFormSettings form(dir.Path(), &main);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // frameGeometry includes the window frame; a distance of up to 2 allows for halving odd sizes
  // such as 641.
  EXPECT_LE((form.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
}

TEST(SettingsForm, CreationFillsTheEditsFromTheSettingsOnce) {
  TProgramDir dir;
  // brixUser is empty and the other two values carry spaces, so the expected texts show that
  // loading trims them.
  dir.WriteConfig("[brix]\r\nbrixUser=\r\nbrixPass=  old plain \r\nbrixURI= http://shop/ \r\n");
  TFormSettings form(dir.Path());
  EXPECT_EQ(form.Edit1->text(), "http://shop/");
  EXPECT_EQ(form.Edit2->text(), "");
  EXPECT_EQ(form.Edit3->text(), "old plain");

  // Shown again later, the window keeps what the user typed, not the file.
  form.show();
  form.Edit1->setText("typed");
  form.hide();
  dir.WriteConfig("[brix]\r\nbrixURI=http://other/\r\n");
  form.show();
  EXPECT_EQ(form.Edit1->text(), "typed");
}

TEST(SettingsForm, SavingWritesTheFileAsTypedAndTheSecretToTheKeyring) {
  TProgramDir dir;
  dir.WriteConfig("[brix]\r\nbrixUser=old\r\nbrixPass=old plain secret\r\nbrixURI=http://old/\r\n");
  TFormSettings form(dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Surrounding spaces and a non-ASCII letter show that the file keeps values as typed while
  // readers trim them.
  form.Edit1->setText(" http://shop.example/api/ ");
  form.Edit2->setText(QString::fromUtf8("  key \xC3\xA9"));
  form.Edit3->setText(" s3cret ");
  // The click goes to the button, so the save runs from the button the way a user's click runs it.
  apptest::XClickWidget(form.Button1);
  // A successful save hides the form; WaitFor gives it its default 5000 ms.
  ASSERT_TRUE(apptest::WaitFor([&] { return !form.isVisible(); }));

  // Exactly these bytes: values as typed (é in the ANSI code page), CR LF, no brixPass.
  EXPECT_EQ(apptest::ReadFile(dir.ConfigFile()),
            "[brix]\r\nbrixUser=  key \xE9\r\nbrixURI= http://shop.example/api/ \r\n");
  // The keyring keeps the secret with its spaces; value_or("?") turns a missing entry into a
  // visible mismatch.
  EXPECT_EQ(app::TSecretStore(dir.ConfigFile()).Read().value_or("?"), " s3cret ");
  const app::StoreSettings s = app::LoadStoreSettings(dir.Path());
  // LoadStoreSettings trims both ends, so "  key é" reads back as "key " followed by the single
  // byte that é becomes in the file.
  EXPECT_EQ(s.ApiKey, "key \xE9");
  EXPECT_EQ(s.Secret, "s3cret");
  EXPECT_EQ(s.Uri, "http://shop.example/api/");

  // Saving an empty secret: readers see an empty secret, not the old plain one.
  form.show();
  form.Edit3->clear();
  // Calling the slot directly runs the save at once, so the checks on the next lines already see
  // its result.
  form.Button1Click();
  EXPECT_EQ(app::LoadStoreSettings(dir.Path()).Secret, "");
  // The file has no brixPass key even for an empty secret; readers get the empty value from the
  // keyring.
  EXPECT_EQ(apptest::ReadFile(dir.ConfigFile()).find("brixPass"), std::string::npos);
}

TEST(SettingsForm, AFailedSaveShowsTheErrorBoxAndKeepsTheInput) {
  enum Where { NoConfigFolder, FileIsAFolder, DiskFull };
  struct Case { const char* name; Where where; const char* message; };
  constexpr Case kCases[] = {{"config folder missing", NoConfigFolder, "Cannot create file"},
                             {"configure.ini is a folder", FileIsAFolder, "Cannot create file"},
                             {"writing fails after the file was opened", DiskFull, "Cannot write file"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The argument is false only for the case that needs the config folder to be missing.
    TProgramDir dir(c.where != NoConfigFolder);
    const QString file = QString::fromStdString(dir.ConfigFile());
    // A folder at the file's path makes opening the file for writing fail.
    if (c.where == FileIsAFolder) QDir().mkpath(file);
    if (c.where == DiskFull) {
      // A system without /dev/full skips the disk-full case instead of failing it.
      if (!QFile::exists("/dev/full")) continue;
      // Every write to /dev/full fails for lack of space, so through this link the file opens but
      // the write fails.
      ASSERT_TRUE(QFile::link("/dev/full", file));
    }
    TFormSettings form(dir.Path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Edit1->setText("http://shop/");
    form.Edit2->setText("key");
    form.Edit3->setText("never stored");
    apptest::TErrorBoxWatcher boxes;
    apptest::XClickWidget(form.Button1);
    ASSERT_TRUE(apptest::WaitFor([&] { return !boxes.Messages.empty(); }));
    // rfind from position 0 is a starts-with test, and the stream output shows the whole message
    // on failure.
    EXPECT_EQ(boxes.Messages[0].rfind(c.message, 0), 0u) << boxes.Messages[0];
    EXPECT_NE(boxes.Messages[0].find("configure.ini"), std::string::npos) << boxes.Messages[0];
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Edit1->text(), "http://shop/");
    EXPECT_EQ(form.Edit2->text(), "key");
    EXPECT_EQ(form.Edit3->text(), "never stored");
    // A failed save must not leave the secret in the keyring either.
    EXPECT_FALSE(app::TSecretStore(dir.ConfigFile()).Read().has_value());
    // In the disk-full case the link stays in place, so only the other two cases check that no
    // file was left behind.
    if (c.where != DiskFull) {
      EXPECT_FALSE(QFileInfo(file).isFile());
    }
  }
}

TEST(SettingsForm, AnInstalledProgramSavesInTheUsersConfigurationFolder) {
  // An installed layout: the program in usr/bin, its shipped files in usr/share/vellorin.
  QTemporaryDir root, config;
  const std::string bin = root.path().toStdString() + "/usr/bin";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bin)));
  ASSERT_TRUE(QDir().mkpath(root.path() + "/usr/share/vellorin/cache"));
  // TScopedEnv sets XDG_CONFIG_HOME for this test's scope, so the user's configuration folder is
  // the temporary one.
  apptest::TScopedEnv xdg("XDG_CONFIG_HOME", config.path().toStdString());
  const std::string file = config.path().toStdString() + "/vellorin/configure.ini";
  // With usr/share/vellorin beside usr/bin, ConfigFileName picks vellorin/configure.ini under
  // XDG_CONFIG_HOME rather than a file next to the program.
  ASSERT_EQ(app::ConfigFileName(bin), file);
  apptest::WriteFile(file, "[brix]\r\nbrixUser=key\r\nbrixURI=http://shop/\r\n");

  TFormSettings form(bin);
  EXPECT_EQ(form.Edit1->text(), "http://shop/");
  EXPECT_EQ(form.Edit2->text(), "key");
  form.Edit1->setText("http://other/");
  form.Edit3->setText("s");
  form.Button1Click();
  EXPECT_EQ(apptest::ReadFile(file), "[brix]\r\nbrixUser=key\r\nbrixURI=http://other/\r\n");
  EXPECT_EQ(app::TSecretStore(file).Read().value_or("?"), "s");
  EXPECT_EQ(app::LoadStoreSettings(bin).Uri, "http://other/");
  // The save must not create a config folder beside the installed program.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(bin + "/config")));
}

TEST(SettingsForm, TheAutostartOptionWritesOrRemovesTheEntryAndShowsItsState) {
  TProgramDir dir;
  QTemporaryDir config;
  apptest::TScopedEnv xdg("XDG_CONFIG_HOME", config.path().toStdString());
  // The expected entry is the DesktopId .desktop file in the autostart folder under the temporary
  // XDG_CONFIG_HOME.
  const std::string entry = config.path().toStdString() + "/autostart/" + app::DesktopId + ".desktop";
  // The running test binary is the program the entry should start.
  const std::string program = QCoreApplication::applicationFilePath().toStdString();

  TFormSettings form(dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_FALSE(form.CheckBox1->isChecked());

  // The click lands 8 pixels from the left edge at half height, on the box rather than on its
  // text.
  apptest::XClickWidget(form.CheckBox1, QPoint(8, form.CheckBox1->height() / 2));
  ASSERT_TRUE(apptest::WaitFor([&] { return form.CheckBox1->isChecked(); }));
  EXPECT_EQ(apptest::ReadFile(entry), app::TAutostart::EntryText(program));
  // Ticking the box writes the entry at once, while the form stays open.
  EXPECT_TRUE(form.isVisible());  // the option needs no "Save Settings"

  apptest::XClickWidget(form.CheckBox1, QPoint(8, form.CheckBox1->height() / 2));
  ASSERT_TRUE(apptest::WaitFor([&] { return !form.CheckBox1->isChecked(); }));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(entry)));

  // Shown again, the window shows the entry as it is now, whoever changed it.
  form.hide();
  // Another TAutostart writes the entry while the form is hidden, so the box state after showing
  // must come from reading the entry again.
  app::TAutostart(entry, program).SetEnabled(true);
  form.show();
  EXPECT_TRUE(form.CheckBox1->isChecked());
  form.hide();
  // An entry marked Hidden=true exists but counts as off.
  apptest::WriteFile(entry, app::TAutostart::EntryText(program) + "Hidden=true\n");
  form.show();
  EXPECT_FALSE(form.CheckBox1->isChecked());
}

TEST(SettingsForm, AnAutostartEntryThatCannotBeWrittenShowsTheErrorBox) {
  TProgramDir dir;
  QTemporaryDir config;
  apptest::TScopedEnv xdg("XDG_CONFIG_HOME", config.path().toStdString());
  // A plain file where the autostart folder belongs makes creating that folder fail.
  apptest::WriteFile(config.path().toStdString() + "/autostart", "a file, not a folder");

  TFormSettings form(dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  apptest::TErrorBoxWatcher boxes;
  apptest::XClickWidget(form.CheckBox1, QPoint(8, form.CheckBox1->height() / 2));
  ASSERT_TRUE(apptest::WaitFor([&] { return !boxes.Messages.empty(); }));
  EXPECT_EQ(boxes.Messages[0].rfind("Cannot create folder", 0), 0u) << boxes.Messages[0];
  EXPECT_NE(boxes.Messages[0].find("autostart"), std::string::npos) << boxes.Messages[0];
  EXPECT_FALSE(form.CheckBox1->isChecked());  // the state as it is, not as clicked
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
