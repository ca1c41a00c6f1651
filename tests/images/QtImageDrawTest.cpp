// Image drawing on real pixels: the Qt canvas on a QImage.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "images/ImageDraw.h"
#include "images/ThtBitmap.h"
#include "platform/qt/QtCanvas.h"

namespace {

using namespace engine;

// Fills the surface with pure blue, so any pixel a draw leaves alone reads back as qRgb(0, 0,
// 255).
QImage Surface(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 255));
  return image;
}

// The 2x1 picture is stretched to 4x2, so each source pixel covers a 2x2 block: red on the left,
// the masked green on the right.
TEST(QtImageDraw, MaskedStretchLeavesTransparentPixels) {
  TBitmap image;
  image.SetSize(2, 1, TPixelFormat::pf24bit);
  image.Line32(0)[0] = 0xFFFF0000u;
  image.Line32(0)[1] = 0xFF00FF00u;
  TBitmap mask;
  mask.SetSize(2, 1, TPixelFormat::pf1bit);
  // A mask value of 1 marks the second pixel transparent, which is why columns 2 and 3 stay blue.
  mask.Line8(0)[1] = 1;
  QImage surface = Surface(4, 2);
  {
    // The painter lives in its own scope so painting ends before the surface's pixels are read.
    QPainter painter(&surface);
    TQtCanvas canvas(painter);
    FinishTransparentBitmap(canvas, image, mask, 0, 0, 4, 2);
  }
  EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(surface.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(surface.pixel(2, 0), qRgb(0, 0, 255));  // masked: the destination shows
  EXPECT_EQ(surface.pixel(3, 1), qRgb(0, 0, 255));
  // On failure the drawn surface is saved to a file for inspection.
  if (HasFailure()) surface.save("MaskedStretchLeavesTransparentPixels-actual.png");
}

TEST(QtImageDraw, AlphaBlendsAndPaletteBitmapsShowTheirColours) {
  TBitmap png;
  png.SetSize(2, 1, TPixelFormat::pf32bit);
  png.Line32(0)[0] = 0xFFFFFFFFu;
  // Alpha 0 here, so the blue destination shows at x 1.
  png.Line32(0)[1] = 0x00FFFFFFu;
  TBitmap pal;
  pal.SetSize(1, 1, TPixelFormat::pf8bit);
  pal.SetPalette(std::make_shared<const TPalette>(TPalette{{0, 0, 0, 0}, {12, 34, 56, 0}}));
  pal.Line8(0)[0] = 1;
  QImage surface = Surface(3, 1);
  {
    QPainter painter(&surface);
    TQtCanvas canvas(painter);
    DrawGpImage(canvas, TgpImage(png), 0, 0);
    canvas.Draw(2, 0, pal);
  }
  EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(surface.pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(surface.pixel(2, 0), qRgb(12, 34, 56));
}

TEST(QtImageDraw, StripCellThroughItsMask) {
  ThtBitmap strip;
  strip.SetSize(4, 1, TPixelFormat::pf24bit);
  for (int x = 0; x < 4; ++x) strip.Line32(0)[x] = x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
  strip.htMask.SetSize(4, 1, TPixelFormat::pf1bit);
  strip.htMask.Line8(0)[3] = 1;
  strip.htTransparent = true;
  QImage surface = Surface(2, 1);
  {
    QPainter painter(&surface);
    TQtCanvas canvas(painter);
    // Only columns 2 and 3 of the strip are drawn into the two destination pixels; column 3 is
    // masked, so pixel 1 stays blue.
    strip.StretchDraw(TDocContext(), canvas, TRect{0, 0, 2, 1}, TRect{2, 0, 4, 1});
  }
  EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(surface.pixel(1, 0), qRgb(0, 0, 255));
}

}  // namespace
