#include <gtest/gtest.h>

#include <string>

#include "platform/fake/FakeFontSystem.h"
#include "styles/StyleDump.h"
#include "styles/StylePars.h"
#include "styles/StyleUtils.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using enum PropIndices;

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 128, 0);
constexpr TColor kLime = RGB(0, 255, 0);
constexpr TColor kPurple = RGB(128, 0, 128);
constexpr TColor kNavy = RGB(0, 0, 128);

// The default sheet as a viewer sets it up: Times New Roman and Courier New at 12 points,
// black text, blue links, purple visited links, red hovered links, margins 5 and 10.
void InitializeDefault(TStyleList& list, int pointSize = 12, bool underline = true) {
  list.Initialize(u"Times New Roman", u"Courier New", pointSize, clBlack, kBlue, kPurple, kRed, underline,
                  DEFAULT_CHARSET, 5, 10);
}

const TPropValue& ValueOf(const TStyleList& list, std::u16string_view key, PropIndices index) {
  static const TPropValue none;
  const TRuleProps* p = list.FindProp(key);
  return p ? (*p)[index] : none;
}

std::vector<std::u16string> Keys(const TStyleList& list) {
  std::vector<std::u16string> keys;
  for (const auto& [key, prop] : list) keys.push_back(key);
  return keys;
}

TEST(StyleList, DefaultSheetEntries) {
  TFakeDocContext context;
  TStyleList list(context);
  InitializeDefault(list);
  struct Case {
    std::u16string_view key;
    PropIndices index;
    TPropValue value;
  };
  const Case cases[] = {
      {u"default", FontFamily, u"Times New Roman"}, {u"default", FontSize, 12},
      {u"default", FontStyle, u"none"}, {u"default", FontWeight, u"normal"}, {u"default", TextAlign, u"left"},
      {u"default", TextDecoration, u"none"}, {u"default", TextTransform, 0}, {u"default", WordWrap, u"normal"},
      {u"default", FontVariant, u"normal"}, {u"default", Color, int(clBlack)}, {u"default", MarginTop, 5},
      {u"default", MarginBottom, 5}, {u"default", MarginLeft, 10}, {u"default", MarginRight, 10},
      {u"default", Visibility, 2}, {u"default", LetterSpacing, 0},
      {u"::link", Color, int(kBlue)}, {u"::link", TextDecoration, u"underline"},
      {u"::visited", Color, int(kPurple)}, {u"::hover", Color, int(kRed)},
      {u"pre", FontFamily, u"Courier New"}, {u"pre", FontSize, 10.0}, {u"pre", FontStyle, u"none"},
      {u"pre", FontWeight, u"normal"}, {u"pre", TextDecoration, u"none"},
      {u"p", MarginTop, AutoParagraph}, {u"p", MarginBottom, AutoParagraph}, {u"p 11pre", MarginTop, 0},
      {u"p 11pre", MarginBottom, IntNull},
      {u"ul", PaddingLeft, 35}, {u"ol", ListStyleType, u"blank"}, {u"menu", MarginTop, AutoParagraph},
      {u"dir", MarginBottom, AutoParagraph},
      {u"dl", PaddingLeft, 0}, {u"dl", MarginLeft, 0}, {u"dl", MarginTop, 0}, {u"dl", MarginBottom, 0},
      {u"dl", ListStyleType, u"none"},
      {u"dd", PaddingLeft, 35}, {u"dd", MarginTop, 0}, {u"dd", MarginBottom, 0}, {u"dd", ListStyleType, {}},
      {u"blockquote", PaddingLeft, 35}, {u"blockquote", MarginTop, AutoParagraph},
      {u"blockquote", MarginBottom, 14},
      {u"code", FontFamily, u"Courier New"}, {u"code", FontSize, u"0.833em"}, {u"tt", FontSize, u"0.833em"},
      {u"kbd", FontFamily, u"Courier New"}, {u"samp", FontSize, u"0.833em"},
      {u"b", FontWeight, u"bold"}, {u"strong", FontWeight, u"bold"}, {u"th", FontWeight, u"bold"},
      {u"sup", FontSize, u"75%"}, {u"sup", VerticalAlign, u"super"}, {u"sub", FontSize, u"75%"},
      {u"sub", VerticalAlign, u"sub"}, {u"big", FontSize, u"1.25em"}, {u"small", FontSize, u"0.75em"},
      {u"table", TextAlign, u"none"},
      {u"i", FontStyle, u"italic"}, {u"em", FontStyle, u"italic"}, {u"cite", FontStyle, u"italic"},
      {u"var", FontStyle, u"italic"}, {u"address", FontStyle, u"italic"},
      {u"u", TextDecoration, u"underline"}, {u"s", TextDecoration, u"line-through"},
      {u"strike", TextDecoration, u"line-through"}, {u"center", TextAlign, u"center"},
      {u"caption", TextAlign, u"center"},
      {u"input", FontFamily, u"Arial Unicode MS, Arial"}, {u"input", FontSize, u"10pt"},
      {u"input", FontStyle, u"none"}, {u"input", FontWeight, u"normal"}, {u"input", TextAlign, u"left"},
      {u"input", TextDecoration, u"none"}, {u"input", Color, int(clBlack)},
      {u"select", FontFamily, u"Arial Unicode MS, Arial"}, {u"select", Color, int(clBlack)},
      {u"textarea", FontFamily, u"Courier New"}, {u"textarea", FontSize, u"10pt"},
      {u"hr", MarginLeft, 0}, {u"hr", MarginRight, 0}, {u"hr", MarginTop, 10}, {u"hr", MarginBottom, 10},
      {u"h1", FontSize, 24.0}, {u"h2", FontSize, 18.0}, {u"h3", FontSize, 14.0}, {u"h4", FontSize, 12.0},
      {u"h5", FontSize, 10.0}, {u"h6", FontSize, 8.0}, {u"h1", MarginTop, 19}, {u"h6", MarginBottom, 19},
      {u"h3", FontWeight, u"bold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key.begin(), c.key.end()) + " " +
                 std::string(PropWords[Ord(c.index)].begin(), PropWords[Ord(c.index)].end()));
    EXPECT_EQ(ValueOf(list, c.key, c.index), c.value);
  }
  EXPECT_EQ(list.Count(), 47);
  ASSERT_NE(list.DefProp, nullptr);
  // The base set holds the default entry's values, with the default font and character set.
  const TRuleProps* def = list.FindProp(u"default");
  ASSERT_NE(def, nullptr);
  for (int i = 0; i < PropCount; ++i) EXPECT_EQ(list.DefProp->Props.V[i], (*def)[PropAt(i)]) << i;
  EXPECT_EQ(list.DefProp->PropTag, u"default");
  EXPECT_EQ(list.DefProp->DefFontname, u"Times New Roman");
  EXPECT_EQ(list.DefProp->Charset, DEFAULT_CHARSET);
  EXPECT_EQ(context.DefPointSize, 12);
  const TRuleProps* null = list.FindProp(u"null");
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->DeclaredCount(), 0);
  for (int i = 0; i < PropCount; ++i) {
    const TPropValue& v = (*null)[PropAt(i)];
    EXPECT_TRUE(v.IsEmpty() || v.Is(IntNull) || (i == Ord(ZIndex) && v.Is(0))) << i;
  }
}

TEST(StyleList, DefaultSheetVariants) {
  TFakeDocContext context;
  TStyleList list(context);
  // Heading sizes scale with the point size; link decoration follows the setting.
  InitializeDefault(list, 10, false);
  EXPECT_EQ(context.DefPointSize, 10);
  EXPECT_EQ(ValueOf(list, u"h1", FontSize).Number(), 10.0 / 12 * 24);
  EXPECT_EQ(ValueOf(list, u"pre", FontSize).Number(), 10 * 10.0 / 12);
  EXPECT_EQ(ValueOf(list, u"::link", TextDecoration), TPropValue(u"none"));
  // A second Initialize starts over: no doubled entries, sequence numbers from 10.
  list.AddModifyProp(u"p.x", u"color", u"red");
  EXPECT_EQ(list.GetSeqNo(), "10");
  InitializeDefault(list);
  EXPECT_EQ(list.Count(), 47);
  EXPECT_EQ(list.FindProp(u"p.x"), nullptr);
  EXPECT_EQ(list.GetSeqNo(), "10");
  EXPECT_EQ(list.GetSeqNo(), "11");
  // On a palette display the link colours are palette-relative; the text colour is not.
  context.SetColorBits(8);
  InitializeDefault(list);
  EXPECT_EQ(ValueOf(list, u"::link", Color), TPropValue(int(kBlue | PalRelative)));
  EXPECT_EQ(ValueOf(list, u"::visited", Color), TPropValue(int(kPurple | PalRelative)));
  EXPECT_EQ(ValueOf(list, u"::hover", Color), TPropValue(int(kRed | PalRelative)));
  EXPECT_EQ(ValueOf(list, u"default", Color), TPropValue(int(clBlack)));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.DefProp, nullptr);
}

TEST(StyleList, StoringRules) {
  TFakeDocContext context;
  struct Case {
    const char* name;
    std::u16string_view prop, value;
    std::vector<std::pair<PropIndices, TPropValue>> expected;  // every other slot as created
  };
  const TPropValue none;
  const Case cases[] = {
      {"colour", u"color", u"red", {{Color, int(kRed)}}},
      {"colour without #", u"color", u"0000ff", {{Color, int(kBlue)}}},
      {"not a colour", u"color", u"nonsense", {}},
      {"background", u"background-color", u"lime", {{BackgroundColor, int(kLime)}}},
      {"background none", u"background-color", u"nonsense", {{BackgroundColor, int(clNone)}}},
      {"border colour",
       u"border-color",
       u"navy",
       {{BorderColor, int(kNavy)}, {BorderTopColor, int(kNavy)}, {BorderRightColor, int(kNavy)},
        {BorderBottomColor, int(kNavy)}, {BorderLeftColor, int(kNavy)}}},
      {"border colour not a colour", u"border-color", u"nonsense", {}},
      {"side colour", u"border-left-color", u"red", {{BorderLeftColor, int(kRed)}}},
      {"side colour not a colour", u"border-top-color", u"nonsense", {}},
      {"border style",
       u"border-style",
       u"solid",
       {{BorderStyle, u"solid"}, {BorderTopStyle, u"solid"}, {BorderRightStyle, u"solid"},
        {BorderBottomStyle, u"solid"}, {BorderLeftStyle, u"solid"}}},
      {"side style", u"border-top-style", u"dotted", {{BorderTopStyle, u"dotted"}, {BorderStyle, u"dotted"}}},
      {"side style none", u"border-right-style", u"none", {{BorderRightStyle, u"none"}}},
      {"visible", u"visibility", u"visible", {{Visibility, 2}}},
      {"hidden", u"visibility", u"hidden", {{Visibility, 1}}},
      {"other visibility", u"visibility", u"collapse", {}},
      {"uppercase", u"text-transform", u"uppercase", {{TextTransform, 1}}},
      {"lowercase", u"text-transform", u"lowercase", {{TextTransform, 2}}},
      {"other transform", u"text-transform", u"capitalize", {{TextTransform, 0}}},
      {"break-word", u"word-wrap", u"break-word", {{WordWrap, u"break-word"}}},
      {"other wrap", u"word-wrap", u"anywhere", {{WordWrap, u"normal"}}},
      {"small-caps", u"font-variant", u"small-caps", {{FontVariant, u"small-caps"}}},
      {"normal variant", u"font-variant", u"normal", {{FontVariant, u"normal"}}},
      {"other variant", u"font-variant", u"oblique", {}},
      {"text as given", u"margin-top", u"1.5em", {{MarginTop, u"1.5em"}}},
      {"size as text", u"font-size", u"larger", {{FontSize, u"larger"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStyleList list(context);
    list.AddModifyProp(u"div.x", c.prop, c.value);
    // A known property always makes the entry, even when its value is dropped.
    ASSERT_EQ(list.Count(), 1);
    const TRuleProps* p = list.FindProp(u"div.x");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(list.begin()->first, u"div.x");
    TProperties created(context);
    for (const auto& [index, value] : c.expected) created.Props[index] = value;
    for (int i = 0; i < PropCount; ++i) EXPECT_EQ((*p)[PropAt(i)], created.Props.V[i]) << i;
  }
}

// A rule keeps only what it declares, yet merging it gives an element exactly what merging
// a whole property set with the same declarations gives: the same values, the same slots
// marked as the element's own (z-index 0 included), the same box values left alone.
TEST(StyleList, RuleMergesAsAWholeSet) {
  TFakeDocContext context;
  const std::pair<std::u16string_view, std::u16string_view> decls[] = {
      {u"color", u"navy"},         {u"border-style", u"dotted"}, {u"border-color", u"red"},
      {u"margin-left", u"3px"},    {u"visibility", u"hidden"},   {u"text-transform", u"uppercase"},
      {u"word-wrap", u"anything"}, {u"font-size", u"larger"},    {u"z-index", u"4"},
      {u"display", u"none"},       {u"color", u"lime"},          {u"border-top-style", u"none"}};
  for (std::size_t n = 0; n <= std::size(decls); ++n) {
    SCOPED_TRACE(n);
    TProperties whole(context);
    TRuleProps rule;
    for (std::size_t k = 0; k < n; ++k) {
      whole.AddPropertyByName(decls[k].first, decls[k].second);
      rule.AddPropertyByName(context, decls[k].first, decls[k].second);
    }
    for (int i = 0; i < PropCount; ++i) EXPECT_EQ(rule[PropAt(i)], whole.Props.V[i]) << i;
    TProperties a(context), b(context);
    a.Merge(whole);
    b.Merge(rule);
    for (int i = 0; i < PropCount; ++i) {
      EXPECT_EQ(b.Props.V[i], a.Props.V[i]) << i;
      EXPECT_EQ(b.Originals[i], a.Originals[i]) << i;
    }
  }
  // A value set back to what a new set holds is no longer kept.
  TRuleProps rule;
  rule.Set(MarginTop, TPropValue(u"1px"));
  rule.Set(ZIndex, TPropValue(u"2"));
  EXPECT_EQ(rule.DeclaredCount(), 2);
  rule.Set(MarginTop, TPropValue(IntNull));
  rule.Set(ZIndex, TPropValue(0));
  EXPECT_EQ(rule.DeclaredCount(), 0);
  EXPECT_EQ(rule[MarginTop], TPropValue(IntNull));
  EXPECT_EQ(rule[ZIndex], TPropValue(0));
  EXPECT_TRUE(rule[Color].IsEmpty());
}

TEST(StyleList, DeclarationsMergePerKey) {
  TFakeDocContext context;
  TStyleList list(context);
  // Unknown names, and names not written in lower case, store nothing at all.
  list.AddModifyProp(u"p", u"colour", u"red");
  list.AddModifyProp(u"p", u"Color", u"red");
  EXPECT_EQ(list.Count(), 0);
  list.AddModifyProp(u"p", u"color", u"red");
  list.AddModifyProp(u"p", u"margin-top", u"1px");
  list.AddModifyProp(u"P", u"color", u"blue");  // the same key without regard to case
  list.AddModifyProp(u"p", u"color", u"nonsense");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(ValueOf(list, u"p", Color), TPropValue(int(kBlue)));
  EXPECT_EQ(ValueOf(list, u"p", MarginTop), TPropValue(u"1px"));
}

TEST(StyleList, LinkColoursPassOn) {
  TFakeDocContext context;
  TStyleList list(context);
  InitializeDefault(list);
  list.AddModifyProp(u":link", u"color", u"lime");
  EXPECT_EQ(ValueOf(list, u"::hover", Color), TPropValue(int(kLime)));
  EXPECT_EQ(ValueOf(list, u"::visited", Color), TPropValue(int(kLime)));
  EXPECT_EQ(ValueOf(list, u"::link", Color), TPropValue(int(kBlue)));
  EXPECT_EQ(ValueOf(list, u":link", Color), TPropValue(int(kLime)));
  list.AddModifyProp(u":visited", u"color", u"navy");
  EXPECT_EQ(ValueOf(list, u"::hover", Color), TPropValue(int(kNavy)));
  EXPECT_EQ(ValueOf(list, u"::visited", Color), TPropValue(int(kLime)));
  // A colour that is no colour passes nothing on.
  list.AddModifyProp(u":link", u"color", u"nonsense");
  EXPECT_EQ(ValueOf(list, u"::hover", Color), TPropValue(int(kNavy)));
  // "a" also styles the link state, every property of it.
  list.AddModifyProp(u"a", u"color", u"green");
  list.AddModifyProp(u"a", u"text-decoration", u"none");
  EXPECT_EQ(ValueOf(list, u"a", Color), TPropValue(int(kGreen)));
  EXPECT_EQ(ValueOf(list, u"::link", Color), TPropValue(int(kGreen)));
  EXPECT_EQ(ValueOf(list, u"::link", TextDecoration), TPropValue(u"none"));
  list.AddModifyProp(u"a.x", u"color", u"red");
  EXPECT_EQ(ValueOf(list, u"::link", Color), TPropValue(int(kGreen)));
  // The BODY attributes LINK, VLINK and OLINK.
  list.ModifyLinkColor(u"visited", kRed);
  EXPECT_EQ(ValueOf(list, u"::visited", Color), TPropValue(int(kRed)));
  // Without the default sheet there is nothing to modify, and nothing is made.
  TStyleList bare(context);
  bare.ModifyLinkColor(u"link", kRed);
  bare.AddModifyProp(u":link", u"color", u"red");
  EXPECT_EQ(Keys(bare), std::vector<std::u16string>{u":link"});
}

TEST(StyleList, HoverSelectorsMakeLinksActive) {
  TFakeDocContext context;
  struct Case {
    const char* name;
    std::string_view css;
    bool active;
  };
  const Case cases[] = {
      {"a:hover", "a:hover { color: red }", true},
      {":hover", ":hover { color: red }", true},
      {"contextual", "div a:hover { color: red }", true},
      {"in a group", "p, a.x:hover { color: red }", true},
      {"other states", "a:link, a:visited, a { color: red }", false},
      {"unknown property", "a:hover { colour: red }", false},
      {"the word only", ".hover { color: red }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStyleListMaster document;
    TStyleList list(context, &document);
    DoStyleText(list, c.css, "", true);
    EXPECT_EQ(document.LinksActive, c.active);
  }
  TStyleList orphan(context);  // no document: nothing to tell
  orphan.AddModifyProp(u"a:hover", u"color", u"red");
  EXPECT_EQ(orphan.Count(), 1);
}

// The parser feeds the list directly; contextual keys are numbered by the list.
TEST(StyleList, FedByTheParser) {
  TFakeDocContext context;
  TStyleList list(context);
  InitializeDefault(list);
  DoStyleText(list, "div p { color: red } ul > li { color: blue } H1, h2 { color: green }", "", true);
  EXPECT_EQ(ValueOf(list, u"p 110div ", Color), TPropValue(int(kRed)));
  EXPECT_EQ(ValueOf(list, u"li 111ul> ", Color), TPropValue(int(kBlue)));
  EXPECT_EQ(ValueOf(list, u"h1", Color), TPropValue(int(kGreen)));
  EXPECT_EQ(ValueOf(list, u"h1", FontSize), TPropValue(24.0));  // merged into the default entry
  EXPECT_EQ(list.GetSeqNo(), "12");

  // Bytes beyond ASCII are read in the sheet's code page.
  TStyleList latin(context);
  DoStyleText(latin, "p { font-family: Caf\xe9 }", "", true);
  EXPECT_EQ(ValueOf(latin, u"p", FontFamily), TPropValue(u"caf\u00e9"));
  TStyleList utf8(context);
  utf8.SheetCodePage = CP_UTF8;
  DoStyleText(utf8, "p { font-family: Caf\xc3\xa9 }", "", true);
  EXPECT_EQ(ValueOf(utf8, u"p", FontFamily), TPropValue(u"caf\u00e9"));

  // An element's STYLE attribute goes into its property set, in the set's code page.
  TProperties p(context);
  ParsePropertyStr("color: navy; margin: 1px 2px; font-family: Caf\xe9", p);
  EXPECT_EQ(p.Props[Color], TPropValue(int(kNavy)));
  EXPECT_EQ(p.Props[MarginLeft], TPropValue(u"2px"));
  EXPECT_EQ(p.Props[MarginBottom], TPropValue(u"1px"));
  EXPECT_EQ(p.Props[FontFamily], TPropValue(u"caf\u00e9"));
}

// Elements of a document read with the default sheet and a style sheet.
class MatchTest : public testing::Test {
 protected:
  void SetUp() override {
    InitializeDefault(Styles);
    Stack.Styles = &Styles;
    auto base = std::make_unique<TProperties>(Context);
    base->CopyDefault(*Styles.DefProp);
    Stack.Add(std::move(base));
  }
  void Sheet(std::string_view css) { DoStyleText(Styles, css, "", true); }
  void Reset() {
    while (Stack.Count() > 1) Stack.PopProp();
  }
  // Opens "tag[.class...][#id][:pseudo]" as the innermost element.
  TProperties& Push(std::u16string_view element, TProperties* style = nullptr) {
    TElementSpec e;
    EXPECT_TRUE(ParseElementSpec(std::string(element.begin(), element.end()), e));
    Stack.PushNewProp(e.Tag, e.Class, e.ID, e.Pseudo, u"", style);
    return *Stack.Last();
  }
  TProperties& Open(std::initializer_list<std::u16string_view> specs) {
    Reset();
    for (auto element : specs) Push(element);
    return *Stack.Last();
  }
  static TColor ColorOf(const TProperties& p) { return static_cast<TColor>(p.Props[Color].Int()); }

  TFakeDocContext Context;
  TStyleList Styles{Context};
  TPropStack Stack{Context};
};

TEST_F(MatchTest, IdOverridesClassOverridesTag) {
  Sheet("p { color: red } #x { color: blue }");
  EXPECT_EQ(ColorOf(Open({u"p#x"})), kBlue);
  Sheet("p.c { color: green }");
  EXPECT_EQ(ColorOf(Open({u"p.c#x"})), kBlue);
  EXPECT_EQ(ColorOf(Open({u"p.c"})), kGreen);
  EXPECT_EQ(ColorOf(Open({u"p"})), kRed);
  EXPECT_EQ(ColorOf(Open({u"div.c"})), clBlack);
}

// Each of the sixteen simple keys overrides the ones before it: with keys 1..n stored, the
// value of key n wins.
TEST_F(MatchTest, TheSixteenKeysInOrder) {
  const std::u16string_view keys[] = {
      u"::link", u"a", u":link", u".c", u"a.c", u"a:link", u".c:link", u"a.c:link", u"#x", u"a#x", u".c#x",
      u"#x:link", u"a#x:link", u"a.c#x", u".c#x:link", u"a.c#x:link"};
  for (std::size_t n = 1; n <= std::size(keys); ++n) {
    SCOPED_TRACE(n);
    Styles.Clear();
    for (std::size_t k = 0; k < n; ++k) {
      TRuleProps set;
      set.Set(LetterSpacing, std::u16string(u"k") + std::u16string(1, char16_t(u'a' + k)));
      Styles.AddObject(keys[k], std::move(set));
    }
    TProperties& a = Open({u"a.c#x:link"});
    EXPECT_EQ(a.Props[LetterSpacing], TPropValue(std::u16string(u"k") + std::u16string(1, char16_t(u'a' + n - 1))));
  }
}

TEST_F(MatchTest, HoverAndVisitedSkipTagAndClassRules) {
  Sheet("a { letter-spacing: 1px } .c { word-spacing: 1px; text-indent: 1px } a.c { line-height: 2 }"
        "a:hover { text-align: right } .c:hover { vertical-align: top }");
  for (std::u16string_view pseudo : {u"hover", u"visited"}) {
    SCOPED_TRACE(std::string(pseudo.begin(), pseudo.end()));
    TProperties& a = Open({std::u16string(u"a.c:") + std::u16string(pseudo)});
    EXPECT_EQ(a.Props[LetterSpacing], TPropValue(0));  // inherited from the default
    EXPECT_TRUE(a.Props[TextIndent].IsEmpty());
    EXPECT_TRUE(a.Props[LineHeight].IsEmpty());
    EXPECT_EQ(a.Props[TextAlign].Is(u"right"), pseudo == u"hover");
    EXPECT_EQ(a.Props[VerticalAlign].Is(u"top"), pseudo == u"hover");
  }
  TProperties& link = Open({u"a.c:link"});
  EXPECT_EQ(link.Props[LetterSpacing], TPropValue(u"1px"));
  EXPECT_EQ(link.Props[LineHeight], TPropValue(u"2"));
}

TEST_F(MatchTest, ContextualRules) {
  Sheet("div p { color: red } div > p { text-align: right } ul li a { font-style: italic }"
        "div .note { font-weight: bold } ul > li b { text-decoration: line-through }"
        "#x { color: blue } table td.num { color: green }");
  struct Case {
    const char* name;
    std::initializer_list<std::u16string_view> path;
    TColor color;
    std::u16string_view align, style, weight, decoration;
  };
  const Case cases[] = {
      {"any ancestor", {u"div", u"span", u"p"}, kRed, u"left", u"none", u"normal", u"none"},
      {"direct parent", {u"div", u"p"}, kRed, u"right", u"none", u"normal", u"none"},
      {"contextual beats an id", {u"div", u"p#x"}, kRed, u"right", u"none", u"normal", u"none"},
      {"no ancestor", {u"span", u"p"}, clBlack, u"left", u"none", u"normal", u"none"},
      {"two levels", {u"ul", u"li", u"b", u"a"}, clBlack, u"left", u"italic", u"bold", u"line-through"},
      {"levels in the wrong order", {u"li", u"ul", u"a"}, clBlack, u"left", u"none", u"normal", u"none"},
      {"one level missing", {u"li", u"a"}, clBlack, u"left", u"none", u"normal", u"none"},
      {"parent marker between ancestors", {u"ul", u"li", u"span", u"b"}, clBlack, u"left", u"none", u"bold",
       u"line-through"},
      {"parent marker missed", {u"ul", u"div", u"li", u"b"}, clBlack, u"left", u"none", u"bold", u"none"},
      {"class subject, several classes", {u"div", u"span.big.note"}, clBlack, u"left", u"none", u"bold", u"none"},
      {"class subject outside", {u"p", u"span.note"}, clBlack, u"left", u"none", u"normal", u"none"},
      {"tag and class subject", {u"table", u"td.num.wide"}, kGreen, u"none", u"none", u"normal", u"none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties& p = Open(c.path);
    EXPECT_EQ(ColorOf(p), c.color);
    EXPECT_EQ(p.Props[TextAlign], TPropValue(c.align));
    EXPECT_EQ(p.Props[FontStyle], TPropValue(c.style));
    EXPECT_EQ(p.Props[FontWeight], TPropValue(c.weight));
    EXPECT_EQ(p.Props[TextDecoration], TPropValue(c.decoration));
  }
  // An ancestor's classes: all of the rule's must be among the element's.
  Sheet("div.a.b em { color: navy }");
  EXPECT_EQ(ColorOf(Open({u"div.a.b.c", u"em"})), kNavy);
  EXPECT_EQ(ColorOf(Open({u"div.a", u"em"})), clBlack);
  // A rule for an unrelated tag that sorts between the tag and its class does not hide the
  // element's contextual rules.
  Sheet("a-x { color: red } div a.c { text-align: center } div a.c:link { font-style: italic }");
  TProperties& link = Open({u"div", u"a.c:link"});
  EXPECT_TRUE(link.Props[TextAlign].Is(u"center"));
  EXPECT_TRUE(link.Props[FontStyle].Is(u"italic"));
  // A style attribute overrides every rule.
  TProperties style(Context);
  style.AddPropertyByName(u"color", u"lime");
  Open({u"div"});
  EXPECT_EQ(ColorOf(Push(u"p", &style)), kLime);
}

// Contextual rules apply in the order of their sequence numbers taken as numbers, whatever
// the number of digits: the last of two equal selectors wins however many rules stand between.
TEST_F(MatchTest, LaterContextualRuleWinsAtAnySheetSize) {
  for (int n : {10, 100, 1000, 100000}) {
    SCOPED_TRACE(n);
    InitializeDefault(Styles);
    std::string css = "div p { color: red }\n";
    for (int i = 0; i < n - 2; ++i) css += "d" + std::to_string(i) + " span { letter-spacing: 1px }\n";
    css += "div p { color: blue }\n";
    Sheet(css);
    // The keys stay as written: the first and the last rule under their own sequence numbers.
    TStyleList::const_iterator it;
    EXPECT_TRUE(Styles.Find(u"p 110div ", it));
    const std::string last = "p 1" + std::to_string(10 + n - 1) + "div ";
    EXPECT_TRUE(Styles.Find(std::u16string(last.begin(), last.end()), it));
    EXPECT_EQ(ColorOf(Open({u"html", u"body", u"div", u"p"})), kBlue);
    // The other order gives the other colour.
    Sheet("div p { color: red }");
    EXPECT_EQ(ColorOf(Open({u"html", u"body", u"div", u"p"})), kRed);
  }
}

// Matching finds, for each compound from the parent outwards, the nearest ancestor that fits
// it, without going back to try a farther one; the ancestor filter only spares the walk.
TEST_F(MatchTest, AncestorsMatchNearestFirst) {
  Sheet("a > b c { color: red } x div p { text-align: right } div.k#i q { font-style: italic }");
  struct Case {
    const char* name;
    std::vector<std::u16string> path;
    bool red, right, italic;
  };
  std::vector<std::u16string> deep{u"x"};
  for (int i = 0; i < 5000; ++i) deep.push_back(u"div");
  deep.push_back(u"p");
  std::vector<std::u16string> deepNoX(deep.begin() + 1, deep.end());
  const Case cases[] = {
      {"parent marker on the nearest fit", {u"a", u"b", u"c"}, true, false, false},
      {"nearest b has no a parent, a farther one has", {u"a", u"b", u"b", u"c"}, false, false, false},
      {"farthest ancestor 5000 levels up", deep, false, true, false},
      {"farthest ancestor missing", deepNoX, false, false, false},
      {"class and id on one ancestor", {u"div.j.k#i", u"span", u"q"}, false, false, true},
      {"class and id on two ancestors", {u"div#i", u"div.k", u"q"}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const auto& e : c.path) Push(e);
    const TProperties& p = *Stack.Last();
    EXPECT_EQ(ColorOf(p) == kRed, c.red);
    EXPECT_EQ(p.Props[TextAlign].Is(u"right"), c.right);
    EXPECT_EQ(p.Props[FontStyle].Is(u"italic"), c.italic);
  }
}

// The stack's record of the open elements follows elements closed out of order and the sets
// a link inserts for its states.
TEST_F(MatchTest, AncestorsAfterTheStackChanges) {
  Sheet("b p { color: red } div > q { font-style: italic } a q { text-align: right }");
  Open({u"div", u"span", u"b"});
  Stack.PopAProp(u"span");  // b moves down a place
  EXPECT_EQ(ColorOf(Push(u"p")), kRed);
  Open({u"div", u"span"});
  Stack.PopAProp(u"span");
  EXPECT_TRUE(Push(u"q").Props[FontStyle].Is(u"italic"));
  Open({u"div", u"span", u"b"});
  Stack.PopAProp(u"b");
  Stack.PopAProp(u"span");
  Stack.PopAProp(u"div");
  EXPECT_EQ(ColorOf(Push(u"p")), clBlack);
  EXPECT_EQ(Stack.Count(), 2);
  // A link computes its state fonts on sets it inserts above itself and removes again.
  Open({u"div", u"a:link"});
  TProperties& q = Push(u"q");
  EXPECT_TRUE(q.Props[TextAlign].Is(u"right"));
  EXPECT_FALSE(q.Props[FontStyle].Is(u"italic"));
}

TEST_F(MatchTest, DefaultSheetInDocument) {
  EXPECT_EQ(Open({u"pre", u"p"}).Props[MarginTop], TPropValue(0));
  EXPECT_EQ(Open({u"pre", u"p"}).Props[MarginBottom], TPropValue(AutoParagraph));
  EXPECT_EQ(Open({u"div", u"p"}).Props[MarginTop], TPropValue(AutoParagraph));
  EXPECT_EQ(Open({u"h1"}).Props[FontSize], TPropValue(24.0));
  EXPECT_EQ(Open({u"h6"}).Props[FontSize], TPropValue(8.0));
  EXPECT_EQ(Open({u"pre"}).Props[FontSize], TPropValue(10.0));
  // Relative sizes of the default sheet are taken from the size before the element's rules.
  EXPECT_EQ(Open({u"h1", u"big"}).Props[FontSize], TPropValue(30.0));
  EXPECT_EQ(Open({u"pre", u"sup"}).Props[FontSize], TPropValue(7.5));
  EXPECT_DOUBLE_EQ(Open({u"h1", u"code"}).Props[FontSize].Number(), 24 * 0.833);
  EXPECT_EQ(Open({u"input"}).Props[FontSize].Number(), 10.0);
  // Link states of the default sheet.
  TProperties& a = Open({u"p", u"a:link"});
  EXPECT_EQ(ColorOf(a), kBlue);
  EXPECT_TRUE(a.Props[TextDecoration].Is(u"underline"));
  ASSERT_NE(a.FIArray, nullptr);
  EXPECT_EQ((*a.FIArray)[FIIndex::VFont].iColor, kPurple);
  EXPECT_EQ((*a.FIArray)[FIIndex::HLFont].iColor, kRed);
  EXPECT_EQ((*a.FIArray)[FIIndex::HVFont].iColor, kRed);
}

TEST_F(MatchTest, LinkColoursFromTheSheet) {
  Sheet(":link { color: lime } a { font-weight: bold }");
  TProperties& a = Open({u"a:link"});
  EXPECT_EQ(ColorOf(a), kLime);  // ":link" comes after "::link" and "a"
  const TFontInfoArray& f = *a.FIArray;
  EXPECT_EQ(f[FIIndex::LFont].iColor, kLime);
  EXPECT_EQ(f[FIIndex::VFont].iColor, kLime);
  EXPECT_EQ(f[FIIndex::HLFont].iColor, kLime);
  EXPECT_EQ(f[FIIndex::LFont].iStyle & fsBold, fsBold);  // "a" reached "::link"
}

// A key is cut into at most ten compounds; the tenth keeps the rest, so a longer selector
// never matches.
TEST_F(MatchTest, TenCompoundsAtMost) {
  std::string nine, ten;
  for (int i = 0; i < 9; ++i) nine += "d" + std::to_string(i) + " ";
  ten = nine + "d9 ";
  Sheet(nine + "p { color: red }");
  Sheet("x " + ten + "p { text-align: right }");
  std::vector<std::u16string> names;
  for (int i = 0; i < 9; ++i) names.push_back(u"d" + std::u16string(1, char16_t(u'0' + i)));
  Reset();
  Push(u"x");
  for (const auto& n : names) Push(n);
  Push(u"d9");
  TProperties& p = Push(u"p");
  EXPECT_EQ(ColorOf(p), kRed);
  EXPECT_TRUE(p.Props[TextAlign].Is(u"left"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Sheets far beyond what sites write: they are stored whole and matched correctly.
TEST_F(MatchTest, HundredThousandRules) {
  std::string css;
  for (int i = 99999; i >= 0; --i) css += ".c" + std::to_string(i) + " { letter-spacing: " + std::to_string(i) + "px }\n";
  Sheet(css);
  EXPECT_EQ(Styles.Count(), 47 + 100000);
  EXPECT_EQ(Open({u"span.c99999"}).Props[LetterSpacing], TPropValue(u"99999px"));
  EXPECT_EQ(Open({u"span.c5.c70000"}).Props[LetterSpacing], TPropValue(u"70000px"));
  EXPECT_EQ(Open({u"span.c100000"}).Props[LetterSpacing], TPropValue(0));
}

TEST_F(MatchTest, TenThousandContextualRulesWithOnePrefix) {
  std::string css;
  for (int i = 0; i < 10000; ++i) css += "d" + std::to_string(i) + " p { letter-spacing: " + std::to_string(i) + "px }\n";
  Sheet(css);
  EXPECT_EQ(Styles.Count(), 47 + 10000);
  EXPECT_EQ(Open({u"d1234", u"p"}).Props[LetterSpacing], TPropValue(u"1234px"));
  EXPECT_EQ(Open({u"d9999", u"div", u"p"}).Props[LetterSpacing], TPropValue(u"9999px"));
  EXPECT_EQ(Open({u"d10000", u"p"}).Props[LetterSpacing], TPropValue(0));
  // The default sheet's own contextual entry is among them and still applies.
  EXPECT_EQ(Open({u"pre", u"d0", u"p"}).Props[MarginTop], TPropValue(0));
}

TEST_F(MatchTest, KeysAndValuesOf64KB) {
  const std::string name(65536, 'n');
  const std::string value(65536, 'v');
  Sheet("." + name + " { color: red; font-family: " + value + " } div ." + name + " { text-align: right }");
  std::u16string cls(name.begin(), name.end());
  TProperties& span = Open({u"div", u"span." + cls});
  EXPECT_EQ(ColorOf(span), kRed);
  EXPECT_EQ(span.Props[FontFamily].Str().size(), value.size());
  EXPECT_TRUE(span.Props[TextAlign].Is(u"right"));
  EXPECT_EQ(ColorOf(Open({u"span.n"})), clBlack);
}

TEST_F(MatchTest, SelectorOfThousandCompounds) {
  std::string css;
  for (int i = 0; i < 999; ++i) css += "div.a#b:c ";
  Sheet(css + "p { color: red }");
  EXPECT_EQ(Styles.Count(), 48);
  std::u16string key;
  for (const auto& [k, prop] : Styles)
    if (k.starts_with(u"p 999")) key = k;
  EXPECT_EQ(key.size(), std::string("p 99910").size() + 999 * std::string("div.a#b:c ").size());
  // Matched over a stack as deep as the selector: the key keeps ten compounds only.
  Reset();
  for (int i = 0; i < 999; ++i) Push(u"div.a#b:c");
  EXPECT_EQ(ColorOf(Push(u"p")), clBlack);
}

}  // namespace
}  // namespace engine
