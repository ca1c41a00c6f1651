// Printing the viewer's document: pages, page ranges, page breaks, table headers and footers
// on every page, page decorations, margins at a printer's resolution, backgrounds, and a real
// PDF file through the toolkit's printer.
//
// The documents are laid out with the fixed-advance fonts and printed on the recording
// printer, so every position can be worked out by hand: the default font is 12 points at
// 96 pixels per inch, 16 pixels high with a baseline 13 below the line's top (ascent 0.8 of
// 16, rounded); the document's top margin is 5 and its left margin 10.

#include <QFile>
#include <QPrinter>
#include <algorithm>

#include "ViewerFixture.h"
#include "platform/fake/FakeFontSystem.h"
#include "platform/fake/FakePrinter.h"
#include "platform/qt/QtPrinter.h"
#include "viewer/Backgrounds.h"
#include "viewer/ViewerPrinter.h"

namespace engine {
namespace {

// "L1<br>L2<br>...": n lines of 16 pixels from Y 5.
std::string Lines(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += "L" + std::to_string(i) + (i < last ? "<br>" : "");
  return s;
}

// The texts of a page without their positions.
std::vector<std::string> Words(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts) out.push_back(t.substr(t.find(' ') + 1));
  return out;
}

// The texts of page i that land on the sheet (816 units wide): pages before the range and
// the first pass of a table's body are drawn beside it, to find where the pages end.
std::vector<std::string> OnPaper(const TFakePrinter& printer, std::size_t i) {
  std::vector<std::string> out;
  for (const std::string& t : printer.Texts(i))
    if (std::stoi(t) < 816) out.push_back(t);
  return out;
}

// The text drawn as word on page i, with its position ("" when there is none).
std::string Find(const TFakePrinter& printer, std::size_t i, const std::string& word) {
  for (const std::string& t : OnPaper(printer, i))
    if (t.substr(t.find(' ') + 1) == word) return t;
  return "";
}

std::vector<std::string> Range(const char* prefix, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class ViewerPrintTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    Viewer->SetFontSystem(&Fonts);
    // One inch on every side: the print area of the 816 x 392 sheet is 624 x 200 at (96, 96).
    Viewer->SetPrintMarginLeft(2.54);
    Viewer->SetPrintMarginRight(2.54);
    Viewer->SetPrintMarginTop(2.54);
    Viewer->SetPrintMarginBottom(2.54);
    Printer.Height = Printer.PaperHeight = 392;
    SetCurrentPrinter(&Printer);
  }
  void TearDown() override {
    SetCurrentPrinter(nullptr);
    ViewerTest::TearDown();
  }

  TFakeFontSystem Fonts;
  TFakePrinter Printer;
};

// Thirty lines of 16 pixels from Y 5 on pages 200 high: a line is printed when its bottom is
// on the page, so page 1 holds lines 1-12 (the 12th ends at 197), page 2 lines 13-24 (page 2
// starts at 197 and ends at 389), page 3 the rest. Each page starts its first line at the top
// of the print area (96) and its lines 16 apart.
TEST_F(ViewerPrintTest, LinesArePrintedOnPagesThatEndAboveTheFirstCutLine) {
  Viewer->LoadFromString("<title>Thirty</title>" + Lines(1, 30));
  Viewer->Print(1, 9999);
  EXPECT_EQ(Viewer->PrintPage(), 3);
  EXPECT_EQ(Printer.Log, (std::vector<std::string>{"Title Thirty", "BeginDoc", "NewPage", "NewPage", "EndDoc"}));
  ASSERT_EQ(Printer.Pages.size(), 3u);
  EXPECT_EQ(Words(OnPaper(Printer, 0)), Range("L", 1, 12));
  EXPECT_EQ(Words(OnPaper(Printer, 1)), Range("L", 13, 24));
  EXPECT_EQ(Words(OnPaper(Printer, 2)), Range("L", 25, 30));
  // Page 1: line 1's top at 96 + 5, baseline 13 lower; x = left margin 96 + body margin 10.
  EXPECT_EQ(Printer.Texts(0).front(), "106,114 L1");
  EXPECT_EQ(Printer.Texts(0).back(), "106,290 L12");
  // Page 2 starts at document Y 197, where line 13 begins: drawn at the print area's top.
  EXPECT_EQ(Printer.Texts(1).front(), "106,109 L13");
  EXPECT_EQ(Printer.Texts(2).front(), "106,109 L25");
  // The viewer maps logical units 1:1 at 96 pixels per inch and clips to the print area.
  EXPECT_TRUE(HasLine(Printer.Pages[0], "SetWindowOrg 0,0 scale=1/1"));
  EXPECT_TRUE(HasLine(Printer.Pages[0], "SetClip 96,95,722,298"));
  // The part of a line below the page's end and anything above the print area are whited out.
  EXPECT_TRUE(HasLine(Printer.DrawLines(0), "FillRect 96,293,721,297 #FFFFFF"));
  EXPECT_TRUE(HasLine(Printer.DrawLines(0), "FillRect 96,0,721,95 #FFFFFF"));
}

TEST_F(ViewerPrintTest, OnlyThePagesAskedForAreOutput) {
  Viewer->LoadFromString(Lines(1, 30));
  struct Case {
    const char* name;
    int from, to;
    std::vector<std::vector<std::string>> sheets;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"all", 1, 9999, {Range("L", 1, 12), Range("L", 13, 24), Range("L", 25, 30)},
       {"BeginDoc", "NewPage", "NewPage", "EndDoc"}},
      {"second only", 2, 2, {Range("L", 13, 24)}, {"BeginDoc", "EndDoc"}},
      {"second to last", 2, 3, {Range("L", 13, 24), Range("L", 25, 30)}, {"BeginDoc", "NewPage", "EndDoc"}},
      {"from the last on", 3, 9999, {Range("L", 25, 30)}, {"BeginDoc", "EndDoc"}},
      {"just past the end", 4, 9999, {}, {"BeginDoc", "Abort"}},
      {"far past the end", 7, 9, {}, {"BeginDoc", "Abort"}},
      {"from after to", 3, 2, {}, {"BeginDoc", "Abort"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printer.Pages.clear();
    Printer.Log.clear();
    Viewer->Print(c.from, c.to);
    EXPECT_EQ(Printer.Log, c.log);
    ASSERT_EQ(Printer.Pages.size(), c.sheets.size());
    for (std::size_t i = 0; i < c.sheets.size(); ++i) EXPECT_EQ(Words(OnPaper(Printer, i)), c.sheets[i]);
    EXPECT_FALSE(Printer.Printing());
  }
}

TEST_F(ViewerPrintTest, APageBreakBeforeStartsANewPage) {
  Viewer->LoadFromString("<p>A1</p><p>A2</p><p style=\"page-break-before: always\">B1</p><p>B2</p>");
  Viewer->Print(1, 9999);
  ASSERT_EQ(Printer.Pages.size(), 2u);
  EXPECT_EQ(Words(OnPaper(Printer, 0)), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(Words(OnPaper(Printer, 1)), (std::vector<std::string>{"B1", "B2"}));
}

// A table of a header row, 25 body rows and a footer row, each row a line of text: every
// page shows the header at its top and the footer at its bottom, and every body row is
// printed exactly once.
TEST_F(ViewerPrintTest, TableHeaderAndFooterRowsRepeatOnEveryPage) {
  std::string rows;
  for (int i = 1; i <= 25; ++i) rows += "<tr><td>R" + std::to_string(i) + "</td></tr>";
  Viewer->LoadFromString("<table><thead><tr><td>Head</td></tr></thead><tfoot><tr><td>Foot</td></tr></tfoot><tbody>" +
                         rows + "</tbody></table>");
  Viewer->Print(1, 9999);
  ASSERT_GE(Printer.Pages.size(), 3u);
  std::vector<std::string> body;
  for (std::size_t p = 0; p < Printer.Pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<std::string> words = Words(OnPaper(Printer, p));
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words.front(), "Head");
    EXPECT_EQ(std::count(words.begin(), words.end(), "Head"), 1);
    EXPECT_EQ(std::count(words.begin(), words.end(), "Foot"), 1);
    for (const std::string& w : words)
      if (w != "Head" && w != "Foot") body.push_back(w);
    // The header row is the first line of the print area, the footer below every body row.
    const std::vector<std::string> texts = OnPaper(Printer, p);
    auto y = [](const std::string& t) { return std::stoi(t.substr(t.find(',') + 1)); };
    EXPECT_LT(y(texts.front()), 96 + 30);
    const auto foot = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with(" Foot"); });
    for (const std::string& t : texts)
      if (!t.ends_with(" Foot")) {
        EXPECT_LT(y(t), y(*foot)) << t;
      }
    EXPECT_LE(y(*foot), 96 + 200);
  }
  EXPECT_EQ(body, Range("R", 1, 25));
}

// The HTML header and footer: the handler loads a line into the hidden viewer, which is
// printed above the print area (its last line ending at 96) and below it (from 296).
TEST_F(ViewerPrintTest, HTMLHeaderAndFooterArePrintedOnEveryPageWithItsNumber) {
  Viewer->LoadFromString(Lines(1, 30));
  std::vector<std::string> calls;
  Viewer->OnPrintHTMLHeader = [&](THTMLViewer& s, THTMLViewer& hf, int page, bool last, int& xl, int& xr, bool&) {
    EXPECT_EQ(&s, Viewer.get());
    EXPECT_NE(&hf, Viewer.get());
    EXPECT_FALSE(hf.isVisible());
    calls.push_back("head " + std::to_string(page) + (last ? " last" : "") + " " + std::to_string(xl) + "-" +
                    std::to_string(xr));
    hf.LoadFromString("Top" + std::to_string(page));
  };
  Viewer->OnPrintHTMLFooter = [&](THTMLViewer&, THTMLViewer& hf, int page, bool last, int&, int&, bool&) {
    calls.push_back("foot " + std::to_string(page) + (last ? " last" : ""));
    hf.LoadFromString("Page " + std::to_string(page));
  };
  Viewer->Print(1, 9999);
  EXPECT_EQ(calls, (std::vector<std::string>{"head 1 96-720", "foot 1", "head 2 96-720", "foot 2",
                                              "head 3 last 96-720", "foot 3 last"}));
  ASSERT_EQ(Printer.Pages.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    // The header viewer has no top margin: its one line (16 high) ends at the print area's
    // top, so its baseline is 96 - 16 + 13; its left margin is the document's 10.
    EXPECT_EQ(Find(Printer, p, "Top" + std::to_string(p + 1)), "106,93 Top" + std::to_string(p + 1));
    // The footer starts at the print area's bottom (296): baseline 296 + 13 in page
    // coordinates, drawn with the origin moved up by 296.
    EXPECT_EQ(Find(Printer, p, "Page " + std::to_string(p + 1)), "106,13 Page " + std::to_string(p + 1));
    EXPECT_TRUE(HasLine(Printer.Pages[p], "SetWindowOrg 0,-296 scale=1/1"));
  }
  // The page range prints the decorations of the pages printed only.
  calls.clear();
  Viewer->Print(2, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"head 2 96-720", "foot 2"}));
}

TEST_F(ViewerPrintTest, CanvasHeaderAndFooterGetTheMarginBands) {
  Viewer->LoadFromString(Lines(1, 14));
  std::vector<std::string> calls;
  Viewer->OnPrintHeader = [&](THTMLViewer&, TCanvas& c, int page, int w, int h, bool&) {
    calls.push_back("head " + std::to_string(page) + " " + std::to_string(w) + "x" + std::to_string(h) + " org " +
                    std::to_string(c.WindowOrg().Y));
    c.TextOut(0, 0, u"H");
  };
  // An HTML header handler that loads nothing leaves an empty band.
  Viewer->OnPrintHTMLHeader = [](THTMLViewer&, THTMLViewer&, int, bool, int&, int&, bool&) {};
  Viewer->OnPrintFooter = [&](THTMLViewer&, TCanvas& c, int page, int w, int h, bool&) {
    calls.push_back("foot " + std::to_string(page) + " " + std::to_string(w) + "x" + std::to_string(h) + " org " +
                    std::to_string(c.WindowOrg().Y));
  };
  Viewer->Print(1, 9999);
  // The whole sheet's width; the top band is the top margin, the bottom band the rest of the
  // sheet below the print area (392 - 296), with logical Y 0 at the print area's bottom.
  EXPECT_EQ(calls, (std::vector<std::string>{"head 1 816x96 org 0", "foot 1 816x96 org -296", "head 2 816x96 org 0",
                                              "foot 2 816x96 org -296"}));
  ASSERT_EQ(Printer.Pages.size(), 2u);
  EXPECT_EQ(Words(OnPaper(Printer, 1)), (std::vector<std::string>{"L13", "L14", "H"}));
  // Drawn at the top-left of the sheet with the text aligned by its top: baseline 13.
  EXPECT_EQ(Find(Printer, 0, "H"), "0,13 H");
}

TEST_F(ViewerPrintTest, AHandlerCanStopPrintingAfterThePage) {
  Viewer->LoadFromString(Lines(1, 30));
  Viewer->OnPrintHTMLFooter = [&](THTMLViewer&, THTMLViewer& hf, int page, bool, int&, int&, bool& stop) {
    hf.LoadFromString("x");
    if (page == 2) stop = true;
  };
  Viewer->Print(1, 9999);
  EXPECT_EQ(Printer.Log, (std::vector<std::string>{"BeginDoc", "NewPage", "EndDoc"}));
  EXPECT_EQ(Printer.Pages.size(), 2u);
}

// Margins in centimetres at 300 pixels per inch on a sheet with a 50-pixel unprintable edge
// all round: the left margin is trunc(2 / 2.54 * 300) - 50 = 186 device pixels, 60 logical
// units (186 * 96 / 300, rounded); the print width 2550 - 2 * 186 = 2178 device pixels,
// 697 logical; the top 186 (60); the bottom margin trunc(3 / 2.54 * 300) - 50 = 304.
TEST_F(ViewerPrintTest, MarginsAreTakenAtThePrintersResolution) {
  Printer.PpiX = Printer.PpiY = 300;
  Printer.Width = 2550;
  Printer.Height = 3300;
  Printer.PaperWidth = 2650;
  Printer.PaperHeight = 3400;
  Printer.Left = Printer.Top = 50;
  Viewer->SetPrintMarginLeft(2.0);
  Viewer->SetPrintMarginRight(2.0);
  Viewer->SetPrintMarginTop(2.0);
  Viewer->SetPrintMarginBottom(3.0);
  Viewer->LoadFromString("L1");
  int left = 0, right = 0, width = 0;
  Viewer->OnPrintHTMLHeader = [&](THTMLViewer&, THTMLViewer& hf, int, bool, int& xl, int& xr, bool&) {
    left = xl;
    right = xr;
    hf.LoadFromString("h");
  };
  Viewer->OnPrintHeader = [&](THTMLViewer&, TCanvas&, int, int w, int, bool&) { width = w; };
  Viewer->Print(1, 9999);
  EXPECT_EQ(left, 60);
  EXPECT_EQ(right, 60 + 697);
  EXPECT_EQ(width, 816);  // the printable width, 2550 * 96 / 300
  ASSERT_EQ(Printer.Pages.size(), 1u);
  EXPECT_TRUE(HasLine(Printer.Pages[0], "SetWindowOrg 0,0 scale=3.125/3.125"));
  // The clip is the print area (186, 185)-(2366, 3000) in device pixels, in logical units.
  EXPECT_TRUE(HasLine(Printer.Pages[0], "SetClip 60,59,757,959"));
  // L1 at the print area's top-left plus the document's margins.
  EXPECT_EQ(Find(Printer, 0, "L1"), "70,78 L1");
}

// The print scale multiplies the logical units per inch: at 2 the 624-pixel print area is
// 1248 units wide and the text is printed half as large on paper.
TEST_F(ViewerPrintTest, PrintScaleChangesTheUnitsPerInch) {
  Viewer->LoadFromString("L1");
  struct Case { double scale; int width; const char* mapping; };
  const Case cases[] = {{1.0, 624, "scale=1/1"}, {2.0, 1248, "scale=0.5/0.5"}, {10.0, 2496, "scale=0.25/0.25"},
                        {0.1, 156, "scale=4/4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Printer.Pages.clear();
    Viewer->SetPrintScale(c.scale);
    int width = 0;
    Viewer->OnPrintHTMLHeader = [&](THTMLViewer&, THTMLViewer& hf, int, bool, int& xl, int& xr, bool&) {
      width = xr - xl;
      hf.LoadFromString("h");
    };
    Viewer->Print(1, 9999);
    EXPECT_EQ(width, c.width);
    ASSERT_EQ(Printer.Pages.size(), 1u);
    EXPECT_TRUE(HasLine(Printer.Pages[0], std::string("SetWindowOrg 0,0 ") + c.mapping));
  }
}

TEST_F(ViewerPrintTest, BackgroundsArePrintedByTheOptions) {
  Viewer->LoadFromString("<body bgcolor=\"#ffff00\"><table><tr><td bgcolor=\"#00ff00\">cell</td></tr></table>" +
                         Lines(1, 3) + "</body>");
  struct Case { const char* name; ThtmlViewerOptions options; bool page, cell; };
  const Case cases[] = {
      {"none", 0, false, false},
      // Printing the page background prints the tables' backgrounds too.
      {"page", htOpt(htPrintBackground), true, true},
      {"tables", htOpt(htPrintTableBackground), false, true},
      {"both", htOpt(htPrintBackground) | htOpt(htPrintTableBackground), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer->SethtOptions(c.options);
    Printer.Pages.clear();
    Viewer->Print(1, 9999);
    ASSERT_EQ(Printer.Pages.size(), 1u);
    const auto lines = Printer.DrawLines(0);
    // The page background fills the whole print area.
    EXPECT_EQ(HasLine(lines, "FillRect 96,96,720,296 #FFFF00"), c.page);
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("#00FF00"); }),
              c.cell);
  }
}

TEST_F(ViewerPrintTest, AHeaderHandlerThatMovesTheTopMarginMovesTheFollowingPages) {
  Viewer->LoadFromString(Lines(1, 30));
  Viewer->OnPrintHTMLHeader = [&](THTMLViewer& s, THTMLViewer& hf, int page, bool, int&, int&, bool&) {
    hf.LoadFromString("h");
    if (page == 1) s.SetPrintMarginTop(2.54 + 1.27);  // half an inch lower: 48 pixels
  };
  Viewer->Print(1, 9999);
  ASSERT_GE(Printer.Pages.size(), 2u);
  auto body = [&](std::size_t p) {
    std::vector<std::string> t = OnPaper(Printer, p);
    t.pop_back();  // the header, drawn after the page
    return t;
  };
  EXPECT_EQ(body(0).front(), "106,114 L1");
  // Page 2 starts 48 lower and is 48 shorter: 152 high, room for 9 lines (13 to 21).
  EXPECT_EQ(body(1).front(), "106,157 L13");
  EXPECT_EQ(Words(body(1)), Range("L", 13, 21));
  // The header of page 2 ends at the new top: baseline 144 - 16 + 13.
  EXPECT_EQ(OnPaper(Printer, 1).back(), "106,141 h");
  EXPECT_DOUBLE_EQ(Viewer->PrintMarginTop(), 2.54);
}

TEST_F(ViewerPrintTest, AbortPrintFromAnEventCancelsTheJob) {
  Viewer->LoadFromString(Lines(1, 30));
  std::vector<int> events;
  Viewer->OnPageEvent = [&](THTMLViewer& s, int page, bool&) {
    events.push_back(page);
    if (page == 1) {
      EXPECT_EQ(s.PrintJob(), &Printer);
      s.AbortPrint();
    }
  };
  Viewer->Print(1, 9999);
  EXPECT_EQ(Printer.Log, (std::vector<std::string>{"BeginDoc", "Abort"}));
  EXPECT_TRUE(Printer.Pages.empty());
  EXPECT_EQ(events, (std::vector<int>{0, 1}));
  EXPECT_EQ(Viewer->PrintJob(), nullptr);
  EXPECT_FALSE(Viewer->Processing());
  // Without a job it does nothing.
  Viewer->AbortPrint();
  EXPECT_EQ(Printer.Log.size(), 2u);
}

TEST_F(ViewerPrintTest, NothingIsPrintedWhenTheDocumentIsEmptyOrThePrinterFails) {
  std::vector<int> events;
  Viewer->OnPageEvent = [&](THTMLViewer&, int page, bool&) { events.push_back(page); };
  Viewer->Print(1, 9999);
  EXPECT_EQ(events, (std::vector<int>{0}));
  EXPECT_TRUE(Printer.Log.empty());
  EXPECT_EQ(Viewer->PrintPage(), 0);

  Viewer->LoadFromString(Lines(1, 3));
  Viewer->SetPrintMarginTop(9.0);
  Printer.FailToStart = "no paper";
  EXPECT_THROW(Viewer->Print(1, 9999), std::runtime_error);
  EXPECT_FALSE(Viewer->Processing());
  EXPECT_EQ(Viewer->PrintJob(), nullptr);
  EXPECT_DOUBLE_EQ(Viewer->PrintMarginTop(), 9.0);
  // Margins that leave no room fail the job; it is cancelled and the viewer prints again.
  Printer.FailToStart.clear();
  Viewer->SetPrintMarginBottom(9.0);
  EXPECT_THROW(Viewer->Print(1, 9999), std::runtime_error);
  EXPECT_EQ(Printer.Log.back(), "Abort");
  Viewer->SetPrintMarginTop(2.54);
  Viewer->SetPrintMarginBottom(2.54);
  Viewer->Print(1, 9999);
  EXPECT_EQ(Printer.Log.back(), "EndDoc");
}

// Form controls are printed as pictures of themselves, at their place in the text.
TEST_F(ViewerPrintTest, FormControlsArePrinted) {
  Viewer->LoadFromString("<form>L1<br><input type=text value=\"typed\"><br>L3</form>");
  Viewer->Print(1, 9999);
  ASSERT_EQ(Printer.Pages.size(), 1u);
  const auto texts = Words(OnPaper(Printer, 0));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "typed"), texts.end());
}

// A picture is printed at its place on the page: 20 x 10 at the line's left, standing on
// the baseline (13 below the line's top at 101), so its top is at 114 - 10.
TEST_F(ViewerPrintTest, ImagesArePrinted) {
  QImage pic(20, 10, QImage::Format_RGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(Dir.path() + "/pic.png"));
  Viewer->LoadFromFile(WriteFile("pic.htm", "<img src=\"pic.png\">L1"));
  Viewer->Print(1, 9999);
  ASSERT_EQ(Printer.Pages.size(), 1u);
  const auto lines = Printer.DrawLines(0);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("StretchDraw 106,104,126,114 ", 0) == 0 && l.find("of 20x10") != std::string::npos;
  })) << ::testing::PrintToString(lines);
  EXPECT_EQ(Find(Printer, 0, "L1"), "126,114 L1");
}

TEST(BackgroundTiling, FirstTileAndEnd) {
  PtPositionRec rec{};
  auto pos = [](TBackgroundPosKind kind, int value, bool repeat) {
    PositionRec p;
    p.PosType = kind;
    p.Value = value;
    p.RepeatD = repeat;
    return p;
  };
  struct Case {
    const char* name;
    PositionRec h, v;
    TRect clip;
    int xOff, yOff, iw, ih, bw, bh;
    int x, y, x2, y2;
  };
  const Case cases[] = {
      // 50 % of (200 - 40) = 80, minus the scroll offset.
      {"percent", pos(TBackgroundPosKind::pPercent, 50, false), pos(TBackgroundPosKind::pTop, 0, false),
       {0, 0, 200, 100}, 5, 0, 200, 100, 40, 10, 75, 0, 76, 1},
      {"centre", pos(TBackgroundPosKind::pCenter, 0, false), pos(TBackgroundPosKind::pCenter, 0, false),
       {0, 0, 200, 100}, 0, 0, 200, 100, 40, 10, 80, 45, 81, 46},
      // Repeating from an origin above and left of the clip: the last tile at or before it.
      {"repeat from before", pos(TBackgroundPosKind::pLeft, 0, true), pos(TBackgroundPosKind::pTop, 0, true),
       {25, 35, 100, 100}, 0, 0, 200, 200, 10, 10, 20, 30, 100, 100},
      // From an origin below and right of the clip: moved back past the edge by whole tiles.
      {"repeat from after", pos(TBackgroundPosKind::pDim, 47, true), pos(TBackgroundPosKind::pDim, 33, true),
       {20, 20, 100, 100}, 0, 0, 200, 200, 10, 10, 17, 13, 100, 100},
      {"single outside", pos(TBackgroundPosKind::pDim, 300, false), pos(TBackgroundPosKind::pDim, 0, false),
       {0, 0, 200, 100}, 0, 0, 400, 100, 40, 10, 300, 0, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec[0] = c.h;
    rec[1] = c.v;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    CalcBackgroundLocationAndTiling(rec, c.clip, c.xOff, c.yOff, c.iw, c.ih, c.bw, c.bh, x, y, x2, y2);
    EXPECT_EQ((std::vector<int>{x, y, x2, y2}), (std::vector<int>{c.x, c.y, c.x2, c.y2}));
  }
}

// The toolkit's printer writing a PDF file: as many pages as the viewer laid out, only the
// range asked for, and no file for a range past the document's end.
TEST_F(ViewerPrintTest, PrintsToAPdfFileThroughTheToolkitPrinter) {
  Viewer->SetFontSystem(nullptr);
  Viewer->LoadFromString(LongPage(150));
  struct Case { const char* name; int from, to; };
  const Case cases[] = {{"all", 1, 9999}, {"two", 2, 3}, {"past the end", 50, 60}};
  int all = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Dir.path() + "/" + c.name + ".pdf";
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    TQtPrinter printer(pdf);
    SetCurrentPrinter(&printer);
    Viewer->Print(c.from, c.to);
    SetCurrentPrinter(&Printer);
    QFile f(file);
    if (c.from == 50) {
      // Nothing to print: the job is cancelled and leaves no file.
      EXPECT_FALSE(f.exists());
      continue;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // Each page object is "/Type /Page" followed by something other than "s" (of /Pages).
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
      if (bytes.mid(at + 11, 1) != "s") ++pages;
    if (c.from == 1) {
      all = Viewer->PrintPage();
      EXPECT_GE(all, 4);
      EXPECT_EQ(pages, all);
    } else {
      EXPECT_EQ(pages, 2);
    }
  }
}

}  // namespace
}  // namespace engine
