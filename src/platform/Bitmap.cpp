/*
 * Implements TBitmap's pixel store: id and version bookkeeping for copies and moves, sizing,
 * per-pixel colour reads, and cropped or widened copies. SetSize fills only the vector that
 * matches the format (FWide for 24/32 bits, FNarrow for 1/8 bits). PixelARGB maps every format to
 * 0xAARRGGBB, and ToWide uses it for narrow sources.
 */
#include "platform/Bitmap.h"

#include <algorithm>

namespace engine {

// Pre-increment: the first id is 1, so 0 is never handed out.
std::uint64_t TBitmap::NewBitmapId() {
  static std::uint64_t next = 0;  // the GUI thread's; bitmaps are not made elsewhere
  return ++next;
}

// A copy shares the palette pointer and starts at version 0 with a fresh id, so it is never taken
// for its source.
TBitmap::TBitmap(const TBitmap& o)
    : FId(NewBitmapId()), FWidth(o.FWidth), FHeight(o.FHeight), FPixelFormat(o.FPixelFormat), FWide(o.FWide),
      FNarrow(o.FNarrow), FPalette(o.FPalette) {}

TBitmap& TBitmap::operator=(const TBitmap& o) {
  if (this == &o) return *this;
  FWidth = o.FWidth;
  FHeight = o.FHeight;
  FPixelFormat = o.FPixelFormat;
  FWide = o.FWide;
  FNarrow = o.FNarrow;
  FPalette = o.FPalette;
  ++FVersion;
  return *this;
}

TBitmap::TBitmap(TBitmap&& o) noexcept
    : FId(o.FId), FVersion(o.FVersion), FWidth(o.FWidth), FHeight(o.FHeight), FPixelFormat(o.FPixelFormat),
      FWide(std::move(o.FWide)), FNarrow(std::move(o.FNarrow)), FPalette(std::move(o.FPalette)) {
  // The source gets a new id and version 0, so its old id now names only the target.
  o.FId = NewBitmapId();
  o.FVersion = 0;
  o.FWidth = o.FHeight = 0;
  o.FWide.clear();
  o.FNarrow.clear();
}

TBitmap& TBitmap::operator=(TBitmap&& o) noexcept {
  if (this == &o) return *this;
  // The target keeps its identity with a new version: the source's pixels arrive here.
  FWidth = o.FWidth;
  FHeight = o.FHeight;
  FPixelFormat = o.FPixelFormat;
  FWide = std::move(o.FWide);
  FNarrow = std::move(o.FNarrow);
  FPalette = std::move(o.FPalette);
  ++FVersion;
  // The source is left empty with its version bumped, so any copy kept for its old pixels goes
  // stale.
  o.FWidth = o.FHeight = 0;
  o.FWide.clear();
  o.FNarrow.clear();
  ++o.FVersion;
  return *this;
}

bool TBitmap::SetSize(int w, int h, TPixelFormat format) {
  Clear();
  // Clear runs first, so a refused size still leaves the bitmap empty, though the format stays as
  // it was.
  if (w < 0 || h < 0) return false;
  bool wide = format == TPixelFormat::pf24bit || format == TPixelFormat::pf32bit;
  std::size_t pixels = std::size_t(w) * std::size_t(h);
  // Example: 1000 x 1000 at pf32bit is 4,000,000 bytes; 1- and 8-bit formats count one byte per
  // pixel.
  std::size_t bytes = pixels * (wide ? 4 : 1);
  if (bytes > MaxBitmapBytes) return false;
  FPixelFormat = format;
  if (wide) FWide.assign(pixels, format == TPixelFormat::pf24bit ? 0xFF000000u : 0u);
  else FNarrow.assign(pixels, 0);
  FWidth = w;
  FHeight = h;
  return true;
}

void TBitmap::Clear() {
  ++FVersion;
  FWidth = FHeight = 0;
  FWide = {};
  FNarrow = {};
}

std::uint32_t TBitmap::PixelARGB(int x, int y) const {
  switch (FPixelFormat) {
    case TPixelFormat::pf1bit: return Line8(y)[x] ? 0xFFFFFFFFu : 0xFF000000u;
    case TPixelFormat::pf8bit: {
      unsigned i = Line8(y)[x];
      // An index without a palette entry reads as opaque black.
      if (!FPalette || i >= FPalette->size()) return 0xFF000000u;
      const TPaletteEntry& e = (*FPalette)[i];
      return ARGB(255, e.peRed, e.peGreen, e.peBlue);
    }
    case TPixelFormat::pf24bit: return Line32(y)[x] | 0xFF000000u;
    case TPixelFormat::pf32bit: return Line32(y)[x];
  }
  return 0;
}

TColor TBitmap::PixelColor(int x, int y) const { return ARGBToColor(PixelARGB(x, y)); }

TBitmap TBitmap::Copy(const TRect& src) const {
  TRect r = src.Intersect(TRect{0, 0, FWidth, FHeight});
  TBitmap result;
  if (!result.SetSize(r.Width(), r.Height(), FPixelFormat)) return result;
  result.FPalette = FPalette;
  for (int y = 0; y < r.Height(); ++y) {
    if (Wide()) std::copy_n(Line32(r.Top + y) + r.Left, r.Width(), result.Line32(y));
    else std::copy_n(Line8(r.Top + y) + r.Left, r.Width(), result.Line8(y));
  }
  return result;
}

TBitmap TBitmap::ToWide(TPixelFormat format) const {
  TBitmap result;
  if (!result.SetSize(FWidth, FHeight, format)) return result;
  // At pf24bit the alpha byte is forced to 0xFF; at pf32bit wide sources keep theirs, and narrow
  // ones come through PixelARGB already opaque.
  std::uint32_t force = format == TPixelFormat::pf24bit ? 0xFF000000u : 0u;
  for (int y = 0; y < FHeight; ++y) {
    std::uint32_t* out = result.Line32(y);
    if (FPixelFormat == TPixelFormat::pf32bit || FPixelFormat == TPixelFormat::pf24bit) {
      const std::uint32_t* in = Line32(y);
      for (int x = 0; x < FWidth; ++x) out[x] = in[x] | force;
    } else {
      for (int x = 0; x < FWidth; ++x) out[x] = PixelARGB(x, y);
    }
  }
  return result;
}

}  // namespace engine
