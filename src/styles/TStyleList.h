#pragma once
// The style rules of one document: property sets stored under selector keys, kept sorted
// (case-insensitively, duplicates accepted) so that matching finds keys by binary search.
//
// FIXME: the default sheet (Initialize), storing declarations (AddModifyProp, AddDuplicate,
// ModifyLinkColor) and the owning document (MasterList) are still to come; what is here is
// the ordered store that TProperties::Combine matches against.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class TProperties;

class TStyleList {
 public:
  TStyleList();
  ~TStyleList();
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The key of entry i.
  const std::u16string& Strings(int i) const { return FItems[i].first; }
  // The property set stored under entry i.
  TProperties* Objects(int i) const { return FItems[i].second.get(); }

  // Index of the first entry whose key is not less than key; true when that key equals it
  // (without regard to case).
  bool Find(std::u16string_view key, int& index) const;
  // Adds a set under key, after any entries with the same key; the set's PropTag becomes key.
  int AddObject(std::u16string_view key, std::unique_ptr<TProperties> prop);
  // Frees every stored set and restarts the sequence numbers.
  void Clear();
  // The next sequence number for contextual selector keys, in decimal.
  std::u16string GetSeqNo();

  // Orders keys as the list does: ordinal order of the lower-cased text.
  static int CompareKeys(std::u16string_view a, std::u16string_view b);

 private:
  std::vector<std::pair<std::u16string, std::unique_ptr<TProperties>>> FItems;
  int SeqNo = 10;
};

}  // namespace engine
