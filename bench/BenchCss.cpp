// The style-sheet parser over a generated 1 MB sheet of ordinary rules, beside a plain scan
// of the same bytes. Run: build/bench/bench_css (or ninja -C build benchmarks).

#include <benchmark/benchmark.h>

#include <string>

#include "styles/StylePars.h"

namespace {

// Rules as sites write them: tag, class, id and contextual selectors, groups, shorthands,
// comments and a screen block now and then.
std::string MakeSheet(std::size_t bytes) {
  static const char* const selectors[] = {
      "body", "h1, h2, h3", "div.content p", "#header .nav li a", "a:hover", "ul.menu > li",
      "td.num", "table.grid th", ".note", "p.intro.first", "#footer"};
  static const char* const blocks[] = {
      "{ margin: 0 auto; padding: 4px 8px; color: #333 }",
      "{ font: bold 12pt/14pt Verdana, Arial, sans-serif; text-align: left }",
      "{ background: #fff url(img/bg.gif) no-repeat right top; border: 1px solid #ccc }",
      "{ color: red; text-decoration: underline; list-style: square inside }",
      "{ border-top: thin dotted rgb(10, 20, 30); width: 50%; height: auto }",
      "{ font-family: 'Times New Roman', serif; font-size: 0.9em; line-height: 1.4 }"};
  std::string sheet;
  sheet.reserve(bytes + 256);
  // Adds rules until the sheet reaches the requested size, so it ends up slightly larger, by at
  // most one rule and its extras; the extra 256 bytes reserved are for that final rule. Selectors
  // cycle every 11 rules and blocks every 6, so the same selector and block pair recurs every 66
  // rules.
  for (std::size_t i = 0; sheet.size() < bytes; ++i) {
    // Rule 0 gets both the comment and the screen block, because 0 is a multiple of 50 and of 97.
    if (i % 50 == 0) sheet += "/* section " + std::to_string(i) + " */\n";
    if (i % 97 == 0) sheet += "@media screen { .s" + std::to_string(i) + " { display: none } }\n";
    sheet += selectors[i % std::size(selectors)];
    sheet += ' ';
    sheet += blocks[i % std::size(blocks)];
    sheet += '\n';
  }
  return sheet;
}

// Records only the total length of the values it receives, which gives the parser a result that
// cannot be optimised away. Each call to GetSeqNo hands out the next number, starting at 10.
class TCountingSink : public engine::TStyleRuleSink {
 public:
  std::size_t Count = 0;
  int SeqNo = 10;
  void AddModifyProp(std::string_view, std::string_view, std::string_view value) override {
    Count += value.size();
  }
  std::string GetSeqNo() override { return std::to_string(SeqNo++); }
};

void BM_DoStyle(benchmark::State& state) {
  const std::string sheet = MakeSheet(1 << 20);
  for (auto _ : state) {
    // A fresh sink for each pass, so that Count covers one parse of the sheet.
    TCountingSink sink;
    engine::DoStyleText(sink, sheet, "site/css/", true);
    benchmark::DoNotOptimize(sink.Count);
  }
  // Reports the throughput as bytes of sheet per second.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sheet.size()));
}
BENCHMARK(BM_DoStyle)->Unit(benchmark::kMillisecond);

// The floor: one look at every byte.
void BM_ByteScan(benchmark::State& state) {
  const std::string sheet = MakeSheet(1 << 20);
  for (auto _ : state) {
    std::size_t braces = 0;
    for (char c : sheet) {
      // Calling DoNotOptimize inside the byte loop keeps one step per byte, so the compiler cannot
      // fold the whole scan into a single result.
      braces += c == '{';
      benchmark::DoNotOptimize(braces);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sheet.size()));
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);

void BM_ParsePropertyStr(benchmark::State& state) {
  // Four declarations in one inline style string, with shorthands and a url.
  const std::string style = "color: red; margin: 0 auto; font: bold 12pt Arial; background: #fff url(a.gif)";
  for (auto _ : state) {
    engine::TRecordingPropertySink sink;
    engine::ParsePropertyStr(style, sink);
    benchmark::DoNotOptimize(sink.Entries.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(style.size()));
}
BENCHMARK(BM_ParsePropertyStr);

}  // namespace

BENCHMARK_MAIN();
