// Matching an element against the style list and merging the rules that apply.

#include <algorithm>
#include <array>
#include <vector>

#include "styles/StyleUtils.h"
#include "styles/TAncestorFilter.h"
#include "styles/TContextualRules.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {

using enum PropIndices;

namespace {

bool IsFontProperty(PropIndices i) {
  switch (i) {
    case FontFamily: case FontSize: case FontStyle: case FontWeight: case TextDecoration: case LetterSpacing:
    case Color: case BackgroundColor:
      return true;
    default:
      return false;
  }
}

// True when every dot-separated class of s1 is among those of s2.
bool PartOf(std::u16string_view s1, std::u16string_view s2) {
  auto contains = [&](std::u16string_view item) {
    std::size_t start = 0;
    while (start <= s2.size()) {
      std::size_t dot = s2.find(u'.', start);
      if (dot == std::u16string_view::npos) dot = s2.size();
      if (s2.substr(start, dot - start) == item) return true;
      start = dot + 1;
    }
    return false;
  };
  std::size_t start = 0;
  while (start <= s1.size()) {
    std::size_t dot = s1.find(u'.', start);
    if (dot == std::u16string_view::npos) dot = s1.size();
    if (!contains(s1.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  return true;
}

bool FitsSet(const TCompound& c, const TProperties& set) {
  return (c.Tag.empty() || c.Tag == set.PropTag) &&
         (c.Classes.empty() || c.Classes == set.PropClass || PartOf(c.Classes, set.PropClass)) &&
         (c.ID.empty() || c.ID == set.PropID) && (c.Pseudo.empty() || c.Pseudo == set.PropPseudo);
}

// The nearest set at or below position at that fits c, found through the positions of the
// feature of c that the fewest sets have; 0 when there is none.
int NearestFit(const TCompound& c, const TPropStack& stack, const TAncestorFilter& ancestors, int at) {
  std::span<const int> best;
  bool any = false;
  bool none = false;
  ForEachFeature(c.Tag, c.Classes, c.ID, c.Pseudo, [&](TFeatureKind kind, std::u16string_view text) {
    std::span<const int> positions = ancestors.PositionsUpTo(FeatureHash(kind, text), at);
    if (positions.empty()) none = true;
    if (!any || positions.size() < best.size()) best = positions;
    any = true;
  });
  if (none) return 0;
  if (!any) return at;  // an empty compound fits any set
  for (auto it = best.rbegin(); it != best.rend(); ++it)
    if (FitsSet(c, *stack.GetProp(*it))) return *it;
  return 0;
}

}  // namespace

void TProperties::Combine(TPropStack& stack, std::u16string_view tag, std::u16string_view aClass,
                          std::u16string_view anID, std::u16string_view pseudo, std::u16string_view aTitle,
                          const TProperties* aProp) {
  const TStyleList* styles = stack.Styles;
  const int stackIndex = stack.IndexOf(this);
  std::u16string_view classes = Trim16(aClass);
  if (classes.find(u'.') != std::u16string_view::npos) {
    // Each class alone, then all of them together.
    std::vector<std::u16string_view> single;
    std::size_t start = 0;
    while (start <= classes.size()) {
      std::size_t dot = classes.find(u'.', start);
      if (dot == std::u16string_view::npos) dot = classes.size();
      if (dot > start) single.push_back(classes.substr(start, dot - start));
      start = dot + 1;
    }
    for (std::size_t k = 0; k < single.size(); ++k)
      CombineX(styles, TElement{stack, stackIndex, tag, single[k], anID, pseudo},
               k + 1 == single.size() ? aProp : nullptr);
  }
  CombineX(styles, TElement{stack, stackIndex, tag, classes, anID, pseudo}, aProp);

  PropTag = tag;
  PropClass = aClass;
  PropID = anID;
  PropPseudo = pseudo;
  if (stackIndex >= 0) stack.IdentityChanged(stackIndex);
  if (aProp != PropStyle.get()) {
    PropStyle.reset();
    if (aProp) {
      PropStyle = std::make_unique<TProperties>(*FContext);
      PropStyle->Props = aProp->Props;
      PropStyle->CodePage = aProp->CodePage;
    }
  }
  if (!aTitle.empty()) PropTitle = aTitle;
  if (pseudo == u"link") {
    if (!FIArray) FIArray = std::make_unique<TFontInfoArray>();
    CalcLinkFontInfo(stack, stackIndex);
    InLink = true;
  }
}

namespace {

// The simple rules that apply to an element of this identity, in the order that decides
// which wins: tag, class, id, each with and without the pseudo-class.
void CollectSimple(const TStyleList& styles, std::u16string_view tag, std::u16string_view aClass,
                   std::u16string_view anID, std::u16string_view pseudo, std::vector<const TRuleProps*>& into) {
  const bool noHoverVisited = pseudo.empty() || (pseudo != u"hover" && pseudo != u"visited");
  const bool hasClass = !aClass.empty(), hasID = !anID.empty(), hasPseudo = !pseudo.empty();
  std::u16string key;
  key.reserve(tag.size() + aClass.size() + anID.size() + pseudo.size() + 8);
  auto merge = [&](std::initializer_list<std::u16string_view> parts) {
    key.clear();
    for (auto part : parts) key += part;
    TStyleList::FoldKey(key);
    for (const TRuleProps* rule : styles.Rules(key)) into.push_back(rule);
  };
  if (tag == u"a" && hasPseudo) merge({u"::", pseudo});
  if (noHoverVisited) merge({tag});
  if (hasPseudo) merge({u":", pseudo});
  if (hasClass && noHoverVisited) merge({u".", aClass});
  if (hasClass && noHoverVisited) merge({tag, u".", aClass});
  if (hasPseudo) merge({tag, u":", pseudo});
  if (hasClass && hasPseudo) merge({u".", aClass, u":", pseudo});
  if (hasClass && hasPseudo) merge({tag, u".", aClass, u":", pseudo});
  if (hasID) {
    merge({u"#", anID});
    merge({tag, u"#", anID});
    if (hasClass) merge({u".", aClass, u"#", anID});
    if (hasPseudo) merge({u"#", anID, u":", pseudo});
    if (hasPseudo) merge({tag, u"#", anID, u":", pseudo});
    if (hasClass) merge({tag, u".", aClass, u"#", anID});
    merge({u".", aClass, u"#", anID, u":", pseudo});
    merge({tag, u".", aClass, u"#", anID, u":", pseudo});
  }
}

// The groups of contextual rules that may fit an element of this identity, in the order they
// apply. They are found by the three prefixes of the element: its tag, "." + its class and
// ":" + its pseudo-class. Among the keys with such a prefix only those whose subject (the text
// before the first space) is the prefix followed by the element's own class, id or
// pseudo-class can fit it; the subject is a compound in canonical order, so these are at most
// eight texts, and the list's contextual rules are grouped by subject.
void CollectContextual(const TStyleList& styles, std::u16string_view tag, std::u16string_view aClass,
                       std::u16string_view anID, std::u16string_view pseudo,
                       std::vector<std::span<const TContextualRules::TRule>>& into) {
  const TContextualRules& rules = styles.Contextual();
  if (rules.Count() == 0) return;
  // The parts a fitting subject may hold after its prefix: class, id, pseudo-class.
  std::array<std::u16string_view, 2> classes{std::u16string_view(), aClass};
  std::array<std::u16string_view, 2> ids{std::u16string_view(), anID};
  std::array<std::u16string_view, 2> pseudos{pseudo, std::u16string_view()};
  const std::size_t classCount = aClass.empty() ? 1 : 2;
  const std::size_t idCount = anID.empty() ? 1 : 2;
  const std::size_t pseudoCount = pseudo == u"link" ? 2 : 1;

  std::u16string subject;
  auto find = [&] {
    TStyleList::FoldKey(subject);
    return rules.FindFolded(subject);
  };
  // The subjects of one prefix apply in the order of their text; the list keeps the rules in
  // that order, so the groups found are taken in the order they lie there.
  std::array<std::span<const TContextualRules::TRule>, 8> found;
  auto scan = [&](std::u16string_view head, bool withClass, bool withPseudo) {
    std::size_t n = 0;
    for (std::size_t c = 0; c < (withClass ? classCount : 1); ++c)
      for (std::size_t i = 0; i < idCount; ++i)
        for (std::size_t p = 0; p < (withPseudo ? pseudoCount : 1); ++p) {
          subject.assign(head);
          if (withClass && c > 0) subject.append(u".").append(classes[c]);
          if (i > 0) subject.append(u"#").append(ids[i]);
          if (withPseudo && !pseudos[p].empty()) subject.append(u":").append(pseudos[p]);
          if (auto group = find(); !group.empty()) found[n++] = group;
        }
    auto byPlace = [](const auto& a, const auto& b) { return a.data() < b.data(); };
    std::sort(found.begin(), found.begin() + n, byPlace);
    auto same = [](const auto& a, const auto& b) { return a.data() == b.data(); };
    n = std::unique(found.begin(), found.begin() + n, same) - found.begin();
    into.insert(into.end(), found.begin(), found.begin() + n);
  };
  // The tag with any of its class, id and pseudo-class; "." + the class with its id and
  // pseudo-class; ":" + the pseudo-class alone (the canonical order puts it last).
  scan(tag, true, true);
  std::u16string head = u".";
  head += aClass;
  scan(head, false, true);
  subject = u":";
  subject += pseudo;
  if (auto group = find(); !group.empty()) into.push_back(group);
}

// The identity of an element as one text: each part after its length, so that no two
// identities give the same text.
void IdentityText(std::initializer_list<std::u16string_view> parts, std::u16string& text) {
  text.clear();
  for (std::u16string_view part : parts) {
    const std::size_t n = part.size();
    text += static_cast<char16_t>(n & 0xFFFF);
    text += static_cast<char16_t>(n >> 16);
    text += part;
  }
}

}  // namespace

void TProperties::CombineX(const TStyleList* styles, const TElement& e, const TProperties* aProp) {
  const TPropValue& size = Props[FontSize];
  double oldSize = size.IsNumber() && size.Number() > 0 ? size.Number() : FContext->DefPointSize;

  if (styles) {
    // Elements of one identity match the same rules (the contextual ones up to their
    // ancestors), so what the list holds for an identity is looked up once.
    std::u16string identity;
    IdentityText({e.Tag, e.Class, e.ID, e.Pseudo}, identity);
    const TStyleList::TMatch* match = styles->FindMatch(identity);
    if (!match) {
      TStyleList::TMatch found;
      CollectSimple(*styles, e.Tag, e.Class, e.ID, e.Pseudo, found.Simple);
      CollectContextual(*styles, e.Tag, e.Class, e.ID, e.Pseudo, found.Contextual);
      std::array<const TPropValue*, PropCount> last{};
      for (const TRuleProps* rule : found.Simple) rule->ForEachValue([&last](int i, const TPropValue& v) { last[i] = &v; });
      for (int i = 0; i < PropCount; ++i)
        if (last[i]) found.SimpleValues.emplace_back(i, *last[i]);
      match = &styles->AddMatch(std::move(identity), std::move(found));
    }
    if (InLink) {
      for (const TRuleProps* rule : match->Simple) Merge(*rule);
    } else {
      for (const auto& [i, v] : match->SimpleValues) {
        Props.V[i] = v;
        Originals[i] = true;
      }
    }
    // Contextual rules come after every simple one and override them.
    for (std::span<const TContextualRules::TRule> group : match->Contextual) MergeContextual(group, e);
  }
  if (aProp) Merge(*aProp);
  if (Props[FontSize].IsString()) Props[FontSize] = FontSizeConv(*FContext, *Props[FontSize].Text(), oldSize);
}

// Merges the rules of one subject that fit the element, in the order they apply. The scan
// stops at a rule whose subject names neither the element's tag, nor its class, nor its
// pseudo-class (a subject spelt in other case than the element's).
void TProperties::MergeContextual(std::span<const TContextualRules::TRule> rules, const TElement& e) {
  const TAncestorFilter* ancestors = nullptr;
  bool goOn = true;
  bool fits = false;
  for (const TContextualRules::TRule& rule : rules) {
    if (rule.NewSubject) {
      std::u16string unused;
      const TCompound subject = ParseCompound(rule.Subject(), unused, false);
      goOn = subject.Tag == e.Tag || subject.Classes == e.Class || subject.Pseudo == e.Pseudo;
      fits = (subject.Tag.empty() || subject.Tag == e.Tag) && (subject.Classes.empty() || subject.Classes == e.Class) &&
             (subject.ID.empty() || subject.ID == e.ID) &&
             (subject.Pseudo == e.Pseudo || (subject.Pseudo.empty() && e.Pseudo == u"link"));
    }
    if (!goOn) break;
    if (!fits || rule.Ancestors == 0) continue;  // no ancestors: merged with the simple rules
    if (!ancestors) ancestors = &e.Stack.Ancestors();
    bool mayFit = true;
    for (std::size_t i = 0; i < rule.FilterCount && mayFit; ++i) mayFit = ancestors->MayHold(rule.Filter[i]);
    if (mayFit && AncestorsFit(rule, e, *ancestors)) Merge(*rule.Props);
  }
}

// Whether the ancestors of the element fit the compounds of rule, from the parent down: each
// compound fits the nearest set below the one the compound before it fitted, or for a compound
// marked as a direct parent the set just below; the document's base set never takes part.
bool TProperties::AncestorsFit(const TContextualRules::TRule& rule, const TElement& e,
                               const TAncestorFilter& ancestors) {
  std::array<std::u16string_view, kMaxAncestors> parts;
  const std::size_t n = SplitAncestors(rule.Key.substr(rule.SubjectLength + 1), parts);
  std::array<std::u16string, kMaxAncestors> storage;
  const TPropStack& stack = e.Stack;
  int s = (e.StackIndex >= 0 ? e.StackIndex : stack.Count()) - 1;
  for (std::size_t k = 0; k < n; ++k, --s) {
    if (s < 1) return false;
    const TCompound c = ParseCompound(parts[k], storage[k], true);
    if (c.DirectParent) {
      if (!FitsSet(c, *stack.GetProp(s))) return false;
    } else {
      s = NearestFit(c, stack, ancestors, s);
      if (s < 1) return false;
    }
  }
  return true;
}

void TProperties::Merge(const TRuleProps& source) {
  source.ForEachValue([this](int i, const TPropValue& v) { MergeValue(i, v); });
}

void TProperties::Merge(const TProperties& source) {
  for (int i = 0; i < PropCount; ++i) {
    const TPropValue& v = source.Props.V[i];
    if (v.IsEmpty()) continue;
    if (i >= Ord(MarginTop) && i <= Ord(LeftPos) && v.Is(IntNull)) continue;
    MergeValue(i, v);
  }
}

void TProperties::MergeValue(int i, const TPropValue& v) {
  Props.V[i] = v;
  Originals[i] = true;
  if (InLink && IsFontProperty(PropAt(i))) UpdateLinkFonts(PropAt(i), v);
}

void TProperties::UpdateLinkFonts(PropIndices index, const TPropValue& value) {
  if (!FIArray) return;
  const std::u16string& s = value.Str();
  for (ThtFontInfo& f : FIArray->Ar) {
    switch (index) {
      case FontFamily:
        if (!s.empty()) {
          std::u16string name = ReadFontName(*FContext, s);
          if (!name.empty()) f.iName = name;
        }
        break;
      case FontSize:
        f.iSize = value.IsNumber() ? value.Number() : FontSizeConv(*FContext, s, f.iSize);
        break;
      case FontStyle:
        if (s == u"italic" || s == u"oblique") f.iStyle |= fsItalic;
        else if (s == u"normal") f.iStyle &= ~fsItalic;
        break;
      case FontWeight: {
        double n = 0;
        if (s.find(u"bold") != std::u16string::npos) f.iStyle |= fsBold;
        else if (s.find(u"normal") != std::u16string::npos) f.iStyle &= ~fsBold;
        else if ((value.IsNumber() && value.Number() >= 600) || (ReadReal(Trim16(s), n) && n >= 600)) f.iStyle |= fsBold;
        break;
      }
      case TextDecoration:
        if (s == u"underline") f.iStyle |= fsUnderline;
        else if (s == u"line-through") f.iStyle |= fsStrikeOut;
        else if (s == u"none") f.iStyle &= ~(fsUnderline | fsStrikeOut);
        break;
      case LetterSpacing:
        f.iCharExtra = value;
        break;
      case Color:
        if (value.IsInt()) f.iColor = static_cast<TColor>(value.Int());
        break;
      case BackgroundColor:
        if (value.IsInt()) f.iBgColor = static_cast<TColor>(value.Int());
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
