/*
 * Shared measuring for every platform font, built on the subclass's Advances, plus a case-blind
 * family look-up over InstalledFamilies.
 */
#include "platform/Font.h"

#include "platform/CaseMap.h"
#include "platform/Utf16.h"

namespace engine {
TSize TPlatformFont::TextExtent(std::u16string_view text, int charExtra) const {
  std::vector<int> advances;
  Advances(text, advances);
  int width = 0;
  for (std::size_t i = 0; i < advances.size(); ++i) {
    width += advances[i];
    // The low half of a surrogate pair gets no extra, so a pair takes charExtra once: "ab" with
    // advances 7 and 7 and charExtra 2 is 18 wide.
    if (!EndsSurrogatePair(text, i)) width += charExtra;
  }
  return TSize{width, Metrics().tmHeight};
}

int TPlatformFont::FitCount(std::u16string_view text, int maxWidth, int charExtra, std::vector<int>* extents) const {
  std::vector<int> advances;
  Advances(text, advances);
  if (extents) extents->assign(advances.size(), 0);
  int width = 0;
  int fit = 0;
  bool stillFits = true;
  for (std::size_t i = 0; i < advances.size(); ++i) {
    width += advances[i];
    if (!EndsSurrogatePair(text, i)) width += charExtra;
    if (extents) (*extents)[i] = width;
    // Once a character overflows, stillFits stays false, so a later zero-width character cannot
    // raise the count. With maxWidth 12, advances 5,5,5 and charExtra 1, the widths are 6, 12 and
    // 18, so fit is 2.
    if (stillFits && width <= maxWidth) fit = static_cast<int>(i) + 1;
    else stillFits = false;
    if (!stillFits && !extents) break;
  }
  return fit;
}

bool TFontSystem::IsInstalled(std::u16string_view family) const {
  auto sameName = [family](std::u16string_view f) {
    // Only strings of equal length can match; each code unit is compared after LowerChar16.
    if (f.size() != family.size()) return false;
    for (std::size_t i = 0; i < f.size(); ++i)
      if (LowerChar16(f[i]) != LowerChar16(family[i])) return false;
    return true;
  };
  for (const auto& f : InstalledFamilies())
    if (sameName(f)) return true;
  return false;
}

}  // namespace engine
