#pragma once
// The colour depth of the display in bits per pixel. Displays here are true colour; tests and
// users can set 8 bits so that the palette paths (palette-relative colours, colour reduction,
// dithering) run.

namespace engine {

namespace detail {
inline int GColorBits = 24;
}

// Bits per pixel of the screen (24 unless set).
inline int ColorBits() { return detail::GColorBits; }
inline void SetColorBits(int bits) { detail::GColorBits = bits; }

}  // namespace engine
