// The Qt canvas on real pixels: text of four scripts drawn as wide as it was measured, fit
// counts on cluster boundaries, justification, pens, clipping, mapping with a device pixel
// ratio, and the converted-image cache.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <string>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"

namespace engine {
namespace {

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Columns holding a pixel clearly darker than white, as [first, last]; {-1, -1} for none.
std::pair<int, int> InkColumns(const QImage& image) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 160) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

std::shared_ptr<const TPlatformFont> Font(int px, unsigned style = 0) {
  static TQtFontSystem fonts;
  return std::shared_ptr<const TPlatformFont>(fonts.CreateFont({u"Arial", -px, style, DEFAULT_CHARSET}));
}

struct TScript { const char* name; std::u16string_view text; };
constexpr TScript kScripts[] = {
    {"Latin", u"Brindlewick Vellorin"},
    {"Arabic", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
    {"Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F"},
    {"CJK", u"\u6F22\u5B57\u304B\u306A\u4EA4\u3058\u308A"},
};

TEST(QtCanvas, TextIsDrawnAsWideAsItWasMeasured) {
  for (const auto& s : kScripts) {
    SCOPED_TRACE(s.name);
    QImage image = White(600, 50);
    int width = 0;
    {
      QPainter painter(&image);
      TQtCanvas canvas(painter);
      canvas.SelectFont(Font(20));
      canvas.SetBkMode(TBkMode::bkTransparent);
      canvas.SetTextAlign(TTextAlign::taBaseline);
      width = canvas.TextWidth(s.text);
      EXPECT_EQ(canvas.TextOut(20, 35, s.text), width);
    }
    auto [first, last] = InkColumns(image);
    ASSERT_GE(first, 0);
    EXPECT_GT(width, 0);
    EXPECT_GE(first, 20 - 2);
    EXPECT_LE(last + 1, 20 + width + 2);
    EXPECT_GE(last + 1 - first, width - 6);  // side bearings of the first and last glyph
    if (HasFailure()) image.save(QString("TextIsDrawnAsWideAsItWasMeasured-%1-actual.png").arg(s.name));
  }
}

// Every fit count ends where Qt would put a cursor, and the advances put a cluster's whole
// advance on its first unit, so their prefix sums are the fitted extents.
TEST(QtCanvas, FitCountsEndOnClusterBoundaries) {
  QImage image = White(10, 10);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  canvas.SelectFont(Font(20));
  for (const auto& s : kScripts) {
    SCOPED_TRACE(s.name);
    QString q = QString::fromStdU16String(std::u16string(s.text));
    QTextLayout layout(q);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<int> advances(s.text.size());
    int width = canvas.TextAdvances(s.text, advances);
    int sum = 0;
    for (int a : advances) sum += a;
    EXPECT_EQ(sum, width);
    for (int max = 0; max <= width + 1; ++max) {
      int extent = -1;
      int fit = canvas.TextFitCount(s.text, max, &extent);
      ASSERT_TRUE(layout.isValidCursorPosition(fit)) << "fit " << fit << " at width " << max;
      ASSERT_LE(extent, max);
      int prefix = 0;
      for (int i = 0; i < fit; ++i) prefix += advances[i];
      ASSERT_EQ(prefix, extent);
    }
    EXPECT_EQ(canvas.TextFitCount(s.text, width), static_cast<int>(s.text.size()));
  }
  // The conjunct ksha (ka, virama, ssa) is one cluster: nothing fits inside it.
  std::u16string_view ksha = u"\u0915\u094D\u0937";
  std::vector<int> advances(3);
  int w = canvas.TextAdvances(ksha, advances);
  EXPECT_EQ(advances[0], w);
  EXPECT_EQ(canvas.TextFitCount(ksha, w - 1), 0);
}

TEST(QtCanvas, JustificationAndSpacingMoveTheGlyphs) {
  auto inkAfterSpace = [](int extra, int breaks, int charExtra) {
    QImage image = White(200, 40);
    {
      QPainter painter(&image);
      TQtCanvas canvas(painter);
      canvas.SelectFont(Font(20));
      canvas.SetTextAlign(TTextAlign::taBaseline);
      canvas.SetBkMode(TBkMode::bkTransparent);
      canvas.SetTextJustification(extra, breaks);
      canvas.SetTextCharacterExtra(charExtra);
      canvas.TextOut(10, 30, u"l l");
    }
    return InkColumns(image);
  };
  auto plain = inkAfterSpace(0, 0, 0);
  auto justified = inkAfterSpace(20, 1, 0);
  auto spaced = inkAfterSpace(0, 0, 3);
  EXPECT_EQ(justified.first, plain.first);
  EXPECT_EQ(justified.second, plain.second + 20);
  EXPECT_EQ(spaced.second, plain.second + 6);  // two characters before the last
}

TEST(QtCanvas, OpaqueTextFillsItsCellAndClipsToTheCallRectangle) {
  QImage image = White(100, 30);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SelectFont(Font(16));
    canvas.SetBkColor(RGB(255, 0, 0));
    canvas.SetTextAlign(TTextAlign::taTop);
    TTextMetric m = canvas.GetTextMetrics();
    int w = canvas.TextWidth(u"MMMM");
    canvas.TextOutClipped(0, 5, TRect{0, 0, 30, 30}, u"MMMM");
    ASSERT_GT(w, 30);
    EXPECT_EQ(image.pixel(29, 5), qRgb(255, 0, 0));  // not under a glyph: the top row
    EXPECT_EQ(image.pixel(30, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 5 + m.tmHeight - 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 5 + m.tmHeight), qRgb(255, 255, 255));
  }
  if (HasFailure()) image.save("OpaqueTextFillsItsCell-actual.png");
}

TEST(QtCanvas, PensDrawLinesAndFramesWhereThePageExpects) {
  QImage image = White(40, 40);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SetPen(TPen{clBlack, 1, TPenStyle::psSolid});
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);  // the end point is not drawn
    canvas.SetPen(TPen{RGB(0, 0, 255), 3, TPenStyle::psInsideFrame});
    canvas.SetBrush(TBrush{RGB(0, 255, 0), TBrushStyle::bsSolid});
    canvas.Rectangle(TRect{10, 10, 20, 20});
    canvas.SetPen(TPen{clBlack, 1, TPenStyle::psDash});
    canvas.MoveTo(0, 30);
    canvas.LineTo(40, 30);
  }
  EXPECT_EQ(image.pixel(9, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(10, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(12, 15), qRgb(0, 0, 255));   // inside the frame: three pixels wide
  EXPECT_EQ(image.pixel(13, 15), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(16, 15), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(17, 15), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));
  int dark = 0;
  for (int x = 0; x < 39; ++x) dark += qGray(image.pixel(x, 30)) < 128;
  EXPECT_GT(dark, 10);   // a dashed line has dashes
  EXPECT_LT(dark, 35);   // and gaps
  if (HasFailure()) image.save("PensDrawLines-actual.png");
}

TEST(QtCanvas, ClipsCombineAndRestore) {
  QImage image = White(20, 10);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SetClipRect(TRect{0, 0, 10, 10});
    canvas.SaveClip();
    canvas.ExcludeClipRect(TRect{2, 2, 5, 5});
    canvas.FillRect(TRect{0, 0, 20, 10}, RGB(255, 0, 0));
    canvas.RestoreClip();
    canvas.FillRect(TRect{0, 5, 20, 10}, RGB(0, 0, 255));
    EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 10, 10}));
  }
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));  // excluded
  EXPECT_EQ(image.pixel(12, 1), qRgb(255, 255, 255)); // outside the clip
  EXPECT_EQ(image.pixel(3, 6), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(12, 6), qRgb(255, 255, 255));
}

// Logical pixels on a device with a pixel ratio of 2, and a canvas scale with an origin: the
// same logical drawing lands on the device pixels that the mapping names.
TEST(QtCanvas, MappingAndDevicePixelRatio) {
  QImage hidpi(40, 40, QImage::Format_RGB32);
  hidpi.fill(Qt::white);
  hidpi.setDevicePixelRatio(2);
  {
    QPainter painter(&hidpi);
    TQtCanvas canvas(painter);
    EXPECT_EQ(canvas.DeviceBounds(), (TRect{0, 0, 20, 20}));
    canvas.SetPen(TPen{clBlack, 1, TPenStyle::psSolid});
    canvas.MoveTo(2, 5);
    canvas.LineTo(6, 5);
  }
  EXPECT_EQ(hidpi.pixel(4, 10), qRgb(0, 0, 0));
  EXPECT_EQ(hidpi.pixel(11, 11), qRgb(0, 0, 0));
  EXPECT_EQ(hidpi.pixel(12, 10), qRgb(255, 255, 255));
  EXPECT_EQ(hidpi.pixel(4, 12), qRgb(255, 255, 255));

  QImage page = White(40, 40);
  {
    QPainter painter(&page);
    TQtCanvas canvas(painter);
    canvas.SetScale(2, 3);
    canvas.SetWindowOrg(10, 100);
    canvas.SetClipRect(TRect{10, 100, 12, 110});  // clips in logical pixels too
    canvas.FillRect(TRect{11, 101, 14, 102}, RGB(255, 0, 0));
    EXPECT_EQ(canvas.DeviceBounds(), (TRect{10, 100, 30, 114}));
  }
  EXPECT_EQ(page.pixel(2, 3), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(3, 5), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(4, 3), qRgb(255, 255, 255));  // clipped at logical 12
  EXPECT_EQ(page.pixel(2, 6), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(1, 3), qRgb(255, 255, 255));
}

TEST(QtCanvas, OneConversionPerBitmapVersion) {
  ClearQtImageCache();
  TBitmap bmp;
  bmp.SetSize(2, 1, TPixelFormat::pf24bit);
  bmp.Line32(0)[0] = 0xFF00FF00u;
  bmp.Line32(0)[1] = 0xFF00FF00u;
  TBitmap mask;
  mask.SetSize(2, 1, TPixelFormat::pf1bit);
  mask.Line8(0)[1] = 1;
  QImage image = White(4, 2);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  std::size_t before = QtImageConversions();
  canvas.Draw(0, 0, bmp);
  canvas.Draw(2, 0, bmp);
  EXPECT_EQ(QtImageConversions(), before + 1);
  EXPECT_EQ(image.pixel(3, 0), qRgb(0, 255, 0));
  bmp.Line32(0)[1] = 0xFFFF0000u;  // a new version is converted again and shows
  canvas.Draw(0, 0, bmp);
  EXPECT_EQ(QtImageConversions(), before + 2);
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
  canvas.StretchDrawMasked(TRect{0, 1, 2, 2}, bmp, TRect{0, 0, 2, 1}, mask);
  canvas.StretchDrawMasked(TRect{2, 1, 4, 2}, bmp, TRect{0, 0, 2, 1}, mask);
  EXPECT_EQ(QtImageConversions(), before + 3);
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));  // masked

  // The cache stays within its limit: a bitmap larger than half of it is never kept.
  SetQtImageCacheLimit(64 * 1024);
  TBitmap big;
  big.SetSize(200, 200, TPixelFormat::pf24bit);
  canvas.Draw(0, 0, big);
  canvas.Draw(0, 0, big);
  EXPECT_LE(QtImageCacheBytes(), std::size_t(64 * 1024));
  EXPECT_EQ(QtImageConversions(), before + 5);
  SetQtImageCacheLimit(std::size_t(96) * 1024 * 1024);
}

// An underlined run is underlined across its spaces too, once, as wide as it was measured;
// the focus rectangle inverts, so drawing it twice leaves the page as it was.
TEST(QtCanvas, UnderlineSpansTheRunAndFocusRectanglesInvert) {
  QImage image = White(200, 40);
  int width = 0;
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SelectFont(Font(20, fsUnderline));
    canvas.SetBkMode(TBkMode::bkTransparent);
    canvas.SetTextAlign(TTextAlign::taBaseline);
    width = canvas.TextOut(10, 25, u"a    b");
  }
  // The underline row: the darkest row below the baseline.
  int row = -1, best = 0;
  for (int y = 25; y < 40; ++y) {
    int dark = 0;
    for (int x = 0; x < 200; ++x) dark += qGray(image.pixel(x, y)) < 128;
    if (dark > best) { best = dark; row = y; }
  }
  ASSERT_GE(row, 0);
  for (int x = 10; x < 10 + width; ++x) EXPECT_LT(qGray(image.pixel(x, row)), 128) << x;
  EXPECT_EQ(image.pixel(10 + width, row), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(9, row), qRgb(255, 255, 255));
  if (HasFailure()) image.save("UnderlineSpansTheRun-actual.png");

  QImage focus = White(20, 20);
  focus.setPixel(5, 2, qRgb(0, 0, 0));
  QImage original = focus;
  {
    QPainter painter(&focus);
    TQtCanvas canvas(painter);
    canvas.DrawFocusRect(TRect{2, 2, 12, 8});
    EXPECT_EQ(focus.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(focus.pixel(3, 2), qRgb(255, 255, 255));  // dotted
    EXPECT_EQ(focus.pixel(4, 7), qRgb(0, 0, 0));
    EXPECT_EQ(focus.pixel(5, 5), qRgb(255, 255, 255));  // inside: untouched
    canvas.DrawFocusRect(TRect{2, 2, 12, 8});
  }
  EXPECT_EQ(focus, original);
}

// On a device with a pixel ratio of 2, text is drawn at the device's resolution: twice the
// logical size, at the logical positions.
TEST(QtCanvas, TextOnATwiceDenseDevice) {
  QImage hidpi(400, 80, QImage::Format_RGB32);
  hidpi.fill(Qt::white);
  hidpi.setDevicePixelRatio(2);
  int width = 0;
  {
    QPainter painter(&hidpi);
    TQtCanvas canvas(painter);
    canvas.SelectFont(Font(16));
    canvas.SetBkMode(TBkMode::bkTransparent);
    width = canvas.TextOut(10, 5, u"Vellorin");
  }
  QImage plain = hidpi;
  plain.setDevicePixelRatio(1);
  auto [first, last] = InkColumns(plain);
  EXPECT_GE(first, 2 * 10 - 3);
  EXPECT_LE(last + 1, 2 * (10 + width) + 3);
  EXPECT_GE(last + 1 - first, 2 * width - 8);
  if (HasFailure()) plain.save("TextOnATwiceDenseDevice-actual.png");
}

}  // namespace
}  // namespace engine
