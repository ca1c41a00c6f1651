#pragma once
// A bitmap that carries its own mask; the strip of an animated GIF is one.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DocContext.h"

namespace engine {

class ThtBitmap : public TBitmap {
 public:
  ThtBitmap() = default;
  explicit ThtBitmap(TBitmap bitmap) : TBitmap(std::move(bitmap)) {}

  TBitmap htMask;  // 1-bit, set = transparent; empty when there is none
  bool htTransparent = false;

  // Draws the whole bitmap into rect, through its mask when htTransparent, for the display
  // of context.
  void Draw(const TDocContext& context, TCanvas& canvas, const TRect& rect) const;
  // Draws the part src into dest, through its mask when htTransparent.
  void StretchDraw(const TDocContext& context, TCanvas& canvas, const TRect& dest, const TRect& src) const;
};

}  // namespace engine
