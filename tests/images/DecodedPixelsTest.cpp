// Every pixel of a decoded picture is defined, also where hostile data never reaches it: BMPs
// cut short or whose RLE codes jump ahead, end a row or the picture early, or run past a row;
// GIFs whose data ends early; cut PNGs and JPEGs. Each such file decodes to the same picture
// twice, with the freed memory between the two decodes filled differently; the BMP cases also
// to the pixels worked out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "JpegTestSupport.h"
#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "platform/BitmapReader.h"
#include "platform/DocContext.h"
#include "platform/qt/QtBitmapReader.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}

// A bottom-up BMP with a 40-byte header: compression 0 (none), 1 (RLE8) or 2 (RLE4).
std::string Bmp(int w, int h, int bpp, int compression, const std::vector<std::uint32_t>& palette, const std::string& data) {
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
  std::string s = "BM";
  Put32(s, offset + std::uint32_t(data.size()));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, std::uint32_t(w));
  Put32(s, std::uint32_t(h));
  Put16(s, 1);
  Put16(s, std::uint32_t(bpp));
  Put32(s, std::uint32_t(compression));
  Put32(s, std::uint32_t(data.size()));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, std::uint32_t(palette.size()));
  Put32(s, 0);
  for (std::uint32_t rgb : palette) Put32(s, rgb);  // stored blue, green, red, 0
  return s + data;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += char(v);
  return s;
}

// Palette entry 0 is the colour of pixels the data does not reach in an indexed picture.
constexpr std::uint32_t P0 = 0x0A141E, Red = 0xFF0000, Green = 0x00FF00, Black = 0x000000;
const std::vector<std::uint32_t> kPalette = {P0, Red, Green};

// Frees blocks of the sizes decoders allocate after filling them with byte, so that memory a
// decoder takes without writing it holds that byte.
void DirtyTheHeap(std::uint8_t byte) {
  std::vector<std::vector<std::uint8_t>> blocks;
  for (std::size_t size = 16; size <= (std::size_t(1) << 20); size *= 2)
    for (int k = 0; k < 4; ++k) blocks.emplace_back(size + 16 * k, byte);
}

// The first picture of any image file as RGBA (empty when it is refused).
TRgba Decode(const std::string& bytes) {
  TBitmap bmp;
  switch (KindOfImage(bytes)) {
    case ImageType::Bmp:
      if (!DecodeBmp(bytes, bmp)) return {};
      return ToRgba(bmp);
    case ImageType::Png:
      if (!DecodePng(bytes, bmp)) return {};
      return ToRgba(bmp);
    case ImageType::Jpg:
      if (!DecodeJpeg(bytes, bmp)) return {};
      return ToRgba(bmp);
    case ImageType::Gif:
    case ImageType::Gif89: {
      bool nonAnimated = true;
      TDocContext context;
      auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, bytes);
      if (!gif) return {};
      const ThtBitmap& strip = gif->StripBitmap();
      return ToRgba(strip, strip.htMask.Empty() ? nullptr : &strip.htMask, TRect{0, 0, strip.Width(), strip.Height()});
    }
    case ImageType::NoImage:
      break;
  }
  return {};
}

std::string Png() {
  TBitmap bmp;
  EXPECT_TRUE(bmp.SetSize(16, 16, TPixelFormat::pf32bit));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) bmp.Line32(y)[x] = ARGB(255, x * 16, y * 16, 128);
  std::string bytes;
  EXPECT_TRUE(EncodePng(bmp, nullptr, bytes));
  return bytes;
}

// A 4x2 GIF whose image holds the given pixels (a short list leaves pixels the data never
// reaches).
std::string Gif(std::initializer_list<int> pixels) {
  TGifWriter g;
  g.Header(4, 2, 2);
  g.Colors({0x0A141E, 0xFF0000, 0x00FF00, 0x0000FF}, 4);
  g.Image(0, 0, 4, 2);
  g.Literals(2, pixels);
  g.Trailer();
  return g.Bytes;
}

class DecodedPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = BmpDecoder();
    UseQtBitmapReader();
  }
  void TearDown() override { SetBmpDecoder(FSaved); }
  TBmpDecodeFunc FSaved = nullptr;
};

// Pixels the data never reaches, worked out by hand (rows from the top; the files store the
// bottom row first).
TEST_F(DecodedPixels, BmpPixelsTheDataNeverReachesAreDefined) {
  struct Case {
    const char* name;
    std::string file;
    int w, h;
    std::vector<std::uint32_t> rows;  // top row first
  };
  const Case cases[] = {
      {"rle8: a jump over pixels and rows", Bmp(4, 2, 8, 1, kPalette, Bytes({2, 1, 0, 2, 1, 1, 1, 2, 0, 1})), 4, 2,
       {P0, P0, P0, Green, Red, Red, P0, P0}},
      {"rle8: rows ended early", Bmp(4, 2, 8, 1, kPalette, Bytes({1, 1, 0, 0, 1, 2, 0, 1})), 4, 2,
       {Green, P0, P0, P0, Red, P0, P0, P0}},
      {"rle8: the picture ended at once", Bmp(4, 2, 8, 1, kPalette, Bytes({0, 1})), 4, 2,
       {P0, P0, P0, P0, P0, P0, P0, P0}},
      {"rle8: data ends without an end code", Bmp(4, 2, 8, 1, kPalette, Bytes({2, 1})), 4, 2,
       {P0, P0, P0, P0, Red, Red, P0, P0}},
      {"rle4: a jump over pixels and rows", Bmp(4, 2, 4, 2, kPalette, Bytes({2, 0x12, 0, 2, 1, 1, 1, 0x20, 0, 1})), 4, 2,
       {P0, P0, P0, Green, Red, Green, P0, P0}},
      {"8 bits, cut after two of four rows", Bmp(4, 4, 8, 0, kPalette, Bytes({1, 1, 1, 1, 2, 2, 2, 2})), 4, 4,
       {P0, P0, P0, P0, P0, P0, P0, P0, Green, Green, Green, Green, Red, Red, Red, Red}},
      {"24 bits, cut after one of two rows", Bmp(2, 2, 24, 0, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0})), 2, 2,
       {Black, Black, Red, Green}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirtyTheHeap(0xA5);
    TBitmap bmp;
    ASSERT_TRUE(DecodeBmp(c.file, bmp));
    ASSERT_EQ(bmp.Width(), c.w);
    ASSERT_EQ(bmp.Height(), c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) EXPECT_EQ(bmp.PixelARGB(x, y), 0xFF000000u | c.rows[y * c.w + x]) << x << "," << y;
  }
}

// Each decoder, on data cut short or running past the picture: the same picture twice, with
// the freed memory filled with other bytes before each decode.
TEST_F(DecodedPixels, EveryDecoderGivesTheSamePictureTwice) {
  const std::string jpeg = Jpeg16(3), png = Png();
  struct Case {
    std::string name;
    std::string file;
  };
  std::vector<Case> cases = {
      {"bmp rle8 run past the row", Bmp(4, 2, 8, 1, kPalette, Bytes({6, 1, 0, 1}))},
      {"bmp rle8 runs past both rows", Bmp(4, 2, 8, 1, kPalette, Bytes({3, 1, 3, 2, 3, 1, 0, 1}))},
      {"bmp rle8 absolute run past the row", Bmp(4, 2, 8, 1, kPalette, Bytes({0, 6, 1, 2, 1, 2, 1, 2, 0, 1}))},
      {"bmp rle4 jump past the picture", Bmp(4, 2, 4, 2, kPalette, Bytes({2, 0x12, 0, 2, 9, 9, 2, 0x12, 0, 1}))},
      {"bmp rle8 delta", Bmp(4, 2, 8, 1, kPalette, Bytes({2, 1, 0, 2, 1, 1, 1, 2, 0, 1}))},
      {"bmp cut short", Bmp(4, 4, 8, 0, kPalette, Bytes({1, 1, 1, 1, 2}))},
      {"gif data ends early", Gif({1, 2, 3})},
      {"gif complete", Gif({1, 2, 3, 0, 1, 2, 3, 0})},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg complete", jpeg},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"png complete", png},
  };
  fs::path suite = Corpus("bmpsuite-2.8");
  if (fs::is_directory(suite))
    for (const char* sub : {"q", "b"})
      for (const auto& file : FilesIn(suite / sub, ".bmp")) cases.push_back({file.filename().string(), ReadFile(file)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirtyTheHeap(0x00);
    TRgba first = Decode(c.file);
    DirtyTheHeap(0xFF);
    TRgba second = Decode(c.file);
    std::string why;
    EXPECT_TRUE(SameRgba(first, second, &why)) << why;
  }
}

}  // namespace
