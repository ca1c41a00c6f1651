#pragma once
// Small helpers shared by the table files (not part of the layout interface).

#include <algorithm>
#include <cstdint>
#include <string>

#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/CodePage.h"
#include "platform/MulDiv.h"
#include "platform/Types.h"
#include "reader/TAttribute.h"
#include "styles/StyleUtils.h"

namespace engine::tablesupport {

// A length kept within +-TableMaxLength (see ThtmlTable.h).
inline int ClampLength(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -TableMaxLength, TableMaxLength));
}

// The table's 3-D frame colours by default: the system's button highlight and shadow.
inline constexpr TColor DefaultBorderLight = clBtnHighlight;
inline constexpr TColor DefaultBorderDark = clBtnShadow;

// Paddings and border widths of one side: never negative, and small enough that four of them
// and a cell spacing add up without overflow.
inline constexpr int MaxCellEdge = 1 << 20;
inline int ClampEdge(int v) { return std::clamp(v, 0, MaxCellEdge); }

// An attribute's value as 16-bit text.
inline std::u16string AttrText(const TAttribute& a) { return MultiByteToWide(a.CodePage, a.Name); }

// Whether an attribute's value is a percentage ("50%").
inline bool AttrPercent(const TAttribute& a) { return a.Percent || a.Name.find('%') != std::string::npos; }

// An attribute's value as a colour (as written in BGCOLOR and BORDERCOLOR: a name, "#rrggbb" or
// "rrggbb"); false when it is not one.
inline bool AttrColor(const TDocContext& context, const TAttribute& a, TColor& color) {
  return ColorFromString(context, AttrText(a), false, color);
}

// A background position for an image given only by an attribute: tiled from the top left.
inline PtPositionRec TiledFromTopLeft() {
  PtPositionRec p{};
  for (auto& axis : p) {
    axis.PosType = TBackgroundPosKind::pDim;
    axis.Value = 0;
    axis.RepeatD = true;
  }
  return p;
}

// The sum of Widths over [first, first + count), within the array.
inline int SpanWidth(const std::vector<int>& widths, int first, int count) {
  std::int64_t sum = 0;
  int last = std::min<std::int64_t>(static_cast<std::int64_t>(first) + count, static_cast<int>(widths.size()));
  for (int i = std::max(0, first); i < last; ++i) sum += widths[i];
  return ClampLength(sum);
}

// The document's table nesting level, one deeper for the guard's life (restored also when
// layout throws).
class TNestGuard {
 public:
  explicit TNestGuard(TSectionList* doc) : FDoc(doc) {
    if (FDoc) ++FDoc->TableNestLevel;
  }
  ~TNestGuard() {
    if (FDoc) --FDoc->TableNestLevel;
  }
  TNestGuard(const TNestGuard&) = delete;
  TNestGuard& operator=(const TNestGuard&) = delete;
  int Level() const { return FDoc ? FDoc->TableNestLevel : 1; }
  bool TooDeep() const { return Level() > TableMaxNestLevel; }

 private:
  TSectionList* FDoc;
};

// A cell background picture that could not be had: it stands in with the error picture (or has
// no image at all without waiting for one). A picture still awaited (the stand-in picture,
// Missing) is kept: its image may come later.
inline bool IsBrokenImage(const TImageObj& image) {
  return image.Image == ErrorBitmap() || (image.Image == nullptr && !image.Missing);
}

}  // namespace engine::tablesupport
