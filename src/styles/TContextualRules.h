#pragma once
// The contextual keys of a style list, grouped by their subject (the compound before the
// first space) and, within a group, in the order their rules apply: by the number of
// ancestors the key names, then by the sequence number the list handed out, compared as a
// number. NB: the list itself orders keys as text, where "p 11011div " (the 1002nd
// contextual rule) comes before "p 110div " (the first); the keys stay as they are written,
// and matching takes this order instead.
//
// Each rule also carries up to four features (ids, classes, tags, pseudo-classes) that its
// ancestors must have, for the property stack's ancestor filter to reject it at once.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class TRuleProps;

// Hashes text for maps that views look up (transparent).
struct TTextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
};

// One compound of a contextual key, taken apart.
struct TCompound {
  std::u16string_view Tag, Classes, ID, Pseudo;
  bool DirectParent = false;  // must match the parent of the element the previous compound matched
};

// A key is cut into at most ten compounds: the subject and nine ancestors.
inline constexpr std::size_t kMaxAncestors = 9;

// Takes one compound apart: the text after the first ":" is its pseudo-class, then after the
// first "#" its id, then after the first "." its classes, and the rest its tag. With
// allowChildMarker, a ">" marks a compound that must match a direct parent; storage then
// holds the text without it.
TCompound ParseCompound(std::u16string_view text, std::u16string& storage, bool allowChildMarker);

// The compounds of a key after the subject: cut at spaces, the last of nine keeping the rest
// (so a longer selector cannot match), with the ancestor count and sequence number that lead
// the first one dropped. The space that ends every key gives no compound.
std::size_t SplitAncestors(std::u16string_view rest, std::array<std::u16string_view, kMaxAncestors>& parts);

class TContextualRules {
 public:
  struct TRule {
    std::u16string_view Key;          // the list's key (list entries never move)
    const TRuleProps* Props = nullptr;
    std::uint32_t SubjectLength = 0;  // the key's text before its first space
    std::uint32_t Seq = 0;            // the sequence number (saturated)
    std::uint32_t Serial = 0;         // order of adding, for keys otherwise equal
    std::uint8_t Count = 0;           // the ancestor count the key states
    std::uint8_t Ancestors = 0;       // compounds after the subject (0: not contextual)
    bool NewSubject = true;           // spelt otherwise than the subject of the rule before it
    std::uint8_t FilterCount = 0;
    std::array<std::uint32_t, 4> Filter{};  // FilterKey of features its ancestors must have

    std::u16string_view Subject() const { return Key.substr(0, SubjectLength); }
  };

  // A key added to the list; keys without a space are no contextual keys and are left out.
  void Add(std::u16string_view key, const TRuleProps* props);
  void Clear();
  int Count() const { return static_cast<int>(FRules.size()); }
  // The rules whose subject is subject (without regard to case), in the order they apply.
  std::span<const TRule> Find(std::u16string_view subject) const;
  // As Find, for a subject folded as the style list folds keys (TStyleList::FoldKey); found
  // by hashing. Spans of different subjects come in the order of their subjects.
  std::span<const TRule> FindFolded(std::u16string_view foldedSubject) const;

 private:
  void Sort() const;

  // NB: sorted when asked; keys added after that are sorted on their own and merged in.
  mutable std::vector<TRule> FRules;
  mutable std::size_t FSorted = 0;
  // Where the rules of each folded subject lie in FRules, made when they are sorted.
  mutable std::unordered_map<std::u16string, std::pair<std::uint32_t, std::uint32_t>, TTextHash, std::equal_to<>>
      FBySubject;
  std::uint32_t FSerial = 0;
};

}  // namespace engine
