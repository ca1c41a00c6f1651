// Reading speed of the HTML reader: documents of 1 and 10 MB read through Next, next to a plain
// scan over the same bytes (the most any byte-at-a-time reader could do).
//   ninja -C build reader_bench && build/bin/reader_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "reader/THtmlReader.h"

namespace {

// A shop-like document: a table of sales rows with links, entities and attributes, and
// paragraphs of running text, repeated up to the size asked for.
std::string MakeDocument(std::size_t size) {
  std::string doc = "<html><head><title>Sales</title></head><body bgcolor=\"#FFFFFF\">\n";
  int row = 0;
  while (doc.size() < size) {
    doc += "<h2 align=center>Orders of the week</h2>\n<table border=1 cellpadding=\"2\" width=\"100%\">\n";
    for (int k = 0; k < 40; ++k, ++row) {
      std::string n = std::to_string(row);
      doc += "<tr><td class=\"num\" align=right>" + n + "</td><td><a href=\"item.php?id=" + n +
             "&amp;view=full\" target=_blank>Caf&eacute; set No. " + n + "</a></td>"
             "<td width=\"50%\">Hand-made mugs &amp; saucers, shipped in recycled boxes&nbsp;&mdash; "
             "paid by card.</td><td>&#8364; 24.50</td></tr>\n";
    }
    doc += "</table>\n<!-- weekly summary -->\n<p>The shop sold more this week than last week. Most "
           "orders came in the evening, and customers from abroad chose the express delivery more "
           "often than before. Returns stayed low; two parcels were damaged on the way.</p>\n";
  }
  doc += "</body></html>\n";
  return doc;
}

const std::string& Document(std::size_t megabytes) {
  static std::string one = MakeDocument(1u << 20);
  static std::string ten = MakeDocument(10u << 20);
  return megabytes == 1 ? one : ten;
}

void ByteScan(benchmark::State& state) {
  const std::string& doc = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (unsigned char c : doc) sum += c == '<';
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(doc.size()));
}

void ReaderNext(benchmark::State& state) {
  const std::string& doc = Document(static_cast<std::size_t>(state.range(0)));
  std::int64_t symbols = 0;
  for (auto _ : state) {
    engine::THtmlReader reader;
    reader.LoadDocument(doc);
    reader.GetCh();
    do {
      reader.Next();
      ++symbols;
    } while (reader.Sy != engine::Symb::EofSy);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(doc.size()));
  state.counters["symbols"] = benchmark::Counter(static_cast<double>(symbols) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(ByteScan)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderNext)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
