#pragma once
// A canvas that records every call as a line of text, for tests of what is painted and in
// which order: "FillRect 8,8,792,28 #C0C0C0".

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace engine {

class TFakeCanvas : public TCanvas {
 public:
  void FillRect(const TRect& r, TColor color) override;
  // "StretchDraw 0,0,32,32 from 0,0,16,16 of 16x16 pf24bit"
  void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) override;
  // "StretchDrawMasked 0,0,32,32 from 0,0,16,16 of 16x16 pf24bit mask 16x16"
  void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) override;
  // "SetStretchMode ColorOnColor" / "SetStretchMode Halftone"
  void SetStretchMode(TStretchMode mode) override;
  bool Monochrome() const override { return FMonochrome; }
  using TCanvas::StretchDraw;

  std::vector<std::string> Lines;
  bool FMonochrome = false;
};

// "l,t,r,b" and "#RRGGBB" as the recording canvas writes them.
std::string RectText(const TRect& r);
std::string ColorText(TColor color);

}  // namespace engine
