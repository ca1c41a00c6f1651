#include "styles/TContextualRules.h"

#include <algorithm>

#include "styles/TAncestorFilter.h"
#include "styles/TStyleList.h"

namespace engine {

TCompound ParseCompound(std::u16string_view text, std::u16string& storage, bool allowChildMarker) {
  TCompound c;
  if (allowChildMarker && text.find(u'>') != std::u16string_view::npos) {
    c.DirectParent = true;
    storage.assign(text);
    std::erase(storage, u'>');
    text = storage;
  }
  std::size_t colon = text.find(u':');
  if (colon != std::u16string_view::npos) {
    c.Pseudo = text.substr(colon + 1);
    text = text.substr(0, colon);
  }
  std::size_t hash = text.find(u'#');
  if (hash != std::u16string_view::npos) {
    c.ID = text.substr(hash + 1);
    text = text.substr(0, hash);
  }
  std::size_t dot = text.find(u'.');
  if (dot != std::u16string_view::npos) {
    c.Classes = text.substr(dot + 1);
    text = text.substr(0, dot);
  }
  c.Tag = text;
  return c;
}

std::size_t SplitAncestors(std::u16string_view rest, std::array<std::u16string_view, kMaxAncestors>& parts) {
  std::size_t n = 0;
  while (!rest.empty() && n < parts.size()) {
    std::size_t space = n + 1 < parts.size() ? rest.find(u' ') : std::u16string_view::npos;
    std::u16string_view part = rest.substr(0, space);
    rest = space == std::u16string_view::npos ? std::u16string_view() : rest.substr(space + 1);
    if (space == std::u16string_view::npos)
      while (!part.empty() && part.back() == u' ') part.remove_suffix(1);
    if (part.empty()) continue;
    if (n == 0) {
      std::size_t digits = 0;
      while (digits < part.size() && part[digits] >= u'0' && part[digits] <= u'9') ++digits;
      part.remove_prefix(digits);
    }
    parts[n++] = part;
  }
  return n;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The features a rule's ancestors must have, the rarest kinds first: ids, classes, tags,
// pseudo-classes. Only the first four are kept; matching checks the rest on the way.
void CollectFilter(std::u16string_view rest, TContextualRules::TRule& rule) {
  std::array<std::u16string_view, kMaxAncestors> parts;
  rule.Ancestors = static_cast<std::uint8_t>(SplitAncestors(rest, parts));
  std::array<std::u16string, kMaxAncestors> storage;
  std::array<TCompound, kMaxAncestors> compounds;
  for (std::size_t k = 0; k < rule.Ancestors; ++k) compounds[k] = ParseCompound(parts[k], storage[k], true);
  auto add = [&rule](TFeatureKind kind, std::u16string_view text) {
    if (text.empty() || rule.FilterCount == rule.Filter.size()) return;
    std::uint32_t key = FilterKey(FeatureHash(kind, text));
    for (std::size_t i = 0; i < rule.FilterCount; ++i)
      if (rule.Filter[i] == key) return;
    rule.Filter[rule.FilterCount++] = key;
  };
  for (TFeatureKind kind : {TFeatureKind::ID, TFeatureKind::Class, TFeatureKind::Tag, TFeatureKind::Pseudo})
    for (std::size_t k = 0; k < rule.Ancestors; ++k) {
      const TCompound& c = compounds[k];
      // Each part of a compound must be one of the ancestor's own, so it is a feature the
      // ancestors must have.
      ForEachFeature(c.Tag, c.Classes, c.ID, c.Pseudo, [&](TFeatureKind k2, std::u16string_view text) {
        if (k2 == kind) add(kind, text);
      });
    }
}

// The order rules of one subject apply in; the rest of the key (its compounds) and the order
// of adding only part keys that are otherwise equal.
bool Before(const TContextualRules::TRule& a, const TContextualRules::TRule& b) {
  if (int c = TStyleList::CompareKeys(a.Subject(), b.Subject())) return c < 0;
  if (a.Count != b.Count) return a.Count < b.Count;
  if (a.Seq != b.Seq) return a.Seq < b.Seq;
  auto tail = [](const TContextualRules::TRule& r) {
    std::u16string_view t = r.Key.substr(r.SubjectLength);
    std::size_t i = 1;
    while (i < t.size() && IsDigit(t[i])) ++i;
    return t.substr(std::min(i, t.size()));
  };
  if (int c = TStyleList::CompareKeys(tail(a), tail(b))) return c < 0;
  return a.Serial < b.Serial;
}

}  // namespace

void TContextualRules::Add(std::u16string_view key, const TRuleProps* props) {
  std::size_t space = key.find(u' ');
  if (space == std::u16string_view::npos) return;
  TRule rule;
  rule.Key = key;
  rule.Props = props;
  rule.SubjectLength = static_cast<std::uint32_t>(space);
  rule.Serial = FSerial++;
  // The digits after the subject: the ancestor count (one digit for every key that can
  // match: ten compounds at most), then the sequence number.
  std::u16string_view digits = key.substr(space + 1);
  std::size_t n = 0;
  while (n < digits.size() && IsDigit(digits[n])) ++n;
  if (n > 0) rule.Count = static_cast<std::uint8_t>(digits[0] - u'0');
  for (std::size_t i = 1; i < n; ++i)
    rule.Seq = rule.Seq > (UINT32_MAX - 9) / 10 ? UINT32_MAX : rule.Seq * 10 + (digits[i] - u'0');
  CollectFilter(key.substr(space + 1), rule);
  FRules.push_back(rule);
}

void TContextualRules::Clear() {
  FRules.clear();
  FBySubject.clear();
  FSorted = 0;
  FSerial = 0;
}

void TContextualRules::Sort() const {
  if (FSorted == FRules.size()) return;
  auto middle = FRules.begin() + static_cast<std::ptrdiff_t>(FSorted);
  std::sort(middle, FRules.end(), Before);
  std::inplace_merge(FRules.begin(), middle, FRules.end(), Before);
  FSorted = FRules.size();
  for (std::size_t i = 0; i < FRules.size(); ++i)
    FRules[i].NewSubject = i == 0 || FRules[i].Subject() != FRules[i - 1].Subject();
  // Subjects equal without regard to case lie together, the rules being sorted by subject.
  FBySubject.clear();
  std::u16string folded;
  for (std::size_t i = 0; i < FRules.size();) {
    std::size_t j = i + 1;
    while (j < FRules.size() && TStyleList::CompareKeys(FRules[i].Subject(), FRules[j].Subject()) == 0) ++j;
    folded.assign(FRules[i].Subject());
    TStyleList::FoldKey(folded);
    FBySubject.emplace(folded, std::make_pair(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)));
    i = j;
  }
}

std::span<const TContextualRules::TRule> TContextualRules::Find(std::u16string_view subject) const {
  std::u16string folded(subject);
  TStyleList::FoldKey(folded);
  return FindFolded(folded);
}

std::span<const TContextualRules::TRule> TContextualRules::FindFolded(std::u16string_view foldedSubject) const {
  Sort();
  auto it = FBySubject.find(foldedSubject);
  if (it == FBySubject.end()) return {};
  return std::span<const TRule>(FRules.data() + it->second.first, it->second.second - it->second.first);
}

}  // namespace engine
