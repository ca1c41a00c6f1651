#pragma once
// The values one style rule declares, and only those. A document's sheets can hold a great
// many rules of a declaration or two each, so a rule keeps a short list sorted by property
// where an element's set (TProperties) holds all sixty slots. Read back, every slot answers as
// the slot of a property set that was created and then given the same declarations would:
// a value the rule does not declare is empty, IntNull in the box group and 0 for z-index.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/DocContext.h"
#include "styles/PropValue.h"

namespace engine {

class TRuleProps {
 public:
  // The value of one slot.
  const TPropValue& operator[](PropIndices index) const;
  // Sets one slot; a value equal to the created one is not kept.
  void Set(PropIndices index, const TPropValue& value);
  // A value from a style declaration, stored in the property's form (as a property set
  // stores it); context reads colours for its screen.
  void AddPropertyByIndex(const TDocContext& context, PropIndices index, std::u16string_view propValue);
  // As AddPropertyByIndex for a property name; unknown names are ignored.
  void AddPropertyByName(const TDocContext& context, std::u16string_view propName, std::u16string_view propValue);

  // Calls f(index, value) for every slot that holds a value a merge takes (neither empty nor
  // IntNull in the box group), in property order; z-index 0 included when not declared.
  template <class F>
  void ForEachValue(F&& f) const {
    bool zIndexDone = false;
    for (const TEntry& e : FEntries) {
      if (!zIndexDone && e.Index >= Ord(PropIndices::ZIndex)) {
        if (e.Index > Ord(PropIndices::ZIndex)) f(Ord(PropIndices::ZIndex), CreatedValue(PropIndices::ZIndex));
        zIndexDone = true;
      }
      if (Takes(e.Index, e.Value)) f(int(e.Index), e.Value);
    }
    if (!zIndexDone) f(Ord(PropIndices::ZIndex), CreatedValue(PropIndices::ZIndex));
  }
  // The number of slots the rule declares.
  int DeclaredCount() const { return static_cast<int>(FEntries.size()); }

  // A slot's value in a set just created: empty, IntNull for the box group, 0 for z-index.
  static const TPropValue& CreatedValue(PropIndices index);

 private:
  struct TEntry {
    TPropValue Value;
    std::uint8_t Index;
  };
  static bool Takes(int index, const TPropValue& v) {
    return !v.IsEmpty() &&
           !(index >= Ord(PropIndices::MarginTop) && index <= Ord(PropIndices::LeftPos) && v.Is(IntNull));
  }

  std::vector<TEntry> FEntries;  // sorted by Index, one per declared slot
};

}  // namespace engine
