/*
 * Maps each pixel of a bitmap to a palette index. ReduceColors picks the palette, builds a
 * TFastColorLookup over it and drives a dither engine: Column() names the pixel to feed next,
 * Dither returns its index and steps on, and NextLine reverses the direction.
 * TFloydSteinbergEngine adds each channel's carried error before the base lookup and spreads the
 * new error after it.
 */
#include "images/ColorReduction.h"

#include <algorithm>
#include <cstdlib>

#include "images/DisplayState.h"
#include "platform/Display.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Lookups

TColorLookup::TColorLookup(const TPalette& Palette) : FColors(static_cast<int>(std::min<std::size_t>(Palette.size(), 256))) {}

// Seeds the table with the palette's own colours so they need no search; when two entries share a
// 15-bit key, the lower index keeps the slot.
TFastColorLookup::TFastColorLookup(const TPalette& Palette) : TColorLookup(Palette) {
  FPaletteEntries.assign(Palette.begin(), Palette.begin() + FColors);
  FInverseLookup.fill(-1);
  for (int i = 0; i < FColors; ++i) {
    const TPaletteEntry& e = FPaletteEntries[static_cast<std::size_t>(i)];
    std::int16_t& slot = FInverseLookup[static_cast<std::size_t>(Key(e.peRed, e.peGreen, e.peBlue))];
    if (slot < 0) slot = static_cast<std::int16_t>(i);
  }
}

int TFastColorLookup::Lookup(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R,
                             std::uint8_t& G, std::uint8_t& B) {
  std::int16_t& slot = FInverseLookup[static_cast<std::size_t>(Key(Red, Green, Blue))];
  // On a miss, every entry is searched and the winner is stored, so later colours with the same
  // key reuse it even if another entry is nearer to them. Example: (200, 100, 50) has key 25 |
  // 96<<2 | 48<<7 = 6553.
  if (slot < 0) {
    // NB: the first of equally near entries is kept; the table then answers for every colour
    // of this key, near enough at 5 bits per channel.
    int best = 0, bestDistance = 196608;
    for (int i = 0; i < FColors; ++i) {
      const TPaletteEntry& e = FPaletteEntries[static_cast<std::size_t>(i)];
      const int d = std::abs(Red - e.peRed) + std::abs(Green - e.peGreen) + std::abs(Blue - e.peBlue);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    slot = static_cast<std::int16_t>(best);
  }
  const TPaletteEntry& e = FPaletteEntries[static_cast<std::size_t>(slot)];
  R = e.peRed;
  G = e.peGreen;
  B = e.peBlue;
  return slot;
}

// ---------------------------------------------------------------------------------------------
// Scanning

TDitherEngine::TDitherEngine(int Width, TColorLookup& Lookup) : FLookup(Lookup), FWidth(Width) {}

int TDitherEngine::Dither(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R, std::uint8_t& G,
                          std::uint8_t& B) {
  const int index = FLookup.Lookup(Red, Green, Blue, R, G, B);
  FColumn += FDirection;
  return index;
}

// For width 4, a row covers columns 0..3; Column() then reads 4 and the scan stops, and here the
// next row starts at 3 going left.
void TDitherEngine::NextLine() {
  FDirection = -FDirection;
  FColumn = FDirection > 0 ? 0 : FWidth - 1;
}

// ---------------------------------------------------------------------------------------------
// Floyd-Steinberg

TFloydSteinbergEngine::TFloydSteinbergEngine(int Width, TColorLookup& Lookup) : TDitherEngine(Width, Lookup) {
  // The spare entry on each side receives the outward shares of the edge pixels.
  for (TChannel* c : {&FRed, &FGreen, &FBlue}) c->Errors.assign(static_cast<std::size_t>(std::max(0, Width)) + 2, 0);
}

// Pos + Direction is this pixel's entry. Adding 8 before dividing by 16 rounds the sixteenths: v =
// 100, fromAbove = 40, CurrentError = 70 gives 100 + 118 / 16 = 107.
int TFloydSteinbergEngine::TChannel::Wanted(int v, int Direction) const {
  // The entry one step ahead holds what the row above passed down to this pixel.
  const int fromAbove = Errors[static_cast<std::size_t>(Pos + Direction)];
  return std::clamp(v + (fromAbove + CurrentError + 8) / 16, 0, 255);
}

// Errors[Pos] can be overwritten because its value from the row above has already been read;
// entries ahead still hold that row's shares. For e = 16 the shares are 48, 80, 16 and 112
// sixteenths, 256 in all.
void TFloydSteinbergEngine::TChannel::Spread(int wanted, int entry, int Direction) {
  const int e = wanted - entry;
  Errors[static_cast<std::size_t>(Pos)] = BelowPrevError + 3 * e;  // below-behind is complete now
  BelowPrevError = BelowError + 5 * e;                             // below, until the next pixel adds 3
  BelowError = e;                                                  // below-ahead
  CurrentError = 7 * e;                                            // the next pixel
  Pos += Direction;
}

int TFloydSteinbergEngine::Dither(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t& R,
                                  std::uint8_t& G, std::uint8_t& B) {
  const int wr = FRed.Wanted(Red, FDirection), wg = FGreen.Wanted(Green, FDirection),
            wb = FBlue.Wanted(Blue, FDirection);
  const int index = TDitherEngine::Dither(static_cast<std::uint8_t>(wr), static_cast<std::uint8_t>(wg),
                                          static_cast<std::uint8_t>(wb), R, G, B);
  // NB: TDitherEngine::Dither moved the column already; the channels still use the direction
  // of this row.
  FRed.Spread(wr, R, FDirection);
  FGreen.Spread(wg, G, FDirection);
  FBlue.Spread(wb, B, FDirection);
  return index;
}

// The base class runs first, so Pos is placed for the new direction at the spare entry, 0 or Width
// + 1. The reset drops the last pixel's below-ahead share.
void TFloydSteinbergEngine::NextLine() {
  TDitherEngine::NextLine();
  for (TChannel* c : {&FRed, &FGreen, &FBlue}) {
    // The last pixel's below share, and the row is done.
    c->Errors[static_cast<std::size_t>(c->Pos)] = c->BelowPrevError;
    c->CurrentError = c->BelowError = c->BelowPrevError = 0;
    c->Pos = FDirection > 0 ? 0 : FWidth + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Reduction

std::shared_ptr<const TPalette> Windows20Palette() {
  // Built once, from the system palette's first 10 and last 10 entries; every call returns the
  // same shared palette.
  static const std::shared_ptr<const TPalette> palette = [] {
    const TPalette& system = SystemPalette();
    TPalette p(system.begin(), system.begin() + 10);
    p.insert(p.end(), system.end() - 10, system.end());
    return std::make_shared<const TPalette>(std::move(p));
  }();
  return palette;
}

std::unique_ptr<TBitmap> ReduceColors(const TDocContext& Context, const TBitmap& Bitmap, TColorReduction Reduction,
                                      TDitherMode DitherMode) {
  auto result = std::make_unique<TBitmap>();
  if (!result->SetSize(Bitmap.Width(), Bitmap.Height(), TPixelFormat::pf8bit)) return nullptr;
  std::shared_ptr<const TPalette> palette =
      Reduction == TColorReduction::rmWindows20 ? Windows20Palette() : DisplayState(Context).ThePalette;
  // A missing palette becomes an empty one, so the check below returns the picture without
  // scanning.
  if (!palette) palette = std::make_shared<const TPalette>();
  result->SetPalette(palette);
  TFastColorLookup lookup(*palette);
  if (lookup.Colors() == 0) return result;
  std::unique_ptr<TDitherEngine> engine;
  if (DitherMode == TDitherMode::dmFloydSteinberg) engine = std::make_unique<TFloydSteinbergEngine>(Bitmap.Width(), lookup);
  else engine = std::make_unique<TDitherEngine>(Bitmap.Width(), lookup);
  const int width = Bitmap.Width();
  std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(0, width)));
  for (int y = 0; y < Bitmap.Height(); ++y) {
    // Bits 16..23, 8..15 and 0..7 of each pixel give red, green and blue; the top byte is ignored.
    for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = Bitmap.PixelARGB(x, y);
    std::uint8_t* out = result->Line8(y);
    // The engine sets the order: row 0 runs left to right and later rows alternate. The loop ends
    // once Column() leaves 0..width-1.
    while (engine->Column() >= 0 && engine->Column() < width) {
      const int x = engine->Column();
      const std::uint32_t p = row[static_cast<std::size_t>(x)];
      std::uint8_t r, g, b;
      // The index fits in a byte because the lookup holds at most 256 entries.
      out[x] = static_cast<std::uint8_t>(
          engine->Dither(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p), r, g, b));
    }
    engine->NextLine();
  }
  return result;
}

std::unique_ptr<TBitmap> GetBitmap(const TDocContext& Context, const TGraphic* Source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(Source);
  if (!bitmap || bitmap->Empty()) return nullptr;
  // Only the rounded depth 4 gets the 20 static colours; depths 8 and 24 use the display's shared
  // palette.
  const TColorReduction reduction =
      DisplayState(Context).ColorBits < 8 ? TColorReduction::rmWindows20 : TColorReduction::rmMyPalette;
  return ReduceColors(Context, *bitmap, reduction, TDitherMode::dmFloydSteinberg);
}

}  // namespace engine
