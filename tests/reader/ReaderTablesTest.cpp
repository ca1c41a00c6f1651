// The reader's fixed tables: symbols, tag and attribute names, entities, character-set keys
// and the Japanese conversions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/CodePage.h"
#include "reader/Charsets.h"
#include "reader/Entities.h"
#include "reader/ReaderTables.h"

namespace engine {
namespace {

using enum Symb;

// Pins sampled Symb enumerators to their numeric place and printed name, so inserting or
// reordering enumerators before a sample changes its ordinal and fails here; SymbName must return
// the enumerator's spelling exactly.
TEST(ReaderTables, SymbolOrdinalsAndNames) {
  struct Case { Symb Sy; int Ordinal; const char* Name; };
  const Case cases[] = {{HtmlSy, 0, "HtmlSy"},          {OtherAttribute, 59, "OtherAttribute"},
                        {CommandSy, 69, "CommandSy"},    {TextSy, 70, "TextSy"},
                        {EofSy, 71, "EofSy"},            {TableSy, 75, "TableSy"},
                        {HttpEqSy, 171, "HttpEqSy"},     {LIAloneSy, 187, "LIAloneSy"},
                        {ReadOnlySy, 217, "ReadOnlySy"}, {EolSy, 218, "EolSy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(static_cast<int>(c.Sy), c.Ordinal);
    EXPECT_EQ(SymbName(c.Sy), c.Name);
  }
}

// FindResWord gives an index into the parallel ResWords and ResSy tables, EndSymbFromSymb maps a
// start symbol to its end symbol, and SymbToStr and EndSymbToStr spell the tag back in lower case.
TEST(ReaderTables, TagNamesAndTheirSymbols) {
  struct Case { const char* Name; Symb Start; Symb End; };
  // HtmlSy stands for "no end symbol" here: IMG, LI, READONLY and SELECTED map to it, and the
  // end-name check below is skipped for them.
  const Case cases[] = {{"HTML", HtmlSy, HtmlEndSy},       {"H", HeadingSy, HeadingEndSy},
                        {"IMG", ImageSy, HtmlSy},          {"FRAMESET", FrameSetSy, FrameSetEndSy},
                        {"P", PSy, PEndSy},                {"OBJECT", ObjectSy, ObjectEndSy},
                        {"LI", LISy, HtmlSy},              {"READONLY", ReadOnlySy, HtmlSy},
                        {"SELECTED", SelectedSy, HtmlSy},  {"TBODY", TBodySy, TBodyEndSy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int i = FindResWord(c.Name);
    // ASSERT rather than EXPECT, because the index is then used to read ResSy; a -1 must stop the
    // case before that read.
    ASSERT_GE(i, 0);
    EXPECT_EQ(ResSy[i], c.Start);
    EXPECT_EQ(EndSymbFromSymb(c.Start), c.End);
    std::string lower = c.Name;
    // Lower-cases the expected name, so that "FRAMESET" is compared with SymbToStr's "frameset".
    for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
    EXPECT_EQ(SymbToStr(c.Start), lower);
    if (c.End != HtmlSy) {
      EXPECT_EQ(EndSymbToStr(c.End), lower);
    }
  }
  // "H1" has no entry: the heading level is carried as the symbol's value, as "<h3>" giving
  // "HeadingSy value=3" in the tokenizer tests shows, so only "H" is stored.
  EXPECT_EQ(FindResWord("H1"), -1);
  // Matching is case-sensitive against upper-case entries, so callers must upper-case a name
  // before looking it up.
  EXPECT_EQ(FindResWord("table"), -1);  // look-ups are upper case
  EXPECT_EQ(SymbToStr(TextSy), "");
  // TableSy is a start symbol, so asking for its end-tag name gives an empty string; only
  // TableEndSy gives "table".
  EXPECT_EQ(EndSymbToStr(TableSy), "");
  EXPECT_EQ(EndSymbToStr(TableEndSy), "table");
  // Every name is distinct and every start symbol is named after its tag.
  std::set<std::string_view> names(ResWords.begin(), ResWords.end());
  // The set drops repeats, so its size reaches MaxRes only when no name appears twice among
  // ResWords' entries.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(MaxRes));
  // For the first MaxEndRes entries, EndResSy must agree with EndSymbFromSymb; a mismatch prints
  // the offending word.
  for (int i = 0; i < MaxEndRes; ++i) EXPECT_EQ(EndSymbFromSymb(ResSy[i]), EndResSy[i]) << ResWords[i];
}

// Unknown names and lower-case spellings both fall back to OtherAttribute; TEXT and TITLE share
// their symbols with TextSy and the title tag, so a symbol's meaning depends on whether it is read
// as a tag or an attribute.
TEST(ReaderTables, AttributeNames) {
  struct Case { const char* Name; Symb Sy; };
  const Case cases[] = {{"HREF", HRefSy},          {"HTTP-EQUIV", HttpEqSy}, {"VALUE", ValueSy},
                        {"TEXT", TextSy},          {"TITLE", TitleSy},       {"READONLY", ReadOnlySy},
                        {"BORDERCOLORDARK", BorderColorDarkSy},              {"ONCLICK", OnClickSy},
                        {"DATA-X", OtherAttribute}, {"href", OtherAttribute}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FindAttribSym(c.Name), c.Sy);
  }
}

TEST(Entities, TableHasTheHtml4Names) {
  std::set<std::string_view> names;
  for (const auto& e : EntityDefinitions) {
    EXPECT_FALSE(e.Name.empty());
    // No entity may map to a code point below 34.
    EXPECT_GE(e.Value, 34);
    names.insert(e.Name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(EntityCount));
  // The Latin-1 set runs from nbsp (160) to yuml (255) in order.
  for (int i = 0; i < 96; ++i) EXPECT_EQ(EntityDefinitions[i].Value, 160 + i) << EntityDefinitions[i].Name;

  struct Case { const char* Name; int Value; };
  // apos gives U+2019, a right single quote, and Agrave and agrave show that names differing only
  // in case are separate entries.
  const Case cases[] = {{"apos", 0x2019}, {"amp", 38},    {"Agrave", 192}, {"agrave", 224},
                        {"euro", 8364},   {"lang", 9001}, {"rang", 9002},  {"thetasym", 977},
                        {"diams", 9830},  {"Yuml", 376}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    char16_t v = 0;
    // FindEntity reports success through its return value and writes the code point into its
    // reference argument.
    ASSERT_TRUE(FindEntity(c.Name, v));
    EXPECT_EQ(v, c.Value);
  }
  char16_t v;
  // Look-ups are exact: a wrong case, an empty name, or a name with trailing extra characters all
  // fail.
  EXPECT_FALSE(FindEntity("AMP", v));
  EXPECT_FALSE(FindEntity("", v));
  EXPECT_FALSE(FindEntity("ampx", v));
}

// First code point of the "Character" output that follows the test whose input is "&NAME;".
bool Html5EntityValue(const std::string& text, const std::string& name, char32_t& value) {
  // Searches the raw file text for the test whose input is exactly "&NAME;" with its semicolon;
  // the file is not parsed.
  std::size_t p = text.find("\"input\": \"&" + name + ";\"");
  if (p == std::string::npos) return false;
  p = text.find("\"Character\",", p);
  if (p == std::string::npos) return false;
  // 12 is the length of "\"Character\",", so the search starts just past that marker and stops at
  // the opening quote of the output string.
  p = text.find('"', p + 12);
  if (p == std::string::npos) return false;
  ++p;
  if (text.compare(p, 2, "\\u") == 0) {
    value = static_cast<char32_t>(std::stoul(text.substr(p + 2, 4), nullptr, 16));
    return true;
  }
  // An escaped quote or backslash takes two characters in the file but stands for one code point,
  // so both are mapped by hand.
  if (text.compare(p, 2, "\\\"") == 0) {
    value = '"';
  } else if (text.compare(p, 2, "\\\\") == 0) {
    value = '\\';
  } else {
    // Otherwise the character is raw UTF-8: up to four bytes are converted, and only the first
    // UTF-16 unit is kept.
    std::u16string w = MultiByteToWide(CP_UTF8, text.substr(p, 4));
    value = w.empty() ? 0 : w[0];
  }
  return true;
}

TEST(Entities, CodePointsAgreeWithHtml5Data) {
  const std::filesystem::path file = VELLORIN_SHARED_DIR "/corpora/html5lib-tests/tokenizer/namedEntities.test";
  // Skips instead of failing when the html5lib corpus is missing, so the rest of the binary still
  // runs.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "html5lib-tests corpus not present";
  std::ifstream in(file);
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  // Where this engine keeps the HTML 4.01 value (lang, rang) or reads apos typographically.
  const std::set<std::string_view> differ = {"apos", "lang", "rang"};
  int compared = 0;
  for (const auto& e : EntityDefinitions) {
    SCOPED_TRACE(std::string(e.Name));
    char32_t v = 0;
    ASSERT_TRUE(Html5EntityValue(text, std::string(e.Name), v));
    if (differ.count(e.Name)) {
      // EXPECT_NE fails as soon as one of these names starts to agree, so the set must shrink when
      // the table changes.
      EXPECT_NE(v, e.Value);
    } else {
      EXPECT_EQ(v, e.Value);
      ++compared;
    }
  }
  // Every entry either adds to this count or is one of the three names in differ, so the table is
  // pinned at 253 entries.
  EXPECT_EQ(compared, 250);
}

// FindCharsetKey finds a key in a bare name or in a full content value; when nothing matches it
// returns false and leaves its out value unchanged, which is why each case starts at -1.
// "ISO-8859-15" is found with set 0, which is a different outcome from not being found.
TEST(Charsets, KeysInSearchOrder) {
  struct Case { const char* Content; bool Found; int Set; };
  const Case cases[] = {
      {"text/html; charset=windows-1251", true, 204}, {"ISO-8859-15", true, 0},
      {"iso-8859-2", true, 31},   {"iso-8859-9", true, 162}, {"x-sjis", true, 128},
      {"Shift_JIS", true, 128},   {"euc-kr", true, 129},     {"KOI8-R", true, 204},
      {"big5", true, 136},        {"tis-620", true, 222},    {"windows-874", true, 222},
      {"windows-1258", true, 163}, {"EUC-JP", true, 30},     {"ks_c_5601", true, 129},
      {"utf-8", false, -1},       {"", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content);
    int set = -1;
    EXPECT_EQ(FindCharsetKey(c.Content, set), c.Found);
    EXPECT_EQ(set, c.Set);
  }
}

TEST(Charsets, JapaneseConversions) {
  // "a", hiragana a, katakana a, four kanji from both halves of JIS X 0208, long vowel mark,
  // ideographic space, "z".
  const std::string jis = "\x61\x1B\x24\x42\x24\x22\x25\x22\x30\x21\x31\x21\x4F\x53\x74\x26\x34\x41\x3B\x7A\x21"
                          "\x3C\x21\x21\x1B\x28\x42\x7A";
  const std::string euc = "\x61\xA4\xA2\xA5\xA2\xB0\xA1\xB1\xA1\xCF\xD3\xF4\xA6\xB4\xC1\xBB\xFA\xA1\xBC\xA1\xA1\x7A";
  const std::string sjis = "\x61\x82\xA0\x83\x41\x88\x9F\x89\x40\x98\x72\xEA\xA4\x8A\xBF\x8E\x9A\x81\x5B\x81\x40\x7A";
  EXPECT_TRUE(IsISO2022JP(jis));
  // The JIS and EUC forms of the same text must both convert to the same Shift_JIS bytes.
  EXPECT_EQ(JISToShiftJIS(jis), sjis);
  EXPECT_EQ(EUCToShiftJIS(euc), sjis);
  EXPECT_FALSE(IsISO2022JP(sjis));
  EXPECT_FALSE(IsISO2022JP("\x1B$B0!"));          // never switches back
  EXPECT_FALSE(IsISO2022JP("\x1B(B x \x1B$B0!"));  // switches back only before
  EXPECT_EQ(JISToShiftJIS("\x1B$B0"), "0");        // an odd last byte is copied
  EXPECT_EQ(EUCToShiftJIS("\xB0" "a\xA1"), "\xB0" "a\xA1");  // a cut pair is copied
}

}  // namespace
}  // namespace engine
