#pragma once
// The engine's drawing surface. Everything the engine paints goes through a TCanvas: the Qt
// canvas draws on a QPainter (screen, off-screen image or printer), the recording canvas of
// platform/fake logs each call as a line of text for tests. Text operations join later.

#include <string>

#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace engine {

// How a bitmap is resampled when stretched: colour-on-colour picks the nearest pixel,
// half-tone averages (used for true-colour images on palette displays).
enum class TStretchMode { smColorOnColor, smHalftone };

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // Fills r with a solid colour (a TColor; system colours are resolved by the canvas).
  virtual void FillRect(const TRect& r, TColor color) = 0;
  // Draws the part src of bmp stretched into dest. A 32-bit bitmap blends by its alpha;
  // other formats are opaque.
  virtual void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) = 0;
  // As StretchDraw, but pixels whose bit is set in mask (a 1-bit bitmap of bmp's size) leave
  // the destination unchanged.
  virtual void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) = 0;
  virtual void SetStretchMode(TStretchMode mode) = 0;
  // True when the device has one bit per pixel (nothing transparent can be drawn there).
  virtual bool Monochrome() const { return false; }

  // Natural size at (x, y).
  void Draw(int x, int y, const TBitmap& bmp);
  // The whole bitmap stretched into dest.
  void StretchDraw(const TRect& dest, const TBitmap& bmp);
};

}  // namespace engine
