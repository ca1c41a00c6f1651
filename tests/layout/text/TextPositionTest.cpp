// Positions in text sections: points and cursor positions, hit tests of links, find, source
// positions and copying, with the fixed-advance font.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "layout/TSelTextCount.h"
#include "reader/Symb.h"

namespace engine {
namespace {

class TextPositions : public TTextFixture, public ::testing::Test {
 protected:
  // A section of Text laid out at (10, 20) for Width with the cursor position Curs at its
  // start, and painted (hit testing uses where the lines were drawn).
  std::unique_ptr<TSection> Placed(std::u16string_view Text, int Width = 800, int Curs = 0) {
    // The line room runs from x 10 to 10 + Width, the same left edge DrawLogic gets, so at Width
    // 100 a line holds "Hello " (6 × 16 = 96 pixels) and "world" must break.
    IMgr.Reset(10, 10 + Width);
    auto s = NewSection();
    Add(*s, Text);
    // The 0 is the source position of the section's closing point; SourcePositions passes 300 and
    // reads it back at the last position.
    s->ProcessText(0);
    int maxWidth = 0;
    // The section's positions start at Curs, so its characters take Curs to Curs + Len - 1 and
    // Curs + Len is the place after them.
    s->DrawLogic(Canvas, 10, 20, 0, 0, Width, 0, 0, IMgr, maxWidth, Curs);
    // Draw1 must follow DrawLogic: FindCursor and GetURL look for lines where they were drawn, not
    // where they were laid out.
    s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 10, 0, 0);
    return s;
  }
};

TEST_F(TextPositions, CursorPositionsAndPointsRoundTrip) {
  auto s = Placed(u"Hello world", 100, 5);  // "Hello " and "world " on two lines
  ASSERT_EQ(s->Lines.size(), 2u);
  for (int k = 0; k <= s->Len; ++k) {
    SCOPED_TRACE(k);
    int x = -1, y = -1;
    ASSERT_TRUE(s->CursorToXY(&Canvas, 5 + k, x, y));
    // The position after the breaking space counts as the second line's start: k = 6 gives x 10, y
    // 36, not the end of the first line.
    int line = k < 6 ? 0 : 1;
    int column = k < 6 ? k : k - 6;
    EXPECT_EQ(x, 10 + 16 * column);
    EXPECT_EQ(y, 20 + 16 * line);
    int xr, yr, caretHt;
    bool inText;
    // Just right of the caret's place is that position again, in the left half of its character.
    EXPECT_EQ(s->FindCursor(Canvas, x + 1, y + 8, xr, yr, caretHt, inText), 5 + k);
    EXPECT_EQ(xr, x);
    EXPECT_EQ(yr, y);
    // The caret is as tall as the line.
    EXPECT_EQ(caretHt, 16);
  }
}

TEST_F(TextPositions, FindCursor) {
  auto s = Placed(u"abcd");
  struct Case {
    const char* name;
    int x, y;
    int pos, xr;
    bool inText;
  };
  // "abcd " starts at x 10, so character 2 covers x 42 to 57. At x 50 the point is in its left
  // half, which gives position 2 at x 42. At x 51 it gives position 3 at x 58. Past the end, the
  // answer is position 5 at x 90 (10 + 5 × 16).
  const Case cases[] = {
      {"the left half of a character is before it", 10 + 32 + 8, 25, 2, 42, true},
      {"the right half after it", 10 + 32 + 9, 25, 3, 58, true},
      {"left of the line, up to 10 pixels", 1, 25, 0, 10, false},
      {"past the end of the text", 10 + 100, 25, 5, 90, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int xr = -1, yr = -1, caretHt = -1;
    // inText starts opposite to the expected value, so the check proves FindCursor wrote it.
    bool inText = !c.inText;
    EXPECT_EQ(s->FindCursor(Canvas, c.x, c.y, xr, yr, caretHt, inText), c.pos);
    EXPECT_EQ(xr, c.xr);
    // yr is the line's top whatever the x.
    EXPECT_EQ(yr, 20);
    EXPECT_EQ(inText, c.inText);
  }
  int xr, yr, caretHt;
  bool inText;
  // The line covers y 20 to 35, and its room ends at x 810.
  EXPECT_EQ(s->FindCursor(Canvas, -1, 25, xr, yr, caretHt, inText), -1);    // more than 10 left
  EXPECT_EQ(s->FindCursor(Canvas, 50, 19, xr, yr, caretHt, inText), -1);    // above
  EXPECT_EQ(s->FindCursor(Canvas, 50, 36, xr, yr, caretHt, inText), -1);    // below
  EXPECT_EQ(s->FindCursor(Canvas, 811, 25, xr, yr, caretHt, inText), -1);   // right of the line's room
}

TEST_F(TextPositions, CursorToXYOutsideTheSection) {
  // With Curs 10, "ab " has positions 10 to 13, so 9 and 14 lie outside the section.
  auto s = Placed(u"ab", 800, 10);
  int x = 0, y = 0;
  EXPECT_FALSE(s->CursorToXY(&Canvas, 9, x, y));
  EXPECT_TRUE(s->CursorToXY(&Canvas, 13, x, y));  // after the last character
  EXPECT_EQ(x, 10 + 48);
  EXPECT_FALSE(s->CursorToXY(&Canvas, 14, x, y));
  EXPECT_TRUE(s->CursorToXY(nullptr, 12, x, y));  // without a canvas: the line's start
  EXPECT_EQ(x, 10);
}

TEST_F(TextPositions, JustifiedLinesPlaceTheCaretAsDrawn) {
  IMgr.Reset(0, 100);
  auto s = NewSection();
  s->Justify = JustifyType::FullJustify;
  Add(*s, u"aa bb ccc");
  s->ProcessText(0);
  int maxWidth = 0, curs = 0;
  s->DrawLogic(Canvas, 0, 0, 0, 0, 100, 0, 0, IMgr, maxWidth, curs);
  s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 0, 0, 0);
  int x, y;
  // "aa bb ccc" breaks after "aa bb ". The 80 pixels of "aa bb" leave 20 spare, and all of it goes
  // to the one inner space. That space is then 36 wide, so position 3 stands at 32 + 36 = 68.
  ASSERT_TRUE(s->CursorToXY(&Canvas, 3, x, y));  // after the widened space
  EXPECT_EQ(x, 48 + 20);
  int xr, yr, caretHt;
  bool inText;
  // x 69 is just right of that caret, so the hit test returns position 3 at the widened place.
  EXPECT_EQ(s->FindCursor(Canvas, 69, 5, xr, yr, caretHt, inText), 3);
  EXPECT_EQ(xr, 68);
}

TEST_F(TextPositions, CharactersAtPositions) {
  auto s = Placed(u"ab", 800, 10);
  char16_t ch = 0;
  TSectionBase* obj = nullptr;
  // The section's characters are 'a', 'b' and the closing space at positions 10 to 12. The object
  // returned is the section itself.
  EXPECT_FALSE(s->GetChAtPos(9, ch, obj));
  EXPECT_TRUE(s->GetChAtPos(11, ch, obj));
  EXPECT_EQ(ch, u'b');
  EXPECT_EQ(obj, s.get());
  EXPECT_TRUE(s->GetChAtPos(12, ch, obj));
  EXPECT_EQ(ch, u' ');
  EXPECT_FALSE(s->GetChAtPos(13, ch, obj));
}

TEST_F(TextPositions, Find) {
  auto s = Placed(u"Hello World hello", 800, 5);  // "Hello World hello " from 5
  struct Case {
    const char* name;
    bool reverse;
    int from;
    std::u16string_view text;
    bool matchCase;
    int result;
  };
  // From position 5 the text holds "Hello" at 5, "World" at 11 and "hello" at 17, and the section
  // ends at 23. A backward search from 21 skips the match at 17 because it ends at 22.
  const Case cases[] = {
      {"first match", false, 0, u"hello", false, 5},
      {"at or after the start", false, 6, u"hello", false, 17},
      {"with case", false, 0, u"hello", true, 17},
      {"no match", false, 0, u"nope", false, -1},
      {"start past the section", false, 23, u"hello", false, -1},
      {"backwards from the end", true, 99, u"hello", false, 17},
      {"a match must end before the start", true, 21, u"hello", false, 5},
      {"backwards with case", true, 99, u"Hello", true, 5},
      {"start before the section", true, 4, u"hello", false, -1},
      {"text longer than what lies before the start", true, 8, u"hello", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string t(c.text);
    EXPECT_EQ(c.reverse ? s->FindStringR(c.from, t, c.matchCase) : s->FindString(c.from, t, c.matchCase), c.result);
  }
}

TEST_F(TextPositions, SourcePositions) {
  IMgr.Reset(0, 800);
  auto s = NewSection();
  // Source sets the source position Add gives its first character; later characters count up from
  // it.
  Source = 100;
  Add(*s, u"ab");  // 100, 101
  Source = 200;
  Add(*s, u"cd");  // 200, 201
  s->ProcessText(300);
  int maxWidth = 0, curs = 10;
  s->DrawLogic(Canvas, 0, 0, 0, 0, 800, 0, 0, IMgr, maxWidth, curs);
  struct Case { int pos, source; };
  // Positions 10 to 13 map to the two runs. Position 14, the closing point, maps to the 300 that
  // ProcessText was given.
  for (Case c : {Case{9, -1}, Case{10, 100}, Case{11, 101}, Case{12, 200}, Case{13, 201}, Case{14, 300},
                 Case{15, -1}}) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(s->FindSourcePos(c.pos), c.source);
  }
  struct Back { int source, next, prev; };
  // Between two runs, the forward lookup gives the next position and the backward one the position
  // before. Source 250 therefore gives 14 (source 300) forward and 13 (source 201) backward.
  const Back back[] = {
      {50, 10, -1},   // before the section
      {100, 10, 10},  {101, 11, 11},
      {150, 12, 11},  // between two runs: the next position, or the one before it
      {200, 12, 12},  {201, 13, 13}, {250, 14, 13}, {300, 14, 14},
      {400, -1, 14},  // past the section: none, or its last position
  };
  for (const Back& b : back) {
    SCOPED_TRACE(b.source);
    EXPECT_EQ(s->FindDocPos(b.source, false), b.next);
    EXPECT_EQ(s->FindDocPos(b.source, true), b.prev);
  }
  // Every position's source position leads back to that position.
  for (int pos = 10; pos < 15; ++pos) EXPECT_EQ(s->FindDocPos(s->FindSourcePos(pos), false), pos);
}

TEST_F(TextPositions, AnEmptySectionHasNoPositions) {
  // Even an empty section laid out at cursor 0 has no position 0 to answer for.
  auto s = Placed(u"");
  int x, y;
  char16_t ch;
  TSectionBase* obj;
  EXPECT_FALSE(s->CursorToXY(&Canvas, 0, x, y));
  EXPECT_FALSE(s->GetChAtPos(0, ch, obj));
  EXPECT_EQ(s->FindString(0, u"a", false), -1);
  EXPECT_EQ(s->FindStringR(5, u"a", false), -1);
  EXPECT_EQ(s->FindSourcePos(0), -1);
  EXPECT_EQ(s->FindDocPos(100, false), -1);
}

TEST_F(TextPositions, LinksUnderThePoint) {
  auto link = Props();
  link->PropTitle = u"Where";
  TUrlTarget url;
  url.URL = "there.htm";
  url.Target = "_top";
  url.ID = 7;
  IMgr.Reset(10, 810);
  // "go " takes 48 pixels, so the link run "there" covers x 58 to 137, and Fonts[1] is that run.
  auto s = WithLink(u"go ", u"there", u" now", url, *link);
  int maxWidth = 0, curs = 0;
  s->DrawLogic(Canvas, 10, 20, 0, 0, 800, 0, 0, IMgr, maxWidth, curs);
  s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 10, 0, 0);
  struct Case {
    const char* name;
    int x, y;
    GuResultType result;
  };
  // Here the link answers from y 21 down to 36, while 20 and 37 miss.
  const Case cases[] = {
      {"on the link", 10 + 48 + 1, 21, guUrl | guTitle},
      {"its last pixel", 10 + 128 - 1, 36, guUrl | guTitle},
      {"before it", 10 + 47, 30, 0},
      {"after it", 10 + 128, 30, 0},
      {"above the line", 60, 20, 0},
      {"below", 60, 37, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ActiveLink is cleared before each case so the check sees whether this GetURL call set it.
    Doc.ActiveLink = nullptr;
    std::unique_ptr<TUrlTarget> got;
    TFormControlObj* control = nullptr;
    std::string title;
    EXPECT_EQ(s->GetURL(Canvas, c.x, c.y, got, control, title), c.result);
    if (c.result & guUrl) {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->URL, "there.htm");
      EXPECT_EQ(got->Target, "_top");
      EXPECT_EQ(title, "Where");
      EXPECT_EQ(Doc.ActiveLink, s->Fonts[1]);
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(Doc.ActiveLink, nullptr);
    }
  }
}

// Keeps the text handed to AddText so that CopyToClipboard's output can be compared as a string.
class TCollector : public TSelTextCount {
 public:
  void AddText(const char16_t* P, int Size) override { Text.append(P, Size); }
  std::u16string Text;
};

TEST_F(TextPositions, CopyingTheSelection) {
  // The characters take positions 10 to 21, and 22 is the place after them.
  auto s = Placed(u"Hello world", 100, 10);  // "Hello " and "world " from 10
  struct Case {
    const char* name;
    int selB, selE;
    std::u16string_view text;
  };
  // A selection [11, 14) copies positions 11 to 13. One reaching past the section ends the copy
  // with a line break instead of the closing space.
  const Case cases[] = {
      {"in one line", 11, 14, u"ell"},
      {"across the line break", 13, 19, u"lo wor"},
      {"to the end: without the closing space", 16, 22, u"world"},
      {"beyond the section: a line end", 16, 30, u"world\r\n"},
      {"from before the section", 0, 12, u"He"},
      {"outside", 30, 40, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCollector cb;
    // Doc.CB is reset to null after each pass, because cb is destroyed at the end of the pass.
    Doc.CB = &cb;
    Doc.SelB = c.selB;
    Doc.SelE = c.selE;
    s->CopyToClipboard();
    EXPECT_EQ(cb.Text, c.text);
    Doc.CB = nullptr;
  }
}

TEST_F(TextPositions, CollectorsLeaveOutPlaceholders) {
  const char16_t text[] = {u'a', FmCtl, u'b', ImgPan, BrkCh, u'c'};
  TSelTextCount count;
  // AddText counts only 'a', 'b' and 'c' of the six characters; the placeholders add nothing.
  count.AddText(text, 6);
  count.AddTextCR(text, 1);
  EXPECT_EQ(count.Terminate(), 3 + 1 + 2);
  char16_t buffer[4];
  // The four slots hold exactly "abc" and the terminator.
  TSelTextBuf into(buffer, 4);
  into.AddText(text, 6);
  EXPECT_EQ(into.Terminate(), 4);  // three characters and the terminator; nothing past the buffer
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TextPositions, HitTestsRememberTheirLastAnswer) {
  auto s = Placed(u"abcdef");
  Canvas.Lines.clear();
  // With 16-pixel characters, 3 × 16 = 48 fits in 50 pixels and a fourth would not. Canvas.Lines
  // grows with each measurement.
  EXPECT_EQ(s->FindCountThatFits(Canvas, 50, 0, 7), 3);
  std::size_t measured = Canvas.Lines.size();
  EXPECT_EQ(s->FindCountThatFits(Canvas, 50, 0, 7), 3);
  EXPECT_EQ(Canvas.Lines.size(), measured);  // asked again: nothing measured
  // Another start and count that reach the same answer are also accepted.
  EXPECT_EQ(s->FindCountThatFits(Canvas, 50, 1, 6), 3);
  // A font that changes (a link lit under the mouse) makes the answer stale.
  auto big = Props(24);
  // ReplaceFont changes the run's font in place, and the next call measures again with the 24-size
  // font.
  s->Fonts[0]->ReplaceFont(*big->GetFont());
  EXPECT_EQ(s->FindCountThatFits(Canvas, 50, 1, 6), 1);
}

TEST_F(TextPositions, APrintCopyIsLaidOutAndDrawnAsTheOriginal) {
  auto link = Props();
  TUrlTarget url;
  url.URL = "a";
  url.ID = 2;
  TUrlTarget none;
  IMgr.Reset(0, 100);
  auto s = NewSection();
  Add(*s, u"one ");
  // HRef with HRefSy opens the link run and AEndSy closes it, giving three runs: "one ", "two" and
  // the rest.
  s->HRef(Symb::HRefSy, &Doc, &url, nullptr, *link);
  Add(*s, u"two");
  s->HRef(Symb::AEndSy, &Doc, &none, nullptr, *link);
  Add(*s, u" three four");
  s->ProcessText(0);
  // After ProcessText, the link run of the original has a tab control.
  ASSERT_NE(s->Fonts[1]->TabControl, nullptr);
  auto copy = s->CreateCopy(&Doc);
  auto* c = dynamic_cast<TSection*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BuffS, s->BuffS);
  EXPECT_EQ(c->Len, s->Len);
  ASSERT_EQ(c->Fonts.Count(), 3);
  EXPECT_EQ(c->Fonts[1]->GetURL(), "a");
  EXPECT_EQ(c->Fonts[1]->TabControl, nullptr);  // nothing takes the focus on paper
  // Each copied run points back to the copy, not to the original section.
  EXPECT_EQ(c->Fonts[1]->Section, c);
  Layout(*s, 100);
  std::string original = Dump(*s);
  Layout(*c, 100);
  EXPECT_EQ(Dump(*c), original);
  // Copying a TPreFormated yields a TPreFormated.
  EXPECT_NE(dynamic_cast<TPreFormated*>(NewSection<TPreFormated>()->CreateCopy(&Doc).get()), nullptr);
}

TEST_F(TextPositions, RemovingACharacterMovesTheRunsAfterIt) {
  auto a = Props(), b = Props(18), c = Props(24);
  auto s = NewSection();
  Add(*s, u"xy");
  s->ChangeFont(*b);
  Add(*s, u"z");
  s->ChangeFont(*c);
  Add(*s, u"w");
  // Runs at 0, 2, 3. Removing the character at 2 leaves the second run empty: it gives way.
  s->Fonts.Decrement(2, &Doc);
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[1]->Pos, 2);
  EXPECT_EQ(s->Fonts[1]->FontHeight, 32);
  // Removing the first character moves every later run back by one, while the run at 0 stays at 0.
  s->Fonts.Decrement(0, &Doc);
  EXPECT_EQ(s->Fonts[1]->Pos, 1);
  EXPECT_EQ(s->Fonts[0]->Pos, 0);
}

}  // namespace
}  // namespace engine
