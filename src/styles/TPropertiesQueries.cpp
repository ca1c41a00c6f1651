// What layout asks of a finished property set.

#include <algorithm>

#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using enum PropIndices;

bool TProperties::GetBackgroundImage(std::u16string& image) const {
  const TPropValue& v = Props[BackgroundImage];
  if (!v.IsString()) return false;
  if (v.Str() == u"none") {
    image.clear();
    return true;
  }
  image = ReadURL(v);
  return !image.empty();
}

void TProperties::GetBackgroundPos(int emSize, int exSize, PtPositionRec& p) const {
  using enum TBackgroundPosKind;
  p = PtPositionRec{};
  const TPropValue& v = Props[BackgroundPosition];
  if (v.IsString()) {
    std::u16string_view s = Trim16(v.Str());
    std::size_t space = s.find(u' ');
    std::u16string_view words[2] = {s.substr(0, space), {}};
    int wordCount = 1;
    if (space != std::u16string_view::npos) {
      words[1] = Trim16(s.substr(space + 1));
      wordCount = 2;
    }
    int axis = 0;               // 0 horizontal, 1 vertical
    bool firstWasVertical = false;
    for (int w = 0; w < wordCount; ++w) {
      std::u16string_view word = words[w];
      if (axis >= 0 && axis < 2) p[axis].PosType = pDim;
      bool readValue = false;
      if (word == u"center") {
        p[axis].PosType = pCenter;
      } else if (word.find(u'%') != std::u16string_view::npos) {
        p[axis].PosType = pPercent;
        readValue = true;
      } else if (word == u"left" || word == u"right") {
        // "center left": the first word was the vertical position after all.
        if (w == 1 && !firstWasVertical) p[1] = p[0];
        p[0].PosType = word == u"left" ? pLeft : pRight;
        p[0].Value = 0;
      } else if (word == u"top" || word == u"bottom") {
        p[1].PosType = word == u"top" ? pTop : pBottom;
        if (w == 0) {
          firstWasVertical = true;
          axis = -1;  // the next word is the horizontal position
        }
      } else {
        readValue = true;
      }
      if (readValue && axis >= 0) p[axis].Value = LengthConv(*FContext, word, false, 100, emSize, exSize, 0);
      ++axis;
    }
    if (wordCount == 1) p[firstWasVertical ? 0 : 1].PosType = pCenter;
  }
  std::u16string_view repeat = Trim16(Props[BackgroundRepeat].Str());
  p[0].RepeatD = repeat != u"no-repeat" && repeat != u"repeat-y";
  p[1].RepeatD = repeat != u"no-repeat" && repeat != u"repeat-x";
  bool fixed = Trim16(Props[BackgroundAttachment].Str()) == u"fixed";
  p[0].Fixed = p[1].Fixed = fixed;
}

bool TProperties::GetVertAlign(AlignmentType& align) const {
  using enum AlignmentType;
  const TPropValue& v = Props[VerticalAlign];
  if (v.Is(u"top") || v.Is(u"text-top")) align = ATop;
  else if (v.Is(u"middle")) align = AMiddle;
  else if (v.Is(u"baseline")) align = ABaseline;
  else if (v.Is(u"bottom")) align = ABottom;
  else if (v.Is(u"sub")) align = ASub;
  else if (v.Is(u"super")) align = ASuper;
  else return false;
  return true;
}

bool TProperties::IsOverflowHidden() const { return Props[Overflow].Is(u"hidden"); }

bool TProperties::GetFloat(AlignmentType& align) const {
  using enum AlignmentType;
  const TPropValue& v = Props[Float];
  if (v.Is(u"left")) align = ALeft;
  else if (v.Is(u"right")) align = ARight;
  else if (v.Is(u"none")) align = ANone;
  else return false;
  return true;
}

bool TProperties::GetClear(ClearAttrType& clr) {
  using enum ClearAttrType;
  TPropValue& v = Props[Clear];
  if (!v.IsString()) return false;
  bool known = true;
  if (v.Is(u"left")) clr = clLeft;
  else if (v.Is(u"right")) clr = clRight;
  else if (v.Is(u"both")) clr = clAll;
  else if (v.Is(u"none")) clr = clrNone;
  else known = false;
  v = TPropValue();
  return known;
}

ListBulletType TProperties::GetListStyleType() const {
  static constexpr std::u16string_view kNames[] = {u"blank",       u"circle", u"decimal",     u"disc",
                                                   u"lower-alpha", u"lower-roman", u"none", u"square",
                                                   u"upper-alpha", u"upper-roman"};
  const TPropValue& v = Props[ListStyleType];
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (v.Is(kNames[i])) return static_cast<ListBulletType>(i);
  return ListBulletType::lbBlank;
}

std::u16string TProperties::GetListStyleImage() const { return ReadURL(Props[ListStyleImage]); }

PositionType TProperties::GetPosition() const {
  if (Props[Position].Is(u"absolute")) return PositionType::posAbsolute;
  if (Props[Position].Is(u"relative")) return PositionType::posRelative;
  return PositionType::posStatic;
}

VisibilityType TProperties::GetVisibility() const {
  return Props[Visibility].Is(1) ? VisibilityType::viHidden : VisibilityType::viVisible;
}

int TProperties::GetZIndex() const {
  const TPropValue& v = Props[ZIndex];
  if (v.IsInt()) return v.Int();
  double d = 0;
  std::u16string_view s = Trim16(v.Str());
  if (v.IsString() && s.find_first_of(u".eE") == std::u16string_view::npos && ReadReal(s, d)) return RoundToInt32(d);
  return 0;
}

bool TProperties::DisplayNone() const { return Props[Display].Is(u"none"); }

bool TProperties::Collapse() const { return Props[BorderCollapse].Is(u"collapse"); }

// The tallest line height a style gives, in pixels: a negative one is none, a huge one is
// cut, so that sums of lines stay in range.
constexpr int MaxLineHeight = 1000000;

int TProperties::GetLineHeight(int newHeight) const {
  const TPropValue& v = Props[LineHeight];
  if (!v.IsString()) return -1;
  double factor = 0;
  const int height = ReadReal(Trim16(v.Str()), factor) ? RoundToInt32(factor * newHeight)
                                                        : LengthConv(*FContext, *v.Text(), true, EmSize, EmSize, ExSize, -1);
  return height < 0 ? -1 : std::min(height, MaxLineHeight);
}

int TProperties::GetTextIndent(bool& pc) const {
  pc = false;
  const TPropValue& v = Props[TextIndent];
  if (!v.IsString()) return 0;
  if (v.Str().find(u'%') != std::u16string::npos) {
    pc = true;
    return LengthConv(*FContext, *v.Text(), true, 100, 0, 0, 0);
  }
  return LengthConv(*FContext, *v.Text(), false, 0, EmSize, ExSize, 0);
}

TextTransformType TProperties::GetTextTransform() const {
  const TPropValue& v = Props[TextTransform];
  if (v.IsInt() && v.Int() >= 0 && v.Int() <= static_cast<int>(TextTransformType::txCaps))
    return static_cast<TextTransformType>(v.Int());
  return TextTransformType::txNone;
}

std::u16string TProperties::GetFontVariant() const {
  return Props[FontVariant].IsString() ? Props[FontVariant].Str() : u"normal";
}

void TProperties::GetPageBreaks(bool& before, bool& after, bool& intact) const {
  before = Props[PageBreakBefore].Is(u"always");
  after = Props[PageBreakAfter].Is(u"always");
  intact = Props[PageBreakInside].Is(u"avoid");
}

TColor TProperties::GetBackgroundColor() const {
  const TPropValue& v = Props[BackgroundColor];
  return v.IsInt() && Originals[Ord(BackgroundColor)] ? static_cast<TColor>(v.Int()) : clNone;
}

TColor TProperties::GetOriginalForegroundColor() const {
  const TPropValue& v = Props[Color];
  return v.IsInt() && Originals[Ord(Color)] ? static_cast<TColor>(v.Int()) : clNone;
}

BorderStyleType TProperties::GetBorderStyle() const {
  const TPropValue& v = Props[BorderStyle];
  return v.IsString() ? BorderStyleFromString(v.Str()) : BorderStyleType::bssNone;
}

bool TProperties::BorderStyleNotBlank() const { return Props[BorderStyle].IsString(); }

}  // namespace engine
