// Text sections inside a document, asked through the document as the viewer asks it: layout,
// painting, the cursor position under a point and back, find, the selected text, source
// positions, and links under the mouse.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "reader/Symb.h"

namespace engine {
namespace {

// Three paragraphs (an empty one between the first two is dropped), laid out for 100 pixels
// (six characters a line) and painted with the document scrolled by YOff:
//   cursor 0..11  "Hello world "  -> "Hello " at y=0, "world " at y=16
//   cursor 12..15 "two "          -> y=32
//   cursor 16..28 "see the link " -> "see " y=48, "the " y=64, "link " y=80 ("link" is a link)
class TextDocument : public TTextFixture, public ::testing::Test {
 protected:
  TextDocument() {
    Add(u"Hello world");
    Add(u"  ");
    Add(u"two");
    url.URL = "link.htm";
    url.ID = 1;
    auto link = Props();
    auto s = WithLink(u"see the ", u"link", u"", url, *link, true);
    Doc.Add(std::move(s), Source++);
    int sw = 0, curs = 0;
    Height = Doc.DoLogic(Canvas, 0, 100, 0, 0, sw, curs);
    ScrollWidth = sw;
  }
  void Add(std::u16string_view Text) {
    auto s = NewSection();
    Write(*s, Text);
    Doc.Add(std::move(s), Source++);
  }
  void Write(TSection& S, std::u16string_view Text) { TTextFixture::Add(S, Text); }
  void Paint(int YOff = 0) {
    Doc.SetYOffset(YOff);
    Canvas.Lines.clear();
    Doc.Draw(Canvas, TRect{0, 0, 100, 600}, 100, 0, 0, 0, 0);
  }
  // The cursor position under a point of the canvas, or -1.
  int CursorAt(int X, int CanvasY, int* XR = nullptr, int* YR = nullptr) {
    int xr = 0, yr = 0, caretHt = 0;
    bool inText = false;
    int pos = Doc.FindCursor(Canvas, X, CanvasY + Doc.YOff, xr, yr, caretHt, inText);
    if (XR) *XR = xr;
    if (YR) *YR = yr;
    return pos;
  }
  std::u16string Selected(int SelB, int SelE) {
    Doc.SelB = SelB;
    Doc.SelE = SelE;
    char16_t buffer[64] = {};
    Doc.GetSelTextBuf(buffer, 64);
    return buffer;
  }

  TUrlTarget url;
  int Height = 0, ScrollWidth = 0;
};

TEST_F(TextDocument, LaysItsSectionsOutOneBelowTheOther) {
  EXPECT_EQ(Doc.Count(), 3);
  EXPECT_EQ(Height, 96);
  EXPECT_EQ(ScrollWidth, 100);
  EXPECT_EQ(Doc.Len, 29);
  EXPECT_EQ(DumpLayout(Doc, 100, Height),
            "document width=100 height=96\n"
            "TSection top=0 bot=32 left=0\n"
            "  line x=0 y=0 h=16 \"Hello \"\n"
            "  line x=0 y=16 h=16 \"world \"\n"
            "TSection top=32 bot=48 left=0\n"
            "  line x=0 y=32 h=16 \"two \"\n"
            "TSection top=48 bot=96 left=0\n"
            "  line x=0 y=48 h=16 \"see \"\n"
            "  line x=0 y=64 h=16 \"the \"\n"
            "  line x=0 y=80 h=16 \"link \"\n");
}

TEST_F(TextDocument, PaintsOnlyTheLinesNearTheClipAndScrollsWithYOff) {
  Paint(60);
  std::vector<std::string> texts;
  for (const auto& l : Canvas.Lines)
    if (l.rfind("TextOut", 0) == 0) texts.push_back(l.substr(0, l.find(" w=")));
  // Canvas Y = document Y - 60: the line of "Hello" (document 0..16) ends more than 40 pixels
  // above the canvas and is skipped; "world" (16..32) is within the 40 pixels and drawn.
  EXPECT_EQ(texts, (std::vector<std::string>{"TextOut 0,-31 \"world\"", "TextOut 0,-15 \"two\"", "TextOut 0,1 \"see\"",
                                              "TextOut 0,17 \"the\"", "TextOut 0,33 \"link\""}));
}

TEST_F(TextDocument, PointsAndCursorPositionsRoundTripAcrossSections) {
  Paint(10);
  for (int pos = 0; pos < Doc.Len; ++pos) {
    SCOPED_TRACE(pos);
    int x = -1, y = -1;
    ASSERT_TRUE(Doc.CursorToXY(&Canvas, pos, x, y));
    int xr = 0, yr = 0;
    EXPECT_EQ(CursorAt(x + 1, y - Doc.YOff + 8, &xr, &yr), pos);
    EXPECT_EQ(xr, x);
    EXPECT_EQ(yr, y);
  }
  // Past the last character: the caret stands 15 pixels right of the last position.
  int x = 0, y = 0, lastX = 0, lastY = 0;
  ASSERT_TRUE(Doc.CursorToXY(&Canvas, Doc.Len - 1, lastX, lastY));
  ASSERT_TRUE(Doc.CursorToXY(&Canvas, Doc.Len + 5, x, y));
  EXPECT_EQ(x, lastX + 15);
  EXPECT_EQ(y, lastY);
  // Below the document there is no position.
  EXPECT_EQ(CursorAt(5, 96 - 10 + 1), -1);
}

TEST_F(TextDocument, FindsForwardsAndBackwardsInDocumentOrder) {
  struct Case {
    const char* name;
    bool backwards;
    int from;
    std::u16string what;
    bool matchCase;
    int found;
  };
  const Case cases[] = {
      {"in the first section", false, 0, u"world", true, 6},
      {"from past a match: the next section", false, 1, u"o", true, 4},
      {"in a later section", false, 5, u"two", true, 12},
      {"case ignored", false, 0, u"hello", false, 0},
      {"case kept", false, 0, u"hello", true, -1},
      {"a text that spans two sections is not found", false, 0, u"world two", true, -1},
      {"backwards: the last match before the start", true, 30, u"o", true, 14},
      {"backwards from inside the second section", true, 14, u"o", true, 7},
      {"backwards: nothing before", true, 3, u"world", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int found = c.backwards ? Doc.FindStringR(c.from, c.what, c.matchCase) : Doc.FindString(c.from, c.what, c.matchCase);
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(TextDocument, TheSelectedTextEndsEachParagraphWithALineEnd) {
  Paint();
  struct Case {
    int selB, selE;
    std::u16string text;
  };
  const Case cases[] = {
      {0, 5, u"Hello"},
      {3, 14, u"lo world\r\ntw"},
      {6, 29, u"world\r\ntwo\r\nsee the link"},   // to the end: no closing space, no line end
      {13, 40, u"wo\r\nsee the link\r\n"},  // beyond the last section
      {12, 12, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selB);
    EXPECT_EQ(Selected(c.selB, c.selE), c.text);
    EXPECT_EQ(Doc.GetSelLength(), static_cast<int>(c.text.size()));
  }
  // A selection made with the mouse: from "w" of "world" to the middle of "two".
  EXPECT_EQ(Selected(CursorAt(1, 16 + 8), CursorAt(16 + 9, 32 + 8)), u"world\r\ntw");
}

TEST_F(TextDocument, SourcePositionsMapToCursorPositionsAndBack) {
  // Each section's characters came from consecutive source positions from 100; the closing
  // space of a section comes from the position its closing tag was given.
  for (int pos = 0; pos < Doc.Len; ++pos) {
    SCOPED_TRACE(pos);
    int source = Doc.FindSourcePos(pos);
    ASSERT_GE(source, 100);
    EXPECT_EQ(Doc.FindDocPos(source, false), pos);
  }
  EXPECT_EQ(Doc.FindSourcePos(Doc.Len), -1);
  // Past the last text the document length.
  EXPECT_EQ(Doc.FindDocPos(100000, false), Doc.Len);
}

TEST_F(TextDocument, ALinkUnderTheMouseLightsUpAndIsReturned) {
  Paint();
  std::unique_ptr<TUrlTarget> got;
  TFormControlObj* control = nullptr;
  std::string title;
  Doc.LinksActive = true;
  int repaints = Host.InvalidateAllCount;
  // "link" is at x 0..63 on the line at y 80..95.
  EXPECT_EQ(Doc.GetURL(Canvas, 10, 85, got, control, title), guUrl);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->URL, "link.htm");
  TFontObj* run = Doc.ActiveLink;
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->FHover);
  EXPECT_GT(Host.InvalidateAllCount, repaints);
  got.reset();
  EXPECT_EQ(Doc.GetURL(Canvas, 10, 70, got, control, title), 0);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(Doc.ActiveLink, nullptr);
  EXPECT_FALSE(run->FHover);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An inline element with a border and a background across lines: "aa bb cc" laid out four
// characters wide ("aa " / "bb " / "cc "), the element covering "bb c".
class InlineBorders : public TTextFixture, public ::testing::Test {
 protected:
  InlineBorders() {
    using enum PropIndices;
    InlineRec r;
    r.StartBDoc = 103;
    r.EndBDoc = 107;
    r.IDB = 1;
    r.MargArray[BackgroundColor] = 0x00FFFF;
    for (PropIndices w : {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth}) r.MargArray[w] = 2;
    for (PropIndices c : {BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor})
      r.MargArray[c] = 0x0000FF;
    for (PropIndices s : {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
      r.MargArray[s] = static_cast<int>(BorderStyleType::bssSolid);
    Doc.InlineList->Items.push_back(r);
    auto s = NewSection();
    Add(*s, u"aa bb cc");  // source positions 100..107
    Doc.Add(std::move(s), 108);
    int sw = 0, curs = 0;
    Doc.DoLogic(Canvas, 0, 64, 0, 0, sw, curs);
  }
  TSection& Section() { return *dynamic_cast<TSection*>(Doc.Items(0)); }
};

TEST_F(InlineBorders, EachLineGetsItsPieceWithOpenEndsWhereTheElementGoesOn) {
  Doc.Draw(Canvas, TRect{0, 0, 64, 600}, 64, 0, 0, 0, 0);
  TSection& s = Section();
  ASSERT_EQ(s.Lines.size(), 3u);
  EXPECT_EQ(s.Lines[0].BorderList, nullptr);  // "aa " is outside the element
  struct Piece {
    int line, bStart, bEnd;
    bool openStart, openEnd;
    TRect rect;
  };
  // The text area of the piece: from a pixel below the line's top to its bottom, from where
  // the element's first character is drawn to where its last one ends (the closing space of
  // a line is not drawn).
  const Piece pieces[] = {
      {1, 3, 6, false, true, TRect{0, 17, 32, 32}},
      {2, 6, 7, true, false, TRect{0, 33, 16, 48}},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.line);
    const LineRec& lr = s.Lines[p.line];
    ASSERT_NE(lr.BorderList, nullptr);
    ASSERT_EQ(lr.BorderList->size(), 1u);
    const BorderRec& br = lr.BorderList->front();
    EXPECT_EQ(br.BStart, p.bStart);
    EXPECT_EQ(br.BEnd, p.bEnd);
    EXPECT_EQ(br.OpenStart, p.openStart);
    EXPECT_EQ(br.OpenEnd, p.openEnd);
    EXPECT_EQ(br.BRect, p.rect);
    EXPECT_FALSE(lr.FirstDraw);
  }
}

TEST_F(InlineBorders, TheBackgroundAndTheBorderArePaintedUnderTheTextAndFollowScrolling) {
  Doc.YOff = 10;
  Canvas.Lines.clear();
  Doc.Draw(Canvas, TRect{0, 0, 64, 600}, 64, 0, 0, 0, 0);
  std::vector<std::string> seen;
  for (const auto& l : Canvas.Lines)
    if (l.rfind("FillRect", 0) == 0 || l.rfind("TextOut", 0) == 0 || l.rfind("Polygon", 0) == 0)
      seen.push_back(l.substr(0, std::min(l.find(" w="), l.find(" pen="))));
  // Each piece: its background over the text area (the element's background also fills the
  // ring under its border), then the sides of its border, then the text over them. The piece
  // that goes on to the next line has no right side, the one that goes on from the line
  // before no left side.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "TextOut 0,3 \"aa\"",
                      "FillRect 0,7,32,22 #FFFF00",
                      "FillRect -2,5,34,7 #FFFF00",
                      "FillRect -2,22,34,24 #FFFF00",
                      "FillRect -2,7,0,22 #FFFF00",
                      "FillRect 32,7,34,22 #FFFF00",
                      "Polygon -2,5 0,7 0,22 -2,24",     // left
                      "Polygon -2,5 34,5 32,7 0,7",      // top
                      "Polygon -2,24 0,22 32,22 34,24",  // bottom
                      "TextOut 0,19 \"bb\"",
                      "FillRect 0,23,16,38 #FFFF00",
                      "FillRect -2,21,18,23 #FFFF00",
                      "FillRect -2,38,18,40 #FFFF00",
                      "FillRect -2,23,0,38 #FFFF00",
                      "FillRect 16,23,18,38 #FFFF00",
                      "Polygon -2,21 18,21 16,23 0,23",   // top
                      "Polygon 18,21 18,40 16,38 16,23",  // right
                      "Polygon -2,40 0,38 16,38 18,40",   // bottom
                      "TextOut 0,35 \"cc\"",
                  }));
  // The sides take the border's colour.
  for (const auto& l : Canvas.Lines)
    if (l.rfind("Polygon", 0) == 0) {
      EXPECT_NE(l.find("brush=#FF0000"), std::string::npos) << l;
    }
}

// Many inline elements over "aa bb cc dd ee ff gg hh" laid out a word a line (line k holds
// cursor positions 3k..3k+2). They nest and end out of order: a long element opened first and
// ending after the short ones inside it, one that starts inside it and ends beyond it, and an
// empty one (drawn one position wide). Each line gets exactly the pieces of the elements that
// cross it, in the order the elements were opened; each element is told by its background.
TEST(InlineBordersMany, EachLineGetsThePiecesOfTheElementsCrossingIt) {
  struct Element { int startDoc, endDoc; int back; };
  const Element elements[] = {
      {103, 118, 0x0A},  // "bb cc dd ee ff": lines 1..5
      {104, 105, 0x0B},  // "b" of "bb": line 1
      {109, 110, 0x0C},  // "d" of "dd": line 3
      {115, 121, 0x0D},  // "ff gg": lines 5 and 6
      {119, 119, 0x0E},  // empty, after "gg ": one position wide on line 6
  };
  TTextFixture f;
  for (const Element& e : elements) {
    InlineRec r;
    r.StartBDoc = e.startDoc;
    r.EndBDoc = e.endDoc;
    r.IDB = e.back;
    r.MargArray[PropIndices::BackgroundColor] = e.back;
    f.Doc.InlineList->Items.push_back(r);
  }
  auto s = f.NewSection();
  f.Add(*s, u"aa bb cc dd ee ff gg hh");  // source positions 100..122
  TSection* section = s.get();
  f.Doc.Add(std::move(s), 123);
  int sw = 0, curs = 0;
  f.Doc.DoLogic(f.Canvas, 0, 64, 0, 0, sw, curs);
  ASSERT_EQ(section->Lines.size(), 8u);
  // Scrolled so that the first two lines are far above the clip: the lines drawn must not
  // depend on which were drawn before them.
  f.Doc.SetYOffset(96);
  f.Doc.Draw(f.Canvas, TRect{0, 0, 64, 16}, 64, 0, 0, 0, 0);
  f.Doc.SetYOffset(0);
  f.Doc.Draw(f.Canvas, TRect{0, 0, 64, 600}, 64, 0, 0, 0, 0);
  struct Piece { int back, bStart, bEnd; bool openStart, openEnd; };
  const std::vector<Piece> expected[8] = {
      {},
      {{0x0A, 3, 6, false, true}, {0x0B, 4, 5, false, false}},
      {{0x0A, 6, 9, true, true}},
      {{0x0A, 9, 12, true, true}, {0x0C, 9, 10, false, false}},
      {{0x0A, 12, 15, true, true}},
      {{0x0A, 15, 18, true, false}, {0x0D, 15, 18, false, true}},
      {{0x0D, 18, 21, true, false}, {0x0E, 18, 19, false, false}},
      {},
  };
  for (std::size_t line = 0; line < 8; ++line) {
    SCOPED_TRACE(line);
    const LineRec& lr = section->Lines[line];
    std::vector<Piece> got;
    if (lr.BorderList)
      for (const BorderRec& br : *lr.BorderList)
        got.push_back({br.MargArray[PropIndices::BackgroundColor], br.BStart, br.BEnd, br.OpenStart, br.OpenEnd});
    ASSERT_EQ(got.size(), expected[line].size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].back, expected[line][i].back);
      EXPECT_EQ(got[i].bStart, expected[line][i].bStart);
      EXPECT_EQ(got[i].bEnd, expected[line][i].bEnd);
      EXPECT_EQ(got[i].openStart, expected[line][i].openStart);
      EXPECT_EQ(got[i].openEnd, expected[line][i].openEnd);
    }
  }
}

}  // namespace
}  // namespace engine
