// Matching an element against the style list and merging the rules that apply.

#include <algorithm>
#include <array>
#include <vector>

#include "styles/StyleUtils.h"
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

// One compound of a contextual key, taken apart.
struct TCompound {
  std::u16string_view Tag, Classes, ID, Pseudo;
  bool DirectParent = false;  // must match the parent of the element the previous compound matched
};

// A key is cut into at most ten compounds: the subject and nine ancestors.
constexpr std::size_t kMaxAncestors = 9;

// Takes one compound apart: the text after the first ":" is its pseudo-class, then after the
// first "#" its id, then after the first "." its classes, and the rest its tag. A ">" marks a
// compound that must match a direct parent; storage holds the text without it.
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

// The compounds of a key after the subject: cut at spaces, the last of nine keeping the rest
// (so a longer selector cannot match), with the ancestor count and sequence number that lead
// the first one dropped. The space that ends every key gives no compound.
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

bool StartsWithKey(std::u16string_view key, std::u16string_view prefix) {
  return key.size() >= prefix.size() && TStyleList::CompareKeys(key.substr(0, prefix.size()), prefix) == 0;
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

void TProperties::CombineX(const TStyleList* styles, const TElement& e, const TProperties* aProp) {
  const std::u16string_view tag = e.Tag, aClass = e.Class, anID = e.ID, pseudo = e.Pseudo;
  const TPropValue& size = Props[FontSize];
  double oldSize = size.IsNumber() && size.Number() > 0 ? size.Number() : FContext->DefPointSize;
  bool noHoverVisited = pseudo.empty() || (pseudo != u"hover" && pseudo != u"visited");

  if (styles) {
    const bool hasClass = !aClass.empty(), hasID = !anID.empty(), hasPseudo = !pseudo.empty();
    std::u16string key;
    key.reserve(tag.size() + aClass.size() + anID.size() + pseudo.size() + 8);
    auto merge = [&](std::initializer_list<std::u16string_view> parts) {
      key.clear();
      for (auto part : parts) key += part;
      MergeItems(*styles, key);
    };
    // Simple rules, in the order that decides which wins: tag, class, id, each with and
    // without the pseudo-class.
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
    // Contextual rules come after every simple one and override them.
    ScanContextual(*styles, e);
  }
  if (aProp) Merge(*aProp);
  if (Props[FontSize].IsString()) Props[FontSize] = FontSizeConv(*FContext, Props[FontSize].Str(), oldSize);
}

// The contextual rules are found by the three prefixes of the element: its tag, "." + its
// class and ":" + its pseudo-class. Among the keys with such a prefix only those whose subject
// (the text before the first space) is the prefix followed by the element's own class, id or
// pseudo-class can fit it; the subject is a compound in canonical order, so these are at
// most eight texts. Each is found by search and the keys that begin with it and a space are
// checked in list order, so matching visits the rules that name the element, not every rule
// that shares its tag.
// NB: a plain scan from the prefix would also pass every key in between (every "p.x" rule
// for a P) and could stop early at an unrelated key such as "p-x", skipping rules that fit.
void TProperties::ScanContextual(const TStyleList& styles, const TElement& e) {
  const std::u16string_view tag = e.Tag, aClass = e.Class, anID = e.ID, pseudo = e.Pseudo;
  // The parts a fitting subject may hold after its prefix: class, id, pseudo-class.
  std::array<std::u16string_view, 2> classes{std::u16string_view(), aClass};
  std::array<std::u16string_view, 2> ids{std::u16string_view(), anID};
  std::array<std::u16string_view, 2> pseudos{pseudo, std::u16string_view()};
  const std::size_t classCount = aClass.empty() ? 1 : 2;
  const std::size_t idCount = anID.empty() ? 1 : 2;
  const std::size_t pseudoCount = pseudo == u"link" ? 2 : 1;

  std::array<std::u16string, 8> subjects;
  auto visit = [&](std::u16string_view subject) {
    for (auto it = styles.LowerBound(subject); it != styles.end() && StartsWithKey(it->first, subject); ++it)
      if (!CheckForContextual(it->first, it->second.get(), e)) break;
  };
  auto scan = [&](std::u16string_view head, bool withClass, bool withPseudo) {
    std::size_t n = 0;
    for (std::size_t c = 0; c < (withClass ? classCount : 1); ++c)
      for (std::size_t i = 0; i < idCount; ++i)
        for (std::size_t p = 0; p < (withPseudo ? pseudoCount : 1); ++p) {
          std::u16string& s = subjects[n++];
          s.assign(head);
          if (withClass && c > 0) s.append(u".").append(classes[c]);
          if (i > 0) s.append(u"#").append(ids[i]);
          if (withPseudo && !pseudos[p].empty()) s.append(u":").append(pseudos[p]);
          s += u' ';
        }
    std::sort(subjects.begin(), subjects.begin() + n,
              [](const std::u16string& a, const std::u16string& b) { return TStyleList::CompareKeys(a, b) < 0; });
    n = std::unique(subjects.begin(), subjects.begin() + n,
                    [](const std::u16string& a, const std::u16string& b) { return TStyleList::CompareKeys(a, b) == 0; }) -
        subjects.begin();
    for (std::size_t k = 0; k < n; ++k) visit(subjects[k]);
  };
  // The tag with any of its class, id and pseudo-class; "." + the class with its id and
  // pseudo-class; ":" + the pseudo-class alone (the canonical order puts it last).
  scan(tag, true, true);
  std::u16string head = u".";
  head += aClass;
  scan(head, false, true);
  head = u":";
  head += pseudo;
  head += u' ';
  visit(head);
}

void TProperties::MergeItems(const TStyleList& styles, std::u16string_view key) {
  TStyleList::const_iterator it;
  if (!styles.Find(key, it)) return;
  for (; it != styles.end() && TStyleList::CompareKeys(it->first, key) == 0; ++it)
    if (const TProperties* p = it->second.get()) Merge(*p);
}

bool TProperties::CheckForContextual(std::u16string_view key, const TProperties* rule, const TElement& e) {
  const std::u16string_view tag = e.Tag, aClass = e.Class, anID = e.ID, pseudo = e.Pseudo;
  std::size_t space = key.find(u' ');
  std::u16string unused;
  const TCompound subject = ParseCompound(key.substr(0, space), unused, false);
  bool goOn = subject.Tag == tag || subject.Classes == aClass || subject.Pseudo == pseudo;
  std::array<std::u16string_view, kMaxAncestors> parts;
  std::size_t ancestors = space == std::u16string_view::npos ? 0 : SplitAncestors(key.substr(space + 1), parts);
  if (ancestors == 0) return goOn;  // not contextual: merged with the simple rules
  bool fits = (subject.Tag.empty() || subject.Tag == tag) && (subject.Classes.empty() || subject.Classes == aClass) &&
              (subject.ID.empty() || subject.ID == anID) &&
              (subject.Pseudo == pseudo || (subject.Pseudo.empty() && pseudo == u"link"));
  if (!fits) return goOn;
  std::array<std::u16string, kMaxAncestors> storage;
  std::array<TCompound, kMaxAncestors> a;
  for (std::size_t k = 0; k < ancestors; ++k) a[k] = ParseCompound(parts[k], storage[k], true);
  const TPropStack& stack = e.Stack;
  // Ancestors from the parent down; the document's base set never takes part.
  int from = (e.StackIndex >= 0 ? e.StackIndex : stack.Count()) - 1;
  std::size_t k = 0;
  for (int s = from; s >= 1 && k < ancestors; --s) {
    if (FitsSet(a[k], *stack.GetProp(s))) {
      if (k + 1 == ancestors && rule) Merge(*rule);
      ++k;
    } else if (a[k].DirectParent) {
      break;
    }
  }
  return goOn;
}

void TProperties::Merge(const TProperties& source) {
  for (int i = 0; i < PropCount; ++i) {
    const TPropValue& v = source.Props.V[i];
    if (v.IsEmpty()) continue;
    if (i >= Ord(MarginTop) && i <= Ord(LeftPos) && v.Is(IntNull)) continue;
    Props.V[i] = v;
    Originals[i] = true;
    if (InLink && IsFontProperty(PropAt(i))) UpdateLinkFonts(PropAt(i), v);
  }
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
