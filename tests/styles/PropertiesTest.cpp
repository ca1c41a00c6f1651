/*
 * Checks TProperties and TPropValue on their own: the created state, and how TPropValue shares and
 * compares text. It also checks how declarations are parsed into each property's stored form, and
 * how Inherit copies from a parent according to the parent's and the child's tags. Further tests
 * cover how Merge and Assign rank rule values over presentational ones, and the getters that turn
 * stored values into enums, pixels, image names and background positions. Each test builds fresh
 * sets on a fake context, except where one set is reused to show a value being replaced.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/FakeFontSystem.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum PropIndices;

TEST(TProperties, CreatedState) {
  TFakeDocContext context;
  TProperties a(context), b(context);
  for (int i = 0; i < PropCount; ++i) {
    SCOPED_TRACE(i);
    // Box slots from MarginTop to LeftPos start as IntNull and ZIndex as 0. Every other slot
    // starts empty, and no slot is marked as the set's own.
    if (i >= Ord(MarginTop) && i <= Ord(LeftPos)) EXPECT_TRUE(a.Props.V[i].Is(IntNull));
    else if (i == Ord(ZIndex)) EXPECT_TRUE(a.Props.V[i].Is(0));
    else EXPECT_TRUE(a.Props.V[i].IsEmpty());
    EXPECT_FALSE(a.Originals[i]);
  }
  EXPECT_EQ(a.FontBG, clNone);
  // IDs are handed out in creation order, one apart.
  EXPECT_EQ(b.ID, a.ID + 1);
  EXPECT_EQ(a.FIArray, nullptr);
}

// Values share their text: a copy keeps it after the value it came from is gone or holds
// something else, and assigning a value to itself or over its own text keeps the text.
TEST(TPropValue, SharedTextOutlivesEachHolder) {
  // The source is on the heap so that it can be destroyed while copies still read its text.
  auto value = std::make_unique<TPropValue>(u"12px");
  TPropValue copy(*value);
  TPropValue assigned = 3;
  assigned = *value;
  value.reset();
  EXPECT_TRUE(copy.Is(u"12px"));
  EXPECT_EQ(assigned, copy);
  EXPECT_EQ(copy.Text(), assigned.Text());  // one text, not two

  TPropValue& alias = copy;
  // Self-assignment goes through an alias and must not drop the text.
  copy = alias;
  EXPECT_TRUE(copy.Is(u"12px"));
  assigned = copy;  // already the same text
  copy = TPropValue(2.5);
  EXPECT_TRUE(assigned.Is(u"12px"));
  EXPECT_EQ(copy, TPropValue(2.5));

  // A moved-to value keeps the text, and can then take a new value.
  TPropValue moved(std::move(assigned));
  EXPECT_TRUE(moved.Is(u"12px"));
  moved = TPropValue(u"bold");
  EXPECT_TRUE(moved.Is(u"bold"));
  struct Case { const char* name; TPropValue a, b; bool equal; };
  // Equality needs the same kind as well as the same content. An int and a double of one number
  // differ, and an empty value differs from empty text.
  const Case cases[] = {
      {"same text, two copies", TPropValue(u"x"), TPropValue(u"x"), true},
      {"other text", TPropValue(u"x"), TPropValue(u"y"), false},
      {"integer and double of one number", TPropValue(2), TPropValue(2.0), false},
      {"empty and empty text", TPropValue(), TPropValue(u""), false},
      {"two empties", TPropValue(), TPropValue(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
  }
}

TEST(TProperties, PropertyNamesAndIndices) {
  PropIndices i;
  // Lookup is by the exact lowercase property name. Capitalised names fail, and so does the margin
  // shorthand, which is not a property here.
  ASSERT_TRUE(FindPropIndex(u"font-family", i));
  EXPECT_EQ(i, FontFamily);
  ASSERT_TRUE(FindPropIndex(u"display", i));
  EXPECT_EQ(i, Display);
  ASSERT_TRUE(FindPropIndex(u"border-left-style", i));
  EXPECT_EQ(i, BorderLeftStyle);
  ASSERT_TRUE(FindPropIndex(u"top", i));
  EXPECT_EQ(i, TopPos);
  EXPECT_FALSE(FindPropIndex(u"Color", i));
  EXPECT_FALSE(FindPropIndex(u"margin", i));
}

// Each declaration is stored in its property's form; what a property does not accept
// leaves the set as it was.
TEST(TProperties, DeclarationsAreStoredInTheirForms) {
  TFakeDocContext context;
  struct Expect { PropIndices index; TPropValue value; };
  struct Case { const char* name; std::u16string_view prop, value; std::vector<Expect> expect; };
  const TColor blue = RGB(0, 0, 255);
  // Colour junk becomes black for color, but clNone for background-color. border-color copies to
  // each side, and junk leaves every slot unset. border-style copies to each side, and a side
  // style other than none also sets BorderStyle. Visibility stores 2 for visible and 1 for hidden,
  // and ignores other words. text-transform stores 1, 2 and 0. word-wrap keeps break-word and
  // turns anything else into normal. font-variant keeps only small-caps. Lengths stay as text.
  const std::vector<Case> cases = {
      {"colour", u"color", u"red", {{Color, int(RGB(255, 0, 0))}}},
      {"colour junk is black", u"color", u"bogus", {{Color, int(clBlack)}}},
      {"background junk is none", u"background-color", u"bogus", {{BackgroundColor, int(clNone)}}},
      {"border colour to every side", u"border-color", u"blue",
       {{BorderColor, int(blue)}, {BorderTopColor, int(blue)}, {BorderLeftColor, int(blue)}}},
      {"border colour junk ignored", u"border-color", u"bogus",
       {{BorderColor, TPropValue()}, {BorderTopColor, IntNull}}},
      {"side colour junk ignored", u"border-top-color", u"bogus", {{BorderTopColor, IntNull}}},
      {"border style to every side", u"border-style", u"dashed",
       {{BorderStyle, u"dashed"}, {BorderTopStyle, u"dashed"}, {BorderBottomStyle, u"dashed"}}},
      {"side style sets the border style", u"border-left-style", u"dotted",
       {{BorderLeftStyle, u"dotted"}, {BorderStyle, u"dotted"}}},
      {"side style none leaves it", u"border-left-style", u"none",
       {{BorderLeftStyle, u"none"}, {BorderStyle, TPropValue()}}},
      {"visible", u"visibility", u"visible", {{Visibility, 2}}},
      {"hidden", u"visibility", u"hidden", {{Visibility, 1}}},
      {"other visibility ignored", u"visibility", u"collapse", {{Visibility, TPropValue()}}},
      {"uppercase", u"text-transform", u"uppercase", {{TextTransform, 1}}},
      {"lowercase", u"text-transform", u"lowercase", {{TextTransform, 2}}},
      {"capitalize", u"text-transform", u"capitalize", {{TextTransform, 0}}},
      {"break-word stays", u"word-wrap", u"break-word", {{WordWrap, u"break-word"}}},
      {"other wrap is normal", u"word-wrap", u"anywhere", {{WordWrap, u"normal"}}},
      {"small-caps", u"font-variant", u"small-caps", {{FontVariant, u"small-caps"}}},
      {"other variant ignored", u"font-variant", u"italic", {{FontVariant, TPropValue()}}},
      {"length as text", u"margin-top", u"5px", {{MarginTop, u"5px"}}},
      {"unknown name ignored", u"margin", u"5px", {{MarginTop, IntNull}, {MarginLeft, IntNull}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties p(context);
    p.AddPropertyByName(c.prop, c.value);
    // The streamed length only labels a failure.
    for (const auto& e : c.expect) EXPECT_EQ(p.Props[e.index], e.value) << PropWords[Ord(e.index)].size();
  }
}

// A parent with every kind of value; children of different parents see different parts.
std::unique_ptr<TProperties> Parent(TDocContext& context, std::u16string_view tag) {
  // Sets one value of each kind that Inherit treats differently and marks the background as the
  // set's own. It also fills the fields outside Props, which every child is expected to copy.
  auto p = std::make_unique<TProperties>(context);
  p->PropTag = tag;
  p->AddPropertyByName(u"color", u"red");
  p->AddPropertyByName(u"background-color", u"blue");
  p->AddPropertyByName(u"margin-left", u"10px");
  p->AddPropertyByName(u"border-color", u"green");
  p->AddPropertyByName(u"border-style", u"solid");
  p->AddPropertyByName(u"word-wrap", u"break-word");
  p->AddPropertyByName(u"display", u"block");
  p->Originals[Ord(BackgroundColor)] = true;
  p->DefFontname = u"Arial";
  p->FontBG = RGB(1, 2, 3);
  p->Charset = 204;
  p->CodePage = 1251;
  p->PropTitle = u"tip";
  // EmSize is copied to the child, yet the child's ExSize is expected to be 8 in every case.
  p->EmSize = 17;
  return p;
}

TEST(TProperties, InheritanceDependsOnTheParent) {
  TFakeDocContext context;
  struct Case {
    const char* name;
    std::u16string_view parentTag, tag;
    bool margins, borderColours, background, borderStyle, originals;
    std::u16string_view wordWrap;
  };
  // A block parent passes colour and word-wrap, but no box values, background or display, and a
  // table under a block resets word-wrap to normal. A span parent also passes margins, border
  // colours, background and display. Only the table-section parent also passes the border style
  // and the Originals flags.
  const Case cases[] = {
      {"block child", u"div", u"p", false, false, false, false, false, u"break-word"},
      {"table in a block", u"div", u"table", false, false, false, false, false, u"normal"},
      {"span child takes the box too", u"span", u"b", true, true, true, false, false, u"break-word"},
      {"table in a span", u"span", u"table", true, true, true, false, false, u"break-word"},
      {"table section copies all", u"tbody", u"tr", true, true, true, true, true, u"break-word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = Parent(context, c.parentTag);
    TProperties child(context);
    child.Inherit(c.tag, *parent);
    // Colour is inherited in every case.
    EXPECT_EQ(child.Props[Color], TPropValue(int(RGB(255, 0, 0))));
    EXPECT_EQ(child.Props[MarginLeft], c.margins ? TPropValue(u"10px") : TPropValue(IntNull));
    EXPECT_EQ(child.Props[BorderTopColor], c.borderColours ? TPropValue(int(RGB(0, 128, 0))) : TPropValue(IntNull));
    EXPECT_EQ(child.Props[BackgroundColor].IsInt(), c.background);
    EXPECT_EQ(child.Props[BorderStyle].IsString(), c.borderStyle);
    EXPECT_EQ(child.Originals[Ord(BackgroundColor)], c.originals);
    EXPECT_EQ(child.Props[WordWrap].Str(), c.wordWrap);
    EXPECT_EQ(child.Props[Display].IsString(), c.margins);  // not inherited past a block
    EXPECT_EQ(child.DefFontname, u"Arial");
    EXPECT_EQ(child.FontBG, RGB(1, 2, 3));
    EXPECT_EQ(child.Charset, 204);
    EXPECT_EQ(child.CodePage, 1251);
    EXPECT_EQ(child.PropTitle, u"tip");
    EXPECT_EQ(child.EmSize, 17);
    EXPECT_EQ(child.ExSize, 8);
  }
}

TEST(TProperties, PresentationalAttributesYieldToStyleRules) {
  TFakeDocContext context;
  TProperties p(context);
  TProperties rule(context);
  rule.AddPropertyByName(u"color", u"red");
  p.Merge(rule);
  // Assign does not override a colour that a Merge already set.
  p.Assign(int(RGB(0, 0, 255)), Color);
  EXPECT_EQ(p.Props[Color], TPropValue(int(RGB(255, 0, 0))));
  // On an unset slot, Assign stores the value and marks it as the set's own.
  p.Assign(u"center", TextAlign);
  EXPECT_TRUE(p.Props[TextAlign].Is(u"center"));
  EXPECT_TRUE(p.Originals[Ord(TextAlign)]);
  p.Assign(u"left", TextAlign);  // the first attribute value stays
  EXPECT_TRUE(p.Props[TextAlign].Is(u"center"));
}

TEST(TProperties, MergeSkipsUnsetBoxValuesAndMarksOwnValues) {
  TFakeDocContext context;
  TProperties p(context), rule(context);
  // A value written straight into Props is not marked as the set's own.
  p.Props[MarginTop] = u"3px";
  rule.AddPropertyByName(u"margin-left", u"1em");
  // The rule's unset MarginTop does not overwrite 3px.
  p.Merge(rule);
  EXPECT_TRUE(p.Props[MarginTop].Is(u"3px"));
  EXPECT_FALSE(p.Originals[Ord(MarginTop)]);
  EXPECT_TRUE(p.Props[MarginLeft].Is(u"1em"));
  EXPECT_TRUE(p.Originals[Ord(MarginLeft)]);
  EXPECT_TRUE(p.Originals[Ord(ZIndex)]);  // the rule's created 0 is a value
}

TEST(TProperties, KeywordQueries) {
  TFakeDocContext context;
  using enum AlignmentType;
  TProperties p(context);
  AlignmentType a = ANone;
  // With nothing set, GetVertAlign returns false and leaves the output as it was.
  EXPECT_FALSE(p.GetVertAlign(a));
  struct VCase { std::u16string_view v; bool ok; AlignmentType a; };
  // Keywords match case-sensitively. text-top maps to top, while text-bottom is not accepted and
  // leaves the output unchanged.
  for (const VCase& c : {VCase{u"top", true, ATop}, {u"text-top", true, ATop}, {u"middle", true, AMiddle},
                         {u"baseline", true, ABaseline}, {u"bottom", true, ABottom}, {u"sub", true, ASub},
                         {u"super", true, ASuper}, {u"Top", false, ANone}, {u"text-bottom", false, ANone}}) {
    p.Props[VerticalAlign] = c.v;
    a = ANone;
    EXPECT_EQ(p.GetVertAlign(a), c.ok);
    EXPECT_EQ(a, c.a);
  }
  // Float accepts left, right and none. Any other word returns false and leaves the output
  // unchanged.
  for (const VCase& c : {VCase{u"left", true, ALeft}, {u"right", true, ARight}, {u"none", true, ANone},
                         {u"center", false, ATop}}) {
    p.Props[Float] = c.v;
    a = ATop;
    EXPECT_EQ(p.GetFloat(a), c.ok);
    EXPECT_EQ(a, c.a);
  }
  struct LCase { std::u16string_view v; ListBulletType t; };
  using enum ListBulletType;
  // An unknown list type gives lbBlank.
  for (const LCase& c : {LCase{u"circle", lbCircle}, {u"decimal", lbDecimal}, {u"lower-roman", lbLowerRoman},
                         {u"upper-alpha", lbUpperAlpha}, {u"none", lbNone}, {u"square", lbSquare},
                         {u"armenian", lbBlank}}) {
    p.Props[ListStyleType] = c.v;
    EXPECT_EQ(p.GetListStyleType(), c.t);
  }
  EXPECT_EQ(p.GetPosition(), PositionType::posStatic);
  p.Props[Position] = u"absolute";
  EXPECT_EQ(p.GetPosition(), PositionType::posAbsolute);
  p.Props[Position] = u"relative";
  EXPECT_EQ(p.GetPosition(), PositionType::posRelative);
  // fixed is read as static.
  p.Props[Position] = u"fixed";
  EXPECT_EQ(p.GetPosition(), PositionType::posStatic);

  EXPECT_EQ(p.GetVisibility(), VisibilityType::viVisible);
  p.AddPropertyByName(u"visibility", u"hidden");
  EXPECT_EQ(p.GetVisibility(), VisibilityType::viHidden);

  EXPECT_EQ(p.GetZIndex(), 0);
  // The z-index is read from text or from an int, and auto gives 0.
  p.Props[ZIndex] = u"12";
  EXPECT_EQ(p.GetZIndex(), 12);
  p.Props[ZIndex] = u"-3";
  EXPECT_EQ(p.GetZIndex(), -3);
  p.Props[ZIndex] = u"auto";
  EXPECT_EQ(p.GetZIndex(), 0);
  p.Props[ZIndex] = 7;
  EXPECT_EQ(p.GetZIndex(), 7);

  EXPECT_EQ(p.GetTextTransform(), TextTransformType::txNone);
  p.AddPropertyByName(u"text-transform", u"lowercase");
  EXPECT_EQ(p.GetTextTransform(), TextTransformType::txLower);
  // A stored int with no matching transform gives txNone.
  p.Props[TextTransform] = 9;
  EXPECT_EQ(p.GetTextTransform(), TextTransformType::txNone);

  // An unset variant reads as normal.
  EXPECT_EQ(p.GetFontVariant(), u"normal");
  p.AddPropertyByName(u"font-variant", u"small-caps");
  EXPECT_EQ(p.GetFontVariant(), u"small-caps");

  EXPECT_FALSE(p.DisplayNone());
  p.Props[Display] = u"none";
  EXPECT_TRUE(p.DisplayNone());
  EXPECT_FALSE(p.Collapse());
  p.Props[BorderCollapse] = u"collapse";
  EXPECT_TRUE(p.Collapse());
  EXPECT_FALSE(p.IsOverflowHidden());
  p.Props[Overflow] = u"hidden";
  EXPECT_TRUE(p.IsOverflowHidden());

  // The flags start true to show that GetPageBreaks writes false for unset values.
  bool before = true, after = true, intact = true;
  p.GetPageBreaks(before, after, intact);
  EXPECT_FALSE(before || after || intact);
  p.Props[PageBreakBefore] = u"always";
  p.Props[PageBreakAfter] = u"always";
  p.Props[PageBreakInside] = u"avoid";
  p.GetPageBreaks(before, after, intact);
  EXPECT_TRUE(before && after && intact);

  EXPECT_EQ(p.GetBorderStyle(), BorderStyleType::bssNone);
  EXPECT_FALSE(p.BorderStyleNotBlank());
  p.AddPropertyByName(u"border-style", u"ridge");
  EXPECT_EQ(p.GetBorderStyle(), BorderStyleType::bssRidge);
  EXPECT_TRUE(p.BorderStyleNotBlank());
}

TEST(TProperties, ClearIsReportedOnce) {
  TFakeDocContext context;
  using enum ClearAttrType;
  struct Case { std::u16string_view v; bool ok; ClearAttrType c; };
  // all is not a clear value: the call returns false and leaves the output unchanged.
  for (const Case& c : {Case{u"both", true, clAll}, {u"left", true, clLeft}, {u"right", true, clRight},
                        {u"none", true, clrNone}, {u"all", false, clLeft}}) {
    TProperties p(context);
    p.Props[Clear] = c.v;
    ClearAttrType clr = clLeft;
    EXPECT_EQ(p.GetClear(clr), c.ok);
    EXPECT_EQ(clr, c.c);
    // The value is reported once; a second call on the same set returns false.
    EXPECT_FALSE(p.GetClear(clr));
  }
}

TEST(TProperties, OwnColoursOnly) {
  TFakeDocContext context;
  TProperties parent(context), child(context);
  parent.AddPropertyByName(u"color", u"red");
  parent.Originals[Ord(Color)] = true;
  child.Inherit(u"b", parent);
  // Only a colour the set marks as its own is returned. The inherited colour reads as clNone.
  EXPECT_EQ(parent.GetOriginalForegroundColor(), RGB(255, 0, 0));
  EXPECT_EQ(child.GetOriginalForegroundColor(), clNone);
  EXPECT_EQ(child.GetBackgroundColor(), clNone);
  TProperties rule(context);
  rule.AddPropertyByName(u"background-color", u"#00ff00");
  child.Merge(rule);
  EXPECT_EQ(child.GetBackgroundColor(), RGB(0, 255, 0));
  // Merging a background leaves FontBG unchanged until SetFontBG copies the background into it.
  EXPECT_EQ(child.FontBG, clNone);
  child.SetFontBG();
  EXPECT_EQ(child.FontBG, RGB(0, 255, 0));
}

TEST(TProperties, BackgroundImage) {
  TFakeDocContext context;
  TProperties p(context);
  std::u16string image = u"old";
  // Unset returns false and leaves image unchanged. none returns true with an empty name. A quoted
  // url() is unwrapped. A bare name without url() returns false.
  EXPECT_FALSE(p.GetBackgroundImage(image));
  p.Props[BackgroundImage] = u"none";
  EXPECT_TRUE(p.GetBackgroundImage(image));
  EXPECT_EQ(image, u"");
  p.Props[BackgroundImage] = u"url(\"tile.gif\")";
  EXPECT_TRUE(p.GetBackgroundImage(image));
  EXPECT_EQ(image, u"tile.gif");
  p.Props[BackgroundImage] = u"tile.gif";
  EXPECT_FALSE(p.GetBackgroundImage(image));
  // The list image is unwrapped from an unquoted url() as well.
  p.Props[ListStyleImage] = u"url(dot.png)";
  EXPECT_EQ(p.GetListStyleImage(), u"dot.png");
}

TEST(TProperties, BackgroundPosition) {
  TFakeDocContext context;
  using enum TBackgroundPosKind;
  struct Case {
    const char* name;
    TPropValue pos;
    TBackgroundPosKind h;
    int hv;
    TBackgroundPosKind v;
    int vv;
  };
  // Keywords may come in either order, and a lone keyword centres the other axis. em and ex
  // lengths use the 10 and 5 passed to GetBackgroundPos. When values are not keywords, the first
  // is horizontal. A keyword still fixes its own axis, so 30% left puts 30% on the vertical axis,
  // and top 10px puts 10 on the horizontal one.
  const Case cases[] = {
      {"not given", TPropValue(), pDim, 0, pDim, 0},
      {"right bottom", u"right bottom", pRight, 0, pBottom, 0},
      {"bottom right", u"bottom right", pRight, 0, pBottom, 0},
      {"top alone", u"top", pCenter, 0, pTop, 0},
      {"right alone", u"right ", pRight, 0, pCenter, 0},
      {"percent and pixels", u"20% 40px", pPercent, 20, pDim, 40},
      {"em lengths", u" 2em 1ex", pDim, 20, pDim, 5},
      {"center left", u"center left", pLeft, 0, pCenter, 0},
      {"30% left moves 30% down", u"30% left", pLeft, 0, pPercent, 30},
      {"top 10px", u"top 10px", pDim, 10, pTop, 0},
      {"center", u"center", pCenter, 0, pCenter, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties p(context);
    p.Props[BackgroundPosition] = c.pos;
    PtPositionRec r;
    p.GetBackgroundPos(10, 5, r);
    EXPECT_EQ(r[0].PosType, c.h);
    EXPECT_EQ(r[0].Value, c.hv);
    EXPECT_EQ(r[1].PosType, c.v);
    EXPECT_EQ(r[1].Value, c.vv);
  }
}

TEST(TProperties, BackgroundRepeatAndAttachment) {
  TFakeDocContext context;
  struct Case { TPropValue repeat, attach; bool h, v, fixed; };
  // With no repeat value, the image repeats both ways. fixed applies to both axes. Surrounding
  // spaces are ignored.
  const Case cases[] = {
      {TPropValue(), TPropValue(), true, true, false},
      {u" no-repeat ", u"fixed", false, false, true},
      {u"repeat-x", u"scroll", true, false, false},
      {u"repeat-y", u" fixed", false, true, true},
  };
  for (const auto& c : cases) {
    TProperties p(context);
    p.Props[BackgroundRepeat] = c.repeat;
    p.Props[BackgroundAttachment] = c.attach;
    PtPositionRec r;
    p.GetBackgroundPos(10, 5, r);
    EXPECT_EQ(r[0].RepeatD, c.h);
    EXPECT_EQ(r[1].RepeatD, c.v);
    EXPECT_EQ(r[0].Fixed, c.fixed);
    EXPECT_EQ(r[1].Fixed, c.fixed);
  }
}

TEST(TProperties, LineHeightAndTextIndent) {
  TFakeDocContext context;
  TProperties p(context);
  p.EmSize = 16;
  p.ExSize = 8;
  struct Case { TPropValue v; int px; };
  // A bare number multiplies the argument 20, so 1.5 gives 30. Percentages and em use EmSize 16,
  // so 150% gives 24 and 2em gives 32. Unset, normal and negative values give -1, and a huge value
  // is capped at 1000000.
  const Case heights[] = {{TPropValue(), -1},    {u"1.5", 30},  {u"24px", 24},        {u"150%", 24},
                          {u"2em", 32},          {u"normal", -1}, {u"2", 40},         {u"1e12", 1000000}, {u"-5px", -1}};
  for (const auto& c : heights) {
    p.Props[LineHeight] = c.v;
    EXPECT_EQ(p.GetLineHeight(20), c.px) << c.v.Str().size();
  }
  // pc starts true to show that it is cleared when no indent is set. A percentage returns its
  // number with pc set, while em returns pixels with pc cleared.
  bool pc = true;
  EXPECT_EQ(p.GetTextIndent(pc), 0);
  EXPECT_FALSE(pc);
  p.Props[TextIndent] = u"10%";
  EXPECT_EQ(p.GetTextIndent(pc), 10);
  EXPECT_TRUE(pc);
  p.Props[TextIndent] = u"2em";
  EXPECT_EQ(p.GetTextIndent(pc), 32);
  EXPECT_FALSE(pc);
}

TEST(TProperties, CharacterSetsAndCodePages) {
  TFakeDocContext context;
  struct Case { int cs, charset, codePage; };
  // AssignCharSet sets Charset and CodePage and copies the charset into the link fonts.
  // CharsetIso8859_2 and DEFAULT_CHARSET are stored as other values. SYMBOL_CHARSET sets code page
  // 0. An unlisted charset keeps the code page the set already held, here 777.
  const Case cases[] = {
      {CharsetIso8859_2, 238, 28592}, {DEFAULT_CHARSET, 1, 1252}, {ANSI_CHARSET, 0, 1252}, {128, 128, 932},
      {204, 204, 1251},                {SYMBOL_CHARSET, 2, 0},     {238, 238, 1250},       {99, 99, 777},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cs);
    TProperties p(context);
    p.CodePage = 777;
    // FIArray is created so that the call has link fonts to update.
    p.FIArray = std::make_unique<TFontInfoArray>();
    p.AssignCharSet(c.cs);
    EXPECT_EQ(p.Charset, c.charset);
    EXPECT_EQ(p.CodePage, c.codePage);
    EXPECT_EQ((*p.FIArray)[FIIndex::HVFont].iCharset, c.charset);
  }
  TProperties p(context);
  p.AssignUTF8();
  EXPECT_EQ(p.CodePage, 65001);
  EXPECT_EQ(p.Charset, 0);
}

}  // namespace
}  // namespace engine
