// The GIF decoder on hand-made files: structure, errors, LZW, interlacing, composing the
// strip with transparency and disposal, clipping, limits, timing values and animation.

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "images/TGIFImage.h"
#include "images/TGif.h"
#include "platform/fake/FakeCanvas.h"

namespace {

using namespace engine;
using imagetest::TGifWriter;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A 2x2 screen with a 4-colour global table (red, green, blue, white).
TGifWriter Screen2x2() {
  TGifWriter g;
  g.Header(2, 2, 2);
  g.Colors({kRed, kGreen, kBlue, kWhite}, 4);
  return g;
}

int LoadError(const std::string& bytes, std::string* message = nullptr) {
  TGif gif;
  try {
    gif.LoadFromStream(bytes);
  } catch (const EGifError& e) {
    if (message) *message = e.what();
    EXPECT_EQ(GIF_ErrorCode, e.Code);
    return e.Code;
  }
  return 0;
}

TEST(GifDecoder, SignatureIsCheckedIgnoringCase) {
  struct Case {
    const char* sig;
    int error;
  };
  const Case cases[] = {{"GIF89a", 0}, {"gif89a", 0}, {"GIF87a", 0}, {"GiF87A", 0}, {"GIF90a", 1}, {"PNG89a", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    TGifWriter g;
    g.Header(1, 1, 1, c.sig);
    g.Colors({kWhite, 0}, 2);
    g.Image(0, 0, 1, 1);
    g.Literals(2, {0});
    g.Trailer();
    std::string message;
    EXPECT_EQ(LoadError(g.Bytes, &message), c.error);
    if (c.error == 1) {
      EXPECT_EQ(message, "TGif: Invalid GIF Signature Code");
      EXPECT_EQ(GIF_ErrorString, "Invalid GIF Signature Code");
    }
  }
}

TEST(GifDecoder, ErrorTexts) {
  EXPECT_EQ(GifErrorText(0), "no error");
  EXPECT_EQ(GifErrorText(13), "Invalid LZW Data Format");
  EXPECT_EQ(GifErrorText(18), "No Image Description");
  EXPECT_EQ(GifErrorText(24), "Unexpected end of file");
  EXPECT_EQ(GifErrorText(25), "Animated GIF too large");
  EXPECT_EQ(GifErrorText(27), "next message");
  EXPECT_EQ(GifErrorText(28), "");
}

TEST(GifDecoder, DecodesPixelsAndColours) {
  TGifWriter g = Screen2x2();
  g.Image(0, 0, 2, 2);
  g.Literals(2, {0, 1, 2, 3});
  g.Trailer();
  TGif gif;
  gif.LoadFromStream(g.Bytes);
  ASSERT_EQ(gif.ImageCount(), 1);
  TBitmap mask;
  TBitmap strip = gif.GetStripBitmap(mask);
  EXPECT_TRUE(mask.Empty());
  ASSERT_EQ(strip.Width(), 2);
  EXPECT_EQ(strip.PixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(strip.PixelColor(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(strip.PixelColor(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(strip.PixelColor(1, 1), RGB(255, 255, 255));
}

// Errors before the first image refuse the file; after a complete image they end loading
// with the images read so far.
TEST(GifDecoder, ErrorsBeforeAndAfterTheFirstImage) {
  struct Case {
    const char* name;
    std::string tail;  // bytes after one complete image (or, with before, instead of it)
    bool before;
    int error;
    int frames;
  };
  const Case cases[] = {
      {"unknown block after image", "\x99", false, 0, 1},
      {"unknown block first", "\x99", true, GifErrUnknownOpCode, 0},
      {"unknown extension after image", "\x21\xAB\x00", false, 0, 1},
      // Passed over by its sub-block sizes: the separator and trailer bytes inside its data
      // are not taken for blocks.
      {"unknown extension first", std::string("\x21\xAB\x02\x2C\x3B\x01\x21\x00", 8), true, 0, 1},
      {"unknown extension first, cut off", "\x21\xAB\xFF" "ab", true, GifErrEndOfFile, 0},
      {"graphic control of wrong size first", std::string("\x21\xF9\x05\x00\x00\x00\x00\x00\x00", 9), true, GifErrBlockSize, 0},
      {"graphic control without terminator first", std::string("\x21\xF9\x04\x00\x00\x00\x00\x07", 8), true, GifErrTerminator, 0},
      {"no trailer after image", "", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGifWriter g = Screen2x2();
    if (c.before) g.Bytes += c.tail;
    g.Image(0, 0, 2, 2);
    g.Literals(2, {0, 1, 2, 3});
    if (!c.before) g.Bytes += c.tail;
    std::string message;
    EXPECT_EQ(LoadError(g.Bytes, &message), c.error);
    if (c.error == 0) {
      TGif gif;
      gif.LoadFromStream(g.Bytes);
      EXPECT_EQ(gif.ImageCount(), c.frames);
    }
  }
}

TEST(GifDecoder, FrameCutOffIsDroppedAndMissingTrailerIsFine) {
  TGifWriter g = Screen2x2();
  for (int i = 0; i < 2; ++i) {
    g.Image(0, 0, 2, 2);
    g.Literals(2, {0, 1, 2, 3});
  }
  std::string twoFrames = g.Bytes;  // ends right after the second frame: no trailer
  g.Image(0, 0, 2, 2);
  g.Literals(2, {3, 3, 3, 3});
  std::string cut = g.Bytes.substr(0, g.Bytes.size() - 3);  // the third frame's data is cut
  TGif gif;
  gif.LoadFromStream(twoFrames);
  EXPECT_EQ(gif.ImageCount(), 2);
  gif.LoadFromStream(cut);
  EXPECT_EQ(gif.ImageCount(), 2);
  // A file cut inside its only image has no image at all.
  TGifWriter one = Screen2x2();
  one.Image(0, 0, 2, 2);
  one.Literals(2, {0, 1, 2, 3}, false);
  EXPECT_EQ(LoadError(one.Bytes), GifErrNoImage);
}

TEST(GifDecoder, LzwEdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> codes;
    int error;
    std::vector<int> pixels;  // expected colour indices of the 2x2 image
  };
  const Case cases[] = {
      // After "0" the next free slot is 6; 7 is undefined: the frame is lost, so no image.
      {"undefined code", {{4, 3}, {0, 3}, {7, 3}, {5, 3}}, GifErrNoImage, {}},
      // Right after a clear an undefined code counts as 0.
      {"undefined code after clear", {{4, 3}, {7, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}, 0, {0, 1, 2, 3}},
      // The next free slot itself: "1" then code 6 = "1 1".
      {"next free code", {{4, 3}, {1, 3}, {6, 3}, {2, 3}, {5, 4}}, 0, {1, 1, 1, 2}},
      // No clear code at the start, no end code: the data simply runs out.
      {"no clear, no end", {{3, 3}, {2, 3}, {1, 3}, {0, 3}}, 0, {3, 2, 1, 0}},
      // Too few pixels: the rest stays index 0.
      {"missing pixels", {{4, 3}, {3, 3}, {5, 3}}, 0, {3, 0, 0, 0}},
      // More pixels than the image: the extra ones are dropped.
      {"extra pixels", {{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 4}, {2, 4}, {5, 4}}, 0, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGifWriter g = Screen2x2();
    g.Image(0, 0, 2, 2);
    g.Data(2, c.codes);
    g.Trailer();
    EXPECT_EQ(LoadError(g.Bytes), c.error);
    if (c.error) continue;
    TGif gif;
    gif.LoadFromStream(g.Bytes);
    EXPECT_EQ(std::vector<int>(gif.Image(0).rPixelList.begin(), gif.Image(0).rPixelList.end()), c.pixels);
  }
  // A minimum code size above 11 is refused.
  TGifWriter big = Screen2x2();
  big.Image(0, 0, 2, 2);
  big.Data(12, {{0, 13}});
  EXPECT_EQ(LoadError(big.Bytes), GifErrNoImage);
}

TEST(GifDecoder, LongCodesGrowToTwelveBits) {
  // 5000 literals of an 8-bit image: the table fills (4096 entries) and stays full.
  TGifWriter g;
  g.Header(100, 50, 8);
  g.Colors({}, 256);
  g.Image(0, 0, 100, 50);
  std::vector<std::pair<int, int>> codes{{256, 9}};
  int width = 9, next = 258;
  for (int i = 0; i < 5000; ++i) {
    codes.push_back({i % 256, width});
    if (i > 0 && next < 4096) {
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
  }
  codes.push_back({257, width});
  g.Data(8, codes);
  g.Trailer();
  TGif gif;
  gif.LoadFromStream(g.Bytes);
  const auto& px = gif.Image(0).rPixelList;
  ASSERT_EQ(px.size(), 5000u);
  for (int i : {0, 255, 256, 4095, 4999}) EXPECT_EQ(px[i], i % 256) << i;
}

TEST(GifDecoder, InterlacedRowsLandInPassOrder) {
  // A 1x10 image whose decoded rows carry their decode order 0..9.
  TGifWriter g;
  g.Header(1, 10, 4);
  g.Colors({}, 16);
  g.Image(0, 0, 1, 10, true);
  g.Literals(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  g.Trailer();
  TGif gif;
  gif.LoadFromStream(g.Bytes);
  // Passes: rows 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
  const std::vector<int> rowOfOrder = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  const auto& px = gif.Image(0).rPixelList;
  for (int order = 0; order < 10; ++order) EXPECT_EQ(px[rowOfOrder[order]], order) << "row " << rowOfOrder[order];
}

// Frame 0: green at (0,0) with a transparent pixel at (1,0); frame 1 at (1,0): red, disposal
// of frame 0 as given.
std::string TwoFrames(int disposal0, bool transparent) {
  TGifWriter g = Screen2x2();
  g.Graphic(disposal0, 0, transparent ? 3 : -1);
  g.Image(0, 0, 2, 1);
  g.Literals(2, {1, 3});
  g.Graphic(0, 0, transparent ? 3 : -1);
  g.Image(0, 1, 2, 1);
  g.Literals(2, {3, 0});
  g.Trailer();
  return g.Bytes;
}

TEST(GifDecoder, StripComposesFramesWithTransparencyAndDisposal) {
  struct Case {
    const char* name;
    int disposal;
    bool transparent;
    // cell 1 as text: per pixel 'G' green, 'R' red, 'W' white, 'K' black, '.' masked
    const char* cell0;
    const char* cell1;
  };
  const Case cases[] = {
      {"keep, transparent", 1, true, "G...", "G..R"},
      {"to background, transparent", 2, true, "G...", "...R"},
      {"to previous, transparent", 3, true, "G...", "...R"},
      {"to background, opaque", 2, false, "GWKK", "GWWR"},
  };
  auto cellText = [](const TBitmap& strip, const TBitmap& mask, int cell) {
    std::string s;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        int sx = cell * 2 + x;
        if (!mask.Empty() && mask.Line8(y)[sx]) s += '.';
        else {
          TColor c = strip.PixelColor(sx, y);
          s += c == RGB(0, 255, 0) ? 'G' : c == RGB(255, 0, 0) ? 'R' : c == RGB(255, 255, 255) ? 'W' : c == 0 ? 'K' : '?';
        }
      }
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGif gif;
    gif.LoadFromStream(TwoFrames(c.disposal, c.transparent));
    ASSERT_EQ(gif.ImageCount(), 2);
    EXPECT_EQ(gif.Transparent(), c.transparent);
    TBitmap mask;
    TBitmap strip = gif.GetStripBitmap(mask);
    ASSERT_EQ(strip.Width(), 4);
    EXPECT_EQ(mask.Empty(), !c.transparent);
    EXPECT_EQ(cellText(strip, mask, 0), c.cell0);
    EXPECT_EQ(cellText(strip, mask, 1), c.cell1);
  }
  // A transparent pixel of frame 0 is black in the strip.
  TGif gif;
  gif.LoadFromStream(TwoFrames(1, true));
  TBitmap mask;
  TBitmap strip = gif.GetStripBitmap(mask);
  EXPECT_EQ(strip.PixelColor(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(mask.Line8(0)[1], 1);
}

TEST(GifDecoder, FramesAreClippedToTheScreen) {
  TGifWriter g = Screen2x2();
  g.Image(1, 1, 2, 3);  // reaches right of and below the screen; its height is cut to 2
  g.Literals(2, {0, 1, 2, 3});
  g.Trailer();
  TGif gif;
  gif.LoadFromStream(g.Bytes);
  EXPECT_EQ(gif.ImageHeight(0), 2);
  TBitmap mask;
  TBitmap strip = gif.GetStripBitmap(mask);
  ASSERT_EQ(strip.Width(), 2);
  EXPECT_EQ(strip.PixelColor(1, 1), RGB(255, 0, 0));  // the frame's (0,0)
  EXPECT_EQ(strip.PixelColor(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(strip.PixelColor(0, 1), RGB(0, 0, 0));
}

TEST(GifDecoder, LimitsRefuseTheWholeFile) {
  const TDocContext context;
  // A screen over 32 megapixels.
  TGifWriter huge;
  huge.Header(65535, 65535, 1);
  huge.Colors({0, kWhite}, 2);
  huge.Image(0, 0, 1, 1);
  huge.Literals(2, {1});
  EXPECT_EQ(LoadError(huge.Bytes), GifErrTooLarge);
  // A frame over 32 megapixels on a small screen is refused too (its height is cut to the
  // screen's, so make the screen tall).
  TGifWriter wide;
  wide.Header(1, 1024, 1);
  wide.Colors({0, kWhite}, 2);
  wide.Image(0, 0, 65535, 1024);
  wide.Literals(2, {1});
  EXPECT_EQ(LoadError(wide.Bytes), GifErrTooLarge);
  // More than 10000 frames: no image, even though the first ones were fine.
  TGifWriter many;
  many.Header(1, 1, 1);
  many.Colors({0, kWhite}, 2);
  for (int i = 0; i < GifMaxFrames + 1; ++i) {
    many.Image(0, 0, 1, 1);
    many.Literals(2, {1});
  }
  EXPECT_EQ(LoadError(many.Bytes), GifErrTooLarge);
  bool nonAnimated = false;
  EXPECT_EQ(TGIFImage::CreateAGifFromStream(context, nonAnimated, many.Bytes), nullptr);
  // A strip over the cap: 2000 frames of a 200x200 screen (320 MB).
  TGifWriter strip;
  strip.Header(200, 200, 1);
  strip.Colors({0, kWhite}, 2);
  for (int i = 0; i < 2000; ++i) {
    strip.Image(0, 0, 1, 1);
    strip.Literals(2, {1});
  }
  TGif gif;
  gif.LoadFromStream(strip.Bytes);
  TBitmap mask;
  EXPECT_THROW(gif.GetStripBitmap(mask), EGifError);
  EXPECT_EQ(GIF_ErrorCode, GifErrTooLarge);
  EXPECT_EQ(TGIFImage::CreateAGifFromStream(context, nonAnimated, strip.Bytes), nullptr);
}

// Three frames with delays 0, 7 and 20 and the loop count given (-1: no extension).
std::string Animation(int loop) {
  TGifWriter g = Screen2x2();
  if (loop >= 0) g.Loop(loop);
  const int delays[] = {0, 7, 20};
  for (int d : delays) {
    g.Graphic(2, d, -1);
    g.Image(0, 0, 2, 2);
    g.Literals(2, {d % 4, 1, 2, 3});
  }
  g.Trailer();
  return g.Bytes;
}

TEST(GifImage, FramesDelaysAndIterations) {
  const TDocContext context;
  struct Case {
    int loop;
    int iterations;
  };
  const Case cases[] = {{-1, 1}, {0, 0}, {2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    bool nonAnimated = true;
    auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, Animation(c.loop));
    ASSERT_NE(gif, nullptr);
    EXPECT_FALSE(nonAnimated);
    EXPECT_EQ(gif->NumIterations(), c.iterations);
    EXPECT_EQ(gif->NumFrames(), 3);
    EXPECT_EQ(gif->Frames.GetFrame(1).frDelay, 30);
    EXPECT_EQ(gif->Frames.GetFrame(2).frDelay, 70);
    EXPECT_EQ(gif->Frames.GetFrame(3).frDelay, 200);
    EXPECT_EQ(gif->Frames.GetFrame(1).frDisposalMethod, TDisposalType::dtToBackground);
    EXPECT_THROW(gif->Frames.GetFrame(0), std::out_of_range);
    EXPECT_THROW(gif->Frames.GetFrame(4), std::out_of_range);
  }
}

TEST(GifImage, CurrentFrameWrapsAtBothEnds) {
  const TDocContext context;
  bool nonAnimated = true;
  auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, Animation(0));
  ASSERT_NE(gif, nullptr);
  const std::pair<int, int> cases[] = {{2, 2}, {0, 3}, {4, 1}, {-5, 3}, {3, 3}};
  for (auto [value, frame] : cases) {
    gif->SetCurrentFrame(value);
    EXPECT_EQ(gif->CurrentFrame(), frame) << value;
  }
}

TEST(GifImage, DrawCopiesTheCurrentCellThroughTheMask) {
  const TDocContext context;
  bool nonAnimated = true;
  auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, TwoFrames(1, true));
  ASSERT_NE(gif, nullptr);
  auto copy = TGIFImage::CreateCopy(*gif);
  copy->SetCurrentFrame(2);
  TFakeCanvas canvas;
  gif->Draw(canvas, 10, 20, 4, 4);
  copy->Draw(canvas, 0, 0, 2, 2);
  std::vector<std::string> expected = {
      "SetStretchMode ColorOnColor",
      "SetStretchMode ColorOnColor",
      "StretchDrawMasked 10,20,14,24 from 0,0,2,2 of 4x2 pf24bit mask 4x2",
      "SetStretchMode ColorOnColor",
      "SetStretchMode ColorOnColor",
      "StretchDrawMasked 0,0,2,2 from 2,0,4,2 of 4x2 pf24bit mask 4x2",
  };
  EXPECT_EQ(canvas.Lines, expected);
  EXPECT_EQ(gif->CurrentFrame(), 1);
  EXPECT_TRUE(copy->IsCopy);
  EXPECT_EQ(&copy->StripBitmap(), &gif->StripBitmap());
  EXPECT_TRUE(copy->Frames.GetFrame(1).IsCopy);
  // The first frame as a bitmap with its own mask.
  const TBitmap* first = gif->MaskedBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 2);
  ASSERT_NE(gif->Mask(), nullptr);
  EXPECT_EQ(gif->Mask()->Line8(0)[1], 1);
  EXPECT_EQ(gif->Mask()->Line8(0)[0], 0);
}

TEST(GifImage, AnimationAdvancesByDelayAndStopsAfterItsIterations) {
  std::uint32_t now = 1000;
  TDocContext context;
  context.SetClock([&now] { return now; });
  bool nonAnimated = true;
  auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, Animation(-1));  // plays once
  ASSERT_NE(gif, nullptr);
  int invalidated = 0;
  auto invalidate = [&](const TRect&) { ++invalidated; };
  gif->SetAnimate(true);
  now += 29;
  gif->CheckTime(invalidate);
  EXPECT_EQ(gif->CurrentFrame(), 1);  // frame 1 shows for 30 ms
  now += 1;
  gif->CheckTime(invalidate);
  EXPECT_EQ(gif->CurrentFrame(), 2);
  now += 70;
  gif->CheckTime(invalidate);
  EXPECT_EQ(gif->CurrentFrame(), 3);
  now += 200;
  gif->CheckTime(invalidate);
  EXPECT_EQ(gif->CurrentFrame(), 3);  // one pass only: it stays on the last frame
  EXPECT_FALSE(gif->Animate());
  EXPECT_EQ(invalidated, 2);
  now -= 5000;  // a clock that went backwards is too early
  gif->SetAnimate(true);
  gif->CheckTime(invalidate);
  EXPECT_EQ(invalidated, 2);
}

}  // namespace
