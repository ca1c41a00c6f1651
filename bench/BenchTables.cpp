// Tables from hostile markup: spans of 100000 columns and rows, 10000 columns, tables nested
// 1000 deep and a cell of a megabyte of text, each laid out and painted once the way a
// document does (the first layout makes the grid regular). The cells hold the table tests'
// stand-in content (sizes of the fixed-advance font), so what is timed is the table code.
// Run: build/bench/bench_tables (or ninja -C build benchmarks). "bytes" is the heap the table
// holds after its first layout (glibc's count of bytes in use).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>
#include <vector>

#include "TableStandIn.h"
#include "layout/IndentManager.h"
#include "layout/TSectionList.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TProperties.h"

namespace {

using namespace engine;
using namespace engine::tabletest;

struct TDocument {
  TFakeDocContext Ctx;
  TSectionList Doc{nullptr, Ctx};
  TProperties Prop{Ctx};
  TFakeCanvas Canvas;
  IndentManager IMgr;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Builds a table with make, then lays it out 800 pixels wide and paints a screen of it.
void LayOutAndPaint(benchmark::State& state,
                    const std::function<std::unique_ptr<ThtmlTable>(TSectionList&, TProperties&)>& make) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TDocument d;
    std::size_t before = HeapInUse();
    std::unique_ptr<ThtmlTable> table = make(d.Doc, d.Prop);
    state.ResumeTiming();
    d.IMgr.Reset(0, 800);
    int maxWidth = 0, curs = 0;
    int height = table->DrawLogic(d.Canvas, 0, 0, 0, 0, 800, 0, 0, d.IMgr, maxWidth, curs);
    table->Draw1(d.Canvas, TRect{0, 0, 800, 600}, d.IMgr, 0, 0, 0);
    benchmark::DoNotOptimize(height);
    state.PauseTiming();
    bytes = HeapInUse() - before;
    table.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ColSpan100000(benchmark::State& state) {
  LayOutAndPaint(state, [](TSectionList& doc, TProperties& prop) {
    std::vector<std::vector<TCellSpec>> rows(100, std::vector<TCellSpec>(200, C(u"x", 100000)));
    return MakeTable(doc, prop, rows);
  });
}

void RowSpan100000(benchmark::State& state) {
  LayOutAndPaint(state, [](TSectionList& doc, TProperties& prop) {
    std::vector<std::vector<TCellSpec>> rows(2000, std::vector<TCellSpec>{C(u"y")});
    rows[0] = std::vector<TCellSpec>(200, C(u"x", 1, 100000));
    return MakeTable(doc, prop, rows);
  });
}

void TenThousandColumns(benchmark::State& state) {
  LayOutAndPaint(state, [](TSectionList& doc, TProperties& prop) {
    std::vector<std::vector<TCellSpec>> rows(10, std::vector<TCellSpec>(10000, C(u"abc de")));
    return MakeTable(doc, prop, rows);
  });
}

void Nested1000(benchmark::State& state) {
  LayOutAndPaint(state, [](TSectionList& doc, TProperties& prop) { return MakeNested(doc, prop, 1000, u"deep"); });
}

void MegabyteCell(benchmark::State& state) {
  LayOutAndPaint(state, [](TSectionList& doc, TProperties& prop) {
    std::u16string text;
    text.reserve(1 << 20);
    while (text.size() + 10 < (1u << 20)) text += u"abcdefghi ";
    return MakeTable(doc, prop, {{C(u"a"), C(std::move(text))}, {C(u"b", 2)}});
  });
}

BENCHMARK(ColSpan100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RowSpan100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TenThousandColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(Nested1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MegabyteCell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
