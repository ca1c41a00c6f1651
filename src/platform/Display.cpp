/*
 * Builds the palettes for 256-colour displays. SystemPalette fills a 256-entry table once and
 * returns that same object on each call. MakeSharedPalette copies that table and rewrites entries
 * 10 to 245.
 */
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

std::shared_ptr<const TPalette> MakeSharedPalette() {
  TPalette p = SystemPalette();
  const int levels[6] = {55, 115, 165, 205, 235, 255};
  // The cube loop skips white, so it writes 215 entries at 10 to 224. The grey loop then writes 21
  // entries at 225 to 245, and n ends at 246.
  int n = 10;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        if (r == 5 && g == 5 && b == 5) continue;  // white stays a static colour
        p[n++] = TPaletteEntry{std::uint8_t(levels[r]), std::uint8_t(levels[g]), std::uint8_t(levels[b]), 0};
      }
  for (int i = 1; i <= 24; ++i) {
    // The values 5*7+130 = 165, 5*15+130 = 205 and 5*21+130 = 235 are cube levels with equal red,
    // green and blue.
    if (i == 7 || i == 15 || i == 21) continue;  // these greys are in the cube already
    auto v = std::uint8_t(5 * i + 130);
    p[n++] = TPaletteEntry{v, v, v, 0};
  }
  // The last grey, i = 24, is written to 245 as (250, 250, 250), and this line overwrites it.
  p[245] = TPaletteEntry{255, 255, 254, 0};
  return std::make_shared<const TPalette>(std::move(p));
}

}  // namespace engine
