/*
 * Rounds the colour depth to 4, 8 or 24; above 8 the palette-relative flag stays 0.
 */
#include "images/DisplayState.h"

namespace engine {

TDisplayState DisplayState(const TDocContext& context) {
  TDisplayState s;
  const int bits = context.ColorBits();
  s.ColorBits = bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
  s.ThePalette = context.SharedPalette();
  s.PalRelative = s.ColorBits <= 8 ? engine::PalRelative : 0;
  return s;
}

}  // namespace engine
