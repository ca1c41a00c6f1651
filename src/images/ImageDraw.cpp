/*
 * Wraps TCanvas drawing calls for bitmaps, masked bitmaps and TgpImage images, turning an origin
 * and a size into a destination TRect and, where needed, a source TRect. The printer variants
 * either scale the destination corners by ScaleX and ScaleY, or first blend the image's alpha onto
 * a solid colour with FlattenOnColor so that the canvas only receives an opaque 24-bit bitmap. No
 * state is shared between the functions; each call is one self-contained draw.
 */
#include "images/ImageDraw.h"

#include <cmath>


namespace engine {

void FinishTransparentBitmap(TCanvas& Canvas, const TBitmap& Image, const TBitmap& Mask, int X, int Y, int W, int H) {
  // On a monochrome canvas this returns before the stretch mode is touched, so the canvas is left
  // exactly as it was.
  if (Canvas.Monochrome() || Image.Empty()) return;
  Canvas.SetStretchMode(TStretchMode::smColorOnColor);
  Canvas.StretchDrawMasked(TRect{X, Y, X + W, Y + H}, Image, TRect{0, 0, Image.Width(), Image.Height()}, Mask);
}

void PrintBitmap(TCanvas& Canvas, int X, int Y, int W, int H, const TBitmap& Bitmap) {
  if (Bitmap.Empty()) return;
  Canvas.StretchDraw(TRect{X, Y, X + W, Y + H}, Bitmap, TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
}

// The strip is printed through its mask. NB: the printer canvas blends masked pixels itself,
// so no clipping region is built from the non-white pixels; the page shows the same.
void PrintTransparentBitmap3(TCanvas& Canvas, int X, int Y, int NewW, int NewH, const TBitmap& Bitmap,
                             const TBitmap* Mask, int YI, int HI) {
  if (!Mask || Mask->Empty() || HI < 1 || Bitmap.Empty()) return;
  TRect src{0, YI, Bitmap.Width(), YI + HI};
  // The strip spans the full width and rows YI to YI+HI-1; only an empty overlap with the bitmap
  // stops the draw, e.g. YI = 50 and HI = 10 on a 40-row bitmap.
  if (src.Intersect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}).IsEmpty()) return;
  Canvas.StretchDrawMasked(TRect{X, Y, X + NewW, Y + NewH}, Bitmap, src, *Mask);
}

void DrawGpImage(TCanvas& Canvas, const TgpImage& Image, int X, int Y) {
  Canvas.Draw(X, Y, Image.Bitmap());
}

void DrawGpImage(TCanvas& Canvas, const TgpImage& Image, const TRect& Dest, const TRect& Src) {
  Canvas.StretchDraw(Dest, Image.Bitmap(), Src);
}

void StretchDrawGpImage(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H) {
  Canvas.StretchDraw(TRect{X, Y, X + W, Y + H}, Image.Bitmap());
}

namespace {
// Rounds to nearest with halves away from zero: Scaled(3, 1.5) = lround(4.5) = 5.
int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }
}  // namespace

void PrintGpImageDirect(TCanvas& Canvas, const TgpImage& Image, int X, int Y, double ScaleX, double ScaleY) {
  StretchPrintGpImageDirect(Canvas, Image, X, Y, Image.Width(), Image.Height(), ScaleX, ScaleY);
}

void StretchPrintGpImageDirect(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H, double ScaleX,
                               double ScaleY) {
  // The corners are scaled rather than the size, so each edge rounds on its own: X = 3, W = 3 and
  // ScaleX = 1.5 give left 5 and right 9, a width of 4.
  TRect dest{Scaled(X, ScaleX), Scaled(Y, ScaleY), Scaled(X + W, ScaleX), Scaled(Y + H, ScaleY)};
  Canvas.StretchDraw(dest, Image.Bitmap());
}

TBitmap FlattenOnColor(const TBitmap& image, TColor Color) {
  TBitmap flat;
  // A size that SetSize refuses yields an empty bitmap, which StretchPrintGpImageOnColor treats as
  // nothing to draw.
  if (!flat.SetSize(image.Width(), image.Height(), TPixelFormat::pf24bit)) return flat;
  const unsigned br = GetRValue(Color), bg = GetGValue(Color), bb = GetBValue(Color);
  for (int y = 0; y < image.Height(); ++y) {
    std::uint32_t* out = flat.Line32(y);
    for (int x = 0; x < image.Width(); ++x) {
      std::uint32_t s = image.PixelARGB(x, y);
      unsigned a = s >> 24;
      // Per-channel alpha blend with rounding: a = 128, c = 200 and back = 255 give (25600 + 32385
      // + 127) / 255 = 227.
      auto mix = [a](unsigned c, unsigned back) { return (c * a + back * (255 - a) + 127) / 255; };
      out[x] = ARGB(255, mix((s >> 16) & 0xFF, br), mix((s >> 8) & 0xFF, bg), mix(s & 0xFF, bb));
    }
  }
  return flat;
}

void StretchPrintGpImageOnColor(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H, TColor Color) {
  TBitmap flat = FlattenOnColor(Image.Bitmap(), Color);
  if (flat.Empty()) return;
  Canvas.StretchDraw(TRect{X, Y, X + W, Y + H}, flat);
}

}  // namespace engine
