// The margin, border and padding group of a box converted to pixels.

#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using enum PropIndices;

namespace {

// Indexed by side in the order top, right, bottom, left; kSideStyles uses the same order, so entry
// k of both arrays belongs to the same side.
constexpr PropIndices kWidths[4] = {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth};
constexpr PropIndices kSideStyles[4] = {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle};

// An integer value, with IntNull read as notSet.
int IntOr(const TPropValue& v, int notSet) { return v.Is(IntNull) ? notSet : v.Int(); }

// NB: a side without a border style has no border width, whatever width was given.
void ConvBorderWidths(const TDocContext& context, const TVMarginArray& vm, int baseWidth, int emSize, int exSize,
                      TMarginArray& m) {
  // The style is read from vm, not m, so the later loop that writes the border styles into m does
  // not affect this test. The keywords are compared exactly: "thin" gives 2, "medium" 4 and
  // "thick" 6. Any other text goes to LengthConv with 4 as its fallback. A value that is neither
  // text nor integer leaves m[w] as it was.
  for (int side = 0; side < 4; ++side) {
    PropIndices w = kWidths[side];
    const TPropValue& v = vm[w];
    const TPropValue& style = vm[kSideStyles[side]];
    bool noStyle = !style.IsInt() || style.Int() == static_cast<int>(BorderStyleType::bssNone);
    if (v.IsString()) {
      if (noStyle) m[w] = 0;
      else if (v.Str() == u"thin") m[w] = 2;
      else if (v.Str() == u"medium") m[w] = 4;
      else if (v.Str() == u"thick") m[w] = 6;
      else m[w] = LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, 4);
    } else if (v.IsInt()) {
      // A width of 3 with a solid style gives 3, IntNull gives 4, and any width on a side whose
      // style is missing or bssNone gives 0.
      m[w] = noStyle ? 0 : IntOr(v, 4);
    }
  }
}

}  // namespace

// autoCount starts at 0 and counts an "auto" left margin, an "auto" right margin and an automatic
// width, so it ends between 0 and 3. For example, both margins "auto" and Width unset gives 3.
void ConvMargArray(const TDocContext& context, const TVMarginArray& vm, int baseWidth, int baseHeight, int emSize,
                   int exSize, BorderStyleType bStyle, int& autoCount, TMarginArray& m) {
  autoCount = 0;
  for (PropIndices i : {BackgroundColor, BorderColor}) m[i] = vm[i].IsInt() ? vm[i].Int() : static_cast<int>(clNone);
  for (PropIndices i : {MarginRight, MarginLeft}) {
    const TPropValue& v = vm[i];
    if (v.IsString()) {
      // The comparison is case-sensitive, so "AUTO" is not counted here and goes to LengthConv
      // instead.
      if (v.Str() == u"auto") {
        m[i] = Auto;
        ++autoCount;
      } else {
        m[i] = LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, 0);
      }
    } else {
      m[i] = v.IsInt() ? IntOr(v, 0) : 0;
    }
  }
  for (PropIndices i : {PaddingTop, PaddingRight, PaddingBottom, PaddingLeft}) {
    const TPropValue& v = vm[i];
    // Percentages of every padding, as of the horizontal margins, refer to the width.
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, 0)
           : v.IsInt() ? IntOr(v, 0) : 0;
  }
  ConvBorderWidths(context, vm, baseWidth, emSize, exSize, m);
  // Border colours and styles take the same path as the lengths: text through LengthConv, an
  // integer as it is (IntNull becoming 0), and anything else 0.
  for (PropIndices i : {BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor, BorderTopStyle,
                        BorderRightStyle, BorderBottomStyle, BorderLeftStyle}) {
    const TPropValue& v = vm[i];
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, 0)
           : v.IsInt() ? IntOr(v, 0) : 0;
  }
  {
    const TPropValue& v = vm[Width];
    // An unset or IntNull width, or any value that is neither text nor integer, becomes Auto. A
    // text width that LengthConv resolves to Auto also counts, through the test below.
    m[Width] = v.IsString() ? LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, Auto)
               : v.IsInt() ? IntOr(v, Auto) : Auto;
    if (m[Width] == Auto) ++autoCount;
  }
  {
    const TPropValue& v = vm[Height];
    if (v.IsString()) {
      // This step must come after the padding loop and ConvBorderWidths, because it subtracts
      // their results from m. For example, if "50%" of a baseHeight of 200 gives 100, borders of 2
      // + 2 and paddings of 5 + 5 leave 86.
      m[Height] = LengthConv(context, *v.Text(), false, baseHeight, emSize, exSize, 0);
      // A percentage height is the outer height of the box.
      if (v.Str().find(u'%') != std::u16string::npos)
        m[Height] -= m[BorderTopWidth] + m[BorderBottomWidth] + m[PaddingTop] + m[PaddingBottom];
    } else {
      m[Height] = v.IsInt() ? IntOr(v, 0) : 0;
    }
  }
  for (PropIndices i : {TopPos, BottomPos, RightPos, LeftPos}) {
    const TPropValue& v = vm[i];
    // Only TopPos takes baseHeight as its percentage base; the other three take baseWidth.
    int base = i == TopPos ? baseHeight : baseWidth;
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, base, emSize, exSize, Auto)
           : v.IsInt() ? IntOr(v, Auto) : Auto;
  }
}

// Both flags start false and become true only for an AutoParagraph value, which takes
// ParagraphSpace as its size.
void ConvVertMargins(const TDocContext& context, const TVMarginArray& vm, int baseHeight, int emSize, int exSize,
                     TMarginArray& m, bool& topAuto, bool& bottomAuto) {
  topAuto = bottomAuto = false;
  for (PropIndices i : {MarginTop, MarginBottom}) {
    const TPropValue& v = vm[i];
    bool& isAuto = i == MarginTop ? topAuto : bottomAuto;
    if (v.IsString()) {
      m[i] = LengthConv(context, *v.Text(), false, baseHeight, emSize, exSize, 0);
    } else if (v.Is(AutoParagraph)) {
      m[i] = ParagraphSpace;
      isAuto = true;
    } else {
      m[i] = v.IsInt() ? IntOr(v, 0) : 0;
    }
  }
}

// IntNull, and any value that is neither text nor integer, gives -1 here, which is distinct from
// an explicit padding of 0.
void ConvMargArrayForCellPadding(const TDocContext& context, const TVMarginArray& vm, int emSize, int exSize,
                                 TMarginArray& m) {
  for (PropIndices i : {PaddingTop, PaddingRight, PaddingBottom, PaddingLeft}) {
    const TPropValue& v = vm[i];
    // A base of -100 turns a percentage into its negated number.
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, -100, emSize, exSize, 0) : v.IsInt() ? IntOr(v, -1) : -1;
  }
}

// This function leaves autoCount alone. Unlike ConvMargArray, it keeps integers as they are, so
// IntNull stays IntNull, and other kinds also become IntNull. All four margins and both Width and
// Height take baseWidth as their percentage base.
void ConvInlineMargArray(const TDocContext& context, const TVMarginArray& vm, int baseWidth, int baseHeight,
                         int emSize, int exSize, TMarginArray& m) {
  for (PropIndices i : {MarginTop, MarginRight, MarginBottom, MarginLeft}) {
    const TPropValue& v = vm[i];
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, 0)
           : v.IsInt() ? v.Int() : IntNull;
  }
  ConvBorderWidths(context, vm, baseWidth, emSize, exSize, m);
  for (PropIndices i : {Width, Height}) {
    const TPropValue& v = vm[i];
    m[i] = v.IsString() ? LengthConv(context, *v.Text(), false, baseWidth, emSize, exSize, Auto)
           : v.IsInt() ? v.Int() : IntNull;
  }
}

}  // namespace engine
