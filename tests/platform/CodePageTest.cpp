#include <gtest/gtest.h>

#include <map>

#include "platform/CodePage.h"

namespace engine {
namespace {

struct RoundTripCase {
  int codePage;
  std::string bytes;
  std::u16string text;
};

// One characteristic character (or word) for every supported code page, both ways.
TEST(CodePage, EachCodePageRoundTrips) {
  const RoundTripCase cases[] = {
      {874, "\xA1", u"\u0E01"},
      {932, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
      {932, "\x82\xA0\xB1", u"\u3042\uFF71"},  // hiragana a, half-width katakana a
      {932, "\x95\x5C", u"\u8868"},            // a trail byte that is a backslash in ASCII
      {936, "\xD6\xD0", u"\u4E2D"},
      {949, "\xC7\xD1", u"\uD55C"},
      {950, "\xA4\xA4", u"\u4E2D"},
      {1250, "\x8A", u"\u0160"},
      {1251, "\xC0", u"\u0410"},
      {1252, "\x80\xE9\x9F", u"\u20AC\u00E9\u0178"},
      {1253, "\xC1", u"\u0391"},
      {1254, "\xD0", u"\u011E"},
      {1255, "\xE0", u"\u05D0"},
      {1256, "\xC7", u"\u0627"},
      {1257, "\xC0", u"\u0104"},
      {1258, "\xD0", u"\u0110"},
      {1361, "\xD0\x65", u"\uD55C"},
      {28592, "\xA1\xB1", u"\u0104\u0105"},
      {CP_UTF8, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
      {CP_ACP, "\x80", u"\u20AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(MultiByteToWide(c.codePage, c.bytes), c.text);
    EXPECT_EQ(WideToMultiByte(c.codePage, c.text), c.bytes);
    EXPECT_EQ(MultiByteToWide(c.codePage, "plain ASCII"), u"plain ASCII");
  }
}

// Every byte that a single-byte code page decodes to a character encodes back to itself (the
// first such byte where two give the same character); characters the code page lacks, and
// the replacement character, become question marks.
TEST(CodePage, EveryByteOfASingleByteCodePageConvertsBack) {
  for (int cp : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 28592}) {
    SCOPED_TRACE(cp);
    std::map<char16_t, int> firstByte;
    for (int b = 0; b < 256; ++b) {
      std::u16string w = MultiByteToWide(cp, std::string(1, static_cast<char>(b)));
      ASSERT_EQ(w.size(), 1u) << b;
      if (w[0] != u'\uFFFD') firstByte.emplace(w[0], b);
    }
    for (const auto& [c, b] : firstByte)
      EXPECT_EQ(WideToMultiByte(cp, std::u16string(1, c)), std::string(1, static_cast<char>(b))) << int(c);
    EXPECT_EQ(WideToMultiByte(cp, u"\uFFFD\u4E2D\uFFFF"), "???");
  }
}

TEST(CodePage, UndecodableBytesBecomeReplacementsAndTextGoesOn) {
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "a\xC3(b"), u"a\uFFFD(b");
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "\xC0\xAF"), u"\uFFFD\uFFFD");        // overlong
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "x\xE2\x82"), u"x\uFFFD\uFFFD");       // cut off at the end
  EXPECT_EQ(MultiByteToWide(932, "a\x82"), u"a\uFFFD");                   // lead byte at the end
  EXPECT_EQ(MultiByteToWide(1252, "\x81"), u"\u0081");                    // a hole of 1252
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(WideToMultiByte(1252, u"a\u4E2Db"), "a?b");
  EXPECT_EQ(WideToMultiByte(932, u"\u0410\u3042"), "\x84\x40\x82\xA0");   // Cyrillic exists in 932
  EXPECT_EQ(WideToMultiByte(1251, u"\U0001F600"), "?");
  EXPECT_EQ(WideToMultiByte(CP_UTF8, u"\xD800z"), "\xEF\xBF\xBDz");         // lone surrogate
}

TEST(CodePage, NextCharacterStepKeepsDoubleByteCharactersTogether) {
  const std::string sjis = "a\x95\x5C" "b\x82";
  EXPECT_EQ(CharNextEx(932, sjis, 0), 1u);
  EXPECT_EQ(CharNextEx(932, sjis, 1), 3u);  // lead byte takes its 0x5C trail byte along
  EXPECT_EQ(CharNextEx(932, sjis, 3), 4u);
  EXPECT_EQ(CharNextEx(932, sjis, 4), 5u);  // a lead byte at the end stands alone
  EXPECT_EQ(CharNextEx(932, sjis, 5), 5u);
  EXPECT_EQ(CharNextEx(1252, sjis, 1), 2u);
  const std::string utf8 = "\xE2\x82\xAC!\xFF";
  EXPECT_EQ(CharNextEx(CP_UTF8, utf8, 0), 3u);
  EXPECT_EQ(CharNextEx(CP_UTF8, utf8, 3), 4u);
  EXPECT_EQ(CharNextEx(CP_UTF8, utf8, 4), 5u);
}

TEST(CodePage, LeadBytesFollowEachDoubleByteCodePage) {
  struct Case { int codePage; unsigned char b; bool lead; };
  const Case cases[] = {
      {932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xB1, false},
      {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false}, {936, 0x81, true},
      {949, 0xFE, true},  {950, 0x80, false}, {1252, 0x93, false}, {CP_UTF8, 0xC3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << " " << int(c.b));
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.b), c.lead);
  }
}

TEST(CodePage, UnknownCodePagesConvertAsTheAnsiCodePage) {
  EXPECT_FALSE(IsSupportedCodePage(437));
  EXPECT_TRUE(IsSupportedCodePage(1258));
  EXPECT_EQ(MultiByteToWide(437, "\x80"), u"\u20AC");
}

}  // namespace
}  // namespace engine
