// Recognising images, short inputs, masks, display adaptation and the 8-bit palette path,
// enlarging, the built-in pictures, and drawing through the recording canvas.

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "images/BuiltinImages.h"
#include "images/DisplayState.h"
#include "images/ImageCodecs.h"
#include "images/ImageDraw.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "images/ThtBitmap.h"
#include "platform/Display.h"
#include "platform/fake/FakeCanvas.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

// A document context on a display of the given depth.
struct TScreenOf : TDocContext {
  // Only the colour depth differs from a default context, so DisplayState and ConvertImage see a
  // display of that many bits.
  explicit TScreenOf(int bits) { SetColorBits(bits); }
};

TEST(ImageKind, FromFirstBytes) {
  struct Case {
    std::string start;
    ImageType kind;
  };
  // Each case gives the leading bytes of a stream and the kind expected: "GIF8" is enough for a
  // GIF while "GIF7" is not, and an empty start or markup text yields NoImage.
  const Case cases[] = {
      {"GIF89a", ImageType::Gif89},         {"GIF87a", ImageType::Gif},  {"GIF8", ImageType::Gif},
      {"BM\x36\x00", ImageType::Bmp},       {"\x89PNG\r\n", ImageType::Png}, {"\xFF\xD8\xFF\xE0", ImageType::Jpg},
      {"\xFF\xD9", ImageType::NoImage},     {"GIF7", ImageType::NoImage}, {"", ImageType::NoImage},
      {"<html>", ImageType::NoImage},
  };
  // The start is streamed after a failure so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(KindOfImage(c.start), c.kind) << c.start;
  EXPECT_STREQ(ImageTypeName(ImageType::Gif89), "Gif89");
  EXPECT_STREQ(TransparencyName(Transparency::LLCorner), "LLCorner");
}

TEST(ImageKind, ShortFilesAndStreams) {
  fs::path dir = fs::temp_directory_path() / "vellorin-kind-test";
  fs::create_directories(dir);
  // The nine-byte file holds a complete signature yet is rejected, while ten bytes are accepted,
  // so recognising a file needs a minimum length and not just the signature.
  std::ofstream(dir / "nine.gif", std::ios::binary) << "GIF89a123";
  std::ofstream(dir / "ten.gif", std::ios::binary) << "GIF89a1234";
  EXPECT_EQ(KindOfImageFile((dir / "nine.gif").string()), ImageType::NoImage);
  EXPECT_EQ(KindOfImageFile((dir / "ten.gif").string()), ImageType::Gif89);
  EXPECT_EQ(KindOfImageFile((dir / "missing.gif").string()), ImageType::NoImage);
  // The folder is removed before the stream cases, which need no files.
  fs::remove_all(dir);

  TBitmap bmp;
  bmp.SetSize(4, 4, TPixelFormat::pf24bit);
  std::string png;
  ASSERT_TRUE(EncodePng(bmp, nullptr, png));
  Transparency tr = Transparency::LLCorner;
  std::unique_ptr<TBitmap> mask;
  // A PNG cut to 19 bytes is refused, as is a null stream, while the full encoded PNG decodes.
  std::string nineteen = png.substr(0, 19);
  const TDocContext context;
  EXPECT_EQ(GetImageAndMaskFromStream(context, &nineteen, tr, mask), nullptr);
  EXPECT_EQ(GetImageAndMaskFromStream(context, nullptr, tr, mask), nullptr);
  EXPECT_NE(GetImageAndMaskFromStream(context, &png, tr, mask), nullptr);
  // The bitmap path takes BMP and JPEG only.
  EXPECT_EQ(GetBitmapAndMaskFromStream(context, &png, tr, mask), nullptr);
}

// A graphic kind the size functions do not handle, used to provoke EImageError.
class TOtherGraphic : public TGraphic {};

TEST(ImageSize, BitmapsGifsAndPngsOnly) {
  TBitmap bmp;
  bmp.SetSize(5, 3, TPixelFormat::pf24bit);
  EXPECT_EQ(GetImageWidth(&bmp), 5);
  EXPECT_EQ(GetImageHeight(&bmp), 3);
  TgpImage png(bmp);
  EXPECT_EQ(GetImageWidth(&png), 5);
  TOtherGraphic other;
  // The message is compared exactly, so rewording it breaks this test; a null graphic throws the
  // same error type.
  try {
    GetImageHeight(&other);
    FAIL() << "no error";
  } catch (const EImageError& e) {
    EXPECT_STREQ(e.what(), "Not a TBitmap, TGifImage, TMetafile, or TGpImage");
  }
  EXPECT_THROW(GetImageWidth(nullptr), EImageError);
}

TEST(ImageMask, FromCornerOrGivenColour) {
  TBitmap bmp;
  bmp.SetSize(3, 2, TPixelFormat::pf24bit);
  // top row: red, white, red; bottom row: white, red, white (lower-left is white)
  const std::uint32_t red = 0xFFFF0000u, white = 0xFFFFFFFFu;
  const std::uint32_t pixels[2][3] = {{red, white, red}, {white, red, white}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bmp.Line32(y)[x] = pixels[y][x];
  // With the flag false the transparent colour comes from the lower-left pixel (white here), so
  // white pixels get 1 and red ones 0: (0,0)=0, (1,0)=1, (0,1)=1.
  auto corner = GetImageMask(bmp, false, 0);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->PixelFormat(), TPixelFormat::pf1bit);
  EXPECT_EQ(std::vector<int>({corner->Line8(0)[0], corner->Line8(0)[1], corner->Line8(1)[0]}), std::vector<int>({0, 1, 1}));
  // With the flag true the given colour, red, is masked instead, which inverts the pattern:
  // (0,0)=1, (1,0)=0, (1,1)=1.
  auto byColour = GetImageMask(bmp, true, RGB(255, 0, 0));
  EXPECT_EQ(std::vector<int>({byColour->Line8(0)[0], byColour->Line8(0)[1], byColour->Line8(1)[1]}), std::vector<int>({1, 0, 1}));
  // An empty bitmap has no corner pixel and yields no mask.
  EXPECT_EQ(GetImageMask(TBitmap(), false, 0), nullptr);
}

TEST(DisplayAdaptation, DepthRoundingAndSharedPalette) {
  // Each pair is the screen depth and the depth expected back: depths round up to 4, 8 or 24, and
  // 32 comes down to 24. Only 8 bits gets the shared palette, and PalRelative is set for 4 and 8
  // bits.
  const std::pair<int, int> rounding[] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {15, 24}, {32, 24}};
  for (auto [bits, expected] : rounding) {
    SCOPED_TRACE(bits);
    const TDisplayState s = DisplayState(TScreenOf(bits));
    EXPECT_EQ(s.ColorBits, expected);
    EXPECT_EQ(s.ThePalette != nullptr, expected == 8);
    EXPECT_EQ(s.PalRelative, expected <= 8 ? PalRelative : 0u);
  }
  const TScreenOf eight(8);
  const TDisplayState s = DisplayState(eight);
  EXPECT_EQ(DisplayState(eight).ThePalette, s.ThePalette);  // one palette for the document
  EXPECT_EQ(s.ColorBits, 8);
  EXPECT_EQ(s.PalRelative, 0x02000000u);
  ASSERT_NE(s.ThePalette, nullptr);
  const TPalette& p = *s.ThePalette;
  ASSERT_EQ(p.size(), 256u);
  struct Entry {
    int index;
    int r, g, b;
  };
  // Indices 10 to 224 hold 215 cube colours; the greys and a few fixed entries fill the rest up to
  // 255.
  const Entry entries[] = {
      {0, 0, 0, 0},          {9, 166, 202, 240},   // system colours stay
      {10, 55, 55, 55},      {11, 55, 55, 115},    // the cube, blue fastest
      {224, 255, 255, 235},  // the cube's last entry: white is left out
      {225, 135, 135, 135},  // greys 5i + 130 from i = 1
      {231, 170, 170, 170},  // i = 7 (165) is skipped
      {244, 245, 245, 245},  {245, 255, 255, 254},  {255, 255, 255, 255},
  };
  // The trace names the failing index, since one mismatch would otherwise not say which entry
  // broke.
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(p[e.index], (TPaletteEntry{std::uint8_t(e.r), std::uint8_t(e.g), std::uint8_t(e.b), 0}));
  }
}

TEST(DisplayAdaptation, ConvertImage) {
  TBitmap pal;
  pal.SetSize(2, 1, TPixelFormat::pf8bit);
  // Pixel 0 keeps index 0, (10,20,30), and pixel 1 is set to index 1.
  pal.SetPalette(std::make_shared<const TPalette>(TPalette{{10, 20, 30, 0}, {55, 115, 165, 0}}));
  pal.Line8(0)[1] = 1;
  // True colour: wide bitmaps stay as they are, others become 24 bits.
  auto wide = std::make_unique<TBitmap>();
  wide->SetSize(1, 1, TPixelFormat::pf24bit);
  TBitmap* before = wide.get();
  const TDocContext trueColour;
  // A 24-bit bitmap on a true-colour display comes back as the very same object.
  EXPECT_EQ(ConvertImage(trueColour, std::move(wide)).get(), before);
  // The 8-bit palette bitmap is expanded to 24 bits by looking up each index.
  auto converted = ConvertImage(trueColour, std::make_unique<TBitmap>(pal));
  EXPECT_EQ(converted->PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(converted->PixelColor(0, 0), RGB(10, 20, 30));
  // No bitmap in gives no bitmap out.
  EXPECT_EQ(ConvertImage(trueColour, nullptr), nullptr);
  // 8 bits: pixels become indices into the shared palette; a colour of the palette stays exact.
  const TScreenOf eight(8);
  auto reduced = ConvertImage(eight, std::make_unique<TBitmap>(pal));
  ASSERT_EQ(reduced->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(reduced->Palette(), DisplayState(eight).ThePalette);
  EXPECT_EQ(reduced->PixelColor(1, 0), RGB(55, 115, 165));
  EXPECT_EQ(reduced->PixelColor(0, 0), RGB(0, 0, 0));  // (10, 20, 30) is nearest to black
  // Converting it again for the same display keeps it.
  TBitmap* reducedBefore = reduced.get();
  EXPECT_EQ(ConvertImage(eight, std::move(reduced)).get(), reducedBefore);
}

TEST(DisplayAdaptation, JpegAndGifOnAnEightBitDisplay) {
  fs::path file = Corpus("libjpeg-turbo-testimages/testimages/testorig.jpg");
  if (!fs::exists(file)) GTEST_SKIP() << "corpus not present";
  std::string jpeg = ReadFile(file);
  const TScreenOf eight(8);
  Transparency tr = Transparency::LLCorner;
  std::unique_ptr<TBitmap> mask;
  // On an 8-bit display the JPEG comes back reduced to the shared palette; tr was LLCorner and is
  // reset to NotTransp, and no mask is made.
  auto bmp = GetBitmapAndMaskFromStream(eight, &jpeg, tr, mask);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(bmp->Palette(), DisplayState(eight).ThePalette);
  EXPECT_EQ(tr, Transparency::NotTransp);
  EXPECT_EQ(mask, nullptr);
  // The dithered picture keeps the original's look: compare mean colours.
  TBitmap full;
  ASSERT_TRUE(DecodeJpeg(jpeg, full));
  // sums[0] totals the channels of the full-colour decode and sums[1] those of the reduced bitmap;
  // the loop walks the full decode's size, so both are expected to be equally sized.
  double sums[2][3] = {};
  for (int y = 0; y < full.Height(); ++y)
    for (int x = 0; x < full.Width(); ++x)
      for (int i = 0; i < 2; ++i) {
        std::uint32_t p = (i ? bmp->PixelARGB(x, y) : full.PixelARGB(x, y));
        sums[i][0] += (p >> 16) & 0xFF;
        sums[i][1] += (p >> 8) & 0xFF;
        sums[i][2] += p & 0xFF;
      }
  double n = double(full.Width()) * full.Height();
  // Reduction changes single pixels, so only the mean per channel is compared, within 4 levels.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(sums[0][c] / n, sums[1][c] / n, 4.0) << c;
  // An animated GIF's strip carries the shared palette.
  TGifWriter g;
  // A 1x1 GIF with a two-colour global table and two frames, each a single literal pixel of index
  // 1, so the image has more than one frame.
  g.Header(1, 1, 1);
  g.Colors({0, 0xFFFFFF}, 2);
  for (int i = 0; i < 2; ++i) {
    g.Image(0, 0, 1, 1);
    g.Literals(2, {1});
  }
  bool nonAnimated = true;
  auto gif = TGIFImage::CreateAGifFromStream(eight, nonAnimated, g.Bytes);
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->StripBitmap().Palette(), DisplayState(eight).ThePalette);
}

TEST(Enlarge, OnePixelSidesGrowForTiling) {
  struct Case {
    int w, h, W, H, ew, eh;
  };
  // Each case is width, height, the area to fill, then the size expected: only a side of one pixel
  // grows, and {1,1,300,50} gives 100x50 rather than the full 300 width, while {4,4,9,9} stays as
  // it is.
  const Case cases[] = {{1, 3, 40, 40, 40, 3}, {1, 1, 300, 50, 100, 50}, {4, 1, 7, 7, 4, 7}, {4, 4, 9, 9, 4, 4}};
  for (const Case& c : cases) {
    TBitmap bmp;
    bmp.SetSize(c.w, c.h, TPixelFormat::pf24bit);
    bmp.Line32(0)[0] = 0xFF123456u;
    auto big = EnlargeImage(bmp, c.W, c.H);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Width(), c.ew);
    EXPECT_EQ(big->Height(), c.eh);
    // Growth keeps the colour of the original pixel at (0,0).
    EXPECT_EQ(big->PixelARGB(0, 0), 0xFF123456u);
  }
  // A PNG image is flattened first (on white).
  TBitmap alpha;
  alpha.SetSize(1, 1, TPixelFormat::pf32bit);
  alpha.Line32(0)[0] = 0x00000000u;
  // A fully transparent pixel flattened on white becomes white across the enlarged bitmap.
  auto flat = EnlargeImage(TgpImage(alpha), 10, 10);
  EXPECT_EQ(flat->Width(), 10);
  EXPECT_EQ(flat->PixelColor(5, 5), RGB(255, 255, 255));
}

TEST(BuiltinPictures, ErrorMaskAndDefault) {
  auto err = LoadBuiltinBitmap("ErrBitmap");
  auto mask = LoadBuiltinBitmap("ErrBitmapMask");
  auto def = LoadBuiltinBitmap("DefaultBitmap");
  // All three named pictures must load.
  ASSERT_TRUE(err && mask && def);
  EXPECT_EQ(err->Width(), mask->Width());
  EXPECT_EQ(err->Height(), mask->Height());
  EXPECT_EQ(mask->PixelFormat(), TPixelFormat::pf1bit);
  int set = 0;
  bool red = false;
  for (int y = 0; y < mask->Height(); ++y)
    for (int x = 0; x < mask->Width(); ++x) {
      set += mask->Line8(y)[x];
      // red records whether a pixel the mask leaves visible (bit 0) shows the error picture's
      // (224,0,0), so the mask does not hide the drawing.
      red = red || (!mask->Line8(y)[x] && err->PixelColor(x, y) == RGB(224, 0, 0));
    }
  EXPECT_GT(set, 0);
  // set counts masked pixels: some, but fewer than 256.
  EXPECT_LT(set, 256);
  EXPECT_TRUE(red);
  // An unknown name yields null rather than throwing.
  EXPECT_EQ(LoadBuiltinBitmap("NoSuchBitmap"), nullptr);
}

TEST(ImageDrawing, MaskedPrintedAndPngCalls) {
  TBitmap image;
  image.SetSize(4, 6, TPixelFormat::pf24bit);
  TBitmap mask;
  mask.SetSize(4, 6, TPixelFormat::pf1bit);
  TFakeCanvas canvas;
  // Draws the 4x6 image into 8x12 at (10,20), recorded as 10,20,18,32, after ColorOnColor is set
  // as the stretch mode; later calls record no mode change.
  FinishTransparentBitmap(canvas, image, mask, 10, 20, 8, 12);
  PrintBitmap(canvas, 1, 2, 3, 4, image);
  // The last two numbers choose rows: starting at row 2 for 3 rows gives the source 0,2 to 4,5.
  PrintTransparentBitmap3(canvas, 0, 0, 40, 20, image, &mask, 2, 3);
  PrintTransparentBitmap3(canvas, 0, 0, 40, 20, image, nullptr, 2, 3);  // no mask: nothing
  PrintTransparentBitmap3(canvas, 0, 0, 40, 20, image, &mask, 2, 0);    // no rows: nothing
  TBitmap alpha;
  alpha.SetSize(2, 2, TPixelFormat::pf32bit);
  TgpImage png(alpha);
  // Drawn at its own 2x2 size, so the target is 5,5 to 7,7.
  DrawGpImage(canvas, png, 5, 5);
  StretchDrawGpImage(canvas, png, 0, 0, 20, 10);
  // Position and size are scaled by 2.0 across and 3.0 down: (10,10) becomes (20,30) and 2x2
  // becomes 4x6, recorded as 20,30,24,36.
  StretchPrintGpImageDirect(canvas, png, 10, 10, 2, 2, 2.0, 3.0);
  // Flattening on blue turns the 32-bit source into a pf24bit one.
  StretchPrintGpImageOnColor(canvas, png, 0, 0, 4, 4, RGB(0, 0, 255));
  std::vector<std::string> expected = {
      "SetStretchMode ColorOnColor",
      "StretchDrawMasked 10,20,18,32 from 0,0,4,6 of 4x6 pf24bit mask 4x6",
      "StretchDraw 1,2,4,6 from 0,0,4,6 of 4x6 pf24bit",
      "StretchDrawMasked 0,0,40,20 from 0,2,4,5 of 4x6 pf24bit mask 4x6",
      "StretchDraw 5,5,7,7 from 0,0,2,2 of 2x2 pf32bit",
      "StretchDraw 0,0,20,10 from 0,0,2,2 of 2x2 pf32bit",
      "StretchDraw 20,30,24,36 from 0,0,2,2 of 2x2 pf32bit",
      "StretchDraw 0,0,4,4 from 0,0,2,2 of 2x2 pf24bit",
  };
  EXPECT_EQ(canvas.Lines, expected);
  TFakeCanvas mono;
  mono.Bits = 1;
  // On a one-bit canvas FinishTransparentBitmap records nothing, not even the stretch mode.
  FinishTransparentBitmap(mono, image, mask, 0, 0, 4, 6);
  EXPECT_TRUE(mono.Lines.empty());
}

TEST(ImageDrawing, PngFlattenedOnAColour) {
  TBitmap png;
  png.SetSize(3, 1, TPixelFormat::pf32bit);
  png.Line32(0)[0] = 0xFFFF0000u;  // opaque red
  png.Line32(0)[1] = 0x80FF0000u;  // half red
  png.Line32(0)[2] = 0x00FF0000u;  // transparent
  TBitmap flat = FlattenOnColor(png, RGB(255, 255, 255));
  EXPECT_EQ(flat.PixelColor(0, 0), RGB(255, 0, 0));
  // Alpha 0x80 blends red over white: green and blue become 255 * (255 - 128) / 255 = 127.
  EXPECT_EQ(flat.PixelColor(1, 0), RGB(255, 127, 127));
  EXPECT_EQ(flat.PixelColor(2, 0), RGB(255, 255, 255));
}

TEST(ImageDrawing, HtBitmapStretchModeFollowsTheDisplay) {
  ThtBitmap bmp;
  bmp.SetSize(2, 2, TPixelFormat::pf24bit);
  bmp.htMask.SetSize(2, 2, TPixelFormat::pf1bit);
  bmp.htTransparent = true;
  TFakeCanvas canvas;
  // The transparent bitmap on a default context draws with its mask under ColorOnColor; the opaque
  // one on an 8-bit display switches to Halftone and draws without a mask.
  bmp.Draw(TDocContext(), canvas, TRect{0, 0, 4, 4});
  bmp.htTransparent = false;
  bmp.Draw(TScreenOf(8), canvas, TRect{0, 0, 4, 4});
  std::vector<std::string> expected = {
      "SetStretchMode ColorOnColor",
      "StretchDrawMasked 0,0,4,4 from 0,0,2,2 of 2x2 pf24bit mask 2x2",
      "SetStretchMode Halftone",
      "StretchDraw 0,0,4,4 from 0,0,2,2 of 2x2 pf24bit",
  };
  EXPECT_EQ(canvas.Lines, expected);
}

}  // namespace
