#include <gtest/gtest.h>

#include "platform/fake/FakeFontSystem.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using enum PropIndices;

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 128, 0);
constexpr TColor kPurple = RGB(128, 0, 128);
constexpr TColor kYellow = RGB(255, 255, 0);

struct Decl { std::u16string_view prop, value; };

// The reader's stack over a document with a base set of 12 points, black, Arial.
class StackTest : public testing::Test {
 protected:
  void SetUp() override {
    Stack.Styles = &Styles;
    auto base = std::make_unique<TProperties>(Context);
    base->PropTag = u"default";
    base->DefFontname = u"Arial";
    base->Props[FontSize] = 12.0;
    base->Props[Color] = int(clBlack);
    base->Props[FontWeight] = u"normal";
    Stack.Add(std::move(base));
  }

  // Adds declarations to the rule stored under key.
  void Rule(std::u16string_view key, std::initializer_list<Decl> decls) {
    // NB: a second rule under the same key is a second entry; matching merges both in turn.
    TRuleProps props;
    for (const auto& d : decls) props.AddPropertyByName(Context, d.prop, d.value);
    Styles.AddObject(key, std::move(props));
  }
  TProperties& Push(std::u16string_view tag, std::u16string_view cls = u"", std::u16string_view id = u"",
                    std::u16string_view pseudo = u"", TProperties* style = nullptr) {
    Stack.PushNewProp(tag, cls, id, pseudo, u"", style);
    return *Stack.Last();
  }
  static TColor ColorOf(const TProperties& p) { return static_cast<TColor>(p.Props[Color].Int()); }

  TFakeDocContext Context;
  TStyleList Styles{Context};
  TPropStack Stack{Context};
};

TEST_F(StackTest, PushAndPopKeepTheBaseSet) {
  EXPECT_EQ(Stack.PropStackIndex(), 0);
  TProperties& p = Push(u"p");
  EXPECT_EQ(Stack.PropStackIndex(), 1);
  EXPECT_EQ(p.PropTag, u"p");
  EXPECT_EQ(ColorOf(p), clBlack);
  Stack.PopProp();
  Stack.PopProp();
  EXPECT_EQ(Stack.PropStackIndex(), 0);
  EXPECT_EQ(Stack.Last()->PropTag, u"default");
}

TEST_F(StackTest, IdRulesOverrideClassRulesOverrideTagRules) {
  Rule(u"p", {{u"color", u"red"}});
  Rule(u"#x", {{u"color", u"blue"}});
  EXPECT_EQ(ColorOf(Push(u"p", u"", u"x")), kBlue);
  Rule(u"p.c", {{u"color", u"green"}});
  EXPECT_EQ(ColorOf(Push(u"p", u"c", u"x")), kBlue);
  TProperties& pc = Push(u"p", u"c");
  EXPECT_EQ(ColorOf(pc), kGreen);
  EXPECT_TRUE(pc.Originals[Ord(Color)]);
  EXPECT_EQ(pc.PropClass, u"c");
  TProperties style(Context);
  style.AddPropertyByName(u"color", u"yellow");
  EXPECT_EQ(ColorOf(Push(u"p", u"c", u"x", u"", &style)), kYellow);  // the STYLE attribute wins
}

// Of several simple rules that set one slot the last in matching order wins, and every slot a
// rule sets is the element's own: alike outside a link and inside one, where each value also
// reaches the link fonts in turn.
TEST_F(StackTest, SimpleRulesLeaveTheLastValueOfEachSlot) {
  Rule(u"span", {{u"color", u"red"}, {u"font-weight", u"bold"}, {u"margin-left", u"1px"}});
  Rule(u"span", {{u"font-weight", u"normal"}});
  Rule(u".c", {{u"color", u"green"}, {u"margin-left", u"2px"}, {u"text-align", u"center"}});
  Rule(u"#x", {{u"color", u"blue"}});
  TRuleProps expected;
  for (const Decl& d : {Decl{u"font-weight", u"normal"}, Decl{u"margin-left", u"2px"}, Decl{u"text-align", u"center"}})
    expected.AddPropertyByName(Context, d.prop, d.value);
  for (bool inLink : {false, true}) {
    SCOPED_TRACE(inLink);
    if (inLink) Push(u"a", u"", u"", u"link");
    TProperties& p = Push(u"span", u"c", u"x");
    EXPECT_EQ(p.InLink, inLink);
    EXPECT_EQ(ColorOf(p), kBlue);
    for (PropIndices i : {FontWeight, MarginLeft, TextAlign}) EXPECT_EQ(p.Props[i], expected[i]) << Ord(i);
    for (PropIndices i : {Color, FontWeight, MarginLeft, TextAlign, ZIndex}) EXPECT_TRUE(p.Originals[Ord(i)]) << Ord(i);
    EXPECT_FALSE(p.Originals[Ord(FontSize)]);
    EXPECT_FALSE(p.Originals[Ord(MarginRight)]);
  }
}

TEST_F(StackTest, SeveralClassesMergeOneByOneThenTogether) {
  Rule(u".big", {{u"font-weight", u"bold"}});
  Rule(u".note", {{u"color", u"red"}});
  Rule(u".big.note", {{u"text-align", u"center"}});
  TProperties& p = Push(u"span", u"big.note");
  EXPECT_TRUE(p.Props[FontWeight].Is(u"bold"));
  EXPECT_EQ(ColorOf(p), kRed);
  EXPECT_TRUE(p.Props[TextAlign].Is(u"center"));
}

// Relative sizes are taken from the size the element had before its rules.
TEST_F(StackTest, FontSizesResolveAgainstTheParent) {
  Rule(u"div", {{u"font-size", u"150%"}});
  Rule(u"span", {{u"font-size", u"larger"}});
  TProperties& div = Push(u"div");
  EXPECT_EQ(div.Props[FontSize], TPropValue(18.0));
  TProperties& span = Push(u"span");
  EXPECT_EQ(span.Props[FontSize], TPropValue(22.5));
  EXPECT_EQ(div.GetFont()->Height(), -24);
  TProperties& b = Push(u"b");
  EXPECT_EQ(b.Props[FontSize], TPropValue(22.5));
}

TEST_F(StackTest, ContextualRules) {
  Rule(u"p 110div ", {{u"color", u"red"}});          // div p
  Rule(u"p 111div> ", {{u"text-align", u"center"}}); // div > p
  Rule(u"a 212li ul ", {{u"font-style", u"italic"}}); // ul li a
  Rule(u".note 113div ", {{u"font-weight", u"bold"}}); // div .note
  struct Case {
    const char* name;
    std::vector<std::u16string_view> ancestors;
    std::u16string_view tag, cls;
    bool red, center, italic, bold;
  };
  const Case cases[] = {
      {"p in div", {u"div"}, u"p", u"", true, true, false, false},
      {"p in span in div", {u"div", u"span"}, u"p", u"", true, false, false, false},
      {"p alone", {u"span"}, u"p", u"", false, false, false, false},
      {"a in li in ul", {u"ul", u"b", u"li"}, u"a", u"", false, false, true, false},
      {"a in li only", {u"li"}, u"a", u"", false, false, false, false},
      {"a in ul in li", {u"li", u"ul"}, u"a", u"", false, false, false, false},
      {"second class in div", {u"div"}, u"span", u"big.note", false, false, false, true},
      {"class outside div", {u"p"}, u"span", u"note", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (Stack.Count() > 1) Stack.PopProp();
    for (auto a : c.ancestors) Push(a);
    TProperties& p = Push(c.tag, c.cls);
    EXPECT_EQ(ColorOf(p) == kRed, c.red);
    EXPECT_EQ(p.Props[TextAlign].Is(u"center"), c.center);
    EXPECT_EQ(p.Props[FontStyle].Is(u"italic"), c.italic);
    EXPECT_EQ(p.Props[FontWeight].Is(u"bold"), c.bold);
  }
}

// Link fonts: the link's own look, then visited, hovered and hovered-visited on top of it.
TEST_F(StackTest, LinkFontsOfTheFourStates) {
  Rule(u"::link", {{u"color", u"blue"}, {u"text-decoration", u"underline"}});
  Rule(u"::visited", {{u"color", u"purple"}});
  Rule(u"::hover", {{u"color", u"red"}});
  Rule(u"a:hover", {{u"background-color", u"yellow"}, {u"font-weight", u"bold"}});
  Rule(u"a", {{u"font-style", u"italic"}});
  TProperties& a = Push(u"a", u"", u"", u"link");
  ASSERT_NE(a.FIArray, nullptr);
  EXPECT_TRUE(a.InLink);
  EXPECT_EQ(Stack.Count(), 2);  // the temporary sets are gone
  const TFontInfoArray& f = *a.FIArray;
  EXPECT_EQ(f[FIIndex::LFont].iColor, kBlue);
  EXPECT_EQ(f[FIIndex::LFont].iStyle, fsUnderline | fsItalic);
  EXPECT_EQ(f[FIIndex::LFont].iBgColor, clNone);
  EXPECT_EQ(f[FIIndex::VFont].iColor, kPurple);
  EXPECT_EQ(f[FIIndex::VFont].iStyle, fsUnderline | fsItalic);
  EXPECT_EQ(f[FIIndex::HLFont].iColor, kRed);
  EXPECT_EQ(f[FIIndex::HLFont].iStyle, fsUnderline | fsItalic | fsBold);
  EXPECT_EQ(f[FIIndex::HLFont].iBgColor, kYellow);
  EXPECT_EQ(f[FIIndex::HVFont].iColor, kRed);
  EXPECT_EQ(f[FIIndex::HVFont].iBgColor, kYellow);

  // Inside the link, rules that change the font change every state.
  Rule(u"tt", {{u"font-family", u"monospace"}, {u"font-size", u"10pt"}, {u"font-style", u"normal"}});
  TProperties& tt = Push(u"tt");
  ASSERT_NE(tt.FIArray, nullptr);
  EXPECT_TRUE(tt.InLink);
  for (const auto& s : tt.FIArray->Ar) {
    EXPECT_EQ(s.iName, u"Courier New");
    EXPECT_EQ(s.iSize, 10);
    EXPECT_EQ(s.iStyle & fsItalic, 0u);
    EXPECT_EQ(s.iStyle & fsUnderline, fsUnderline);
  }
  EXPECT_EQ(tt.FIArray->Ar[int(FIIndex::VFont)].iColor, kPurple);
  // Presentational attributes reach the link fonts too.
  tt.Assign(int(kGreen), Color);
  for (const auto& s : tt.FIArray->Ar) EXPECT_EQ(s.iColor, kGreen);
}

TEST_F(StackTest, ContextualRuleForALink) {
  Rule(u"::link", {{u"color", u"blue"}});
  Rule(u"a:hover 110p ", {{u"color", u"green"}});  // p a:hover
  Push(u"p");
  TProperties& a = Push(u"a", u"", u"", u"link");
  EXPECT_EQ(a.FIArray->Ar[int(FIIndex::LFont)].iColor, kBlue);
  EXPECT_EQ(a.FIArray->Ar[int(FIIndex::HLFont)].iColor, kGreen);
  EXPECT_EQ(a.FIArray->Ar[int(FIIndex::VFont)].iColor, kBlue);
}

// "div :" is stored under ": 110div "; its subject names no element, so no link takes it.
TEST_F(StackTest, BareColonSubjectFitsNoLink) {
  Rule(u"::link", {{u"color", u"blue"}});
  Rule(u": 110div ", {{u"color", u"red"}});
  Push(u"div");
  EXPECT_EQ(ColorOf(Push(u"a", u"", u"", u"link")), kBlue);
}

TEST_F(StackTest, TableInABreakWordBlock) {
  Rule(u"div", {{u"word-wrap", u"break-word"}});
  Push(u"div");
  EXPECT_TRUE(Push(u"table").Props[WordWrap].Is(u"normal"));
  EXPECT_TRUE(Push(u"td").Props[WordWrap].Is(u"normal"));
  Stack.PopProp();
  Stack.PopProp();
  EXPECT_TRUE(Push(u"p").Props[WordWrap].Is(u"break-word"));
}

TEST_F(StackTest, TableSectionsPassTheirOwnValuesOn) {
  Rule(u"tbody", {{u"background-color", u"yellow"}});
  Push(u"table");
  Push(u"tbody");
  TProperties& tr = Push(u"tr");
  EXPECT_EQ(tr.GetBackgroundColor(), kYellow);
  EXPECT_EQ(Push(u"td").GetBackgroundColor(), clNone);
}

// Closing an element out of order re-derives the sets that were above it.
TEST_F(StackTest, ClosingOutOfOrderReDerivesTheSetsAbove) {
  Rule(u"div", {{u"color", u"red"}, {u"margin-left", u"20px"}});
  Rule(u"b", {{u"font-weight", u"bold"}, {u"color", u"blue"}});
  Rule(u"i", {{u"font-style", u"italic"}});
  Push(u"div");
  Push(u"b");
  TProperties& i = Push(u"i");
  auto before = i.GetFont();
  EXPECT_EQ(before->Style(), fsBold | fsItalic);
  EXPECT_EQ(ColorOf(i), kBlue);
  Stack.PopAProp(u"b");
  ASSERT_EQ(Stack.Count(), 3);
  ASSERT_EQ(Stack.Last(), &i);
  EXPECT_EQ(ColorOf(i), kRed);
  EXPECT_TRUE(i.Props[FontStyle].Is(u"italic"));     // its own value stays
  EXPECT_TRUE(i.Props[MarginLeft].Is(IntNull));      // a block's margin is not inherited
  EXPECT_EQ(i.GetFont()->Style(), fsItalic);         // the font is rebuilt

  Stack.PopAProp(u"table");  // not open: nothing happens
  EXPECT_EQ(Stack.Count(), 3);
}

TEST_F(StackTest, ClosingABorderedElementEndsItsInlineBox) {
  Rule(u"span", {{u"border-style", u"solid"}});
  std::vector<std::u16string> ended;
  Stack.OnInlineBoxEnd = [&](TProperties& p) { ended.push_back(p.PropTag); };
  Push(u"span");
  Push(u"b");
  Push(u"em");
  Stack.PopAProp(u"b");
  EXPECT_TRUE(ended.empty());
  Stack.PopAProp(u"span");
  EXPECT_EQ(ended, std::vector<std::u16string>{u"span"});
  EXPECT_EQ(Stack.Count(), 2);
  Stack.OnInlineBoxEnd = nullptr;
}

// A set removed from just above the base leaves the rest as it was.
TEST_F(StackTest, RemovingTheFirstElementLeavesTheOthers) {
  Rule(u"b", {{u"color", u"blue"}});
  Push(u"b");
  TProperties& em = Push(u"em");
  Stack.PopAProp(u"b");
  EXPECT_EQ(ColorOf(em), kBlue);
}

TEST_F(StackTest, UpdateInsideALinkTakesTheLinkFonts) {
  Rule(u"::link", {{u"color", u"blue"}});
  Push(u"a", u"", u"", u"link");
  Push(u"b");
  TProperties& em = Push(u"em");
  ASSERT_NE(em.FIArray, nullptr);
  Stack.PopAProp(u"b");
  ASSERT_NE(em.FIArray, nullptr);
  EXPECT_EQ(em.FIArray->Ar[int(FIIndex::LFont)].iColor, kBlue);
  // Closing the link itself: the fonts of a set that is no link of its own are recomputed.
  Stack.PopAProp(u"a");
  EXPECT_EQ(Stack.Count(), 2);
}

TEST_F(StackTest, StyleListKeepsKeysSortedWithoutRegardToCase) {
  TStyleList list(Context);
  list.AddObject(u"p", {});
  list.AddObject(u"A", {});
  list.AddObject(u"div", {});
  list.AddObject(u"a", {});
  ASSERT_EQ(list.Count(), 4);
  std::vector<std::u16string> keys;
  for (const auto& [key, prop] : list) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"A", u"a", u"div", u"p"}));
  TStyleList::const_iterator it;
  EXPECT_TRUE(list.Find(u"DIV", it));
  EXPECT_EQ(it->first, u"div");
  EXPECT_FALSE(list.Find(u"b", it));
  EXPECT_EQ(it->first, u"div");
  EXPECT_EQ(list.GetSeqNo(), "10");
  EXPECT_EQ(list.GetSeqNo(), "11");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetSeqNo(), "10");
}

}  // namespace
}  // namespace engine
