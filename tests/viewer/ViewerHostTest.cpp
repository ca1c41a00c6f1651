// The viewer around its document: selection across table cells, image maps, reloading, drag
// and drop, scrolling a focused link or control into view, titles and the title tool-tip, and
// painting for a palette display.

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "layout/TSection.h"
#include "viewer/TTitleHint.h"

#include "ViewerFixture.h"

namespace engine {
namespace {

// The character position where text first occurs (lower case), -1 when it does not.
int IndexOf(TSectionList& doc, const std::u16string& text) { return doc.FindString(0, text, false); }

TEST_F(ViewerTest, DragSelectionRunsAcrossTableCells) {
  Viewer->LoadFromString("<table><tr><td>alpha</td><td>beta</td></tr><tr><td>gamma</td><td>delta</td></tr></table>");
  const int alpha = IndexOf(Doc(), u"alpha"), delta = IndexOf(Doc(), u"delta");
  ASSERT_GE(alpha, 0);
  ASSERT_GT(delta, alpha);
  QWidget* panel = Viewer->PaintPanel();
  panel->repaint();  // cells know where they are painted
  const QPoint from = PointOf(*Viewer, alpha) + QPoint(1, 0), to = PointOf(*Viewer, delta + 2);
  QTest::mousePress(panel, Qt::LeftButton, {}, from);
  MoveMouse(to, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
  EXPECT_EQ(Viewer->SelStart(), alpha);
  EXPECT_EQ(Viewer->SelLength(), alpha - (delta + 2));
  // Each cell's text ends its line; the last cell is cut at the point released.
  EXPECT_EQ(Viewer->SelText(), u"alpha\r\nbeta\r\ngamma\r\nde");
}

TEST_F(ViewerTest, ImageMapAreasAreLinksWithTheirOwnUrls) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(picture.save(Dir.path() + "/map.png"));
  Viewer->LoadFromFile(WriteFile("map.htm",
                                 "<img src=\"map.png\" usemap=\"#m\"><map name=\"m\">"
                                 "<area shape=rect coords=\"0,0,20,30\" href=\"left.htm\" target=\"side\">"
                                 "<area shape=rect coords=\"20,0,40,30\" href=\"right.htm\"></map>"));
  std::vector<std::string> clicks, images;
  Viewer->OnHotSpotClick = [&](THTMLViewer& v, const std::string& src, bool& handled) {
    clicks.push_back(src + " " + v.LinkTarget());
    handled = true;
  };
  Viewer->OnImageClick = [&](THTMLViewer&, TImageObj&, TMouseButton, unsigned, int x, int y) {
    images.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  Viewer->PaintPanel()->repaint();
  // The picture sits at the body margins (10, 5).
  struct Case {
    QPoint at;
    const char* covered;
  };
  const Case cases[] = {{{15, 12}, "left.htm"}, {{45, 12}, "right.htm"}, {{80, 12}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.covered);
    MoveMouse(c.at);
    EXPECT_EQ(Viewer->LinkURL(), c.covered);
    EXPECT_EQ(Viewer->PaintPanel()->cursor().shape(), *c.covered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, c.at);
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"left.htm side", "right.htm "}));
  EXPECT_EQ(images, (std::vector<std::string>{"5,7", "35,7"}));
}

TEST_F(ViewerTest, ReloadReadsTheFileAgainInPlace) {
  const std::string page = WriteFile("long.htm", LongPage(80, "<form><input type=text name=q value=\"old\"></form>"));
  Viewer->SetHistoryMaxCount(5);
  Viewer->LoadFromFile(page);
  Viewer->SetFormData({{"q=typed"}});
  Viewer->SetScrollPos(300);
  const auto history = Viewer->History();
  WriteFile("long.htm", "<title>Changed</title>" + LongPage(80, "<form><input type=text name=q value=\"old\"></form>"));
  Viewer->Reload();
  EXPECT_EQ(Viewer->Title(), "Changed");
  EXPECT_EQ(Viewer->ScrollPos(), 300);
  EXPECT_EQ(Viewer->GetFormData(), (TFormData{{"q=typed"}}));
  EXPECT_EQ(Viewer->History(), history);
  // A file that has gone away: the error, and the document stays.
  std::filesystem::remove(page);
  EXPECT_THROW(Viewer->Reload(), EfvLoadError);
  EXPECT_EQ(Viewer->Title(), "Changed");
  EXPECT_GT(Viewer->MaxVertical(), 1000);
}

TEST_F(ViewerTest, ReloadOfAStringDocumentKeepsItsPlace) {
  Viewer->LoadFromString(LongPage(80));
  Viewer->SetScrollPos(250);
  Viewer->Reload();
  EXPECT_EQ(Viewer->ScrollPos(), 250);
  EXPECT_GT(Viewer->MaxVertical(), 1000);
  // Nothing loaded yet: nothing to reload.
  THTMLViewer empty;
  empty.Reload();
  EXPECT_EQ(empty.MaxVertical(), 0);
}

// Sends a drag of data to the panel at p: whether it was accepted, and whether a drop was.
std::pair<bool, bool> DragAndDrop(QWidget* panel, const QMimeData& data, QPoint p) {
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &enter);
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

TEST_F(ViewerTest, DroppedFilesReachTheProgramWhileItListens) {
  QWidget* panel = Viewer->PaintPanel();
  EXPECT_FALSE(panel->acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/one.htm"), QUrl("http://example.com/x.htm"), QUrl::fromLocalFile("/tmp/two.gif")});
  std::vector<TDragData> dropped;
  Viewer->SetOnDragDrop([&](THTMLViewer&, const TDragData& d) { dropped.push_back(d); });
  EXPECT_TRUE(panel->acceptDrops());
  EXPECT_EQ(DragAndDrop(panel, data, QPoint(30, 40)), std::make_pair(true, true));
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].Files, (std::vector<std::string>{"/tmp/one.htm", "/tmp/two.gif"}));
  EXPECT_EQ(dropped[0].X, 30);
  EXPECT_EQ(dropped[0].Y, 40);
  // OnDragOver may refuse: nothing is dropped.
  Viewer->SetOnDragOver([](THTMLViewer&, const TDragData& d, bool& accept) { accept = d.Files.size() == 1; });
  EXPECT_EQ(DragAndDrop(panel, data, QPoint(30, 40)), std::make_pair(false, false));
  EXPECT_EQ(dropped.size(), 1u);
  Viewer->SetOnDragOver({});
  Viewer->SetOnDragDrop({});
  EXPECT_FALSE(panel->acceptDrops());
}

TEST_F(ViewerTest, FocusedLinksAndControlsComeIntoViewByTheirOwnRules) {
  Viewer->LoadFromString(LongPage(120));
  const int h = Viewer->PaintPanel()->height();
  struct Case {
    const char* name;
    int scroll, y, link, control;
  };
  const Case cases[] = {
      // A link above the view goes to the top edge, a control to the middle.
      {"above", 900, 600, 600, 600 - h / 2},
      {"below", 0, 1000, 1000 - h / 2, 1000 - h / 2},
      // Near the bottom edge: within 30 pixels moves a link, within 20 a control.
      {"near the bottom", 0, h - 25, h - 25 - h / 2, 0},
      {"in view", 300, 300 + h / 2, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer->SetScrollPos(c.scroll);
    Viewer->LinkEnter(c.y);
    EXPECT_EQ(Viewer->ScrollPos(), c.link);
    Viewer->SetScrollPos(c.scroll);
    Viewer->ControlEnter(c.y);
    EXPECT_EQ(Viewer->ScrollPos(), c.control);
  }
}

TEST_F(ViewerTest, ControlsShowTheirOwnTitleElseTheirSurroundings) {
  Viewer->LoadFromString("<div title=\"Around\"><input type=text name=a title=\"Own\"><br>"
                         "<input type=text name=b></div><p><input type=text name=c></p>");
  Viewer->PaintPanel()->repaint();  // places the controls
  std::vector<QLineEdit*> edits;
  for (QLineEdit* e : Viewer->PaintPanel()->findChildren<QLineEdit*>())
    if (e->isVisible()) edits.push_back(e);
  ASSERT_EQ(edits.size(), 3u);
  std::sort(edits.begin(), edits.end(), [](QLineEdit* l, QLineEdit* r) { return l->y() < r->y(); });
  int moves = 0;
  Viewer->OnMouseMove = [&](THTMLViewer&, unsigned, int, int) { ++moves; };
  const char* expected[] = {"Own", "Around", ""};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), edits[i]->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edits[i], &move);
    EXPECT_EQ(Viewer->TitleAttr(), expected[i]);
  }
  EXPECT_EQ(moves, 3);
}

TEST_F(ViewerTest, ButtonEventsReachTheProgramExceptTheEndOfMiddleScrolling) {
  Viewer->LoadFromString("<p>text</p>");
  std::vector<std::string> log;
  auto record = [&](const char* what) {
    return [&log, what](THTMLViewer&, TMouseButton b, unsigned shift, int x, int y) {
      log.push_back(std::string(what) + (b == TMouseButton::mbLeft ? " left " : b == TMouseButton::mbMiddle ? " middle " : " right ") +
                    std::to_string(x) + "," + std::to_string(y) + (shift & ssShift ? " shift" : ""));
    };
  };
  Viewer->OnMouseDown = record("down");
  Viewer->OnMouseUp = record("up");
  QWidget* panel = Viewer->PaintPanel();
  QTest::mouseClick(panel, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 10));
  // A middle click arms scrolling; the next press ends it and its release is not reported.
  QTest::mouseClick(panel, Qt::MiddleButton, {}, QPoint(30, 40));
  ASSERT_TRUE(Viewer->MiddleScrollOn());
  QTest::mousePress(panel, Qt::RightButton, {}, QPoint(5, 6));
  Viewer->HTMLMouseDown(TMouseButton::mbMiddle, 0, 30, 40);
  Viewer->HTMLMouseUp(TMouseButton::mbMiddle, 0, 31, 90);
  EXPECT_FALSE(Viewer->MiddleScrollOn());
  EXPECT_EQ(log, (std::vector<std::string>{"down left 20,10 shift", "up left 20,10 shift", "down middle 30,40",
                                           "down right 5,6", "down middle 30,40"}));
}

TEST_F(ViewerTest, TitleToolTipWaitsTwoTicksAndHidesAfterTwenty) {
  Viewer->LoadFromString("<div title=\"Greeting\">Hello there</div><p>No title here</p>");
  TTitleHint hint;
  Viewer->OnMouseMove = [&](THTMLViewer& v, unsigned, int, int) { hint.MouseMove(v); };
  QPoint mouse = PointOf(*Viewer, 2);
  hint.CursorPos = [&] { return Viewer->PaintPanel()->mapToGlobal(mouse); };
  // The title under the mouse is the viewer's after its own handling of a move; the hint
  // hears of it at the next move.
  MoveMouse(mouse);
  MoveMouse(mouse);
  ASSERT_EQ(Viewer->TitleAttr(), "Greeting");
  EXPECT_TRUE(hint.Waiting());
  hint.TimerTick();
  EXPECT_FALSE(hint.HintVisible());
  hint.TimerTick();
  ASSERT_TRUE(hint.HintVisible());
  const QRect shown = hint.Window()->geometry();
  const QPoint global = Viewer->PaintPanel()->mapToGlobal(mouse);
  EXPECT_EQ(shown.topLeft(), global + QPoint(0, TTitleHint::BelowMouse));
  EXPECT_LE(shown.width(), TTitleHint::MaxWidth + 20);
  EXPECT_EQ(hint.Window()->text(), "Greeting");
  for (int tick = 3; tick <= 20; ++tick) hint.TimerTick();
  EXPECT_TRUE(hint.HintVisible());
  hint.TimerTick();  // the 21st: more than four seconds
  EXPECT_FALSE(hint.HintVisible());
  EXPECT_FALSE(hint.Waiting());
  // Moving onto text without a title, then back: waiting again; leaving the viewer ends it.
  MoveMouse(PointOf(*Viewer, IndexOf(Doc(), u"no title")));
  MoveMouse(mouse);
  MoveMouse(mouse);
  EXPECT_TRUE(hint.Waiting());
  mouse = QPoint(-50, -50);
  hint.TimerTick();
  EXPECT_FALSE(hint.Waiting());
  EXPECT_FALSE(hint.Window()->isVisible());
}

TEST_F(ViewerTest, PaletteDisplayShowsThePaletteColours) {
  const std::string page = "<body bgcolor=\"#123456\"><p>text</p></body>";
  struct Case {
    int bits;
    bool palette;
  };
  for (const Case c : {Case{24, false}, Case{8, true}}) {
    SCOPED_TRACE(c.bits);
    Viewer->SetColorBits(c.bits);
    Viewer->LoadFromString(page);
    const QImage painted = Viewer->PaintPanel()->PaintArea(QRect(0, 0, 8, 8), 1.0);
    ASSERT_FALSE(painted.isNull());
    const QRgb px = painted.pixel(2, 2) & 0xFFFFFF;
    EXPECT_EQ((Doc().Background & PalRelative) != 0, c.palette);
    const auto palette = Viewer->GetPalette();
    ASSERT_EQ(palette != nullptr, c.palette);
    if (!c.palette) {
      EXPECT_EQ(px, 0x123456u);
      continue;
    }
    EXPECT_NE(px, 0x123456u);
    bool inPalette = false;
    for (const TPaletteEntry& e : *palette)
      inPalette = inPalette || px == static_cast<QRgb>((e.peRed << 16) | (e.peGreen << 8) | e.peBlue);
    EXPECT_TRUE(inPalette) << std::hex << px;
  }
}

}  // namespace
}  // namespace engine
