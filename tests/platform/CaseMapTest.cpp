#include <gtest/gtest.h>

#include "platform/CaseMap.h"

namespace engine {
namespace {

TEST(CaseMap, MapsLatinGreekAndCyrillicAndLeavesTheRest) {
  struct Case { std::u16string_view lower, upper; };
  const Case cases[] = {
      {u"table", u"TABLE"},
      {u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
      {u"\u03B1\u03B2", u"\u0391\u0392"},
      {u"\u0436", u"\u0416"},
      {u"123-_ \u4E2D", u"123-_ \u4E2D"},
  };
  // Each pair is mapped both ways, so lowering must undo uppercasing for these strings.
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase16(c.lower), c.upper);
    EXPECT_EQ(LowerCase16(c.upper), c.lower);
  }
}

TEST(CaseMap, SurrogatesAndOneWayMappingsStayOneCodeUnit) {
  std::u16string emoji = u"\U0001F600";
  EXPECT_EQ(UpperCase16(emoji), emoji);
  EXPECT_EQ(UpperChar16(u'\u00DF'), u'\u00DF');  // sharp s has no single-unit upper case
  EXPECT_EQ(LowerChar16(u'\u0130'), u'i');       // dotted capital I
}

}  // namespace
}  // namespace engine
