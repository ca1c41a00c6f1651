#include "styles/TAncestorFilter.h"

#include <algorithm>
#include <climits>

#include "styles/TPropStack.h"
#include "styles/TProperties.h"

namespace engine {

namespace {

// 16384 counters: two per feature keep false hits rare for the few hundred different
// features of a deep document, and a counter per slot lets popping undo pushing.
constexpr std::uint32_t kFilterBits = 14;
constexpr std::uint32_t kFilterMask = (1u << kFilterBits) - 1;

}  // namespace

std::uint64_t FeatureHash(TFeatureKind kind, std::u16string_view text) {
  // FNV-1a over the kind and the text's 16-bit units, then a final mix so that both halves
  // of the result spread.
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](std::uint32_t unit) {
    h ^= unit;
    h *= 1099511628211ull;
  };
  add(static_cast<std::uint32_t>(kind) + 1);
  for (char16_t c : text) add(c);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::uint32_t FilterKey(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash & kFilterMask) |
         (static_cast<std::uint32_t>((hash >> 32) & kFilterMask) << 16);
}

TAncestorFilter::TAncestorFilter() : FCounts(std::size_t(1) << kFilterBits, 0) {}

void TAncestorFilter::Invalidate(int position) { FDirtyFrom = std::min(FDirtyFrom, std::max(position, 1)); }

bool TAncestorFilter::MayHold(std::uint32_t key) const {
  return FCounts[key & 0xFFFF] != 0 && FCounts[key >> 16] != 0;
}

std::span<const int> TAncestorFilter::PositionsUpTo(std::uint64_t hash, int at) const {
  auto it = FPositions.find(hash);
  if (it == FPositions.end()) return {};
  const std::vector<int>& all = it->second;
  return std::span<const int>(all.data(), std::upper_bound(all.begin(), all.end(), at) - all.begin());
}

void TAncestorFilter::Sync(const TPropStack& stack) {
  TruncateTo(std::min({FEnd, FDirtyFrom, std::max(stack.Count(), 1)}));
  for (int p = FEnd; p < stack.Count(); ++p) Append(*stack.GetProp(p), p);
  FDirtyFrom = INT_MAX;
}

void TAncestorFilter::Append(const TProperties& set, int position) {
  FFeaturesFrom.push_back(FFeatures.size());
  ForEachFeature(set.PropTag, set.PropClass, set.PropID, set.PropPseudo,
                 [&](TFeatureKind kind, std::u16string_view text) {
                   std::uint64_t h = FeatureHash(kind, text);
                   FFeatures.push_back(h);
                   std::uint32_t key = FilterKey(h);
                   ++FCounts[key & 0xFFFF];
                   ++FCounts[key >> 16];
                   FPositions[h].push_back(position);
                 });
  FEnd = position + 1;
}

void TAncestorFilter::TruncateTo(int position) {
  // Positions leave from the top down, so each is the last entry of its features' lists.
  while (FEnd > position) {
    --FEnd;
    std::size_t from = FFeaturesFrom.back();
    FFeaturesFrom.pop_back();
    while (FFeatures.size() > from) {
      std::uint64_t h = FFeatures.back();
      FFeatures.pop_back();
      std::uint32_t key = FilterKey(h);
      --FCounts[key & 0xFFFF];
      --FCounts[key >> 16];
      auto it = FPositions.find(h);
      it->second.pop_back();
      if (it->second.empty()) FPositions.erase(it);
    }
  }
}

}  // namespace engine
