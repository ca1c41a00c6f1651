#pragma once
// The palettes of palette displays; the colour depth itself is the document's (DocContext.h).

#include <memory>

#include "platform/Bitmap.h"

namespace engine {

// The system palette of a 256-colour display: the 20 static colours at 0..9 and 246..255,
// black in between.
const TPalette& SystemPalette();

// The palette images are mapped to on a display of 8 bits: the system palette with entries
// 10..245 replaced by a 6x6x6 colour cube (levels 55, 115, 165, 205, 235, 255, without white)
// and 21 grey levels, and entry 245 set to (255, 255, 254). A new object on every call.
std::shared_ptr<const TPalette> MakeSharedPalette();

}  // namespace engine
