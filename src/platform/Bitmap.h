#pragma once
// Pictures in memory, as the engine's image code sees them: a bitmap is a grid of pixels in
// one of four formats, rows top to bottom with no padding.
//   pf1bit : one byte per pixel, 0 or 1 (for masks: 1 = set = transparent, drawn white)
//   pf8bit : one byte per pixel, an index into the bitmap's palette
//   pf24bit: one 32-bit word per pixel, 0xFFRRGGBB (the alpha byte is ignored)
//   pf32bit: one 32-bit word per pixel, 0xAARRGGBB, alpha not premultiplied
// No toolkit type appears here; platform/qt converts to QImage when drawing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Types.h"

namespace engine {

enum class TPixelFormat { pf1bit, pf8bit, pf24bit, pf32bit };

struct TPaletteEntry {
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A colour palette (up to 256 entries); shared read-only between bitmaps.
using TPalette = std::vector<TPaletteEntry>;

// Largest pixel store one bitmap may allocate (bytes); SetSize refuses anything bigger.
inline constexpr std::size_t MaxBitmapBytes = std::size_t(256) * 1024 * 1024;

// Base of every drawable image object the engine keeps (bitmaps, animated GIFs, PNG images).
class TGraphic {
 public:
  virtual ~TGraphic() = default;
};

class TBitmap : public TGraphic {
 public:
  // Every bitmap has an identity of its own (a copy gets a new one; a move hands it over and
  // leaves the source a new one) and a version that changes whenever its pixels, size or
  // palette may have changed (every mutating accessor), so that a drawing surface can keep
  // a converted copy per version.
  TBitmap() : FId(NewBitmapId()) {}
  TBitmap(const TBitmap& o);
  TBitmap& operator=(const TBitmap& o);
  TBitmap(TBitmap&& o) noexcept;
  TBitmap& operator=(TBitmap&& o) noexcept;
  std::uint64_t Id() const { return FId; }
  std::uint64_t Version() const { return FVersion; }

  // Makes a w x h bitmap of the format: black (opaque at 24 bits, transparent at 32), index 0
  // or mask clear. False,
  // leaving the bitmap empty, when a size is negative or the store would exceed MaxBitmapBytes.
  bool SetSize(int w, int h, TPixelFormat format);
  void Clear();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  bool Wide() const { return FPixelFormat == TPixelFormat::pf24bit || FPixelFormat == TPixelFormat::pf32bit; }

  // Row y of a 24/32-bit bitmap (Line32) or of a 1/8-bit bitmap (Line8).
  std::uint32_t* Line32(int y) { ++FVersion; return FWide.data() + std::size_t(y) * FWidth; }
  const std::uint32_t* Line32(int y) const { return FWide.data() + std::size_t(y) * FWidth; }
  std::uint8_t* Line8(int y) { ++FVersion; return FNarrow.data() + std::size_t(y) * FWidth; }
  const std::uint8_t* Line8(int y) const { return FNarrow.data() + std::size_t(y) * FWidth; }

  // The colour of a pixel as 0xAARRGGBB, whatever the format (1-bit: white when set).
  std::uint32_t PixelARGB(int x, int y) const;
  // The colour of a pixel as a TColor (00BBGGRR).
  TColor PixelColor(int x, int y) const;

  const std::shared_ptr<const TPalette>& Palette() const { return FPalette; }
  void SetPalette(std::shared_ptr<const TPalette> palette) { FPalette = std::move(palette); ++FVersion; }

  // The part src of this bitmap as a new bitmap of the same format (clipped to the bitmap).
  TBitmap Copy(const TRect& src) const;
  // This bitmap as 24 or 32 bits per pixel (32 keeps alpha; 1-bit becomes black and white).
  TBitmap ToWide(TPixelFormat format) const;

 private:
  static std::uint64_t NewBitmapId();
  std::uint64_t FId;
  std::uint64_t FVersion = 0;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = TPixelFormat::pf24bit;
  std::vector<std::uint32_t> FWide;
  std::vector<std::uint8_t> FNarrow;
  std::shared_ptr<const TPalette> FPalette;
};

inline constexpr std::uint32_t ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
inline constexpr TColor ARGBToColor(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
inline constexpr std::uint32_t ColorToARGB(TColor c) { return ARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace engine
