#pragma once
// What one document knows of the screen it is shown on: the screen's font system and the
// platform fonts made from it, the colour depth, the document's default font size and the
// clock its animations run by. A document owns one (so do a test and each vellorin-tool
// command) and hands it to the objects that need it: the property stack and its sets, the
// style list, the image cache and GIF images, the image drawing helpers. Documents shown at
// once (frames, a print copy) each have their own, so nothing one document sets reaches
// another.
//
// NB: what is the same for every document stays program-wide: the code-page tables, the
// entity tables, the colour names and the BMP reader.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Types.h"

namespace engine {

class TDocContext {
 public:
  // No font system yet, a true-colour screen, 12 points, the steady clock.
  TDocContext();
  // On the screen whose fonts are given (borrowed; they must outlive the context).
  explicit TDocContext(TFontSystem* fonts);
  ~TDocContext();
  TDocContext(const TDocContext&) = delete;
  TDocContext& operator=(const TDocContext&) = delete;

  // --- Fonts ---
  // The screen's font system; std::logic_error when none was given.
  TFontSystem& Fonts() const;
  bool HasFonts() const { return FFonts != nullptr; }
  // Another font system (or the same after its installed fonts changed): the fonts made so
  // far and the remembered family look-up are forgotten.
  void SetFonts(TFontSystem* fonts);
  int PixelsPerInch() const { return Fonts().PixelsPerInch(); }
  // The platform font for request, made once and shared by every font of the document that
  // asks for it: a document uses a handful of fonts across thousands of elements.
  std::shared_ptr<const TPlatformFont> SharedFont(const TFontSpec& request);

  // The last family list resolved against the installed fonts and its answer (ReadFontName
  // keeps it here: every element asks for the same list again).
  struct TFamilyMemo {
    bool Valid = false;
    std::u16string Text;
    std::u16string Result;
  };
  TFamilyMemo& FamilyMemo() { return FFamilyMemo; }

  // --- Colours ---
  // Bits per pixel of the screen. Screens are true colour here; tests set 8 or fewer so that
  // the palette paths (palette-relative colours, colour reduction, dithering) run.
  int ColorBits() const { return FColorBits; }
  void SetColorBits(int bits);
  // c with the palette-relative flag where the display has a palette (8 bits or fewer).
  TColor PaletteRelative(TColor c) const { return FColorBits <= 8 ? c | PalRelative : c; }
  // The palette images are mapped to on a display of 5 to 8 bits (see MakeSharedPalette),
  // one object for the context's life at that depth; null on any other depth.
  std::shared_ptr<const TPalette> SharedPalette() const;

  // --- The document ---
  // The document's default font size in points; set by the style list's default sheet.
  double DefPointSize = 12.0;

  // --- Time ---
  // Milliseconds of the animation clock (a steady clock unless replaced).
  std::uint32_t Clock() const;
  // Replaces the clock (tests); an empty function restores the steady clock.
  void SetClock(std::function<std::uint32_t()> clock) { FClock = std::move(clock); }

 private:
  struct TSpecHash {
    std::size_t operator()(const TFontSpec& s) const;
  };

  TFontSystem* FFonts = nullptr;  // borrowed
  std::unordered_map<TFontSpec, std::shared_ptr<const TPlatformFont>, TSpecHash> FFontCache;
  std::array<std::shared_ptr<const TPlatformFont>, 2> FRecentFonts;  // the last two handed out
  std::size_t FRecentNext = 0;
  TFamilyMemo FFamilyMemo;
  int FColorBits = 24;
  mutable std::shared_ptr<const TPalette> FPalette;  // made on first use at 8 bits
  std::function<std::uint32_t()> FClock;
};

}  // namespace engine
