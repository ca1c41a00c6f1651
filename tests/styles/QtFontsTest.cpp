#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/qt/QtFontSystem.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum PropIndices;

// A property set resolved on the real font system: the generic and classic names find the
// metric-compatible Liberation faces, and the em size comes from the screen's pixels per inch.
TEST(QtFonts, PropertySetResolvesARealFontWithItsMetrics) {
  TQtFontSystem fonts;
  TDocContext context(&fonts);
  const int ppi = fonts.PixelsPerInch();
  const int px = static_cast<int>(std::lround(12.0 * ppi / 72));
  struct Case { std::u16string_view family; const char16_t* face; const char* liberation; };
  const Case cases[] = {
      {u"Verdana-not-here, sans-serif", u"Arial", "Liberation Sans"},
      {u"serif", u"Times New Roman", "Liberation Serif"},
      {u"'Courier New'", u"Courier New", "Liberation Mono"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(std::u16string(c.family)).toStdString());
    TProperties p(context);
    p.DefFontname = u"Arial";
    p.Props[FontFamily] = c.family;
    p.Props[FontSize] = 12.0;
    p.Props[FontWeight] = u"bold";
    auto font = p.GetFont();
    EXPECT_EQ(font->Name(), c.face);
    EXPECT_EQ(font->Height(), -px);
    auto* qt = dynamic_cast<const TQtFont*>(font->PlatformFont());
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(QFontInfo(qt->Font()).family(), QString(c.liberation));
    EXPECT_TRUE(QFontInfo(qt->Font()).bold());
    TTextMetric m = font->Metrics();
    EXPECT_EQ(p.EmSize, px);  // cell height less internal leading is the character height
    EXPECT_EQ(p.ExSize, px / 2);
    EXPECT_EQ(font->tmHeight, m.tmHeight);
    EXPECT_GT(font->tmHeight, px);
    EXPECT_GT(font->tmDescent, 0);
    EXPECT_GT(font->tmAveCharWidth, 0);
    EXPECT_GE(font->tmMaxCharWidth, font->tmAveCharWidth);
  }
}

}  // namespace
}  // namespace engine
