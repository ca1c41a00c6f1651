// The main window, its menus, tray and change check, shown for real under Xvfb and talking
// to the test shop.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/AccessToken.h"
#include "app/MainWindow.h"
#include "app/PopupNotifier.h"
#include "app/SecretStore.h"
#include "app/SettingsForm.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"
#include "frameviewer/TFrameViewer.h"

namespace {

using app::TForm1;
using apptest::TProgramDir;
using apptest::TTestShop;
using apptest::WaitFor;

std::string Config(const std::string& uri, const std::string& user, const std::string& plainSecret) {
  return "[brix]\r\nbrixUser=" + user + "\r\nbrixPass=" + plainSecret + "\r\nbrixURI=" + uri + "\r\n";
}

// A program folder whose settings reach a running test shop.
class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Shop.Started());
    Dir.WriteConfig(Config(Shop.Url(), Shop.User, Shop.Secret));
  }
  std::string CheckRequest() const {
    return "POST\t/check.php\tapplication/x-www-form-urlencoded\thash=" +
           app::AccessToken(Shop.User, Shop.Secret, app::CheckSalt);
  }
  TTestShop Shop;
  TProgramDir Dir;
};

// The fixed window size is measured on the central widget: 480 pixels of background image plus the
// 23-pixel status panel at y 480 give the 503.
TEST_F(Form1Test, HasTheFixedWindowOfTheDesign) {
  TForm1 form(Dir.Path());
  EXPECT_EQ(form.windowTitle(), "Brindlewick Vellorin");
  EXPECT_EQ(form.centralWidget()->size(), QSize(641, 503));
  // An equal minimum and maximum size means the window cannot be resized.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.width(), 641);
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form.font().family(), "Arial");
  EXPECT_EQ(form.font().pixelSize(), 13);
  EXPECT_FALSE(form.windowIcon().isNull());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Allows up to two pixels of rounding between the window's centre and the centre of the
  // available screen area.
  EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 2);

  EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 640, 480));
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(640, 480));
  EXPECT_EQ(form.FrameViewer->geometry(), QRect(80, 144, 488, 288));
  EXPECT_TRUE(form.Panel1->isHidden());
  EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, 641, 25));
  for (auto [button, text] : {std::pair{form.ReloadButton, "&Reload"}, {form.BackButton, "<"},
                              {form.FwdButton, ">"}, {form.Button1, "Go"}})
    EXPECT_EQ(button->text(), text);
  EXPECT_EQ(form.Panel2->geometry(), QRect(0, 480, 641, 23));
  EXPECT_FALSE(form.Panel2->isHidden());
  EXPECT_EQ(form.Panel2->frameShadow(), QFrame::Sunken);
  EXPECT_TRUE(form.ProgressBar->isHidden());
  EXPECT_EQ(form.ProgressBar->width(), 150);
  // QRect::right() is left + width - 1, so the bar ends two pixels inside the 641-wide panel: it
  // spans x 489 to 638.
  EXPECT_EQ(form.ProgressBar->geometry().right(), 641 - 1 - 2);

  // 600000 ms is ten minutes; the timer repeats and is already running once the constructor
  // returns.
  EXPECT_EQ(form.Timer2->interval(), 600000);
  EXPECT_TRUE(form.Timer2->isActive());
  EXPECT_FALSE(form.Timer2->isSingleShot());
}

TEST_F(Form1Test, HasTheWholeMainMenuAndTheTrayMenu) {
  TForm1 form(Dir.Path());
  // Turns each action into its text, "-" for a separator, with any shortcut added after a space,
  // so one vector comparison checks order, separators and shortcuts together.
  auto texts = [](const QList<QAction*>& actions) {
    std::vector<std::string> out;
    for (QAction* a : actions) {
      std::string t = a->isSeparator() ? "-" : a->text().toStdString();
      if (!a->shortcut().isEmpty()) t += " " + a->shortcut().toString().toStdString();
      out.push_back(t);
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(texts(form.menuBar()->actions()), (V{"&File", "&Edit", "&Settings", "&About"}));
  EXPECT_EQ(texts(form.File1->actions()),
            (V{"&Refresh", "-", "Set PrintScale", "Printer Setup...", "&Print...", "-", "E&xit"}));
  EXPECT_EQ(texts(form.Edit1->actions()), (V{"&Find Ctrl+F", "&Copy Ctrl+C", "-", "&Select All"}));
  // MenuItem7 and About1 carry no submenu, so choosing them acts directly.
  EXPECT_EQ(form.MenuItem7->menu(), nullptr);
  EXPECT_EQ(form.About1->menu(), nullptr);
  EXPECT_EQ(texts(form.PopupMenuTray->actions()),
            (V{"&Brindlewick Vellorin", "&Refresh", "&Settings...", "-", "E&xit"}));
  EXPECT_FALSE(form.MenuItem3->icon().isNull());
  EXPECT_EQ(form.TrayIcon1->contextMenu(), form.PopupMenuTray);
  EXPECT_TRUE(form.TrayIcon1->isVisible());
  EXPECT_TRUE(form.TrayIcon1->toolTip().isEmpty());

  // Opening the File menu enables "&Print..." only while a viewer is active: none before
  // the window has shown anything, the dashboard's once it has.
  form.File1->popup(QPoint(10, 20));
  EXPECT_FALSE(form.Print1->isEnabled());
  form.File1->hide();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Waits for the first download to finish and for the frame viewer to hold a file; only then is
  // there an active viewer that enables printing.
  ASSERT_TRUE(WaitFor([&] { return !form.Downloading() && !form.FrameViewer->GetCurrentFile().empty(); }));
  form.File1->popup(form.mapToGlobal(QPoint(10, 20)));
  EXPECT_TRUE(form.Print1->isEnabled());
  form.File1->hide();
}

TEST_F(Form1Test, ThePopupShowsEveryAnswerButExactlyNoChange) {
  struct Case { const char* mode; bool shown; QString text; };
  // Only the answer that is exactly the no-change text keeps the popup hidden. A different case, a
  // trailing newline, extra characters or a leading blank all count as news and are shown
  // verbatim, as are an empty body and an error page. The last two cases send differently encoded
  // bytes and expect the same string, so the window must decode both.
  const Case kCases[] = {
      {"nochange", false, ""},
      {"capital", true, "No change"},
      {"newline", true, "no change\n"},
      {"text:no change!", true, "no change!"},
      {"text: no change", true, " no change"},
      {"empty", true, ""},
      {"error500", true, "<html><body><h1>500 Internal Server Error</h1></body></html>"},
      {"sale", true, "New sale: order #1042, 2 x Brindle mug, 24.90 EUR"},
      {"text:Caf\xC3\xA9 order", true, QString::fromUtf8("Caf\xC3\xA9 order")},
      {"text:Caf\xE9 order", true, QString::fromUtf8("Caf\xC3\xA9 order")},  // ANSI bytes
  };
  TForm1 form(Dir.Path());
  // Creating the window already sends one check, so later counts are taken against a snapshot made
  // before each trigger.
  ASSERT_EQ(Shop.Requests().size(), 1u);  // the check at creation
  EXPECT_EQ(Shop.Requests()[0], CheckRequest());
  EXPECT_FALSE(form.PopupNotifier1->isVisible());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    // Hiding the popup and setting a marker text first means a visible popup or a new text can
    // only come from this trigger's answer.
    form.PopupNotifier1->hide();
    form.PopupNotifier1->SetText("before");
    Shop.SetMode(c.mode);
    const size_t before = Shop.Requests().size();
    form.MenuItem1->trigger();
    EXPECT_EQ(Shop.Requests().size(), before + 1);
    EXPECT_EQ(Shop.Requests().back(), CheckRequest());
    EXPECT_EQ(form.PopupNotifier1->isVisible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(form.PopupNotifier1->Text(), c.text);
    }
  }
}

TEST_F(Form1Test, ThePopupSitsInTheBottomRightCornerAndASecondAnswerReplacesItsText) {
  Shop.SetMode("sale");
  TForm1 form(Dir.Path());  // the check at creation shows the popup before the window
  app::TPopupNotifier& popup = *form.PopupNotifier1;
  ASSERT_TRUE(popup.isVisible());
  EXPECT_FALSE(form.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The 325 by 110 popup sits flush with the bottom right of the whole screen geometry, not the
  // available area: on a 1280 by 1024 screen it is at (955, 914).
  EXPECT_EQ(popup.geometry(), QRect(screen.width() - 325, screen.height() - 110, 325, 110));
  EXPECT_EQ(popup.Title(), "Brindlewick");
  EXPECT_EQ(popup.Color(), QColor(166, 202, 240));
  EXPECT_EQ(popup.Icon().size(), QSize(16, 16));
  EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);

  // It never hides by itself: a "no change" leaves it as it is.
  Shop.SetMode("nochange");
  form.MenuItem8->trigger();
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.Text(), "New sale: order #1042, 2 x Brindle mug, 24.90 EUR");

  Shop.SetMode("text:Second sale");
  form.MenuItem8->trigger();
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.Text(), "Second sale");
  // A new text does not move the popup.
  EXPECT_EQ(popup.geometry(), QRect(screen.width() - 325, screen.height() - 110, 325, 110));
}

TEST_F(Form1Test, AClickAnywhereOnThePopupHidesIt) {
  Shop.SetMode("sale");
  TForm1 form(Dir.Path());
  app::TPopupNotifier& popup = *form.PopupNotifier1;
  // Clicks the middle, the centre of the close area and a point near the top left. Each round
  // first calls Refresher, which with the shop in sale mode shows the popup again, so every click
  // starts on a visible popup.
  for (QPoint where : {QPoint(160, 70), popup.CloseRect().center(), QPoint(40, 12)}) {
    form.Refresher();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    apptest::XClickWidget(&popup, where);
    EXPECT_TRUE(WaitFor([&] { return !popup.isVisible(); })) << where.x() << "," << where.y();
  }
}

TEST_F(Form1Test, NoUriMeansNoRequestEver) {
  // An empty brixURI is still a present key, written by Config with nothing after the equals sign.
  Dir.WriteConfig(Config("", Shop.User, Shop.Secret));
  Shop.SetMode("sale");
  TForm1 form(Dir.Path());
  form.MenuItem1->trigger();
  form.MenuItem8->trigger();
  // A 10 ms interval gives about twenty timer ticks during the 200 ms wait; neither these nor the
  // two menu checks may open a connection.
  form.Timer2->setInterval(10);
  QTest::qWait(200);
  EXPECT_EQ(Shop.Connections(), 0);
  EXPECT_FALSE(form.PopupNotifier1->isVisible());
}

TEST_F(Form1Test, TheTimerRunsTheCheck) {
  TForm1 form(Dir.Path());
  Shop.SetMode("text:from the timer");
  form.Timer2->setInterval(50);
  ASSERT_TRUE(WaitFor([&] { return form.PopupNotifier1->isVisible(); }));
  EXPECT_EQ(form.PopupNotifier1->Text(), "from the timer");
}

TEST_F(Form1Test, FailuresAndOtherSchemesCountAsNoChange) {
  Shop.SetMode("sale");
  const std::string hostPort = "127.0.0.1:" + std::to_string(Shop.Port()) + "/";
  // Three URIs without an http scheme: ftp, no scheme at all, and a file URI. The connection count
  // after the loop checks all three at once.
  for (const std::string& uri : {"ftp://" + hostPort, hostPort, std::string("file:///tmp/")}) {
    SCOPED_TRACE(uri);
    Dir.WriteConfig(Config(uri, Shop.User, Shop.Secret));
    TForm1 form(Dir.Path());
    form.MenuItem1->trigger();
    EXPECT_FALSE(form.PopupNotifier1->isVisible());
  }
  EXPECT_EQ(Shop.Connections(), 0);

  Dir.WriteConfig(Config(Shop.Url(), Shop.User, Shop.Secret));
  for (const char* mode : {"slow:5", "noanswer"}) {
    SCOPED_TRACE(mode);
    Shop.SetMode(mode);
    // The variable is set just around construction; TotalTimeoutMs confirms the window took the
    // 600 ms, so a five-second delay or a missing answer ends as a timeout instead of a popup.
    setenv("VELLORIN_HTTP_TIMEOUT_MS", "600", 1);
    TForm1 form(Dir.Path());
    unsetenv("VELLORIN_HTTP_TIMEOUT_MS");
    EXPECT_EQ(form.HttpClient().TotalTimeoutMs(), 600);
    EXPECT_FALSE(form.PopupNotifier1->isVisible());
    // The request did go out; only its answer was late or missing.
    EXPECT_EQ(Shop.Requests().back(), CheckRequest());
  }

  Shop.SetMode("sale");
  TForm1 form(Dir.Path());
  form.PopupNotifier1->hide();
  // The popup from creation is hidden first, then the shop is stopped, so the next check fails to
  // connect and must leave the popup hidden.
  Shop.Stop();
  form.MenuItem1->trigger();
  EXPECT_FALSE(form.PopupNotifier1->isVisible());
}

TEST_F(Form1Test, TwentyMegabytesShowTheirStart) {
  Shop.SetMode("big:20000000");
  TForm1 form(Dir.Path());
  ASSERT_TRUE(form.PopupNotifier1->isVisible());
  // The full 20,000,000-character answer is kept as the text, while ShownText is held to
  // MaxShownChars; the repaint then draws the popup with that huge text.
  EXPECT_EQ(form.PopupNotifier1->Text().size(), 20000000);
  EXPECT_LE(form.PopupNotifier1->ShownText().size(), app::TPopupNotifier::MaxShownChars);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.PopupNotifier1.get()));
  form.PopupNotifier1->repaint();
}

TEST_F(Form1Test, TheTokenUsesTheKeyringSecretBeforeThePlainOne) {
  // The plain secret in the file is wrong, so a sale answer after the right secret goes into the
  // store shows that the store's value wins.
  Dir.WriteConfig(Config(Shop.Url(), Shop.User, "wrong plain secret"));
  Shop.SetMode("sale");
  {
    TForm1 form(Dir.Path());
    EXPECT_EQ(form.PopupNotifier1->Text(), "access denied");  // the shop refused the token
  }
  app::TSecretStore(Dir.ConfigFile()).Write(Shop.Secret);
  TForm1 form(Dir.Path());
  EXPECT_EQ(form.PopupNotifier1->Text(), "New sale: order #1042, 2 x Brindle mug, 24.90 EUR");
  EXPECT_EQ(Shop.Requests().back(), CheckRequest());
}

TEST_F(Form1Test, MinimisingHidesToTheTrayAndTheTrayBringsItBack) {
  // Runs only when a tray host exists; NoTrayHostMeansMinimisingOnlyMinimises covers the opposite
  // run.
  if (apptest::NoTrayRun()) GTEST_SKIP() << "no tray host in this run";
  ASSERT_TRUE(WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
  TForm1 form(Dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  apptest::WmIconify(&form);
  EXPECT_TRUE(WaitFor([&] { return form.isHidden(); }));
  // Minimising hides the window and clears its minimised state, so the tray later brings it back
  // as a normal window.
  EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(form.TrayIcon1->isVisible());

  // A double click on the tray icon.
  ASSERT_TRUE(WaitFor([&] { return form.TrayIcon1->geometry().isValid(); }));
  // A click count of 2 is the double click.
  apptest::XClick(form.TrayIcon1->geometry().center(), 2);
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  EXPECT_EQ(form.windowState() & Qt::WindowMinimized, 0);

  // The first tray-menu item.
  apptest::WmIconify(&form);
  ASSERT_TRUE(WaitFor([&] { return form.isHidden(); }));
  form.MenuItem3->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowState() & Qt::WindowMinimized, 0);
}

TEST_F(Form1Test, NoTrayHostMeansMinimisingOnlyMinimises) {
  if (!apptest::NoTrayRun()) GTEST_SKIP() << "runs only without a tray host";
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  TForm1 form(Dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  apptest::WmIconify(&form);
  ASSERT_TRUE(WaitFor([&] { return bool(form.windowState() & Qt::WindowMinimized); }));
  // The extra 100 ms gives a late hide time to happen before the window is checked.
  QTest::qWait(100);
  EXPECT_FALSE(form.isHidden());
  EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
}

TEST_F(Form1Test, TheSettingsItemsShowTheSettingsWindow) {
  TForm1 form(Dir.Path());
  app::TFormSettings settings(Dir.Path(), &form);
  form.SetFormSettings(&settings);
  // Both settings items are tried; each round hides the settings window first, so it must be shown
  // again, and without being modal.
  for (QAction* item : {form.MenuItem7, form.MenuItem6}) {
    settings.hide();
    item->trigger();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_FALSE(settings.isModal());
  }
  // The settings window filled its URI field from the config the fixture wrote.
  EXPECT_EQ(settings.Edit1->text().toStdString(), Shop.Url());
}

TEST_F(Form1Test, ClosingTheMainWindowEndsTheProgram) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    TForm1 form(Dir.Path());
    form.show();
    // The close is queued on a zero timer so it runs inside exec below; triggered before exec, it
    // would end no loop.
    QTimer::singleShot(0, &form, [&] {
      if (way == 0) form.close();  // the close box
      if (way == 1) form.Exit1->trigger();
      if (way == 2) form.MenuItem5->trigger();
    });
    QTimer guard;  // a loop that nobody ends fails instead of hanging
    guard.setSingleShot(true);
    // Exit code 1 tells the guard's end apart from the normal 0.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);  // FormClose ends the event loop
    guard.stop();
    EXPECT_FALSE(form.isVisible());
  }
}

TEST(ErrorBox, AnExceptionReachingTheEventLoopIsShownAndTheProgramGoesOn) {
  apptest::TErrorBoxWatcher boxes;
  bool later = false;
  // The throwing timer fires first; the 50 ms timer still firing shows the event loop went on
  // after the exception.
  QTimer::singleShot(0, [] { throw std::runtime_error("Cannot create file \"x\". Permission denied"); });
  QTimer::singleShot(50, [&] { later = true; });
  ASSERT_TRUE(WaitFor([&] { return later && !boxes.Messages.empty(); }));
  EXPECT_EQ(boxes.Messages, std::vector<std::string>{"Cannot create file \"x\". Permission denied"});
}

}  // namespace
