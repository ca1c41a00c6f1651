#pragma once
// The style parser's services to the HTML reader's attribute lists: the order of class names
// (GetClass) and the property set of a STYLE attribute (GetStyle). The program and the
// document builder install them once at start-up with InstallStyleParserHooks.

#include <memory>
#include <string>

#include "reader/ReaderHost.h"

namespace engine {

class TProperties;

class TStyleParserServices final : public TStyleParserHooks {
 public:
  // The parser's SortContextualItems.
  std::string SortContextualItems(const std::string& s) const override;
  // A new TProperties filled by the parser's ParsePropertyStr; its non-ASCII values are read
  // in the code page of the attribute.
  std::unique_ptr<TPropertiesBase> ParsePropertyStr(const std::string& propertyStr, int codePage) const override;
};

// Makes every TAttributeList use the style parser (TAttributeList::SetStyleParser with one
// shared TStyleParserServices). Calling it again changes nothing.
void InstallStyleParserHooks();

// The property set behind a TAttributeList's GetStyle result; nullptr for nullptr or for a
// set not made by the style parser.
TProperties* AsProperties(TPropertiesBase* prop);

}  // namespace engine
