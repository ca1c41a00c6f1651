#pragma once
// Putting images on a screen or printer canvas: masked and stretched bitmaps, printed
// strips, and PNG images with their alpha.

#include "images/ImageTypes.h"
#include "platform/Canvas.h"

namespace engine {

// Draws Image stretched to W x H at (X, Y); pixels whose Mask bit is set leave the
// destination unchanged. Nothing is drawn on a one-bit device.
void FinishTransparentBitmap(TCanvas& Canvas, const TBitmap& Image, const TBitmap& Mask, int X, int Y, int W, int H);
// Prints a bitmap stretched to W x H at (X, Y).
void PrintBitmap(TCanvas& Canvas, int X, int Y, int W, int H, const TBitmap& Bitmap);
// Prints rows YI..YI+HI-1 of a masked bitmap stretched to NewW x NewH at (X, Y); nothing
// when Mask is missing, HI < 1 or the bitmap is empty.
void PrintTransparentBitmap3(TCanvas& Canvas, int X, int Y, int NewW, int NewH, const TBitmap& Bitmap,
                             const TBitmap* Mask, int YI, int HI);

// PNG images, blended by their alpha.
void DrawGpImage(TCanvas& Canvas, const TgpImage& Image, int X, int Y);
void DrawGpImage(TCanvas& Canvas, const TgpImage& Image, const TRect& Dest, const TRect& Src);
void StretchDrawGpImage(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H);
// As above for a printer whose drawing surface is scaled by ScaleX, ScaleY.
void PrintGpImageDirect(TCanvas& Canvas, const TgpImage& Image, int X, int Y, double ScaleX, double ScaleY);
void StretchPrintGpImageDirect(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H, double ScaleX,
                               double ScaleY);
// Blends the image onto a bitmap of its size filled with Color first, then stretches that
// opaque bitmap (for printers that cannot blend).
void StretchPrintGpImageOnColor(TCanvas& Canvas, const TgpImage& Image, int X, int Y, int W, int H, TColor Color);
// The PNG image blended onto Color, as a 24-bit bitmap.
TBitmap FlattenOnColor(const TBitmap& image, TColor Color);

}  // namespace engine
