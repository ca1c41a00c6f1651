// The reader's shared records and its links to the document and the viewer: attribute lists,
// link state, id lists, text conversion with positions, include directives and progress.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "reader/HtmlUtils.h"
#include "reader/TIDNameList.h"
#include "reader/TUrlTarget.h"

namespace engine::test {
namespace {

using enum Symb;

// A document that answers positions by simple arithmetic: display position = 2 × source
// position, Y = display position + 1.
class TFakeDocument : public TReaderDocument {
 public:
  // Built with this document, so char-position entries it creates ask the overrides below for
  // their place: source position 10 becomes display position 20 and Y 21.
  TIDNameList IDs{this};
  int Start = 50;
  TIDNameList& ReaderIDNameList() override { return IDs; }
  int ReaderProgressStart() const override { return Start; }
  // The flag is ignored; every source position maps to twice itself.
  int ReaderFindDocPos(int sourcePos, bool) override { return sourcePos * 2; }
  // Negative cursor positions fail, though x and y are still written.
  bool ReaderCursorToXY(int cursorPos, int& x, int& y) override {
    x = 0;
    y = cursorPos + 1;
    return cursorPos >= 0;
  }
};

// Records what the reader reports back: the code page it chose and each progress percent in order.
class TFakeHost : public TReaderHost {
 public:
  std::vector<int> Progress;
  // -1 marks not set, so the progress test can see that loading chose 1252.
  int CodePage = -1;
  void SetReaderCodePage(int codePage) override { CodePage = codePage; }
  void htProgress(int percent) override { Progress.push_back(percent); }
};

class TFixedObject : public TIDObject {
 public:
  int GetYPosition() override { return 77; }
};

TEST(AttributeNumber, DecimalTextRoundedHalfToEven) {
  struct Case { const char* Text; int Value; };
  // Surrounding blanks and one trailing % are accepted, and halves round to even (-2.5 → -2, 0.5 →
  // 0, 1.5 → 2); units, a doubled or leading %, a bare sign or exponent, and values outside the
  // 32-bit range all give 0.
  const Case cases[] = {{"50", 50},   {"50%", 50},      {" 7 ", 7},     {"+3", 3},       {"-2.5", -2},
                        {"0.5", 0},   {"1.5", 2},       {".5", 0},      {"2.", 2},       {"1e3", 1000},
                        {"12px", 0},  {"5%%", 0},       {"%5", 0},      {"abc", 0},      {"", 0},
                        {"1e", 0},    {"2147483647", 2147483647},       {"2147483648", 0},
                        {"-2147483648", -2147483648LL}, {"1e400", 0},   {"+", 0},        {"-.", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(AttributeNumber(c.Text), c.Value);
  }
}

TEST(TAttributeList, IdClassTitleAndLines) {
  TBasePropStack props;
  THtmlReader r(&props);
  // The id is lowered, and the class list is split on blanks, lowered, sorted and joined with
  // dots, so " Zeta alpha  Mid " becomes alpha.mid.zeta; the string list keeps each raw value
  // under an upper-cased name.
  ReadAll(r, "<p id=\"Main\" class=\" Zeta alpha  Mid \" title='T' data-x=1>");
  TAttributeList& a = r.Attributes;
  ASSERT_EQ(a.Count(), 4u);
  EXPECT_EQ(a.GetID(), "main");
  EXPECT_EQ(a.GetClass(), "alpha.mid.zeta");
  EXPECT_EQ(a.GetTitle(), "T");
  EXPECT_EQ(a.GetStyle(), nullptr);
  EXPECT_EQ(a.CreateStringList(), (std::vector<std::string>{"ID=Main", "CLASS= Zeta alpha  Mid ", "TITLE=T", "DATA-X=1"}));
  TAttribute* t = nullptr;
  // Find hands back the attribute itself; its Name field holds the value T.
  EXPECT_TRUE(a.Find(TitleSy, t));
  EXPECT_EQ(t->Name, "T");
  EXPECT_FALSE(a.Find(HRefSy, t));
  // An unrecognised attribute is still kept, as OtherAttribute, with the default code page 1252.
  EXPECT_EQ(a[3]->Which, OtherAttribute);
  EXPECT_EQ(a[3]->CodePage, 1252);

  // Reading the next tag replaces the list, and a single class is only lowered.
  ReadAll(r, "<p class=Single>");
  EXPECT_EQ(r.Attributes.GetClass(), "single");
  EXPECT_EQ(r.Attributes.GetID(), "");  // the cached id went with Clear
}

TEST(TAttributeList, StyleThroughTheReadersParser) {
  struct TProps : TPropertiesBase {
    std::string Text;
  };
  // The hooks take over both steps: the style text reaches ParsePropertyStr unchanged, and the
  // class list reaches SortContextualItems as .b.a, in source order, with its answer used as is.
  struct THooks : TStyleParserHooks {
    std::string SortContextualItems(const std::string& s) const override { return "sorted:" + s; }
    std::unique_ptr<TPropertiesBase> ParsePropertyStr(const std::string& s, int) const override {
      auto p = std::make_unique<TProps>();
      p->Text = s;
      return p;
    }
  } hooks;
  TBasePropStack props;
  THtmlReader r(&props, &hooks);
  ReadAll(r, "<p style=\"color: red\" class=\"b a\">");
  auto* p = dynamic_cast<TProps*>(r.Attributes.GetStyle());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Text, "color: red");
  // The parsed style is owned by the list's Prop member.
  EXPECT_EQ(r.Attributes.Prop.get(), p);
  EXPECT_EQ(r.Attributes.GetClass(), "sorted:.b.a");
  // Another reader, given no parser, is not touched by the first one's.
  THtmlReader plain(&props);
  // Without hooks, no style object is made and the class falls back to the default sorting, a
  // before b.
  ReadAll(plain, "<p style=\"color: red\" class=\"b a\">");
  EXPECT_EQ(plain.Attributes.GetStyle(), nullptr);
  EXPECT_EQ(plain.Attributes.GetClass(), "a.b");
}

TEST(TUrlTarget, SerialNumbersAndLastPosition) {
  TAttributeList attrs;
  attrs.Add(std::make_unique<TAttribute>(HRefSy, 0, "HREF", "x.htm", 1252));
  // Each Assign takes the next serial number, so b is one above a, and the numbers start at 10 or
  // higher.
  TUrlTarget a, b;
  a.Assign("x.htm", "_top", attrs, 5);
  b.Assign("y.htm", "", attrs, 9);
  EXPECT_EQ(b.ID, a.ID + 1);
  EXPECT_GE(a.ID, 10);
  EXPECT_EQ(a.Attr, std::vector<std::string>{"HREF=x.htm"});
  EXPECT_EQ(a.GetStart(), 5);
  EXPECT_EQ(a.GetLast(), -1);

  // Runs of the document's link list: an older link, then three runs of link a.
  TUrlTarget older = b, r1 = a, r2 = a, r3 = a;
  std::vector<TUrlTarget*> runs = {&r1, &older, &r2, &r3};
  // SetLast walks the list from its end, marking a and each trailing copy of a with the last
  // position, and stops at the first run of another link; the lambda turns a list entry into its
  // target.
  a.SetLast(runs, 42, [](TUrlTarget* t) { return t; });
  EXPECT_EQ(a.GetLast(), 42);
  EXPECT_EQ(r3.GetLast(), 42);
  EXPECT_EQ(r2.GetLast(), 42);
  EXPECT_EQ(older.GetLast(), -1);
  EXPECT_EQ(r1.GetLast(), -1);  // behind a run of another link

  // Clear returns the target to its unassigned state: ID 0, no URL or attributes, start -1.
  a.Clear();
  EXPECT_EQ(a.ID, 0);
  EXPECT_TRUE(a.URL.empty() && a.Attr.empty());
  EXPECT_EQ(a.GetStart(), -1);
}

TEST(TIDNameList, LastDefinitionWinsAnyCase) {
  TFakeDocument doc;
  TIDNameList& ids = doc.IDs;
  TFixedObject image;
  // Names match in any case and each definition replaces the one before, so the count stays 1; a
  // char-position entry's Y goes through the document, 10 → 20 → 21 here and 3 → 6 → 7 below.
  ids.AddChPosObject("Top", 10);
  EXPECT_EQ(ids.Find("TOP")->GetYPosition(), 21);
  ids.AddObject("top", &image);
  EXPECT_EQ(ids.Find("Top"), &image);
  ids.AddChPosObject("TOP", 3);
  EXPECT_EQ(ids.Find("top")->GetYPosition(), 7);
  EXPECT_EQ(ids.Count(), 1u);
  EXPECT_EQ(ids.Find("other"), nullptr);
  ids.Clear();
  EXPECT_EQ(ids.Count(), 0u);
}

TEST(Reader, IdsRegisteredWithTheirPositions) {
  TFakeDocument doc;
  TBasePropStack props;
  THtmlReader r(&props);
  r.MasterList = &doc;
  // X and x name one id and the later one wins; the empty id is not registered.
  ReadAll(r, "<p id=X>a<div ID=x>b<span id=\"\">");
  ASSERT_EQ(doc.IDs.Count(), 1u);
  auto* obj = dynamic_cast<TChPosObj*>(doc.IDs.Find("x"));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->ChPos, 18);  // the later of the two: SIndex at its ">"
  // 18 × 2 + 1, through the fake document.
  EXPECT_EQ(obj->GetYPosition(), 37);

  doc.IDs.Clear();
  r.LoadDocument("<p id=y>");
  r.LinkSearch = true;  // a counting pass registers nothing
  r.GetCh();
  r.Next();
  EXPECT_EQ(doc.IDs.Count(), 0u);
}

TEST(Reader, ProgressEvery4096Bytes) {
  std::string doc;
  while (doc.size() < 10000) doc += "<b>word</b> text &amp; more\r\n";
  doc.resize(10000);
  for (bool linkSearch : {false, true}) {
    SCOPED_TRACE(linkSearch);
    TFakeDocument list;
    TFakeHost host;
    TBasePropStack props;
    THtmlReader r(&props);
    r.MasterList = &list;
    r.CallingObject = &host;
    r.LoadDocument(doc);
    // Loading picks the code page and tells the host before any symbol is read.
    EXPECT_EQ(host.CodePage, 1252);
    r.LinkSearch = linkSearch;
    r.GetCh();
    do r.Next(); while (r.Sy != EofSy);
    // A counting pass reports no progress; a full read reports one percent per boundary, 50 × 4096
    // / 10000 → 20 and 50 × 8192 / 10000 → 40.
    EXPECT_EQ(host.Progress, (linkSearch ? std::vector<int>{} : std::vector<int>{20, 40}));
  }
  // A long text run passes the boundaries inside one symbol.
  TFakeDocument list;
  TFakeHost host;
  THtmlReader r;
  r.MasterList = &list;
  r.CallingObject = &host;
  ReadAll(r, std::string(10000, 'x'));
  EXPECT_EQ(host.Progress, (std::vector<int>{20, 40}));
}

TEST(Reader, IncludeDirectives) {
  struct TCall {
    std::string Command;
    std::vector<std::string> Params;
  };
  std::vector<TCall> calls;
  TBasePropStack props;
  THtmlReader r(&props);
  // The handler gets the command and its parameters and answers through s; the answer is read as
  // HTML in place of the directive, and leaving s untouched inserts nothing.
  r.IncludeEvent = [&](TReaderHost*, const std::string& command, std::vector<std::string> params, std::string& s) {
    calls.push_back({command, params});
    if (command == "include") s = "[<i>in</i>]";
    else if (command == "outer") s = "<!--#Inner-->X";
    else if (command == "Inner") s = "Y";
    else if (command == "hollow") s = "<!--#nothing-->X";
  };
  struct Case { const char* Name; std::string Doc; std::vector<std::string> Expected; };
  // Included text takes the position of the directive's closing ">": in the first case the
  // directive spans 1 to 39, so "[" and "in" sit at 39 and "b" at 40, and nested answers keep the
  // outer directive's 12.
  const Case cases[] = {
      {"text from the handler, positions stay", "a<!--#include file=\"x.htm\" virtual=y -->b",
       {"TextSy a[ @0,39", "ISy", "TextSy in @39,39", "IEndSy", "TextSy ]b @39,40"}},
      {"nested directive", "<!--#outer-->Z", {"TextSy YXZ @12,12,13"}},
      {"empty answer inside include text keeps the rest", "<!--#hollow-->Z", {"TextSy XZ @13,14"}},
      {"unknown command inserts nothing", "a<!--#echo var=\"x&amp;y\" -->b", {"TextSy ab @0,28"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReadResult res = ReadAll(r, c.Doc, true);
    EXPECT_EQ(res.Error, "");
    EXPECT_EQ(res.Lines, c.Expected);
  }
  // One call per directive, nested and unknown ones included: include, outer, Inner, hollow,
  // nothing, echo.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].Command, "include");
  // Quotes are removed from parameter values, and, as calls[5] shows, entities in them are
  // decoded.
  EXPECT_EQ(calls[0].Params, (std::vector<std::string>{"file=x.htm", "virtual=y"}));
  EXPECT_EQ(calls[1].Command, "outer");
  // The command keeps its case.
  EXPECT_EQ(calls[2].Command, "Inner");
  EXPECT_EQ(calls[5].Params, std::vector<std::string>{"var=x&y"});
}

TEST(Reader, DirectivesNestedThroughEntitiesStop) {
  THtmlReader r;
  int calls = 0;
  r.IncludeEvent = [&](TReaderHost*, const std::string&, std::vector<std::string>, std::string&) { ++calls; };
  std::string doc;
  // The input never closes a directive or its quote, so reading must reach the end of data and
  // report the open comment.
  for (int i = 0; i < 5000; ++i) doc += "<!--#x a=\"&";
  TReadResult res = ReadAll(r, doc);
  EXPECT_EQ(res.Error, "Open Comment at End of HTML File");
  EXPECT_EQ(calls, 0);  // nothing finished; the point is that the nesting stays shallow
}

TEST(Reader, CommentClosedInsideADirectiveParameterStillEndsAtEndOfData) {
  THtmlReader r;
  r.IncludeEvent = [](TReaderHost*, const std::string&, std::vector<std::string>, std::string&) {};
  // The entity in the parameter reads on through a whole comment, which clears the comment
  // state while the directive itself is still open.
  EXPECT_EQ(ReadAll(r, "<!--#x a=\"&<!--z-->").Error, "Open Comment at End of HTML File");
  // A bang tag in the same place must end the same way.
  EXPECT_EQ(ReadAll(r, "<!--#x a=\"&<!z>").Error, "Open Comment at End of HTML File");
}

TEST(Reader, RestartAfterACountingPass) {
  TFakeDocument list;
  THtmlReader r;
  r.MasterList = &list;
  r.LoadDocument("<a href=x id=one>x</a> <a href=y>y</a>");
  // SIndex right after loading is the start point to come back to.
  int saved = r.SIndex;
  r.LinkSearch = true;
  int links = 0;
  r.GetCh();
  for (r.Next(); r.Sy != EofSy; r.Next())
    if (r.Sy == ASy && r.Attributes.Find(HRefSy)) ++links;
  EXPECT_EQ(links, 2);
  EXPECT_EQ(list.IDs.Count(), 0u);
  // Rewinding to the saved index lets the full read see the same text again, and only this pass
  // registers the id one.
  r.RestartReading(saved);
  r.LinkSearch = false;
  std::vector<std::string> lines;
  r.GetCh();
  for (r.Next(); r.Sy != EofSy; r.Next()) lines.push_back(SymbolLine(r, true));
  EXPECT_EQ(lines, (std::vector<std::string>{"ASy HREF=x ID=one", "TextSy x @17", "AEndSy", "TextSy   @22",
                                              "ASy HREF=y", "TextSy y @33", "AEndSy"}));
  EXPECT_EQ(list.IDs.Count(), 1u);
}

TEST(Reader, SelfIncludingDirectiveStops) {
  THtmlReader r;
  // Each answer repeats the directive and adds an a, so every level nests one deeper; reading
  // stops after MaxIncludes directives, leaving that many a's.
  r.IncludeEvent = [](TReaderHost*, const std::string&, std::vector<std::string>, std::string& s) {
    s = "<!--#again-->a";
  };
  TReadResult res = ReadAll(r, "<!--#again-->");
  ASSERT_EQ(res.Lines.size(), 1u);
  EXPECT_EQ(res.Lines[0], "TextSy " + std::string(THtmlReader::MaxIncludes, 'a'));
}

// The include allowance holds before the handler reads anything: once it is spent, later
// directives are skipped without asking the handler.
TEST(Reader, IncludeAllowanceIsCheckedBeforeTheHandlerIsAsked) {
  constexpr std::size_t All = THtmlReader::MaxIncludeBytes;
  struct Case {
    const char* Name;
    int Directives;
    std::vector<std::size_t> Answers;  // size of the handler's k-th answer (the last repeats)
    int Calls;                         // how often the handler is asked
    std::size_t TextBytes;             // how much include text is read
  };
  // With quarter-size answers, the fourth fills the allowance and the other six directives are
  // skipped; in the second case All / 2 + 1 exceeds the All / 2 left, so it is dropped and the
  // third answer is never asked for.
  const Case cases[] = {
      {"quarters fill it exactly, then no more calls", 10, {All / 4}, 4, All},
      {"an answer past what is left is dropped and spends it", 5, {All / 2, All / 2 + 1, 1}, 2, All / 2},
      {"empty answers stop after the directive count", THtmlReader::MaxIncludes + 5, {0}, THtmlReader::MaxIncludes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    THtmlReader r;
    int calls = 0;
    r.IncludeEvent = [&](TReaderHost*, const std::string&, std::vector<std::string>, std::string& s) {
      // Calls past the end of the answer list reuse its last entry.
      std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(calls), c.Answers.size() - 1);
      s.assign(c.Answers[k], 'i');
      ++calls;
    };
    std::string doc;
    for (int k = 0; k < c.Directives; ++k) doc += "<!--#include-->";
    TReadResult res = ReadAll(r, doc);
    EXPECT_EQ(res.Error, "");
    EXPECT_EQ(calls, c.Calls);
    // Include text arrives as one text symbol, and its length after the prefix is what was read.
    std::size_t text = res.Lines.empty() ? 0 : res.Lines[0].size() - std::string("TextSy ").size();
    EXPECT_EQ(text, c.TextBytes);
    // At most All minus what was read is left, since a dropped answer spends the allowance too.
    EXPECT_LE(r.IncludeBytesLeft(), All - c.TextBytes);
  }
}

TEST(TokenObj, BytesToTextWithPositions) {
  struct Case { const char* Name; int CodePage; std::string Bytes; std::u16string Text; std::vector<int> Pos; };
  const Case cases[] = {
      {"single byte", 1252, "a\x96z", u"a\u2013z", {10, 11, 12}},
      {"shift_jis", 932, "a\x88\x9F" "b", u"a\u4E9Cb", {10, 11, 13}},
      {"utf-8 three bytes", 65001, "\xE2\x82\xAC!", u"\u20AC!", {10, 13}},
      {"utf-8 invalid bytes", 65001, "\xC3(", u"\uFFFD(", {10, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCharCollection coll;
    // The run's bytes get source positions 10, 11, 12 and so on.
    coll.AddRun(c.Bytes.data(), c.Bytes.size(), 10);
    EXPECT_EQ(coll.GetAsString(), c.Bytes);
    TokenObj t;
    t.AddUnicodeChar(u'>', 3);
    t.AddString(coll, c.CodePage);
    EXPECT_EQ(t.GetString(), u">" + c.Text);
    // Skips the leading ">" at 3; each converted unit keeps the position of its first byte, so the
    // Shift_JIS pair at 11–12 gives 11 and b 13, the euro's three bytes give 10 and ! 13, and the
    // invalid C3 becomes U+FFFD at 10 with ( kept at 11.
    std::vector<int> pos(t.I.begin() + 1, t.I.end());
    EXPECT_EQ(pos, c.Pos);
    t.Clear();
    EXPECT_EQ(t.Leng(), 0);
    EXPECT_GE(t.MaxIndex(), 300);
  }
  TCharCollection a, b;
  a.Add('x', 1);
  b.Add('y', 7);
  // Concat appends the other collection's bytes together with their own indices.
  a.Concat(b);
  EXPECT_EQ(a.GetAsString(), "xy");
  EXPECT_EQ(a.Indices(), (std::vector<int>{1, 7}));
  a.Clear();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(HtmlUtils, SmallHelpers) {
  // ByteNum gives the byte length of the character at the offset under the code page; under 1252
  // every byte stands alone.
  EXPECT_EQ(ByteNum(65001, "\xC3\xA9", 0), 2);
  EXPECT_EQ(ByteNum(65001, "\xF0\x9F\x98\x80", 0), 4);
  EXPECT_EQ(ByteNum(65001, "a", 0), 1);
  EXPECT_EQ(ByteNum(932, "\x88\x9F", 0), 2);
  EXPECT_EQ(ByteNum(1252, "\x88\x9F", 0), 1);
  // PosX answers 1-based positions and 0 when absent; a start of 3 moves the search past the first
  // b.
  EXPECT_EQ(PosX("b", "abcb", 0), 2);
  EXPECT_EQ(PosX("b", "abcb", 3), 4);
  EXPECT_EQ(PosX("z", "abcb", 1), 0);
  EXPECT_EQ(WideTrim(u"\t a b \r\n"), u"a b");
  EXPECT_EQ(WidePos(u"c", u"abc"), 3);
  EXPECT_EQ(WideUpperCase1(u"\u00e9a"), u"\u00c9A");
  const char16_t text[] = u"abcabc";
  // Scans return pointers into the text: the first match, the last match, or nullptr.
  EXPECT_EQ(StrScanW(text, u'b'), text + 1);
  EXPECT_EQ(StrRScanW(text, u'b'), text + 4);
  EXPECT_EQ(StrPosW(text, u"ca"), text + 2);
  EXPECT_EQ(StrScanW(text, u'z'), nullptr);
  EXPECT_EQ(MultibyteToWideString(932, "\x88\x9F"), u"\u4E9C");
  EXPECT_EQ(WideStringToMultibyte(65001, u"\u20AC"), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace engine::test
