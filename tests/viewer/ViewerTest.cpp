// Loading, layout, scroll bars, painting, scrolling and positions of the viewer control.

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "ViewerFixture.h"

namespace engine {
namespace {

// Returns the colour at (x, y) through QImage::pixelColor, which gives an invalid QColor for
// coordinates outside the image, so an off-image probe fails the comparison instead of crashing.
QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The box covers x 10 to 109 and y 5 to 54, so its last green pixels are 10 + 100 - 1 and 5 + 50 -
// 1. One pixel past each edge must already show the red page.
TEST_F(ViewerTest, LoadedPagePaintsItsColoursAtKnownPlaces) {
  // Body margins 10 (left) and 5 (top); a 100 x 50 green box, a red page.
  Viewer->LoadFromString(
      "<body bgcolor=\"#ff0000\"><div style=\"width:100px;height:50px;background-color:#00ff00\"></div>"
      "</body>");
  const QImage shot = Grab();
  // A null grab would make every probe meaningless, so the test stops here rather than report five
  // misleading colour failures.
  ASSERT_FALSE(shot.isNull());
  struct Case { const char* name; int x, y; QColor color; };
  const Case cases[] = {
      {"box top-left", 10, 5, QColor(0, 255, 0)},
      {"box bottom-right", 109, 54, QColor(0, 255, 0)},
      {"left margin", 9, 20, QColor(255, 0, 0)},
      {"right of box", 110, 20, QColor(255, 0, 0)},
      {"below box", 50, 55, QColor(255, 0, 0)},
  };
  // SCOPED_TRACE tags any failing EXPECT_EQ with the case name, so one loop can report exactly
  // which probe point went wrong.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pixel(shot, c.x, c.y), c.color);
  }
}

TEST_F(ViewerTest, DefaultBackgroundFillsAPageWithoutColour) {
  // The page sets no bgcolor, so the viewer's default background must fill the panel. The probe at
  // (250, 150) is far from the single character near the top-left margin.
  Viewer->SetDefBackground(RGB(0, 0, 255));
  Viewer->LoadFromString("<p>x</p>");
  EXPECT_EQ(Pixel(Grab(), 250, 150), QColor(0, 0, 255));
}

TEST_F(ViewerTest, BackgroundImageIsTiledAndScrollsUnlessFixed) {
  // A 2 x 2 image: black at (0,0), white elsewhere, tiled over the page.
  QImage tile(2, 2, QImage::Format_RGB32);
  tile.fill(Qt::white);
  tile.setPixelColor(0, 0, Qt::black);
  const std::string png = Dir.path().toStdString() + "/tile.png";
  ASSERT_TRUE(tile.save(QString::fromStdString(png)));
  // The page has to be taller than the panel; otherwise SetScrollPos(1) below would have nothing
  // to move.
  const std::string page = WriteFile("bg.htm", "<body background=\"tile.png\">" + LongPage(40).substr(12));
  Viewer->LoadFromFile(page);
  QImage shot = Grab();
  EXPECT_EQ(Pixel(shot, 200, 100), QColor(Qt::black));
  EXPECT_EQ(Pixel(shot, 201, 100), QColor(Qt::white));
  EXPECT_EQ(Pixel(shot, 200, 101), QColor(Qt::white));
  EXPECT_FALSE(Viewer->BGFixed);
  // One pixel down: the tiles move with the page.
  Viewer->SetScrollPos(1);
  shot = Grab();
  EXPECT_EQ(Pixel(shot, 200, 99), QColor(Qt::black));
  EXPECT_EQ(Pixel(shot, 200, 100), QColor(Qt::white));
}

TEST_F(ViewerTest, PaintingAtDevicePixelRatioTwoDrawsTextAtDeviceResolution) {
  Viewer->LoadFromString("<body bgcolor=white><font size=7>Wwm</font></body>");
  const QRect r(0, 0, 120, 60);
  // The same logical rectangle is painted twice. At ratio 2 the image must be twice as large in
  // each direction and carry devicePixelRatio 2.
  const QImage one = Viewer->PaintPanel()->PaintArea(r, 1.0);
  const QImage two = Viewer->PaintPanel()->PaintArea(r, 2.0);
  ASSERT_EQ(two.size(), QSize(240, 120));
  EXPECT_EQ(two.devicePixelRatio(), 2.0);
  // The same picture: every dark pixel of the plain paint has a dark block in the sharp one.
  int darkOne = 0, finer = 0;
  // Each logical pixel (x, y) of the 120 x 60 area corresponds to the 2 x 2 block starting at (2x,
  // 2y) in the ratio-2 image.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      if (qGray(one.pixel(x, y)) < 128) ++darkOne;
      // A 2 x 2 block that is not one colour: detail finer than a logical pixel.
      const QRgb a = two.pixel(2 * x, 2 * y), b = two.pixel(2 * x + 1, 2 * y), c = two.pixel(2 * x, 2 * y + 1),
                 d = two.pixel(2 * x + 1, 2 * y + 1);
      // Text painted at ratio 1 and then scaled up would make every block a single colour. A mixed
      // block means glyph edges were drawn at the finer resolution.
      if (!(a == b && b == c && c == d)) ++finer;
    }
  // More than 50 dark pixels proves the text was painted at all, which keeps the finer-detail
  // count below from passing or failing for an empty picture.
  EXPECT_GT(darkOne, 50);
  EXPECT_GT(finer, 20) << "the text was scaled up instead of drawn at device resolution";
}

// vEnabled is read only when vVisible is true, since a hidden bar's enabled state is not checked.
struct TBarsCase {
  const char* name;
  std::string html;
  TScrollStyle style;
  ThtmlViewerOptions options;
  bool vVisible, vEnabled, hVisible;
};

TEST_F(ViewerTest, ScrollBarsFollowTheDocumentsSize) {
  // SBWidth is read once. Each expected panel size subtracts it once for every bar the case shows.
  const int sb = Viewer->SBWidth;
  const std::string tall = LongPage(30);
  const std::string wide = "<table width=900><tr><td>wide</td></tr></table>";
  const std::string both = LongPage(30, wide);
  // The last case sets htShowVScroll on a short page. The vertical bar is shown but disabled, and
  // it still takes its width from the panel.
  const TBarsCase cases[] = {
      {"short", "<p>short</p>", TScrollStyle::ssBoth, 0, false, true, false},
      {"tall", tall, TScrollStyle::ssBoth, 0, true, true, false},
      {"wide", wide, TScrollStyle::ssBoth, 0, false, true, true},
      {"tall and wide", both, TScrollStyle::ssBoth, 0, true, true, true},
      {"none", both, TScrollStyle::ssNone, 0, false, true, false},
      {"vertical only", both, TScrollStyle::ssVertical, 0, true, true, false},
      {"horizontal only", both, TScrollStyle::ssHorizontal, 0, false, true, true},
      {"forced vertical, short", "<p>short</p>", TScrollStyle::ssBoth, htOpt(htShowVScroll), true, false, false},
  };
  for (const TBarsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Options and style are set before each load, so every case is laid out under its own settings
    // on the same reused viewer.
    Viewer->SethtOptions(c.options);
    Viewer->SetScrollBars(c.style);
    Viewer->LoadFromString(c.html);
    EXPECT_EQ(Viewer->VScrollBar()->isVisible(), c.vVisible);
    if (c.vVisible) {
      EXPECT_EQ(Viewer->VScrollBar()->isEnabled(), c.vEnabled);
    }
    EXPECT_EQ(Viewer->HScrollBar()->isVisible(), c.hVisible);
    // The paint panel: inset by one pixel, less the bars shown (or reserved).
    const bool vRoom = c.vVisible;
    // 298 x 198 is the panel with no bars. For example, the tall case expects 298 - sb wide and
    // 198 high.
    EXPECT_EQ(Viewer->PaintPanel()->width(), 298 - (vRoom ? sb : 0));
    EXPECT_EQ(Viewer->PaintPanel()->height(), 198 - (c.hVisible ? sb : 0));
  }
}

// This is the boundary case. 5 + 188 + 5 = 198 equals the panel height, so no bar appears; 189
// gives 199, one pixel too tall, and the bar appears.
TEST_F(ViewerTest, ADocumentExactlyAsTallAsThePanelShowsNoBar) {
  // Body margin 5 above and below: a 188-pixel box makes a 198-pixel document.
  Viewer->LoadFromString("<div style=\"height:188px;width:10px\"></div>");
  ASSERT_EQ(Viewer->MaxVertical(), 198);
  EXPECT_FALSE(Viewer->VScrollBar()->isVisible());
  Viewer->LoadFromString("<div style=\"height:189px;width:10px\"></div>");
  EXPECT_TRUE(Viewer->VScrollBar()->isVisible());
  // As tall as the panel and wider than the control: both bars.
  Viewer->LoadFromString("<div style=\"height:188px\"><table width=600><tr><td>x</td></tr></table></div>");
  ASSERT_EQ(Viewer->MaxVertical(), 198);
  ASSERT_GT(Viewer->DocumentWidth(), 600);
  EXPECT_TRUE(Viewer->HScrollBar()->isVisible());
  EXPECT_TRUE(Viewer->VScrollBar()->isVisible());
}

// One line is 16 pixels and a page is the panel height less one line, so page down from 16 lands
// on the panel height. Every position is clamped to 0 through last.
TEST_F(ViewerTest, KeysScrollByLinesPagesAndToTheEnds) {
  Viewer->LoadFromString(LongPage(100));
  const int panel = Viewer->PaintPanel()->height();
  const int last = Viewer->MaxVertical() - panel;
  // More than two panels of scroll room keeps the line and page steps clear of the end clamp, so
  // only End and the final Down reach last.
  ASSERT_GT(last, 2 * panel);
  struct Step { const char* name; int key; int expected; };
  const Step steps[] = {
      {"down", Qt::Key_Down, 16},
      {"down again", Qt::Key_Down, 32},
      {"up", Qt::Key_Up, 16},
      {"page down", Qt::Key_PageDown, 16 + panel - 16},
      {"page up", Qt::Key_PageUp, 16},
      {"up to the top", Qt::Key_Up, 0},
      {"up at the top", Qt::Key_Up, 0},
      {"end", Qt::Key_End, last},
      {"down at the end", Qt::Key_Down, last},
      {"home", Qt::Key_Home, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Each key goes to the viewer widget. ScrollPos() and the vertical bar's value must agree
    // after every step.
    QTest::keyClick(Viewer.get(), static_cast<Qt::Key>(s.key));
    EXPECT_EQ(Viewer->ScrollPos(), s.expected);
    EXPECT_EQ(Viewer->VScrollBar()->value(), s.expected);
  }
  // With Shift held the keys do not scroll.
  QTest::keyClick(Viewer.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Viewer->ScrollPos(), 0);
}

TEST_F(ViewerTest, ScrolledViewShowsTheLaterPartOfThePage) {
  Viewer->LoadFromString("<body bgcolor=white><div style=\"height:300px\"></div>"
                         "<div style=\"height:40px;background-color:#0000ff\"></div>" +
                         std::string(LongPage(20).substr(12)));
  // Before scrolling, panel y 10 lies inside the 300-pixel white block, so it must not be blue.
  EXPECT_NE(Pixel(Grab(), 50, 10), QColor(0, 0, 255));
  Viewer->SetScrollPos(300);
  // The blue box starts at document Y 305: panel Y 5.
  const QImage shot = Grab();
  // 5 + 300 = 305 is the box's document top. At scroll 300 it spans panel y 5 to 44 (5 + 40 - 1),
  // with y 4 still above it.
  EXPECT_EQ(Pixel(shot, 50, 5), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(shot, 50, 44), QColor(0, 0, 255));
  EXPECT_NE(Pixel(shot, 50, 4), QColor(0, 0, 255));
}

TEST_F(ViewerTest, MissingFileIsReportedAndKeepsTheDocument) {
  Viewer->LoadFromString("<p>kept</p>");
  bool processingOff = false;
  // The handler keeps only the last notification, so processingOff is true only if the final
  // OnProcessing call reported false.
  Viewer->OnProcessing = [&](THTMLViewer&, bool on) { processingOff = !on; };
  const std::string missing = Dir.path().toStdString() + "/nothing.htm";
  try {
    Viewer->LoadFromFile(missing);
    // This line is reached only if LoadFromFile returned without throwing.
    FAIL() << "no error";
  } catch (const EfvLoadError& e) {
    EXPECT_EQ(std::string(e.what()), "Can't locate file: " + missing);
  }
  // Even on a failed load, processing must end with a false notification and Processing() back at
  // false.
  EXPECT_TRUE(processingOff);
  EXPECT_FALSE(Viewer->Processing());
  Viewer->SelectAll();
  // Selecting all text proves that the earlier document is still the one shown.
  EXPECT_EQ(Viewer->SelText(), u"kept");
}

TEST_F(ViewerTest, AnchorsReloadsAndOtherFilesPlaceTheView) {
  const std::string a = WriteFile("a.htm", LongPage(60, "<a name=\"here\">Anchor</a>") );
  const std::string b = WriteFile("b.htm", LongPage(60));
  // A fragment after the file name scrolls to that anchor, so the position must be above 0 while
  // CurrentFile() drops the fragment.
  Viewer->LoadFromFile(a + "#here");
  const int anchored = Viewer->ScrollPos();
  EXPECT_GT(anchored, 0);
  EXPECT_EQ(Viewer->CurrentFile(), a);
  // Reloading the same file keeps the view; another file starts at the top.
  Viewer->SetScrollPos(100);
  // Reloading the same file keeps 100. Loading a different file resets the view to 0.
  Viewer->LoadFromFile(a);
  EXPECT_EQ(Viewer->ScrollPos(), 100);
  Viewer->LoadFromFile(b);
  EXPECT_EQ(Viewer->ScrollPos(), 0);
  EXPECT_TRUE(Viewer->PositionTo("#here") == false);  // b has no such anchor
  Viewer->LoadFromFile(a);
  EXPECT_TRUE(Viewer->PositionTo("#here"));
  // Back on a, PositionTo reaches the same position as loading with #here did. An empty name
  // returns false.
  EXPECT_EQ(Viewer->ScrollPos(), anchored);
  EXPECT_FALSE(Viewer->PositionTo(""));
}

TEST_F(ViewerTest, TextAndImageFilesLoadAsTheirKind) {
  const std::string text = WriteFile("plain.txt", "<b>not bold</b>\nsecond line");
  // LoadTextFile keeps markup as literal characters, so the tags appear in the selected text.
  Viewer->LoadTextFile(text);
  EXPECT_EQ(Viewer->CurrentFileType(), THTMLFileType::TextType);
  Viewer->SelectAll();
  EXPECT_NE(Viewer->SelText().find(u"<b>not bold</b>"), std::u16string::npos);

  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  const std::string png = Dir.path().toStdString() + "/red.png";
  ASSERT_TRUE(red.save(QString::fromStdString(png)));
  Viewer->LoadImageFile(png);
  EXPECT_EQ(Viewer->CurrentFileType(), THTMLFileType::ImgType);
  EXPECT_TRUE(Viewer->DocumentSource().empty());
  // The picture sits at the body margins.
  EXPECT_EQ(Pixel(Grab(), 10 + 20, 5 + 15), QColor(Qt::red));
}

TEST_F(ViewerTest, HistoryKeepsThePreviousDocuments) {
  // With a maximum of two entries, three loads keep the newest first: c, then b, with a dropped.
  // Each new file raises OnHistoryChange once.
  Viewer->SetHistoryMaxCount(2);
  int changes = 0;
  Viewer->OnHistoryChange = [&](THTMLViewer&) { ++changes; };
  const std::string a = WriteFile("a.htm", "<title>A</title>a"), b = WriteFile("b.htm", "<title>B</title>b"),
                    c = WriteFile("c.htm", "<title>C</title>c");
  Viewer->LoadFromFile(a);
  Viewer->LoadFromFile(b);
  Viewer->LoadFromFile(c);
  EXPECT_EQ(changes, 3);
  ASSERT_EQ(Viewer->History().size(), 2u);
  EXPECT_EQ(Viewer->History()[0], c);
  EXPECT_EQ(Viewer->History()[1], b);
  EXPECT_EQ(Viewer->TitleHistory()[1], "B");
  // Reloading the same file adds nothing.
  Viewer->LoadFromFile(c);
  EXPECT_EQ(changes, 3);
  Viewer->SetHistoryMaxCount(1);
  EXPECT_TRUE(Viewer->History().empty());
}

TEST_F(ViewerTest, PositionBringsTheSameSectionBackAfterAResize) {
  Viewer->LoadFromString(LongPage(80));
  Viewer->SetScrollPos(400);
  const int pos = Viewer->Position();
  int top = 0, index = 0;
  // top and index are only outputs here and are reused by the later lookups. The section at the
  // top of the view at 400 is the one to keep.
  TSectionBase* before = Doc().FindSectionAtPosition(400, top, index);
  ASSERT_NE(before, nullptr);
  Viewer->resize(220, 200);
  // The resize changes line wrapping, so the pixel position moves. SetPosition with the value
  // saved before the resize must bring the same section back to the top.
  Viewer->SetPosition(pos);
  TSectionBase* after = Doc().FindSectionAtPosition(Viewer->ScrollPos(), top, index);
  EXPECT_EQ(after, before);
  // The resize itself kept the same section at the top.
  Viewer->resize(300, 200);
  EXPECT_EQ(Doc().FindSectionAtPosition(Viewer->ScrollPos(), top, index), before);
}

TEST_F(ViewerTest, PropertiesClampTheirValues) {
  struct Case { const char* name; double in, out; };
  // PrintScale is clamped to 0.25 through 4, so 10 becomes 4 and 0.1 becomes 0.25.
  const Case scales[] = {{"high", 10, 4.0}, {"low", 0.1, 0.25}, {"inside", 1.5, 1.5}};
  for (const Case& c : scales) {
    SCOPED_TRACE(c.name);
    Viewer->SetPrintScale(c.in);
    EXPECT_EQ(Viewer->PrintScale(), c.out);
  }
  const Case counts[] = {{"negative", -3, 0}, {"high", 50, 20}, {"inside", 7, 7}};
  for (const Case& c : counts) {
    SCOPED_TRACE(c.name);
    // The counts reuse the double-valued Case and cast to int; the cache count is clamped to 0
    // through 20.
    Viewer->SetImageCacheCount(static_cast<int>(c.in));
    EXPECT_EQ(Viewer->ImageCacheCount(), static_cast<int>(c.out));
  }
  Viewer->SetServerRoot("  /srv/www/  ");
  // Surrounding spaces and the trailing slash are removed from the server root.
  EXPECT_EQ(Viewer->ServerRoot(), "/srv/www");
  // These lines check the defaults of the fixture's viewer, because nothing earlier in this test
  // sets them.
  EXPECT_EQ(Viewer->htOptions(), htOpt(htPrintTableBackground) | htOpt(htPrintMonochromeBlack));
  EXPECT_EQ(Viewer->DefFontSize(), 12);
  EXPECT_EQ(Viewer->VisitedMaxCount(), 50);
  EXPECT_EQ(Viewer->PrintMarginLeft() + Viewer->PrintMarginRight() + Viewer->PrintMarginTop() +
                Viewer->PrintMarginBottom(),
            8.0);
  EXPECT_EQ(Viewer->MarginWidthPx(), 10);
  EXPECT_EQ(Viewer->MarginHeightPx(), 5);
  EXPECT_EQ(Viewer->DefBackground(), clBtnFace);
  EXPECT_EQ(Viewer->Cursor().shape(), Qt::IBeamCursor);
}

TEST_F(ViewerTest, MetaRefreshIsRaisedAfterTheLoad) {
  struct Case { const char* name; const char* content; int delay; const char* url; };
  // Zero delay is reported as 1. A text delay leaves -1 and an empty url, the captures' starting
  // values. The URL is passed as written after "url=", space and quotes included, and an overlong
  // number saturates to 2147483647.
  const Case cases[] = {
      {"zero delay", "0; URL=Next.htm", 1, "Next.htm"},
      {"delay only", "7", 7, ""},
      {"not a number", "soon; url=x.htm", -1, ""},
      {"address as written", "2;url= 'Odd Name.htm'", 2, " 'Odd Name.htm'"},
      {"an endless number", "99999999999", 2147483647, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The captures are reset and the handler is assigned again on each pass, so each case sees
    // only its own event.
    int delay = -1;
    std::string url;
    Viewer->OnMetaRefresh = [&](THTMLViewer&, int d, const std::string& u) {
      delay = d;
      url = u;
    };
    Viewer->LoadFromString(std::string("<head><meta http-equiv=\"Refresh\" content=\"") + c.content +
                           "\"></head><body>x</body>");
    EXPECT_EQ(delay, c.delay);
    EXPECT_EQ(url, c.url);
  }
  // A file load raises it too, once the load has finished.
  bool processingDuringEvent = true;
  // Processing() read inside the event must be false, meaning the refresh is raised after the file
  // load has finished.
  Viewer->OnMetaRefresh = [&](THTMLViewer& v, int, const std::string&) { processingDuringEvent = v.Processing(); };
  Viewer->LoadFromFile(WriteFile("r.htm", "<meta http-equiv=refresh content=\"3;url=b.htm\">x"));
  EXPECT_FALSE(processingDuringEvent);
}

TEST_F(ViewerTest, ParseEventsAndProgressFrameTheLoad) {
  std::vector<std::string> seen;
  Viewer->OnParseBegin = [&](THTMLViewer&, std::string& source) {
    seen.push_back("begin");
    // The source is passed by reference, so this replacement is what gets parsed, as the selected
    // text shows.
    source = "<p>replaced</p>";
  };
  Viewer->OnParseEnd = [&](THTMLViewer&) { seen.push_back("end"); };
  Viewer->OnProgress = [&](THTMLViewer&, TProgressStage stage, int) {
    if (stage == TProgressStage::psStarting) seen.push_back("start");
    if (stage == TProgressStage::psEnding) seen.push_back("done");
  };
  Viewer->LoadFromString("<p>original</p>");
  // Progress start comes before parse begin, and parse end before progress end.
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "begin", "end", "done"}));
  Viewer->SelectAll();
  EXPECT_EQ(Viewer->SelText(), u"replaced");
}

TEST_F(ViewerTest, ExpandFilenameResolvesAgainstTheCurrentFile) {
  const std::string a = WriteFile("a.htm", "a");
  Viewer->LoadFromFile(a);
  const std::string folder = Dir.path().toStdString();
  struct Case { const char* name; const char* in; std::string out; };
  const Case cases[] = {
      {"web address", "http://example.com/x.htm", "http://example.com/x.htm"},
      {"relative", "sub/b.htm", folder + "/sub/b.htm"},
      {"parent", "../b.htm", Dir.path().section('/', 0, -2).toStdString() + "/b.htm"},
      {"absolute", "/tmp/c.htm", "/tmp/c.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Web addresses and absolute paths come back unchanged; relative names are joined to the
    // current file's folder.
    EXPECT_EQ(Viewer->HTMLExpandFilename(std::string(c.in)), c.out);
  }
}

TEST_F(ViewerTest, ClearEmptiesTheViewAndHidesTheBars) {
  Viewer->LoadFromString("<title>T</title>" + LongPage(50));
  ASSERT_TRUE(Viewer->VScrollBar()->isVisible());
  // Clear must hide the bar, empty the title and leave the document with no sections.
  Viewer->Clear();
  EXPECT_FALSE(Viewer->VScrollBar()->isVisible());
  EXPECT_EQ(Viewer->Title(), "");
  EXPECT_EQ(Doc().Count(), 0);
}


TEST_F(ViewerTest, HidingImagesLaysTheDocumentOutAgain) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(Dir.path() + "/red.png"));
  Viewer->LoadFromFile(WriteFile("img.htm", "<body bgcolor=white><img src=\"red.png\"></body>"));
  EXPECT_EQ(Pixel(Grab(), 30, 20), QColor(Qt::red));
  int processing = 0;
  // Only the true notifications are counted, so 1 means exactly one new layout pass for the
  // change.
  Viewer->OnProcessing = [&](THTMLViewer&, bool on) { processing += on ? 1 : 0; };
  Viewer->SetViewImages(false);
  EXPECT_FALSE(Viewer->ViewImages());
  EXPECT_EQ(processing, 1);
  // With images off, the image's centre point is no longer red; turning them back on restores it.
  EXPECT_NE(Pixel(Grab(), 30, 20), QColor(Qt::red));
  Viewer->SetViewImages(true);
  EXPECT_EQ(Pixel(Grab(), 30, 20), QColor(Qt::red));
}

TEST_F(ViewerTest, LeftAndRightKeysScrollAWideDocument) {
  Viewer->LoadFromString("<table width=900><tr><td>wide</td></tr></table>");
  ASSERT_TRUE(Viewer->HScrollBar()->isVisible());
  QTest::keyClick(Viewer.get(), Qt::Key_Right);
  QTest::keyClick(Viewer.get(), Qt::Key_Right);
  // Each Left or Right key moves 15 pixels, so two Rights give 30 and one Left gives 15.
  EXPECT_EQ(Viewer->HScrollPos(), 30);
  QTest::keyClick(Viewer.get(), Qt::Key_Left);
  EXPECT_EQ(Viewer->HScrollPos(), 15);
  Viewer->SetHScrollPos(100000);
  // SetHScrollPos clamps to document width less panel width, and a further Right at that end does
  // not move.
  EXPECT_EQ(Viewer->HScrollPos(), Viewer->DocumentWidth() - Viewer->PaintPanel()->width());
  QTest::keyClick(Viewer.get(), Qt::Key_Right);
  EXPECT_EQ(Viewer->HScrollPos(), Viewer->DocumentWidth() - Viewer->PaintPanel()->width());
}

}  // namespace
}  // namespace engine
