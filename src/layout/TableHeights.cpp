// Row heights of a table: each row's cells are laid out for their slot widths, cells spanning
// several rows spread what they lack over those rows, and the rows share the height the table
// was given (a table without a height keeps the heights its rows need).
#include <algorithm>
#include <cstdint>
#include <map>

#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "layout/ThtmlTable.h"
#include "platform/MulDiv.h"

namespace engine {

using namespace tablesupport;

int TCellList::DrawLogic1(TCanvas& Canvas, const std::vector<int>& Widths, int Span, int CellSpacing, int AHeight,
                          int Rows, int& Desired, bool& Spec, bool& More) {
  int result = 0;
  Desired = 0;
  Spec = false;
  More = false;
  for (int i = 0; i < Count(); ++i) {
    TCellObj* c = Cells[i].get();
    if (!c || c->ColSpan <= 0) continue;
    c->Wd = SpanWidth(Widths, i, c->ColSpan);
    if (c->RowSpan > Span) More = true;
    if (c->RowSpan != Span) continue;
    int guessHt = c->SpecHt > 0 ? c->SpecHt
                  : c->SpecHtPercent > 0 ? MulDiv(AHeight, c->SpecHtPercent, 100)
                  : Rows == 1 ? AHeight
                  : 0;
    int height = std::max(0, guessHt - c->VrSpace);
    int scrollWidth = 0, curs = 0;  // the place in the document is found in the second pass
    // NB: a slot squeezed below its padding and frame gives the content no width rather than
    // a negative one.
    int width = std::max(0, c->Wd - c->HzSpace - CellSpacing);
    c->VSize = c->Cell ? ClampLength(c->Cell->DoLogic(Canvas, 0, width, height, height, scrollWidth, curs)) : 0;
    result = std::max(result, ClampLength(static_cast<std::int64_t>(c->VSize) + c->VrSpace));
    if (c->SpecHt > 0) {
      result = std::max({result, c->VSize, c->SpecHt});
      Spec = true;
    }
    if (c->SpecHtPercent > 0) {
      Desired = std::max(Desired, guessHt);
      Spec = true;
    }
  }
  Desired = std::max(result, Desired);
  return result;
}

namespace {

std::int64_t Sum(const std::vector<int>& a, int first, int count) {
  std::int64_t s = 0;
  for (int j = first; j < first + count; ++j) s += a[j];
  return s;
}

// Adds what a spanning cell lacks over its rows: an equal share each, the remainder to the last.
void Spread(std::vector<int>& hts, int first, int span, std::int64_t need) {
  std::int64_t have = Sum(hts, first, span);
  if (need <= have) return;
  std::int64_t each = (need - have) / span;
  for (int j = first; j < first + span; ++j) hts[j] = ClampLength(hts[j] + each);
  hts[first + span - 1] = ClampLength(hts[first + span - 1] + (need - have) - each * span);
}

// The rows with cells of each RowSpan above 1, in row order. The rows are visited span by span
// from 1 up; a span no cell has, and a row without cells of the span, change nothing, so only
// these are visited.
std::map<int, std::vector<int>> RowsBySpan(const std::vector<std::unique_ptr<TCellList>>& rows) {
  std::map<int, std::vector<int>> bySpan;
  for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
    for (const auto& c : rows[j]->Cells) {
      if (!c || c->ColSpan <= 0 || c->RowSpan <= 1) continue;
      std::vector<int>& list = bySpan[c->RowSpan];
      if (list.empty() || list.back() != j) list.push_back(j);
    }
  }
  return bySpan;
}

}  // namespace

void ThtmlTable::FindRowHeights(TCanvas& Canvas, int AHeight) {
  if (Rows.empty()) return;
  const int n = static_cast<int>(Rows.size());
  AHeight = ClampLength(static_cast<std::int64_t>(AHeight) - CellSpacing);
  if (Heights.size() != Rows.size()) Heights.assign(n, 0);
  std::vector<int> minHts(n, 0), desiredHts(n, 0);
  std::vector<char> specHts(n, 0);
  int rowHeight = ClampLength(std::max<std::int64_t>(0, AHeight - static_cast<std::int64_t>(n) * CellSpacing));

  for (int j = 0; j < n; ++j) {
    int desired = 0;
    bool spec = false, more = false;
    int h = Rows[j]->DrawLogic1(Canvas, Widths, 1, CellSpacing, rowHeight, n, desired, spec, more);
    minHts[j] = ClampLength(static_cast<std::int64_t>(h) + CellSpacing);
    desiredHts[j] = ClampLength(static_cast<std::int64_t>(desired) + CellSpacing);
    specHts[j] = specHts[j] || spec;
  }
  for (const auto& [span, rows] : RowsBySpan(Rows)) {
    for (int j : rows) {
      if (j + span > n) continue;
      int desired = 0;
      bool spec = false, more = false;
      int h = ClampLength(
          static_cast<std::int64_t>(Rows[j]->DrawLogic1(Canvas, Widths, span, CellSpacing, rowHeight, n, desired, spec, more)) +
          CellSpacing);
      desired = ClampLength(static_cast<std::int64_t>(desired) + CellSpacing);
      if (h <= CellSpacing) continue;
      for (int k = j; k < j + span; ++k) specHts[k] = specHts[k] || spec;
      Spread(minHts, j, span, h);
      Spread(desiredHts, j, span, desired);
    }
  }

  std::int64_t totalMin = Sum(minHts, 0, n), totalDes = Sum(desiredHts, 0, n);
  int unspec = static_cast<int>(std::count(specHts.begin(), specHts.end(), 0));
  if (totalMin >= AHeight) {
    Heights = minHts;
  } else if (totalDes < AHeight) {
    if (unspec > 0) {
      // The room left goes to the rows without a height, the remainder to the last of them.
      Heights = desiredHts;
      std::int64_t room = AHeight - totalDes;
      int last = -1;
      for (int j = 0; j < n; ++j) {
        if (specHts[j]) continue;
        Heights[j] = ClampLength(Heights[j] + room / unspec);
        last = j;
      }
      Heights[last] = ClampLength(Heights[last] + room % unspec);
    } else {
      // Every row has a height: all of them grow in proportion. NB: rows that want no height
      // at all have nothing to scale; the last row then takes the table's height.
      double f = totalDes > 0 ? static_cast<double>(AHeight) / static_cast<double>(totalDes) : 0.0;
      std::int64_t sum = 0;
      for (int j = 0; j < n - 1; ++j) {
        Heights[j] = ClampLength(RoundToInt32(desiredHts[j] * f));
        sum += Heights[j];
      }
      Heights[n - 1] = ClampLength(AHeight - sum);
    }
  } else {
    // Between the minima and the desired heights: each row moves the same fraction of the way.
    double f = static_cast<double>(AHeight - totalMin) / static_cast<double>(totalDes - totalMin);
    std::int64_t sum = 0;
    for (int j = 0; j < n - 1; ++j) {
      Heights[j] = ClampLength(minHts[j] + static_cast<std::int64_t>(RoundToInt32((desiredHts[j] - minHts[j]) * f)));
      sum += Heights[j];
    }
    Heights[n - 1] = ClampLength(AHeight - sum);
  }
}

}  // namespace engine
