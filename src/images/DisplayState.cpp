#include "images/DisplayState.h"

#include "platform/ColorDepth.h"
#include "platform/Display.h"

namespace engine {

std::shared_ptr<const TPalette> MakeSharedPalette() {
  TPalette p = SystemPalette();
  const int levels[6] = {55, 115, 165, 205, 235, 255};
  int n = 10;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        if (r == 5 && g == 5 && b == 5) continue;  // white stays a static colour
        p[n++] = TPaletteEntry{std::uint8_t(levels[r]), std::uint8_t(levels[g]), std::uint8_t(levels[b]), 0};
      }
  for (int i = 1; i <= 24; ++i) {
    if (i == 7 || i == 15 || i == 21) continue;  // these greys are in the cube already
    auto v = std::uint8_t(5 * i + 130);
    p[n++] = TPaletteEntry{v, v, v, 0};
  }
  p[245] = TPaletteEntry{255, 255, 254, 0};
  return std::make_shared<const TPalette>(std::move(p));
}

namespace {
TDisplayState& State() {
  static TDisplayState state;
  return state;
}
int GStateBits = 0;  // the depth the state was built for
}  // namespace

const TDisplayState& DisplayState() {
  TDisplayState& s = State();
  if (GStateBits != ColorBits()) {
    GStateBits = ColorBits();
    s.ColorBits = GStateBits <= 4 ? 4 : GStateBits <= 8 ? 8 : 24;
    s.ThePalette = s.ColorBits == 8 ? MakeSharedPalette() : nullptr;
    s.PalRelative = s.ColorBits <= 8 ? engine::PalRelative : 0;
  }
  return s;
}

void SetDisplayColorBits(int bits) {
  SetColorBits(bits);
  DisplayState();
}

}  // namespace engine
