#include "styles/TStyleList.h"

#include <algorithm>

#include "platform/CaseMap.h"
#include "styles/TProperties.h"

namespace engine {

TStyleList::TStyleList() = default;
TStyleList::~TStyleList() { Clear(); }

namespace {
// Keys are nearly always ASCII; the full case mapping only for the rest.
inline char16_t KeyLower(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  return LowerChar16(c);
}
}  // namespace

int TStyleList::CompareKeys(std::u16string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t ca = KeyLower(a[i]);
    char16_t cb = KeyLower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool TStyleList::Find(std::u16string_view key, int& index) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), key,
                             [](const auto& item, std::u16string_view k) { return CompareKeys(item.first, k) < 0; });
  index = static_cast<int>(it - FItems.begin());
  return it != FItems.end() && CompareKeys(it->first, key) == 0;
}

int TStyleList::AddObject(std::u16string_view key, std::unique_ptr<TProperties> prop) {
  auto it = std::upper_bound(FItems.begin(), FItems.end(), key,
                             [](std::u16string_view k, const auto& item) { return CompareKeys(k, item.first) < 0; });
  if (prop) prop->PropTag = std::u16string(key);
  it = FItems.emplace(it, std::u16string(key), std::move(prop));
  return static_cast<int>(it - FItems.begin());
}

void TStyleList::Clear() {
  FItems.clear();
  SeqNo = 10;
}

std::u16string TStyleList::GetSeqNo() {
  std::string digits = std::to_string(SeqNo++);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace engine
