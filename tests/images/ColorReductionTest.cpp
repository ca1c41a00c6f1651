// Colour reduction for palette displays: the nearest-entry lookup, Floyd-Steinberg error
// diffusion in serpentine order on a small gradient worked out by hand, the two palettes, and
// the display adaptation of loaded pictures that uses them.

#include <gtest/gtest.h>

#include <set>

#include "images/ColorReduction.h"
#include "images/DisplayState.h"
#include "images/ImageLoad.h"
#include "platform/BitmapReader.h"
#include "platform/Display.h"

namespace {

using namespace engine;

struct TScreenOf : TDocContext {
  explicit TScreenOf(int bits) { SetColorBits(bits); }
};

TBitmap Filled(int w, int h, std::uint32_t argb) {
  TBitmap b;
  b.SetSize(w, h, TPixelFormat::pf24bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Line32(y)[x] = argb;
  return b;
}

std::uint32_t Grey(unsigned v) { return ARGB(255, v, v, v); }

TEST(ColorLookup, NearestEntryBySumOfChannelDifferences) {
  // Black twice: the first of equal entries wins.
  const TPalette palette{{0, 0, 0, 0},     {255, 255, 255, 0}, {255, 0, 0, 0},
                         {128, 128, 128, 0}, {0, 0, 0, 0},       {100, 0, 0, 0}, {0, 100, 0, 0}};
  struct Case {
    const char* name;
    std::uint8_t r, g, b;
    int index;
  };
  const Case cases[] = {
      {"an entry's own colour", 255, 0, 0, 2},
      {"duplicate entries: the first", 0, 0, 0, 0},
      {"near the grey", 120, 130, 125, 3},    // 8 + 2 + 3 = 13
      {"reddish goes to red", 200, 60, 60, 2},  // red 175, grey 208
      {"a tie keeps the earlier entry", 60, 60, 0, 5},  // (100,0,0) and (0,100,0) at 100, black at 120
  };
  TFastColorLookup lookup(palette);
  EXPECT_EQ(lookup.Colors(), 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t r = 1, g = 1, b = 1;
    const int i = lookup.Lookup(c.r, c.g, c.b, r, g, b);
    EXPECT_EQ(i, c.index);
    EXPECT_EQ(TPaletteEntry({r, g, b, 0}), palette[static_cast<std::size_t>(c.index)]);
  }
}

TEST(ColorLookup, ThePalettesOwnColoursAreKnownByTheirKeyFirstEntryWinning) {
  // Entry 245 of the shared palette is (255, 255, 254): white has the same 15-bit key and
  // comes later (255), so pure white takes 245. A colour of the cube is exact.
  const TScreenOf eight(8);
  const TPalette& shared = *DisplayState(eight).ThePalette;
  TFastColorLookup lookup(shared);
  struct Case {
    std::uint8_t r, g, b;
    int index;
  };
  for (const Case c : {Case{255, 255, 255, 245}, Case{55, 115, 165, 18}, Case{0, 0, 0, 0}, Case{250, 250, 250, 245}}) {
    std::uint8_t r, g, b;
    EXPECT_EQ(lookup.Lookup(c.r, c.g, c.b, r, g, b), c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

// Indices of a reduced picture, row by row.
std::vector<std::vector<int>> Indices(const TBitmap& b) {
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < b.Height(); ++y) {
    rows.emplace_back();
    for (int x = 0; x < b.Width(); ++x) rows.back().push_back(b.Line8(y)[x]);
  }
  return rows;
}

// The indices an engine gives a picture, scanning it as ReduceColors does; each row starts
// where the engine says (left, then right).
std::vector<std::vector<int>> Scan(TDitherEngine& engine, const TBitmap& picture) {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(picture.Height()),
                                     std::vector<int>(static_cast<std::size_t>(picture.Width()), -1));
  for (int y = 0; y < picture.Height(); ++y) {
    EXPECT_EQ(engine.Column(), y % 2 == 0 ? 0 : picture.Width() - 1) << y;
    while (engine.Column() >= 0 && engine.Column() < picture.Width()) {
      const int x = engine.Column();
      const std::uint32_t p = picture.Line32(y)[x];
      std::uint8_t r, g, b;
      rows[y][x] = engine.Dither(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), r, g, b);
    }
    engine.NextLine();
  }
  return rows;
}

// A 4 x 4 horizontal gradient (32, 96, 160, 224 in every row) on black and white. Worked out
// by hand: row 0 left to right gives black, black (96 + 14 = 110), white (160 + 48), white;
// row 1 runs right to left and takes the errors passed down, so that its pixels at 160 and
// 96 come out black (122) and white (177); rows 2 and 3 settle back. Nearest colour alone
// gives the same pattern in every row.
TEST(FloydSteinberg, GradientIsDiffusedInSerpentineOrder) {
  TBitmap gradient;
  gradient.SetSize(4, 4, TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) gradient.Line32(y)[x] = Grey(32 + 64 * static_cast<unsigned>(x));
  const TPalette blackWhite{{0, 0, 0, 0}, {255, 255, 255, 0}};
  TFastColorLookup lookup(blackWhite);
  TFloydSteinbergEngine engine(4, lookup);
  const std::vector<std::vector<int>> expected{{0, 0, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
  EXPECT_EQ(Scan(engine, gradient), expected);
  TDitherEngine nearest(4, lookup);
  EXPECT_EQ(Scan(nearest, gradient), std::vector<std::vector<int>>(4, {0, 0, 1, 1}));
}

TEST(ReduceColors, ExactColoursStayAndMidGreyBecomesAPatternOfNeighbouringGreys) {
  const TScreenOf eight(8);
  // A colour of the palette produces no error: every pixel is that entry.
  auto exact = ReduceColors(eight, Filled(5, 3, ARGB(255, 55, 115, 165)), TColorReduction::rmMyPalette,
                            TDitherMode::dmFloydSteinberg);
  ASSERT_NE(exact, nullptr);
  ASSERT_EQ(exact->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(exact->Palette(), DisplayState(eight).ThePalette);
  EXPECT_EQ(Indices(*exact), std::vector<std::vector<int>>(3, std::vector<int>(5, 18)));

  // Grey 144 on the 20 static colours lies between grey 128 and (160, 160, 164): both appear
  // and the average stays at 144.
  const auto twenty = Windows20Palette();
  ASSERT_EQ(twenty->size(), 20u);
  EXPECT_EQ((*twenty)[12], (TPaletteEntry{128, 128, 128, 0}));
  EXPECT_EQ((*twenty)[11], (TPaletteEntry{160, 160, 164, 0}));
  auto grey = ReduceColors(eight, Filled(16, 16, Grey(144)), TColorReduction::rmWindows20,
                           TDitherMode::dmFloydSteinberg);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->Palette(), twenty);
  std::set<int> used;
  double sum = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      used.insert(grey->Line8(y)[x]);
      sum += (grey->PixelARGB(x, y) >> 8) & 0xFF;  // green
    }
  EXPECT_EQ(used, (std::set<int>{11, 12}));
  EXPECT_NEAR(sum / 256, 144.0, 2.0);
  // Without dithering it is one grey.
  auto flat = ReduceColors(eight, Filled(16, 16, Grey(144)), TColorReduction::rmWindows20, TDitherMode::dmNearest);
  EXPECT_EQ(Indices(*flat), std::vector<std::vector<int>>(16, std::vector<int>(16, 12)));
}

TEST(FloydSteinberg, ErrorsReachTheRowBelowWithTheirWeightsAndTurnAtTheEnd) {
  // Row 0 is 60, 0, 100 on black and white: all black, errors 60, 26 (0 + 428 / 16) and
  // 111 (100 + 190 / 16). What the row below receives, in sixteenths:
  //   column 0: 5 * 60 + 3 * 26 = 378
  //   column 1: 1 * 60 + 5 * 26 + 3 * 111 = 523
  //   column 2: 1 * 26 + 5 * 111 = 581 (the last pixel's share, stored when the row turns)
  // Row 1 is scanned from the right: 92 + 589 / 16 = 128, white (error -127, 7 * -127 to the
  // next); 150 + (523 - 889 + 8) / 16 = 150 - 22 = 128, white; 159 + (378 - 889 + 8) / 16 =
  // 159 - 31 = 128, white. Each lands on 128 exactly: any other weight, or rounding the
  // sixteenths down instead of toward zero, turns one of them black.
  const TPalette blackWhite{{0, 0, 0, 0}, {255, 255, 255, 0}};
  TFastColorLookup lookup(blackWhite);
  TFloydSteinbergEngine engine(3, lookup);
  std::uint8_t r, g, b;
  for (const std::uint8_t v : {60, 0, 100}) EXPECT_EQ(engine.Dither(v, v, v, r, g, b), 0) << int(v);
  engine.NextLine();
  ASSERT_EQ(engine.Column(), 2);
  ASSERT_EQ(engine.Direction(), -1);
  for (const std::uint8_t v : {92, 150, 159}) {
    EXPECT_EQ(engine.Dither(v, v, v, r, g, b), 1) << int(v);
    EXPECT_EQ(r, 255);
  }
  EXPECT_EQ(engine.Column(), -1);  // the row is done
  // Nearest colour alone leaves 92 black.
  TDitherEngine nearest(3, lookup);
  EXPECT_EQ(nearest.Dither(92, 92, 92, r, g, b), 0);
}

TEST(FloydSteinberg, TheNextPixelTakesSevenSixteenthsRounded) {
  // Two pixels of a row on black and white; the first's error e adds (7e + 8) / 16, cut
  // toward zero, to the second. Each second pixel lands on 128, white, where a slip in the
  // weight or the rounding gives 127, black.
  struct Case {
    const char* name;
    std::uint8_t first, second;
  };
  const Case cases[] = {
      {"seven sixteenths", 16, 121},           // 121 + (112 + 8) / 16 = 121 + 7
      {"rounded, not cut", 2, 127},            // 127 + (14 + 8) / 16 = 127 + 1
      {"negative: toward zero", 200, 151},     // 151 + (-385 + 8) / 16 = 151 - 23
  };
  const TPalette blackWhite{{0, 0, 0, 0}, {255, 255, 255, 0}};
  TFastColorLookup lookup(blackWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFloydSteinbergEngine engine(2, lookup);
    std::uint8_t r, g, b;
    engine.Dither(c.first, c.first, c.first, r, g, b);
    EXPECT_EQ(engine.Dither(c.second, c.second, c.second, r, g, b), 1);
  }
}

TEST(ReduceColors, PaletteChoiceFollowsTheDisplayDepth) {
  struct Case {
    int bits;
    bool reduced;
    std::size_t entries;
  };
  const Case cases[] = {{4, true, 20}, {8, true, 256}};
  TBitmap src = Filled(3, 2, ARGB(255, 200, 10, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const TScreenOf screen(c.bits);
    auto out = GetBitmap(screen, &src);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->PixelFormat(), TPixelFormat::pf8bit);
    ASSERT_NE(out->Palette(), nullptr);
    EXPECT_EQ(out->Palette()->size(), c.entries);
    // ConvertImage goes the same way and keeps a picture already reduced for the display.
    auto converted = ConvertImage(screen, std::make_unique<TBitmap>(src));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(Indices(*converted), Indices(*out));
    TBitmap* before = converted.get();
    EXPECT_EQ(ConvertImage(screen, std::move(converted)).get(), before);
  }
  // Not a bitmap, or empty: nothing.
  const TScreenOf eight(8);
  TBitmap empty;
  EXPECT_EQ(GetBitmap(eight, &empty), nullptr);
  EXPECT_EQ(GetBitmap(eight, nullptr), nullptr);
  // No shared palette at true colour: the picture stays blank.
  const TScreenOf trueColour(24);
  auto blank = ReduceColors(trueColour, src, TColorReduction::rmMyPalette, TDitherMode::dmFloydSteinberg);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(Indices(*blank), std::vector<std::vector<int>>(2, std::vector<int>(3, 0)));
}

// A picture with an alpha channel, as a BMP reader hands it over: 4 x 2 pixels, alpha 0 at
// (1, 0) and (3, 0), 50 at (3, 1), 200 at (2, 1); the lower row starts with two white pixels.
bool AlphaBmp(std::string_view, TBitmap& bmp) {
  bmp.SetSize(4, 2, TPixelFormat::pf32bit);
  const std::uint32_t rows[2][4] = {{ARGB(255, 255, 0, 0), ARGB(0, 0, 0, 0), ARGB(255, 85, 140, 185), ARGB(0, 0, 0, 0)},
                                    {ARGB(255, 255, 255, 255), ARGB(255, 255, 255, 255), ARGB(200, 0, 0, 255),
                                     ARGB(50, 0, 255, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) bmp.Line32(y)[x] = rows[y][x];
  return true;
}
bool OpaqueBmp(std::string_view, TBitmap& bmp) {
  bmp = Filled(4, 2, ARGB(255, 85, 140, 185));
  bmp = bmp.ToWide(TPixelFormat::pf32bit);
  return true;
}

// The set pixels of a mask, row by row as "x,y".
std::vector<std::string> MaskedPixels(const TBitmap* mask) {
  std::vector<std::string> out;
  if (!mask) return out;
  for (int y = 0; y < mask->Height(); ++y)
    for (int x = 0; x < mask->Width(); ++x)
      if (mask->Line8(y)[x]) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

TEST(ReduceColors, TransparentPixelsStayTransparentOnAPaletteDisplay) {
  struct Restore {
    TBmpDecodeFunc Saved = BmpDecoder();
    ~Restore() { SetBmpDecoder(Saved); }
  } restore;
  const std::string stream = "BM" + std::string(40, '\0');
  struct Case {
    const char* name;
    TBmpDecodeFunc decoder;
    int bits;
    Transparency asked, result;
    TPixelFormat format;
    std::vector<std::string> masked;
  };
  const Case cases[] = {
      {"alpha becomes the mask", AlphaBmp, 8, Transparency::NotTransp, Transparency::TGif, TPixelFormat::pf8bit,
       {"1,0", "3,0", "3,1"}},
      {"added to the lower-left mask", AlphaBmp, 8, Transparency::LLCorner, Transparency::LLCorner,
       TPixelFormat::pf8bit, {"1,0", "3,0", "0,1", "1,1", "3,1"}},
      {"16 colours too", AlphaBmp, 4, Transparency::NotTransp, Transparency::TGif, TPixelFormat::pf8bit,
       {"1,0", "3,0", "3,1"}},
      {"true colour keeps the alpha itself", AlphaBmp, 24, Transparency::NotTransp, Transparency::NotTransp,
       TPixelFormat::pf32bit, {}},
      {"nothing transparent, no mask", OpaqueBmp, 8, Transparency::NotTransp, Transparency::NotTransp,
       TPixelFormat::pf8bit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBmpDecoder(c.decoder);
    const TScreenOf screen(c.bits);
    Transparency tr = c.asked;
    std::unique_ptr<TBitmap> mask;
    auto bmp = GetBitmapAndMaskFromStream(screen, &stream, tr, mask);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->PixelFormat(), c.format);
    EXPECT_EQ(tr, c.result);
    EXPECT_EQ(MaskedPixels(mask.get()), c.masked);
    if (c.decoder == AlphaBmp) EXPECT_EQ(bmp->PixelColor(0, 0), RGB(255, 0, 0));  // an exact colour stays
  }
}

}  // namespace
