#include "images/ThtBitmap.h"

#include "images/DisplayState.h"

namespace engine {

void ThtBitmap::Draw(const TDocContext& context, TCanvas& canvas, const TRect& rect) const {
  StretchDraw(context, canvas, rect, TRect{0, 0, Width(), Height()});
}

void ThtBitmap::StretchDraw(const TDocContext& context, TCanvas& canvas, const TRect& dest, const TRect& src) const {
  // A true-colour bitmap on a palette display is averaged (half-tone); otherwise pixels are
  // picked (colour-on-colour), except that a monochrome bitmap keeps the canvas's mode.
  if (DisplayState(context).ColorBits <= 8 && Wide()) canvas.SetStretchMode(TStretchMode::smHalftone);
  else if (PixelFormat() != TPixelFormat::pf1bit) canvas.SetStretchMode(TStretchMode::smColorOnColor);
  if (htTransparent && !htMask.Empty()) canvas.StretchDrawMasked(dest, *this, src, htMask);
  else canvas.StretchDraw(dest, *this, src);
}

}  // namespace engine
