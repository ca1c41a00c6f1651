/*
 * Checks how box properties go from declarations to a TVMarginArray of stored values, and from
 * there to pixels. Box builds a fresh TProperties, feeds it declarations through AddPropertyByName
 * and reads the result with GetVMarginArray. ConvMargArray, ConvInlineMargArray, ConvVertMargins
 * and ConvMargArrayForCellPadding then turn that array into a TMarginArray. They measure against a
 * containing width and height, an em size and an ex size. Unless a test says otherwise, the
 * expected pixels are worked from 400 wide, 300 high, em 10 and ex 5.
 */
#include <gtest/gtest.h>

#include "platform/fake/FakeFontSystem.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum PropIndices;

struct Decl { std::u16string_view prop, value; };

// Each call has its own fake context and property set, so nothing carries over between calls.
// Declarations are applied in list order, so border-left-style after border-style changes only the
// left side.
TVMarginArray Box(std::initializer_list<Decl> decls) {
  TFakeDocContext context;
  TProperties p(context);
  for (const auto& d : decls) p.AddPropertyByName(d.prop, d.value);
  TVMarginArray vm;
  p.GetVMarginArray(vm);
  return vm;
}

// Side styles come out as BorderStyleType ordinals, and an unset side comes out as 0. Lengths stay
// as their text, and an unset colour stays empty.
TEST(BoxValues, SideStylesBecomeOrdinals) {
  TVMarginArray vm = Box({{u"border-style", u"double"}, {u"border-left-style", u"dashed"}, {u"margin-top", u"1px"}});
  EXPECT_EQ(vm[BorderTopStyle], TPropValue(int(BorderStyleType::bssDouble)));
  EXPECT_EQ(vm[BorderLeftStyle], TPropValue(int(BorderStyleType::bssDashed)));
  EXPECT_EQ(Box({})[BorderRightStyle], TPropValue(0));
  EXPECT_TRUE(vm[MarginTop].Is(u"1px"));
  EXPECT_TRUE(vm[BackgroundColor].IsEmpty());
}

TEST(BoxValues, BorderWidthsFollowTheSideStyle) {
  TFakeDocContext context;
  struct Case { const char* name; std::u16string_view width, style; int px; };
  // Expected widths are thin 2, medium 4 and thick 6. An em length is multiplied by the em size
  // 10, so 0.5em gives 5. An unknown word, or no width at all, counts as medium. With no style, or
  // style none, the width is 0 whatever width was declared.
  const Case cases[] = {
      {"thick solid", u"thick", u"solid", 6},  {"thick without style", u"thick", u"", 0},
      {"thick style none", u"thick", u"none", 0}, {"thin", u"thin", u"solid", 2},
      {"medium", u"medium", u"inset", 4},      {"length", u"3px", u"solid", 3},
      {"em length", u"0.5em", u"solid", 5},    {"unknown word is medium", u"wide", u"solid", 4},
      {"not given is medium", u"", u"solid", 4}, {"not given, no style", u"", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties p(context);
    if (!c.width.empty()) p.AddPropertyByName(u"border-top-width", c.width);
    if (!c.style.empty()) p.AddPropertyByName(u"border-style", c.style);
    TVMarginArray vm;
    p.GetVMarginArray(vm);
    TMarginArray m;
    int autoCount = -1;
    // The block conversion and the inline conversion must give the same width for every case.
    ConvMargArray(context, vm, 400, 300, 10, 5, BorderStyleType::bssNone, autoCount, m);
    EXPECT_EQ(m[BorderTopWidth], c.px);
    TMarginArray inl;
    ConvInlineMargArray(context, vm, 400, 300, 10, 5, inl);
    EXPECT_EQ(inl[BorderTopWidth], c.px);
  }
}

TEST(BoxValues, BlockBoxToPixels) {
  TFakeDocContext context;
  TVMarginArray vm = Box({{u"margin-left", u"auto"}, {u"margin-right", u"10%"}, {u"padding-top", u"10%"},
                          {u"padding-left", u"2em"}, {u"border-style", u"solid"},
                          {u"border-top-width", u"3px"}, {u"border-bottom-width", u"thin"},
                          {u"height", u"50%"}, {u"top", u"10%"}, {u"bottom", u"10%"}, {u"left", u"auto"},
                          {u"background-color", u"red"}});
  TMarginArray m;
  m[MarginTop] = 77;  // left to ConvVertMargins
  int autoCount = 0;
  ConvMargArray(context, vm, 400, 300, 10, 5, BorderStyleType::bssSolid, autoCount, m);
  EXPECT_EQ(m[MarginTop], 77);
  EXPECT_EQ(m[MarginLeft], Auto);
  // 10% of the 400 width gives 40.
  EXPECT_EQ(m[MarginRight], 40);
  EXPECT_EQ(m[PaddingTop], 40);  // percentages of the width
  // 2em at em size 10 gives 20.
  EXPECT_EQ(m[PaddingLeft], 20);
  EXPECT_EQ(m[PaddingBottom], 0);
  EXPECT_EQ(m[BorderTopWidth], 3);
  EXPECT_EQ(m[BorderBottomWidth], 2);
  // The right side has no declared width under a solid style, so it counts as medium, 4.
  EXPECT_EQ(m[BorderRightWidth], 4);
  EXPECT_EQ(m[Width], Auto);
  EXPECT_EQ(autoCount, 2);  // the left margin and the width
  // Half of 300, less the top and bottom borders and paddings.
  EXPECT_EQ(m[Height], 150 - 3 - 2 - 40 - 0);
  EXPECT_EQ(m[TopPos], 30);
  EXPECT_EQ(m[BottomPos], 40);
  EXPECT_EQ(m[LeftPos], Auto);
  EXPECT_EQ(m[RightPos], Auto);
  // The red background becomes its RGB value as an int. The unset border colour reads clNone,
  // while the unset side colour reads 0.
  EXPECT_EQ(m[BackgroundColor], int(RGB(255, 0, 0)));
  EXPECT_EQ(m[BorderColor], int(clNone));
  EXPECT_EQ(m[BorderTopStyle], int(BorderStyleType::bssSolid));
  EXPECT_EQ(m[BorderTopColor], 0);

  TVMarginArray fixed = Box({{u"width", u"120px"}, {u"height", u"2em"}, {u"margin-left", u"5px"}});
  // m and autoCount are reused from the call above. Every slot is overwritten: the unset right
  // margin comes back as 0, and autoCount is reset to 0 rather than added to its earlier 2.
  ConvMargArray(context, fixed, 400, 300, 10, 5, BorderStyleType::bssNone, autoCount, m);
  EXPECT_EQ(m[Width], 120);
  // 2em at em 10 gives 20.
  EXPECT_EQ(m[Height], 20);
  EXPECT_EQ(m[MarginLeft], 5);
  EXPECT_EQ(m[MarginRight], 0);
  EXPECT_EQ(autoCount, 0);
}

TEST(BoxValues, VerticalMargins) {
  TFakeDocContext context;
  // Each flag is started at the opposite of its expected value, so every case proves that the call
  // writes both flags.
  struct Case { TPropValue top, bottom; int t, b; bool topAuto, bottomAuto; };
  const Case cases[] = {
      {AutoParagraph, 5, ParagraphSpace, 5, true, false},
      {u"10%", AutoParagraph, 20, ParagraphSpace, false, true},
      {IntNull, TPropValue(), 0, 0, false, false},
      {u"1em", u"auto", 10, 0, false, false},
  };
  for (const auto& c : cases) {
    TVMarginArray vm;
    vm[MarginTop] = c.top;
    vm[MarginBottom] = c.bottom;
    TMarginArray m;
    bool topAuto = !c.topAuto, bottomAuto = !c.bottomAuto;
    ConvVertMargins(context, vm, 200, 10, 5, m, topAuto, bottomAuto);
    EXPECT_EQ(m[MarginTop], c.t);
    EXPECT_EQ(m[MarginBottom], c.b);
    EXPECT_EQ(topAuto, c.topAuto);
    EXPECT_EQ(bottomAuto, c.bottomAuto);
  }
}

TEST(BoxValues, CellPaddingAndInlineBoxes) {
  TFakeDocContext context;
  TVMarginArray vm = Box({{u"padding-top", u"10%"}, {u"padding-left", u"5px"}, {u"padding-right", u"1em"},
                          {u"margin-left", u"2em"}, {u"width", u"50%"}});
  TMarginArray m;
  // Cell padding takes no containing width. The expected values show that a percentage comes back
  // as its number negated (10% gives -10), that an unset side gives -1, and that lengths give
  // pixels.
  ConvMargArrayForCellPadding(context, vm, 10, 5, m);
  EXPECT_EQ(m[PaddingTop], -10);
  EXPECT_EQ(m[PaddingLeft], 5);
  EXPECT_EQ(m[PaddingRight], 10);
  EXPECT_EQ(m[PaddingBottom], -1);

  TMarginArray inl;
  inl[PaddingTop] = 99;
  // A width of 50% of 200 is 100. Unset margins and height stay IntNull.
  ConvInlineMargArray(context, vm, 200, 100, 10, 5, inl);
  EXPECT_EQ(inl[MarginLeft], 20);
  EXPECT_EQ(inl[MarginTop], IntNull);
  EXPECT_EQ(inl[Width], 100);
  EXPECT_EQ(inl[Height], IntNull);
  EXPECT_EQ(inl[PaddingTop], 99);  // not an inline box's concern
  // An empty margin value still gives IntNull, while an auto height gives Auto.
  vm[MarginRight] = TPropValue();
  vm[Height] = u"auto";
  ConvInlineMargArray(context, vm, 200, 100, 10, 5, inl);
  EXPECT_EQ(inl[MarginRight], IntNull);
  EXPECT_EQ(inl[Height], Auto);
}

}  // namespace
}  // namespace engine
