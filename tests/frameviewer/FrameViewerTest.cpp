// The frame viewer in a real window: plain pages and framesets, the sizes of rows and
// columns, borders, dragging a boundary, frame attributes, failures, and the settings and
// events every viewer gets.

#include <QDir>
#include <QPointer>

#include "FrameViewerFixture.h"

namespace engine {
namespace {

// A document with no FRAMESET still ends up as a frameset whose List holds exactly one frame with
// one viewer, and since LoadFromFile returns only after the whole load, Processing() is already
// false here.
TEST_F(FrameViewerTest, PlainPageShowsInOneFrameWithOneViewer) {
  const std::string page = WriteFile("page.htm", "<title>Plain</title><p>Hello</p>");
  FV->LoadFromFile(page);
  ASSERT_EQ(FV->GetCurViewerCount(), 1);
  THTMLViewer* v = FV->GetCurViewer(0);
  EXPECT_EQ(v->CurrentFile(), page);
  EXPECT_EQ(FV->GetCurrentFile(), page);
  EXPECT_EQ(FV->GetTitle(), "Plain");
  // With a single viewer, that viewer is active without ever taking focus; with two unfocused
  // viewers there is no active viewer, as the last test shows.
  EXPECT_EQ(FV->ActiveViewer(), v);
  ASSERT_EQ(FV->CurFrameSet()->List.size(), 1u);
  EXPECT_FALSE(FV->Processing());
  // The only viewer touches every edge of the control.
  const auto& viewers = FV->GetViewers();
  ASSERT_EQ(viewers.size(), 1u);
  // The string holds one letter per control edge the viewer touches: l, t, r, b.
  EXPECT_EQ(viewers[0].first, "ltrb");
}

// Loading a missing file must fail without touching the shown document, and the message must leave
// out the "#part" fragment.
TEST_F(FrameViewerTest, MissingFileNamesTheFilePartAndKeepsTheDocument) {
  const std::string page = WriteFile("page.htm", "<p>Kept</p>");
  FV->LoadFromFile(page);
  TFrameSet* before = FV->CurFrameSet();
  try {
    // The fragment is stripped before the file is looked up, so the error names only
    // Path("none.htm").
    FV->LoadFromFile(Path("none.htm") + "#part");
    FAIL() << "no failure for a missing file";
  } catch (const EfvLoadError& e) {
    EXPECT_EQ(std::string(e.what()), "Can't locate file: " + Path("none.htm"));
  }
  // Comparing pointers shows that the very same frameset object is still current, not a rebuilt
  // copy of it.
  EXPECT_EQ(FV->CurFrameSet(), before);
  EXPECT_EQ(FV->GetCurrentFile(), page);
  ASSERT_EQ(FV->GetCurViewerCount(), 1);
  EXPECT_EQ(FV->GetCurViewer(0)->CurrentFile(), page);
}

// Worked example for default borders: the outer 2-pixel bevel leaves 396 x 296. The top row takes
// 100, leaving 196 below. Of 396, 25 % is 99, so main gets 297 starting at x 2 + 99 = 101.
TEST_F(FrameViewerTest, TwoRowsWithNestedColumnsGetTheirPixelSizes) {
  WriteFile("top.htm", "<p>Top</p>");
  WriteFile("left.htm", "<p>Left</p>");
  WriteFile("main.htm", "<p>Main</p>");
  struct Case {
    const char* name;
    bool noBorder;
    const char* border;  // FRAMESET attribute
    QRect top, left, main, leftViewer;
  };
  const Case cases[] = {
      // 400 x 300, no borders at all: 100 rows on top, 25 % of 400 on the left.
      {"no border option", true, "", {0, 0, 400, 100}, {0, 100, 100, 200}, {100, 100, 300, 200}, {0, 100, 100, 200}},
      // The control's 2-pixel bevel leaves 396 x 296; each frame has a 2-pixel bevel.
      {"default borders", false, "", {2, 2, 396, 100}, {2, 102, 99, 196}, {101, 102, 297, 196}, {4, 104, 95, 192}},
      // BORDER=0: frames without bevel inside the outer 2-pixel one.
      {"border 0", false, " border=\"0\"", {2, 2, 396, 100}, {2, 102, 99, 196}, {101, 102, 297, 196},
       {2, 102, 99, 196}},
      // BORDER=5: no outer bevel, 5-pixel frame bevels.
      {"border 5", false, " border=\"5\"", {0, 0, 400, 100}, {0, 100, 100, 200}, {100, 100, 300, 200},
       {5, 105, 90, 190}},
  };
  // FV lives through all cases, so each case must set or clear fvNoBorder itself; otherwise the
  // previous case's setting would carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FV->SetfvOptions(c.noBorder ? FV->fvOptions() | fvOpt(fvNoBorder) : FV->fvOptions() & ~fvOpt(fvNoBorder));
    // &c - cases is the case index 0..3, so every case loads a new file; the history test shows
    // that loading the same file again reuses its frameset.
    const std::string fs = WriteFile("set" + std::to_string(&c - cases) + ".htm",
                                     std::string("<html><head><title>Frames</title></head><frameset rows=\"100,*\"") +
                                         c.border +
                                         "><frame name=\"top\" src=\"top.htm\"><frameset cols=\"25%,*\">"
                                         "<frame name=\"left\" src=\"left.htm\"><frame name=\"main\" src=\"main.htm\">"
                                         "</frameset><noframes><p>No frames</p></noframes></frameset></html>");
    FV->LoadFromFile(fs);
    // Three viewers, one each for top, left and main; the nested frameset holds frames but has no
    // viewer of its own.
    ASSERT_EQ(FV->GetCurViewerCount(), 3);
    EXPECT_EQ(FV->GetTitle(), "Frames");
    // Frame() upper-cases the name before the lookup, so the lower-case NAME attributes are found.
    ASSERT_TRUE(Frame("top") && Frame("left") && Frame("main"));
    EXPECT_EQ(RectIn(Frame("top")), c.top);
    EXPECT_EQ(RectIn(Frame("left")), c.left);
    EXPECT_EQ(RectIn(Frame("main")), c.main);
    ASSERT_NE(Frame("left")->Viewer, nullptr);
    // The viewer sits inside its frame's bevel: with default borders it is (2+2, 102+2, 99-4,
    // 196-4) = (4, 104, 95, 192), and with BORDER=5 it is (5, 105, 100-10, 200-10).
    EXPECT_EQ(RectIn(Frame("left")->Viewer), c.leftViewer);
    EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
    // NOFRAMES content makes no frame.
    EXPECT_EQ(FV->CurFrameSet()->List.size(), 2u);
  }
}

// Frame x fills the top row, so it touches left, top and right. The lower row is split, so y keeps
// left and bottom and z keeps right and bottom. Viewers are listed in document order.
TEST_F(FrameViewerTest, GetViewersTellsTheEdgesEachViewerTouches) {
  FV->SetfvOptions(FV->fvOptions() | fvOpt(fvNoBorder));
  WriteFile("a.htm", "<p>A</p>");
  FV->LoadFromFile(WriteFile("set.htm", "<frameset rows=\"*,*\"><frame name=\"x\" src=\"a.htm\">"
                                        "<frameset cols=\"*,*\"><frame name=\"y\" src=\"a.htm\">"
                                        "<frame name=\"z\" src=\"a.htm\"></frameset></frameset>"));
  const auto& viewers = FV->GetViewers();
  ASSERT_EQ(viewers.size(), 3u);
  EXPECT_EQ(viewers[0].first, "ltr");
  EXPECT_EQ(viewers[0].second, Frame("x")->Viewer);
  EXPECT_EQ(viewers[1].first, "lb");
  EXPECT_EQ(viewers[2].first, "rb");
}

// Without borders the control is 400 wide. Three star columns each get 400 / 3 = 133, which totals
// 399. With cols="50%", the first frame takes 200 and the two frames without a value split the
// remaining 200 into 100 each.
TEST_F(FrameViewerTest, MissingFramesAreFilledAndExtraFramesShareTheRest) {
  FV->SetfvOptions(FV->fvOptions() | fvOpt(fvNoBorder));
  WriteFile("a.htm", "<p>A</p>");
  struct Case {
    const char* name;
    const char* frameset;
    std::size_t children;
    std::vector<int> widths;
  };
  const Case cases[] = {
      // Three values, one FRAME: two empty frames are added.
      {"values beyond the frames", "<frameset cols=\"*,*,*\"><frame src=\"a.htm\"></frameset>", 3, {133, 133, 133}},
      // One value, three frames: the two without a value get a share each.
      {"frames beyond the values", "<frameset cols=\"50%\"><frame src=\"a.htm\"><frame src=\"a.htm\">"
                                   "<frame src=\"a.htm\"></frameset>",
       3, {200, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case name becomes its own file name, so the two cases never share a file.
    FV->LoadFromFile(WriteFile(std::string(c.name) + ".htm", c.frameset));
    const auto& list = FV->CurFrameSet()->List;
    ASSERT_EQ(list.size(), c.children);
    // Streaming i into the failure message names the child whose width is wrong.
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->width(), c.widths[i]) << i;
  }
}

// The left frame starts at x 2 with width 200, so the boundary is at x 202. Dropping it at x 122
// gives left 122 - 2 = 120, right starting at 122, and right width 396 - 120 = 276. With NORESIZE
// on the right frame, all three values stay at 200, 202 and 196.
TEST_F(FrameViewerTest, DraggingABoundaryResizesBothFramesUnlessOneRefuses) {
  WriteFile("a.htm", "<p>A</p>");
  struct Case {
    const char* name;
    const char* rightAttr;
    // Either neighbour's bevel can be grabbed: x 199 is the left frame's last column and x 1 is
    // the right frame's second column.
    const char* grab;  // the frame whose bevel is grabbed
    QPoint grabAt;     // in that frame
    int leftWidth, rightLeft, rightWidth;
  };
  // 396 inner pixels: the boundary starts at 200 (frame viewer x 202); it is dropped at 122.
  const Case cases[] = {
      {"left bevel", "", "l", {199, 50}, 120, 122, 276},
      {"right bevel", "", "r", {1, 50}, 120, 122, 276},
      {"noresize neighbour", " noresize", "l", {199, 50}, 200, 202, 196},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name encodes the grabbed frame plus "n" when NORESIZE is set, so each case loads a file
    // of its own.
    FV->LoadFromFile(WriteFile(std::string("drag") + c.grab + (c.rightAttr[0] ? "n" : "") + ".htm",
                               std::string("<frameset cols=\"200,*\"><frame name=\"l\" src=\"a.htm\">"
                                           "<frame name=\"r\" src=\"a.htm\"") +
                                   c.rightAttr + "></frameset>"));
    TfvFrame* grabbed = Frame(c.grab);
    ASSERT_NE(grabbed, nullptr);
    ASSERT_EQ(RectIn(Frame("l")), QRect(2, 2, 200, 296));
    Send(grabbed, QEvent::MouseMove, c.grabAt, Qt::NoButton, Qt::NoButton);
    // An empty attribute string means both frames may be resized; NORESIZE on the right frame
    // blocks the drag even when the left frame's bevel is grabbed.
    const bool resizable = c.rightAttr[0] == 0;
    // Hovering over a movable boundary with no button down is enough to show the split cursor.
    EXPECT_EQ(grabbed->cursor().shape() == Qt::SplitHCursor, resizable);
    Send(grabbed, QEvent::MouseButtonPress, c.grabAt, Qt::LeftButton, Qt::LeftButton);
    // Every event goes to the grabbed frame, so the drop point is chosen in frame viewer
    // coordinates and then mapped into that frame.
    const QPoint drop = grabbed->mapFrom(FV.get(), QPoint(122, 52));
    // Passing LeftButton as the held state is what makes this move a drag rather than a hover.
    Send(grabbed, QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
    // The drag line follows the mouse while the button is down.
    EXPECT_EQ(FV->CurFrameSet()->DragLine()->isVisible(), resizable);
    if (resizable) {
      // While dragging, the drag line's left edge sits at 121, one pixel left of the mouse's x
      // 122.
      EXPECT_EQ(RectIn(FV->CurFrameSet()->DragLine()).left(), 121);
    }
    Send(grabbed, QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(FV->CurFrameSet()->DragLine()->isVisible());
    // Releasing the button must clear both the drag line and HotSet, so that later moves are not
    // taken as a drag.
    EXPECT_EQ(FV->CurFrameSet()->HotSet, nullptr);
    EXPECT_EQ(Frame("l")->width(), c.leftWidth);
    EXPECT_EQ(RectIn(Frame("r")).left(), c.rightLeft);
    EXPECT_EQ(Frame("r")->width(), c.rightWidth);
  }
}

// Only the nested frameset's boundary moves. The two star columns split 396 into 198 each, and a
// drop at x 300 gives l 300 - 2 = 298 and r 398 - 300 = 98, while the 100-pixel top row stays as
// it was.
TEST_F(FrameViewerTest, ABoundaryInANestedFramesetIsDraggedThere) {
  WriteFile("a.htm", "<p>A</p>");
  FV->LoadFromFile(WriteFile("nested.htm", "<frameset rows=\"100,*\"><frame name=\"t\" src=\"a.htm\">"
                                           "<frameset cols=\"*,*\"><frame name=\"l\" src=\"a.htm\">"
                                           "<frame name=\"r\" src=\"a.htm\"></frameset></frameset>"));
  // The nested columns split 396 pixels at 198 (frame viewer x 200).
  TfvFrame* l = Frame("l");
  ASSERT_EQ(RectIn(l), QRect(2, 102, 198, 196));
  // x 197 is the last column inside l's 198-pixel width, which is where its bevel meets r.
  const QPoint grab(197, 80), drop = l->mapFrom(FV.get(), QPoint(300, 150));
  Send(l, QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(l->cursor().shape(), Qt::SplitHCursor);
  Send(l, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  Send(l, QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
  Send(l, QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(RectIn(l), QRect(2, 102, 298, 196));
  EXPECT_EQ(RectIn(Frame("r")), QRect(300, 102, 98, 196));
  // The rows stay as they were.
  EXPECT_EQ(RectIn(Frame("t")), QRect(2, 2, 396, 100));
}

// The control's margin width of 12 applies to frames that do not set one. MARGINWIDTH,
// MARGINHEIGHT and SCROLLING on a FRAME override it, and the value "No" is matched regardless of
// case.
TEST_F(FrameViewerTest, FrameAttributesReachTheFramesViewer) {
  WriteFile("a.htm", "<p>A</p>");
  FV->SetMarginWidth(12);
  FV->LoadFromFile(WriteFile("attrs.htm", "<frameset cols=\"*,*\">"
                                          "<frame name=\"plain\" src=\"a.htm\">"
                                          "<frame name=\"set\" src=\"a.htm\" scrolling=\"No\" marginwidth=\"20\" "
                                          "marginheight=\"7\"></frameset>"));
  struct Case {
    const char* frame;
    TScrollStyle bars;
    int marginWidth, marginHeight;
  };
  // The plain frame's margin height of 5 is not set anywhere in this test, while its width of 12
  // comes from SetMarginWidth.
  const Case cases[] = {{"plain", TScrollStyle::ssBoth, 12, 5}, {"set", TScrollStyle::ssNone, 20, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ASSERT_TRUE(Frame(c.frame) && Frame(c.frame)->Viewer);
    THTMLViewer& v = *Frame(c.frame)->Viewer;
    EXPECT_EQ(v.ScrollBars(), c.bars);
    EXPECT_EQ(v.MarginWidthPx(), c.marginWidth);
    EXPECT_EQ(v.MarginHeightPx(), c.marginHeight);
  }
}

// A frame whose source is missing gets a viewer showing a generated page naming the file. The load
// does not throw, and the other frame loads normally.
TEST_F(FrameViewerTest, AFrameThatCannotLoadShowsTheErrorPageAlone) {
  WriteFile("a.htm", "<p>A</p>");
  FV->LoadFromFile(WriteFile("broken.htm", "<frameset rows=\"*,*\"><frame name=\"bad\" src=\"gone.htm\">"
                                           "<frame name=\"good\" src=\"a.htm\"></frameset>"));
  ASSERT_EQ(FV->GetCurViewerCount(), 2);
  ASSERT_NE(Frame("bad")->Viewer, nullptr);
  EXPECT_NE(Frame("bad")->Viewer->DocumentSource().find("Can't load " + Path("gone.htm")), std::string::npos);
  EXPECT_EQ(Shown(Frame("good")), Path("a.htm"));
}

TEST_F(FrameViewerTest, AFramesetThatHoldsItselfStopsFourLevelsDown) {
  WriteFile("leaf.htm", "<p>Leaf</p>");
  FV->LoadFromFile(WriteFile("self.htm", "<frameset cols=\"*,*\"><frame src=\"self.htm\">"
                                         "<frame src=\"leaf.htm\"></frameset>"));
  // Four frame documents deep: one leaf viewer per level, the fifth level's frames empty.
  EXPECT_EQ(FV->GetCurViewerCount(), 4);
  // Each of the four viewers comes from a leaf.htm frame; the self.htm frame at each level is a
  // frameset and has no viewer of its own.
  for (int i = 0; i < FV->GetCurViewerCount(); ++i) EXPECT_EQ(FV->GetCurViewer(i)->CurrentFile(), Path("leaf.htm"));
}

// Round 1 sets every value before loading, so newly made viewers must take it. Round 2 sets it
// after loading, so viewers that already exist must be updated.
TEST_F(FrameViewerTest, SettingsReachNewAndCurrentViewers) {
  WriteFile("a.htm", "<p>A</p>");
  const std::string set = WriteFile("two.htm", "<frameset rows=\"*,*\"><frame src=\"a.htm\"><frame src=\"a.htm\">"
                                               "</frameset>");
  struct Case {
    const char* name;
    std::function<void(TFrameViewer&, int)> set;  // the value for round 1 (before loading) or 2 (after)
    std::function<bool(THTMLViewer&, int)> holds;
  };
  const Case cases[] = {
      {"font size", [](TFrameViewer& f, int r) { f.SetDefFontSize(14 + r); },
       [](THTMLViewer& v, int r) { return v.DefFontSize() == 14 + r; }},
      {"font name", [](TFrameViewer& f, int r) { f.SetDefFontName(r == 1 ? u"Arial" : u"Courier New"); },
       [](THTMLViewer& v, int r) { return v.DefFontName() == (r == 1 ? u"Arial" : u"Courier New"); }},
      {"background", [](TFrameViewer& f, int r) { f.SetDefBackground(RGB(10, 20, 30 + r)); },
       [](THTMLViewer& v, int r) { return v.DefBackground() == RGB(10, 20, 30 + r); }},
      {"link colour", [](TFrameViewer& f, int r) { f.SetDefHotSpotColor(RGB(r, 0, 0)); },
       [](THTMLViewer& v, int r) { return v.DefHotSpotColor() == RGB(r, 0, 0); }},
      {"visited colour", [](TFrameViewer& f, int r) { f.SetDefVisitedLinkColor(RGB(0, r, 0)); },
       [](THTMLViewer& v, int r) { return v.DefVisitedLinkColor() == RGB(0, r, 0); }},
      {"images", [](TFrameViewer& f, int r) { f.SetViewImages(r == 2); },
       [](THTMLViewer& v, int r) { return v.ViewImages() == (r == 2); }},
      {"no select", [](TFrameViewer& f, int r) { f.SetNoSelect(r == 1); },
       [](THTMLViewer& v, int r) { return v.NoSelect() == (r == 1); }},
      {"server root", [](TFrameViewer& f, int r) { f.SetServerRoot(r == 1 ? " /srv/one\\ " : "/srv/two"); },
       [](THTMLViewer& v, int r) { return v.ServerRoot() == (r == 1 ? "/srv/one" : "/srv/two"); }},
      {"print scale", [](TFrameViewer& f, int r) { f.SetPrintScale(0.5 * r); },
       [](THTMLViewer& v, int r) { return v.PrintScale() == 0.5 * r; }},
      {"print margin", [](TFrameViewer& f, int r) { f.SetPrintMarginTop(r); },
       [](THTMLViewer& v, int r) { return v.PrintMarginTop() == r; }},
      {"history limit", [](TFrameViewer& f, int r) { f.SetHistoryMaxCount(3 + r); },
       [](THTMLViewer& v, int r) { return v.HistoryMaxCount() == 3 + r; }},
      {"options",
       [](TFrameViewer& f, int r) {
         // fvNoFocusRect has no htOpt counterpart; it shows up as border style htNone, and leaving
         // it out gives htFocused. fvMetaRefresh does not appear in htOptions either.
         f.SetfvOptions(r == 1 ? fvOpt(fvNoLinkUnderline) | fvOpt(fvOverLinksActive) | fvOpt(fvNoFocusRect)
                               : fvOpt(fvPrintBackground) | fvOpt(fvMetaRefresh));
       },
       [](THTMLViewer& v, int r) {
         return r == 1 ? v.htOptions() == (htOpt(htNoLinkUnderline) | htOpt(htOverLinksActive)) &&
                             v.BorderStyle() == THTMLBorderStyle::htNone
                       : v.htOptions() == htOpt(htPrintBackground) && v.BorderStyle() == THTMLBorderStyle::htFocused;
       }},
  };
  // In round 2 nothing is reloaded, so the ASSERT on the viewer count confirms that changing
  // settings keeps the two existing viewers.
  for (int round = 1; round <= 2; ++round) {
    for (const Case& c : cases) c.set(*FV, round);
    if (round == 1) FV->LoadFromFile(set);
    ASSERT_EQ(FV->GetCurViewerCount(), 2);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (round == 1 ? " before loading" : " after loading"));
      for (int i = 0; i < 2; ++i) EXPECT_TRUE(c.holds(*FV->GetCurViewer(i), round)) << "viewer " << i;
    }
  }
}

// Handlers set on the frame viewer are handed to each frame's viewer, which passes itself as the
// sender. OnParseEnd fires once per frame viewer, so the count is 2.
TEST_F(FrameViewerTest, ViewerEventsReachTheFrameViewersHandlers) {
  WriteFile("meta.htm", "<head><meta name=\"shop\" content=\"open\"></head><p>A</p>");
  WriteFile("plain.htm", "<p>B</p>");
  std::vector<std::pair<THTMLViewer*, std::string>> metas;
  FV->SetOnMeta([&](THTMLViewer* v, const std::string&, const std::string& name, const std::string& content) {
    metas.emplace_back(v, name + "=" + content);
  });
  int parsed = 0;
  FV->SetOnParseEnd([&](THTMLViewer&) { ++parsed; });
  FV->LoadFromFile(WriteFile("ev.htm", "<frameset cols=\"*,*\"><frame name=\"p\" src=\"plain.htm\">"
                                       "<frame name=\"m\" src=\"meta.htm\"></frameset>"));
  ASSERT_EQ(metas.size(), 1u);
  EXPECT_EQ(metas[0].first, Frame("m")->Viewer);
  EXPECT_EQ(metas[0].second, "shop=open");
  EXPECT_EQ(parsed, 2);
  // Cleared, the handler is gone from every viewer.
  FV->SetOnMeta(nullptr);
  // Reloading through the viewer itself, not the frame viewer, shows that clearing the handler
  // reached the viewer that already exists.
  Frame("m")->Viewer->LoadFile(Path("meta.htm"), THTMLFileType::HTMLType);
  EXPECT_EQ(metas.size(), 1u);
}

// The SCRIPT in the frameset document is reported with a null viewer and comes before the page's
// script. The frameset document's LINK is not reported at all.
TEST_F(FrameViewerTest, ScriptsOfFramesetDocumentsArriveWithoutAViewer) {
  WriteFile("page.htm", "<head><link rel=\"next\" href=\"two.htm\"><script language=\"js\">b()</script></head>"
                        "<p>Page</p>");
  std::vector<std::pair<THTMLViewer*, std::string>> links, scripts;
  FV->SetOnLink([&](THTMLViewer* v, const std::string& rel, const std::string&, const std::string& href) {
    links.emplace_back(v, rel + " " + href);
  });
  FV->SetOnScript([&](THTMLViewer* v, const std::string&, const std::string& language, const std::string& text) {
    scripts.emplace_back(v, language + " " + text);
  });
  FV->LoadFromFile(WriteFile("set.htm", "<head><link rel=\"index\" href=\"all.htm\">"
                                        "<script language=\"vb\">a()</script></head>"
                                        "<frameset cols=\"*\"><frame name=\"p\" src=\"page.htm\"></frameset>"));
  // The reader passes over LINK elements of a frameset document; the page's one arrives.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], std::make_pair(Frame("p")->Viewer, std::string("next two.htm")));
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], std::make_pair(static_cast<THTMLViewer*>(nullptr), std::string("vb a()")));
  EXPECT_EQ(scripts[1], std::make_pair(Frame("p")->Viewer, std::string("js b()")));
}

// With a limit of 2, each load puts its file and title first. The third load drops the oldest
// entry, and that entry's frameset is deleted, which the QPointer detects by turning null.
TEST_F(FrameViewerTest, LoadsAreRecordedNewestFirstWithinTheLimit) {
  FV->SetHistoryMaxCount(2);
  const std::string a = WriteFile("a.htm", "<title>A</title><p>A</p>");
  const std::string b = WriteFile("b.htm", "<title>B</title><p>B</p>");
  const std::string c = WriteFile("c.htm", "<title>C</title><p>C</p>");
  std::vector<std::vector<std::string>> seen;
  // History() is captured on each change, so the last capture must equal the final history.
  FV->OnHistoryChange = [&](TFVBase& f) { seen.push_back(f.History()); };
  FV->LoadFromFile(a);
  QPointer<TFrameSet> first = FV->CurFrameSet();
  FV->LoadFromFile(b);
  EXPECT_EQ(FV->History(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(FV->TitleHistory(), (std::vector<std::string>{"B", "A"}));
  // The page left is kept, hidden, for going back.
  ASSERT_FALSE(first.isNull());
  EXPECT_FALSE(first->isVisible());
  // Index 1 is the entry one step back, here the hidden frameset of a.htm.
  EXPECT_EQ(FV->HistoryFrameSet(1), first.data());
  FV->LoadFromFile(c);
  EXPECT_EQ(FV->History(), (std::vector<std::string>{c, b}));
  // The oldest page fell off the end and its frameset is gone.
  EXPECT_TRUE(first.isNull());
  // Loading the same file again reuses its frameset and adds an entry.
  TFrameSet* current = FV->CurFrameSet();
  // Reloading the current file keeps the frameset object yet still adds a second, identical entry,
  // which pushes b out.
  FV->LoadFromFile(c);
  EXPECT_EQ(FV->CurFrameSet(), current);
  EXPECT_EQ(FV->History(), (std::vector<std::string>{c, c}));
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), FV->History());
}

// The busy mark is raised and lowered once around a load, and a LoadFromFile called from inside
// the OnProcessing handler is ignored, so a.htm stays current.
TEST_F(FrameViewerTest, ALoadMarksTheControlBusyAndRefusesLoadsMeanwhile) {
  const std::string a = WriteFile("a.htm", "<p>A</p>");
  const std::string b = WriteFile("b.htm", "<p>B</p>");
  std::vector<std::pair<QWidget*, bool>> states;
  FV->OnProcessing = [&](QWidget& sender, bool on) {
    states.emplace_back(&sender, on);
    // A load asked for while the control is busy is refused.
    if (on && &sender == FV.get()) FV->LoadFromFile(b);
  };
  FV->LoadFromFile(a);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0], std::make_pair(static_cast<QWidget*>(FV.get()), true));
  EXPECT_EQ(states[1], std::make_pair(static_cast<QWidget*>(FV.get()), false));
  EXPECT_FALSE(FV->Processing());
  EXPECT_EQ(FV->GetCurrentFile(), a);
  // A failed load clears the busy mark too.
  states.clear();
  FV->OnProcessing = [&](QWidget& sender, bool on) { states.emplace_back(&sender, on); };
  WriteFile("bad.htm", "<frameset cols=\"*\"><frame src=\"a.htm\"></frameset>");
  // A missing file fails before the busy mark is raised, so the handler is never called and
  // Processing() stays false.
  EXPECT_THROW(FV->LoadFromFile(Path("gone.htm")), EfvLoadError);
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(FV->Processing());
}

TEST_F(FrameViewerTest, ReloadReadsEveryFrameAgainAtItsPosition) {
  std::string longPage;
  for (int i = 0; i < 80; ++i) longPage += "<p>Line " + std::to_string(i) + "</p>";
  WriteFile("long.htm", longPage);
  WriteFile("short.htm", "<p>Before</p>");
  FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"l\" src=\"long.htm\">"
                                        "<frame name=\"s\" src=\"short.htm\"></frameset>"));
  THTMLViewer* l = Frame("l")->Viewer;
  // SetScrollPos may not keep 300, so the value is read back and required to be positive before it
  // is compared after Reload.
  l->SetScrollPos(300);
  const int pos = l->ScrollPos();
  ASSERT_GT(pos, 0);
  WriteFile("short.htm", "<p>After</p>");
  // Reload reads every frame's file again while keeping the same viewer objects and their scroll
  // positions; the changed short.htm shows its new text.
  FV->Reload();
  EXPECT_EQ(Frame("l")->Viewer, l);
  EXPECT_EQ(l->ScrollPos(), pos);
  EXPECT_EQ(Frame("s")->Viewer->DocumentSource(), "<p>After</p>");
  EXPECT_FALSE(FV->Processing());
}

// A frame's SRC is resolved against the document's BASE. A file address as base points at the
// folder it names, while a plain path to a file points at that file's folder. Without BASE, the
// folder of the frameset file is used, and Source holds a plain path.
TEST_F(FrameViewerTest, FrameSourcesFollowTheDocumentsBase) {
  QDir(Dir.path()).mkdir("sub");
  WriteFile("sub/a.htm", "<p>Sub A</p>");
  WriteFile("a.htm", "<p>Top A</p>");
  struct Case {
    const char* name;
    std::string head;
    std::string expected;
  };
  const Case cases[] = {
      {"no base", "", Path("a.htm")},
      {"base folder", "<base href=\"" + Path("sub/index.htm") + "\">", Path("sub/a.htm")},
      {"base as a file address", "<base href=\"file://" + Path("sub/") + "\">", Path("sub/a.htm")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FV->LoadFromFile(WriteFile("base" + std::to_string(&c - cases) + ".htm",
                               "<head>" + c.head + "</head><frameset cols=\"*\"><frame name=\"f\" src=\"a.htm\">"
                                                   "</frameset>"));
    EXPECT_EQ(Frame("f")->Source, c.expected);
    EXPECT_EQ(Shown(Frame("f")), c.expected);
  }
}

// None of these may throw. 25 frames beyond two column values each still get a viewer; a number
// too large for any size still gives two viewers; an empty frameset gives none and no active
// viewer; 40 unclosed nested framesets around one frame give one viewer.
TEST_F(FrameViewerTest, HostileFramesetsLoadWithoutFailing) {
  WriteFile("a.htm", "<p>A</p>");
  std::string many = "<frameset cols=\"10,10\">";
  for (int i = 0; i < 25; ++i) many += "<frame src=\"a.htm\">";
  many += "</frameset>";
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<frameset rows=\"*,*\">";
  deep += "<frame src=\"a.htm\">";
  struct Case {
    const char* name;
    std::string text;
    int viewers;
  };
  const Case cases[] = {
      {"more frames than the size tables", many, 25},
      {"a number too large for any size", "<frameset rows=\"99999999999999999999999,*\"><frame src=\"a.htm\">"
                                          "<frame src=\"a.htm\"></frameset>",
       2},
      {"no frames", "<frameset cols=\"*,*\"></frameset>", 0},
      {"nothing declared", "<frameset></frameset>", 0},
      {"framesets nested deeply", deep, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FV->LoadFromFile(WriteFile("hostile" + std::to_string(&c - cases) + ".htm", c.text));
    EXPECT_EQ(FV->GetCurViewerCount(), c.viewers);
    for (int i = 0; i < FV->GetCurViewerCount(); ++i) EXPECT_EQ(FV->GetCurViewer(i)->CurrentFile(), Path("a.htm"));
    if (c.viewers == 0) {
      EXPECT_EQ(FV->ActiveViewer(), nullptr);
    }
  }
}

// Find and selection commands go only to the active viewer, which here is the one with focus.
// Focus counts only once the window is active, hence activateWindow and the wait.
TEST_F(FrameViewerTest, TheFocusedViewerTakesTheCommands) {
  WriteFile("a.htm", "<p>Apples and pears</p>");
  WriteFile("b.htm", "<p>Bananas and pears</p>");
  FV->LoadFromFile(WriteFile("two.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                        "<frame name=\"b\" src=\"b.htm\"></frameset>"));
  // Two viewers and none focused yet: no active viewer, commands do nothing.
  EXPECT_EQ(FV->ActiveViewer(), nullptr);
  // With no active viewer, FindEx finds nothing and the selection length is 0, even though both
  // pages contain "pears".
  EXPECT_FALSE(FV->FindEx(u"pears", false, false));
  EXPECT_EQ(FV->GetSelLength(), 0);
  FV->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FV.get()));
  Frame("b")->Viewer->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(FV->ActiveViewer(), Frame("b")->Viewer);
  // Searching for "bananas" finds "Bananas", so this search ignores case.
  EXPECT_TRUE(FV->FindEx(u"bananas", false, false));
  EXPECT_EQ(Frame("b")->Viewer->SelText(), u"Bananas");
  // The caret is after the word found: the length counts backwards.
  EXPECT_EQ(FV->GetSelLength(), -7);
  FV->SelectAll();
  EXPECT_EQ(Frame("b")->Viewer->SelText(), u"Bananas and pears");
  // SelectAll selects only in the active viewer; the other viewer's selection stays empty.
  EXPECT_EQ(Frame("a")->Viewer->SelLength(), 0);
}

}  // namespace
}  // namespace engine
