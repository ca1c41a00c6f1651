#pragma once
// Enumerations returned by the property queries and the background position record.

#include <array>

namespace engine {

enum class AlignmentType { ANone, ATop, AMiddle, ABaseline, ABottom, ALeft, ARight, AJustify, ASub, ASuper };
enum class BorderStyleType { bssNone, bssSolid, bssInset, bssOutset, bssGroove, bssRidge, bssDashed, bssDotted, bssDouble };
enum class ListBulletType {
  lbBlank, lbCircle, lbDecimal, lbDisc, lbLowerAlpha, lbLowerRoman, lbNone, lbSquare, lbUpperAlpha, lbUpperRoman
};
enum class ClearAttrType { clrNone, clLeft, clRight, clAll };
enum class PositionType { posStatic, posAbsolute, posRelative };
enum class VisibilityType { viInherit, viHidden, viVisible };
enum class TextTransformType { txNone, txUpper, txLower, txCaps };

// How one axis of a background image is placed.
enum class TBackgroundPosKind { pTop, pCenter, pBottom, pLeft, pRight, pPercent, pDim };

// One axis of a background position.
struct PositionRec {
  TBackgroundPosKind PosType = TBackgroundPosKind::pDim;
  int Value = 0;
  bool RepeatD = false;  // the image repeats along this axis
  bool Fixed = false;    // the background does not scroll
  friend bool operator==(const PositionRec&, const PositionRec&) = default;
};

// Both axes of a background position: [0] horizontal, [1] vertical.
using PtPositionRec = std::array<PositionRec, 2>;

}  // namespace engine
