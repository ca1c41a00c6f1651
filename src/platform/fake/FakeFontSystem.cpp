/*
 * Fake fonts measure every UTF-16 unit as one pixel size wide, with metrics derived from that
 * size, so test layouts can be worked out by hand; the font system hands out such fonts for any
 * request.
 */
#include "platform/fake/FakeFontSystem.h"

#include <cmath>

#include "platform/Utf16.h"

namespace engine {

TFakeFont::TFakeFont(const TFontSpec& request) : FSpec(request) {
  // A height of 0 falls back to 16 pixels; -16 and 16 both give 16.
  FPixelSize = request.Height == 0 ? 16 : std::abs(request.Height);
  // Descent takes what the rounded ascent leaves, so the two always sum to the height: size 13
  // gives 10 and 3.
  FMetric.tmAscent = static_cast<int>(std::lround(FPixelSize * 0.8));
  FMetric.tmDescent = FPixelSize - FMetric.tmAscent;
  FMetric.tmHeight = FPixelSize;
  FMetric.tmAveCharWidth = FPixelSize;
  FMetric.tmMaxCharWidth = FPixelSize;
  FMetric.tmCharSet = request.CharSet == DEFAULT_CHARSET ? ANSI_CHARSET : request.CharSet;
}

void TFakeFont::Advances(std::u16string_view text, std::vector<int>& advances) const {
  advances.assign(text.size(), FPixelSize);
  for (std::size_t i = 1; i < text.size(); ++i)
    if (EndsSurrogatePair(text, i)) advances[i] = 0;
}

TFakeFontSystem::TFakeFontSystem() : Families{u"Times New Roman", u"Arial", u"Courier New"} {}

std::unique_ptr<TPlatformFont> TFakeFontSystem::CreateFont(const TFontSpec& request) const {
  return std::make_unique<TFakeFont>(request);
}

}  // namespace engine
