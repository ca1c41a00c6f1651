#pragma once
// The style parser's services to the HTML reader's attribute lists: the order of class names
// (GetClass) and the property set of a STYLE attribute (GetStyle). The document builder gives
// one to the reader of each document it reads with styles.

#include <memory>
#include <string>

#include "platform/DocContext.h"
#include "reader/ReaderHost.h"

namespace engine {

class TProperties;

class TStyleParserServices final : public TStyleParserHooks {
 public:
  // Services for a document on context (borrowed): its STYLE sets are made there.
  explicit TStyleParserServices(TDocContext& context) : FContext(&context) {}

  // The parser's SortContextualItems.
  std::string SortContextualItems(const std::string& s) const override;
  // A new TProperties filled by the parser's ParsePropertyStr; its non-ASCII values are read
  // in the code page of the attribute.
  std::unique_ptr<TPropertiesBase> ParsePropertyStr(const std::string& propertyStr, int codePage) const override;

 private:
  TDocContext* FContext;
};

// The property set behind a TAttributeList's GetStyle result; nullptr for nullptr or for a
// set not made by the style parser.
TProperties* AsProperties(TPropertiesBase* prop);

}  // namespace engine
