// Text sections measured and drawn through the Qt canvas: a Latin, an Arabic, a Devanagari and
// a CJK paragraph are broken into lines that fit, every line is drawn exactly as wide as it was
// measured, and every caret position falls on a cluster boundary.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cstdlib>
#include <map>

#include "TFakeHost.h"
#include "layout/IndentManager.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontEntry.h"
#include "platform/qt/QtFontSystem.h"
#include "reader/TokenObj.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

// A Qt canvas that also notes where each piece of text went and how wide it was drawn.
class TNotingCanvas : public TQtCanvas {
 public:
  using TQtCanvas::TQtCanvas;
  struct TPiece { int X, Baseline, Width; };
  std::vector<TPiece> Pieces;

 protected:
  void DrawTextAt(int x, int y, std::u16string_view text, std::span<const int> advances, int width,
                  const TRect* clip) override {
    Pieces.push_back({x, y, width});
    TQtCanvas::DrawTextAt(x, y, text, advances, width, clip);
  }
};

struct TScript {
  const char* name;
  std::u16string_view text;
};
constexpr TScript kScripts[] = {
    {"Latin", u"The quick brown fox jumps over the lazy dog while the shop counts its sales."},
    {"Arabic", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0647\u0630\u0627 "
               u"\u0646\u0635 \u0639\u0631\u0628\u064A \u0637\u0648\u064A\u0644 \u0644\u0644\u0627\u062E\u062A\u0628\u0627\u0631"},
    {"Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E \u092F\u0939 "
                   u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u092A\u0930\u0940\u0915\u094D\u0937\u093E "
                   u"\u0915\u093E \u0932\u0902\u092C\u093E \u0935\u093E\u0915\u094D\u092F \u0939\u0948"},
    {"CJK", u"\u6F22\u5B57\u304B\u306A\u4EA4\u3058\u308A\u6587\u306F\u3069\u3053\u3067\u3067\u3082"
            u"\u884C\u3092\u5206\u3051\u3089\u308C\u307E\u3059\u3002"},
};

constexpr int kWidth = 150;
constexpr int kLeft = 10;

// Columns of the band [top, bottom) holding a pixel clearly darker than white.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
      if (qGray(image.pixel(x, y)) < 160) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

class TextQt : public ::testing::Test {
 protected:
  TQtFontSystem Fonts;
  TDocContext Context{&Fonts};
  TFakeHost Host;
  TSectionList Doc{&Host, Context};
};

TEST_F(TextQt, FourScriptsFitTheirLinesAndDrawAsMeasured) {
  for (const TScript& script : kScripts) {
    SCOPED_TRACE(script.name);
    TProperties props(Context);
    props.DefFontname = u"Arial";
    props.Props[PropIndices::FontSize] = 12.0;
    TSection s(&Doc, nullptr, props, nullptr, &Doc, true);
    TokenObj t;
    for (std::size_t i = 0; i < script.text.size(); ++i) t.AddUnicodeChar(script.text[i], static_cast<int>(i));
    s.AddTokenObj(t);
    s.ProcessText(static_cast<int>(script.text.size()));

    QImage image(kWidth + 2 * kLeft, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TNotingCanvas canvas(painter);
      IndentManager imgr;
      imgr.Reset(kLeft, kLeft + kWidth);
      int maxWidth = 0, curs = 0;
      int height = s.DrawLogic(canvas, kLeft, 5, 0, 0, kWidth, 0, 0, imgr, maxWidth, curs);
      ASSERT_LT(height + 5, image.height());
      ASSERT_GE(s.Lines.size(), 2u);
      canvas.Pieces.clear();
      s.Draw1(canvas, TRect{0, 0, image.width(), image.height()}, imgr, kLeft, 0, 0);

      // The width drawn on each baseline.
      std::map<int, int> drawn;
      for (const auto& p : canvas.Pieces) drawn[p.Baseline] += p.Width;
      for (std::size_t i = 0; i < s.Lines.size(); ++i) {
        SCOPED_TRACE(i);
        const LineRec& lr = s.Lines[i];
        int measured = s.FindTextWidth(canvas, lr.Start, lr.Ln, true);
        EXPECT_LE(measured, kWidth);  // the line fits
        EXPECT_EQ(drawn[lr.DrawY + lr.LineHt - lr.Descent], measured);
        auto [first, last] = InkColumns(image, lr.DrawY, lr.DrawY + lr.LineHt);
        ASSERT_GE(first, 0);
        EXPECT_GE(first, lr.DrawXX - 1);
        EXPECT_LE(last + 1, lr.DrawXX + measured + 2);  // ink stays within the measured width

        // Carets: positions inside a cluster stand at its edge, and the edges keep their order.
        QString q = QString::fromStdU16String(s.BuffS.substr(lr.Start, lr.Ln));
        QTextLayout layout(q, QtFontEntryFor(s.Fonts[0]->TheFont.Request())->Font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // (The position after the line's last character starts the next line, unless this is the last.)
        bool lastLine = i + 1 == s.Lines.size();
        std::vector<int> xs;
        for (int k = 0; k <= lr.Ln; ++k) {
          int x = 0, y = 0;
          ASSERT_TRUE(s.CursorToXY(&canvas, lr.Start + k, x, y));
          if (k == lr.Ln && !lastLine) x = lr.DrawXX + s.FindTextWidth(canvas, lr.Start, lr.Ln, false);
          xs.push_back(x);
        }
        EXPECT_EQ(xs.front(), lr.DrawXX);
        for (int k = 1; k <= lr.Ln; ++k) {
          EXPECT_GE(xs[k], xs[k - 1]) << "at " << k;
          if (k < lr.Ln && !layout.isValidCursorPosition(k)) {
            int next = k + 1;
            while (next < lr.Ln && !layout.isValidCursorPosition(next)) ++next;
            EXPECT_EQ(xs[k], xs[next]) << "position " << k << " is inside a cluster";
          }
        }
        // And the hit test finds the positions again.
        for (int k = 0; k < lr.Ln; ++k) {
          if (!layout.isValidCursorPosition(k) || xs[k + 1] == xs[k]) continue;
          int xr, yr, caretHt;
          bool inText;
          EXPECT_EQ(s.FindCursor(canvas, xs[k], lr.DrawY + 1, xr, yr, caretHt, inText), k + lr.Start) << "at " << k;
          EXPECT_EQ(xr, xs[k]);
        }
      }
    }
    if (HasFailure() || std::getenv("SAVE_TEXT_PNG"))
      image.save(QString("FourScripts-%1%2.png").arg(script.name).arg(HasFailure() ? "-actual" : ""));
  }
}

// A Qt canvas that never lets a run's advances serve for its pieces: each piece is measured.
class TPieceByPieceCanvas : public TQtCanvas {
 public:
  using TQtCanvas::TQtCanvas;
  bool IndependentAdvances(std::u16string_view) const override { return false; }
};

TEST_F(TextQt, LayoutsAtOtherWidthsBreakAsAFreshLayout) {
  // The advances a layout measured serve the next one at another width: the lines must be the
  // ones a section never laid out before gets when every piece is measured, in every script.
  QImage scratch(16, 16, QImage::Format_RGB32);
  QPainter painter(&scratch);
  TQtCanvas canvas(painter);
  TPieceByPieceCanvas pieces(painter);
  auto make = [&](std::u16string_view text) {
    TProperties props(Context);
    props.DefFontname = u"Arial";
    props.Props[PropIndices::FontSize] = 12.0;
    auto s = std::make_unique<TSection>(&Doc, nullptr, props, nullptr, &Doc, true);
    TokenObj t;
    for (std::size_t i = 0; i < text.size(); ++i) t.AddUnicodeChar(text[i], static_cast<int>(i));
    s->AddTokenObj(t);
    s->ProcessText(static_cast<int>(text.size()));
    return s;
  };
  auto lines = [](const TSection& s) {
    std::vector<std::pair<int, int>> v;
    for (const LineRec& lr : s.Lines) v.emplace_back(lr.Start, lr.Ln);
    return v;
  };
  for (const TScript& script : kScripts) {
    SCOPED_TRACE(script.name);
    auto s = make(script.text);
    for (int width : {150, 90, 260, 150}) {
      SCOPED_TRACE(width);
      IndentManager imgr;
      imgr.Reset(0, width);
      int maxWidth = 0, curs = 0;
      s->DrawLogic(canvas, 0, 0, 0, 0, width, 0, 0, imgr, maxWidth, curs);
      auto fresh = make(script.text);
      IndentManager freshIMgr;
      freshIMgr.Reset(0, width);
      int freshMax = 0, freshCurs = 0;
      fresh->DrawLogic(pieces, 0, 0, 0, 0, width, 0, 0, freshIMgr, freshMax, freshCurs);
      EXPECT_EQ(lines(*s), lines(*fresh));
      EXPECT_EQ(maxWidth, freshMax);
      int mn = 0, mx = 0, freshMn = 0, freshMx = 0;
      s->MinMaxWidth(canvas, mn, mx);
      fresh->MinMaxWidth(pieces, freshMn, freshMx);
      EXPECT_EQ(mn, freshMn);
      EXPECT_EQ(mx, freshMx);
    }
  }
}

// Characters the font lacks come from a fallback font and may be wider than the font's widest
// glyph: CJK in Courier New is 16 pixels wide at 16 pixels, its widest own glyph 10.
TEST_F(TextQt, CharactersFromAFallbackFontStillWrap) {
  TProperties props(Context);
  props.DefFontname = u"Arial";
  props.Props[PropIndices::FontFamily] = u"Courier New";
  props.Props[PropIndices::FontSize] = 12.0;
  TSection s(&Doc, nullptr, props, nullptr, &Doc, true);
  TokenObj t;
  for (char16_t c : std::u16string_view(u"\u6F22\u5B57\u304B\u306A\u4EA4\u3058\u308A\u6587")) t.AddUnicodeChar(c, 0);
  s.AddTokenObj(t);
  s.ProcessText(0);
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  ASSERT_LE(8 * s.Fonts[0]->tmMaxCharWidth, 100);  // what the widest glyph would promise
  IndentManager imgr;
  imgr.Reset(0, 100);
  int maxWidth = 0, curs = 0;
  s.DrawLogic(canvas, 0, 0, 0, 0, 100, 0, 0, imgr, maxWidth, curs);
  ASSERT_GE(s.Lines.size(), 2u);
  for (const LineRec& lr : s.Lines) EXPECT_LE(s.FindTextWidth(canvas, lr.Start, lr.Ln, true), 100);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A paragraph with a selection, an inline element with a background and a border across two
// lines, and a subscript, painted through the Qt canvas. The picture is saved with
// SAVE_TEXT_PNG set.
TEST_F(TextQt, SelectionAndInlineBackgroundsOnScreen) {
  using enum PropIndices;
  InlineRec r;
  r.StartBDoc = 6;  // "brown fox" of "quick brown fox jumps"
  r.EndBDoc = 15;
  r.IDB = 1;
  r.MargArray[BackgroundColor] = 0x00FFFF;  // yellow
  for (PropIndices w : {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth}) r.MargArray[w] = 1;
  for (PropIndices c : {BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor}) r.MargArray[c] = 0x0000FF;
  for (PropIndices s : {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
    r.MargArray[s] = static_cast<int>(BorderStyleType::bssSolid);
  Doc.InlineList->Items.push_back(r);
  TProperties props(Context);
  props.DefFontname = u"Arial";
  props.Props[FontSize] = 12.0;
  auto s = std::make_unique<TSection>(&Doc, nullptr, props, nullptr, &Doc, true);
  TokenObj t;
  std::u16string_view text = u"quick brown fox jumps";
  for (std::size_t i = 0; i < text.size(); ++i) t.AddUnicodeChar(text[i], static_cast<int>(i));
  s->AddTokenObj(t);
  TSection* section = s.get();
  Doc.Add(std::move(s), static_cast<int>(text.size()));
  Doc.SelB = 0;  // "quick" is selected
  Doc.SelE = 5;

  const int width = 90;
  QImage image(width + 20, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    int sw = 0, curs = 0;
    Doc.DoLogic(canvas, 0, width, 0, 0, sw, curs);
    Doc.Draw(canvas, TRect{0, 0, image.width(), image.height()}, width, 5, 0, 0, 0);
  }
  if (HasFailure() || std::getenv("SAVE_TEXT_PNG")) image.save("SelectionAndInlineBackgrounds.png");
  ASSERT_GE(section->Lines.size(), 2u);
  const LineRec& first = section->Lines[0];
  // The selection is painted in the font colour (black) behind text in inverted colour (white).
  int x = first.DrawXX + 2, y = first.DrawY + first.LineHt / 2;
  int dark = 0;
  for (int dx = 0; dx < 20; ++dx) dark += qGray(image.pixel(x + dx, y)) < 60;
  EXPECT_GT(dark, 10);
  // Where the element's first piece has no text (between the letters) it shows its yellow.
  ASSERT_NE(first.BorderList, nullptr);
  const TRect& piece = first.BorderList->front().BRect;
  int yellow = 0;
  for (int px = piece.Left + 1; px < piece.Right - 1; ++px) {
    QRgb c = image.pixel(px, piece.Top + 1);
    yellow += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60;
  }
  EXPECT_GT(yellow, (piece.Right - piece.Left) / 2);
  // Its left border is red; it goes on to the next line, so there is no red at its right edge.
  QRgb left = image.pixel(piece.Left - 1, (piece.Top + piece.Bottom) / 2);
  EXPECT_TRUE(qRed(left) > 200 && qGreen(left) < 60 && qBlue(left) < 60);
  QRgb right = image.pixel(piece.Right, (piece.Top + piece.Bottom) / 2);
  EXPECT_FALSE(qRed(right) > 200 && qGreen(right) < 60 && qBlue(right) < 60);
}

}  // namespace
}  // namespace engine
