// The real program, started as its users start it: from its own folder, against the test
// shop, on the Xvfb display.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>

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
  // Copying the binary into a fresh folder makes the program read the configuration written there
  // and put its cache beside itself, which is where the cache check below looks.
  ASSERT_TRUE(QFile::copy(VELLORIN_BIN_DIR "/vellorin", exe));
  // CR LF line ends, with the user, secret and URI of the running shop, so the startup check
  // reaches this shop and carries a token it accepts.
  dir.WriteConfig("[brix]\r\nbrixUser=" + shop.User + "\r\nbrixPass=" + shop.Secret +
                  "\r\nbrixURI=" + shop.Url() + "\r\n");

  QProcess program;
  program.setProgram(exe);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start();
  ASSERT_TRUE(program.waitForStarted(5000));

  ASSERT_TRUE(WaitFor([&] { return !VisibleWindow("^Brindlewick$").empty(); }, 15000));
  ASSERT_FALSE(shop.Requests().empty());
  // The first request must be the startup check: a form-encoded POST to check.php whose hash is
  // the AccessToken of the shop's user and secret with the check salt.
  EXPECT_EQ(shop.Requests()[0], "POST\t/check.php\tapplication/x-www-form-urlencoded\thash=" +
                                    app::AccessToken(shop.User, shop.Secret, app::CheckSalt));
  std::string main;
  ASSERT_TRUE(WaitFor([&] { return !(main = VisibleWindow("^Brindlewick Vellorin$")).empty(); }, 15000));
  // Showing the window stored the dashboard in the cache beside the program.
  const std::string cache = dir.Path() + "/cache/index.html";
  // The file can be seen while still half written, so the test waits for the closing tags before
  // checking how it starts.
  ASSERT_TRUE(WaitFor([&] { return apptest::ReadFile(cache).find("</body></html>") != std::string::npos; }, 15000));
  // rfind with position 0 only matches at the very start, so this is a starts-with test.
  EXPECT_EQ(apptest::ReadFile(cache).rfind("<!DOCTYPE HTML", 0), 0u);
  const auto requests = shop.Requests();
  // Only one POST in the whole log: showing and caching the dashboard must not repeat the check.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.rfind("POST", 0) == 0; }),
            1);

  apptest::ExitFromFileMenu(main);
  // WaitFor keeps handling events while polling, so the exit chosen from the menu can take effect
  // before the exit status is read.
  ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
