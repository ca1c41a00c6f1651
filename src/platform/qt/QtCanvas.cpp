/*
 * Paints the engine's canvas calls through a QPainter and converts between engine bitmaps and
 * QImages. The base canvas reports state changes through Changed, which updates the painter's
 * transform, clip, smoothing or the current font entry; the drawing methods then read pen, brush
 * and colours from that state. Bitmaps are converted to QImages once per version of bitmap and
 * mask and kept in a cache ordered by last use and trimmed to a byte limit; the cache is one
 * static shared by every canvas.
 */
#include "platform/qt/QtCanvas.h"

#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <list>

#include "platform/qt/QtFontEntry.h"
#include "platform/qt/QtFontSystem.h"

namespace engine {

// A TRect's right and bottom are exclusive, so {0,0,10,10} becomes a 10 by 10 QRect at the origin.
QRect ToQRect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QSize(r.Right - r.Left, r.Bottom - r.Top)); }

QColor ToQColor(TColor color) {
  // FIXME: system colours (80000000 + n) are drawn as grey until the canvas learns them.
  if (IsSystemColor(color)) return QColor(192, 192, 192);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QImage ToQImage(const TBitmap& bmp, const TRect& srcIn) {
  // The source is clipped to the bitmap first; if nothing is left the image is null.
  TRect src = srcIn.Intersect(TRect{0, 0, bmp.Width(), bmp.Height()});
  if (src.IsEmpty()) return QImage();
  // pf24bit becomes an opaque RGB32 image and every other format ARGB32.
  bool opaque = bmp.PixelFormat() == TPixelFormat::pf24bit;
  QImage image(src.Width(), src.Height(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < src.Height(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    if (bmp.Wide()) {
      // Wide bitmaps are copied row by row as 32-bit pixels; for opaque ones the alpha byte is
      // forced to 0xFF, as RGB32 expects.
      std::memcpy(out, bmp.Line32(src.Top + y) + src.Left, std::size_t(src.Width()) * 4);
      if (opaque)
        for (int x = 0; x < src.Width(); ++x) out[x] |= 0xFF000000u;
    } else {
      // Other bitmaps go pixel by pixel through PixelARGB.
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
  // Any source format is converted to ARGB32 or RGB32 first so each row copies straight into the
  // 32-bit bitmap; a failed SetSize returns an empty bitmap.
  QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (!bmp.SetSize(image.width(), image.height(), alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit)) return bmp;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bmp.Line32(y), image.constScanLine(y), std::size_t(image.width()) * 4);
  return bmp;
}

namespace {

// ---- Converted images, one per bitmap version ----

struct TCachedImage {
  // Id and Version identify the bitmap's content; MaskId and MaskVersion are 0 for an unmasked
  // draw, so masked and unmasked draws of one bitmap are cached apart.
  std::uint64_t Id, MaskId, Version, MaskVersion;
  QImage Image;
};

struct TImageCache {
  std::list<TCachedImage> Entries;  // most recently drawn first
  // Bytes is the sum of the entries' sizeInBytes and must change with every insert and removal.
  std::size_t Bytes = 0;
  std::size_t Limit = std::size_t(96) * 1024 * 1024;
  // Counts every Convert call, read through QtImageConversions.
  std::size_t Conversions = 0;

  void Trim() {
    // Drops the least recently drawn entries from the back until the total fits the limit.
    while (Bytes > Limit && !Entries.empty()) {
      Bytes -= std::size_t(Entries.back().Image.sizeInBytes());
      Entries.pop_back();
    }
  }
};

TImageCache& ImageCache() {
  // One cache for the whole program, shared by every canvas; nothing here locks it.
  static TImageCache cache;  // the GUI thread's
  return cache;
}

// The whole of bmp as a QImage, with the pixels set in mask (when given) transparent.
QImage Convert(const TBitmap& bmp, const TBitmap* mask) {
  ++ImageCache().Conversions;
  QImage image = ToQImage(bmp);
  if (!mask || image.isNull()) return image;
  // The masked copy is widened to ARGB32 so masked pixels can be set to 0, fully transparent.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Only the area covered by both bitmap and mask is masked; pixels beyond the mask stay as they
  // are.
  for (int y = 0; y < std::min(bmp.Height(), mask->Height()); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < std::min(bmp.Width(), mask->Width()); ++x) {
      // A mask pixel counts as set when its colour bits are non-zero in a wide mask, or its byte
      // is non-zero otherwise.
      bool set = mask->Wide() ? (mask->Line32(y)[x] & 0x00FFFFFF) != 0 : mask->Line8(y)[x] != 0;
      if (set) out[x] = 0;
    }
  }
  return image;
}

// The converted image of bmp (and mask), from the cache when this version was drawn before.
// A bitmap too large for the cache is converted for this draw only.
QImage CachedImage(const TBitmap& bmp, const TBitmap* mask) {
  TImageCache& cache = ImageCache();
  std::uint64_t maskId = mask ? mask->Id() : 0, maskVersion = mask ? mask->Version() : 0;
  for (auto it = cache.Entries.begin(); it != cache.Entries.end(); ++it) {
    // At most one entry is kept per bitmap and mask pair, so the first identity match decides.
    if (it->Id != bmp.Id() || it->MaskId != maskId) continue;
    if (it->Version == bmp.Version() && it->MaskVersion == maskVersion) {
      // A hit moves to the front, marking it most recently drawn.
      cache.Entries.splice(cache.Entries.begin(), cache.Entries, it);
      return cache.Entries.front().Image;
    }
    // A stale version is removed and its bytes subtracted before converting, so a pair never has
    // two entries.
    cache.Bytes -= std::size_t(it->Image.sizeInBytes());
    cache.Entries.erase(it);  // an older version: replaced below
    break;
  }
  QImage image = Convert(bmp, mask);
  std::size_t bytes = std::size_t(image.sizeInBytes());
  // Images over half the limit are returned uncached so one picture cannot empty the cache; with
  // the 96 MB default that is 48 MB, about a 3500 by 3500 ARGB picture.
  if (image.isNull() || bytes > cache.Limit / 2) return image;
  cache.Entries.push_front({bmp.Id(), maskId, bmp.Version(), maskVersion, image});
  cache.Bytes += bytes;
  // The new entry is at most half the limit, so the trim never removes it.
  cache.Trim();
  return image;
}

QRectF SourceRect(const TBitmap& bmp, const TRect& src) {
  // The image drawn from always covers the whole bitmap, so only the source rectangle needs
  // clipping.
  TRect r = src.Intersect(TRect{0, 0, bmp.Width(), bmp.Height()});
  return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

QRegion ToQRegion(const TRegion& region) {
  QRegion q;
  // The region's rectangles are united into one QRegion.
  for (const TRect& r : region.Rects()) q += ToQRect(r);
  return q;
}

}  // namespace

void SetQtImageCacheLimit(std::size_t bytes) {
  // A lower limit trims at once, and later images are measured against the new half.
  ImageCache().Limit = bytes;
  ImageCache().Trim();
}
std::size_t QtImageCacheBytes() { return ImageCache().Bytes; }
std::size_t QtImageConversions() { return ImageCache().Conversions; }
void ClearQtImageCache() {
  ImageCache().Entries.clear();
  ImageCache().Bytes = 0;
}

// ---- The canvas ----

TQtCanvas::TQtCanvas(QPainter& painter, bool printer, int bits)
    : FPainter(painter), FBaseTransform(painter.worldTransform()), FPrinter(printer), FBits(bits) {}

TQtCanvas::~TQtCanvas() = default;

void TQtCanvas::Changed(TCanvasChange what) {
  switch (what) {
    case TCanvasChange::Font:
      // A font of ours brings its entry along; a search of the shared entries only for others.
      if (const auto* font = dynamic_cast<const TQtFont*>(Font())) FEntry = font->Entry();
      else FEntry = Font() ? QtFontEntryFor(Font()->Request()) : nullptr;
      break;
    case TCanvasChange::Clip: ApplyClip(); break;
    case TCanvasChange::Mapping: {
      // Device = (logical - WindowOrg) * scale, e.g. origin 0,100 at scale 1 puts logical y 100 at
      // the top; it is applied before the painter's original transform, kept as the base.
      QTransform t(ScaleX(), 0, 0, ScaleY(), -WindowOrg().X * ScaleX(), -WindowOrg().Y * ScaleY());
      FPainter.setWorldTransform(t * FBaseTransform);
      ApplyClip();  // the painter keeps its clip in device pixels
      break;
    }
    case TCanvasChange::StretchMode:
      // Halftone stretching turns on smooth image scaling; any other mode samples the nearest
      // pixel.
      FPainter.setRenderHint(QPainter::SmoothPixmapTransform, StretchMode() == TStretchMode::smHalftone);
      break;
    default: break;
  }
}

void TQtCanvas::ApplyClip() {
  // Without a clip the painter's clipping is switched off; otherwise the region replaces the
  // painter's clip.
  if (!HasClip()) FPainter.setClipping(false);
  else FPainter.setClipRegion(ToQRegion(ClipRegion()));
}

int TQtCanvas::BitsPerPixel() const {
  // A positive depth given at construction wins; otherwise the device's depth, or 24 without a
  // device.
  if (FBits > 0) return FBits;
  const QPaintDevice* device = FPainter.device();
  return device ? device->depth() : 24;
}

TRect TQtCanvas::DeviceBounds() const {
  const QPaintDevice* device = FPainter.device();
  if (!device) return TRect{};
  // The device size is divided by the pixel ratio and scale and rounded up, so a partly visible
  // logical pixel counts: 801 pixels at ratio 1 and scale 2 give 401.
  double dpr = device->devicePixelRatioF();
  int w = static_cast<int>(std::ceil(device->width() / dpr / ScaleX()));
  int h = static_cast<int>(std::ceil(device->height() / dpr / ScaleY()));
  return TRect{WindowOrg().X, WindowOrg().Y, WindowOrg().X + w, WindowOrg().Y + h};
}

QPen TQtCanvas::MakePen() const {
  const TPen& p = Pen();
  // A clear pen or clNone colour draws no outline; widths below 1 become 1, ends are flat and
  // corners mitred.
  if (p.Style == TPenStyle::psClear || p.Color == clNone) return QPen(Qt::NoPen);
  QPen pen(ToQColor(p.Color), std::max(1, p.Width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Solid and inside-frame pens keep Qt's default solid line.
  if (p.Style == TPenStyle::psDash) pen.setStyle(Qt::DashLine);
  else if (p.Style == TPenStyle::psDot) pen.setStyle(Qt::DotLine);
  return pen;
}

QBrush TQtCanvas::MakeBrush() const {
  if (Brush().Style == TBrushStyle::bsClear || Brush().Color == clNone) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(Brush().Color));
}

void TQtCanvas::FillRect(const TRect& r, TColor color) {
  if (color == clNone || r.IsEmpty()) return;
  FPainter.fillRect(ToQRect(r), ToQColor(color));
}

void TQtCanvas::FrameRect(const TRect& r, TColor color) {
  if (color == clNone || r.IsEmpty()) return;
  QColor c = ToQColor(color);
  // The frame is four one-pixel bands inside r, so {0,0,10,10} frames pixels 0 to 9.
  FPainter.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  FPainter.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  FPainter.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  FPainter.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TQtCanvas::Rectangle(const TRect& r) {
  if (r.IsEmpty()) return;
  const TPen& p = Pen();
  bool outline = p.Style != TPenStyle::psClear && p.Color != clNone;
  // w is the outline's width, 0 without an outline.
  int w = outline ? std::max(1, p.Width) : 0;
  // NB: solid and inside-frame outlines both lie inside r, as the page's frames need.
  if (Brush().Style == TBrushStyle::bsSolid && Brush().Color != clNone) {
    // The fill stays inside the outline so the two never overlap: a 1-pixel pen on {0,0,10,10}
    // fills 1,1 to 9,9.
    TRect inner{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
    if (!inner.IsEmpty()) FillRect(inner, Brush().Color);
  }
  if (!outline) return;
  if (p.Style == TPenStyle::psSolid || p.Style == TPenStyle::psInsideFrame) {
    QColor c = ToQColor(p.Color);
    // Bands are capped at half the rectangle, rounded up, so a thick pen fills a small rectangle:
    // width 5 on a 4 by 4 gives bands of 2.
    w = std::min({w, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
    FPainter.fillRect(QRect(r.Left, r.Top, r.Width(), w), c);
    FPainter.fillRect(QRect(r.Left, r.Bottom - w, r.Width(), w), c);
    FPainter.fillRect(QRect(r.Left, r.Top, w, r.Height()), c);
    FPainter.fillRect(QRect(r.Right - w, r.Top, w, r.Height()), c);
    return;
  }
  // Dashed and dotted outlines go through Qt, offset by half a pixel so the stroke runs along the
  // centres of r's edge pixels.
  FPainter.save();
  FPainter.setPen(MakePen());
  FPainter.setBrush(Qt::NoBrush);
  FPainter.drawRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
  FPainter.restore();
}

void TQtCanvas::Ellipse(const TRect& r) {
  if (r.IsEmpty()) return;
  FPainter.save();
  FPainter.setPen(MakePen());
  FPainter.setBrush(MakeBrush());
  // The ellipse is inset by half the pen width so the centred stroke stays inside r.
  double inset = Pen().Style == TPenStyle::psClear ? 0 : std::max(1, Pen().Width) / 2.0;
  FPainter.drawEllipse(QRectF(r.Left + inset, r.Top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset));
  FPainter.restore();
}

void TQtCanvas::Polygon(std::span<const TPoint> points) {
  // Fewer than two points draw nothing.
  if (points.size() < 2) return;
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  FPainter.save();
  FPainter.setPen(MakePen());
  FPainter.setBrush(MakeBrush());
  FPainter.drawPolygon(poly);
  FPainter.restore();
}

void TQtCanvas::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  QPolygonF poly;
  // Points are moved to pixel centres so a 1-pixel stroke covers whole pixels.
  for (const TPoint& p : points) poly << QPointF(p.X + 0.5, p.Y + 0.5);
  FPainter.save();
  FPainter.setPen(MakePen());
  FPainter.drawPolyline(poly);
  FPainter.restore();
}

void TQtCanvas::DrawLine(TPoint from, TPoint to) {
  // A zero-length line draws nothing, since the end point is left out.
  if (from == to) return;
  const TPen& p = Pen();
  if (p.Color == clNone) return;
  int w = std::max(1, p.Width);
  bool solid = p.Style == TPenStyle::psSolid || p.Style == TPenStyle::psInsideFrame;
  if (solid && (from.Y == to.Y || from.X == to.X)) {
    // Straight lines as bands, the end point excluded, the pen's width centred on the line.
    int half = (w - 1) / 2;
    if (from.Y == to.Y) {
      // Left to right covers from.X up to to.X exclusive; right to left covers to.X + 1 through
      // from.X, so 10,5 to 3,5 fills x 4 to 10.
      int l = std::min(from.X, to.X + 1), r = std::max(from.X + 1, to.X);
      if (to.X > from.X) r = to.X;
      else l = to.X + 1;
      FPainter.fillRect(QRect(l, from.Y - half, r - l, w), ToQColor(p.Color));
    } else {
      // Vertical lines follow the same rule on y.
      int t = to.Y > from.Y ? from.Y : to.Y + 1, b = to.Y > from.Y ? to.Y : from.Y + 1;
      FPainter.fillRect(QRect(from.X - half, t, w, b - t), ToQColor(p.Color));
    }
    return;
  }
  // Other lines run through Qt from pixel centre to pixel centre, shortened by one pixel to leave
  // out the end point.
  QLineF line(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(to.X + 0.5, to.Y + 0.5));
  line.setLength(std::max(0.0, line.length() - 1));  // the end point is not drawn
  FPainter.save();
  FPainter.setPen(MakePen());
  FPainter.drawLine(line);
  FPainter.restore();
}

void TQtCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  // Every other pixel of the frame inverted, as the classic focus rectangle.
  FPainter.save();
  // XOR with white inverts each pixel, so drawing the same rectangle twice restores it.
  FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QColor white(255, 255, 255);
  // Top and bottom take every second pixel from the left; a rectangle one pixel high draws its top
  // only.
  for (int x = r.Left; x < r.Right; x += 2) {
    FPainter.fillRect(QRect(x, r.Top, 1, 1), white);
    if (r.Height() > 1) FPainter.fillRect(QRect(x, r.Bottom - 1, 1, 1), white);
  }
  // Sides start two rows down and stop before the bottom row, which the edges already cover, so no
  // pixel is inverted twice.
  for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
    FPainter.fillRect(QRect(r.Left, y, 1, 1), white);
    if (r.Width() > 1) FPainter.fillRect(QRect(r.Right - 1, y, 1, 1), white);
  }
  FPainter.restore();
}

void TQtCanvas::RawAdvances(std::u16string_view text, std::span<int> raw) {
  // Without a font entry every advance is 0.
  if (FEntry) FEntry->RawAdvances(text, raw);
  else std::fill(raw.begin(), raw.end(), 0);
}

bool TQtCanvas::IndependentAdvances(std::u16string_view text) const {
  // True only when every unit passes IsSimpleScript, and for empty text.
  return std::all_of(text.begin(), text.end(), IsSimpleScript);
}

void TQtCanvas::DrawTextAt(int x, int y, std::u16string_view text, std::span<const int> advances, int width,
                           const TRect* clip) {
  // Nothing is drawn without a font entry or without text.
  if (!FEntry || text.empty()) return;
  FPainter.save();
  // A clip for this call narrows any clip already set, and the restore drops it afterwards.
  if (clip) FPainter.setClipRect(ToQRect(*clip), FPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (BkMode() == TBkMode::bkOpaque && BkColor() != clNone) {
    TTextMetric m = GetTextMetrics();
    // The opaque background spans the drawn width and the font's full height, starting the ascent
    // above the baseline y.
    FPainter.fillRect(QRect(x, y - m.tmAscent, width, m.tmHeight), ToQColor(BkColor()));
  }
  // The pen carries the text colour into the entry's Draw.
  FPainter.setPen(ToQColor(TextColor()));
  FEntry->Draw(FPainter, x, y, text, advances, width);
  FPainter.restore();
}

void TQtCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) {
  if (dest.IsEmpty() || bmp.Empty()) return;
  // The whole bitmap is converted or taken from the cache, and only src of it is scaled into dest.
  QImage image = CachedImage(bmp, nullptr);
  if (image.isNull()) return;
  FPainter.drawImage(QRectF(ToQRect(dest)), image, SourceRect(bmp, src));
}

void TQtCanvas::StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) {
  if (dest.IsEmpty() || bmp.Empty()) return;
  // The mask is part of the cache key, so a masked draw never reuses the plain image.
  QImage image = CachedImage(bmp, &mask);
  if (image.isNull()) return;
  FPainter.drawImage(QRectF(ToQRect(dest)), image, SourceRect(bmp, src));
}

}  // namespace engine
