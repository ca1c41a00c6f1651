#pragma once
// A fixed hash index over a table of names (tag, attribute and entity names): one hash and,
// as a rule, one comparison per look-up. For a name that stands twice, the first index wins.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TNameHash {
 public:
  template <class TNames, class TNameOf>
  TNameHash(const TNames& names, TNameOf nameOf) {
    std::size_t cap = 16;
    while (cap < names.size() * 4) cap *= 2;
    FSlots.assign(cap, {std::string_view(), -1});
    FMask = cap - 1;
    int i = 0;
    for (const auto& item : names) {
      std::string_view name = nameOf(item);
      std::size_t s = Hash(name) & FMask;
      while (FSlots[s].Index >= 0 && FSlots[s].Name != name) s = (s + 1) & FMask;
      if (FSlots[s].Index < 0) FSlots[s] = {name, i};
      ++i;
    }
  }

  // Index of name in the table, or -1.
  int Find(std::string_view name) const {
    for (std::size_t s = Hash(name) & FMask;; s = (s + 1) & FMask) {
      const TSlot& slot = FSlots[s];
      if (slot.Index < 0) return -1;
      if (slot.Name.size() == name.size() && Same(slot.Name, name)) return slot.Index;
    }
  }

 private:
  struct TSlot {
    std::string_view Name;
    int Index;
  };
  // Names are short: an inline loop beats a library call.
  static bool Same(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ^ static_cast<std::uint32_t>(s.size());
  }
  std::vector<TSlot> FSlots;
  std::size_t FMask = 0;
};

}  // namespace engine
