#pragma once
// What the open elements of a property stack are, for matching contextual rules. A counting
// Bloom filter of their tags, classes, ids and pseudo-classes rejects at once a rule that
// names one no open element has; for each of them the filter also keeps where on the stack it
// occurs, so that matching finds the nearest ancestor that can fit a compound without
// visiting the sets in between, and gives up where no such ancestor is left.
//
// The property stack keeps it: a set pushed on top is read when matching next asks; a set
// inserted, removed or renamed (Combine records a new tag, class, id or pseudo-class) has
// the filter read that position and those above it again.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TPropStack;
class TProperties;

// What a compound of a selector can ask of an element.
enum class TFeatureKind : std::uint8_t { Tag, Class, ID, Pseudo };

// The hash of one feature: its kind and its exact text.
std::uint64_t FeatureHash(TFeatureKind kind, std::u16string_view text);
// The two counters of the Bloom filter that a feature hash sets, packed into 32 bits.
std::uint32_t FilterKey(std::uint64_t hash);

// Calls f(kind, text) for each feature an element's set has: its tag, each of its classes,
// its id and its pseudo-class (the empty ones left out).
template <class F>
void ForEachFeature(std::u16string_view tag, std::u16string_view classes, std::u16string_view id,
                    std::u16string_view pseudo, F&& f) {
  if (!tag.empty()) f(TFeatureKind::Tag, tag);
  std::size_t start = 0;
  while (start <= classes.size()) {
    std::size_t dot = classes.find(u'.', start);
    if (dot == std::u16string_view::npos) dot = classes.size();
    if (dot > start) f(TFeatureKind::Class, classes.substr(start, dot - start));
    start = dot + 1;
  }
  if (!id.empty()) f(TFeatureKind::ID, id);
  if (!pseudo.empty()) f(TFeatureKind::Pseudo, pseudo);
}

class TAncestorFilter {
 public:
  TAncestorFilter();

  // The set at position and those above it are to be read again.
  void Invalidate(int position);
  // Reads what changed on stack since the last call: positions 1 and up (the document's base
  // set never takes part in matching).
  void Sync(const TPropStack& stack);

  // False when no set on the stack has the feature of key (FilterKey); true when one may.
  bool MayHold(std::uint32_t key) const;
  // The positions at or below at of the sets that may have the feature of hash, in
  // ascending order (a set whose feature has the same hash is among them).
  std::span<const int> PositionsUpTo(std::uint64_t hash, int at) const;

 private:
  void Append(const TProperties& set, int position);
  void TruncateTo(int position);

  std::vector<std::uint32_t> FCounts;          // the counting Bloom filter
  std::vector<std::uint64_t> FFeatures;        // the feature hashes of each position in turn
  std::vector<std::size_t> FFeaturesFrom;      // [p - 1]: where those of position p begin
  std::unordered_map<std::uint64_t, std::vector<int>> FPositions;
  int FEnd = 1;                                // positions 1 .. FEnd - 1 are read
  int FDirtyFrom = 1;                          // ... but those from here on must be read again
};

}  // namespace engine
