// Text sections on a megabyte paragraph: building and closing it (ProcessText), laying it out
// 800 pixels wide and painting the first screen of it, through the recording canvas's
// fixed-advance font (the layout code alone) and through the Qt canvas (with real shaping).
// Also a paragraph of one word a megabyte long, and one with a picture every 100 characters.
// Run: build/bench/bench_text (or ninja -C build benchmarks).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>

#include "layout/IndentManager.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"
#include "reader/TokenObj.h"
#include "styles/TProperties.h"

namespace {

using namespace engine;

constexpr int kBytes = 1 << 20;

// Words of 1 to 9 letters separated by spaces, or one long word.
std::u16string Paragraph(bool Words) {
  std::u16string text;
  text.reserve(kBytes);
  unsigned seed = 1;
  while (text.size() < kBytes) {
    seed = seed * 1103515245 + 12345;
    int len = Words ? 1 + static_cast<int>((seed >> 16) % 9) : kBytes;
    for (int i = 0; i < len && text.size() < kBytes; ++i) text.push_back(static_cast<char16_t>(u'a' + (i + seed) % 26));
    if (Words) text.push_back(u' ');
  }
  return text;
}

// A section of Text, with a 20 x 20 picture after every PictureEvery characters (0: none).
std::unique_ptr<TSection> Build(TSectionList& Doc, TDocContext& Ctx, const std::u16string& Text, int PictureEvery) {
  TProperties props(Ctx);
  props.DefFontname = u"Arial";
  props.Props[PropIndices::FontSize] = 12.0;
  auto s = std::make_unique<TSection>(&Doc, nullptr, props, nullptr, &Doc, true);
  const int piece = PictureEvery > 0 ? PictureEvery : 4096;
  int source = 0;
  for (std::size_t at = 0; at < Text.size(); at += piece) {
    TokenObj t;
    std::size_t end = std::min(Text.size(), at + piece);
    for (std::size_t i = at; i < end; ++i) t.AddUnicodeChar(Text[i], source++);
    s->AddTokenObj(t);
    if (PictureEvery > 0) {
      TImageObj* image = s->AddImage(nullptr, &Doc, source++);
      image->SpecWidth = image->SpecHeight = 20;
    }
  }
  s->ProcessText(source);
  return s;
}

template <class MakeCanvas>
void LayOutAndPaint(benchmark::State& state, TDocContext& Ctx, MakeCanvas make, bool Words, int PictureEvery) {
  static const std::u16string words = Paragraph(true), word = Paragraph(false);
  const std::u16string& text = Words ? words : word;
  std::size_t lines = 0;
  for (auto _ : state) {
    TSectionList doc(nullptr, Ctx);
    doc.ShowImages = false;
    auto s = Build(doc, Ctx, text, PictureEvery);
    auto canvas = make();
    IndentManager imgr;
    imgr.Reset(0, 800);
    int maxWidth = 0, curs = 0;
    s->DrawLogic(*canvas, 0, 0, 0, 0, 800, 0, 0, imgr, maxWidth, curs);
    s->Draw1(*canvas, TRect{0, 0, 800, 600}, imgr, 0, 0, 0);
    lines = s->Lines.size();
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes * 2);
}

void Fake(benchmark::State& state, bool Words, int PictureEvery) {
  TFakeDocContext ctx;
  LayOutAndPaint(state, ctx, [] { return std::make_unique<TFakeCanvas>(); }, Words, PictureEvery);
}

void Qt(benchmark::State& state, bool Words, int PictureEvery) {
  TQtFontSystem fonts;
  TDocContext ctx(&fonts);
  QImage surface(800, 600, QImage::Format_RGB32);
  surface.fill(Qt::white);
  QPainter painter(&surface);
  LayOutAndPaint(state, ctx, [&painter] { return std::make_unique<TQtCanvas>(painter); }, Words, PictureEvery);
}

BENCHMARK_CAPTURE(Fake, Words, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fake, OneWord, false, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fake, WordsWithPictures, true, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, Words, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, OneWord, false, 0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
