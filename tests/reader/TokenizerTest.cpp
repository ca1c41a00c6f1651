// The reader's symbol stream for small documents: line ends, comments, tags, attribute values,
// entities, character sets and positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"

namespace engine::test {
namespace {

using namespace std::string_literals;

// A document and the lines ReadAll must produce; CodePage seeds the property stack, and Positions
// appends each character's source byte offsets after "@".
struct TCase {
  const char* Name;
  std::string Doc;
  std::vector<std::string> Expected;
  int CodePage = 1252;
  bool Positions = false;
};

// Each case gets its own property stack and reader through ReadAll, so no state carries over
// between cases; a case fails if the reader raised or if any line differs.
void RunCases(const std::vector<TCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReadResult r = ReadAll(c.Doc, c.CodePage, c.Positions);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Lines, c.Expected);
  }
}

// For "a\r\nb" the offsets are 0,1,3: the single space takes the CR's offset, and b stays at 3
// because both line-end bytes are consumed. Likewise, in "a \t b" the whole run of white space
// becomes one space at 1, and b is at 4.
TEST(Tokenizer, LineEndsBecomeOneSpace) {
  // A run of white space inside a paragraph keeps one space at each end, so "  a  b  " becomes " a
  // b ".
  RunCases({
      {"cr lf", "a\r\nb", {"TextSy a b @0,1,3"}, 1252, true},
      {"lf cr", "a\n\rb", {"TextSy a b @0,1,3"}, 1252, true},
      {"lone cr", "a\rb", {"TextSy a b @0,1,2"}, 1252, true},
      {"lone lf", "a\nb", {"TextSy a b @0,1,2"}, 1252, true},
      {"two line ends collapse", "a\r\n\r\nb", {"TextSy a b @0,1,5"}, 1252, true},
      {"tab and spaces collapse", "a \t b", {"TextSy a b @0,1,4"}, 1252, true},
      {"leading and trailing white space survive once", "<p>  a  b  </p>",
       {"PSy", "TextSy  a b ", "PEndSy"}},
  });
}

// Offsets count from the start of the document, so the character after a three-byte UTF-8 mark is
// at 3.
TEST(Tokenizer, ByteOrderMarkAndEncodings) {
  // The emoji becomes two UTF-16 units that share its first byte's offset 4, so the next character
  // is at 8; a Shift_JIS pair takes one offset. A document holding only the mark is not read as a
  // mark, and its three bytes come out as three characters.
  RunCases({
      {"utf-8 mark: first character at 3", "\xEF\xBB\xBF" "ab\xC3\xA9", {"TextSy ab\xC3\xA9 @3,4,5"}, 1252, true},
      {"utf-8 surrogate pair shares a position", "\xEF\xBB\xBF" "a\xF0\x9F\x98\x80" "b",
       {"TextSy a\xF0\x9F\x98\x80" "b @3,4,4,8"}, 1252, true},
      {"shift_jis double byte", "a\x88\x9F" "b", {"TextSy a\xE4\xBA\x9C" "b @0,1,3"}, 932, true},
      {"iso-2022-jp converted to shift_jis", "x\x1B$B0!\x1B(By", {"TextSy x\xE4\xBA\x9Cy"}},
      {"a bare mark of three bytes is text", "\xEF\xBB\xBF", {"TextSy \xC3\xAF\xC2\xBB\xC2\xBF"}},
  });
}

// Unknown tags, processing instructions and end tags with no end form all become CommandSy. Text
// after a script or style start tag begins with its ">".
TEST(Tokenizer, Tags) {
  // A "<" followed by a space or a digit, and a control byte, each break the text into separate
  // tokens; the control byte reads as "?", and a tag cut off by the end of data still yields its
  // symbol.
  RunCases({
      {"br with slash", "<br/>", {"BRSy"}},
      {"br with space and slash", "<BR />", {"BRSy"}},
      {"heading level", "<h3>x</h3>", {"HeadingSy value=3", "TextSy x", "HeadingEndSy value=3"}},
      {"h7 is unknown", "<h7>", {"CommandSy"}},
      {"lt space is text", "a < b", {"TextSy a ", "TextSy <", "TextSy  b"}},
      {"lt digit is text", "<1>", {"TextSy <", "TextSy 1>"}},
      {"end tag case-insensitive", "<b>bold</B>", {"BSy", "TextSy bold", "BEndSy"}},
      {"end tag without end form", "</br></li></foo>", {"CommandSy", "CommandSy", "CommandSy"}},
      {"processing instruction", "<?xml version=\"1.0\"?>a", {"CommandSy", "TextSy a"}},
      {"unknown tag keeps its attributes", "<blink speed=3>", {"CommandSy SPEED=3#3"}},
      {"script and style keep their >", "<script>x</script><style>y",
       {"ScriptSy", "TextSy >x", "ScriptEndSy", "StyleSy", "TextSy >y"}},
      {"tag cut by end of data", "<b", {"BSy"}},
      {"control character read as ?", "a\x01" "b", {"TextSy a", "TextSy ", "TextSy ?b"}},
  });
}

// Comments and declarations leave no symbol, so the text around them joins into one token.
TEST(Tokenizer, CommentsAndDeclarations) {
  // In the first case, b keeps its source offset 16, just past the 15-byte comment that starts at
  // 1. A server block that runs to the end of data ends the text quietly instead of raising.
  RunCases({
      {"inner dashes not before >", "a<!-- x -- y -->b", {"TextSy ab @0,16"}, 1252, true},
      {"closed by --!>", "a<!-- x --!>b", {"TextSy ab"}},
      {"closed by -- and spaces", "a<!-- x -- \r\n>b", {"TextSy ab"}},
      {"empty comment", "a<!---->b", {"TextSy ab"}},
      {"document type", "<!DOCTYPE html PUBLIC \"x\">a", {"TextSy a"}},
      {"empty declaration", "a<!>b", {"TextSy ab"}},
      {"server block", "a<% if x > 1 %>b", {"TextSy ab"}},
      {"server block to end of data", "a<% x", {"TextSy a"}},
      {"include directive without a handler is a comment", "a<!--#include file=\"x\"-->b", {"TextSy ab"}},
  });
}

// A comment or declaration left open at the end of data raises EParseError with this message, and
// ReadAll returns it in place of the lines.
TEST(Tokenizer, OpenCommentRaises) {
  for (const char* doc : {"a<!-- never closed", "<!DOCTYPE", "<!-- x -- y", "<!--"}) {
    SCOPED_TRACE(doc);
    TReadResult r = ReadAll(doc);
    EXPECT_EQ(r.Error, "Open Comment at End of HTML File");
  }
}

// "#n" marks a value that reads as a number. Unquoted 2.5 gives 2 and 3.5 gives 4, so halves round
// to even. A quoted word gives BORDER no number, while an unquoted word gives 1. "12px", "50%%"
// and a value beyond 32 bits give no number at all. TITLE and ALT keep a line break as CR LF, but
// HREF drops it. An attribute name that starts with a digit ends the attribute list.
TEST(Tokenizer, AttributeValues) {
  RunCases({
      {"title keeps a line break as cr lf, href drops it", "<img title=\"a\r\nb\" href=\"c\nd\">",
       {"ImageSy TITLE=a\r\nb HREF=cd"}},
      {"alt keeps a line break", "<img alt='x\ny'>", {"ImageSy ALT=x\r\ny"}},
      {"quoted percent", "<td width=\"50%\">", {"TDSy WIDTH=50%#50"}},
      {"quoted px is not a number", "<td width=\"12px\">", {"TDSy WIDTH=12px"}},
      {"unquoted 2.5 rounds to even", "<td width=2.5>", {"TDSy WIDTH=2.5#2"}},
      {"unquoted 3.5 rounds to even", "<td width=3.5>", {"TDSy WIDTH=3.5#4"}},
      {"unquoted percent after a space", "<td width=50 %>", {"TDSy WIDTH=50%#50"}},
      {"quoted value is kept untrimmed", "<td width=\" 40 \">", {"TDSy WIDTH= 40 #40"}},
      {"exponent", "<td width=\"1e2\">", {"TDSy WIDTH=1e2#100"}},
      {"negative", "<td width=\"-7\">", {"TDSy WIDTH=-7#-7"}},
      {"two percent signs", "<td width=\"50%%\">", {"TDSy WIDTH=50%%"}},
      {"outside 32 bits", "<td width=\"5000000000\">", {"TDSy WIDTH=5000000000"}},
      {"bare border", "<table border>", {"TableSy BORDER=#1"}},
      {"unquoted word keeps border 1", "<table border=abc>", {"TableSy BORDER=abc#1"}},
      {"quoted word gives border 0", "<table border=\"abc\">", {"TableSy BORDER=abc"}},
      {"names upper-cased, unknown kept", "<p foo-bar=1 Align='left'>", {"PSy FOO-BAR=1#1 ALIGN=left"}},
      {"white space around =", "<table\nborder = 2\twidth=\"100%\">", {"TableSy BORDER=2#2 WIDTH=100%#100"}},
      {"unquoted value up to >", "<a href=x.htm>y", {"ASy HREF=x.htm", "TextSy y"}},
      {"http-equiv", "<meta http-equiv=refresh>", {"MetaSy HTTP-EQUIV=refresh"}},
      {"value stands twice in the table", "<input value=7>", {"InputSy VALUE=7#7"}},
      {"attribute without a letter ends the list", "<p 1x=2>", {"PSy"}},
  });
}

TEST(Tokenizer, EntitiesInText) {
  // Names need no semicolon ("&amp c") and are case-sensitive ("&AMP;" stays). References to 9
  // give a space, 7 gives "?", and 0, values above 16 bits, and numbers that overflow give U+FFFD.
  // Numbers 127 to 159 are read as 1252 bytes, so 150 is an en dash. Each decoded character takes
  // the offset of its "&": in "a&amp;&#66;c", B is at 6 and c is at 11.
  RunCases({
      {"amp with and without semicolon, capitals literal", "a&amp;b&amp c&AMP;d", {"TextSy a&b& c&AMP;d"}},
      {"apos is a right single quote", "&apos;", {"TextSy \xE2\x80\x99"}},
      {"lt gt", "&lt;&gt;", {"TextSy <>"}},
      {"150 in 1252 is an en dash", "&#150;", {"TextSy \xE2\x80\x93"}},
      {"8212 is an em dash in 1252", "&#8212;", {"TextSy \xE2\x80\x94"}},
      {"8212 is an em dash in shift_jis", "&#8212;", {"TextSy \xE2\x80\x94"}, 932},
      {"7 is a question mark", "a&#7;b", {"TextSy a?b"}},
      {"9 is a space", "a&#9;b", {"TextSy a b"}},
      {"hexadecimal", "&#x41;&#X42", {"TextSy AB"}},
      {"x without digits stays", "&#xg", {"TextSy &#xg"}},
      {"number sign without digits stays", "&#;", {"TextSy &#;"}},
      {"unknown name stays with its semicolon", "&bogus;", {"TextSy &bogus;"}},
      {"overflow saturates to a replacement", "&#99999999999;", {"TextSy \xEF\xBF\xBD"}},
      {"above 16 bits is a replacement", "&#65540;x", {"TextSy \xEF\xBF\xBDx"}},
      {"zero names no character: a replacement", "a&#0;b&#x00;c", {"TextSy a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"}},
      {"entity positions", "a&amp;&#66;c", {"TextSy a&Bc @0,1,6,11"}, 1252, true},
      {"literal ampersand positions", "&#x!", {"TextSy &#x! @0,1,2,3"}, 1252, true},
      {"entity before a tag", "x&amp<b>", {"TextSy x&", "BSy"}},
  });
}

TEST(Tokenizer, EntitiesInAttributeValues) {
  // In attribute values, a name without a semicolon decodes for copy but not for euro, and
  // trailing digits stay part of the name. Values are kept in the document's code page: in 1252,
  // &#0; becomes "?" because U+FFFD cannot be held there, while a UTF-8 document keeps U+FFFD and
  // é as UTF-8.
  RunCases({
      {"copy without semicolon decodes, euro does not", "<a title=\"&copy-2010 &euro-2010 &euro;\">",
       {"ASy TITLE=\xC2\xA9-2010 &euro-2010 \xE2\x82\xAC"}},
      {"digits belong to the name", "<a title=\"&copy2010\">", {"ASy TITLE=&copy2010"}},
      {"unquoted value", "<p align=&#99;enter>", {"PSy ALIGN=center"}},
      {"numeric in 1252 range 127..159", "<a title=\"&#150;\">", {"ASy TITLE=\xE2\x80\x93"}},
      {"incomplete reference kept", "<a title='&#;&#x;&zz;'>", {"ASy TITLE=&#;&#x;&zz;"}},
      {"tab and control references", "<a title='&#9;&#1;'>", {"ASy TITLE= ?"}},
      {"zero is a replacement (which 1252 cannot hold)", "<a title='&#0;&#x0;'>", {"ASy TITLE=??"}},
      {"zero is a replacement in utf-8", "\xEF\xBB\xBF<a title='&#0;'>", {"ASy TITLE=\xEF\xBF\xBD"}},
      {"utf-8 document keeps entities in utf-8", "\xEF\xBB\xBF<a title=\"&eacute;\" alt=&eacute;>",
       {"ASy TITLE=\xC3\xA9 ALT=\xC3\xA9"}},
  });
}

// Up to a hundred zero bytes read as white space and collapse with it; the next zero byte ends the
// document, so "c" never appears.
TEST(Tokenizer, ZeroBytes) {
  std::string hundred(100, '\0');
  // The s suffix keeps the zero inside "b\0c"; appending a plain literal would stop at that zero.
  RunCases({
      {"a hundred zero bytes become spaces", "a" + hundred + "b", {"TextSy a b"}},
      {"the 101st zero byte ends the document", "a" + hundred + "b\0c"s, {"TextSy a b"}},
  });
}

// Builds one text token of 40002 characters: 40000 x's, a space, and y. Positions are kept here by
// default; the run starts at 3, just after "<p>", so index 39999 is at 40002 and y is at 40004,
// after the space at 40003.
TEST(Tokenizer, LongTextRunHasNoLimit) {
  std::string doc = "<p>" + std::string(40000, 'x') + " y</p>";
  TBasePropStack props;
  THtmlReader r(&props);
  r.LoadDocument(doc);
  r.GetCh();
  r.Next();
  ASSERT_EQ(r.Sy, Symb::PSy);
  r.Next();
  ASSERT_EQ(r.Sy, Symb::TextSy);
  ASSERT_EQ(r.LCToken.Leng(), 40002);
  EXPECT_EQ(r.LCToken.I[0], 3);
  EXPECT_EQ(r.LCToken.I[39999], 40002);
  EXPECT_EQ(r.LCToken.C[40001], u'y');
  EXPECT_EQ(r.LCToken.I[40001], 40004);
}

// A long run is converted a piece at a time; the pieces must join to the text and positions
// of the whole run, whatever character a piece boundary falls in. Units of 3, 4 and 10 bytes
// repeated to 200 KB put the boundaries at every kind of offset.
TEST(Tokenizer, LongRunsConvertInPiecesAsAWhole) {
  // Pos is relative to the start of a unit; in the UTF-8 unit, the emoji's two surrogates both sit
  // at 6.
  struct Case {
    const char* Name;
    int CodePage;
    std::string Unit;
    std::u16string Text;    // of one unit
    std::vector<int> Pos;   // of one unit's characters, from the unit's first byte
  };
  // In the broken sequence, each of the two bytes of the cut three-byte form becomes its own
  // U+FFFD, at 0 and 1.
  const Case cases[] = {
      {"1252", 1252, "ab\x96", u"ab\u2013", {0, 1, 2}},
      {"utf-8, one to four bytes", 65001, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600", {0, 1, 3, 6, 6}},
      {"utf-8, broken sequences", 65001, "\xE2\x82(z", u"\uFFFD\uFFFD(z", {0, 1, 2, 3}},
      {"shift_jis with ascii", 932, "a\x88\x9F", u"a\u4E9C", {0, 1}},
      {"shift_jis without ascii", 932, "\x88\x9F\x88\xA0", u"\u4E9C\u5516", {0, 2}},
  };
  for (const Case& c : cases) {
    for (bool positions : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (positions ? ", positions" : ", no positions"));
      // The number of units fills about 200 KB; for example, a 3-byte unit repeats 66666 times and
      // the 10-byte unit 20000 times.
      const std::size_t units = 200000 / c.Unit.size();
      std::string doc = "<p>";
      std::u16string text;
      std::vector<int> pos;
      for (std::size_t k = 0; k < units; ++k) {
        // Shifts each unit-relative offset by the unit's place in doc, so the first unit's first
        // byte is at 3, after "<p>".
        for (int p : c.Pos) pos.push_back(static_cast<int>(doc.size()) + p);
        doc += c.Unit;
        text += c.Text;
      }
      TBasePropStack props(c.CodePage);
      THtmlReader r(&props);
      // Set before LoadDocument, so the whole run is converted either with positions or without
      // them.
      r.LCToken.SetKeepPositions(positions);
      r.LoadDocument(doc + "</p>");
      r.GetCh();
      r.Next();
      r.Next();
      ASSERT_EQ(r.Sy, Symb::TextSy);
      // Comparing with == inside EXPECT_TRUE keeps a failure from printing the 200 KB strings.
      EXPECT_TRUE(r.LCToken.GetString() == text);
      if (positions) EXPECT_TRUE(r.LCToken.I == pos);
      else EXPECT_TRUE(r.LCToken.I.empty());
      r.Next();
      EXPECT_EQ(r.Sy, Symb::PEndSy);
    }
  }
}

// TranslateCharset reports set 128, the set the Shift_JIS keys give in the charset table test, for
// an EUC-JP content value, and marks HaveTranslated; the unread rest of the document then reads as
// Shift_JIS. The newline read before the switch still comes out as the leading space.
TEST(Tokenizer, EucJpCharsetConvertsTheRestOfTheDocument) {
  TBasePropStack props;
  THtmlReader r(&props);
  // The character after the META tag is read before the character set is known.
  r.LoadDocument("<meta>\n\xB0\xA1</p>");
  r.GetCh();
  r.Next();
  ASSERT_EQ(r.Sy, Symb::MetaSy);
  int charSet = -1;
  ASSERT_TRUE(r.TranslateCharset("text/html; charset=EUC-JP", charSet));
  EXPECT_EQ(charSet, 128);
  EXPECT_TRUE(r.HaveTranslated);
  // Here the caller switches the property stack to 932 itself before the next symbol is read.
  props.SetCodePage(932);
  r.Next();
  ASSERT_EQ(r.Sy, Symb::TextSy);
  EXPECT_EQ(r.LCToken.GetString(), u" \u4E9C");
  r.Next();
  EXPECT_EQ(r.Sy, Symb::PEndSy);
}

// LoadDocument alone prepares the document. A UTF-8 mark sets IsUTF8 and base page 65001 and
// leaves SIndex at 2, the mark's last byte, so the first GetCh moves to 3 and reads "<". An
// ISO-2022-JP document is converted at load: its base page becomes 932 and DocS holds the
// Shift_JIS bytes.
TEST(Tokenizer, StateAfterPreparation) {
  TBasePropStack props;
  THtmlReader r(&props);
  r.LoadDocument("\xEF\xBB\xBF<p>");
  EXPECT_TRUE(r.IsUTF8);
  EXPECT_EQ(props.BaseCodePage(), 65001);
  EXPECT_EQ(r.SIndex, 2);
  r.GetCh();
  EXPECT_EQ(r.SIndex, 3);
  EXPECT_EQ(r.Ch, '<');

  TBasePropStack jis;
  THtmlReader j(&jis);
  j.LoadDocument("\x1B$B0!\x1B(B");
  EXPECT_TRUE(j.HaveTranslated);
  EXPECT_EQ(jis.BaseCodePage(), 932);
  EXPECT_EQ(j.DocS, "\x88\x9F");
}

}  // namespace
}  // namespace engine::test
