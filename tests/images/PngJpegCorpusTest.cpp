// The PNG and JPEG wrappers against the shared corpora: PngSuite to exact RGBA, the libpng
// test images and crashers, the libjpeg-turbo test images (against their PPM reference) and
// the AFL JPEG seeds.

#include <gtest/gtest.h>

#include <cctype>

#include "ImageTestSupport.h"
#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

// The numbers of a JSON array; 16-bit samples (wide) are rounded to 8 bits.
std::vector<std::uint8_t> ReadJsonNumbers(const fs::path& p, bool wide) {
  std::string text = ReadFile(p);
  std::vector<std::uint8_t> values;
  auto push = [&](long v) { values.push_back(static_cast<std::uint8_t>(wide ? (v * 255 + 32767) / 65535 : v)); };
  long v = -1;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      v = (v < 0 ? 0 : v * 10) + (c - '0');
    } else if (v >= 0) {
      push(v);
      v = -1;
    }
  }
  if (v >= 0) push(v);
  return values;
}

// The progressive reader waits for more data rather than failing: a PNG counts as decoded
// only once its end was read. Every shorter start of a file is refused, the whole decodes.
TEST(Png, EveryCutOfAFileIsRefused) {
  TBitmap source;
  ASSERT_TRUE(source.SetSize(5, 3, TPixelFormat::pf32bit));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) source.Line32(y)[x] = ARGB(255, x * 50, y * 100, 7);
  std::string bytes;
  ASSERT_TRUE(EncodePng(source, nullptr, bytes));
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    TBitmap bmp;
    EXPECT_FALSE(DecodePng(std::string_view(bytes).substr(0, n), bmp)) << n;
    EXPECT_TRUE(bmp.Empty()) << n;
  }
  TBitmap bmp;
  ASSERT_TRUE(DecodePng(bytes, bmp));
  std::string why;
  EXPECT_TRUE(SameRgba(ToRgba(bmp), ToRgba(source), &why)) << why;
}

TEST(PngCorpus, PngSuiteDecodesToTheExpectedRgba) {
  fs::path dir = Corpus("pngsuite");
  SKIP_WITHOUT_CORPUS(dir);
  int total = 0, passed = 0;
  for (const fs::path& file : FilesIn(dir / "png", ".png")) {
    std::string name = file.stem().string();
    SCOPED_TRACE(name);
    ++total;
    TBitmap bmp;
    bool ok = DecodePng(ReadFile(file), bmp);
    if (name[0] == 'x') {
      EXPECT_FALSE(ok) << "a broken file was accepted";
      if (!ok) ++passed;
      continue;
    }
    ASSERT_TRUE(ok);
    // 16-bit images have an "_to8" reference or a 16-bit one; we round to 8 bits, the
    // references truncate, so their channels may differ by one.
    fs::path json = dir / "json" / (name + "_to8.json");
    bool sixteen = name.substr(6, 2) == "16";
    bool wide = !fs::exists(json) && sixteen;
    if (!fs::exists(json)) json = dir / "json" / (name + ".json");
    TRgba expected{bmp.Width(), bmp.Height(), ReadJsonNumbers(json, wide)};
    std::string why;
    bool same = SameRgba(ToRgba(bmp), expected, &why, sixteen ? 1 : 0);
    EXPECT_TRUE(same) << why;
    if (same) ++passed;
  }
  std::printf("PngSuite: %d of %d files as expected\n", passed, total);
  EXPECT_EQ(total, 175);
}

TEST(PngCorpus, LibpngTestImagesDecodeAndCrashersFailCleanly) {
  fs::path dir = Corpus("libpng-testpngs");
  SKIP_WITHOUT_CORPUS(dir);
  int decoded = 0, refused = 0;
  for (const fs::path& file : FilesIn(dir, ".png")) {
    TBitmap bmp;
    bool ok = DecodePng(ReadFile(file), bmp);
    bool crasher = file.parent_path().filename() == "crashers";
    if (!crasher && file.parent_path() == dir) {
      EXPECT_TRUE(ok) << file;
    }
    if (ok) {
      ++decoded;
      EXPECT_FALSE(bmp.Empty());
      EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf32bit);
    } else {
      ++refused;
    }
  }
  std::printf("libpng test images: %d decoded, %d refused, none crashed\n", decoded, refused);
}

TEST(JpegCorpus, TestImagesMatchTheOriginalAndTwelveBitIsRefused) {
  fs::path dir = Corpus("libjpeg-turbo-testimages/testimages");
  SKIP_WITHOUT_CORPUS(dir);
  // testorig.ppm is the picture testorig.jpg was compressed from: the decode must stay
  // within the compression's error (a wrong colour conversion or row order is far off).
  std::string ppm = ReadFile(dir / "testorig.ppm");
  ASSERT_EQ(ppm.substr(0, 2), "P6");
  std::istringstream header(ppm);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  header >> magic >> w >> h >> maxval;
  std::size_t pixelStart = std::size_t(header.tellg()) + 1;
  TRgba expected{w, h, {}};
  for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
    for (int c = 0; c < 3; ++c) expected.Bytes.push_back(static_cast<std::uint8_t>(ppm[pixelStart + i * 3 + c]));
    expected.Bytes.push_back(255);
  }
  TBitmap bmp;
  ASSERT_TRUE(DecodeJpeg(ReadFile(dir / "testorig.jpg"), bmp));
  EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf24bit);
  TRgba actual = ToRgba(bmp);
  ASSERT_EQ(actual.Bytes.size(), expected.Bytes.size());
  double sum = 0;
  int worst = 0;
  for (std::size_t i = 0; i < actual.Bytes.size(); ++i) {
    int d = std::abs(int(actual.Bytes[i]) - int(expected.Bytes[i]));
    sum += d;
    worst = std::max(worst, d);
  }
  EXPECT_LT(sum / (double(w) * h * 3), 2.0);
  EXPECT_LT(worst, 64);

  // The same picture stored otherwise decodes at the same size.
  for (const char* name : {"testimgint.jpg", "testimgari.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(DecodeJpeg(ReadFile(dir / name), bmp));
    EXPECT_EQ(bmp.Width(), 227);
    EXPECT_EQ(bmp.Height(), 149);
  }
  EXPECT_FALSE(DecodeJpeg(ReadFile(dir / "monkey12.jpg"), bmp));
  EXPECT_TRUE(bmp.Empty());
}

TEST(JpegCorpus, TruncatedAndBrokenJpegsFailCleanly) {
  fs::path dir = Corpus("libjpeg-turbo-testimages/testimages");
  SKIP_WITHOUT_CORPUS(dir);
  std::string good = ReadFile(dir / "testorig.jpg");
  TBitmap bmp;
  // Cut in the headers: refused. Cut in the data: libjpeg fills the rest and warns.
  EXPECT_FALSE(DecodeJpeg(good.substr(0, 100), bmp));
  EXPECT_TRUE(DecodeJpeg(good.substr(0, good.size() / 2), bmp));
  EXPECT_FALSE(DecodeJpeg("\xFF\xD8\xFF", bmp));
  std::string zeroed = good;
  for (std::size_t i = 20; i < 400; ++i) zeroed[i] = 0;
  DecodeJpeg(zeroed, bmp);  // must simply not crash or exit
}

TEST(JpegCorpus, AflSeedsNeverCrash) {
  fs::path dir = Corpus("afl-testcases-gif-bmp-jpeg/afl-testcases/jpeg");
  SKIP_WITHOUT_CORPUS(dir);
  int files = 0, decoded = 0;
  for (const fs::path& file : FilesIn(dir)) {
    SCOPED_TRACE(file.filename().string());
    TBitmap bmp;
    ++files;
    bool ok = DecodeJpeg(ReadFile(file), bmp);
    EXPECT_EQ(DecoderContractBroken(ok, bmp, {TPixelFormat::pf24bit}), "");
    if (ok) ++decoded;
  }
  // The seeds are mutations of good pictures: many still decode, and the run saw them.
  ASSERT_GT(files, 0) << "no seeds in " << dir;
  EXPECT_GT(decoded, 0);
}

}  // namespace
