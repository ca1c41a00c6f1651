#pragma once
// The colour depth of the display in bits per pixel. Displays here are true colour; tests and
// users can set 8 bits so that the palette paths (palette-relative colours, colour reduction,
// dithering) run.

#include "platform/Types.h"

namespace engine {

namespace detail {
inline int GColorBits = 24;
}

// Bits per pixel of the screen (24 unless set).
inline int ColorBits() { return detail::GColorBits; }
inline void SetColorBits(int bits) { detail::GColorBits = bits; }

// c with the palette-relative flag where the display has a palette (8 bits or fewer).
inline TColor PaletteRelative(TColor c) { return ColorBits() <= 8 ? c | PalRelative : c; }

}  // namespace engine
