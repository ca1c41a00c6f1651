// The HTML reader working on the property model: code pages from the real property stack,
// and STYLE and CLASS attributes through the style parser.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/fake/FakeFontSystem.h"
#include "reader/ReaderTables.h"
#include "reader/THtmlReader.h"
#include "styles/StylePars.h"
#include "styles/StyleParserHooks.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using enum PropIndices;

class TRecordingHost : public TReaderHost {
 public:
  void SetReaderCodePage(int codePage) override { CodePages.push_back(codePage); }
  void htProgress(int) override {}
  std::vector<int> CodePages;
};

// A stack of the base set (Western fonts, code page 1252) and, when inner is set, one
// element's set above it whose character set is inner (-1: UTF-8).
class HookupTest : public testing::Test {
 protected:
  static constexpr int NoInner = -2;
  static constexpr int Utf8 = -1;

  void Build(int inner) {
    auto base = std::make_unique<TProperties>(Context);
    base->PropTag = u"default";
    base->AssignCharSet(ANSI_CHARSET);
    Stack.Add(std::move(base));
    if (inner == NoInner) return;
    auto p = std::make_unique<TProperties>(Context);
    p->PropTag = u"p";
    if (inner == Utf8) p->AssignUTF8();
    else p->AssignCharSet(inner);
    Stack.Add(std::move(p));
  }

  // The text of the first text run of doc, read with Stack; empty when there is none.
  std::u16string FirstText(std::string doc) {
    THtmlReader r(&Stack);
    r.CallingObject = &Host;
    r.LoadDocument(std::move(doc));
    r.GetCh();
    for (r.Next(); r.Sy != Symb::EofSy; r.Next())
      if (r.Sy == Symb::TextSy) return r.LCToken.GetString();
    return {};
  }

  TFakeDocContext Context;
  TPropStack Stack{Context};
  TRecordingHost Host;
};

TEST_F(HookupTest, TextIsDecodedWithTheInnermostSet) {
  struct Case {
    int inner;
    const char* doc;
    std::u16string text;
  };
  const Case cases[] = {
      {NoInner, "<p>\xC0\xE1\xE2", u"\u00C0\u00E1\u00E2"},
      {204, "<p>\xC0\xE1\xE2", u"\u0410\u0431\u0432"},         // Russian: 1251
      {238, "<p>\xA3\xF3\xE8", u"\u0141\u00F3\u010D"},         // Eastern European: 1250
      {CharsetIso8859_2, "<p>\xA3\xF3\xE8", u"\u0141\u00F3\u010D"},  // ISO-8859-2: 28592
      {CharsetIso8859_2, "<p>\xA1\xB1", u"\u0104\u0105"},      // where 28592 and 1250 differ
      {Utf8, "<p>\xD0\x90\xD0\xB1 \xE2\x82\xAC", u"\u0410\u0431 \u20AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inner);
    Stack.Clear();
    Build(c.inner);
    EXPECT_EQ(FirstText(c.doc), c.text);
  }
}

TEST_F(HookupTest, CodePagesOfTheStack) {
  Build(204);
  EXPECT_EQ(Stack.LastCodePage(), 1251);
  EXPECT_EQ(Stack.BaseCodePage(), 1252);
  Stack.BaseAssignCharSet(CharsetIso8859_2);
  EXPECT_EQ(Stack.GetProp(0)->Charset, EASTEUROPE_CHARSET);
  EXPECT_EQ(Stack.BaseCodePage(), 28592);
  EXPECT_EQ(Stack.LastCodePage(), 1251);
  Stack.BaseAssignUTF8();
  EXPECT_EQ(Stack.BaseCodePage(), 65001);
  EXPECT_EQ(Stack.GetProp(0)->Charset, ANSI_CHARSET);
  Stack.PopProp();
  EXPECT_EQ(Stack.LastCodePage(), 65001);
}

TEST_F(HookupTest, EmptyStackAnswersTheAnsiCodePage) {
  EXPECT_EQ(Stack.LastCodePage(), CP_ACP);
  EXPECT_EQ(Stack.BaseCodePage(), CP_ACP);
  Stack.BaseAssignUTF8();
  Stack.BaseAssignCharSet(204);
  EXPECT_EQ(Stack.Count(), 0);
  // A document read without a base set is read in the ANSI code page.
  EXPECT_EQ(FirstText("<p>\xC0"), u"\u00C0");
}

// Preparation switches the base set: a byte-order mark to UTF-8, an ISO-2022-JP document to
// Shift_JIS. The viewer hears the base set's new code page.
TEST_F(HookupTest, PreparationSwitchesTheBaseSet) {
  struct Case {
    const char* name;
    std::string doc;
    int codePage;
    std::u16string text;
  };
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF<p>\xD0\x90\xC3\xA9", 65001, u"\u0410\u00E9"},
      {"ISO-2022-JP", "<p>\x1B$B$\"$$\x1B(Bx", 932, u"\u3042\u3044x"},
      {"plain", "<p>\xD0\x90", 1252, u"\u00D0\u0090"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stack.Clear();
    Host.CodePages.clear();
    Build(NoInner);
    EXPECT_EQ(FirstText(c.doc), c.text);
    EXPECT_EQ(Stack.BaseCodePage(), c.codePage);
    EXPECT_EQ(Host.CodePages, std::vector<int>{c.codePage});
  }
}

// An element's set above the base keeps its own code page when preparation switches the base.
TEST_F(HookupTest, PreparationLeavesTheInnerSets) {
  Build(204);
  EXPECT_EQ(FirstText("\xEF\xBB\xBF<p>\xC0"), u"\u0410");
  EXPECT_EQ(Stack.BaseCodePage(), 65001);
  EXPECT_EQ(Stack.LastCodePage(), 1251);
  EXPECT_EQ(Host.CodePages, std::vector<int>{65001});
}

class AttributeHookupTest : public testing::Test {
 protected:

  // The attributes of the first tag of doc.
  TAttributeList& FirstTag(std::string doc) {
    R.LoadDocument(std::move(doc));
    R.GetCh();
    R.Next();
    return R.Attributes;
  }

  TFakeDocContext Context;
  TStyleParserServices Services{Context};
  THtmlReader R{nullptr, &Services};
};

// Names take effect as written in lower case only; values are lower-cased.
TEST_F(AttributeHookupTest, StyleAttributeGivesAPropertySet) {
  const std::string decls = "COLOR: blue; color: Red; margin-top: 5px; no-such: 1; font-family: 'Times New Roman'";
  TAttributeList& a = FirstTag("<p style=\"" + decls + "\">");
  TProperties* p = AsProperties(a.GetStyle());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, AsProperties(a.Prop.get()));
  EXPECT_EQ(p->Props[Color].Int(), int(RGB(255, 0, 0)));
  EXPECT_TRUE(p->Props[MarginTop].Is(u"5px"));
  EXPECT_TRUE(p->Props[FontFamily].Is(u"times new roman"));
  EXPECT_TRUE(p->Props[FontWeight].IsEmpty());

  // The same declarations given to a set directly.
  TProperties direct(Context);
  ParsePropertyStr(decls, direct);
  for (int i = 0; i < PropCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p->Props.V[i], direct.Props.V[i]);
  }
}

// Non-ASCII values are text in the code page the attribute was read in.
TEST_F(AttributeHookupTest, StyleAttributeValuesReadInTheDocumentsCodePage) {
  // A 1252 document first: the byte-order mark of the second switches the base set to UTF-8.
  TProperties* ansi = AsProperties(FirstTag("<p style=\"font-family: caf\xE9\">").GetStyle());
  ASSERT_NE(ansi, nullptr);
  EXPECT_TRUE(ansi->Props[FontFamily].Is(u"caf\u00E9"));
  TProperties* utf8 = AsProperties(FirstTag("\xEF\xBB\xBF<p style=\"font-family: \xD0\x90\xD0\xB1\">").GetStyle());
  ASSERT_NE(utf8, nullptr);
  EXPECT_TRUE(utf8->Props[FontFamily].Is(u"\u0410\u0431"));
}

TEST_F(AttributeHookupTest, StyleAttributeEdgeCases) {
  // A second call makes a new set in place of the first.
  TAttributeList& a = FirstTag("<p style=\"color: blue\">");
  TProperties* first = AsProperties(a.GetStyle());
  ASSERT_NE(first, nullptr);
  TProperties* second = AsProperties(a.GetStyle());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(a.Prop.get(), second);
  EXPECT_EQ(second->Props[Color].Int(), int(RGB(0, 0, 255)));

  // An empty STYLE gives an empty set; no STYLE gives none.
  TProperties* empty = AsProperties(FirstTag("<p style=\"\">").GetStyle());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Props[Color].IsEmpty());
  EXPECT_EQ(FirstTag("<p class=x>").GetStyle(), nullptr);

  // Garbage is passed over without harm.
  TProperties* junk = AsProperties(FirstTag("<p style=\"{;:;}}color:: ; :red; color: green\">").GetStyle());
  ASSERT_NE(junk, nullptr);
  EXPECT_EQ(junk->Props[Color].Int(), int(RGB(0, 128, 0)));

  EXPECT_EQ(AsProperties(nullptr), nullptr);
  TPropertiesBase other;
  EXPECT_EQ(AsProperties(&other), nullptr);
}

TEST_F(AttributeHookupTest, ClassNamesInTheParsersOrder) {
  struct Case {
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {"Solo", "solo"},
      {"zeta alpha Beta", "alpha.beta.zeta"},
      {"  b\ta  ", "a.b"},
      {"item-2 item-10 item_1", "item-10.item-2.item_1"},
      {"b a b", "a.b.b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string doc = std::string("<p class=\"") + c.value + "\">";
    std::string got = FirstTag(doc).GetClass();
    EXPECT_EQ(got, c.expected);
  }
  // The multi-class case goes through the parser's own ordering.
  ASSERT_EQ(R.Attributes.StyleParser(), &Services);
  EXPECT_EQ(Services.SortContextualItems(".zeta.alpha.beta"),
            SortContextualItems(std::string_view(".zeta.alpha.beta")));
  EXPECT_EQ("." + FirstTag("<p class=\"zeta alpha Beta\">").GetClass(),
            SortContextualItems(std::string_view(".zeta.alpha.beta")));
}

// One document read as the document builder reads it, in small, with a context, style list,
// property stack, style-parser services and reader of its own. Every start tag pushes its
// element with its class, id and STYLE attribute (an anchor with HREF as a link), every end
// tag closes its element; each push is written down as a line of what the element got.
class TMiniDocument {
 public:
  struct TScreen {
    int PointSize = 12;
    int ColorBits = 24;
    int Ppi = 96;
  };

  TMiniDocument(TScreen screen, std::string_view sheet, std::string html) {
    Context.Fonts.Ppi = screen.Ppi;
    Context.SetColorBits(screen.ColorBits);
    Styles.Initialize(u"Times New Roman", u"Courier New", screen.PointSize, clBlack, RGB(0, 0, 255),
                      RGB(128, 0, 128), RGB(255, 0, 0), true, DEFAULT_CHARSET, 5, 10);
    DoStyleText(Styles, sheet, "", true);
    Stack.Styles = &Styles;
    auto base = std::make_unique<TProperties>(Context);
    base->CopyDefault(*Styles.DefProp);
    Stack.Add(std::move(base));
    Reader.LoadDocument(std::move(html));
    Reader.GetCh();
  }

  // Reads one symbol and acts on it; false once the document has ended.
  bool Step() {
    Reader.Next();
    if (Reader.Sy == Symb::EofSy) return false;
    std::string tag = SymbToStr(Reader.Sy);
    std::string end = EndSymbToStr(Reader.Sy);
    TAttributeList& a = Reader.Attributes;
    if (!tag.empty()) {
      TProperties* style = AsProperties(a.GetStyle());
      std::u16string pseudo = Reader.Sy == Symb::ASy && a.Find(Symb::HRefSy) ? u"link" : u"";
      Stack.PushNewProp(Wide(tag), Wide(a.GetClass()), Wide(a.GetID()), pseudo, u"", style);
      Lines.push_back(Describe(*Stack.Last()));
    } else if (!end.empty()) {
      Stack.PopAProp(Wide(end));
    }
    return true;
  }
  void ReadToEnd() {
    while (Step()) {
    }
  }

  std::vector<std::string> Lines;
  TFakeDocContext Context;
  TStyleList Styles{Context};
  TPropStack Stack{Context};
  TStyleParserServices Services{Context};
  THtmlReader Reader{&Stack, &Services};

 private:
  static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  // "tag color=RRGGBB size=POINTS height=PIXELS", the colour with its palette flag.
  static std::string Describe(TProperties& p) {
    char line[160];
    std::snprintf(line, sizeof line, "%s color=%08X size=%g height=%d",
                  std::string(p.PropTag.begin(), p.PropTag.end()).c_str(), unsigned(p.Props[Color].Int()),
                  p.Props[FontSize].Number(), p.GetFont()->Height());
    return line;
  }
};

// The link closes out of order after another STYLE attribute was read: re-deriving the sets
// above the link combines the bold element again with its own STYLE set.
TEST(StyleOwnership, OutOfOrderLinkEndAfterAnotherStyleAttribute) {
  TMiniDocument doc({}, "", "<div><a href=x><b style=\"color:red\">bold<i style=\"font-style:italic\">it</a>");
  doc.ReadToEnd();
  ASSERT_EQ(doc.Stack.Count(), 4);
  TProperties& b = *doc.Stack.GetProp(2);
  TProperties& i = *doc.Stack.GetProp(3);
  EXPECT_EQ(b.PropTag, u"b");
  EXPECT_EQ(b.Props[Color].Int(), int(RGB(255, 0, 0)));
  EXPECT_EQ(i.Props[Color].Int(), int(RGB(255, 0, 0)));
  EXPECT_TRUE(i.Props[FontStyle].Is(u"italic"));
}

// Two documents on different screens, with different sheets and default sizes, give each
// element the same values whether they are read alone, one after the other, or in turns.
TEST(TwoDocuments, ReadTogetherGiveTheSameStylesAsReadAlone) {
  struct TSource {
    TMiniDocument::TScreen Screen;
    std::string_view Sheet;
    std::string Html;
  };
  const TSource first{{12, 24, 96},
                      "div p { color: red } p { font-size: x-large } .n { color: #00ff00 }",
                      "<div><p>a<span class=n style=\"font-size: 24px\">b</span></p></div>"
                      "<p style=\"color: #808080\">c</p>"};
  const TSource second{{10, 8, 120},
                       "p { font-size: x-large } div p { color: #0000ff }",
                       "<p><b style=\"color: #ff0000\">x</b></p><div><p>y</p></div><div><b>z</b></div>"};
  auto alone = [](const TSource& s) {
    TMiniDocument doc(s.Screen, s.Sheet, s.Html);
    doc.ReadToEnd();
    return doc.Lines;
  };
  const std::vector<std::string> firstAlone = alone(first), secondAlone = alone(second);

  // What each gets, worked out by hand: x-large is twice the default size; a pixel size
  // depends on the screen; hexadecimal colours are palette-relative on the 8-bit screen.
  EXPECT_EQ(firstAlone, (std::vector<std::string>{
                            "div color=00000000 size=12 height=-16",
                            "p color=000000FF size=24 height=-32",
                            "span color=0000FF00 size=18 height=-24",
                            "p color=00808080 size=24 height=-32",
                        }));
  EXPECT_EQ(secondAlone, (std::vector<std::string>{
                             "p color=00000000 size=20 height=-33",
                             "b color=020000FF size=20 height=-33",
                             "div color=00000000 size=10 height=-17",
                             "p color=02FF0000 size=20 height=-33",
                             "div color=00000000 size=10 height=-17",
                             "b color=00000000 size=10 height=-17",
                         }));

  {
    SCOPED_TRACE("one after the other");
    TMiniDocument a(first.Screen, first.Sheet, first.Html);
    TMiniDocument b(second.Screen, second.Sheet, second.Html);
    a.ReadToEnd();
    b.ReadToEnd();
    EXPECT_EQ(a.Lines, firstAlone);
    EXPECT_EQ(b.Lines, secondAlone);
  }
  {
    SCOPED_TRACE("in turns");
    TMiniDocument a(first.Screen, first.Sheet, first.Html);
    TMiniDocument b(second.Screen, second.Sheet, second.Html);
    bool moreA = true, moreB = true;
    while (moreA || moreB) {
      if (moreA) moreA = a.Step();
      if (moreB) moreB = b.Step();
    }
    EXPECT_EQ(a.Lines, firstAlone);
    EXPECT_EQ(b.Lines, secondAlone);
  }
}

}  // namespace
}  // namespace engine
