// The text of list markers: decimals, letters and roman numerals, and what each does with
// numbers it cannot show.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "layout/TBlock.h"

namespace engine {
namespace {

using enum ListBulletType;

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(ListMarkerText, EveryKindOfMarker) {
  struct Case {
    ListBulletType Style;
    int Number;
    const char* Text;
  };
  const Case cases[] = {
      {lbDecimal, 1, "1"},          {lbDecimal, 42, "42"},        {lbDecimal, 0, "0"},
      {lbDecimal, -3, "-3"},        {lbLowerAlpha, 1, "a"},       {lbLowerAlpha, 26, "z"},
      {lbLowerAlpha, 27, "aa"},     {lbLowerAlpha, 52, "az"},     {lbLowerAlpha, 53, "ba"},
      {lbLowerAlpha, 702, "zz"},    {lbLowerAlpha, 703, "aaa"},   {lbUpperAlpha, 3, "C"},
      {lbUpperAlpha, 28, "AB"},     {lbLowerAlpha, 0, "0"},       {lbUpperAlpha, -2, "-2"},
      {lbLowerRoman, 1, "i"},       {lbLowerRoman, 4, "iv"},      {lbLowerRoman, 9, "ix"},
      {lbLowerRoman, 14, "xiv"},    {lbLowerRoman, 20, "xx"},     {lbLowerRoman, 21, "xxi"},
      {lbLowerRoman, 40, "xl"},     {lbLowerRoman, 90, "xc"},     {lbLowerRoman, 400, "cd"},
      {lbLowerRoman, 900, "cm"},    {lbLowerRoman, 1994, "mcmxciv"}, {lbUpperRoman, 2024, "MMXXIV"},
      {lbUpperRoman, 3999, "MMMCMXCIX"}, {lbUpperRoman, 4000, "4000"}, {lbLowerRoman, 0, "0"},
      {lbLowerRoman, -7, "-7"},     {lbDisc, 3, ""},              {lbCircle, 3, ""},
      {lbSquare, 3, ""},            {lbNone, 3, ""},              {lbBlank, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Style)) + " " + std::to_string(c.Number));
    EXPECT_EQ(Narrow(ListMarkerText(c.Style, c.Number)), c.Text);
  }
}

// The value of a roman numeral read by the subtractive rule, or -1 when it is not in the
// shortest form (so that every number must have exactly one numeral).
int ReadRoman(const std::string& s) {
  auto value = [](char c) {
    switch (c) {
      case 'I': return 1; case 'V': return 5; case 'X': return 10; case 'L': return 50;
      case 'C': return 100; case 'D': return 500; case 'M': return 1000; default: return 0;
    }
  };
  int total = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    int v = value(s[i]);
    if (v == 0) return -1;
    if (i + 1 < s.size() && value(s[i + 1]) > v) {
      int next = value(s[i + 1]);
      if (next > 10 * v || (v != 1 && v != 10 && v != 100)) return -1;  // only IV IX XL XC CD CM
      total -= v;
    } else {
      total += v;
    }
  }
  for (const char* bad : {"IIII", "XXXX", "CCCC", "VV", "LL", "DD", "MMMM"})
    if (s.find(bad) != std::string::npos) return -1;
  return total;
}

TEST(ListMarkerText, RomanNumeralsFromOneTo3999AreDistinctAndReadBack) {
  std::set<std::string> seen;
  for (int n = 1; n <= 3999; ++n) {
    std::string upper = Narrow(ListMarkerText(lbUpperRoman, n));
    std::string lower = Narrow(ListMarkerText(lbLowerRoman, n));
    ASSERT_EQ(ReadRoman(upper), n) << upper;
    std::string lowered;
    for (char c : upper) lowered.push_back(static_cast<char>(c - 'A' + 'a'));
    ASSERT_EQ(lower, lowered);
    ASSERT_TRUE(seen.insert(upper).second) << upper;
  }
}

}  // namespace
}  // namespace engine
