#include "platform/qt/QtCanvas.h"

#include <QPaintDevice>
#include <cstring>


namespace engine {

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QSize(r.Right - r.Left, r.Bottom - r.Top)); }

QColor ToQColor(TColor color) {
  // FIXME: system colours (80000000 + n) are drawn as grey until the canvas learns them.
  if (IsSystemColor(color)) return QColor(192, 192, 192);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QImage ToQImage(const TBitmap& bmp, const TRect& srcIn) {
  TRect src = srcIn.Intersect(TRect{0, 0, bmp.Width(), bmp.Height()});
  if (src.IsEmpty()) return QImage();
  bool opaque = bmp.PixelFormat() == TPixelFormat::pf24bit;
  QImage image(src.Width(), src.Height(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < src.Height(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    if (bmp.Wide()) {
      std::memcpy(out, bmp.Line32(src.Top + y) + src.Left, std::size_t(src.Width()) * 4);
      if (opaque)
        for (int x = 0; x < src.Width(); ++x) out[x] |= 0xFF000000u;
    } else {
      for (int x = 0; x < src.Width(); ++x) out[x] = bmp.PixelARGB(src.Left + x, src.Top + y);
    }
  }
  return image;
}

QImage ToQImage(const TBitmap& bmp) { return ToQImage(bmp, TRect{0, 0, bmp.Width(), bmp.Height()}); }

TBitmap FromQImage(const QImage& source) {
  TBitmap bmp;
  if (source.isNull()) return bmp;
  bool alpha = source.hasAlphaChannel();
  QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (!bmp.SetSize(image.width(), image.height(), alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit)) return bmp;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bmp.Line32(y), image.constScanLine(y), std::size_t(image.width()) * 4);
  return bmp;
}

void TQtCanvas::FillRect(const TRect& r, TColor color) {
  if (color == clNone || r.IsEmpty()) return;
  FPainter.fillRect(ToQRect(r), ToQColor(color));
}

void TQtCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) {
  if (dest.IsEmpty() || bmp.Empty()) return;
  QImage image = ToQImage(bmp, src);
  if (image.isNull()) return;
  FPainter.drawImage(ToQRect(dest), image);
}

void TQtCanvas::StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& srcIn, const TBitmap& mask) {
  if (dest.IsEmpty() || bmp.Empty()) return;
  TRect src = srcIn.Intersect(TRect{0, 0, bmp.Width(), bmp.Height()});
  QImage image = ToQImage(bmp, src);
  if (image.isNull()) return;
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < src.Height(); ++y) {
    int my = src.Top + y;
    if (my >= mask.Height()) break;
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < src.Width(); ++x) {
      int mx = src.Left + x;
      if (mx >= mask.Width()) break;
      bool set = mask.Wide() ? (mask.Line32(my)[mx] & 0x00FFFFFF) != 0 : mask.Line8(my)[mx] != 0;
      if (set) out[x] = 0;
    }
  }
  FPainter.drawImage(ToQRect(dest), image);
}

void TQtCanvas::SetStretchMode(TStretchMode mode) {
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, mode == TStretchMode::smHalftone);
}

bool TQtCanvas::Monochrome() const {
  const QPaintDevice* device = FPainter.device();
  return device && device->depth() == 1;
}

}  // namespace engine
