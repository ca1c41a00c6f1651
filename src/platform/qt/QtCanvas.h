#pragma once
// The engine's canvas on a QPainter (a widget, an off-screen QImage or a printer), and the
// conversions between the engine's bitmaps and QImage.

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/Canvas.h"

namespace engine {

class TQtFontEntry;

class TQtCanvas : public TCanvas {
 public:
  // Draws through painter, whose current transform maps this canvas's device pixels (a
  // device pixel ratio stays the painter's business). printer: the device is a printer; bits:
  // its colour depth when the device cannot tell (0: ask the device).
  explicit TQtCanvas(QPainter& painter, bool printer = false, int bits = 0);
  ~TQtCanvas() override;

  void FillRect(const TRect& r, TColor color) override;
  using TCanvas::FillRect;
  void FrameRect(const TRect& r, TColor color) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polygon(std::span<const TPoint> points) override;
  void Polyline(std::span<const TPoint> points) override;
  void DrawFocusRect(const TRect& r) override;
  void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) override;
  void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) override;
  using TCanvas::StretchDraw;
  int BitsPerPixel() const override;
  bool IsPrinter() const override { return FPrinter; }
  TRect DeviceBounds() const override;
  // Text of the simple scripts: each unit is measured by itself.
  bool IndependentAdvances(std::u16string_view text) const override;

  QPainter& Painter() { return FPainter; }

 protected:
  void Changed(TCanvasChange what) override;
  void RawAdvances(std::u16string_view text, std::span<int> raw) override;
  void DrawTextAt(int x, int y, std::u16string_view text, std::span<const int> advances, int width,
                  const TRect* clip) override;
  void DrawLine(TPoint from, TPoint to) override;

 private:
  void ApplyClip();
  QPen MakePen() const;
  QBrush MakeBrush() const;

  QPainter& FPainter;
  QTransform FBaseTransform;  // the painter's transform when the canvas was made
  bool FPrinter;
  int FBits;
  std::shared_ptr<TQtFontEntry> FEntry;  // the selected font as Qt draws it
};

// Converted images kept by the Qt canvases: one per bitmap version (and mask version), at
// most limit bytes in all (least recently drawn go first).
void SetQtImageCacheLimit(std::size_t bytes);
std::size_t QtImageCacheBytes();
// How many bitmaps have been converted for drawing so far (for tests and benchmarks).
std::size_t QtImageConversions();
void ClearQtImageCache();

QRect ToQRect(const TRect& r);
QColor ToQColor(TColor color);
// A QImage with the pixels of the part src of bmp (ARGB32 for 32-bit and narrow bitmaps,
// RGB32 for 24-bit ones).
QImage ToQImage(const TBitmap& bmp, const TRect& src);
QImage ToQImage(const TBitmap& bmp);
// A 24-bit bitmap, or 32-bit when the image has an alpha channel.
TBitmap FromQImage(const QImage& image);

}  // namespace engine
