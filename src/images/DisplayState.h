#pragma once
// The display state the image code adapts to, shared program-wide: the colour depth, the
// palette used on 256-colour displays and the palette-relative colour flag.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace engine {

struct TDisplayState {
  int ColorBits = 24;  // the screen's bits per pixel rounded: 4 (<= 4), 8 (<= 8) or 24
  // The shared palette on a display of 8 bits, else null: the system palette with entries
  // 10..245 replaced by a 6x6x6 colour cube (levels 55, 115, 165, 205, 235, 255, without
  // white) and 21 grey levels, and entry 245 set to (255, 255, 254).
  std::shared_ptr<const TPalette> ThePalette;
  // The palette-relative flag when ColorBits <= 8, else 0; or-ed into colours painted there.
  TColor PalRelative = 0;
};

// The current state, following the platform's ColorBits().
const TDisplayState& DisplayState();
// Sets the platform's colour depth and rebuilds the state; for tests of the palette paths.
void SetDisplayColorBits(int bits);

// The palette made as described for ThePalette (whatever the current depth).
std::shared_ptr<const TPalette> MakeSharedPalette();

}  // namespace engine
