/*
 * Every Assign takes the next program-wide serial, which SetLast uses to tell this link's font
 * runs from those of other links.
 */
#include "reader/TUrlTarget.h"

#include "reader/TAttribute.h"

namespace engine {

void TUrlTarget::Assign(const std::string& anUrl, const std::string& aTarget, const TAttributeList& l, int aStart) {
  URL = anUrl;
  Target = aTarget;
  ID = FSequence++;
  utText.Start = aStart;
  Attr = l.CreateStringList();
}

void TUrlTarget::Clear() {
  URL.clear();
  Target.clear();
  Attr.clear();
  ID = 0;
  TabIndex = 0;
  utText = TutText{};
}

}  // namespace engine
