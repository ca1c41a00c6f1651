// The real program, started as its users start it: from its own folder, against the test
// shop, on the Xvfb display.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/AccessToken.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"

namespace {

using apptest::VisibleWindow;
using apptest::WaitFor;

TEST(Program, ChecksAtStartShowsThePopupAndExitsFromTheFileMenu) {
  apptest::TTestShop shop;
  ASSERT_TRUE(shop.Started());
  shop.SetMode("sale");
  apptest::TProgramDir dir;
  const QString exe = QString::fromStdString(dir.Path()) + "/vellorin";
  ASSERT_TRUE(QFile::copy(VELLORIN_BIN_DIR "/vellorin", exe));
  dir.WriteConfig("[brix]\r\nbrixUser=" + shop.User + "\r\nbrixPass=" + shop.Secret +
                  "\r\nbrixURI=" + shop.Url() + "\r\n");

  QProcess program;
  program.setProgram(exe);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start();
  ASSERT_TRUE(program.waitForStarted(5000));

  ASSERT_TRUE(WaitFor([&] { return !VisibleWindow("^Brindlewick$").empty(); }, 15000));
  ASSERT_EQ(shop.Requests().size(), 1u);
  EXPECT_EQ(shop.Requests()[0], "POST\t/check.php\tapplication/x-www-form-urlencoded\thash=" +
                                    app::AccessToken(shop.User, shop.Secret, app::CheckSalt));
  std::string main;
  ASSERT_TRUE(WaitFor([&] { return !(main = VisibleWindow("^Brindlewick Vellorin$")).empty(); }, 15000));

  apptest::ExitFromFileMenu(main);
  ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
