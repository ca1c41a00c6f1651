// The drawing surface: measuring a line of text through the Qt canvas (cached advances, no
// allocation) next to the platform font's own per-call measuring, for Latin and for shaped
// Devanagari; and drawing a 1-megapixel bitmap through the canvas's converted-image cache
// next to converting it on every draw.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"

namespace {

using namespace engine;

constexpr std::u16string_view kLatin = u"The quick brown fox jumps over the lazy dog, twice as fast as before.";
constexpr std::u16string_view kDevanagari = u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F";

struct TSetup {
  TQtFontSystem Fonts;
  QImage Surface{1200, 1000, QImage::Format_RGB32};
  std::shared_ptr<const TPlatformFont> Font{Fonts.CreateFont({u"Arial", -16, 0, DEFAULT_CHARSET})};
  TBitmap Picture;
  TSetup() {
    Surface.fill(Qt::white);
    Picture.SetSize(1000, 1000, TPixelFormat::pf24bit);
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1000; ++x) Picture.Line32(y)[x] = 0xFF000000u | std::uint32_t(x * 7 + y * 13);
  }
};

TSetup& Setup() {
  static TSetup setup;
  return setup;
}

void Canvas_TextWidth(benchmark::State& state, std::u16string_view text) {
  QPainter painter(&Setup().Surface);
  TQtCanvas canvas(painter);
  canvas.SelectFont(Setup().Font);
  for (auto _ : state) benchmark::DoNotOptimize(canvas.TextWidth(text));
}
void Canvas_FitCount(benchmark::State& state) {
  QPainter painter(&Setup().Surface);
  TQtCanvas canvas(painter);
  canvas.SelectFont(Setup().Font);
  for (auto _ : state) benchmark::DoNotOptimize(canvas.TextFitCount(kLatin, 300));
}
void Font_TextExtent(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) benchmark::DoNotOptimize(Setup().Font->TextExtent(text));
}
void Font_FitCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Setup().Font->FitCount(kLatin, 300));
}

void Draw1MP_Cached(benchmark::State& state) {
  QPainter painter(&Setup().Surface);
  TQtCanvas canvas(painter);
  for (auto _ : state) canvas.Draw(0, 0, Setup().Picture);
}
// What every draw cost before the cache: a conversion, then the draw.
void Draw1MP_ConvertEachTime(benchmark::State& state) {
  QPainter painter(&Setup().Surface);
  for (auto _ : state) painter.drawImage(QPoint(0, 0), ToQImage(Setup().Picture));
}

BENCHMARK_CAPTURE(Canvas_TextWidth, Latin, kLatin);
BENCHMARK_CAPTURE(Font_TextExtent, Latin, kLatin);
BENCHMARK(Canvas_FitCount);
BENCHMARK(Font_FitCount);
BENCHMARK_CAPTURE(Canvas_TextWidth, Devanagari, kDevanagari);
BENCHMARK_CAPTURE(Font_TextExtent, Devanagari, kDevanagari);
BENCHMARK(Draw1MP_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw1MP_ConvertEachTime)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Setup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
