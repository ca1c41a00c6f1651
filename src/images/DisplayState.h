#pragma once
// The display state the image code adapts to, taken from a document's context: the colour
// depth rounded, the palette used on 256-colour displays and the palette-relative flag.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/DocContext.h"
#include "platform/Types.h"

namespace engine {

struct TDisplayState {
  int ColorBits = 24;  // the screen's bits per pixel rounded: 4 (<= 4), 8 (<= 8) or 24
  // The context's shared palette on a display of 8 bits (MakeSharedPalette), else null.
  std::shared_ptr<const TPalette> ThePalette;
  // The palette-relative flag when ColorBits <= 8, else 0; or-ed into colours painted there.
  TColor PalRelative = 0;
};

// The state of the display the context's document is shown on.
TDisplayState DisplayState(const TDocContext& context);

}  // namespace engine
