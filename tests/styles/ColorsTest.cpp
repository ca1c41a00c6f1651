/*
 * Checks ColorFromString, which parses colour text into a TColor and returns whether it succeeded,
 * together with IsColorString. The forms covered are # followed by three or six hex digits, rgb()
 * with numbers or percentages, colour names, system colour names and transparent. The needPound
 * argument decides whether bare hex digits are accepted. Results also depend on the context: its
 * colour depth adds a palette flag to hex colours, and the context's remembered last conversion
 * must still follow these rules.
 */
#include <gtest/gtest.h>

#include "platform/DocContext.h"
#include "styles/StyleUtils.h"

namespace engine {
namespace {

struct ColorCase {
  const char* name;
  std::u16string_view text;
  bool needPound;
  bool ok;
  TColor color;
};

// On failure the output is not looked at, so a failing call may leave the starting sentinel or
// change it.
void Check(const ColorCase& c) {
  SCOPED_TRACE(c.name);
  TDocContext context;
  TColor color = 0x12345678;
  EXPECT_EQ(ColorFromString(context, c.text, c.needPound, color), c.ok);
  if (c.ok) {
    EXPECT_EQ(color, c.color);
  }
}

TEST(ColorFromString, HexadecimalAndRgbForms) {
  // #fc0 doubles each digit. A percentage is of 255, rounded half to even, so 50% (127.5) gives
  // 128. Numbers are clamped to 0..255. A part that reads as neither an integer nor a percentage
  // counts as 0, yet 50.5% still gives 129 (128.775 rounded). Missing parts are 0. A missing
  // closing parenthesis or missing parentheses fail, as do non-hex digits and more than six
  // digits.
  const ColorCase cases[] = {
      {"three digits", u"#fc0", true, true, RGB(255, 204, 0)},
      {"six digits", u"#FFCC00", true, true, RGB(255, 204, 0)},
      {"spaces around", u"  #0000ff ", true, true, RGB(0, 0, 255)},
      {"without # when not needed", u"ffcc00", false, true, RGB(255, 204, 0)},
      {"without # when needed", u"ffcc00", true, false, 0},
      {"rgb numbers", u"rgb(10, 20, 30)", true, true, RGB(10, 20, 30)},
      {"rgb in capitals", u"RGB( 1 , 2 , 3 )", true, true, RGB(1, 2, 3)},
      {"rgb percentages, half to even", u"rgb(100%, 50%, 0)", true, true, RGB(255, 128, 0)},
      {"rgb clamped", u"rgb(300, -5, 12)", true, true, RGB(255, 0, 12)},
      {"rgb unreadable parts are 0", u"rgb(1.5, x, 50.5%)", true, true, RGB(0, 0, 129)},
      {"rgb missing parts are 0", u"rgb(7)", true, true, RGB(7, 0, 0)},
      {"rgb without closing parenthesis", u"rgb(1,2,3", true, false, 0},
      {"rgb without parentheses", u"rgb 1,2,3", false, false, 0},
      {"not hexadecimal", u"#xyz", true, false, 0},
      {"too long for a colour", u"#123456789", true, false, 0},
      {"empty", u"", false, false, 0},
      {"only #", u"#", true, false, 0},
      {"unknown word", u"notacolour", false, false, 0},
      {"unknown word needing #", u"notacolour", true, false, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST(ColorFromString, NamesInAnyCase) {
  // Names match in any case, and both grey and gray spellings are known. A name outside the list,
  // such as rebeccapurple, fails. transparent maps to clNone.
  const ColorCase cases[] = {
      {"red", u"Red", true, true, RGB(255, 0, 0)},
      {"long name", u"LightGoldenrodYellow", true, true, RGB(0xFA, 0xFA, 0xD2)},
      {"grey", u"grey", true, true, RGB(128, 128, 128)},
      {"gray", u"GRAY", true, true, RGB(128, 128, 128)},
      {"darkslategrey", u"darkslategrey", true, true, RGB(0x2F, 0x4F, 0x4F)},
      {"rebeccapurple is later than CSS 3", u"rebeccapurple", true, false, 0},
      {"yellowgreen", u"yellowgreen", true, true, RGB(0x9A, 0xCD, 0x32)},
      {"aliceblue", u"aliceblue", true, true, RGB(0xF0, 0xF8, 0xFF)},
      {"transparent", u"Transparent", true, true, clNone},
  };
  for (const auto& c : cases) Check(c);
}

TEST(ColorFromString, SystemColourNames) {
  TDocContext context;
  struct Case { std::u16string_view name; int index; };
  // Each name gives SystemColorBase plus an index and is matched in any case. Some names share an
  // index.
  const Case cases[] = {
      {u"background", 1},        {u"activecaption", 2},       {u"inactivecaption", 3},
      {u"menu", 4},              {u"window", 5},              {u"windowframe", 6},
      {u"menutext", 7},          {u"windowtext", 8},          {u"captiontext", 9},
      {u"activeborder", 10},     {u"inactiveborder", 11},     {u"appworkSpace", 12},
      {u"highlight", 13},        {u"highlighttext", 14},      {u"buttonface", 15},
      {u"buttonshadow", 16},     {u"graytext", 17},           {u"buttontext", 18},
      {u"inactivecaptiontext", 19}, {u"buttonhighlight", 20}, {u"threeddarkshadow", 21},
      {u"threedlightshadow", 20}, {u"infotext", 23},          {u"infobackground", 24},
      {u"scrollbar", 0},         {u"threedface", 15},         {u"threedhighlight", 22},
      {u"ThreeDShadow", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    TColor color = 0;
    ASSERT_TRUE(ColorFromString(context, c.name, true, color));
    EXPECT_EQ(color, SystemColorBase + c.index);
    EXPECT_TRUE(IsSystemColor(color));
  }
}

// The last text converted is remembered; the answer must still depend on whether a "#" is
// required, and on the display depth.
TEST(ColorFromString, RememberedResultKeepsTheRules) {
  TDocContext context;
  TColor color = 0;
  ASSERT_TRUE(ColorFromString(context, u"abcdef", false, color));
  EXPECT_EQ(color, RGB(0xAB, 0xCD, 0xEF));
  // The same text as the remembered call, with needPound now true, must still fail rather than
  // reuse the cached answer.
  EXPECT_FALSE(ColorFromString(context, u"abcdef", true, color));
  // Different letter case of the same digits gives the same colour.
  ASSERT_TRUE(ColorFromString(context, u"ABCDEF", false, color));
  EXPECT_EQ(color, RGB(0xAB, 0xCD, 0xEF));
}

// The flag follows the display of the document that reads the colour: the same texts read
// for a palette display and for a true-colour one, in turn.
TEST(ColorFromString, PaletteFlagOnlyForHexadecimalOnPaletteDisplays) {
  TDocContext palette, trueColour;
  // Only this context gets 8 colour bits; the other keeps its default depth.
  palette.SetColorBits(8);
  struct Case {
    std::u16string_view text;
    TColor onPalette, onTrueColour;
  };
  // On the palette display only the hexadecimal forms carry PalRelative. Names and rgb() give the
  // plain RGB value on both displays.
  const Case cases[] = {
      {u"#ff0000", RGB(255, 0, 0) | PalRelative, RGB(255, 0, 0)},
      {u"#00ff00", RGB(0, 255, 0) | PalRelative, RGB(0, 255, 0)},
      {u"red", RGB(255, 0, 0), RGB(255, 0, 0)},
      {u"rgb(0,0,255)", RGB(0, 0, 255), RGB(0, 0, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    TColor color = 0;
    ASSERT_TRUE(ColorFromString(palette, c.text, true, color));
    EXPECT_EQ(color, c.onPalette);
    ASSERT_TRUE(ColorFromString(trueColour, c.text, true, color));
    EXPECT_EQ(color, c.onTrueColour);
    // IsColorString takes no context. Like ColorFromString, it rejects bare hex digits when a # is
    // required.
    EXPECT_TRUE(IsColorString(c.text, true));
  }
  EXPECT_FALSE(IsColorString(u"ff0000", true));
  EXPECT_TRUE(IsColorString(u"ff0000", false));
}

}  // namespace
}  // namespace engine
