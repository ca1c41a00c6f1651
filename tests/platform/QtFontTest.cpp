#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/qt/QtFontSystem.h"

namespace engine {
namespace {

// The classic faces resolve to the metric-compatible Liberation families, so their metrics
// are those of the originals at the same size; ascent and descent are rounded to the nearest
// pixel, so a line of 16-pixel text with its leading is 18 pixels high, as in a browser.
TEST(QtFont, ClassicFacesResolveToLiberationWithTheirMetrics) {
  struct Case { const char16_t* name; const char* family; int ascent, descent, avgWidth; };
  const Case cases[] = {
      {u"Arial", "Liberation Sans", 14, 3, 7},
      {u"Times New Roman", "Liberation Serif", 14, 3, 7},
      {u"Courier New", "Liberation Mono", 13, 5, 10},
  };
  TQtFontSystem fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.name).toStdString());
    EXPECT_TRUE(fonts.IsInstalled(c.name));
    auto font = fonts.CreateFont({c.name, -16, 0, DEFAULT_CHARSET});
    auto* qt = dynamic_cast<TQtFont*>(font.get());
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(QFontInfo(qt->Font()).family(), QString(c.family));
    TTextMetric m = font->Metrics();
    EXPECT_EQ(m.tmAscent, c.ascent);
    EXPECT_EQ(m.tmDescent, c.descent);
    EXPECT_EQ(m.tmHeight, c.ascent + c.descent);
    EXPECT_EQ(m.tmInternalLeading, m.tmHeight - 16);
    EXPECT_EQ(m.tmHeight + m.tmExternalLeading, 18);
    EXPECT_NEAR(m.tmAveCharWidth, c.avgWidth, 1);
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
  }
}

TEST(QtFont, ExtentsAndFitCountsAddUpCharacterAdvances) {
  TQtFontSystem fonts;
  auto mono = fonts.CreateFont({u"Courier New", -20, 0, DEFAULT_CHARSET});
  int w = mono->TextExtent(u"x").cx;
  ASSERT_GT(w, 0);
  EXPECT_EQ(mono->TextExtent(u"xxxxx").cx, 5 * w);
  EXPECT_EQ(mono->TextExtent(u"xxxxx", 3).cx, 5 * (w + 3));
  std::vector<int> extents;
  EXPECT_EQ(mono->FitCount(u"abcdef", 3 * w + w / 2, 0, &extents), 3);
  ASSERT_EQ(extents.size(), 6u);
  EXPECT_EQ(extents[5], 6 * w);

  auto sans = fonts.CreateFont({u"Arial", -16, 0, DEFAULT_CHARSET});
  auto bold = fonts.CreateFont({u"Arial", -16, fsBold, DEFAULT_CHARSET});
  EXPECT_LT(sans->TextExtent(u"iiii").cx, sans->TextExtent(u"WWWW").cx);
  EXPECT_GT(bold->TextExtent(u"Brindlewick").cx, sans->TextExtent(u"Brindlewick").cx);
}

TEST(QtFont, CellHeightAndPixelsPerInch) {
  TQtFontSystem fonts;
  auto cell = fonts.CreateFont({u"Arial", 19, 0, DEFAULT_CHARSET});
  EXPECT_NEAR(cell->Metrics().tmHeight, 19, 1);
  EXPECT_GE(fonts.PixelsPerInch(), 72);
  EXPECT_EQ(fonts.CreateFont({u"Arial", -16, 0, SYMBOL_CHARSET})->Metrics().tmCharSet, SYMBOL_CHARSET);
}

}  // namespace
}  // namespace engine
