// The table grid: creation from the TABLE tag, the grid made regular (placeholders for spans),
// layout (column widths, row heights, cells at their final place), hit tests, positions,
// find and copy, print copies and the layout dump.
#include "layout/ThtmlTable.h"

#include <algorithm>
#include <cstdint>

#include "layout/IndentManager.h"
#include "layout/LayoutDump.h"
#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "reader/TUrlTarget.h"
#include "styles/TProperties.h"

namespace engine {

using namespace tablesupport;

// ---- Creation -------------------------------------------------------------------------------

ThtmlTable::ThtmlTable(TSectionList* Master, TAttributeList* Attr, TProperties& Prop) : TSectionBase(Master) {
  BorderColorLight = DefaultBorderLight;
  BorderColorDark = DefaultBorderDark;
  if (Attr) ReadAttributes(*Attr, Prop.Context());
  if (Prop.Collapse()) CellSpacing = -1;
}

void ThtmlTable::ReadAttributes(TAttributeList& Attr, const TDocContext& Context) {
  for (const auto& item : Attr) {
    const TAttribute& a = *item;
    TColor c;
    switch (a.Which) {
      case Symb::BorderSy: Border = std::clamp(a.Value, 0, 100); break;  // a bare BORDER reads as 1
      case Symb::CellPaddingSy:
        if (a.Value >= 0) CellPadding = std::min(a.Value, 50);
        break;
      case Symb::CellSpacingSy:
        if (a.Value >= -1) CellSpacing = std::min(a.Value, 40);
        break;
      case Symb::BorderColorSy:
        if (AttrColor(Context, a, c)) BorderColorLight = BorderColorDark = c;
        break;
      case Symb::BorderColorLightSy:
        if (AttrColor(Context, a, c)) BorderColorLight = c;
        break;
      case Symb::BorderColorDarkSy:
        if (AttrColor(Context, a, c)) BorderColorDark = c;
        break;
      default: break;
    }
  }
}

ThtmlTable::ThtmlTable(TSectionList* AMasterList, const ThtmlTable& T)
    : TSectionBase(AMasterList, T), TablePartRec(std::make_unique<TTablePartRec>()), HeaderHeight(T.HeaderHeight),
      HeaderRowCount(T.HeaderRowCount), FootHeight(T.FootHeight), FootStartRow(T.FootStartRow),
      FootOffset(T.FootOffset), HeadOrFoot(T.HeadOrFoot), ListsProcessed(T.ListsProcessed), Indent(T.Indent),
      Border(T.Border), Float(T.Float), NumCols(T.NumCols), TableWidth(T.TableWidth), tblWidthAttr(T.tblWidthAttr),
      UseAbsolute(T.UseAbsolute), TableHeight(T.TableHeight), CellPadding(T.CellPadding), CellSpacing(T.CellSpacing),
      HSpace(T.HSpace), VSpace(T.VSpace), BorderColorLight(T.BorderColorLight), BorderColorDark(T.BorderColorDark),
      EndList(T.EndList), Widths(T.Widths), MaxWidths(T.MaxWidths), MinWidths(T.MinWidths), Percents(T.Percents),
      Heights(T.Heights) {
  Rows.reserve(T.Rows.size());
  for (const auto& row : T.Rows) Rows.push_back(std::make_unique<TCellList>(AMasterList, *row));
  if (AMasterList->PrintTableBackground) {
    BkGnd = T.BkGnd;
    BkColor = T.BkColor;
  }
  if (T.ColInfo) ColInfo = std::make_unique<std::vector<TColObj>>(*T.ColInfo);
}

ThtmlTable::~ThtmlTable() = default;

std::unique_ptr<TSectionBase> ThtmlTable::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<ThtmlTable>(AMasterList, *this);
}

void ThtmlTable::DoColumns(int Width, bool AsPercent, AlignmentType VAlign, const std::u16string& Align) {
  if (!ColInfo) ColInfo = std::make_unique<std::vector<TColObj>>();
  ColInfo->push_back(TColObj{Width, AsPercent, Align, VAlign});
}

// ---- The grid -------------------------------------------------------------------------------

namespace {

// Inserts count placeholders of the given RowSpan into row at index at.
void InsertPlaceholders(TCellList& row, int at, int count, int rowSpan) {
  if (count <= 0) return;
  std::vector<std::unique_ptr<TCellObj>> ph;
  ph.reserve(count);
  for (int k = 0; k < count; ++k) ph.push_back(TCellObj::Placeholder(rowSpan));
  row.Cells.insert(row.Cells.begin() + at, std::make_move_iterator(ph.begin()), std::make_move_iterator(ph.end()));
}

// Step 1 for one row: cells take their row's and table's defaults and rows' spans are cut to
// the rows there are; each cell's column span is filled with placeholders (within the budget).
bool PrepareRow(ThtmlTable& T, int r, int& budget) {
  TCellList& row = *T.Rows[r];
  const int rowsLeft = static_cast<int>(T.Rows.size()) - r;
  bool absolute = false;
  row.InitializeRow();
  for (int i = row.Count() - 1; i >= 0; --i) {
    TCellObj* c = row.Cells[i].get();
    if (!c) continue;
    c->InitializeCell(T.CellPadding, row.BkImage, row.APRec, T.Border > 0);
    if (c->WidthAttr > 0 && !c->AsPercent) absolute = true;
    if (T.BkGnd && c->Cell && !c->Cell->BkGnd) {
      c->Cell->BkGnd = true;
      c->Cell->BkColor = T.BkColor;
    }
    if (c->ColSpan < 1) continue;  // a placeholder made by hand
    c->RowSpan = std::clamp(c->RowSpan, 1, rowsLeft);
    // NB: a span that would take more placeholders than the table has left is shortened.
    int extra = std::min({c->ColSpan, TableMaxColSpan} ) - 1;
    extra = std::min(extra, budget);
    c->ColSpan = extra + 1;
    budget -= extra;
    InsertPlaceholders(row, i + 1, extra, c->RowSpan > 1 ? c->RowSpan : 1);
  }
  return absolute;
}

// Step 3: column by column, each cell spanning rows puts a placeholder into every row below it
// within its span (padding shorter rows first). A row without a slot at the current column is
// left out from then on: it can only grow by placeholders, which span nothing.
void FillRowSpans(ThtmlTable& T, int numCols, int& budget) {
  const int rowCount = static_cast<int>(T.Rows.size());
  std::vector<int> active(rowCount);
  for (int r = 0; r < rowCount; ++r) active[r] = r;
  for (int col = 0; col < numCols; ++col) {
    std::erase_if(active, [&](int r) { return T.Rows[r]->Count() <= col; });
    for (int r : active) {
      TCellObj* c = T.Rows[r]->Cells[col].get();
      if (!c) continue;
      c->RowSpan = std::min(c->RowSpan, rowCount - r);
      if (c->RowSpan <= 1) continue;
      for (int k = r + 1; k < r + c->RowSpan; ++k) {
        TCellList& below = *T.Rows[k];
        int padding = std::max(0, col - below.Count());
        if (padding + 1 > budget) {  // NB: the span ends where the placeholders run out
          c->RowSpan = k - r;
          break;
        }
        budget -= padding + 1;
        InsertPlaceholders(below, below.Count(), padding, 0);
        InsertPlaceholders(below, col, 1, 0);
      }
    }
  }
}

// Step 4: columns at the right that hold nothing but placeholders in every full-length row are
// dropped; the cell whose span reached into such a column loses it.
void DropTrailingPlaceholders(ThtmlTable& T) {
  const int rowCount = static_cast<int>(T.Rows.size());
  std::vector<std::vector<int>> byLength(T.NumCols + 1);
  for (int r = 0; r < rowCount; ++r)
    if (T.Rows[r]->Count() <= T.NumCols) byLength[T.Rows[r]->Count()].push_back(r);
  // Where the search for the spanning cell left off in each row: cells right of it no longer
  // span anything (spans only shrink here).
  std::vector<int> searchFrom(rowCount, -2);
  std::vector<int> group = std::move(byLength[T.NumCols]);
  while (T.NumCols > 0) {
    for (int r : group) {
      const TCellObj* last = T.Rows[r]->Cells.back().get();
      if (!last || last->ColSpan != 0) return;
    }
    for (int r : group) {
      auto& cells = T.Rows[r]->Cells;
      cells.pop_back();
      int i = searchFrom[r] == -2 ? static_cast<int>(cells.size()) - 1 : searchFrom[r];
      while (i >= 0 && !(cells[i] && cells[i]->ColSpan > 1)) --i;
      searchFrom[r] = i;
      if (i >= 0) --cells[i]->ColSpan;
    }
    --T.NumCols;
    group.insert(group.end(), byLength[T.NumCols].begin(), byLength[T.NumCols].end());
  }
}

// Step 6: the widths of COL and COLGROUP go to the cells of their columns.
void ApplyColumnInfo(ThtmlTable& T) {
  const std::vector<TColObj>& info = *T.ColInfo;
  bool absolute = false;
  for (auto& row : T.Rows) {
    int n = std::min({row->Count(), T.NumCols, static_cast<int>(info.size())});
    for (int col = 0; col < n; ++col) {
      TCellObj* c = row->Cells[col].get();
      if (!c || info[col].ColWidth <= 0) continue;
      c->WidthAttr = info[col].ColWidth;
      c->AsPercent = info[col].ColAsPercent;
      if (!c->AsPercent) absolute = true;
    }
  }
  T.UseAbsolute = absolute;
}

}  // namespace

void ThtmlTable::AddDummyCells() {
  if (ListsProcessed) return;
  int budget = TableMaxPlaceholders;
  bool absolute = false;
  NumCols = 0;
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r) {
    absolute = PrepareRow(*this, r, budget) || absolute;
    NumCols = std::max(NumCols, Rows[r]->Count());
  }
  UseAbsolute = absolute;
  FillRowSpans(*this, NumCols, budget);
  DropTrailingPlaceholders(*this);
  NumCols = 0;
  for (const auto& row : Rows) NumCols = std::max(NumCols, row->Count());
  if (ColInfo) {
    ApplyColumnInfo(*this);
    ColInfo.reset();
  }
  Widths.assign(NumCols, 0);
  MaxWidths.assign(NumCols, 0);
  MinWidths.assign(NumCols, 0);
  Percents.assign(NumCols, 0);
  ListsProcessed = true;
}

// ---- Layout ---------------------------------------------------------------------------------

void ThtmlTable::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  TNestGuard nest(ParentSectionList);
  if (nest.TooDeep()) {
    Min = Max = 0;
    return;
  }
  const int cycle = ParentSectionList ? ParentSectionList->CycleNumber : -1;
  TMinMaxMemo& m = FMinMaxMemo;
  if (cycle >= 0 && m.Cycle == cycle && m.WidthAttr == tblWidthAttr && m.Level == nest.Level()) {
    Min = m.Min;
    Max = m.Max;
    return;
  }
  AddDummyCells();
  int totMin = 0, totMax = 0;
  if (UseAbsolute && tblWidthAttr == 0) GetMinMaxAbs(Canvas, totMin, totMax);
  else GetWidths(Canvas, totMin, totMax, tblWidthAttr);
  Min = std::max(ClampLength(static_cast<std::int64_t>(totMin) + CellSpacing), tblWidthAttr);
  Max = std::max(ClampLength(static_cast<std::int64_t>(totMax) + CellSpacing), tblWidthAttr);
  m = {cycle, tblWidthAttr, nest.Level(), Min, Max};
}

// The columns share OwnerWidth (the table block's content width), or the width the block
// imposes; the spacing right of the last column is not theirs.
void ThtmlTable::FinalWidths(TCanvas& Canvas, int OwnerWidth) {
  bool specified = tblWidthAttr > 0;
  int newWidth = ClampLength(static_cast<std::int64_t>(specified ? tblWidthAttr : OwnerWidth) - CellSpacing);
  AddDummyCells();
  if (UseAbsolute && !specified) {
    GetWidthsAbs(Canvas, newWidth, specified);
  } else {
    int totMin = 0, totMax = 0;
    GetWidths(Canvas, totMin, totMax, newWidth);
    if (totMin >= newWidth) Widths = MinWidths;
    else if (specified) TableSpecifiedAndWillFit(newWidth);
    else TableNotSpecifiedAndWillFit(totMin, totMax, newWidth);
  }
  std::int64_t sum = CellSpacing;
  for (int w : Widths) sum += w;
  TableWidth = ClampLength(sum);
}

// Step 4 of the layout: rows get their heights, cells the height of the rows they span, the
// header and footer rows are counted, and (in the outermost table's second pass) every cell is
// laid out at its final place.
void ThtmlTable::PlaceRows(TCanvas& Canvas, int Y, int& Curs) {
  TSectionList& doc = *ParentSectionList;
  const int n = static_cast<int>(Rows.size());
  std::vector<std::int64_t> top(n + 1, 0);  // Y of each row relative to the first
  for (int j = 0; j < n; ++j) top[j + 1] = top[j] + Heights[j];
  SectionHeight = HeaderHeight = HeaderRowCount = FootHeight = 0;
  FootStartRow = -1;
  bool body = false;
  for (int j = 0; j < n; ++j) {
    TCellList& row = *Rows[j];
    row.RowHeight = Heights[j];
    switch (row.RowType) {
      case TRowType::THead:
        ++HeaderRowCount;
        HeaderHeight = ClampLength(static_cast<std::int64_t>(HeaderHeight) + Heights[j]);
        break;
      case TRowType::TFoot:
        if (FootStartRow < 0) {
          FootStartRow = j;
          FootOffset = SectionHeight;
        }
        FootHeight = ClampLength(static_cast<std::int64_t>(FootHeight) + Heights[j]);
        break;
      case TRowType::TBody: body = true; break;
    }
    int rowSpanHeight = 0;
    for (auto& c : row.Cells) {
      if (!c) continue;
      int last = std::min(j + std::max(c->RowSpan, 0), n);
      c->Ht = ClampLength(top[std::max(last, j)] - top[j]);
      rowSpanHeight = std::max(rowSpanHeight, c->Ht);
    }
    row.RowSpanHeight = rowSpanHeight;
    SectionHeight = ClampLength(static_cast<std::int64_t>(SectionHeight) + Heights[j]);
    bool outermost = doc.TableNestLevel == 1;
    if (outermost) doc.InLogic2 = true;
    try {
      if (doc.InLogic2) row.DrawLogic2(Canvas, Y, CellSpacing, Curs);
    } catch (...) {
      if (outermost) doc.InLogic2 = false;
      throw;
    }
    if (outermost) doc.InLogic2 = false;
    Y = ClampLength(static_cast<std::int64_t>(Y) + Heights[j]);
  }
  HeadOrFoot = (HeaderHeight > 0 || FootHeight > 0) && body;
  IndexRows();
}

void ThtmlTable::IndexRows() {
  FRowTop.clear();
  FRowReachUpTo.clear();
  // Short tables are walked whole.
  constexpr std::size_t BisectFrom = 32;
  if (Rows.size() < BisectFrom) return;
  std::vector<int> top(Rows.size()), reach(Rows.size());
  std::int64_t y = 0, lowest = 0;
  for (std::size_t j = 0; j < Rows.size(); ++j) {
    const TCellList& row = *Rows[j];
    if (row.RowHeight < 0 || row.RowSpanHeight < 0) return;
    lowest = std::max(lowest, y + row.RowSpanHeight);
    // NB: painting adds the heights one by one with each sum clamped; past half the clamp
    // the sums here could differ from that, and the table is walked instead.
    if (lowest > TableMaxLength / 2) return;
    top[j] = static_cast<int>(y);
    reach[j] = static_cast<int>(lowest);
    y += row.RowHeight;
  }
  if (y > TableMaxLength / 2) return;
  FRowTop = std::move(top);
  FRowReachUpTo = std::move(reach);
}

bool ThtmlTable::RowsIndexed(int Top) const {
  return !FRowTop.empty() && FRowTop.size() == Rows.size() && Top >= -TableMaxLength / 2 && Top <= TableMaxLength / 2;
}

void ThtmlTable::RowsAtY(int Top, int Y, int& First, int& Last) const {
  First = 0;
  Last = static_cast<int>(Rows.size());
  if (!RowsIndexed(Top)) return;
  const std::int64_t y = static_cast<std::int64_t>(Y) - Top;
  // A row before First reaches no lower than Y; one from Last on starts below it.
  First = static_cast<int>(std::upper_bound(FRowReachUpTo.begin(), FRowReachUpTo.end(), y) - FRowReachUpTo.begin());
  Last = static_cast<int>(std::upper_bound(FRowTop.begin(), FRowTop.end(), y) - FRowTop.begin());
  Last = std::max(Last, First);
}

int ThtmlTable::LayOutAsEmpty(int X, int Y, int& MaxWidth, int& Curs) {
  FTooDeep = true;
  YDraw = ContentTop = DrawTop = ContentBot = DrawBot = Y;
  ContentLeft = DrawX = X;
  DrawY = Y;
  StartCurs = Curs;
  Len = 0;
  SectionHeight = DrawHeight = TableHeight = TableWidth = 0;
  MaxWidth = 0;
  return 0;
}

int ThtmlTable::DrawLogic(TCanvas& Canvas, int X, int Y, int, int, int, int AHeight, int, IndentManager& IMgr,
                          int& MaxWidth, int& Curs) {
  TSectionList& doc = *ParentSectionList;
  TNestGuard nest(&doc);
  if (nest.TooDeep()) return LayOutAsEmpty(X, Y, MaxWidth, Curs);
  FTooDeep = false;
  YDraw = ContentTop = DrawTop = Y;
  ContentLeft = X;
  StartCurs = Curs;
  // Inside a list item whose first baseline is still wanted, the table answers for its lines:
  // the item's marker goes by the table's bottom.
  int* keptFirstLine = doc.FirstLineHtPtr && *doc.FirstLineHtPtr == 0 ? doc.FirstLineHtPtr : nullptr;
  if (keptFirstLine) doc.FirstLineHtPtr = nullptr;

  FinalWidths(Canvas, IMgr.RightSide(Y) - IMgr.LeftIndent(Y));
  if (Heights.size() != Rows.size() || (doc.InLogic2 && nest.Level() <= 5)) FindRowHeights(Canvas, AHeight);
  PlaceRows(Canvas, Y, Curs);

  SectionHeight = ClampLength(static_cast<std::int64_t>(SectionHeight) + CellSpacing);
  TableHeight = DrawHeight = SectionHeight;
  Len = Curs - StartCurs;
  MaxWidth = TableWidth;
  ContentBot = DrawBot = ClampLength(static_cast<std::int64_t>(YDraw) + SectionHeight);
  if (keptFirstLine) *keptFirstLine = ContentBot;
  return SectionHeight;
}

// ---- Hit tests and positions ----------------------------------------------------------------

// Calls Fn for every cell whose slot holds the point, row by row, until Fn returns true.
template <class Fn>
static void ForCellsAt(const ThtmlTable& T, int X, int Y, Fn&& fn) {
  if (Y < T.ContentTop || Y >= T.ContentBot || X < T.DrawX || X >= T.DrawX + T.TableWidth) return;
  // Only the rows near Y, as the table was last painted.
  int firstRow = 0, endRow = 0;
  T.RowsAtY(T.DrawY, Y, firstRow, endRow);
  for (int j = firstRow; j < endRow; ++j) {
    const auto& row = T.Rows[j];
    // Every cell of a row was painted at the row's Y, and none reaches below its tallest span.
    const TCellObj* first = nullptr;
    for (const auto& c : row->Cells)
      if (c && c->Cell) {
        first = c.get();
        break;
      }
    if (!first || Y < first->Cell->DrawYY || Y >= first->Cell->DrawYY + row->RowSpanHeight) continue;
    int x = T.DrawX;
    for (int i = 0; i < row->Count(); ++i) {
      TCellObj* c = row->Cells[i].get();
      if (c && c->Cell && X >= x && X < x + c->Wd && Y >= c->Cell->DrawYY && Y < c->Cell->DrawYY + c->Ht) {
        if (fn(*c)) return;
      }
      if (i < static_cast<int>(T.Widths.size())) x += T.Widths[i];
    }
  }
}

GuResultType ThtmlTable::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                                TFormControlObj*& FormControl, std::string& ATitle) {
  GuResultType result = 0;
  ForCellsAt(*this, X, Y, [&](TCellObj& c) {
    result = c.Cell->GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
    return true;
  });
  return result;
}

bool ThtmlTable::PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) {
  bool result = false;
  ForCellsAt(*this, X, Y, [&](TCellObj& c) {
    result = c.Cell->PtInObject(X, Y, Obj, IX, IY);
    return true;
  });
  return result;
}

int ThtmlTable::FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) {
  int result = -1;
  ForCellsAt(*this, X, Y, [&](TCellObj& c) {
    result = c.Cell->FindCursor(Canvas, X, Y, XR, YR, CaretHt, InText);
    return result >= 0;
  });
  return result;
}

// Calls Fn for the content of every cell, rows and cells in order (backwards when Reverse),
// until Fn returns true.
template <class Fn>
static void ForContents(const ThtmlTable& T, bool Reverse, Fn&& fn) {
  const int n = static_cast<int>(T.Rows.size());
  for (int k = 0; k < n; ++k) {
    const TCellList& row = *T.Rows[Reverse ? n - 1 - k : k];
    const int m = row.Count();
    for (int i = 0; i < m; ++i) {
      const TCellObj* c = row.Cells[Reverse ? m - 1 - i : i].get();
      if (c && c->Cell && fn(*c->Cell)) return;
    }
  }
}

int ThtmlTable::FindString(int From, const std::u16string& ToFind, bool MatchCase) {
  int result = -1;
  ForContents(*this, false, [&](TCellObjCell& cell) {
    result = cell.FindString(From, ToFind, MatchCase);
    return result >= 0;
  });
  return result;
}

int ThtmlTable::FindStringR(int From, const std::u16string& ToFind, bool MatchCase) {
  int result = -1;
  ForContents(*this, true, [&](TCellObjCell& cell) {
    result = cell.FindStringR(From, ToFind, MatchCase);
    return result >= 0;
  });
  return result;
}

int ThtmlTable::FindSourcePos(int DocPos) {
  int result = -1;
  ForContents(*this, false, [&](TCellObjCell& cell) {
    result = cell.FindSourcePos(DocPos);
    return result >= 0;
  });
  return result;
}

int ThtmlTable::FindDocPos(int SourcePos, bool Prev) {
  int result = -1;
  ForContents(*this, Prev, [&](TCellObjCell& cell) {
    result = cell.FindDocPos(SourcePos, Prev);
    return result >= 0;
  });
  return result;
}

bool ThtmlTable::CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) {
  if (Len == 0 || Cursor > StartCurs + Len) return false;
  bool result = false;
  ForContents(*this, false, [&](TCellObjCell& cell) { return result = cell.CursorToXY(Canvas, Cursor, X, Y); });
  return result;
}

bool ThtmlTable::GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) {
  if (Pos < StartCurs || Pos > StartCurs + Len) return false;
  bool result = false;
  ForContents(*this, false, [&](TCellObjCell& cell) { return result = cell.GetChAtPos(Pos, Ch, Obj); });
  return result;
}

void ThtmlTable::CopyToClipboard() {
  ForContents(*this, false, [](TCellObjCell& cell) {
    cell.CopyToClipboard();
    return false;
  });
}

// ---- Layout dump ----------------------------------------------------------------------------

void ThtmlTable::Dump(TLayoutDump& D) const {
  TSectionBase::Dump(D);
  if (FTooDeep) return;
  D.Indent();
  std::int64_t y = YDraw;
  for (int j = 0; j < static_cast<int>(Rows.size()); ++j) {
    const TCellList& row = *Rows[j];
    D.Line("row " + std::to_string(j));
    D.Indent();
    std::int64_t x = ContentLeft;
    for (int i = 0; i < row.Count(); ++i) {
      const TCellObj* c = row.Cells[i].get();
      if (c && !c->IsPlaceholder()) {
        int h = CellSpacing < 0 ? c->Ht : c->Ht - CellSpacing;
        D.Line("cell " + std::to_string(i) + " x=" + D.X(x + CellSpacing) + " y=" + std::to_string(y + CellSpacing) +
               " w=" + std::to_string(c->Wd - CellSpacing) + " h=" + std::to_string(h));
        // The content was laid out against x 0 and is painted from the cell's content edge
        // (see TCellObj::Draw); its y is already the document's.
        const std::int64_t edge = D.OriginX() + x + c->PadLeft + c->BrdLeft + CellSpacing;
        TLayoutDump::TOriginGuard origin(D, ClampLength(edge));
        D.Indent();
        for (const auto& item : *c->Cell) item->Dump(D);
        D.Outdent();
      }
      if (i < static_cast<int>(Widths.size())) x += Widths[i];
    }
    D.Outdent();
    if (j < static_cast<int>(Heights.size())) y += Heights[j];
  }
  D.Outdent();
}

}  // namespace engine
