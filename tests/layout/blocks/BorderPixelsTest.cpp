// The border styles on real pixels through the Qt canvas. The picture of all of them is
// written to border-styles.png in the working folder.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "layout/Borders.h"
#include "platform/qt/QtCanvas.h"

namespace engine {
namespace {

using enum BorderStyleType;

constexpr TColor Teal = RGB(0, 128, 160);
constexpr QRgb White = 0xFFFFFFFF;

// Eight boxes 120 x 80 in two rows, each with a border 9 pixels wide (dotted, dashed and the
// split styles show their pattern best at that width).
constexpr BorderStyleType kStyles[] = {bssSolid, bssDashed, bssDotted, bssDouble,
                                       bssGroove, bssRidge, bssInset, bssOutset};
constexpr int kWidth = 9;

TRect BoxOf(int i) {
  int left = 20 + (i % 4) * 150, top = 20 + (i / 4) * 110;
  return TRect{left, top, left + 120, top + 80};
}

QImage PaintStyles() {
  QImage image(640, 240, QImage::Format_RGB32);
  image.fill(White);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  for (int i = 0; i < 8; ++i) {
    TRect o = BoxOf(i);
    TRect in{o.Left + kWidth, o.Top + kWidth, o.Right - kWidth, o.Bottom - kWidth};
    const TColor colors[4] = {Teal, Teal, Teal, Teal};
    const BorderStyleType styles[4] = {kStyles[i], kStyles[i], kStyles[i], kStyles[i]};
    DrawBorder(canvas, o, in, colors, styles, clNone, false);
  }
  return image;
}

QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Counts the pixels of the ring of box i (between its outer and inner rectangles) that
// have colour c.
int RingPixels(const QImage& image, int i, QRgb c) {
  TRect o = BoxOf(i);
  int n = 0;
  for (int y = o.Top; y < o.Bottom; ++y)
    for (int x = o.Left; x < o.Right; ++x) {
      bool inside = x >= o.Left + kWidth && x < o.Right - kWidth && y >= o.Top + kWidth && y < o.Bottom - kWidth;
      if (!inside && image.pixel(x, y) == c) ++n;
    }
  return n;
}

int InkOutside(const QImage& image, int i) {
  TRect o = BoxOf(i);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      bool near = x >= o.Left - 1 && x <= o.Right && y >= o.Top - 1 && y <= o.Bottom;
      bool inRing = x >= o.Left && x < o.Right && y >= o.Top && y < o.Bottom &&
                    !(x >= o.Left + kWidth && x < o.Right - kWidth && y >= o.Top + kWidth && y < o.Bottom - kWidth);
      if (near && !inRing && image.pixel(x, y) != White) ++n;
    }
  return n;
}

TEST(BorderPixels, EveryStyleOnTheQtCanvas) {
  QImage image = PaintStyles();
  image.save("border-styles.png");
  const int ring = 120 * 80 - (120 - 2 * kWidth) * (80 - 2 * kWidth);
  const QRgb plain = Rgb(Teal), dark = Rgb(DarkerColor(Teal));
  // Filled styles cover the whole ring, mitred corners without gaps.
  EXPECT_EQ(RingPixels(image, 0, plain), ring);
  EXPECT_EQ(RingPixels(image, 4, plain) + RingPixels(image, 4, dark), ring);
  EXPECT_EQ(RingPixels(image, 5, plain) + RingPixels(image, 5, dark), ring);
  EXPECT_EQ(RingPixels(image, 6, plain) + RingPixels(image, 6, dark), ring);
  EXPECT_EQ(RingPixels(image, 7, plain) + RingPixels(image, 7, dark), ring);
  // Double: two lines of 3 with a gap of 3 between them.
  TRect d = BoxOf(3);
  for (int y = d.Top; y < d.Top + kWidth; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(image.pixel(d.Left + 60, y), y - d.Top < 3 || y - d.Top >= 6 ? plain : White);
  }
  // Groove: top outer half dark, inner half plain; bottom the other way round. Ridge opposite.
  for (int i : {4, 5}) {
    TRect g = BoxOf(i);
    bool groove = i == 4;
    EXPECT_EQ(image.pixel(g.Left + 60, g.Top + 1), groove ? dark : plain);
    EXPECT_EQ(image.pixel(g.Left + 60, g.Top + 7), groove ? plain : dark);
    EXPECT_EQ(image.pixel(g.Left + 60, g.Bottom - 2), groove ? plain : dark);
    EXPECT_EQ(image.pixel(g.Left + 60, g.Bottom - 8), groove ? dark : plain);
  }
  // Inset: top and left darker; outset: right and bottom darker.
  for (int i : {6, 7}) {
    TRect b = BoxOf(i);
    bool inset = i == 6;
    EXPECT_EQ(image.pixel(b.Left + 4, b.Top + 40), inset ? dark : plain);
    EXPECT_EQ(image.pixel(b.Left + 60, b.Top + 4), inset ? dark : plain);
    EXPECT_EQ(image.pixel(b.Right - 5, b.Top + 40), inset ? plain : dark);
    EXPECT_EQ(image.pixel(b.Left + 60, b.Bottom - 5), inset ? plain : dark);
  }
  // Dashed and dotted: a pattern with gaps, on the ring only.
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    int painted = RingPixels(image, i, plain);
    EXPECT_GT(painted, ring / 4);
    EXPECT_LT(painted, ring * 9 / 10);
    EXPECT_EQ(InkOutside(image, i), 0);
  }
  // Dots are round: a dot's corner pixel stays white while its middle is painted.
  TRect dot = BoxOf(2);
  EXPECT_EQ(image.pixel(dot.Left + 4, dot.Top + 4), plain);
  EXPECT_EQ(image.pixel(dot.Left, dot.Top), White);
  if (HasFailure()) image.save("border-styles-actual.png");
}

}  // namespace
}  // namespace engine
