/*
 * Thin helpers the form controls share: ASCII-only case-blind comparison, conversion between a
 * code page's bytes and 16-bit text, font measurement that yields 0 when there is no platform
 * font, and sizing and clamping of control extents.
 */
#include "forms/FormText.h"

#include <algorithm>

#include "reader/HtmlUtils.h"
#include "platform/Widgets.h"
#include "styles/TMyFont.h"

namespace engine {

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only A to Z are folded; bytes of 128 and up must match exactly.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::u16string ControlText(int codePage, std::string_view bytes) {
  // Empty input returns empty text without calling the converter.
  return bytes.empty() ? std::u16string() : MultibyteToWideString(codePage, bytes);
}

std::string ControlBytes(int codePage, std::u16string_view text) {
  return text.empty() ? std::string() : WideStringToMultibyte(codePage, text);
}

int FontTextHeight(const TMyFont& font) {
  const TPlatformFont* f = font.PlatformFont();
  return f ? f->TextExtent(u"A").cy : 0;
}

int FontTextWidth(const TMyFont& font, std::u16string_view text) {
  const TPlatformFont* f = font.PlatformFont();
  return f ? f->TextExtent(text).cx : 0;
}

void SizeControl(TControl& control, bool percentWidth, int waitingWidth, int width, int height) {
  // Left -4000 keeps the control off-screen; the other branch keeps its current left.
  if (percentWidth) control.SetBounds(-4000, control.Top(), waitingWidth, height);
  else control.SetBounds(control.Left(), control.Top(), width, height);
}

int ClampExtent(std::int64_t pixels) {
  // Negative values become 0 and large ones the cap, so 100000 gives 32767.
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 0, MaxControlExtent));
}

}  // namespace engine
