#pragma once
// Colour reduction for palette displays: a picture of any format becomes an 8-bit picture
// whose pixels are indices into a palette, dithered with Floyd-Steinberg error diffusion so
// that an area of a colour the palette lacks shows as a pattern of neighbouring entries whose
// average is that colour.
//
// The pieces: a colour lookup (palette entry nearest to a colour, with a 15-bit inverse table
// so that each distinct colour is searched once), a dither engine that walks the rows in
// serpentine order (left to right, then right to left) and asks the lookup, and the
// Floyd-Steinberg engine that carries each pixel's error to its unprocessed neighbours.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DocContext.h"

namespace engine {

// Which palette the result uses: the 20 static colours of a palette display, or the shared
// palette of the document's display (the colour cube of an 8-bit display).
enum class TColorReduction { rmWindows20, rmMyPalette };
// How a pixel gets its entry: the nearest one, or the nearest after the error of the pixels
// before it has been added.
enum class TDitherMode { dmNearest, dmFloydSteinberg };

// The palette entry for a colour.
class TColorLookup {
 public:
  explicit TColorLookup(const TPalette& Palette);
  virtual ~TColorLookup() = default;
  // Index of the entry chosen for (Red, Green, Blue); R, G, B receive that entry's colour.
  virtual int Lookup(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R, std::uint8_t& G,
                     std::uint8_t& B) = 0;
  int Colors() const { return FColors; }

 protected:
  int FColors = 0;  // number of palette entries (at most 256)
};

// The nearest entry by the sum of the channel differences; the answer for each 15-bit colour
// key (5 bits per channel) is remembered, and the palette's own colours are known from the start
// (the first entry of a key wins).
class TFastColorLookup : public TColorLookup {
 public:
  explicit TFastColorLookup(const TPalette& Palette);
  int Lookup(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R, std::uint8_t& G,
             std::uint8_t& B) override;
  // The 15-bit key of a colour.
  static int Key(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return (Red >> 3) | ((Green & 0xF8) << 2) | ((Blue & 0xF8) << 7);
  }

 private:
  std::vector<TPaletteEntry> FPaletteEntries;
  std::array<std::int16_t, 32768> FInverseLookup;  // -1: not known yet
};

// Walks a picture in serpentine order and maps each pixel to its nearest entry.
class TDitherEngine {
 public:
  TDitherEngine(int Width, TColorLookup& Lookup);
  virtual ~TDitherEngine() = default;
  // The entry for the pixel at Column(); moves to the next pixel in the scanning direction.
  virtual int Dither(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R, std::uint8_t& G,
                     std::uint8_t& B);
  // The next row, scanned the other way.
  virtual void NextLine();
  int Column() const { return FColumn; }
  int Direction() const { return FDirection; }
  int Width() const { return FWidth; }

 protected:
  int FDirection = 1;  // +1 left to right, -1 right to left
  int FColumn = 0;
  TColorLookup& FLookup;
  int FWidth;
};

// Floyd-Steinberg: 7/16 of a pixel's error goes to the next pixel, 3/16, 5/16 and 1/16 to the
// pixels below-behind, below and below-ahead (in the scanning direction). Errors are kept in
// sixteenths; one row of them per channel, so memory grows with the width only.
class TFloydSteinbergEngine : public TDitherEngine {
 public:
  TFloydSteinbergEngine(int Width, TColorLookup& Lookup);
  int Dither(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R, std::uint8_t& G,
             std::uint8_t& B) override;
  void NextLine() override;

 private:
  // One channel's error row (Width + 2 entries: pixel x is entry x + 1) and running terms.
  struct TChannel {
    std::vector<int> Errors;
    int Pos = 0;  // the error position: the previous pixel's place in the row below
    int CurrentError = 0, BelowError = 0, BelowPrevError = 0;
    // The wanted value of a pixel whose own value is v, clamped to 0..255.
    int Wanted(int v, int Direction) const;
    // Hands on the error of a pixel whose wanted value was wanted and whose entry has e.
    void Spread(int wanted, int entry, int Direction);
  };
  TChannel FRed, FGreen, FBlue;
};

// The 20 static colours of a palette display, in their system order.
std::shared_ptr<const TPalette> Windows20Palette();

// Bitmap reduced to 8 bits per pixel on the palette Reduction names (the shared palette of the
// context's display for rmMyPalette). Without entries (no shared palette at this depth) the
// picture stays blank, every pixel index 0. Pixels are read as their red, green and blue
// (alpha is not looked at). Null only when the size cannot be allocated.
std::unique_ptr<TBitmap> ReduceColors(const TDocContext& Context, const TBitmap& Bitmap, TColorReduction Reduction,
                                      TDitherMode DitherMode);

// A picture adapted to a palette display: null when Source is not a bitmap or is empty,
// otherwise its colours reduced with Floyd-Steinberg dithering, to the 20 static colours below
// 8 bits per pixel and to the shared palette at 8.
std::unique_ptr<TBitmap> GetBitmap(const TDocContext& Context, const TGraphic* Source);

}  // namespace engine
