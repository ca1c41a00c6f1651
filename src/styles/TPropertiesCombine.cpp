// Matching an element against the style list and merging the rules that apply.

#include <algorithm>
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

// Cuts a key at its spaces (at most nine times; the tenth compound keeps the rest); the
// ancestor count and sequence number that lead the second compound are dropped.
std::vector<std::u16string> SplitKey(std::u16string_view key) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < key.size()) {
    std::size_t space = parts.size() < 9 ? key.find(u' ', start) : std::u16string_view::npos;
    if (space == std::u16string_view::npos) space = key.size();
    if (space > start) parts.emplace_back(key.substr(start, space - start));
    start = space + 1;
  }
  if (parts.size() >= 2) {
    std::size_t digits = 0;
    while (digits < parts[1].size() && parts[1][digits] >= u'0' && parts[1][digits] <= u'9') ++digits;
    parts[1].erase(0, digits);
  }
  return parts;
}

TCompound ParseCompound(std::u16string& text, bool allowChildMarker) {
  TCompound c;
  if (allowChildMarker && text.find(u'>') != std::u16string::npos) {
    c.DirectParent = true;
    std::erase(text, u'>');
  }
  std::u16string_view rest = text;
  std::size_t colon = rest.find(u':');
  if (colon != std::u16string_view::npos) {
    c.Pseudo = rest.substr(colon + 1);
    rest = rest.substr(0, colon);
  }
  std::size_t hash = rest.find(u'#');
  if (hash != std::u16string_view::npos) {
    c.ID = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  std::size_t dot = rest.find(u'.');
  if (dot != std::u16string_view::npos) {
    c.Classes = rest.substr(dot + 1);
    rest = rest.substr(0, dot);
  }
  c.Tag = rest;
  return c;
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

void TProperties::Combine(TStyleList* styles, std::u16string_view tag, std::u16string_view aClass,
                          std::u16string_view anID, std::u16string_view pseudo, std::u16string_view aTitle,
                          TProperties* aProp) {
  int stackIndex = PropStack().IndexOf(this);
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
      CombineX(styles, tag, single[k], anID, pseudo, k + 1 == single.size() ? aProp : nullptr, stackIndex);
  }
  CombineX(styles, tag, classes, anID, pseudo, aProp, stackIndex);

  PropTag = tag;
  PropClass = aClass;
  PropID = anID;
  PropPseudo = pseudo;
  PropStyle = aProp;
  if (!aTitle.empty()) PropTitle = aTitle;
  if (pseudo == u"link") {
    if (!FIArray) FIArray = std::make_unique<TFontInfoArray>();
    CalcLinkFontInfo(styles, stackIndex);
    InLink = true;
  }
}

void TProperties::CombineX(TStyleList* styles, std::u16string_view tag, std::u16string_view aClass,
                           std::u16string_view anID, std::u16string_view pseudo, TProperties* aProp, int stackIndex) {
  const TPropValue& size = Props[FontSize];
  double oldSize = size.IsNumber() && size.Number() > 0 ? size.Number() : DefPointSize;
  bool noHoverVisited = pseudo.empty() || (pseudo != u"hover" && pseudo != u"visited");

  if (styles) {
    std::u16string t(tag), c(aClass), id(anID), ps(pseudo);
    bool hasClass = !c.empty(), hasID = !id.empty(), hasPseudo = !ps.empty();
    // Simple rules, in the order that decides which wins: tag, class, id, each with and
    // without the pseudo-class.
    if (tag == u"a" && hasPseudo) MergeItems(*styles, u"::" + ps);
    if (noHoverVisited) MergeItems(*styles, t);
    if (hasPseudo) MergeItems(*styles, u":" + ps);
    if (hasClass && noHoverVisited) MergeItems(*styles, u"." + c);
    if (hasClass && noHoverVisited) MergeItems(*styles, t + u"." + c);
    if (hasPseudo) MergeItems(*styles, t + u":" + ps);
    if (hasClass && hasPseudo) MergeItems(*styles, u"." + c + u":" + ps);
    if (hasClass && hasPseudo) MergeItems(*styles, t + u"." + c + u":" + ps);
    if (hasID) {
      MergeItems(*styles, u"#" + id);
      MergeItems(*styles, t + u"#" + id);
      if (hasClass) MergeItems(*styles, u"." + c + u"#" + id);
      if (hasPseudo) MergeItems(*styles, u"#" + id + u":" + ps);
      if (hasPseudo) MergeItems(*styles, t + u"#" + id + u":" + ps);
      if (hasClass) MergeItems(*styles, t + u"." + c + u"#" + id);
      MergeItems(*styles, u"." + c + u"#" + id + u":" + ps);
      MergeItems(*styles, t + u"." + c + u"#" + id + u":" + ps);
    }
    // Contextual rules come after every simple one and override them.
    for (const std::u16string& prefix : {t, u"." + c, u":" + ps}) {
      int i = 0;
      styles->Find(prefix, i);
      while (i < styles->Count() && StartsWithKey(styles->Strings(i), prefix) &&
             CheckForContextual(*styles, i, tag, aClass, anID, pseudo, stackIndex))
        ++i;
    }
  }
  if (aProp) Merge(*aProp);
  if (Props[FontSize].IsString()) Props[FontSize] = FontSizeConv(Props[FontSize].Str(), oldSize);
}

void TProperties::MergeItems(const TStyleList& styles, std::u16string_view key) {
  int i = 0;
  if (!styles.Find(key, i)) return;
  for (; i < styles.Count() && TStyleList::CompareKeys(styles.Strings(i), key) == 0; ++i)
    if (const TProperties* p = styles.Objects(i)) Merge(*p);
}

bool TProperties::CheckForContextual(const TStyleList& styles, int entry, std::u16string_view tag,
                                     std::u16string_view aClass, std::u16string_view anID,
                                     std::u16string_view pseudo, int stackIndex) {
  std::vector<std::u16string> parts = SplitKey(styles.Strings(entry));
  if (parts.empty()) return false;
  std::vector<TCompound> a;
  a.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) a.push_back(ParseCompound(parts[k], k > 0));
  const TCompound& subject = a[0];
  bool goOn = subject.Tag == tag || subject.Classes == aClass || subject.Pseudo == pseudo;
  if (a.size() == 1) return goOn;
  bool fits = (subject.Tag.empty() || subject.Tag == tag) && (subject.Classes.empty() || subject.Classes == aClass) &&
              (subject.ID.empty() || subject.ID == anID) &&
              (subject.Pseudo == pseudo || (subject.Pseudo.empty() && pseudo == u"link"));
  if (!fits) return goOn;
  const TProperties* rule = styles.Objects(entry);
  TPropStack& stack = PropStack();
  // Ancestors from the parent down; the document's base set never takes part.
  int from = (stackIndex >= 0 ? stackIndex : stack.Count()) - 1;
  std::size_t k = 1;
  for (int s = from; s >= 1 && k < a.size(); --s) {
    if (FitsSet(a[k], *stack.GetProp(s))) {
      if (k + 1 == a.size() && rule) Merge(*rule);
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
          std::u16string name = ReadFontName(s);
          if (!name.empty()) f.iName = name;
        }
        break;
      case FontSize:
        f.iSize = value.IsNumber() ? value.Number() : FontSizeConv(s, f.iSize);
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
