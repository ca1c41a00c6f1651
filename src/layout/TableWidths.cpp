// Column widths of a table: the minimum and maximum width each column needs (cells by span,
// the proportional algorithm with percentages and the fixed-width one for cells with WIDTH in
// pixels), and the final widths for the width the table gets.
//
// Every a * b / c here is MulDiv arithmetic (64-bit product, rounded half away from zero, -1
// when c is 0); "div" truncates. Sums over columns are taken in 64 bits and kept within
// TableMaxLength.
#include <algorithm>
#include <cstdint>

#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "layout/ThtmlTable.h"

namespace engine {

using namespace tablesupport;

namespace {

// A laid-out cell (not a placeholder) with its column and its span, cut to the grid.
struct TSpanEntry {
  TCellObj* Cell;
  int Col;
  int Span;
};

// The cells of the table ordered by span, and within one span by row and column: the order in
// which the spans are spread over their columns.
std::vector<TSpanEntry> CellsBySpan(const std::vector<std::unique_ptr<TCellList>>& rows, int numCols) {
  std::vector<TSpanEntry> entries;
  for (const auto& row : rows) {
    int n = std::min(row->Count(), numCols);
    for (int i = 0; i < n; ++i) {
      TCellObj* c = row->Cells[i].get();
      if (c && c->ColSpan > 0) entries.push_back({c, i, std::min(c->ColSpan, numCols - i)});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TSpanEntry& a, const TSpanEntry& b) { return a.Span < b.Span; });
  return entries;
}

// MulDiv for operands that may be sums of columns: a × b / c rounded half away from zero, -1
// when c is 0, kept within TableMaxLength.
int MulDivL(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return -1;
  __int128 p = static_cast<__int128>(a) * b;
  __int128 q = p / c, r = p % c;
  __int128 absR = r < 0 ? -r : r, absC = c < 0 ? -static_cast<__int128>(c) : c;
  if (2 * absR >= absC) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q > TableMaxLength) return TableMaxLength;
  if (q < -TableMaxLength) return -TableMaxLength;
  return static_cast<int>(q);
}

std::int64_t Sum(const std::vector<int>& a, int first, int count) {
  std::int64_t s = 0;
  for (int n = first; n < first + count; ++n) s += a[n];
  return s;
}

std::int64_t SumAll(const std::vector<int>& a) { return Sum(a, 0, static_cast<int>(a.size())); }

void Grow(int& v, std::int64_t by) { v = ClampLength(static_cast<std::int64_t>(v) + by); }

// The content's minimum and maximum width plus AddOn.
void CellMinMax(TCanvas& Canvas, TCellObj& c, int AddOn, int& Min, int& Max) {
  int mn = 0, mx = 0;
  if (c.Cell) c.Cell->MinMaxWidth(Canvas, mn, mx);
  Min = ClampLength(static_cast<std::int64_t>(mn) + AddOn);
  Max = ClampLength(static_cast<std::int64_t>(mx) + AddOn);
}

// A cell spanning several columns, with percentages among them or in the cell: percentages
// are shared out, then the widths the cell lacks go by the columns' maxima or percentages.
void SpreadPercentSpan(ThtmlTable& T, int I, int Span, int PCWidth, std::int64_t ExcessMin, std::int64_t ExcessMax,
                       std::int64_t TotMax, int TotalPC, int NonPC) {
  int distributable = NonPC > 0 ? std::max(0, (PCWidth - TotalPC) / NonPC) : 0;
  if (NonPC == 0 && TotalPC + 1 < PCWidth) {
    for (int n = I; n < I + Span; ++n) T.Percents[n] = MulDiv(T.Percents[n], PCWidth, TotalPC);
  } else if (distributable > 0) {
    for (int n = I; n < I + Span; ++n)
      if (T.Percents[n] < 1) T.Percents[n] = distributable;
  }
  int newTotalPC = std::max(TotalPC, PCWidth);
  if (ExcessMin > 0) {
    for (int n = I; n < I + Span; ++n) {
      if (NonPC > 0 && TotMax > 0) Grow(T.MinWidths[n], MulDivL(ExcessMin, T.MaxWidths[n], TotMax));
      else Grow(T.MinWidths[n], MulDivL(ExcessMin, T.Percents[n], newTotalPC));
    }
  }
  if (ExcessMax > 0)
    for (int n = I; n < I + Span; ++n) Grow(T.MaxWidths[n], MulDivL(ExcessMax, T.Percents[n], newTotalPC));
}

// A cell spanning several columns without percentages: the columns are scaled to the cell's
// width; what rounding leaves short goes to the first column.
void ScaleSpan(std::vector<int>& W, int I, int Span, int Need, std::int64_t Tot) {
  for (int n = I; n < I + Span; ++n) W[n] = Tot > 0 ? MulDivL(Need, W[n], Tot) : Need / Span;
  std::int64_t sum = Sum(W, I, Span);
  if (sum < Need) Grow(W[I], Need - sum);
}

// The fixed-width algorithm's spans: columns that together lack width for the cell grow in
// proportion to what they have; columns with nothing yet leave it all to the first.
void GrowSpanTo(std::vector<int>& W, int I, int Span, int Need) {
  std::int64_t tot = Sum(W, I, Span);
  if (tot >= Need) return;
  if (tot <= 0) {
    W[I] = Need;
    return;
  }
  for (int n = I; n < I + Span; ++n) Grow(W[n], MulDivL(W[n], Need - tot, tot));
}

}  // namespace

// All requirements start again; the row heights go with them, except that tables nested
// deeper than five keep the heights of the first pass during the outermost table's second
// pass (NB: this keeps the second pass from redoing the heights of every nesting level).
static void ResetColumns(ThtmlTable& T) {
  T.MaxWidths.assign(T.NumCols, 0);
  T.MinWidths.assign(T.NumCols, 0);
  T.Percents.assign(T.NumCols, 0);
  T.Widths.resize(T.NumCols);
  TSectionList* doc = T.ParentSectionList;
  if (!(doc && doc->InLogic2 && doc->TableNestLevel > 5)) T.Heights.clear();
}

void ThtmlTable::GetWidths(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth, int TheWidth) {
  ResetColumns(*this);
  for (const TSpanEntry& e : CellsBySpan(Rows, NumCols)) {
    TCellObj& c = *e.Cell;
    int I = e.Col, span = e.Span;
    int pcWidth = 0;
    if (c.WidthAttr > 0) {
      if (c.AsPercent) pcWidth = c.WidthAttr;
      else if (TheWidth > 0) pcWidth = std::min(1000, MulDiv(c.WidthAttr, 1000, TheWidth));
    }
    int mn, mx;
    CellMinMax(Canvas, c, CellSpacing + c.HzSpace, mn, mx);
    if (span == 1) {
      MaxWidths[I] = std::max(MaxWidths[I], mx);
      MinWidths[I] = std::max(MinWidths[I], mn);
      Percents[I] = std::max(Percents[I], pcWidth);
      continue;
    }
    std::int64_t totMin = Sum(MinWidths, I, span), totMax = Sum(MaxWidths, I, span);
    int totalPC = 0, nonPC = 0;
    for (int n = I; n < I + span; ++n) {
      if (Percents[n] > 0) totalPC = std::min(TableMaxLength, totalPC + Percents[n]);
      if (Percents[n] < 1) ++nonPC;
    }
    if (span == NumCols) {  // the cell spans every column
      totMin = std::max<std::int64_t>(totMin, TheWidth);
      totMax = std::max<std::int64_t>(totMax, TheWidth);
    }
    std::int64_t excessMin = mn - totMin, excessMax = mx - totMax;
    if (pcWidth > 0 || totalPC > 0) {
      SpreadPercentSpan(*this, I, span, pcWidth, excessMin, excessMax, totMax, totalPC, nonPC);
    } else {
      if (excessMin > 0) ScaleSpan(MinWidths, I, span, mn, totMin);
      if (excessMax > 0) ScaleSpan(MaxWidths, I, span, mx, totMax);
    }
  }
  TotalMinWidth = ClampLength(SumAll(MinWidths));
  TotalMaxWidth = ClampLength(SumAll(MaxWidths));
}

void ThtmlTable::GetMinMaxAbs(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth) {
  ResetColumns(*this);
  for (const TSpanEntry& e : CellsBySpan(Rows, NumCols)) {
    TCellObj& c = *e.Cell;
    int I = e.Col, span = e.Span;
    int addOn = CellSpacing + c.HzSpace;
    int mn, mx;
    CellMinMax(Canvas, c, addOn, mn, mx);
    bool pixels = c.WidthAttr > 0 && !c.AsPercent;
    if (span == 1) {
      if (pixels) mn = mx = std::max(mn, ClampLength(static_cast<std::int64_t>(c.WidthAttr) + addOn));
      MinWidths[I] = std::max(MinWidths[I], mn);
      MaxWidths[I] = std::max(MaxWidths[I], mx);
      continue;
    }
    if (pixels) {
      mn = std::max(mn, c.WidthAttr);
      mx = std::max(mn, c.WidthAttr);
    }
    GrowSpanTo(MinWidths, I, span, mn);
    GrowSpanTo(MaxWidths, I, span, mx);
  }
  TotalMinWidth = ClampLength(SumAll(MinWidths));
  TotalMaxWidth = ClampLength(SumAll(MaxWidths));
}

void ThtmlTable::GetWidthsAbs(TCanvas& Canvas, int TablWidth, bool Specified) {
  int totMin, totMax;
  GetMinMaxAbs(Canvas, totMin, totMax);
  if (totMin > TablWidth) {
    Widths = MinWidths;
    return;
  }
  if (totMax <= TablWidth && !Specified) {
    Widths = MaxWidths;
    return;
  }
  std::int64_t d = static_cast<std::int64_t>(totMax) - totMin;
  std::int64_t room = static_cast<std::int64_t>(TablWidth) - totMin;
  if (d <= 0) {
    // NB: without any minimum there is nothing to scale (the ratio would divide by zero).
    for (int n = 0; n < NumCols; ++n)
      Widths[n] = ClampLength(MinWidths[n] + (totMin > 0 ? static_cast<std::int64_t>(MulDivL(MinWidths[n], room, totMin)) : 0));
    return;
  }
  for (int n = 0; n < NumCols; ++n)
    Widths[n] = ClampLength(MinWidths[n] + static_cast<std::int64_t>(MulDivL(MaxWidths[n] - MinWidths[n], room, d)));
  // Rounding: one pixel per column from the left until the columns fill TablWidth exactly; a
  // surplus comes only from columns that could grow beyond their minimum.
  std::int64_t diff = SumAll(Widths) - TablWidth;
  while (diff != 0) {
    bool changed = false;
    for (int n = 0; n < NumCols && diff != 0; ++n) {
      if (diff > 0 && MaxWidths[n] > MinWidths[n]) {
        --Widths[n];
        --diff;
        changed = true;
      } else if (diff < 0) {
        ++Widths[n];
        ++diff;
        changed = true;
      }
    }
    if (!changed) break;  // NB: no column can give up a pixel
  }
}

void ThtmlTable::TableSpecifiedAndWillFit(int TheWidth) {
  if (NumCols == 0) return;
  std::vector<char> useMin(NumCols, 0);
  std::int64_t pcNotMinWid = 0, totalWid = 0, unspDiff = 0;
  int unsp = 0, unspCol = -1;
  for (int i = 0; i < NumCols; ++i) {
    if (Percents[i] > 0) {
      int w = MulDiv(TheWidth, Percents[i], 1000);
      if (MinWidths[i] < w) {
        Widths[i] = w;
        pcNotMinWid += Percents[i];
      } else {
        Widths[i] = MinWidths[i];
        useMin[i] = 1;
      }
    } else {
      Widths[i] = MinWidths[i];
      ++unsp;
      unspCol = i;
      unspDiff += std::max(0, MaxWidths[i] - MinWidths[i]);
    }
    totalWid += Widths[i];
  }
  std::int64_t delta = totalWid - TheWidth;
  if (delta < 0) {  // room left
    if (unsp > 0) {
      bool byDiff = unspDiff > 0 && (-delta) / 4 <= unspDiff;
      for (int i = 0; i < NumCols; ++i) {
        if (Percents[i] > 0) continue;
        if (byDiff) Grow(Widths[i], MulDivL(std::max(0, MaxWidths[i] - MinWidths[i]), -delta, unspDiff));
        else Grow(Widths[i], -delta / unsp);
      }
    } else {
      for (int i = 0; i < NumCols; ++i)
        if (Percents[i] > 0 && !useMin[i]) Grow(Widths[i], MulDivL(-delta, Percents[i], pcNotMinWid));
    }
  } else if (delta > 0) {  // too wide: percentage columns give up width, down to their minima
    for (int round = 0; round < 4; ++round) {
      bool changed = false;
      for (int i = 0; i < NumCols; ++i) {
        if (Percents[i] <= 0 || useMin[i]) continue;
        if (Widths[i] - static_cast<std::int64_t>(MulDivL(delta, Percents[i], pcNotMinWid)) < MinWidths[i]) {
          delta -= Widths[i] - MinWidths[i];
          Widths[i] = MinWidths[i];
          useMin[i] = 1;
          pcNotMinWid -= Percents[i];
          changed = true;
        }
      }
      if (!changed) break;
    }
    for (int i = 0; i < NumCols; ++i)
      if (Percents[i] > 0 && !useMin[i]) Grow(Widths[i], -static_cast<std::int64_t>(MulDivL(delta, Percents[i], pcNotMinWid)));
  }
  delta = SumAll(Widths) - TheWidth;
  if (delta > 0) {
    for (int i = 0; i < NumCols; ++i) {
      if (!useMin[i]) {
        Grow(Widths[i], -delta);
        break;
      }
    }
  } else if (unspCol >= 0) {
    Grow(Widths[unspCol], -delta);
  } else {
    std::int64_t shortage = -delta;
    if (shortage > NumCols) {
      std::int64_t each = shortage / NumCols;
      for (int i = 0; i < NumCols; ++i) Grow(Widths[i], each);
      shortage -= each * NumCols;
    }
    for (int i = 0; i < NumCols && shortage > 0; ++i, --shortage) Grow(Widths[i], 1);
  }
}

namespace {

// Step 1 of a table without a width whose columns ask for percentages: true when the widths
// are final. Otherwise the percentages that cannot be kept have been given up (and the
// minima of the kept ones fixed) for the distribution by minimum and maximum.
bool PercentageWidths(ThtmlTable& T, int& TotalMinWidth, int& TotalMaxWidth, int TheWidth, int TotalPC) {
  const int n = T.NumCols;
  std::int64_t w1 = 0, residual = 0;
  for (int i = 0; i < n; ++i) {
    if (T.Percents[i] > 0) w1 = std::max<std::int64_t>(w1, MulDivL(T.MaxWidths[i], 1000, T.Percents[i]));
    else residual += T.MaxWidths[i];
  }
  std::int64_t w2 = TotalPC < 1000 ? MulDivL(residual, 1000, 1000 - TotalPC) : residual > 0 ? 30000 : 0;
  std::int64_t total = std::max(w1, w2);
  if (total <= TheWidth) {
    if (T.tblWidthAttr > 0) total = TheWidth;
    int newResidual = MulDivL(total, 1000 - TotalPC, 1000);
    for (int i = 0; i < n; ++i) {
      if (T.Percents[i] > 0) T.Widths[i] = MulDivL(total, T.Percents[i], 1000);
      else T.Widths[i] = residual > 0 ? MulDivL(T.MaxWidths[i], newResidual, residual) : 0;
    }
    return true;
  }
  // Too wide: percentages below their column's minimum are given up and the rest scaled down
  // until the table fits. NewTotal falls by at least one each round; NB: the rounds are also
  // capped, so a table with an enormous width cannot keep this loop turning.
  std::int64_t previous = 268435455;
  for (int round = 0; round < 1000; ++round) {
    total = residual = 0;
    bool anyPercent = false;
    for (int i = 0; i < n; ++i) {
      if (T.Percents[i] > 0) {
        int w = MulDiv(TheWidth, T.Percents[i], 1000);
        if (w < T.MinWidths[i]) {
          T.Percents[i] = 0;
          residual += T.MinWidths[i];
        } else {
          total += w;
          anyPercent = true;
        }
      } else {
        residual += T.MinWidths[i];
      }
    }
    if (!anyPercent) return false;
    if (total + residual <= TheWidth) {
      for (int i = 0; i < n; ++i) {
        if (T.Percents[i] > 0) T.MinWidths[i] = T.MaxWidths[i] = MulDiv(TheWidth, T.Percents[i], 1000);
      }
      TotalMinWidth = ClampLength(SumAll(T.MinWidths));
      TotalMaxWidth = ClampLength(SumAll(T.MaxWidths));
      return false;
    }
    std::int64_t newTotal = std::min<std::int64_t>(TheWidth - residual, previous - 1);
    previous = newTotal;
    for (int i = 0; i < n; ++i)
      if (T.Percents[i] > 0) T.Percents[i] = MulDivL(T.Percents[i], newTotal, total);
  }
  return false;
}

}  // namespace

void ThtmlTable::TableNotSpecifiedAndWillFit(int TotalMinWidth, int TotalMaxWidth, int TheWidth) {
  if (NumCols == 0) return;
  std::int64_t totalPC = 0;
  for (int p : Percents) totalPC += p;
  if ((totalPC > 0 && totalPC <= 1000) || tblWidthAttr > 0) {
    if (PercentageWidths(*this, TotalMinWidth, TotalMaxWidth, TheWidth, ClampLength(totalPC))) return;
  }
  // Distribution by minimum and maximum: each column gets its minimum and a share of the room
  // in proportion to how much more it could use.
  std::int64_t d = static_cast<std::int64_t>(TotalMaxWidth) - TotalMinWidth;
  std::int64_t w = static_cast<std::int64_t>(TheWidth) - TotalMinWidth;
  if (d == 0) {
    for (int i = 0; i < NumCols; ++i) Widths[i] = ClampLength(MinWidths[i] + w / NumCols);
    return;
  }
  int widest = 0;
  for (int i = 0; i < NumCols; ++i) {
    Widths[i] = ClampLength(MinWidths[i] + static_cast<std::int64_t>(MulDivL(MaxWidths[i] - MinWidths[i], w, d)));
    if (MaxWidths[i] - MinWidths[i] > MaxWidths[widest] - MinWidths[widest]) widest = i;
  }
  Grow(Widths[widest], TheWidth - SumAll(Widths));
}

}  // namespace engine
