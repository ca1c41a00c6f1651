#pragma once
// The screen's colour depth and the system palette. The program runs on true-colour screens
// today; tests (and anyone curious) can set a depth of 8 bits so that the palette paths run.

#include <memory>

#include "platform/Bitmap.h"

namespace engine {

// Bits per pixel of the screen, rounded as the engine uses it: 4 (16 colours or fewer),
// 8 (a palette display) or 24 (true colour, the default).
int ColorBits();
// Sets the depth; any value is rounded to 4, 8 or 24 as above.
void SetColorBits(int bits);

// The system palette of a 256-colour display: the 20 static colours at 0..9 and 246..255,
// black in between.
const TPalette& SystemPalette();

}  // namespace engine
