/*
 * Connects the reader's style hooks to the parser: class-name ordering goes straight to the free
 * SortContextualItems, and a STYLE attribute's text becomes a TProperties made on the borrowed
 * context.
 */
#include "styles/StyleParserHooks.h"

#include "styles/StylePars.h"
#include "styles/TProperties.h"

namespace engine {

std::string TStyleParserServices::SortContextualItems(const std::string& s) const {
  return engine::SortContextualItems(std::string_view(s));
}

std::unique_ptr<TPropertiesBase> TStyleParserServices::ParsePropertyStr(const std::string& propertyStr,
                                                                       int codePage) const {
  auto prop = std::make_unique<TProperties>(*FContext);
  // The code page is set before the parser fills the set.
  prop->CodePage = codePage;
  engine::ParsePropertyStr(propertyStr, *prop);
  return prop;
}

// dynamic_cast yields nullptr both for nullptr and for any TPropertiesBase that is not a
// TProperties.
TProperties* AsProperties(TPropertiesBase* prop) { return dynamic_cast<TProperties*>(prop); }

}  // namespace engine
