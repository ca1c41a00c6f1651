#pragma once
// The engine's canvas on a QPainter (a widget, an off-screen QImage or a printer), and the
// conversions between the engine's bitmaps and QImage.

#include <QImage>
#include <QPainter>

#include "platform/Canvas.h"

namespace engine {

class TQtCanvas : public TCanvas {
 public:
  explicit TQtCanvas(QPainter& painter) : FPainter(painter) {}
  void FillRect(const TRect& r, TColor color) override;
  void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) override;
  void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) override;
  void SetStretchMode(TStretchMode mode) override;
  bool Monochrome() const override;
  using TCanvas::StretchDraw;

  QPainter& Painter() { return FPainter; }

 private:
  QPainter& FPainter;
};

QRect ToQRect(const TRect& r);
QColor ToQColor(TColor color);
// A QImage with the pixels of the part src of bmp (ARGB32 for 32-bit and narrow bitmaps,
// RGB32 for 24-bit ones).
QImage ToQImage(const TBitmap& bmp, const TRect& src);
QImage ToQImage(const TBitmap& bmp);
// A 24-bit bitmap, or 32-bit when the image has an alpha channel.
TBitmap FromQImage(const QImage& image);

}  // namespace engine
