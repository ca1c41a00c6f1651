#pragma once
// A small document built by hand for block tests: a body, blocks and list items created from
// property sets written out in the test, and test items of a fixed size in place of text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TFakeHost.h"
#include "layout/IndentManager.h"
#include "layout/LayoutDump.h"
#include "layout/TBlock.h"
#include "layout/TSectionList.h"
#include "layout/TSelTextCount.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "reader/Symb.h"
#include "reader/TUrlTarget.h"
#include "styles/TProperties.h"

namespace engine {

using P = PropIndices;

// A box of a fixed size standing in for a line of text: it takes the free span at its Y as
// text would, reports its baseline (4/5 of its height) to a list item, paints itself as one
// rectangle in its colour, answers a hit test with a link named after it and is copied as
// its name.
class TTestItem : public TSectionBase {
 public:
  TTestItem(TSectionList* Doc, int W, int H, TColor C, std::string Name = "item")
      : TSectionBase(Doc), W(W), H(H), MinW(W), Color(C), Name(std::move(Name)) {}

  int W, H, MinW;
  TColor Color;
  std::string Name;
  int GotLeft = 0, GotRight = 0;  // the free span at the item's Y in its last layout
  int LayoutX = 0;

  const char* ClassName() const override { return "TTestItem"; }

  int DrawLogic(TCanvas&, int X, int Y, int, int, int, int, int, IndentManager& IMgr, int& MaxWidth,
                int& Curs) override {
    StartCurs = Curs;
    Len = 1;
    Curs += 1;
    YDraw = ContentTop = DrawTop = Y;
    LayoutX = X;
    GotLeft = IMgr.LeftIndent(Y);
    GotRight = IMgr.RightSide(Y);
    ContentLeft = std::max(X, GotLeft);
    SectionHeight = DrawHeight = H;
    ContentBot = DrawBot = Y + H;
    MaxWidth = W;
    int* baseline = ParentSectionList->FirstLineHtPtr;
    if (baseline != nullptr && *baseline == 0) *baseline = Y + H * 4 / 5;
    return H;
  }

  int Draw1(TCanvas& Canvas, const TRect&, IndentManager&, int X, int, int) override {
    int left = X + ContentLeft - LayoutX, top = YDraw - ParentSectionList->YOff;
    Canvas.FillRect(TRect{left, top, left + W, top + H}, Color);
    ParentSectionList->FirstPageItem = false;
    return YDraw + SectionHeight;
  }

  // Copied, the item is its name.
  void CopyToClipboard() override {
    if (ParentSectionList->CB == nullptr) return;
    std::u16string text(Name.begin(), Name.end());
    ParentSectionList->CB->AddText(text.data(), static_cast<int>(text.size()));
  }

  void MinMaxWidth(TCanvas&, int& Min, int& Max) override {
    Min = MinW;
    Max = W;
  }

  GuResultType GetURL(TCanvas&, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg, TFormControlObj*&,
                      std::string&) override {
    if (X < ContentLeft || X >= ContentLeft + W || Y < YDraw || Y >= YDraw + H) return 0;
    UrlTarg = std::make_unique<TUrlTarget>();
    UrlTarg->URL = Name;
    return guUrl;
  }

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override {
    auto copy = std::make_unique<TTestItem>(AMasterList, W, H, Color, Name);
    copy->MinW = MinW;
    return copy;
  }
};

// Values of a property set: a property and its value as a style sheet leaves it.
using TStyle = std::initializer_list<std::pair<PropIndices, TPropValue>>;

// A border of width w in style on all four sides, in colour c.
inline std::vector<std::pair<PropIndices, TPropValue>> BorderAll(int w, const char16_t* style, TColor c) {
  std::vector<std::pair<PropIndices, TPropValue>> v = {{P::BorderStyle, style}};
  for (P side : {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth})
    v.push_back({side, w});
  for (P side : {P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle, P::BorderLeftStyle})
    v.push_back({side, style});
  for (P side : {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor})
    v.push_back({side, static_cast<int>(c)});
  return v;
}

class TBlockDocument : public ::testing::Test {
 protected:
  TFakeDocContext Context;
  TFakeHost Host;
  TSectionList Doc{&Host, Context};
  TFakeCanvas Canvas;

  std::unique_ptr<TProperties> Props(const char16_t* tag, TStyle style = {},
                                     const std::vector<std::pair<PropIndices, TPropValue>>& more = {}) {
    auto p = std::make_unique<TProperties>(Context);
    p->PropTag = tag;
    for (const auto& [index, value] : style) p->Props[index] = value;
    for (const auto& [index, value] : more) p->Props[index] = value;
    return p;
  }

  // A body with margins of 8 (or as given), entered into the document.
  TBodyBlock* AddBody(int margin = 8) {
    auto p = Props(u"body", {{P::MarginTop, margin}, {P::MarginRight, margin}, {P::MarginBottom, margin},
                             {P::MarginLeft, margin}});
    auto body = std::make_unique<TBodyBlock>(&Doc, *p, &Doc, nullptr);
    TBodyBlock* result = body.get();
    Doc.Add(std::move(body), 0);
    return result;
  }

  // A block created (collapsing its margins with what owner holds) and added to owner.
  TBlock* AddBlock(TCellBasic& owner, TProperties& p) {
    auto block = std::make_unique<TBlock>(&Doc, p, &owner, nullptr);
    TBlock* result = block.get();
    owner.Add(std::move(block), 0);
    return result;
  }
  TBlock* AddBlock(TCellBasic& owner, TStyle style = {},
                   const std::vector<std::pair<PropIndices, TPropValue>>& more = {}) {
    auto p = Props(u"div", style, more);
    return AddBlock(owner, *p);
  }

  TTestItem* AddItem(TCellBasic& owner, int w, int h, TColor c = RGB(0, 0x80, 0), std::string name = "item") {
    auto item = std::make_unique<TTestItem>(&Doc, w, h, c, std::move(name));
    TTestItem* result = item.get();
    owner.Add(std::move(item), 0);
    return result;
  }

  // Lays the document out at 800 pixels; returns its height.
  int Layout(int width = 800) {
    int scrollWidth = 0, curs = 0;
    return Doc.DoLogic(Canvas, 0, width, 600, 0, scrollWidth, curs);
  }

  std::string Dump(int width = 800) { return DumpLayout(Doc, width, Layout(width)); }

  // What painting the document into clip paints (state changes left out).
  std::vector<std::string> Paint(TRect clip = TRect{0, 0, 800, 600}) {
    Canvas.Lines.clear();
    Doc.Draw(Canvas, clip, clip.Width(), 0, 0, 0, 0);
    return Canvas.DrawLines();
  }
};

}  // namespace engine
