// The frame viewer's shared image cache, and the mouse, key and drag events its viewers and
// empty frames hand to the control.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "FrameViewerFixture.h"
#include "images/TStringBitmapList.h"

namespace engine {
namespace {

// Whether a pure red pixel shows in the visible part of a viewer.
bool ShowsRed(THTMLViewer& v) {
  TPaintPanel* panel = v.PaintPanel();
  const QImage img = panel->PaintArea(panel->rect(), 1.0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(255, 0, 0)) return true;
  return false;
}

// Records what reaches TBitmapItem::AssertionHandler while it lives.
struct AssertionLog {
  AssertionLog() : Saved(TBitmapItem::AssertionHandler) {
    TBitmapItem::AssertionHandler = [this](const std::string& m) { Messages.push_back(m); };
  }
  ~AssertionLog() { TBitmapItem::AssertionHandler = Saved; }
  std::function<void(const std::string&)> Saved;
  std::vector<std::string> Messages;
};

TEST_F(FrameViewerTest, FramesShowingOnePictureShareOneDecodedCopy) {
  AssertionLog log;
  QImage red(12, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(Path("red.png"))));
  WriteFile("a.htm", "<body bgcolor=white><img src=\"red.png\"> A</body>");
  WriteFile("b.htm", "<body bgcolor=white><img src=\"red.png\"> B</body>");
  FV->LoadFromFile(WriteFile("two.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                        "<frame name=\"b\" src=\"b.htm\"></frameset>"));
  THTMLViewer* a = Frame("a")->Viewer;
  THTMLViewer* b = Frame("b")->Viewer;
  ASSERT_TRUE(a && b);
  TStringBitmapList& cache = FV->BitmapList();
  EXPECT_EQ(a->BitmapList(), &cache);
  EXPECT_EQ(b->BitmapList(), &cache);
  // One entry, used by both documents: the picture was decoded once.
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0).UsageCount, 2);
  EXPECT_TRUE(ShowsRed(*a));
  EXPECT_TRUE(ShowsRed(*b));

  // Clearing one frame gives its use back and leaves the other's picture.
  a->Clear();
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0).UsageCount, 1);
  EXPECT_FALSE(ShowsRed(*a));
  EXPECT_TRUE(ShowsRed(*b));

  // Loaded again, the frame takes the cached copy.
  a->LoadFromFile(Path("a.htm"));
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0).UsageCount, 2);
  EXPECT_TRUE(ShowsRed(*a));

  // A frame loading another document drops its use; the control goes after all its viewers.
  FV->LoadFromFile(WriteFile("plain.htm", "<p>no picture</p>"));
  FV.reset();
  EXPECT_TRUE(log.Messages.empty()) << log.Messages.front();
}

TEST_F(FrameViewerTest, AViewerTakesItsOwnCacheAgainWhenSharingEnds) {
  AssertionLog log;
  QImage red(12, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(Path("red.png"))));
  TStringBitmapList shared(FV->BitmapList().Context());
  {
    THTMLViewer v;
    v.resize(200, 100);
    v.SetSharedBitmapList(&shared);
    v.LoadFromFile(WriteFile("a.htm", "<body bgcolor=white><img src=\"red.png\"></body>"));
    ASSERT_EQ(shared.Count(), 1);
    EXPECT_EQ(shared.Objects(0).UsageCount, 1);
    // Back to a cache of its own: the document (and its use of the shared picture) is gone.
    v.SetSharedBitmapList(nullptr);
    EXPECT_EQ(shared.Objects(0).UsageCount, 0);
    v.LoadFromFile(Path("a.htm"));
    ASSERT_NE(v.BitmapList(), nullptr);
    EXPECT_NE(v.BitmapList(), &shared);
    EXPECT_EQ(v.BitmapList()->Count(), 1);
    EXPECT_EQ(shared.Objects(0).UsageCount, 0);
  }
  EXPECT_TRUE(log.Messages.empty()) << log.Messages.front();
}

// One line per event that reached the control: who sent it and what it said.
struct EventLog {
  explicit EventLog(TFrameViewer& fv) : FV(fv) {}
  std::string Who(QWidget& s) const {
    if (dynamic_cast<THTMLViewer*>(&s)) return "viewer";
    if (auto* f = dynamic_cast<TfvFrame*>(&s)) return "frame " + f->WinName;
    return "other";
  }
  static const char* Name(TMouseButton b) {
    return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
  }
  void Hook() {
    FV.OnMouseDown = [this](QWidget& s, TMouseButton b, unsigned sh, int x, int y) {
      Add(Who(s) + " down " + Name(b) + " " + std::to_string(sh) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    FV.OnMouseMove = [this](QWidget& s, unsigned sh, int x, int y) {
      Add(Who(s) + " move " + std::to_string(sh) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    FV.OnMouseUp = [this](QWidget& s, TMouseButton b, unsigned sh, int x, int y) {
      Add(Who(s) + " up " + Name(b) + " " + std::to_string(sh) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    FV.OnKeyDown = [this](QWidget& s, TKeyEvent& k) {
      Add(Who(s) + " keydown " + std::to_string(static_cast<int>(k.Key)));
      if (SwallowKey && k.Key == *SwallowKey) k.Handled = true;
    };
    FV.OnKeyPress = [this](QWidget& s, char16_t& c) { Add(Who(s) + " keypress " + std::string(1, char(c))); };
    FV.OnKeyUp = [this](QWidget& s, TKeyEvent& k) { Add(Who(s) + " keyup " + std::to_string(static_cast<int>(k.Key))); };
  }
  void Add(std::string s) { Lines.push_back(std::move(s)); }
  TFrameViewer& FV;
  std::optional<TKey> SwallowKey;  // the key OnKeyDown keeps from the viewer
  std::vector<std::string> Lines;
};

TEST_F(FrameViewerTest, MouseEventsOfViewersAndEmptyFramesAreTheControls) {
  WriteFile("a.htm", "<p>A</p>");
  // The second frame has no source and stays empty.
  FV->LoadFromFile(WriteFile("two.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                        "<frame name=\"e\"></frameset>"));
  THTMLViewer* viewer = Frame("a")->Viewer;
  TfvFrame* empty = Frame("e");
  ASSERT_TRUE(viewer && empty && !empty->Viewer);
  // Set after loading: the viewers read the control's handlers when the event comes.
  EventLog log(*FV);
  log.Hook();
  const QPoint mid(empty->width() / 2, empty->height() / 2);
  struct Case {
    QWidget* target;
    QEvent::Type type;
    QPoint at;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    std::string expected;
  };
  const std::string m = std::to_string(mid.x()) + "," + std::to_string(mid.y());
  const Case cases[] = {
      {viewer->PaintPanel(), QEvent::MouseButtonPress, {20, 30}, Qt::RightButton, Qt::ShiftModifier,
       "viewer down right " + std::to_string(ssShift) + " 20,30"},
      {viewer->PaintPanel(), QEvent::MouseMove, {25, 31}, Qt::NoButton, Qt::NoModifier, "viewer move 0 25,31"},
      {viewer->PaintPanel(), QEvent::MouseButtonRelease, {26, 32}, Qt::RightButton, Qt::ControlModifier,
       "viewer up right " + std::to_string(ssCtrl) + " 26,32"},
      {empty, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::NoModifier, "frame e down left 0 " + m},
      {empty, QEvent::MouseMove, mid, Qt::NoButton, Qt::AltModifier, "frame e move " + std::to_string(ssAlt) + " " + m},
      {empty, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoModifier, "frame e up left 0 " + m},
      // The frame holding a viewer is not the control's: its viewer speaks for it.
      {Frame("a"), QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::NoModifier, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    log.Lines.clear();
    const Qt::MouseButtons held = c.type == QEvent::MouseButtonPress ? Qt::MouseButtons(c.button) : Qt::NoButton;
    QMouseEvent e(c.type, c.at, c.target->mapToGlobal(c.at), c.button, held, c.mods);
    QApplication::sendEvent(c.target, &e);
    if (c.expected.empty()) EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
    else EXPECT_EQ(log.Lines, std::vector<std::string>{c.expected});
  }

  // Without handlers nothing is raised (and nothing fails).
  FV->OnMouseDown = nullptr;
  log.Lines.clear();
  Send(empty, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton);
  Send(viewer->PaintPanel(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(log.Lines.empty());
}

TEST_F(FrameViewerTest, KeyEventsOfTheFocusedViewerAreTheControlsAndMaySwallowTheKey) {
  std::string longPage;
  for (int i = 0; i < 120; ++i) longPage += "<p>line " + std::to_string(i) + "</p>";
  FV->LoadFromFile(WriteFile("long.htm", longPage));
  THTMLViewer* viewer = FV->GetCurViewer(0);
  ASSERT_TRUE(viewer);
  ASSERT_GT(viewer->MaxVertical(), viewer->height());
  EventLog log(*FV);
  log.Hook();
  const std::string pgdn = std::to_string(static_cast<int>(TKey::PageDown));

  // A typed character: down, press, up.
  QTest::keyClick(viewer, Qt::Key_X);
  const std::string x = std::to_string(static_cast<int>(TKey::Other));
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"viewer keydown " + x, "viewer keypress x", "viewer keyup " + x}));

  struct Case {
    const char* name;
    std::optional<TKey> swallow;
    bool scrolls;
  };
  const Case cases[] = {
      {"swallowed by the handler", TKey::PageDown, false},
      {"left to the viewer", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer->SetScrollPos(0);
    log.Lines.clear();
    log.SwallowKey = c.swallow;
    QTest::keyClick(viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer->ScrollPos() > 0, c.scrolls);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"viewer keydown " + pgdn, "viewer keyup " + pgdn}));
  }
}

// Drags an object over w at p and drops it there: whether the drag was accepted and whether
// the drop was.
std::pair<bool, bool> DragAndDrop(QWidget* w, const QMimeData& data, QPoint p) {
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

TEST_F(FrameViewerTest, DragsOverViewersAndTheFramesetReachTheControl) {
  WriteFile("a.htm", "<p>A</p>");
  const std::string set = WriteFile("two.htm", "<frameset rows=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                               "<frame name=\"b\" src=\"a.htm\"></frameset>");
  FV->LoadFromFile(set);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("dropped.htm")))});
  std::vector<std::string> seen;
  auto who = [&](QWidget& s) -> std::string {
    if (&s == Frame("a")->Viewer) return "a";
    if (&s == Frame("b")->Viewer) return "b";
    if (&s == FV->CurFrameSet()) return "frameset";
    return "other";
  };
  // Nothing is accepted while the control has no drag handler.
  EXPECT_FALSE(Frame("a")->Viewer->PaintPanel()->acceptDrops());
  EXPECT_FALSE(FV->CurFrameSet()->acceptDrops());

  FV->SetOnDragDrop([&](QWidget& s, const TDragData& d) {
    seen.push_back(who(s) + " drop " + (d.Files.empty() ? "" : d.Files[0].substr(d.Files[0].rfind('/') + 1)) + " " +
                   std::to_string(d.X) + "," + std::to_string(d.Y));
  });
  struct Target {
    const char* name;
    std::function<QWidget*()> widget;
  };
  const Target targets[] = {
      {"a", [&] { return static_cast<QWidget*>(Frame("a")->Viewer->PaintPanel()); }},
      {"b", [&] { return static_cast<QWidget*>(Frame("b")->Viewer->PaintPanel()); }},
      {"frameset", [&] { return static_cast<QWidget*>(FV->CurFrameSet()); }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    seen.clear();
    EXPECT_TRUE(t.widget()->acceptDrops());
    EXPECT_EQ(DragAndDrop(t.widget(), data, QPoint(1, 1)), std::make_pair(true, true));
    EXPECT_EQ(seen, std::vector<std::string>{std::string(t.name) + " drop dropped.htm 1,1"});
  }

  // OnDragOver may refuse: nothing is dropped anywhere.
  FV->SetOnDragOver([&](QWidget& s, const TDragData&, bool& accept) {
    seen.push_back(who(s) + " over");
    accept = false;
  });
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    seen.clear();
    EXPECT_EQ(DragAndDrop(t.widget(), data, QPoint(1, 1)), std::make_pair(false, false));
    // Asked over its own widget only; the refused drag is not dropped.
    EXPECT_EQ(seen, std::vector<std::string>{std::string(t.name) + " over"});
  }

  // OnDragOver alone may accept, but with no drop handler nothing is dropped (and nothing fails).
  FV->SetOnDragDrop(nullptr);
  FV->SetOnDragOver([](QWidget&, const TDragData&, bool& accept) { accept = true; });
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(DragAndDrop(t.widget(), data, QPoint(1, 1)), std::make_pair(true, false));
  }

  // Both cleared: nothing is accepted any more, in new viewers and framesets either.
  FV->SetOnDragOver(nullptr);
  FV->LoadFromFile(WriteFile("one.htm", "<p>one</p>"));
  EXPECT_FALSE(FV->GetCurViewer(0)->PaintPanel()->acceptDrops());
  EXPECT_FALSE(FV->CurFrameSet()->acceptDrops());
  // Set again, the current viewer and frameset take drags.
  seen.clear();
  FV->SetOnDragDrop([&](QWidget&, const TDragData&) { seen.push_back("drop"); });
  EXPECT_EQ(DragAndDrop(FV->GetCurViewer(0)->PaintPanel(), data, QPoint(2, 2)), std::make_pair(true, true));
  EXPECT_TRUE(FV->CurFrameSet()->acceptDrops());
  EXPECT_EQ(seen, std::vector<std::string>{"drop"});
}

}  // namespace
}  // namespace engine
