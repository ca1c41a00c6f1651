// BMP files through the platform's reader (Qt's, installed as the program does): bmpsuite's
// good files against their reference pictures, the questionable and bad ones decoded or
// refused cleanly, real-world BMPs and the AFL BMP seeds.

#include <gtest/gtest.h>

#include <regex>

#include "ImageTestSupport.h"
#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"
#include "platform/BitmapReader.h"
#include "platform/qt/QtBitmapReader.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

// Qt's BMP reader installed as the program installs it, and the reader there before put
// back after the test.
class TWithQtBmpReader : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = BmpDecoder();
    UseQtBitmapReader();
  }
  void TearDown() override { SetBmpDecoder(FSaved); }

 private:
  TBmpDecodeFunc FSaved = nullptr;
};
class BmpCorpus : public TWithQtBmpReader {};
class BmpReader : public TWithQtBmpReader {};

// For each BMP named in bmpsuite.html, the reference pictures shown before it.
std::map<std::string, std::vector<std::string>> References(const fs::path& html) {
  std::map<std::string, std::vector<std::string>> refs;
  std::string text = ReadFile(html);
  std::regex img(R"re(<img[^>]*src="([^"]+)")re");
  std::vector<std::string> pending;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), img); it != std::sregex_iterator(); ++it) {
    std::string src = (*it)[1];
    if (src.ends_with(".png")) {
      pending.push_back(src);
    } else if (src.ends_with(".bmp")) {
      refs[src.substr(3)] = pending;  // "../g/pal1.bmp" -> "g/pal1.bmp"
      pending.clear();
    }
  }
  return refs;
}

TEST_F(BmpCorpus, GoodFilesMatchTheirReferencePictures) {
  fs::path dir = Corpus("bmpsuite-2.8");
  SKIP_WITHOUT_CORPUS(dir);
  auto refs = References(dir / "html" / "bmpsuite.html");
  int total = 0, passed = 0;
  for (const fs::path& file : FilesIn(dir / "g", ".bmp")) {
    std::string key = "g/" + file.filename().string();
    SCOPED_TRACE(key);
    ++total;
    TBitmap bmp;
    ASSERT_TRUE(DecodeBmp(ReadFile(file), bmp));
    ASSERT_FALSE(refs[key].empty()) << "no reference picture";
    std::string why;
    bool same = false;
    for (const std::string& ref : refs[key]) {
      TBitmap png;
      ASSERT_TRUE(DecodePng(ReadFile(dir / "html" / ref), png));
      if (SameRgba(ToRgba(bmp), ToRgba(png), &why)) same = true;
    }
    EXPECT_TRUE(same) << why;
    if (same) ++passed;
  }
  std::printf("bmpsuite g: %d of %d match their reference\n", passed, total);
  EXPECT_EQ(total, 27);
}

TEST_F(BmpCorpus, QuestionableAndBadFilesDecodeOrFailCleanly) {
  fs::path dir = Corpus("bmpsuite-2.8");
  SKIP_WITHOUT_CORPUS(dir);
  for (const char* sub : {"q", "b"}) {
    int files = 0, decoded = 0;
    for (const fs::path& file : FilesIn(dir / sub, ".bmp")) {
      ++files;
      TBitmap bmp;
      if (DecodeBmp(ReadFile(file), bmp)) {
        ++decoded;
        EXPECT_FALSE(bmp.Empty()) << file;
      } else {
        EXPECT_TRUE(bmp.Empty()) << file;
      }
    }
    std::printf("bmpsuite %s: %d files, %d decoded, the rest refused\n", sub, files, decoded);
  }
  // reallybig.bmp claims a picture far over the pixel limit.
  TBitmap bmp;
  EXPECT_FALSE(DecodeBmp(ReadFile(dir / "b" / "reallybig.bmp"), bmp));
}

TEST_F(BmpCorpus, RealWorldBmpsAndAflSeeds) {
  fs::path jpegDir = Corpus("libjpeg-turbo-testimages/testimages");
  SKIP_WITHOUT_CORPUS(jpegDir);
  const TDocContext context;
  for (const char* name : {"shira_bird8.bmp", "vgl_6434_0018a.bmp", "vgl_6548_0026a.bmp"}) {
    SCOPED_TRACE(name);
    std::string bytes = ReadFile(jpegDir / name);
    Transparency tr = Transparency::NotTransp;
    std::unique_ptr<TBitmap> mask;
    auto bmp = GetBitmapAndMaskFromStream(context, &bytes, tr, mask);
    ASSERT_NE(bmp, nullptr);
    EXPECT_GT(bmp->Width(), 0);
    EXPECT_EQ(mask, nullptr);
  }
  fs::path afl = Corpus("afl-testcases-gif-bmp-jpeg/afl-testcases/bmp");
  int files = 0, decoded = 0;
  for (const fs::path& file : FilesIn(afl)) {
    SCOPED_TRACE(file.filename().string());
    TBitmap bmp;
    ++files;
    bool ok = DecodeBmp(ReadFile(file), bmp);
    EXPECT_EQ(DecoderContractBroken(ok, bmp, {TPixelFormat::pf24bit, TPixelFormat::pf32bit}), "");
    if (ok) ++decoded;
  }
  ASSERT_GT(files, 0) << "no seeds in " << afl;
  EXPECT_GT(decoded, 0);
}

TEST_F(BmpCorpus, LowerLeftMaskOfABmp) {
  fs::path file = Corpus("bmpsuite-2.8/g/pal1bg.bmp");
  if (!fs::exists(file)) GTEST_SKIP();
  std::string bytes = ReadFile(file);
  const TDocContext context;
  Transparency tr = Transparency::LLCorner;
  std::unique_ptr<TBitmap> mask;
  auto bmp = GetBitmapAndMaskFromStream(context, &bytes, tr, mask);
  ASSERT_NE(bmp, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(tr, Transparency::LLCorner);
  TColor corner = bmp->PixelColor(0, bmp->Height() - 1);
  int set = 0;
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) {
      EXPECT_EQ(mask->Line8(y)[x] != 0, bmp->PixelColor(x, y) == corner);
      set += mask->Line8(y)[x];
    }
  EXPECT_GT(set, 0);
  EXPECT_LT(set, bmp->Width() * bmp->Height());
}

// Found by fuzzing: 120 bytes claiming a 1 x 16,777,228 picture with no pixel data. Qt would
// make (and zero) a 64 MB picture; the reader refuses a file that lacks most of its pixels.
TEST_F(BmpReader, RefusesAFileThatLacksMostOfItsPixels) {
  std::string bytes = imagetest::ReadFile(std::filesystem::path(VELLORIN_SOURCE_DIR) / "tests/images/fixtures/bmp-tall-empty.bmp");
  ASSERT_EQ(bytes.size(), 120u);
  engine::TBitmap bmp;
  EXPECT_FALSE(engine::DecodeBmp(bytes, bmp));
  // The same header claiming 5000 rows (4 bytes each): the limit is half the data plus 4 KB.
  bytes[22] = char(5000 & 0xFF);
  bytes[23] = char(5000 >> 8);
  bytes[24] = bytes[25] = 0;
  const std::pair<int, bool> cases[] = {{5000, true}, {4000, true}, {1000, false}, {0, false}};
  // Huge sizes and depths are refused without overflowing the size arithmetic.
  std::string huge = bytes;
  for (int i : {18, 19, 20, 22, 23, 24, 28, 29}) huge[i] = char(0xFF);
  huge[21] = huge[25] = char(0x7F);
  EXPECT_FALSE(engine::DecodeBmp(huge, bmp));
  std::string header = bytes;
  for (auto [rows, decodes] : cases) {
    SCOPED_TRACE(rows);
    std::string file = header + std::string(std::size_t(rows) * 4, '\x11');
    EXPECT_EQ(engine::DecodeBmp(file, bmp), decodes);
    if (decodes) {
      EXPECT_EQ(bmp.Height(), 5000);
    }
  }
}

}  // namespace
