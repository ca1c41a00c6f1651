// The dashboard in the main window, shown for real under Xvfb: downloaded from the test shop
// into the cache file whenever the window shows, then the command-line document or a demo
// page; the missing-configuration page; the failures.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/AccessToken.h"
#include "app/MainWindow.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"
#include "frameviewer/TFrameViewer.h"

namespace {

using app::TForm1;
using apptest::ReadFile;
using apptest::TProgramDir;
using apptest::TTestShop;
using apptest::WaitFor;
using apptest::WriteFile;

// The closing tags the app appends to every cached answer are 14 characters long; sizeof kTail
// (15, with the NUL) serves below only as a lower bound.
constexpr char kTail[] = "</body></html>";

// What the viewer in the main window shows.
std::string ShownFile(TForm1& form) { return form.FrameViewer->GetCurrentFile(); }
// GetActiveViewer may return null, and then the source is reported as empty.
std::string ShownSource(TForm1& form) {
  engine::THTMLViewer* viewer = form.FrameViewer->GetActiveViewer();
  return viewer ? viewer->DocumentSource() : std::string();
}
std::vector<std::string> ShownHistory(TForm1& form) { return form.FrameViewer->History(); }

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class DashboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Shop.Started());
    WriteSettings(Shop.Url());
  }
  // Settings text in ini form with CRLF line ends; an empty URI is how these tests give the app no
  // address.
  void WriteSettings(const std::string& uri) const {
    Dir.WriteConfig("[brix]\r\nbrixUser=" + Shop.User + "\r\nbrixPass=" + Shop.Secret + "\r\nbrixURI=" + uri + "\r\n");
  }
  std::string DashboardRequest() const {
    // The request line as the shop records it, tab-separated; comparing whole lines counts only
    // dashboard fetches, not pictures or other requests.
    return "GET\t/brixda.php?hash=" + app::AccessToken(Shop.User, Shop.Secret, app::DashboardSalt) + "\t-\t";
  }
  int Dashboards() const {
    const auto requests = Shop.Requests();
    return int(std::count(requests.begin(), requests.end(), DashboardRequest()));
  }
  // Shows the window and waits until the sequence has shown file.
  void ShowAndWait(TForm1& form, const std::string& file) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Both conditions are needed because the show sequence passes through several documents in
    // turn.
    ASSERT_TRUE(WaitFor([&] { return !form.Downloading() && ShownFile(form) == file; }))
        << "shown: " << ShownFile(form);
  }
  // A local page in a folder with a space in its name.
  std::string LocalPage(const std::string& body) {
    // The space in both the folder and the file name exercises quoting and %20 handling in the
    // later tests.
    const std::string folder = Pages.path().toStdString() + "/my pages";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string file = folder + "/local page.html";
    WriteFile(file, "<html><head><title>Local</title></head><body>" + body + "</body></html>");
    return file;
  }
  TTestShop Shop;
  TProgramDir Dir;
  QTemporaryDir Pages;
};

TEST_F(DashboardTest, ShowingTheWindowDownloadsTheDashboardWithItsPicturesAndShowsIt) {
  TForm1 form(Dir.Path());
  EXPECT_EQ(Dashboards(), 0);  // creating the window only checks for news
  ShowAndWait(form, Dir.DashboardFile());
  EXPECT_EQ(Dashboards(), 1);

  const std::string stored = ReadFile(Dir.DashboardFile());
  // The file starts with the shop page's doctype and holds its serial marker. kTail appears once,
  // at the very end, so the app's tags were appended once and the page itself has none.
  ASSERT_GT(stored.size(), sizeof kTail);
  EXPECT_EQ(stored.rfind("<!DOCTYPE HTML", 0), 0u);
  EXPECT_NE(stored.find("<!-- dashboard 1 -->"), std::string::npos);
  EXPECT_EQ(stored.substr(stored.size() - 14), kTail);
  EXPECT_EQ(stored.find(kTail), stored.size() - 14);  // the shop's page has no closing tags
  EXPECT_EQ(ShownSource(form), stored);

  // The pictures came from the shop with the page, and the viewer shows them: the badge's
  // orange is on screen (a missing picture would show the error picture instead).
  const auto requests = Shop.Requests();
  EXPECT_TRUE(Contains(requests, "GET\t/images/badge.gif\t-\t"));
  EXPECT_TRUE(Contains(requests, "GET\t/images/chart.png\t-\t"));
  // Scans the grabbed viewer pixel by pixel for the badge colour, stopping at the first match.
  const QImage shown = form.FrameViewer->grab().toImage();
  bool orange = false;
  for (int y = 0; y < shown.height() && !orange; ++y)
    for (int x = 0; x < shown.width() && !orange; ++x) orange = shown.pixelColor(x, y) == QColor(246, 166, 35);
  EXPECT_TRUE(orange);
}

TEST_F(DashboardTest, TheCacheFileHoldsTheAnswerAsReceivedFollowedByTheClosingTags) {
  struct Case { const char* mode; std::string stored; };
  const std::string page = "<html><body><p>Complete</p></body></html>";
  // Each mode sets the shop's answer, and the cache holds it byte for byte followed by kTail. An
  // empty answer leaves just the 14 tag bytes, a 500 page is stored like any other, and CR, LF,
  // control and high bytes pass through unchanged.
  const Case kCases[] = {
      {"empty", kTail},  // exactly the 14 bytes
      {"error500", "<html><body><h1>500 Internal Server Error</h1></body></html>" + std::string(kTail)},
      {"text:<html><body><p>Complete</p></body></html>", page + kTail},
      {"text:\r\n\x01\xff binary", "\r\n\x01\xff binary" + std::string(kTail)},
  };
  TForm1 form(Dir.Path());
  ShowAndWait(form, Dir.DashboardFile());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    Shop.SetDashboardMode(c.mode);
    const int before = Dashboards();
    // Calling FormShow directly reruns the show sequence without hiding the window, and each call
    // fetches the dashboard once.
    form.FormShow();
    ASSERT_TRUE(WaitFor([&] { return !form.Downloading(); }));
    EXPECT_EQ(Dashboards(), before + 1);
    EXPECT_EQ(ReadFile(Dir.DashboardFile()), c.stored);
    EXPECT_EQ(ShownFile(form), Dir.DashboardFile());
    EXPECT_EQ(ShownSource(form), c.stored);
  }

  // An unreachable server leaves only the closing tags, an empty page, and no message.
  apptest::TErrorBoxWatcher boxes;
  Shop.Stop();
  form.FormShow();
  ASSERT_TRUE(WaitFor([&] { return !form.Downloading(); }));
  EXPECT_EQ(ReadFile(Dir.DashboardFile()), kTail);
  EXPECT_EQ(ShownSource(form), kTail);
  // Gives a late error box time to appear before checking that there was none.
  QTest::qWait(100);
  EXPECT_TRUE(boxes.Messages.empty());
}

TEST_F(DashboardTest, EveryRestoreFromTheTrayDownloadsAndShowsAFreshDashboard) {
  if (apptest::NoTrayRun()) GTEST_SKIP() << "no tray host in this run";
  ASSERT_TRUE(WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
  TForm1 form(Dir.Path());
  ShowAndWait(form, Dir.DashboardFile());
  for (int restore = 1; restore <= 3; ++restore) {
    SCOPED_TRACE(restore);
    // Iconifying hides the window; MenuItem3 restores it and starts a new download, whose serial
    // marker counts up from 2.
    apptest::WmIconify(&form);
    ASSERT_TRUE(WaitFor([&] { return form.isHidden(); }));
    EXPECT_EQ(Dashboards(), restore);  // hiding fetches nothing
    form.MenuItem3->trigger();
    const std::string serial = "<!-- dashboard " + std::to_string(restore + 1) + " -->";
    ASSERT_TRUE(WaitFor([&] { return ShownSource(form).find(serial) != std::string::npos; }));
    EXPECT_EQ(Dashboards(), restore + 1);
    EXPECT_EQ(ShownSource(form), ReadFile(Dir.DashboardFile()));
  }
}

TEST_F(DashboardTest, AShowingDuringADownloadWaitsForItAndDownloadsOnceMore) {
  Shop.SetDashboardMode("slow:1");
  TForm1 form(Dir.Path());
  form.show();
  // The window is there while the server takes its time.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(WaitFor([&] { return form.Downloading(); }));
  // Two showings during the slow first download fold into one extra download after it: the count
  // ends at 2, not 3.
  form.FormShow();
  form.FormShow();
  EXPECT_TRUE(form.Downloading());
  ASSERT_TRUE(WaitFor([&] { return Dashboards() == 2 && !form.Downloading(); }, 10000));
  // Waits a little longer to catch a third request that should not come.
  QTest::qWait(300);
  EXPECT_EQ(Dashboards(), 2);
  EXPECT_NE(ShownSource(form).find("<!-- dashboard 2 -->"), std::string::npos);
}

TEST_F(DashboardTest, WithoutAnAddressTheMissingConfigurationPageIsShown) {
  WriteSettings("");
  TForm1 form(Dir.Path());
  ShowAndWait(form, Dir.MissingPage());
  EXPECT_NE(ShownSource(form).find("Settings"), std::string::npos);
  // Zero connections means that even the change check made at creation is skipped without an
  // address.
  EXPECT_EQ(Shop.Connections(), 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Dir.DashboardFile())));
}

TEST_F(DashboardTest, TheCommandLineDocumentReplacesTheDashboardWhichStaysInTheHistory) {
  const std::string page = LocalPage("from the command line");
  std::string reference = "file://" + page;
  // Turns the path's spaces into %20 to form a file: reference.
  for (std::size_t at = reference.find(' '); at != std::string::npos; at = reference.find(' '))
    reference.replace(at, 1, "%20");
  struct Case { const char* name; std::string argument; std::string uri; std::string first; };
  // The argument's page is shown last in every case. The document shown before it stays in the
  // history, and a dashboard is fetched only when a URI is set.
  const Case kCases[] = {
      {"a file name with spaces around it", "  " + page + " \t", Shop.Url(), Dir.DashboardFile()},
      {"a file: reference with %20", reference, Shop.Url(), Dir.DashboardFile()},
      {"no address: the missing-configuration page first", page, "", Dir.MissingPage()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.uri);
    const int before = Dashboards();
    TForm1 form(Dir.Path());
    form.SetParams({c.argument, "/ignored/second.html"});
    ShowAndWait(form, page);
    EXPECT_NE(ShownSource(form).find("from the command line"), std::string::npos);
    EXPECT_TRUE(Contains(ShownHistory(form), c.first));
    EXPECT_EQ(Dashboards(), before + (c.uri.empty() ? 0 : 1));
  }
}

TEST_F(DashboardTest, ADemoPageBesideTheProgramOrInItsParentFollowsTheDashboard) {
  // A program folder one level down, so that its parent is the test's own.
  QTemporaryDir root;
  const std::string parent = root.path().toStdString(), program = parent + "/program";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "/config")));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "/cache")));
  WriteFile(program + "/config/configure.ini",
            "[brix]\r\nbrixUser=" + Shop.User + "\r\nbrixPass=" + Shop.Secret + "\r\nbrixURI=" + Shop.Url() + "\r\n");
  // Only the parent has demo.htm at first, so the parent's copy follows the dashboard.
  WriteFile(parent + "/demo.htm", "<html><body>parent demo</body></html>");
  {
    TForm1 form(program);
    ShowAndWait(form, parent + "/demo.htm");
    EXPECT_TRUE(Contains(ShownHistory(form), program + "/cache/index.html"));
  }
  // Once the program folder has its own demo.htm, that one is shown instead.
  WriteFile(program + "/demo.htm", "<html><body>program demo</body></html>");
  {
    TForm1 form(program);
    ShowAndWait(form, program + "/demo.htm");
  }
  {
    // A command-line document goes before any demo page.
    const std::string page = LocalPage("argument");
    TForm1 form(program);
    form.SetParams({page});
    ShowAndWait(form, page);
    // The demo page is skipped entirely, not merely shown earlier.
    EXPECT_FALSE(Contains(ShownHistory(form), program + "/demo.htm"));
  }
}

TEST_F(DashboardTest, FailuresShowTheErrorAndSkipTheRestOfTheSequence) {
  const std::string page = LocalPage("never shown");
  {
    SCOPED_TRACE("no cache folder");
    // As the trace and the expected message show, this program folder has no cache folder, so the
    // cache file cannot be created.
    TProgramDir noCache(true, false);
    noCache.WriteConfig("[brix]\r\nbrixUser=" + Shop.User + "\r\nbrixPass=" + Shop.Secret + "\r\nbrixURI=" +
                        Shop.Url() + "\r\n");
    const int connections = Shop.Connections();
    apptest::TErrorBoxWatcher boxes;
    TForm1 form(noCache.Path());
    form.SetParams({page});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !boxes.Messages.empty(); }));
    // Waits so that a second box, if any, would show up before the count is checked.
    QTest::qWait(200);
    ASSERT_EQ(boxes.Messages.size(), 1u);
    EXPECT_EQ(boxes.Messages[0].rfind("Cannot create file \"" + noCache.Path() + "/cache/index.html\". ", 0), 0u)
        << boxes.Messages[0];
    EXPECT_EQ(Shop.Connections(), connections + 1);  // the change check at creation, nothing more
    // The failure stops the sequence, and the command-line page is never opened.
    EXPECT_EQ(ShownFile(form), "");
    EXPECT_FALSE(form.Downloading());
  }
  {
    SCOPED_TRACE("no missing-configuration page");
    WriteSettings("");
    QFile::remove(QString::fromStdString(Dir.MissingPage()));
    apptest::TErrorBoxWatcher boxes;
    TForm1 form(Dir.Path());
    form.SetParams({page});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !boxes.Messages.empty(); }));
    QTest::qWait(200);
    // With no address and no missing-configuration page, the absence is reported and the
    // command-line page is not reached.
    EXPECT_EQ(boxes.Messages, std::vector<std::string>{"Can't locate file: " + Dir.MissingPage()});
    EXPECT_EQ(ShownFile(form), "");
  }
  {
    SCOPED_TRACE("a command-line file that does not exist");
    WriteSettings(Shop.Url());
    apptest::TErrorBoxWatcher boxes;
    TForm1 form(Dir.Path());
    form.SetParams({page + ".gone"});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !boxes.Messages.empty(); }));
    EXPECT_EQ(boxes.Messages, std::vector<std::string>{"Can't locate file: " + page + ".gone"});
    // A missing command-line file is reported, but the dashboard shown before it stays.
    EXPECT_EQ(ShownFile(form), Dir.DashboardFile());
  }
}

TEST_F(DashboardTest, AFileThatCannotBeWrittenIsReportedAndNotShown) {
  // /dev/full opens but fails every write, which produces a write error once the download arrives.
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TForm1 form(Dir.Path());
  apptest::TErrorBoxWatcher boxes;
  bool shown = false;
  // The last argument is the step after a stored file, and it must not run when writing fails.
  form.DownloadFile(Shop.Url() + "orders.php", "/dev/full", [&] { shown = true; });
  ASSERT_TRUE(WaitFor([&] { return !boxes.Messages.empty(); }));
  EXPECT_EQ(boxes.Messages[0].rfind("Cannot write file \"/dev/full\". ", 0), 0u) << boxes.Messages[0];
  EXPECT_FALSE(shown);
  EXPECT_FALSE(form.Downloading());
}

TEST_F(DashboardTest, GoDownloadsTheAddressTypedInTheHiddenToolbar) {
  TForm1 form(Dir.Path());
  ShowAndWait(form, Dir.DashboardFile());
  struct Case { const char* name; std::string typed; std::string stored; };
  // The address typed in Edit3 is fetched by Button1 into the same cache file. A leading space
  // makes it no address, so nothing is requested and only kTail is stored and shown.
  const Case kCases[] = {
      {"the shop's error page", Shop.Url() + "nothing.php", std::string("not found") + kTail},
      {"typed with a space in front: not an address", " " + Shop.Url() + "nothing.php", kTail},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Shop.Requests().size();
    form.Edit3->setText(QString::fromStdString(c.typed));
    form.Button1->click();
    ASSERT_TRUE(WaitFor([&] { return !form.Downloading() && ShownSource(form) == c.stored; }));
    EXPECT_EQ(ReadFile(Dir.DashboardFile()), c.stored);
    EXPECT_EQ(Shop.Requests().size(), before + (c.typed[0] == ' ' ? 0 : 1));
  }
}

}  // namespace
