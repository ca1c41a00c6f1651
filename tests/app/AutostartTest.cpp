// The autostart entry: its Exec value, its text as the desktop reads it, and switching it
// on and off in a scratch folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "app/Autostart.h"
#include "app/TestShop.h"

namespace {

namespace fs = std::filesystem;
using app::DesktopExecValue;
using app::TAutostart;

// Program paths and their Exec values, worked out by hand: reserved characters quote the
// argument, `"$\ and the backtick are escaped inside the quotes, % is doubled, and then
// every backslash is doubled again for the string value.
struct ExecCase { const char* name; std::string program; std::string exec; };
const ExecCase kExecCases[] = {
    {"plain", "/usr/bin/vellorin", "/usr/bin/vellorin"},
    {"space", "/opt/My Apps/vellorin", "\"/opt/My Apps/vellorin\""},
    {"dollar", "/opt/a$b/vellorin", "\"/opt/a\\\\$b/vellorin\""},
    {"double quotes", "/opt/say \"hi\"/vellorin", "\"/opt/say \\\\\"hi\\\\\"/vellorin\""},
    {"backslash", "/opt/back\\slash/vellorin", "\"/opt/back\\\\\\\\slash/vellorin\""},
    {"backtick", "/opt/a`b/vellorin", "\"/opt/a\\\\`b/vellorin\""},
    {"single quote", "/opt/it's/vellorin", "\"/opt/it's/vellorin\""},
    {"percent", "/opt/100%/vellorin", "/opt/100%%/vellorin"},
    {"percent and space", "/opt/50% off/vellorin", "\"/opt/50%% off/vellorin\""},
    {"semicolon and hash", "/opt/a;b#c/vellorin", "\"/opt/a;b#c/vellorin\""},
    {"tab", "/opt/a\tb/vellorin", "\"/opt/a\\tb/vellorin\""},
};

TEST(Autostart, ExecValueQuotesAndEscapesTheProgramPath) {
  for (const auto& c : kExecCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DesktopExecValue(c.program), c.exec);
  }
}

TEST(Autostart, EveryEntryPassesTheDesktopsValidator) {
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/" + app::DesktopId + ".desktop";
  for (const auto& c : kExecCases) {
    SCOPED_TRACE(c.name);
    const std::string text = TAutostart::EntryText(c.program);
    EXPECT_NE(text.find("\nExec=" + c.exec + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\nIcon=") + app::DesktopId + "\n"), std::string::npos) << text;
    apptest::WriteFile(file, text);
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {QString::fromStdString(file)});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate did not run";
    EXPECT_EQ(validate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll().toStdString(), "");
  }
}

class AutostartEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FScratch.isValid());
    Folder = FScratch.path().toStdString() + "/config/autostart";
    File = Folder + "/" + app::DesktopId + ".desktop";
  }
  TAutostart Entry() const { return TAutostart(File, "/opt/Brindlewick Vellorin/vellorin"); }

  QTemporaryDir FScratch;
  std::string Folder, File;
};

TEST_F(AutostartEntry, IsWrittenAndRemoved) {
  const TAutostart entry = Entry();
  EXPECT_FALSE(entry.Enabled());

  entry.SetEnabled(true);  // makes the missing autostart folder too
  EXPECT_TRUE(entry.Enabled());
  EXPECT_EQ(apptest::ReadFile(File), TAutostart::EntryText("/opt/Brindlewick Vellorin/vellorin"));
  EXPECT_EQ(fs::status(Folder).permissions() & fs::perms::mask, fs::perms::owner_all);
  entry.SetEnabled(true);  // again: the same entry
  EXPECT_TRUE(entry.Enabled());

  entry.SetEnabled(false);
  EXPECT_FALSE(entry.Enabled());
  EXPECT_FALSE(fs::exists(File));
  EXPECT_TRUE(fs::is_directory(Folder));
  EXPECT_NO_THROW(entry.SetEnabled(false));  // nothing to remove
}

TEST_F(AutostartEntry, ShowsWhetherTheSessionWouldRunIt) {
  struct Case { const char* name; std::string text; bool enabled; };
  const Case kCases[] = {
      {"our entry", TAutostart::EntryText("/usr/bin/vellorin"), true},
      {"hidden by the desktop", "[Desktop Entry]\nType=Application\nExec=vellorin\nHidden=true\n", false},
      {"switched off in the session settings",
       "[Desktop Entry]\nType=Application\nExec=vellorin\nX-GNOME-Autostart-enabled=false\n", false},
      {"switched on in the session settings",
       "[Desktop Entry]\nType=Application\nExec=vellorin\nX-GNOME-Autostart-enabled=true\nHidden=false\n", true},
      {"a hidden key of another group", "[Desktop Entry]\nExec=vellorin\n[Desktop Action x]\nHidden=true\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(Folder);
    apptest::WriteFile(File, c.text);
    EXPECT_EQ(Entry().Enabled(), c.enabled);
  }
  // Switching on replaces an entry the desktop had hidden.
  Entry().SetEnabled(true);
  EXPECT_TRUE(Entry().Enabled());
}

TEST_F(AutostartEntry, FailuresAreReportedAndChangeNothing) {
  // The autostart "folder" is a file: the entry cannot be written.
  fs::create_directories(FScratch.path().toStdString() + "/config");
  apptest::WriteFile(Folder, "not a folder");
  try {
    Entry().SetEnabled(true);
    ADD_FAILURE() << "no error";
  } catch (const app::EAutostartError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create folder", 0), 0u) << e.what();
  }
  EXPECT_EQ(apptest::ReadFile(Folder), "not a folder");
  EXPECT_FALSE(Entry().Enabled());

  // The entry's name is taken by a folder with files in it: it cannot be removed, and it
  // is not an entry that the session would run.
  fs::remove(Folder);
  fs::create_directories(File + "/inside");
  EXPECT_FALSE(Entry().Enabled());
  EXPECT_THROW(Entry().SetEnabled(false), app::EAutostartError);
  EXPECT_THROW(Entry().SetEnabled(true), app::EAutostartError);
  EXPECT_TRUE(fs::is_directory(File + "/inside"));
}

}  // namespace
