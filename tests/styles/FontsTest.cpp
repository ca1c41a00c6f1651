/*
 * Checks TProperties::GetFont. It builds a font from the set's font properties, default face name,
 * charset and font background, and fills in EmSize and ExSize. The fake font system gives
 * predictable metrics, so sizes can be traced from points to pixels. The fake canvas records the
 * calls a font makes once it is assigned to the canvas.
 */
#include <gtest/gtest.h>

#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum PropIndices;

// The fake font's glyphs are as wide and as high as its pixel size: 12 points at 96 pixels
// per inch are 16 pixels.
TEST(GetFont, DescriptionSizeAndMetrics) {
  TFakeDocContext context;
  TProperties p(context);
  p.DefFontname = u"Arial";
  p.Props[FontSize] = 12.0;
  p.Props[FontFamily] = u"Foo, serif";
  p.Props[FontWeight] = u"700";
  p.Props[FontStyle] = u"oblique";
  p.Props[TextDecoration] = u"line-through";
  p.Props[Color] = int(RGB(1, 2, 3));
  p.Props[LetterSpacing] = u"0.25em";
  p.FontBG = RGB(9, 9, 9);
  auto font = p.GetFont();
  // The unknown family Foo falls through to the generic serif, which maps to Times New Roman.
  EXPECT_EQ(font->Name(), u"Times New Roman");
  // 12 points is 16 pixels, stored as a negative height.
  EXPECT_EQ(font->Height(), -16);
  EXPECT_EQ(font->Style(), fsBold | fsItalic | fsStrikeOut);
  EXPECT_EQ(font->Color, RGB(1, 2, 3));
  EXPECT_EQ(font->BGColor, RGB(9, 9, 9));
  EXPECT_EQ(font->tmHeight, 16);
  EXPECT_EQ(font->tmDescent, 3);
  EXPECT_EQ(font->tmAveCharWidth, 16);
  // 0.25em of the 16-pixel em gives 4.
  EXPECT_EQ(font->CharExtra, 4);
  EXPECT_EQ(p.EmSize, 16);
  // The ex size is half the em here: 8 of 16.
  EXPECT_EQ(p.ExSize, 8);

  // Built once: later copies share the platform font.
  auto again = p.GetFont();
  EXPECT_NE(again.get(), font.get());
  EXPECT_EQ(again->PlatformFont(), font->PlatformFont());

  // Put into a canvas, the font measures with its letter spacing: 16 + 4 per character.
  TFakeCanvas canvas;
  font->AssignToCanvas(canvas);
  EXPECT_EQ(canvas.Font(), font->PlatformFont());
  EXPECT_EQ(canvas.TextWidth(u"abc"), 60);
  EXPECT_EQ(canvas.Lines, (std::vector<std::string>{"SelectFont Times New Roman/-16/bis", "SetTextCharacterExtra 4"}));
}

TEST(GetFont, StyleBitsAndNames) {
  TFakeDocContext context;
  struct Case {
    const char* name;
    TPropValue family, weight, style, decoration, spacing;
    std::u16string_view face;
    unsigned bits;
    int charExtra;
  };
  // With nothing set, DefFontname is used, and an unknown family without a generic keeps its own
  // name. bolder, 600 and 700 set bold, but 500 does not. Italic with a capital gives no italic
  // bit. underline sets fsUnderline, while overline sets nothing. A bare number spacing is taken
  // as pixels.
  const Case cases[] = {
      {"plain", TPropValue(), TPropValue(), TPropValue(), TPropValue(), TPropValue(), u"Courier New", 0, 0},
      {"bold word", u"Arial", u"bolder", u"normal", u"underline", 3, u"Arial", fsBold | fsUnderline, 3},
      {"weight 600", u"Nope", u"600", u"italic", u"none", u"normal", u"Nope", fsBold | fsItalic, 0},
      {"weight 500", u"Nope", u"500", u"Italic", u"overline", u"2px", u"Nope", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties p(context);
    p.DefFontname = u"Courier New";
    p.Props[FontFamily] = c.family;
    p.Props[FontWeight] = c.weight;
    p.Props[FontStyle] = c.style;
    p.Props[TextDecoration] = c.decoration;
    p.Props[LetterSpacing] = c.spacing;
    auto font = p.GetFont();
    EXPECT_EQ(font->Name(), c.face);
    EXPECT_EQ(font->Style(), c.bits);
    EXPECT_EQ(font->CharExtra, c.charExtra);
  }
}

TEST(GetFont, SizesFromTextAndOutOfRange) {
  TFakeDocContext context;
  context.DefPointSize = 12;
  TProperties unset(context);
  // With no size set, the context's DefPointSize of 12 gives 16 pixels.
  EXPECT_EQ(unset.GetFont()->Height(), -16);  // the default size
  TProperties text(context);
  text.Props[FontSize] = u"24px";
  EXPECT_EQ(text.GetFont()->Height(), -24);
  TProperties huge(context);
  // A size too large for an int saturates: height goes to minus the int maximum, and EmSize to the
  // maximum. A huge negative size gives the positive maximum as the height.
  huge.Props[FontSize] = 1e30;
  auto font = huge.GetFont();
  EXPECT_EQ(font->Height(), -2147483647);
  EXPECT_EQ(huge.EmSize, 2147483647);
  TProperties negative(context);
  negative.Props[FontSize] = -1e30;
  EXPECT_EQ(negative.GetFont()->Height(), 2147483647);
}

TEST(GetFont, CharacterSetOfTheSet) {
  TFakeDocContext context;
  TProperties p(context);
  // The font takes the set's charset, and its metrics report the same value.
  p.Charset = 204;
  auto font = p.GetFont();
  EXPECT_EQ(font->Charset(), 204);
  EXPECT_EQ(font->tmCharset, 204);
  TProperties d(context);
  // A set with no charset gives DEFAULT_CHARSET.
  EXPECT_EQ(d.GetFont()->Charset(), DEFAULT_CHARSET);
}

}  // namespace
}  // namespace engine
