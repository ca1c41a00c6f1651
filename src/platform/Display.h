#pragma once
// The system palette of palette displays; the colour depth itself is in ColorDepth.h.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/ColorDepth.h"

namespace engine {

// The system palette of a 256-colour display: the 20 static colours at 0..9 and 246..255,
// black in between.
const TPalette& SystemPalette();

}  // namespace engine
