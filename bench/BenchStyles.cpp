// Matching elements against a document's style list: 10000 elements, opened and closed as a
// document nests them, against generated sheets of 2000 and 20000 rules (a tenth of them
// contextual). Run: build/bench/bench_styles (or ninja -C build benchmarks).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fake/FakeFontSystem.h"
#include "styles/StylePars.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace {

using namespace engine;

const char* const kTags[] = {"div", "p", "span", "td", "li", "a", "b", "em", "h2", "table"};
constexpr int kTagCount = static_cast<int>(std::size(kTags));

// A sheet of `rules` rules: class, tag.class, id and tag rules, and every tenth a contextual
// rule whose subject is a tag with a class, below a tag ancestor. Classes are numbered by
// rule, so a bigger sheet has more classes, not more rules per class.
std::string MakeSheet(int rules) {
  std::string css;
  for (int i = 0; i < rules; ++i) {
    std::string n = std::to_string(i);
    const char* tag = kTags[i % kTagCount];
    switch (i % 10) {
      case 0: case 1: case 2: case 3: css += ".c" + n; break;
      case 4: case 5: case 6: css += std::string(tag) + ".c" + n; break;
      case 7: css += "#id" + n; break;
      case 8: css += tag; break;
      default: css += std::string(kTags[(i / 10) % kTagCount]) + " " + tag + ".c" + n; break;
    }
    css += " { color: #" + std::to_string(100000 + i % 800000) + "; margin-left: " + std::to_string(i % 50) + "px }\n";
  }
  return css;
}

struct TElement {
  std::u16string Tag, Class, ID;
  int Depth;  // sets below it, the base set included
};

// 10000 elements nested up to five deep, each with a class of the sheet and now and then an id.
std::vector<TElement> MakeElements(int rules) {
  std::vector<TElement> elements;
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
  for (int k = 0; k < 10000; ++k) {
    TElement e;
    std::string tag = kTags[next() % kTagCount];
    std::string cls = "c" + std::to_string(next() % rules);
    e.Tag.assign(tag.begin(), tag.end());
    e.Class.assign(cls.begin(), cls.end());
    if (k % 7 == 0) {
      std::string id = "id" + std::to_string(next() % rules);
      e.ID.assign(id.begin(), id.end());
    }
    e.Depth = 1 + k % 5;
    elements.push_back(std::move(e));
  }
  return elements;
}

void BM_MatchElements(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  TFakeDocContext context;
  TStyleList styles(context);
  styles.Initialize(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128),
                    RGB(0, 0, 255), true, DEFAULT_CHARSET, 5, 10);
  DoStyleText(styles, MakeSheet(rules), "", true);
  const std::vector<TElement> elements = MakeElements(rules);
  TPropStack stack(context);
  stack.Styles = &styles;
  auto base = std::make_unique<TProperties>(context);
  base->CopyDefault(*styles.DefProp);
  stack.Add(std::move(base));
  for (auto _ : state) {
    for (const TElement& e : elements) {
      while (stack.Count() > e.Depth) stack.PopProp();
      stack.PushNewProp(e.Tag, e.Class, e.ID, u"", u"", nullptr);
    }
    while (stack.Count() > 1) stack.PopProp();
  }
  state.counters["keys"] = styles.Count();
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(elements.size()));
}
BENCHMARK(BM_MatchElements)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Reading the sheet into the list: parsing and storing every declaration.
void BM_FillStyleList(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  TFakeDocContext context;
  const std::string css = MakeSheet(rules);
  for (auto _ : state) {
    TStyleList styles(context);
    DoStyleText(styles, css, "", true);
    benchmark::DoNotOptimize(styles.Count());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * rules);
}
BENCHMARK(BM_FillStyleList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
