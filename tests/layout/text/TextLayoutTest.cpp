// Laying text sections out, as layout dumps worked out by hand with the fixed-advance font
// (16 pixels a character at 12 points; ascent 13, descent 3).

#include <gtest/gtest.h>

#include <cstring>

#include "TextFixture.h"

namespace engine {
namespace {

using enum AlignmentType;

// Each test gets its own fixture, so the document, the indent manager and the Source counter start
// fresh. Within one test the cases share them, which is why the loops below reset or clear IMgr
// themselves.
class TextLayout : public TTextFixture, public ::testing::Test {
 protected:
  // A closed section of these pieces; a piece that is a single ImgPan is a box of BoxW x BoxH
  // aligned as BoxAlign.
  std::unique_ptr<TSection> Closed(std::initializer_list<std::u16string_view> Pieces, int BoxW = 0, int BoxH = 0,
                                   AlignmentType BoxAlign = ABottom) {
    auto s = NewSection();
    for (std::u16string_view p : Pieces) {
      // A piece becomes a box only when it is exactly the one-character view of ImgPan; any other
      // piece, even one that holds ImgPan among other characters, is added as text. AddBox takes
      // the section's current length as the box position, so pieces keep their order.
      if (p == std::u16string_view(&ImgPan, 1)) AddBox(*s, BoxW, BoxH, BoxAlign);
      else Add(*s, p);
    }
    // ProcessText(0) closes the section, as the fixture's WithLink does. Layout and width queries
    // in these tests run only on closed sections.
    s->ProcessText(0);
    return s;
  }
};

// Points at ImgPan itself rather than at a copy, so the view stays valid for the whole run and
// compares equal to the pieces that Closed and FloatsAndText turn into boxes.
const std::u16string_view Img(&ImgPan, 1);

TEST_F(TextLayout, LinesOfPlainText) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int width;
    bool breakWord;
    const char* dump;
  };
  // Worked against the 16-pixel advance: "Hello " is 96 and fits in 100, so "world" wraps. In the
  // soft-hyphen cases "aabb-" is 80: it fits a width of 80 but not 79, where the break falls back
  // to "aa-" (48). Every last line ends in the space that closing appends.
  const Case cases[] = {
      {"words wrap at spaces", u"Hello world", 100, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"Hello \"\n"
       "  line x=0 y=16 h=16 \"world \"\n"},
      {"spaces collapse", u"  a   b  ", 800, false,
       "TSection top=0 bot=16 left=0\n"
       "  line x=0 y=0 h=16 \"a b \"\n"},
      {"a lone line break is one font height high", u"\b", 800, false,
       "TSection top=0 bot=16 left=0\n"
       "  line x=0 y=0 h=16 \"\\u0008\"\n"},
      {"a soft hyphen is drawn only where the line breaks", u"aa\u00ADbb\u00ADcc", 80, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"aabb-\"\n"
       "  line x=0 y=16 h=16 \"cc \"\n"},
      {"the hyphen's width counts when fitting", u"aa\u00ADbb\u00ADcc", 79, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"aa-\"\n"
       "  line x=0 y=16 h=16 \"bbcc \"\n"},
      {"without a break there is no hyphen", u"aa\u00ADbb\u00ADcc", 800, false,
       "TSection top=0 bot=16 left=0\n"
       "  line x=0 y=0 h=16 \"aabbcc \"\n"},
      {"a word wider than the line stands whole on its own line", u"a verylongword b", 100, false,
       "TSection top=0 bot=48 left=0\n"
       "  line x=0 y=0 h=16 \"a \"\n"
       "  line x=0 y=16 h=16 \"verylongword \"\n"
       "  line x=0 y=32 h=16 \"b \"\n"},
      {"with break-word it is broken where it stops fitting", u"a verylongword b", 100, true,
       "TSection top=0 bot=64 left=0\n"
       "  line x=0 y=0 h=16 \"a \"\n"
       "  line x=0 y=16 h=16 \"verylo\"\n"
       "  line x=0 y=32 h=16 \"ngword \"\n"
       "  line x=0 y=48 h=16 \"b \"\n"},
      {"a hyphen is a place to break", u"well-known", 100, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"well-\"\n"
       "  line x=0 y=16 h=16 \"known \"\n"},
      {"characters from U+3000 break anywhere", u"\u4E00\u4E8C\u4E09\u56DB\u4E94", 48, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"\u4E00\u4E8C\u4E09\"\n"
       "  line x=0 y=16 h=16 \"\u56DB\u4E94 \"\n"},
      {"and before them", u"abc\u4E00", 48, false,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"abc\"\n"
       "  line x=0 y=16 h=16 \"\u4E00 \"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share IMgr, so each one clears it and narrows the span to its own width before the
    // section is built and laid out.
    IMgr.Clear();
    IMgr.Reset(0, c.width);
    auto s = NewSection();
    s->BreakWord = c.breakWord;
    Add(*s, c.text);
    s->ProcessText(0);
    int h = Layout(*s, c.width);
    EXPECT_EQ(Dump(*s), c.dump);
    // Layout returns DrawLogic's result, and it must match the height the section stores for
    // itself.
    EXPECT_EQ(h, s->SectionHeight);
  }
}

TEST_F(TextLayout, AWordWiderThanTheLineReportsItsWidth) {
  IMgr.Reset(0, 100);
  auto s = Closed({u"a verylongword b"});
  Layout(*s, 100);
  // "verylongword" is 12 characters, so 192 pixels. The reported width is the overflowing word,
  // not the 100 that was asked for.
  EXPECT_EQ(MaxWidth, 192);
  auto t = Closed({u"short"});
  Layout(*t, 100);
  // "short" needs only 80, yet the reported width is the full 100 of the layout.
  EXPECT_EQ(MaxWidth, 100);
}

TEST_F(TextLayout, NoBreakTextStaysTogether) {
  IMgr.Reset(0, 100);
  auto s = NewSection();
  Add(*s, u"ab ");
  // NewSection hands the section a pointer to NoBreak, so the flag is read as each token is added.
  // Only "cd ef gh" is marked: at 128 pixels it is wider than 100, yet it stays on one line.
  NoBreak = true;
  Add(*s, u"cd ef gh");
  NoBreak = false;
  Add(*s, u" ij");
  s->ProcessText(0);
  Layout(*s, 100);
  EXPECT_EQ(Dump(*s),
            "TSection top=0 bot=48 left=0\n"
            "  line x=0 y=0 h=16 \"ab \"\n"
            "  line x=0 y=16 h=16 \"cd ef gh \"\n"
            "  line x=0 y=32 h=16 \"ij \"\n");
}

TEST_F(TextLayout, Alignment) {
  struct Case {
    const char* name;
    JustifyType justify;
    int firstX, secondX;
  };
  // "aa bb " fills the first line at 96, but the free room is taken as 100 - 80 because the
  // trailing space is not counted. "ccc" is 48 wide, so centring gives 10 and 26, and right
  // alignment gives 20 and 52.
  const Case cases[] = {
      {"left", JustifyType::Left, 0, 0},
      {"centred", JustifyType::Centered, 10, 26},   // (100 - 80) / 2, (100 - 48) / 2
      {"right", JustifyType::Right, 20, 52},
      {"full", JustifyType::FullJustify, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IMgr.Reset(0, 100);
    auto s = Closed({u"aa bb ccc"});
    s->Justify = c.justify;
    Layout(*s, 100);
    ASSERT_EQ(s->Lines.size(), 2u);
    EXPECT_EQ(s->Lines[0].LineIndent, c.firstX);
    EXPECT_EQ(s->Lines[1].LineIndent, c.secondX);
    // Full justification spreads the free room over the spaces of every line but the last.
    bool full = c.justify == JustifyType::FullJustify;
    EXPECT_EQ(s->Lines[0].Extra, full ? 20 : 0);
    EXPECT_EQ(s->Lines[0].Spaces, full ? 1 : 0);
    EXPECT_EQ(s->Lines[1].Extra, 0);
    EXPECT_EQ(s->Lines[1].Spaces, 0);
  }
}

TEST_F(TextLayout, JustificationCountsNoBreakSpaces) {
  IMgr.Reset(0, 200);
  auto s = Closed({u"a b\u00A0c d e f g h i j"});
  s->Justify = JustifyType::FullJustify;
  Layout(*s, 200);
  ASSERT_EQ(s->Lines.size(), 2u);
  EXPECT_EQ(s->BuffS.substr(s->Lines[0].Start, s->Lines[0].Ln), u"a b\u00A0c d e f ");
  EXPECT_EQ(s->Lines[0].Spaces, 5);
  EXPECT_EQ(s->Lines[0].Extra, 200 - 176);
}

TEST_F(TextLayout, FirstLineIndent) {
  IMgr.Reset(0, 100);
  auto p = Props();
  p->AddPropertyByName(u"text-indent", u"10%");
  auto s = NewSection(p.get());
  Add(*s, u"aa bb cc");
  s->ProcessText(0);
  // The indent is a tenth of the width argument, 200, giving 20. The lines still wrap inside
  // IMgr's span of 100, so "aa bb" (20 + 80) fits and "cc" moves to the next line.
  Layout(*s, 200);  // a tenth of the available 200
  EXPECT_EQ(s->FirstLineIndent, 20);
  EXPECT_EQ(Dump(*s),
            "TSection top=0 bot=32 left=0\n"
            "  line x=20 y=0 h=16 \"aa bb \"\n"
            "  line x=0 y=16 h=16 \"cc \"\n");
}

TEST_F(TextLayout, LineHeights) {
  struct Case {
    const char* name;
    const char* lineHeight;
    const char* dump;
  };
  // The 24-point run is 32 pixels, so the line is 32 high. A line-height of 40 adds (40 - 32) / 2
  // = 4 above the line. A line-height of 21 gives (21 - 32) / 2, which is -5.5 and is stored as
  // -5, with the section 21 high.
  const Case cases[] = {
      {"the largest font", nullptr,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=32 \"abCD \"\n"},
      {"line-height above", "40px",
       "TSection top=0 bot=40 left=0\n"
       "  line x=0 y=4 h=32 \"abCD \"\n"},
      {"line-height below, as negative spaces", "21px",
       "TSection top=0 bot=21 left=0\n"
       "  line x=0 y=-5 h=32 \"abCD \"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Props();
    // Widens the ASCII literal one char at a time into a u16string for AddPropertyByName.
    if (c.lineHeight) p->AddPropertyByName(u"line-height", std::u16string(c.lineHeight, c.lineHeight + std::strlen(c.lineHeight)));
    auto big = Props(24);
    auto s = NewSection(p.get());
    Add(*s, u"ab");
    s->ChangeFont(*big);
    Add(*s, u"CD");
    s->ProcessText(0);
    Layout(*s, 800);
    EXPECT_EQ(Dump(*s), c.dump);
    // In every case the descent is the 32-pixel font's 6, not the smaller run's 3.
    EXPECT_EQ(s->Lines[0].Descent, 6);
  }
}

TEST_F(TextLayout, ObjectsInTheLine) {
  struct Case {
    const char* name;
    AlignmentType align;
    const char* dump;
  };
  // The box is 20 x 40. At the bottom or on the baseline, its foot sits on the text baseline: the
  // line top is 40 - 13 = 27 and the section bottom is 27 + 16 = 43. At the top, the box hangs 40
  // below line top 0. In the middle, the line's middle 12 + 8 = 20 meets the box's middle.
  const Case cases[] = {
      {"bottom: the line grows above", ABottom,
       "TSection top=0 bot=43 left=0\n"
       "  line x=0 y=27 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"\"\n"},
      {"baseline", ABaseline,
       "TSection top=0 bot=43 left=0\n"
       "  line x=0 y=27 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"\"\n"},
      {"top: the line grows below", ATop,
       "TSection top=0 bot=40 left=0\n"
       "  line x=0 y=0 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"\"\n"},
      {"middle: both", AMiddle,
       "TSection top=0 bot=40 left=0\n"
       "  line x=0 y=12 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed({u"a", Img, u"b"}, 20, 40, c.align);
    Layout(*s, 800);
    EXPECT_EQ(Dump(*s), c.dump);
  }
}

TEST_F(TextLayout, FormControlsInTheLine) {
  auto s = NewSection();
  Add(*s, u"a");
  AddControl(*s, 50, 20);
  Add(*s, u"b");
  s->ProcessText(0);
  // The control takes 20 plus a pixel above and below, 22 in all. The line's bottom is aligned
  // with that, so the line top is 22 - 16 = 6.
  Layout(*s, 800);
  // 20 high with a pixel above and below, on the baseline: 6 pixels above the text.
  EXPECT_EQ(Dump(*s),
            "TSection top=0 bot=22 left=0\n"
            "  line x=0 y=6 h=16 \"a\\u0002b \"\n"
            "  control TFormControlObj x=16 y=1 w=50 h=20\n");
  EXPECT_EQ(s->FormControls->Items[0]->FYValue, 0);
}

TEST_F(TextLayout, AControlWithAPercentageWidth) {
  auto s = NewSection();
  TFormControlObj* c = AddControl(*s, 50, 20);
  c->PercentWidth = true;
  c->FWidth = 50;
  s->ProcessText(0);
  struct Case { int width, expect; };
  // FWidth is a percentage here: half of 300 is 150 and half of 40 is 20, while a width of 10
  // keeps 10 rather than 5.
  for (Case k : {Case{300, 150}, Case{10, 10}, Case{40, 20}}) {
    SCOPED_TRACE(k.width);
    IMgr.Reset(0, k.width);
    Layout(*s, k.width);
    EXPECT_EQ(c->Width(), k.expect);
  }
}

TEST_F(TextLayout, FloatsAndText) {
  struct Case {
    const char* name;
    std::vector<std::u16string_view> pieces;
    AlignmentType align;
    int width;
    const char* dump;
  };
  // The float is 40 x 32. Beside a left float the text has 160: "one two " (128) fits and "three"
  // does not. A float met in mid-line is placed at y=16 under its line. The 192-pixel word cannot
  // fit in 160, so a 32-high empty line clears the float first.
  const Case cases[] = {
      {"text starts beside a left float", {Img, u"one two three four"}, ALeft, 200,
       "TSection top=0 bot=32 left=0\n"
       "  line x=40 y=0 h=16 \"\\u0004one two \"\n"
       "  line x=40 y=16 h=16 \"three four \"\n"
       "  image x=0 y=0 w=40 h=32 \"\"\n"},
      {"and ends before a right one", {Img, u"one two three four"}, ARight, 200,
       "TSection top=0 bot=32 left=0\n"
       "  line x=0 y=0 h=16 \"\\u0004one two \"\n"
       "  line x=0 y=16 h=16 \"three four \"\n"
       "  image x=160 y=0 w=40 h=32 \"\"\n"},
      {"a float met in mid-line goes below the line", {u"ab", Img, u"cd"}, ALeft, 800,
       "TSection top=0 bot=16 left=0\n"
       "  line x=0 y=0 h=16 \"ab\\u0004cd \"\n"
       "  image x=0 y=16 w=40 h=32 \"\"\n"},
      {"a word too wide beside a float moves below it", {Img, u"verylongword"}, ALeft, 200,
       "TSection top=0 bot=48 left=0\n"
       "  line x=40 y=0 h=0 \"\\u0004\"\n"
       "  line x=0 y=0 h=32 \"\"\n"
       "  line x=0 y=32 h=16 \"verylongword \"\n"
       "  image x=0 y=0 w=40 h=32 \"\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IMgr.Clear();
    IMgr.Reset(0, c.width);
    auto s = NewSection();
    for (std::u16string_view p : c.pieces) {
      if (p == Img) AddBox(*s, 40, 32, c.align);
      else Add(*s, p);
    }
    s->ProcessText(0);
    Layout(*s, c.width);
    EXPECT_EQ(Dump(*s), c.dump);
  }
}

TEST_F(TextLayout, FloatsHangBelowTheirSectionAndTheNextSectionFlowsBesideThem) {
  IMgr.Reset(0, 800);
  auto s = Closed({u"ab", Img, u"cd"}, 40, 32, ALeft);
  int h = Layout(*s, 800);
  // Layout returns only the text's 16. DrawHeight, DrawBot and the line's LineImgHt also count the
  // float below, 16 + 32 = 48.
  EXPECT_EQ(h, 16);
  EXPECT_EQ(s->DrawHeight, 48);  // the float hangs 32 below the line
  EXPECT_EQ(s->DrawBot, 48);
  EXPECT_EQ(s->Lines[0].LineImgHt, 48);
  auto next = Closed({u"next"});
  // The float is still in IMgr down to y 48, so the next section, laid out at y 16, starts its
  // line at x=40.
  Layout(*next, 800, 0, h);
  EXPECT_EQ(Dump(*next),
            "TSection top=16 bot=32 left=0\n"
            "  line x=40 y=16 h=16 \"next \"\n");
}

TEST_F(TextLayout, ClearMovesTheTextBelowFloats) {
  TBoxObj left(40, 50, ALeft), right(40, 30, ARight);
  // Both floats are entered at y 0 once, outside the loop, and stay in IMgr for every case: the
  // left one is 50 high, the right one 30.
  IMgr.Update(0, left);
  IMgr.Update(0, right);
  struct Case {
    const char* name;
    ClearAttrType clear;
    bool empty;
    const char* dump;
  };
  using enum ClearAttrType;
  // Clearing adds an empty line as tall as the floats it passes: 50 for left or all, 30 for right.
  // After clearing right, the text still starts at x=40 beside the 50-high left float. An empty
  // section with clear is that space alone.
  const Case cases[] = {
      {"none", clrNone, false,
       "TSection top=0 bot=16 left=0\n"
       "  line x=40 y=0 h=16 \"x \"\n"},
      {"left", clLeft, false,
       "TSection top=0 bot=66 left=0\n"
       "  line x=0 y=0 h=50 \"\"\n"
       "  line x=0 y=50 h=16 \"x \"\n"},
      {"right", clRight, false,
       "TSection top=0 bot=46 left=0\n"
       "  line x=0 y=0 h=30 \"\"\n"
       "  line x=40 y=30 h=16 \"x \"\n"},
      {"all", clAll, false,
       "TSection top=0 bot=66 left=0\n"
       "  line x=0 y=0 h=50 \"\"\n"
       "  line x=0 y=50 h=16 \"x \"\n"},
      {"an empty section is its clear space", clAll, true, "TSection top=0 bot=50 left=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed({c.empty ? u"" : u"x"});
    s->ClearAttr = c.clear;
    Layout(*s, 800);
    EXPECT_EQ(Dump(*s), c.dump);
  }
}

TEST_F(TextLayout, PreformattedTextNeverWraps) {
  IMgr.Reset(0, 32);
  auto s = NewSection<TPreFormated>();
  Add(*s, u"a  b c d e");
  s->ProcessText(0);
  // The span is only 32 wide, but preformatted text is laid out on one line with both spaces after
  // "a" kept.
  Layout(*s, 32);
  EXPECT_EQ(Dump(*s),
            "TPreFormated top=0 bot=16 left=0\n"
            "  line x=0 y=0 h=16 \"a  b c d e \"\n");
  // Ten characters at 16 give 160. MinMaxWidth then reports that width as both bounds, since the
  // line cannot break.
  EXPECT_EQ(MaxWidth, 160);  // every character but the closing space
  int mn, mx;
  s->MinMaxWidth(Canvas, mn, mx);
  EXPECT_EQ(mn, 160);
  EXPECT_EQ(mx, 160);
}

TEST_F(TextLayout, AnEmptyPreformattedLineIsOneLineHigh) {
  auto s = NewSection<TPreFormated>();
  s->ProcessText(0);
  // Even with no characters, the section is one 16-pixel line high and reports a width of 0.
  EXPECT_EQ(Layout(*s, 800), 16);
  EXPECT_EQ(MaxWidth, 0);
}

TEST_F(TextLayout, LayoutAdvancesTheCursorPosition) {
  auto s = Closed({u"abc"});
  int maxWidth = 0, curs = 10;
  s->DrawLogic(Canvas, 0, 0, 0, 0, 800, 0, 0, IMgr, maxWidth, curs);
  EXPECT_EQ(s->StartCurs, 10);
  // The section records where the cursor stood on entry, 10, and advances it by its length: "abc"
  // plus the closing space gives 14.
  EXPECT_EQ(curs, 14);
}

TEST_F(TextLayout, TheFirstBaselineOfAListItem) {
  int baseline = 0;
  Doc.FirstLineHtPtr = &baseline;
  auto s = Closed({u"abc"});
  Layout(*s, 800, 0, 100);
  // Through FirstLineHtPtr the section reports its first baseline: line top 100 plus ascent 13.
  EXPECT_EQ(baseline, 113);
  Doc.FirstLineHtPtr = nullptr;
}

TEST_F(TextLayout, ProgressIsReportedEveryFiftySections) {
  std::vector<std::unique_ptr<TSection>> sections;
  for (int i = 0; i < 100; ++i) sections.push_back(Closed({u"x"}));
  // Progress counting is tied to CycleNumber: at 100 sections, reports come at the 50th and the
  // 100th. A second loop under the same number adds none.
  Doc.CycleNumber = 1;
  for (auto& s : sections) Layout(*s, 800);
  EXPECT_EQ(Host.ProgressReports, (std::vector<int>{50, 100}));
  for (auto& s : sections) Layout(*s, 800);  // the same pass again: no more reports
  EXPECT_EQ(Host.ProgressReports.size(), 2u);
}

TEST_F(TextLayout, MinimumAndMaximumWidths) {
  struct Case {
    const char* name;
    std::u16string_view text;
    bool breakWord, noBreak;
    int min, max;
  };
  // At 16 pixels a character, the minimum is the widest unbreakable piece and the maximum is the
  // unbroken text. "three" gives 80 and 13 characters 208. "long-" gives 80. "aaa-" and "bbbb"
  // give 64, with the soft hyphen adding nothing to the 112 maximum. The forced break leaves
  // "cdef", 64, for both bounds.
  const Case cases[] = {
      {"words", u"one two three", false, false, 80, 208},
      {"a hyphen ends a piece", u"long-word", false, false, 80, 144},
      {"a soft hyphen counts its hyphen", u"aaa\u00ADbbbb", false, false, 64, 112},
      {"characters from U+3000 alone", u"\u4E00\u4E8C\u4E09", false, false, 16, 48},
      {"break-word: the widest character", u"abcdef", true, false, 16, 96},
      {"no-break text is one piece", u"abc def", false, true, 112, 112},
      {"forced breaks split the maximum", u"ab\bcdef", false, false, 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = NewSection();
    s->BreakWord = c.breakWord;
    // Set only around Add, because the section reads the flag when the token is added; leaving it
    // on would mark later tests' text too.
    NoBreak = c.noBreak;
    Add(*s, c.text);
    NoBreak = false;
    s->ProcessText(0);
    // Starting at -1 makes a call that failed to write the outputs show up as a mismatch.
    int mn = -1, mx = -1;
    s->MinMaxWidth(Canvas, mn, mx);
    EXPECT_EQ(mn, c.min);
    EXPECT_EQ(mx, c.max);
    EXPECT_EQ(s->StoredMin, c.min);
    EXPECT_EQ(s->StoredMax, c.max);
  }
}

TEST_F(TextLayout, MinimumAndMaximumWithIndentsAndFloats) {
  {
    SCOPED_TRACE("first-line indent");
    auto p = Props();
    p->AddPropertyByName(u"text-indent", u"20px");
    auto s = NewSection(p.get());
    Add(*s, u"abc de");
    s->ProcessText(0);
    int mn, mx;
    s->MinMaxWidth(Canvas, mn, mx);
    // The indent adds to both bounds: 20 + 48 for "abc", and 20 + 96 for the whole text.
    EXPECT_EQ(mn, 68);
    EXPECT_EQ(mx, 116);
  }
  {
    SCOPED_TRACE("percentage indent");
    auto p = Props();
    p->AddPropertyByName(u"text-indent", u"20%");
    auto s = NewSection(p.get());
    Add(*s, u"abcde");
    s->ProcessText(0);
    int mn, mx;
    s->MinMaxWidth(Canvas, mn, mx);
    // With a 20% indent the text may use only four fifths of the width. The maximum is therefore
    // 80 / 0.8 = 100.
    EXPECT_EQ(mx, 100);  // 80 is what is left of 100 after a fifth
  }
  {
    SCOPED_TRACE("floats add up; inline objects set the minimum");
    auto s = NewSection();
    AddBox(*s, 100, 10, ALeft);
    AddBox(*s, 30, 10, ARight, 5);
    Add(*s, u"ab ");
    AddBox(*s, 70, 10, ABottom);
    s->ProcessText(0);
    int mn, mx;
    s->MinMaxWidth(Canvas, mn, mx);
    EXPECT_EQ(mn, 140);        // 100 + 30 + 2 x 5 beside each other
    // The maximum is the text "ab " (48), the inline box (70) and the floats with their spacing
    // (140) side by side.
    EXPECT_EQ(mx, 48 + 70 + 140);
  }
}

TEST_F(TextLayout, TheStoredWidthsAreUsedAgain) {
  auto s = Closed({u"abc def"});
  int mn, mx;
  s->MinMaxWidth(Canvas, mn, mx);
  Canvas.Lines.clear();
  s->MinMaxWidth(Canvas, mn, mx);
  // The second call returns the stored StoredMin and StoredMax without drawing or measuring
  // anything on the canvas, so nothing is recorded.
  EXPECT_TRUE(Canvas.Lines.empty());  // nothing measured the second time
  EXPECT_EQ(mn, 48);
  // "abc" and "def" are 48 each; the unbroken "abc def" is 112.
  EXPECT_EQ(mx, 112);
}

// A fake canvas that counts the code units it measures.
class TCountingCanvas : public TFakeCanvas {
 public:
  // Counts every code unit handed to RawAdvances over all layouts that use this canvas.
  int Measured = 0;

 protected:
  void RawAdvances(std::u16string_view text, std::span<int> raw) override {
    Measured += static_cast<int>(text.size());
    TFakeCanvas::RawAdvances(text, raw);
  }
};

// A fake canvas that never lets a run's advances serve for its pieces: each piece is measured.
class TPieceByPieceCanvas : public TFakeCanvas {
 public:
  // Returning false makes the section measure each piece on its own. That gives a reference layout
  // built without reusing a whole run's advances.
  bool IndependentAdvances(std::u16string_view) const override { return false; }
};

TEST_F(TextLayout, LayoutsAtOtherWidthsMeasureTheTextOnce) {
  // Narrower, wider and back: each layout breaks the lines as a fresh section does, and the
  // characters are measured by the first layout only.
  const std::u16string_view text = u"aaa bbb ccc ddd";
  auto s = Closed({text});
  TCountingCanvas counting;
  for (int width : {100, 50, 200, 100}) {
    SCOPED_TRACE(width);
    IMgr.Reset(0, width);
    int maxWidth = 0, curs = 0;
    s->DrawLogic(counting, 0, 0, 0, 0, width, 0, 0, IMgr, maxWidth, curs);
    auto fresh = Closed({text});
    TPieceByPieceCanvas pieces;
    int freshMax = 0, freshCurs = 0;
    fresh->DrawLogic(pieces, 0, 0, 0, 0, width, 0, 0, IMgr, freshMax, freshCurs);
    EXPECT_EQ(Dump(*s), Dump(*fresh));
    EXPECT_EQ(maxWidth, freshMax);
  }
  // Across four layouts at different widths, each code unit of the section is measured exactly
  // once in total.
  EXPECT_EQ(counting.Measured, s->Len);
}

TEST_F(TextLayout, ALayoutAgainFollowsWhatChangedAroundTheSection) {
  // Laid out once at (0, 0) in a span 100 wide, then again for the same width after its
  // surroundings changed: the lines must be those of a section laid out there for the first time.
  struct Case {
    const char* name;
    int x, y;             // where the second layout puts the section
    int left, right;      // the span then
    bool floatInTheWay;   // a left float 40 x 40 entered at y
    JustifyType justify;
  };
  const Case cases[] = {
      {"lower down", 0, 100, 0, 100, false, JustifyType::Left},
      {"further right, in a span that moved with it", 30, 100, 30, 130, false, JustifyType::Centered},
      {"in a narrower span", 0, 100, 0, 70, false, JustifyType::Left},
      {"in a wider span, right-aligned", 0, 100, 0, 160, false, JustifyType::Right},
      {"beside a float", 0, 100, 0, 100, true, JustifyType::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed({u"aa bb cc dd"});
    s->Justify = c.justify;
    IMgr.Clear();
    IMgr.Reset(0, 100);
    Layout(*s, 100);
    // The second layout gets a new span and, in one case, a 40 x 40 left float entered at the new
    // y. A fresh section laid out under the same IMgr is the reference it must match.
    IMgr.Reset(c.left, c.right);
    TBoxObj box(40, 40, ALeft);
    // The box lives only for this iteration; IMgr.Clear at the start of the next case drops the
    // entry.
    if (c.floatInTheWay) IMgr.Update(c.y, box);
    int h = Layout(*s, 100, c.x, c.y);
    const int maxWidth = MaxWidth;
    auto fresh = Closed({u"aa bb cc dd"});
    fresh->Justify = c.justify;
    EXPECT_EQ(Layout(*fresh, 100, c.x, c.y), h);
    EXPECT_EQ(Dump(*s), Dump(*fresh));
    EXPECT_EQ(maxWidth, MaxWidth);
    EXPECT_EQ(s->DrawBot, fresh->DrawBot);
  }
}

TEST_F(TextLayout, AFontChangedAfterLayoutIsMeasuredAnew) {
  // A link lit under the mouse may take a larger font: the next layout measures it.
  IMgr.Reset(0, 100);
  auto s = Closed({u"aa bb cc"});
  Layout(*s, 100);
  ASSERT_EQ(s->Lines.size(), 2u);  // "aa bb " is 96 pixels at 16 a character
  auto big = Props(24);
  // Swaps the run's font in place without closing the section again. The next Layout has to see
  // the 32-pixel advance instead of reusing the 16-pixel measurements.
  s->Fonts[0]->ReplaceFont(*big->GetFont());
  Layout(*s, 100);
  // At 32 pixels "aa " is 96 and "aa bb" would be 160, so each line holds three code units.
  ASSERT_EQ(s->Lines.size(), 3u);  // at 32 pixels only "aa " (96) fits
  EXPECT_EQ(s->Lines[0].Ln, 3);
  EXPECT_EQ(s->Lines[1].Ln, 3);
}

}  // namespace
}  // namespace engine
