/*
 * Looks up, normalizes and recycles a tag's attributes. Find scans in insertion order and is the
 * basis of the ID, class, title and style getters. AddAttribute takes spare objects that Clear
 * parked before falling back to a new allocation. Clear also drops the cached ID. GetClass turns a
 * class list into a dotted selector, ordered by the style parser's hooks when set, or else by
 * DefaultSortContextualItems.
 */
#include "reader/TAttribute.h"

#include <algorithm>

#include "reader/HtmlUtils.h"

namespace engine {

using enum Symb;

// A linear scan in which the first match wins, so with duplicate attributes the earliest one is
// used.
TAttribute* TAttributeList::Find(Symb sy) const {
  for (const auto& a : FItems)
    if (a->Which == sy) return a.get();
  return nullptr;
}

const std::string& TAttributeList::GetID() {
  // An absent ID is cached as empty too. Both cases are recomputed only after Clear resets
  // FHaveID.
  if (!FHaveID) {
    TAttribute* t = Find(IDSy);
    SaveID = t ? LowerAscii(t->Name) : std::string();
    FHaveID = true;
  }
  return SaveID;
}

std::string TAttributeList::GetClass() const {
  TAttribute* t = Find(ClassSy);
  if (!t) return {};
  std::string s = LowerAscii(TrimBytes(t->Name));
  // A single name is returned as it is, with no dot and no sorting.
  if (s.find_first_of(" \t\r\n") == std::string::npos) return s;
  std::string dotted;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    std::size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) > 32) ++j;
    if (j > i) dotted += "." + s.substr(i, j - i);
    i = j;
  }
  std::string sorted = FStyleParser ? FStyleParser->SortContextualItems(dotted) : DefaultSortContextualItems(dotted);
  // Strips the dot in front of the first name: ".bar.foo" becomes "bar.foo".
  if (!sorted.empty() && sorted[0] == '.') sorted.erase(0, 1);
  return sorted;
}

std::string TAttributeList::GetTitle() const {
  TAttribute* t = Find(TitleSy);
  return t ? t->Name : std::string();
}

TPropertiesBase* TAttributeList::GetStyle() {
  TAttribute* t = Find(StyleSy);
  if (!t) return nullptr;
  // The previous property set is freed even without a parser, so the result is then nullptr.
  Prop.reset();
  if (FStyleParser) Prop = FStyleParser->ParsePropertyStr(t->Name, t->CodePage);
  return Prop.get();
}

std::vector<std::string> TAttributeList::CreateStringList() const {
  std::vector<std::string> lines;
  lines.reserve(FItems.size());
  for (const auto& a : FItems) lines.push_back(a->WhichName + "=" + a->Name);
  return lines;
}

TAttribute* TAttributeList::AddAttribute(Symb aSym, int aValue, std::string_view nameStr, std::string_view valueStr,
                                         int aCodePage) {
  if (FSpare.empty()) return Add(std::make_unique<TAttribute>(aSym, aValue, std::string(nameStr), std::string(valueStr), aCodePage));
  std::unique_ptr<TAttribute> a = std::move(FSpare.back());
  FSpare.pop_back();
  a->Which = aSym;
  a->Value = aValue;
  a->WhichName.assign(nameStr);
  a->Name.assign(valueStr);
  a->CodePage = aCodePage;
  // A reused object may still carry Percent from its last use, so it is reset here.
  a->Percent = false;
  return Add(std::move(a));
}

void TAttributeList::Clear() {
  SaveID.clear();
  FHaveID = false;
  constexpr std::size_t MaxSpare = 64;
  for (auto& a : FItems)
    if (FSpare.size() < MaxSpare && a->Name.capacity() < 4096) FSpare.push_back(std::move(a));
  TFreeList<TAttribute>::Clear();
}

std::string DefaultSortContextualItems(const std::string& s) {
  // An item starts at any byte and runs on over "-", "_", digits and lower-case letters. A prefix
  // digit ranks element 0, class 1, id 2 and pseudo 3, and the stable sort compares the prefixed
  // items lower-cased. Example: "#x.b.a" gives "2#x", "1.b", "1.a", sorted to ".a.b#x".
  const auto inItem = [](char c) { return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
  std::vector<std::string> items;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i + 1;
    while (j < s.size() && inItem(s[j])) ++j;
    std::string item = s.substr(i, j - i);
    char digit = item[0] == '.' ? '1' : item[0] == '#' ? '2' : item[0] == ':' ? '3' : '0';
    items.push_back(digit + item);
    i = j;
  }
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    return LowerAscii(a) < LowerAscii(b);
  });
  std::string r;
  for (const auto& it : items) r += it.substr(1);
  return r;
}

}  // namespace engine
