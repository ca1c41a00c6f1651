#include "styles/TMyFont.h"

#include <functional>
#include <unordered_map>

#include "platform/Canvas.h"

namespace engine {
namespace {

struct TSpecHash {
  std::size_t operator()(const TFontSpec& s) const {
    std::size_t h = std::hash<std::u16string>()(s.Name);
    h = h * 31 + std::hash<int>()(s.Height);
    h = h * 31 + s.Style;
    return h * 31 + std::hash<int>()(s.CharSet);
  }
};

// Platform fonts by description, shared by every property set that asks for the same font:
// a document uses a handful of fonts across thousands of elements.
std::shared_ptr<const TPlatformFont> SharedPlatformFont(const TFontSpec& request) {
  static const TFontSystem* owner = nullptr;
  static std::unordered_map<TFontSpec, std::shared_ptr<const TPlatformFont>, TSpecHash> cache;
  constexpr std::size_t kMaxFonts = 256;
  const TFontSystem* fonts = &ScreenFonts();
  if (fonts != owner || cache.size() >= kMaxFonts) {
    cache.clear();
    owner = fonts;
  }
  auto& slot = cache[request];
  if (!slot) slot = fonts->CreateFont(request);
  return slot;
}

}  // namespace


TMyFont::TMyFont(const TFontSpec& request) { SetSpec(request); }

void TMyFont::SetSpec(const TFontSpec& request) {
  FFont = SharedPlatformFont(request);
  ReadMetrics();
}

void TMyFont::ReadMetrics() {
  TTextMetric m = Metrics();
  tmHeight = m.tmHeight;
  tmDescent = m.tmDescent;
  tmExternalLeading = m.tmExternalLeading;
  tmAveCharWidth = m.tmAveCharWidth;
  tmMaxCharWidth = m.tmMaxCharWidth;
  tmCharset = m.tmCharSet;
}

const TFontSpec& TMyFont::Request() const {
  static const TFontSpec kNone{};
  return FFont ? FFont->Request() : kNone;
}

TTextMetric TMyFont::Metrics() const { return FFont ? FFont->Metrics() : TTextMetric{}; }

void TMyFont::AssignToCanvas(TCanvas& canvas) const {
  canvas.SelectFont(FFont);
  canvas.SetTextCharacterExtra(CharExtra);
}

}  // namespace engine
