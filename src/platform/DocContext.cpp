#include "platform/DocContext.h"

#include <chrono>
#include <stdexcept>

#include "platform/Display.h"

namespace engine {

TDocContext::TDocContext() = default;
TDocContext::TDocContext(TFontSystem* fonts) : FFonts(fonts) {}
TDocContext::~TDocContext() = default;

std::size_t TDocContext::TSpecHash::operator()(const TFontSpec& s) const {
  std::size_t h = std::hash<std::u16string>()(s.Name);
  h = h * 31 + std::hash<int>()(s.Height);
  h = h * 31 + s.Style;
  return h * 31 + std::hash<int>()(s.CharSet);
}

TFontSystem& TDocContext::Fonts() const {
  if (!FFonts) throw std::logic_error("the document has no font system");
  return *FFonts;
}

void TDocContext::SetFonts(TFontSystem* fonts) {
  FFonts = fonts;
  FFontCache.clear();
  FRecentFonts = {};
  FFamilyMemo = {};
}

std::shared_ptr<const TPlatformFont> TDocContext::SharedFont(const TFontSpec& request) {
  // A page that asks for ever new sizes cannot grow the cache without end. NB: a page with a
  // large style sheet mixes some hundreds of faces, sizes and styles; a bound below that
  // empties the cache again and again, and each font made anew costs the toolkit a search.
  constexpr std::size_t kMaxFonts = 1024;
  // The fonts asked for last come first, without hashing the request: an element asks for
  // its font in the default character set and then in its own, and neighbours share fonts.
  // (A font answers the request it was made for.)
  for (const auto& recent : FRecentFonts)
    if (recent && recent->Request() == request) return recent;
  TFontSystem& fonts = Fonts();
  if (FFontCache.size() >= kMaxFonts) FFontCache.clear();
  auto& slot = FFontCache[request];
  if (!slot) slot = fonts.CreateFont(request);
  FRecentFonts[FRecentNext] = slot;
  FRecentNext = (FRecentNext + 1) % FRecentFonts.size();
  return slot;
}

void TDocContext::SetColorBits(int bits) {
  FColorBits = bits;
  FPalette.reset();
}

std::shared_ptr<const TPalette> TDocContext::SharedPalette() const {
  if (FColorBits <= 4 || FColorBits > 8) return nullptr;
  if (!FPalette) FPalette = MakeSharedPalette();
  return FPalette;
}

std::uint32_t TDocContext::Clock() const {
  if (FClock) return FClock();
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace engine
