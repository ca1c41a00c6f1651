#include "TableStandIn.h"

#include <algorithm>

#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "styles/TProperties.h"

namespace engine::tabletest {

TStandIn::TStandIn(TSectionList* doc, std::u16string text) : TCellObjCell(doc, u"td"), Text(std::move(text)) {
  // The one item stands for the whole text; FItem keeps a plain pointer taken before ownership
  // moves into the list, so DoLogic can size that item later.
  auto item = std::make_unique<TSectionBase>(doc);
  FItem = item.get();
  Add(std::move(item), 0);
}

TStandIn::TStandIn(TSectionList* doc, std::unique_ptr<ThtmlTable> nested) : TCellObjCell(doc, u"td") {
  // Nested stays null for text content, and every override tests it to choose between forwarding
  // and the fixed-advance rules.
  Nested = nested.get();
  Add(std::move(nested), 0);
}

// Greedy fill: a word costs its characters times Adv, and joining it to a line costs one more Adv
// for the space; a word that would pass the width starts a new line, while the first word always
// opens line one however wide it is. Example: "abc de" at 80 takes "abc" (48), then 48 + 16 + 32 =
// 96 > 80 gives 2 lines; at 100 it is 1 line. The loop runs while start <= size, so a word after a
// last space, even an empty one, is counted.
int TStandIn::LinesAt(int width) const {
  int lines = 0, used = 0;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t end = Text.find(u' ', start);
    if (end == std::u16string::npos) end = Text.size();
    int word = static_cast<int>(end - start) * Adv;
    if (lines == 0 || used + Adv + word > width) {
      ++lines;
      used = word;
    } else {
      used += Adv + word;
    }
    start = end + 1;
  }
  // Empty text still passes the loop once and counts a line, so it is mapped to 0 lines here.
  return Text.empty() ? 0 : lines;
}

// With a nested table, that table is laid out at Y inside a fresh indent manager spanning 0 to
// Width, and Len is however far it moved Curs. With text, the height is LinesAt(Width) times
// LineHt, the item's top and bottom are set from Y, and Curs advances by the text's length.
int TStandIn::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  Layouts.push_back({Y, Width, AHeight});
  YValue = Y;
  StartCurs = Curs;
  if (Nested) {
    FNestedIMgr.Clear();
    FNestedIMgr.Reset(0, Width);
    int h = Nested->DrawLogic(Canvas, 0, Y, 0, 0, Width, AHeight, BlHt, FNestedIMgr, ScrollWidth, Curs);
    Len = Curs - StartCurs;
    return h;
  }
  int h = LinesAt(Width) * LineHt;
  FItem->SectionHeight = h;
  FItem->ContentTop = FItem->DrawTop = FItem->YDraw = Y;
  FItem->ContentBot = FItem->DrawBot = Y + h;
  FItem->StartCurs = Curs;
  FItem->Len = static_cast<int>(Text.size());
  Curs += FItem->Len;
  Len = FItem->Len;
  ScrollWidth = 0;
  return h;
}

// Min is the longest run of non-space characters times Adv, Max the whole text, spaces included,
// on one line: "abc de" gives 48 and 96.
void TStandIn::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  if (Nested) {
    Nested->MinMaxWidth(Canvas, Min, Max);
    return;
  }
  int longest = 0, run = 0;
  for (char16_t ch : Text) {
    run = ch == u' ' ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  Min = longest * Adv;
  Max = static_cast<int>(Text.size()) * Adv;
}

// The clip is recorded as the canvas has it during the call; a nested table is painted with the
// indent manager reset to X .. X + ClipWidth. Y is returned unchanged.
int TStandIn::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  Draws.push_back({X, Y, ClipWidth, Canvas.ClipBox()});
  if (Nested) {
    FNestedIMgr.Reset(X, X + ClipWidth);
    Nested->Draw1(Canvas, ARect, FNestedIMgr, X, XRef, YRef);
  }
  return Y;
}

GuResultType TStandIn::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                              TFormControlObj*& FormControl, std::string& ATitle) {
  // Counted before forwarding, so calls answered by a nested table are counted as well.
  ++HitTests;
  if (Nested) return Nested->GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
  ATitle = WideToMultiByte(CP_UTF8, Text);
  return guTitle;
}

TCellSpec C(std::u16string text, int colSpan, int rowSpan) {
  TCellSpec c;
  c.Text = std::move(text);
  c.ColSpan = colSpan;
  c.RowSpan = rowSpan;
  return c;
}

TCellSpec Nil() {
  TCellSpec c;
  c.Missing = true;
  return c;
}

std::unique_ptr<ThtmlTable> MakeTable(TSectionList& doc, TProperties& prop,
                                      const std::vector<std::vector<TCellSpec>>& rows) {
  auto table = std::make_unique<ThtmlTable>(&doc, nullptr, prop);
  for (const auto& specs : rows) {
    auto row = std::make_unique<TCellList>(nullptr, nullptr);
    for (const TCellSpec& s : specs) {
      if (s.Missing) {
        row->Add(nullptr);
        continue;
      }
      auto cell = std::make_unique<TCellObj>(&doc, s.VAlign, nullptr, nullptr);
      cell->ColSpan = s.ColSpan;
      cell->RowSpan = s.RowSpan;
      cell->WidthAttr = s.Width;
      cell->AsPercent = s.Percent;
      cell->SpecHt = s.Height;
      cell->SpecHtPercent = s.HeightPercent;
      cell->Cell = std::make_unique<TStandIn>(&doc, s.Text);
      row->Add(std::move(cell));
    }
    table->Rows.push_back(std::move(row));
  }
  return table;
}

std::unique_ptr<ThtmlTable> MakeNested(TSectionList& doc, TProperties& prop, int depth, std::u16string text) {
  std::unique_ptr<ThtmlTable> inner = MakeTable(doc, prop, {{C(std::move(text))}});
  for (int level = 1; level < depth; ++level) {
    auto outer = MakeTable(doc, prop, {{C(u"")}});
    outer->Rows[0]->Cells[0]->Cell = std::make_unique<TStandIn>(&doc, std::move(inner));
    inner = std::move(outer);
  }
  return inner;
}

// The slot must hold a real cell, not null and not a placeholder, whose content is a TStandIn, as
// the static_cast assumes.
TStandIn& Content(const ThtmlTable& t, int r, int i) { return static_cast<TStandIn&>(*t.Rows[r]->Cells[i]->Cell); }

// Example: rows {"ab", null} and {"x"} give "ab _ | x": " |" opens every row after the first and a
// space precedes every cell but the first.
std::string Grid(const ThtmlTable& t) {
  std::string out;
  for (const auto& row : t.Rows) {
    if (!out.empty()) out += " |";
    for (const auto& c : row->Cells) {
      if (!out.empty()) out += ' ';
      if (!c) out += '_';
      else if (c->IsPlaceholder()) out += '.';
      else out += WideToMultiByte(CP_UTF8, static_cast<const TStandIn&>(*c->Cell).Text);
    }
  }
  return out;
}

}  // namespace engine::tabletest
