#include <gtest/gtest.h>

#include "platform/fake/FakeFontSystem.h"

namespace engine {
namespace {

TEST(FakeFont, EveryGlyphIsAsWideAsThePixelSize) {
  TFakeFontSystem fonts;
  auto font = fonts.CreateFont({u"Arial", -16, fsBold, DEFAULT_CHARSET});
  TTextMetric m = font->Metrics();
  EXPECT_EQ(m.tmHeight, 16);
  EXPECT_EQ(m.tmAscent, 13);
  EXPECT_EQ(m.tmDescent, 3);
  EXPECT_EQ(font->TextExtent(u"Cell 1").cx, 96);
  EXPECT_EQ(font->TextExtent(u"ab", 2).cx, 36);
  std::vector<int> extents;
  EXPECT_EQ(font->FitCount(u"abcdef", 50, 0, &extents), 3);
  EXPECT_EQ(extents, (std::vector<int>{16, 32, 48, 64, 80, 96}));
  EXPECT_EQ(font->FitCount(u"abc", 15), 0);
  EXPECT_TRUE(fonts.IsInstalled(u"times new roman"));
  EXPECT_FALSE(fonts.IsInstalled(u"Wingdings"));
}

}  // namespace
}  // namespace engine
