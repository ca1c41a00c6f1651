#pragma once
// The style rules of one document: the values each rule declares (TRuleProps) stored under
// selector keys, kept sorted (case-insensitively, duplicates accepted) so that matching finds
// keys by binary search. Initialize builds the default sheet (the look of every element no
// sheet mentions); the style-sheet parser adds the document's rules through AddModifyProp.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/DocContext.h"
#include "platform/Types.h"
#include "styles/StyleSinks.h"
#include "styles/TContextualRules.h"
#include "styles/TRuleProps.h"

namespace engine {

class TProperties;

// The document that owns a style list: the list turns on hover redrawing of its links when a
// sheet styles ":hover".
struct TStyleListMaster {
  bool LinksActive = false;
};

class TStyleList : public TStyleRuleSink {
 public:
  // Orders keys as the list does: ordinal order of the lower-cased text. Transparent, so the
  // list is searched with views.
  struct TKeyLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return CompareKeys(a, b) < 0; }
  };
  // NB: a tree rather than a sorted array, so that a sheet of many distinct selectors is
  // stored in n log n; it still finds the first key not less than a text by search.
  using TEntries = std::multimap<std::u16string, TRuleProps, TKeyLess>;
  using const_iterator = TEntries::const_iterator;

  // An empty list of the document aMasterList (which may be none) on context (borrowed; the
  // rules' colours and sizes are read for its screen).
  explicit TStyleList(TDocContext& context, TStyleListMaster* aMasterList = nullptr);
  ~TStyleList() override;
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  TDocContext& Context() const { return *FContext; }
  TStyleListMaster* MasterList = nullptr;
  // The document's base values: the entry stored under "default" by Initialize as a whole
  // property set (with the default font and character set), kept equal to that entry; owned
  // by the list. None before Initialize and after Clear.
  TProperties* DefProp = nullptr;
  // The code page of the bytes the style-sheet parser hands over (the document's).
  int SheetCodePage = CP_ACP;
  // The width of the window the document is read for (see TStyleRuleSink); kept over Clear.
  int FMediaWidth = 0;
  int MediaWidth() const override { return FMediaWidth; }
  void SetMediaWidth(int width) { FMediaWidth = width; }

  int Count() const { return static_cast<int>(FItems.size()); }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  // The first entry whose key is not less than key.
  const_iterator LowerBound(std::u16string_view key) const { return FItems.lower_bound(key); }
  // The first entry whose key is not less than key; true when that key equals it (without
  // regard to case).
  bool Find(std::u16string_view key, const_iterator& it) const;
  // The values of the first entry under key, or none.
  const TRuleProps* FindProp(std::u16string_view key) const;
  // The values of every entry under a key, in list order; foldedKey is the key as FoldKey
  // gives it. Found by hashing: matching looks up several keys for every element.
  std::span<TRuleProps* const> Rules(std::u16string_view foldedKey) const;

  // Adds the values prop under key, after any entries with the same key.
  TRuleProps* AddObject(std::u16string_view key, TRuleProps prop = {});
  // Adds a copy of prop's values under tag and returns it.
  TRuleProps* AddDuplicate(std::u16string_view tag, const TRuleProps& prop);
  // Frees every entry and restarts the sequence numbers.
  void Clear();
  // The contextual keys, grouped by subject in the order their rules apply.
  const TContextualRules& Contextual() const { return FContextual; }

  // What matching found for one identity of an element (tag, classes, id, pseudo-class): the
  // simple rules in the order they merge, then the groups of contextual rules that may fit.
  // Remembered until a rule is added, since a document repeats the same identities.
  struct TMatch {
    std::vector<const TRuleProps*> Simple;
    std::vector<std::span<const TContextualRules::TRule>> Contextual;
    // What merging the simple rules one after another leaves: the last value of each slot
    // they set, in property order. NB: a set inside a link merges them one by one instead,
    // since its link fonts follow every value in turn.
    std::vector<std::pair<int, TPropValue>> SimpleValues;
  };
  // The match remembered under identity (a text that tells identities apart), or none.
  const TMatch* FindMatch(std::u16string_view identity) const;
  // Remembers match under identity.
  const TMatch& AddMatch(std::u16string identity, TMatch match) const;
  // The next sequence number for contextual selector keys, in decimal.
  std::string GetSeqNo() override;

  // Builds the default sheet: the document's fonts, colours and margins, and the look of the
  // elements that no sheet mentions. Sets the context's DefPointSize.
  void Initialize(std::u16string_view fontName, std::u16string_view preFontName, int pointSize, TColor aColor,
                  TColor aHotSpot, TColor aVisitedColor, TColor aActiveColor, bool linkUnderline, int aCharSet,
                  int marginHeight, int marginWidth);

  // Stores one declaration of a style sheet under a selector key; unknown property names are
  // dropped. The byte form is the parser's: converted from SheetCodePage.
  void AddModifyProp(std::u16string_view selector, std::u16string_view prop, std::u16string_view value);
  void AddModifyProp(std::string_view selector, std::string_view prop, std::string_view value) override;

  // The colour of the link state pseudo ("link", "visited", "hover"), when the sheet has it.
  void ModifyLinkColor(std::u16string_view pseudo, TColor aColor);

  static int CompareKeys(std::u16string_view a, std::u16string_view b);
  // Lower-cases key in place as CompareKeys compares it: two keys compare equal exactly when
  // their folded forms are the same text.
  static void FoldKey(std::u16string& key);

 private:
  std::u16string ToText(std::string_view bytes) const;
  TRuleProps* FindEntry(std::u16string_view key);
  // DefProp takes the values of the default entry again.
  void SyncDefProp();

  TDocContext* FContext;
  TEntries FItems;
  // Every entry of FItems under its folded key, in list order.
  std::unordered_map<std::u16string, std::vector<TRuleProps*>, TTextHash, std::equal_to<>> FByKey;
  mutable std::unordered_map<std::u16string, TMatch, TTextHash, std::equal_to<>> FMatches;
  TContextualRules FContextual;
  std::unique_ptr<TProperties> FDefProp;
  TRuleProps* FDefaultEntry = nullptr;
  int SeqNo = 10;
};

}  // namespace engine
