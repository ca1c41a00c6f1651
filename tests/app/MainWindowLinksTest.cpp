// The main window's handling of its frame viewer, shown for real under Xvfb: links it hands to
// the desktop (through a recording launcher, so nothing starts), the expand links, the status
// text, documents for a new window, dropped files, the history buttons, the busy state, the
// progress bar and the title tool-tip's gate.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/LinkLauncher.h"
#include "app/MainWindow.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"
#include "frameviewer/TFrameViewer.h"
#include "viewer/TTitleHint.h"

namespace {

using app::TForm1;
using apptest::TProgramDir;
using apptest::WaitFor;

// Records what links hand to the desktop instead of handing it.
class TRecordingLauncher : public app::TLinkLauncher {
 public:
  std::vector<std::string>* Log;
  bool Agree = true;
  explicit TRecordingLauncher(std::vector<std::string>* log) : Log(log) {}
  bool OpenUrl(const QUrl& url) override {
    Log->push_back("url " + url.toString().toStdString());
    return true;
  }
  void OpenFile(const std::string& fileName) override { Log->push_back("file " + fileName); }
  void StartProgram(const std::string& program, const QStringList& arguments) override {
    std::string line = "start " + program;
    for (const QString& a : arguments) line += " [" + a.toStdString() + "]";
    Log->push_back(line);
  }
  bool ConfirmProgram(QWidget*, const std::string& program, const std::string& params) override {
    Log->push_back("ask " + program + " [" + params + "]");
    return Agree;
  }
};

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TForm1>(Dir.Path());
    auto launcher = std::make_unique<TRecordingLauncher>(&Launched);
    Launcher = launcher.get();
    Form->SetLauncher(std::move(launcher));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // Without settings the window shows the missing-configuration page first.
    ASSERT_TRUE(WaitFor([&] { return Form->FrameViewer->GetCurrentFile() == Dir.MissingPage(); }));
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = Pages.path().toStdString() + "/" + name;
    apptest::WriteFile(path, text);
    return path;
  }
  std::string Path(const std::string& name) const { return Pages.path().toStdString() + "/" + name; }
  engine::THTMLViewer& Viewer() const { return *Form->FrameViewer->GetActiveViewer(); }
  // The point of the character at display position pos of v, in its paint panel.
  static QPoint At(engine::THTMLViewer& v, int pos) {
    int x = 0, y = 0;
    EXPECT_TRUE(v.DisplayPosToXY(pos, x, y));
    return QPoint(x + 2, y - v.ScrollPos() + 4);
  }
  static void Move(engine::THTMLViewer& v, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, v.PaintPanel()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.PaintPanel(), &e);
  }
  static void Click(engine::THTMLViewer& v, int pos) {
    const QPoint p = At(v, pos);
    Move(v, p);
    QTest::mouseClick(v.PaintPanel(), Qt::LeftButton, {}, p);
  }
  // What a click on href (as the frame viewer raises it) does: whether the window handled it.
  bool Dispatch(const std::string& href) {
    bool handled = false;
    Form->FrameViewer->OnHotSpotTargetClick(*Form->FrameViewer, "", href, handled);
    return handled;
  }

  TProgramDir Dir{true, true};
  QTemporaryDir Pages;
  std::unique_ptr<TForm1> Form;
  std::vector<std::string> Launched;
  TRecordingLauncher* Launcher = nullptr;
};

TEST_F(LinksTest, EachKindOfLinkGoesItsOwnWay) {
  const std::string page = Write("page.htm", "<p>Page</p>");
  const std::string tool = Write("tool.exe", "#!/bin/sh\n");
  const std::string song = Write("song.mid", "MThd");
  const std::string clip = Write("clip.avi", "RIFF");
  Form->FrameViewer->LoadFromFile(page);
  struct Case {
    const char* href;
    bool agree;            // the user's answer when asked to start a program
    bool handled;          // the window handled it (the frame viewer does not load it)
    std::vector<std::string> launched;
    const char* edit2;     // the hidden address box afterwards
  };
  const std::string t = tool, s = song, c = clip;
  const Case cases[] = {
      {"http://shop.example/sales?day=1", true, true, {"url http://shop.example/sales?day=1"}, ""},
      {"mailto:owner@shop.example", true, true, {"url mailto:owner@shop.example"}, ""},
      {"HTTP://SHOP.EXAMPLE/", true, true, {"url http://shop.example/"}, ""},
      // The secure scheme is not the desktop's here: the frame viewer gets it.
      {"https://shop.example/", true, false, {}, "https://shop.example/"},
      // A local link that only mentions an address stays local.
      {"page.htm?back=http://shop.example/", true, false, {}, "page.htm?back=http://shop.example/"},
      {"page.htm?day=1", true, false, {}, "page.htm?day=1"},
      {"tool.exe -a b", true, true, {"ask " + t + " [-a b]", "start " + t + " [-a] [b]"}, "tool.exe -a b"},
      {"tool.exe?x", false, true, {"ask " + t + " [x]"}, "tool.exe?x"},
      {"missing.exe -a", true, true, {}, "missing.exe -a"},
      {"song.mid", true, true, {"file " + s}, "song.mid"},
      {"CLIP.avi", true, true, {}, "CLIP.avi"},  // names compare as the file system does
      {"clip.avi", true, true, {"file " + c}, "clip.avi"},
      {"bell.wav", true, true, {}, "bell.wav"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.href);
    Launched.clear();
    Launcher->Agree = k.agree;
    Form->Edit2->clear();
    EXPECT_EQ(Dispatch(k.href), k.handled);
    EXPECT_EQ(Launched, k.launched);
    EXPECT_EQ(Form->Edit2->text().toStdString(), k.edit2);
  }
  // A "file:" address is a file link too.
  Launched.clear();
  EXPECT_TRUE(Dispatch("file://" + song));
  EXPECT_EQ(Launched, (std::vector<std::string>{"file " + song}));
}

TEST_F(LinksTest, ClickedLinksReachTheWindowBeforeTheFrameViewer) {
  const std::string web = Write("web.htm", "<p><a href=\"http://shop.example/\">shop</a></p>");
  Form->FrameViewer->LoadFromFile(web);
  Click(Viewer(), 1);
  EXPECT_EQ(Launched, (std::vector<std::string>{"url http://shop.example/"}));
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), web);

  const std::string page = Write(
      "page.htm",
      "<p><a href=\"IDEXPAND_orders\">toggle</a></p>"
      "<div id=\"ordersPlus\">more</div><div id=\"ordersMinus\" style=\"display:none\">less</div>");
  Form->FrameViewer->LoadFromFile(page);
  const auto history = Form->FrameViewer->History();
  ASSERT_TRUE(Viewer().IDDisplay("ordersPlus"));
  for (bool plusShown : {false, true}) {
    Click(Viewer(), 1);
    EXPECT_EQ(Viewer().IDDisplay("ordersPlus"), plusShown);
    EXPECT_EQ(Viewer().IDDisplay("ordersMinus"), !plusShown);
    // Nothing is loaded.
    EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), page);
    EXPECT_EQ(Form->FrameViewer->History(), history);
  }
  EXPECT_EQ(Launched.size(), 1u);
}

TEST_F(LinksTest, TheStatusPanelShowsTheLinkUnderTheMouse) {
  Write("nav.htm", "<p><a href=\"other.htm\" target=\"main\">go</a> plain <a href=\"x.htm\">x</a></p>");
  Write("main.htm", "<p>Main</p>");
  Form->FrameViewer->LoadFromFile(Write(
      "set.htm", "<frameset rows=\"50%,*\"><frame name=\"nav\" src=\"nav.htm\"><frame name=\"main\" src=\"main.htm\"></frameset>"));
  engine::THTMLViewer* nav = Form->FrameViewer->GetCurViewer(0);
  ASSERT_NE(nav, nullptr);
  struct Case {
    int pos;
    const char* caption;
  };
  const Case cases[] = {{1, "Target: main  URL: other.htm"}, {5, ""}, {10, "URL: x.htm"}, {5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    Move(*nav, At(*nav, c.pos));
    EXPECT_EQ(Form->Panel2Caption().toStdString(), c.caption);
  }
}

TEST_F(LinksTest, DocumentsForANewWindowStartASecondCopyOfTheProgram) {
  const std::string other = Write("other.htm", "<p>Other</p>");
  const std::string page = Write("page.htm", "<p><a href=\"other.htm#sales\" target=\"elsewhere\">new</a> "
                                             "<a href=\"gone.htm\" target=\"elsewhere\">gone</a></p>");
  Form->FrameViewer->LoadFromFile(page);
  const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  Click(Viewer(), 1);
  EXPECT_EQ(Launched, (std::vector<std::string>{"start " + self + " [" + other + "#sales]"}));
  // A file that is not there opens nothing; this window stays where it is.
  Launched.clear();
  Click(Viewer(), 5);
  EXPECT_TRUE(Launched.empty());
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), page);
  // The right-click menu's "&Open in new window" opens the document the last right click set.
  Launched.clear();
  Form->NewWindowFile = other;
  Form->OpenInNewWindow->setEnabled(true);  // as the right click leaves it for a file that exists
  Form->OpenInNewWindow->trigger();
  EXPECT_EQ(Launched, (std::vector<std::string>{"start " + self + " [" + other + "]"}));
}

TEST_F(LinksTest, OnlyTheFirstDroppedFileIsShown) {
  const std::string a = Write("a.htm", "<p>A</p>"), b = Write("b.htm", "<p>B</p>"), c = Write("c.htm", "<p>C</p>");
  const auto before = Form->FrameViewer->History().size();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b)),
                QUrl::fromLocalFile(QString::fromStdString(c))});
  const QPoint p = Form->rect().center();
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &drop);
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), a);
  EXPECT_EQ(Form->FrameViewer->History().size(), before + 1);
}

TEST_F(LinksTest, TheHistoryButtonsFollowTheFrameViewer) {
  const std::string a = Write("a.htm", "<p>A</p>"), b = Write("b.htm", "<p>B</p>");
  Form->FrameViewer->LoadFromFile(a);
  Form->FrameViewer->LoadFromFile(b);
  struct State {
    bool back, fwd;
    bool operator==(const State&) const = default;
  };
  auto buttons = [&] { return State{Form->BackButton->isEnabled(), Form->FwdButton->isEnabled()}; };
  EXPECT_EQ(buttons(), (State{true, false}));
  Form->BackButton->click();
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), a);
  EXPECT_EQ(buttons(), (State{true, true}));  // the missing-configuration page is older still
  Form->BackButton->click();
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), Dir.MissingPage());
  EXPECT_EQ(buttons(), (State{false, true}));
  Form->FwdButton->click();
  Form->FwdButton->click();
  EXPECT_EQ(Form->FrameViewer->GetCurrentFile(), b);
  EXPECT_EQ(buttons(), (State{true, false}));

  // Reload reads the document again and leaves the button usable.
  Write("b.htm", "<p>B again</p>");
  Form->ReloadButton->click();
  EXPECT_EQ(Viewer().DocumentSource(), "<p>B again</p>");
  EXPECT_TRUE(Form->ReloadButton->isEnabled());
}

TEST_F(LinksTest, WhileBusyTheCommandsWaitAndTheToolTipCloses) {
  const std::string a = Write("a.htm", "<p>A</p>"), b = Write("b.htm", "<p>B</p>");
  Form->FrameViewer->LoadFromFile(a);
  Form->FrameViewer->LoadFromFile(b);
  auto states = [&] {
    return std::vector<bool>{Form->BackButton->isEnabled(), Form->FwdButton->isEnabled(),
                             Form->ReloadButton->isEnabled(), Form->Print1->isEnabled(),
                             Form->Find1->isEnabled(),        Form->SelectAll1->isEnabled()};
  };
  // Seen from inside the busy time of a real load.
  std::vector<std::vector<bool>> during;
  const auto handler = Form->FrameViewer->OnProcessing;
  Form->FrameViewer->OnProcessing = [&](QWidget& s, bool on) {
    handler(s, on);
    if (on) during.push_back(states());
  };
  Form->FrameViewer->LoadFromFile(a);
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), std::vector<bool>(6, false));
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true, true, true}));
  // The tool-tip in waiting is closed by the busy state.
  Form->FrameViewer->OnProcessing = handler;
  Form->HintWindow().CursorPos = [&] { return Viewer().mapToGlobal(QPoint(5, 5)); };
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Viewer().setFocus();
  Form->FrameViewer->LoadFromFile(Write("t.htm", "<p title=\"Sales today\">Hover here for the title</p>"));
  engine::THTMLViewer& v = Viewer();
  v.setFocus();
  ASSERT_TRUE(WaitFor([&] { return v.hasFocus(); }));
  Move(v, At(v, 3));
  Move(v, At(v, 4));
  ASSERT_TRUE(Form->HintWindow().Waiting());
  Form->ProcessingHandler(*Form->FrameViewer, true);
  EXPECT_FALSE(Form->HintWindow().Waiting());
  EXPECT_FALSE(Form->HintWindow().HintVisible());
  Form->ProcessingHandler(*Form->FrameViewer, false);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true, true, true}));
}

TEST_F(LinksTest, TheToolTipWaitsOnlyForAViewerOfTheFocusedWindow) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->FrameViewer->LoadFromFile(Write("t.htm", "<p title=\"Sales today\">Hover here for the title</p>"));
  engine::THTMLViewer& v = Viewer();
  v.setFocus();
  ASSERT_TRUE(WaitFor([&] { return v.hasFocus(); }));
  // Over something that is not a viewer: nothing.
  Form->FrameViewerMouseMove(*Form->FrameViewer, 0, 1, 1);
  EXPECT_FALSE(Form->HintWindow().Waiting());
  // Over the viewer: the title's wait begins.
  Move(v, At(v, 3));
  Move(v, At(v, 4));
  EXPECT_TRUE(Form->HintWindow().Waiting());
  Form->CloseAll();
  EXPECT_FALSE(Form->HintWindow().Waiting());
  // Another window has the focus: the mouse over this one starts nothing.
  QWidget other;
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Move(v, At(v, 5));
  Move(v, At(v, 6));
  EXPECT_FALSE(Form->HintWindow().Waiting());
}

TEST_F(LinksTest, TheProgressBarShowsWhileImagesLoad) {
  using engine::TProgressStage;
  Form->FrameViewer->LoadFromFile(Write("a.htm", "<p>A</p>"));
  engine::THTMLViewer& v = Viewer();
  // The viewers raise the window's handler.
  ASSERT_TRUE(static_cast<bool>(v.OnProgress));
  struct Step {
    TProgressStage stage;
    int percent;
    bool visible;
  };
  const Step steps[] = {{TProgressStage::psStarting, 0, true},
                        {TProgressStage::psRunning, 40, true},
                        {TProgressStage::psEnding, 100, false}};
  for (const Step& s : steps) {
    v.OnProgress(v, s.stage, s.percent);
    EXPECT_EQ(Form->ProgressBar->value(), s.percent);
    EXPECT_EQ(Form->ProgressBar->isVisible(), s.visible);
  }
}

}  // namespace
