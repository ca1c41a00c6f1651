/*
 * Checks the fake font system's fixed arithmetic, in which every glyph is as wide as the requested
 * pixel size, and checks that a document context keeps one platform font per distinct request
 * until its font system is replaced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/DocContext.h"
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
  // The second argument adds spacing to each character: 2 × (16 + 2) = 36.
  EXPECT_EQ(font->TextExtent(u"ab", 2).cx, 36);
  std::vector<int> extents;
  // Extents come back for all six characters, though only three fit: 48 ≤ 50 but 64 > 50.
  EXPECT_EQ(font->FitCount(u"abcdef", 50, 0, &extents), 3);
  EXPECT_EQ(extents, (std::vector<int>{16, 32, 48, 64, 80, 96}));
  // A first glyph of 16 already exceeds 15, so nothing fits.
  EXPECT_EQ(font->FitCount(u"abc", 15), 0);
  // A face name given in lower case is still found.
  EXPECT_TRUE(fonts.IsInstalled(u"times new roman"));
  EXPECT_FALSE(fonts.IsInstalled(u"Wingdings"));
}

// A document makes one platform font per request and hands the same one out again, whichever
// requests came in between; another font system makes fonts anew.
TEST(DocumentFonts, EqualRequestsShareOneFont) {
  TFakeFontSystem fonts, otherFonts;
  TDocContext doc(&fonts);
  const TFontSpec requests[] = {
      {u"Arial", -16, 0, DEFAULT_CHARSET}, {u"Arial", -16, 0, ANSI_CHARSET}, {u"Times New Roman", -16, 0, DEFAULT_CHARSET},
      {u"Arial", -20, 0, DEFAULT_CHARSET}, {u"Arial", -16, fsBold, DEFAULT_CHARSET}};
  // The five requests each differ from the others in one field (charset, face, size or style), and
  // the order revisits them after others, so the pairwise check shows sharing by request rather
  // than by the previous call.
  const int order[] = {0, 1, 0, 1, 2, 3, 4, 0, 4, 2, 1, 3, 3, 0};
  std::vector<const TPlatformFont*> got;
  for (int r : order) {
    auto font = doc.SharedFont(requests[r]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Request(), requests[r]);
    got.push_back(font.get());
  }
  for (std::size_t i = 0; i < got.size(); ++i)
    for (std::size_t j = 0; j < got.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "asked " << i << " and " << j);
      EXPECT_EQ(got[i] == got[j], order[i] == order[j]);
    }
  const auto before = doc.SharedFont(requests[0]);
  doc.SetFonts(&otherFonts);
  const auto after = doc.SharedFont(requests[0]);
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(after, doc.SharedFont(requests[0]));
}

}  // namespace
}  // namespace engine
