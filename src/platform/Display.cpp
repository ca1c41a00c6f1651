#include "platform/Display.h"

namespace engine {

const TPalette& SystemPalette() {
  static const TPalette palette = [] {
    TPalette p(256);
    const unsigned low[10][3] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                 {128, 0, 128}, {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    const unsigned high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                                  {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
      p[i] = TPaletteEntry{std::uint8_t(low[i][0]), std::uint8_t(low[i][1]), std::uint8_t(low[i][2]), 0};
      p[246 + i] = TPaletteEntry{std::uint8_t(high[i][0]), std::uint8_t(high[i][1]), std::uint8_t(high[i][2]), 0};
    }
    return p;
  }();
  return palette;
}

}  // namespace engine
