#pragma once
// A tag's attributes as the reader found them: symbol, name as written, numeric value, value
// text (bytes in the document's encoding, entities decoded) and the code page of that text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/ReaderHost.h"
#include "reader/Symb.h"
#include "reader/TFreeList.h"

namespace engine {

class TAttribute {
 public:
  TAttribute(Symb aSym, int aValue, std::string nameStr, std::string valueStr, int aCodePage)
      : Which(aSym), WhichName(std::move(nameStr)), Value(aValue), Name(std::move(valueStr)), CodePage(aCodePage) {}

  Symb Which;             // OtherAttribute when the name is not known
  std::string WhichName;  // the name as written, upper case
  int Value;              // numeric value (0 when the text is not a number; 1 for a bare BORDER)
  bool Percent = false;
  std::string Name;       // the value text
  int CodePage;
};

class TAttributeList : public TFreeList<TAttribute> {
 public:
  // Property set from the STYLE attribute (made by GetStyle), owned here.
  std::unique_ptr<TPropertiesBase> Prop;

  // First attribute with this symbol; nullptr when none.
  TAttribute* Find(Symb sy) const;
  bool Find(Symb sy, TAttribute*& t) const {
    t = Find(sy);
    return t != nullptr;
  }
  // The ID value lower-cased (cached until Clear); empty when absent.
  const std::string& GetID();
  // The class names lower-cased in canonical order, separated by dots; empty when absent.
  std::string GetClass() const;
  // The TITLE value, or empty.
  std::string GetTitle() const;
  // The STYLE attribute parsed into a new property set (replacing, and freeing, the previous
  // one), or nullptr without a STYLE attribute or without a style parser.
  TPropertiesBase* GetStyle();
  // Appends an attribute, reusing the storage of attributes freed by an earlier Clear.
  TAttribute* AddAttribute(Symb aSym, int aValue, std::string_view nameStr, std::string_view valueStr, int aCodePage);
  // One "NAME=value" line per attribute, in order.
  std::vector<std::string> CreateStringList() const;
  void Clear() override;

  // The style parser's services this list uses (borrowed), given by its reader; without them
  // STYLE attributes are ignored and classes are ordered by DefaultSortContextualItems.
  void SetStyleParser(const TStyleParserHooks* hooks) { FStyleParser = hooks; }
  const TStyleParserHooks* StyleParser() const { return FStyleParser; }

 private:
  std::string SaveID;
  bool FHaveID = false;
  // Attributes freed by Clear, kept for reuse: a document's tags would otherwise allocate
  // and free their attributes one by one.
  std::vector<std::unique_ptr<TAttribute>> FSpare;
  const TStyleParserHooks* FStyleParser = nullptr;
};

// The canonical order of a compound selector's parts (element, classes, ids, pseudo-classes),
// as used when no style parser is installed.
std::string DefaultSortContextualItems(const std::string& s);

}  // namespace engine
