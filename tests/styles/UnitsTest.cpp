/*
 * Tests the helpers that turn CSS text into numbers and keywords: lengths in pixels, font sizes in
 * points, a rounded multiply-divide, the first usable family of a font list, and the alignment,
 * border style and url() readers. Each test builds a fake document context and sets its pixels per
 * inch or default point size where the case needs it. Length and font size cases are read once
 * from plain text, then twice from a TPropValue's remembered text. The remembered reading must
 * match the fresh one and must carry no numbers from one call into the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/MulDiv.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/StyleUtils.h"

namespace engine {
namespace {

// These are the ends that overflowing lengths and MulDiv products clamp to, as the huge cases
// below expect, instead of wrapping around.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The fake screen has 96 pixels per inch.
TEST(LengthConv, EveryUnitAndItsBase) {
  TFakeDocContext context;
  // base is what a percentage, or a bare number read as relative, is taken of; em and ex are the
  // element's sizes in pixels; deflt comes back when the text is no length. At 96 pixels per inch
  // "12pt" is 12*96/72 = 16, and a relative bare "10" with base 5 is 10*5 = 50.
  struct Case { const char* name; std::u16string_view str; bool relative; int base, em, ex, deflt, px; };
  // Text with no number at all ("px", "") gives 0, while an unknown unit, capitals or a second
  // point gives deflt. Numbers round half to even, so 2.5px is 2 and 3.5px is 4.
  const Case cases[] = {
      {"em", u"2em", false, 0, 16, 8, -1, 32},
      {"ex", u"1.5ex", false, 0, 16, 8, -1, 12},
      {"percent of base", u"50%", false, 300, 16, 8, -1, 150},
      {"points", u"12pt", false, 0, 16, 8, -1, 16},
      {"inch", u"1in", false, 0, 16, 8, -1, 96},
      {"centimetres", u"2.54cm", false, 0, 16, 8, -1, 96},
      {"millimetres", u"25.4mm", false, 0, 16, 8, -1, 96},
      {"picas", u"1pc", false, 0, 16, 8, -1, 16},
      {"pixels", u"7px", false, 0, 16, 8, -1, 7},
      {"rem: the document's font size, not the element's", u"1.5rem", false, 0, 40, 20, -1, 24},
      {"leading fraction", u".5em", false, 0, 16, 8, -1, 8},
      {"negative", u"-3px", false, 0, 16, 8, -1, -3},
      {"spaces around", u"  3 px ", false, 0, 16, 8, -1, 3},
      {"bare number, absolute", u"10", false, 5, 16, 8, -1, 10},
      {"bare number, relative", u"10", true, 5, 16, 8, -1, 50},
      {"auto gives the default", u"auto", false, 100, 16, 8, -7, -7},
      {"unit in capitals gives the default", u"10PX", false, 100, 16, 8, -7, -7},
      {"unknown unit", u"3furlongs", false, 100, 16, 8, -7, -7},
      {"a second point ends the number", u"1.5.3px", false, 100, 16, 8, -7, -7},
      {"a point may end the number", u"1.px", false, 0, 16, 8, -7, 1},
      {"plus sign and leading fraction", u"+.5em", false, 0, 16, 8, -7, 8},
      {"a sign and a point are no number", u"-.px", false, 100, 16, 8, -7, -7},
      {"more digits than a double holds exactly", u"00000000000000000003px", false, 0, 16, 8, -7, 3},
      {"no number counts as 0", u"px", false, 100, 16, 8, -7, 0},
      {"empty text", u"", true, 100, 16, 8, -7, 0},
      {"exponent alone is read whole", u"1e2", false, 0, 16, 8, -7, 100},
      {"e after a number starts the unit", u"2e", false, 0, 16, 8, -7, -7},
      {"half rounds to even (down)", u"2.5px", false, 0, 16, 8, -1, 2},
      {"half rounds to even (up)", u"3.5px", false, 0, 16, 8, -1, 4},
      {"negative half rounds to even", u"-2.5px", false, 0, 16, 8, -1, -2},
      {"huge length clamps high", u"99999999999px", false, 0, 16, 8, -1, kMax},
      {"huge exponent clamps high", u"1e300", false, 0, 16, 8, -1, kMax},
      {"huge negative clamps low", u"-1e12", false, 0, 16, 8, -1, kMin},
      {"percentage overflow clamps", u"1000000000%", false, 1000, 16, 8, -1, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain string view is read directly, so this checks the conversion alone before any
    // remembered form is involved.
    EXPECT_EQ(LengthConv(context, c.str, c.relative, c.base, c.em, c.ex, c.deflt), c.px);
    // A property's text is read on first use and remembered: both readings are the text's.
    const TPropValue held(c.str);
    // The first reading parses the text and stores its number and unit. The second uses what was
    // stored, so both must give the same pixels.
    for (int reading = 1; reading <= 2; ++reading)
      EXPECT_EQ(LengthConv(context, *held.Text(), c.relative, c.base, c.em, c.ex, c.deflt), c.px) << reading;
  }
}

// What a property's text remembers is its number and unit, not the pixels of one call: the
// next element, with its own base, em size and screen, gets its own length.
TEST(LengthConv, RememberedTextFollowsEachCall) {
  TFakeDocContext context;
  const TPropValue percent(u"50%"), em(u"2em"), inch(u"1in"), medium(u"medium");
  // The same remembered "50%" gives 150 against base 300 and then 50 against base 100. It keeps
  // the percentage, not the first call's pixels.
  EXPECT_EQ(LengthConv(context, *percent.Text(), false, 300, 16, 8, -1), 150);
  EXPECT_EQ(LengthConv(context, *percent.Text(), false, 100, 16, 8, -1), 50);
  EXPECT_EQ(LengthConv(context, *em.Text(), false, 0, 16, 8, -1), 32);
  EXPECT_EQ(LengthConv(context, *em.Text(), false, 0, 10, 5, -1), 20);
  EXPECT_EQ(LengthConv(context, *inch.Text(), false, 0, 0, 0, 0), 96);
  TFakeDocContext other;
  other.Fonts.Ppi = 120;
  // A second context at 120 pixels per inch gets 120 from the same held "1in", so the screen is
  // taken from each call's context.
  EXPECT_EQ(LengthConv(other, *inch.Text(), false, 0, 0, 0, 0), 120);
  // A keyword read as a length first is still a font size keyword.
  context.DefPointSize = 12;
  // "medium" read as a length first yields the default -7. Read as a font size afterwards, it
  // still gives 12 * 1.2 = 14.4 points with the default point size of 12.
  EXPECT_EQ(LengthConv(context, *medium.Text(), false, 0, 16, 8, -7), -7);
  EXPECT_NEAR(FontSizeConv(context, *medium.Text(), 30), 14.4, 1e-9);
  // An em font size scales the parent size passed in, so 2em of 10 is 20 and of 7 is 14.
  EXPECT_NEAR(FontSizeConv(context, *em.Text(), 10), 20, 1e-9);
  EXPECT_NEAR(FontSizeConv(context, *em.Text(), 7), 14, 1e-9);
}

TEST(LengthConv, FollowsThePixelsPerInch) {
  TFakeDocContext context;
  context.Fonts.Ppi = 120;
  EXPECT_EQ(LengthConv(context, u"1in", false, 0, 0, 0, 0), 120);
  // At 120 pixels per inch 12pt is 12*120/72 = 20 pixels. With a default of 9 points, one rem is
  // 9*120/72 = 15 pixels, so 2rem is 30.
  EXPECT_EQ(LengthConv(context, u"12pt", false, 0, 0, 0, 0), 20);
  context.DefPointSize = 9;
  EXPECT_EQ(LengthConv(context, u"2rem", false, 0, 0, 0, 0), 30);
}

TEST(FontSizeConv, UnitsAndKeywords) {
  TFakeDocContext context;
  context.DefPointSize = 12;
  struct Case { const char* name; std::u16string_view str; double old, points; };
  // old is the parent's size in points. Pixels become points at 96 pixels per inch, so 16px is
  // 12pt, and a bare number counts as pixels. larger and smaller take 12 to 15 and 9, and keywords
  // ignore the parent size of 30.
  const Case cases[] = {
      {"percent of parent", u"150%", 12, 18},
      {"pixels", u"16px", 10, 12},
      {"bare number is pixels", u"16", 10, 12},
      {"points", u"10pt", 20, 10},
      {"em", u"2em", 10, 20},
      {"rem is of the document's size", u"1.5rem", 10, 18},
      {"ex is half an em", u"2ex", 10, 10},
      {"inch", u"1in", 10, 72},
      {"centimetres", u"2.54cm", 10, 72},
      {"millimetres", u"25.4mm", 10, 72},
      {"picas", u"1pc", 10, 12},
      {"larger", u"larger", 12, 15},
      {"smaller", u"smaller", 12, 9},
      {"xx-small", u"xx-small", 30, 8},
      {"x-small", u"x-small", 30, 10},
      {"small", u"small", 30, 12},
      {"medium", u"medium", 30, 14.4},
      {"large", u"large", 30, 18},
      {"x-large", u"x-large", 30, 24},
      {"xx-large", u"xx-large", 30, 36},
      {"unknown word", u"huge", 30, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(FontSizeConv(context, c.str, c.old), c.points, 1e-9);
    const TPropValue held(c.str);
    for (int reading = 1; reading <= 2; ++reading)
      EXPECT_NEAR(FontSizeConv(context, *held.Text(), c.old), c.points, 1e-9) << reading;
  }
  // With a default of 10 points x-large gives 20, not the 24 it gave at 12. The default is set
  // back to 12 after this check.
  context.DefPointSize = 10;
  EXPECT_NEAR(FontSizeConv(context, u"x-large", 12), 20, 1e-9);
  context.DefPointSize = 12;
}

// Halves round away from zero: 5*1/2 = 2.5 gives 3 and -7*1/2 gives -4. The 100000 case needs a
// product wider than int, a zero divisor gives -1, and results past int's range clamp to kMax or
// kMin.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case { int a, b, c, result; };
  const Case cases[] = {
      {10, 50, 100, 5},   {1, 1, 2, 1},      {-1, 1, 2, -1},      {1, -1, 2, -1},
      {5, 1, 2, 3},       {-7, 1, 2, -4},    {7, 1, -2, -4},      {10, 1, 3, 3},
      {20, 1, 3, 7},      {7, 3, 0, -1},     {100000, 100000, 100000, 100000},
      {kMax, kMax, 1, kMax}, {kMin, kMax, 1, kMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
  }
}

TEST(ReadFontName, FirstInstalledFamilyOfTheList) {
  // Generic names and some unknown families map to an installed face. Quoted names lose their
  // quotes but keep their case. With nothing installed, "Foo, Bar" gives its first name, and
  // "cursive" names a face the fake does not list.
  TFakeDocContext context;  // Times New Roman, Arial, Courier New
  struct Case { std::u16string_view list, name; };
  const Case cases[] = {
      {u"serif", u"Times New Roman"},
      {u"Verdana, sans-serif", u"Arial"},
      {u"Helvetica, Foo", u"Arial"},
      {u" MONOSPACE ", u"Courier New"},
      {u"'Courier New', serif", u"Courier New"},
      {u"Foo, \"arial\"", u"arial"},
      {u"Foo, Bar", u"Foo"},
      {u"cursive", u"Lucida Handwriting"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list.begin(), c.list.end()));
    EXPECT_EQ(ReadFontName(context, c.list), c.name);
  }
}

TEST(Keywords, AlignmentBorderStyleAndUrl) {
  using enum AlignmentType;
  struct AlignCase { std::u16string_view s; AlignmentType a; };
  // Alignment words compare without regard to case; center and AbsMiddle both give AMiddle, and
  // any other word or empty text gives ANone.
  const AlignCase aligns[] = {{u"TOP", ATop},       {u"middle", AMiddle},     {u"AbsMiddle", AMiddle},
                              {u"center", AMiddle}, {u"left", ALeft},         {u"Right", ARight},
                              {u"bottom", ABottom}, {u"baseline", ABaseline}, {u"justify", AJustify},
                              {u"texttop", ANone},  {u"", ANone}};
  for (const auto& c : aligns) EXPECT_EQ(AlignmentFromString(c.s), c.a) << std::string(c.s.begin(), c.s.end());

  using enum BorderStyleType;
  EXPECT_EQ(BorderStyleFromString(u"double"), bssDouble);
  EXPECT_EQ(BorderStyleFromString(u"groove"), bssGroove);
  EXPECT_EQ(BorderStyleFromString(u"dotted"), bssDotted);
  EXPECT_EQ(BorderStyleFromString(u"Solid"), bssNone);
  EXPECT_EQ(BorderStyleFromString(u"hidden"), bssNone);

  struct UrlCase { TPropValue item; std::u16string_view url; };
  // ReadURL gives the inside of a leading url( with its quotes removed, or the rest of the text
  // when ")" is missing. Text that does not start with url(, a number value and an empty value all
  // give an empty string.
  const UrlCase urls[] = {{TPropValue(u"url(bg.gif)"), u"bg.gif"},
                          {TPropValue(u"url('img/a b.png')"), u"img/a b.png"},
                          {TPropValue(u"url(\"x.gif\") no-repeat"), u"x.gif"},
                          {TPropValue(u"url('')"), u"''"},
                          {TPropValue(u"url(open"), u"open"},
                          {TPropValue(u"none url(x.gif)"), u""},
                          {TPropValue(u"none"), u""},
                          {TPropValue(5), u""},
                          {TPropValue(), u""}};
  for (const auto& c : urls) EXPECT_EQ(ReadURL(c.item), c.url);
}

}  // namespace
}  // namespace engine
