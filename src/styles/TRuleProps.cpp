#include "styles/TRuleProps.h"

#include <algorithm>

#include "styles/StoreDeclaration.h"

namespace engine {

using enum PropIndices;

// The box group is every index from MarginTop to LeftPos in enum order. Each slot in that group
// answers IntNull. The values are function statics, so the returned reference outlives the call.
const TPropValue& TRuleProps::CreatedValue(PropIndices index) {
  static const TPropValue empty;
  static const TPropValue intNull(IntNull);
  static const TPropValue zero(0);
  if (index >= MarginTop && index <= LeftPos) return intNull;
  return index == ZIndex ? zero : empty;
}

// Binary search over FEntries, which stays sorted by Index. An undeclared slot reads exactly like
// one declared with its created value.
const TPropValue& TRuleProps::operator[](PropIndices index) const {
  auto it = std::lower_bound(FEntries.begin(), FEntries.end(), Ord(index),
                             [](const TEntry& e, int i) { return e.Index < i; });
  return it != FEntries.end() && it->Index == Ord(index) ? it->Value : CreatedValue(index);
}

void TRuleProps::Set(PropIndices index, const TPropValue& value) {
  auto it = std::lower_bound(FEntries.begin(), FEntries.end(), Ord(index),
                             [](const TEntry& e, int i) { return e.Index < i; });
  const bool held = it != FEntries.end() && it->Index == Ord(index);
  // Setting a slot back to its created value erases its entry, so DeclaredCount counts only slots
  // that differ from a fresh set.
  if (value == CreatedValue(index)) {
    if (held) FEntries.erase(it);
  } else if (held) {
    it->Value = value;
  } else {
    // Inserting at the lower bound keeps FEntries sorted. The index is stored in one byte, so
    // property indices must stay below 256.
    FEntries.insert(it, TEntry{value, static_cast<std::uint8_t>(Ord(index))});
  }
}

void TRuleProps::AddPropertyByIndex(const TDocContext& context, PropIndices index, std::u16string_view propValue) {
  // Every slot StoreDeclaration yields goes through Set, so created values are dropped here too.
  StoreDeclaration(context, index, propValue, [this](PropIndices i, const TPropValue& v) { Set(i, v); });
}

void TRuleProps::AddPropertyByName(const TDocContext& context, std::u16string_view propName,
                                   std::u16string_view propValue) {
  PropIndices index;
  if (FindPropIndex(propName, index)) AddPropertyByIndex(context, index, propValue);
}

}  // namespace engine
