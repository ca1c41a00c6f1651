/*
 * Keeps a document's rules in a case-insensitive multimap. Each add also registers the rule in the
 * contextual index and the folded-key hash, and clears the match cache. Initialize clears the
 * list, then builds the default sheet. DefProp is kept as a full property-set copy of the
 * "default" entry through SyncDefProp. AddModifyProp edits the first entry under a selector, or
 * adds one, and passes link colours on to the "::" link-state entries. The byte overload first
 * converts the parser's text.
 */
#include "styles/TStyleList.h"

#include <algorithm>

#include "platform/CaseMap.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using enum PropIndices;

namespace {

// How many identities the list remembers the matches of at most.
constexpr std::size_t kMaxMatches = 4096;

// Keys are nearly always ASCII; the full case mapping only for the rest.
inline char16_t KeyLower(char16_t c) {
  // Only 'A' to 'Z' shift by 32 here, e.g. 'Q' (0x51) becomes 'q' (0x71). Other ASCII is returned
  // as is.
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  return LowerChar16(c);
}


}  // namespace

TStyleList::TStyleList(TDocContext& context, TStyleListMaster* aMasterList)
    : MasterList(aMasterList), FContext(&context) {}
// Clear drops DefProp and every entry before the members go.
TStyleList::~TStyleList() { Clear(); }

// Compares character by character after KeyLower. When one key is a prefix of the other, the
// shorter sorts first: "P" equals "p", and "p" sorts before "pre".
int TStyleList::CompareKeys(std::u16string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t ca = KeyLower(a[i]);
    char16_t cb = KeyLower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void TStyleList::FoldKey(std::u16string& key) {
  for (char16_t& c : key) c = KeyLower(c);
}

// An unknown key gives an empty span. The span views a vector in FByKey, so a later AddObject
// under the same key or a Clear can invalidate it.
std::span<TRuleProps* const> TStyleList::Rules(std::u16string_view foldedKey) const {
  auto it = FByKey.find(foldedKey);
  if (it == FByKey.end()) return {};
  return it->second;
}

const TStyleList::TMatch* TStyleList::FindMatch(std::u16string_view identity) const {
  auto it = FMatches.find(identity);
  return it != FMatches.end() ? &it->second : nullptr;
}

// At 4096 remembered identities the whole cache is dropped before inserting. insert_or_assign
// replaces an identity already held. The returned reference lasts until the cache is next cleared.
const TStyleList::TMatch& TStyleList::AddMatch(std::u16string identity, TMatch match) const {
  // NB: ids make many identities that occur once; starting afresh now and then keeps a long
  // document from piling them up.
  if (FMatches.size() >= kMaxMatches) FMatches.clear();
  return FMatches.insert_or_assign(std::move(identity), std::move(match)).first->second;
}

// A multimap's lower_bound lands on the first of equal keys, so Find and FindProp give the
// earliest entry added under a key.
bool TStyleList::Find(std::u16string_view key, const_iterator& it) const {
  it = FItems.lower_bound(key);
  return it != FItems.end() && CompareKeys(it->first, key) == 0;
}

const TRuleProps* TStyleList::FindProp(std::u16string_view key) const {
  const_iterator it;
  return Find(key, it) ? &it->second : nullptr;
}

// front() is the earliest entry under the key. A vector in FByKey is never empty, because
// AddObject creates it and pushes at once.
TRuleProps* TStyleList::FindEntry(std::u16string_view key) {
  std::u16string folded(key);
  FoldKey(folded);
  auto it = FByKey.find(std::u16string_view(folded));
  return it != FByKey.end() ? it->second.front() : nullptr;
}

// The key passed to FContextual and the pointers stored in FByKey point into the map's node, which
// stays put. The match cache is cleared because a new rule can change any match.
TRuleProps* TStyleList::AddObject(std::u16string_view key, TRuleProps prop) {
  // A multimap puts an equal key after those already there; its entries never move.
  auto it = FItems.emplace(std::u16string(key), std::move(prop));
  FContextual.Add(it->first, &it->second);
  FMatches.clear();
  std::u16string folded(key);
  FoldKey(folded);
  FByKey[std::move(folded)].push_back(&it->second);
  return &it->second;
}

TRuleProps* TStyleList::AddDuplicate(std::u16string_view tag, const TRuleProps& prop) { return AddObject(tag, prop); }

void TStyleList::Clear() {
  // DefProp and FDefaultEntry are cleared first and FItems last. Every other member points into
  // something freed here, so none of them can dangle. FMediaWidth is left as it is.
  DefProp = nullptr;
  FDefProp.reset();
  FDefaultEntry = nullptr;
  FContextual.Clear();
  FByKey.clear();
  FMatches.clear();
  FItems.clear();
  SeqNo = 10;
}

// Returns the current number, then counts on: the first call after Clear gives "10".
std::string TStyleList::GetSeqNo() { return std::to_string(SeqNo++); }

// The key is "::" plus pseudo, e.g. "hover" gives "::hover". Only the first entry under that key
// is changed. A missing entry is ignored.
void TStyleList::ModifyLinkColor(std::u16string_view pseudo, TColor aColor) {
  std::u16string key = u"::";
  key += pseudo;
  if (TRuleProps* p = FindEntry(key)) p->Set(Color, static_cast<int>(aColor));
}

void TStyleList::SyncDefProp() {
  if (!FDefProp || !FDefaultEntry) return;
  // Copies all PropCount slots. An undeclared slot reads as its created value, so DefProp mirrors
  // the entry in full.
  for (int i = 0; i < PropCount; ++i) FDefProp->Props.V[i] = (*FDefaultEntry)[PropAt(i)];
}

void TStyleList::Initialize(std::u16string_view fontName, std::u16string_view preFontName, int pointSize,
                            TColor aColor, TColor aHotSpot, TColor aVisitedColor, TColor aActiveColor,
                            bool linkUnderline, int aCharSet, int marginHeight, int marginWidth) {
  // Clearing first lets a second Initialize replace the default sheet rather than add to it.
  Clear();
  FContext->DefPointSize = pointSize;
  auto add = [this](std::u16string_view key) { return AddObject(key); };
  auto setBoth = [](TRuleProps* p, PropIndices a, PropIndices b, TPropValue v) {
    p->Set(a, v);
    p->Set(b, v);
  };

  TRuleProps* p = add(u"default");
  p->Set(FontFamily, fontName);
  p->Set(FontSize, pointSize);
  p->Set(FontStyle, u"none");
  p->Set(FontWeight, u"normal");
  p->Set(TextAlign, u"left");
  p->Set(TextDecoration, u"none");
  p->Set(TextTransform, 0);
  p->Set(WordWrap, u"normal");
  p->Set(FontVariant, u"normal");
  p->Set(Color, static_cast<int>(aColor));
  setBoth(p, MarginTop, MarginBottom, marginHeight);
  setBoth(p, MarginLeft, MarginRight, marginWidth);
  p->Set(Visibility, 2);
  p->Set(LetterSpacing, 0);
  // FDefaultEntry and DefProp must both be set before SyncDefProp, which does nothing while either
  // is missing.
  FDefaultEntry = p;
  FDefProp = std::make_unique<TProperties>(*FContext);
  FDefProp->PropTag = u"default";
  FDefProp->DefFontname = fontName;
  FDefProp->Charset = aCharSet;
  DefProp = FDefProp.get();
  SyncDefProp();

  // The link-state colours go through the context's PaletteRelative before they are stored.
  p = add(u"::link");
  p->Set(Color, static_cast<int>(FContext->PaletteRelative(aHotSpot)));
  p->Set(TextDecoration, linkUnderline ? u"underline" : u"none");
  add(u"::visited")->Set(Color, static_cast<int>(FContext->PaletteRelative(aVisitedColor)));
  add(u"::hover")->Set(Color, static_cast<int>(FContext->PaletteRelative(aActiveColor)));
  add(u"null");

  p = add(u"pre");
  p->Set(FontFamily, preFontName);
  // Stored as a double: pointSize 12 gives 10.0, and 9 gives 7.5.
  p->Set(FontSize, pointSize * 10.0 / 12);
  p->Set(FontStyle, u"none");
  p->Set(FontWeight, u"normal");
  p->Set(TextDecoration, u"none");

  setBoth(add(u"p"), MarginTop, MarginBottom, AutoParagraph);
  // A P inside a PRE, in the parser's key form: one ancestor, sequence number 1.
  add(u"p 11pre")->Set(MarginTop, 0);

  static constexpr std::u16string_view ListStr[] = {u"ul", u"ol", u"menu", u"dir", u"dl", u"dd", u"blockquote"};
  // Trace: "ul", "ol", "menu" and "dir" get padding 35, the blank bullet and AutoParagraph
  // margins. "dd" keeps only the shared values. "dl" drops padding and left margin and gets no
  // bullets. "blockquote" gets AutoParagraph above and 14 below.
  for (std::u16string_view key : ListStr) {
    // What the seven share, then their own.
    p = add(key);
    p->Set(PaddingLeft, 35);
    setBoth(p, MarginTop, MarginBottom, 0);
    if (key == u"dl") {
      p->Set(PaddingLeft, 0);
      p->Set(MarginLeft, 0);
      p->Set(ListStyleType, u"none");
    } else if (key == u"blockquote") {
      p->Set(MarginTop, AutoParagraph);
      p->Set(MarginBottom, 14);
    } else if (key != u"dd") {
      p->Set(ListStyleType, u"blank");
      setBoth(p, MarginTop, MarginBottom, AutoParagraph);
    }
  }

  p = add(u"code");
  p->Set(FontFamily, preFontName);
  p->Set(FontSize, u"0.833em");
  // Each duplicate is a copy of p's values as they are now; later changes to "code" do not reach
  // "tt".
  for (auto key : {u"tt", u"kbd", u"samp"}) AddDuplicate(key, *p);

  p = add(u"b");
  p->Set(FontWeight, u"bold");
  for (auto key : {u"strong", u"th"}) AddDuplicate(key, *p);

  p = add(u"sup");
  p->Set(FontSize, u"75%");
  p->Set(VerticalAlign, u"super");
  p = add(u"sub");
  p->Set(FontSize, u"75%");
  p->Set(VerticalAlign, u"sub");
  add(u"big")->Set(FontSize, u"1.25em");
  add(u"small")->Set(FontSize, u"0.75em");
  add(u"table")->Set(TextAlign, u"none");

  p = add(u"i");
  p->Set(FontStyle, u"italic");
  for (auto key : {u"em", u"cite", u"var", u"address"}) AddDuplicate(key, *p);

  add(u"u")->Set(TextDecoration, u"underline");
  p = add(u"s");
  p->Set(TextDecoration, u"line-through");
  AddDuplicate(u"strike", *p);

  p = add(u"center");
  p->Set(TextAlign, u"center");
  AddDuplicate(u"caption", *p);

  p = add(u"input");
  p->Set(FontFamily, u"Arial Unicode MS, Arial");
  p->Set(FontSize, u"10pt");
  p->Set(FontStyle, u"none");
  p->Set(FontWeight, u"normal");
  p->Set(TextAlign, u"left");
  p->Set(TextDecoration, u"none");
  p->Set(Color, static_cast<int>(aColor));
  AddDuplicate(u"select", *p);
  // Only textarea's copy takes the pre font, and only when IsWin9x is false. "select" keeps the
  // input font.
  TRuleProps* textArea = AddDuplicate(u"textarea", *p);
  if (!IsWin9x) textArea->Set(FontFamily, preFontName);

  p = add(u"hr");
  setBoth(p, MarginLeft, MarginRight, 0);
  setBoth(p, MarginTop, MarginBottom, 10);

  static constexpr int HeadSize[] = {24, 18, 14, 12, 10, 8};
  for (int h = 0; h < 6; ++h) {
    std::u16string key = u"h";
    key += char16_t(u'1' + h);
    p = add(key);
    // The size scales the table by pointSize/12: at 12 points h1 is 24 and h6 is 8, at 10 points
    // h1 is 20.
    p->Set(FontSize, static_cast<double>(pointSize) / 12 * HeadSize[h]);
    setBoth(p, MarginTop, MarginBottom, 19);
    p->Set(FontWeight, u"bold");
  }
}

// An unknown property returns before any entry is looked up or created. A new selector is filled
// in a local TRuleProps and moved in once complete.
void TStyleList::AddModifyProp(std::u16string_view selector, std::u16string_view prop, std::u16string_view value) {
  PropIndices index;
  if (!FindPropIndex(prop, index)) return;
  TRuleProps* target = FindEntry(selector);
  TRuleProps fresh;
  const bool isNew = target == nullptr;
  if (isNew) target = &fresh;
  if (index == Color) {
    // Unlike an element's own value, a rule's colour that is no colour is dropped.
    TColor color = 0;
    if (ColorFromString(*FContext, value, false, color)) {
      // A ":link" colour is also given to the "::hover" and "::visited" entries, and a ":visited"
      // colour to "::hover".
      if (selector == u":link") {
        ModifyLinkColor(u"hover", color);
        ModifyLinkColor(u"visited", color);
      } else if (selector == u":visited") {
        ModifyLinkColor(u"hover", color);
      }
      target->Set(Color, static_cast<int>(color));
    }
  } else {
    target->AddPropertyByIndex(*FContext, index, value);
  }
  if (isNew) AddObject(selector, std::move(fresh));
  else if (target == FDefaultEntry) SyncDefProp();
  if (MasterList && selector.find(u":hover") != std::u16string_view::npos) MasterList->LinksActive = true;
  // A rule for A also styles the link state.
  if (selector == u"a") AddModifyProp(u"::link", prop, value);
}

std::u16string TStyleList::ToText(std::string_view bytes) const {
  // All-ASCII text is widened one byte per character; anything else is decoded from SheetCodePage.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::u16string(bytes.begin(), bytes.end());
  return MultiByteToWide(SheetCodePage, bytes);
}

void TStyleList::AddModifyProp(std::string_view selector, std::string_view prop, std::string_view value) {
  AddModifyProp(ToText(selector), ToText(prop), ToText(value));
}

}  // namespace engine
