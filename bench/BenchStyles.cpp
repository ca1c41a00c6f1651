// Matching elements against a document's style list: 10000 elements, opened and closed as a
// document nests them, against generated sheets of 2000 and 20000 rules (a tenth of them
// contextual); and 1200 elements of a deeper document against 10 to 100000 contextual rules
// of one subject. Run: build/bench/bench_styles (or ninja -C build benchmarks).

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

// The default sheet as a viewer sets it up.
void InitializeDefault(TStyleList& styles) {
  styles.Initialize(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128),
                    RGB(0, 0, 255), true, DEFAULT_CHARSET, 5, 10);
}

// The stack of a document read with styles: the base set from the default sheet.
void OpenDocument(TPropStack& stack, TStyleList& styles) {
  stack.Styles = &styles;
  auto base = std::make_unique<TProperties>(stack.Context());
  base->CopyDefault(*styles.DefProp);
  stack.Add(std::move(base));
}

void BM_MatchElements(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  TFakeDocContext context;
  TStyleList styles(context);
  InitializeDefault(styles);
  DoStyleText(styles, MakeSheet(rules), "", true);
  const std::vector<TElement> elements = MakeElements(rules);
  TPropStack stack(context);
  OpenDocument(stack, styles);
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

// Contextual rules that share one subject, against ancestors that rarely fit them: `rules`
// rules "div.cN p" (N below rules), and a document of 200 nested DIVs, the one at depth d of
// class c(7d mod rules), with five Ps opened and closed inside each. Every P meets every rule;
// the ancestor filter turns away at once those whose class no open DIV has.
void BM_MatchWithAncestorFilter(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  TFakeDocContext context;
  TStyleList styles(context);
  InitializeDefault(styles);
  std::string css;
  for (int i = 0; i < rules; ++i) css += "div.c" + std::to_string(i) + " p { margin-left: " + std::to_string(i % 50) + "px }\n";
  DoStyleText(styles, css, "", true);
  constexpr int kDepth = 200, kParagraphs = 5;
  std::vector<std::u16string> classes;
  for (int d = 0; d < kDepth; ++d) {
    std::string cls = "c" + std::to_string(7 * d % rules);
    classes.emplace_back(cls.begin(), cls.end());
  }
  TPropStack stack(context);
  OpenDocument(stack, styles);
  for (auto _ : state) {
    for (int d = 0; d < kDepth; ++d) {
      stack.PushNewProp(u"div", classes[d], u"", u"", u"", nullptr);
      for (int k = 0; k < kParagraphs; ++k) {
        stack.PushNewProp(u"p", u"", u"", u"", u"", nullptr);
        stack.PopProp();
      }
    }
    while (stack.Count() > 1) stack.PopProp();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kDepth * (kParagraphs + 1));
}
BENCHMARK(BM_MatchWithAncestorFilter)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
