#pragma once
// Tables: the grid (ThtmlTable: rows of cells, each cell owning a content list), the block that
// wraps it with margins, borders, background, float and alignment (TTableBlock), and the block
// that puts a caption above or below it (TTableAndCaptionBlock).
//
// Width percentages of cells, columns and tables are in tenths of a percent (1000 = 100 %); row
// and cell height percentages are whole percents.
//
// The bodies are split by subject: ThtmlTable.cpp (creation, the grid, layout, positions, hit
// tests), TableCells.cpp (cells and rows), TableWidths.cpp (column widths), TableHeights.cpp
// (row heights), TableDraw.cpp (painting and print slices), TTableBlock.cpp (the two blocks).

#include <memory>
#include <string>
#include <vector>

#include "layout/TBlock.h"
#include "layout/TCellBasic.h"
#include "layout/TSectionBase.h"
#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"

namespace engine {

class TAttributeList;
class TBitmap;
class TDocContext;
class TImageObj;
class TLayoutDump;
class TProperties;

enum class TRowType { THead, TBody, TFoot };
enum class TablePartType { Normal, DoHead, DoBody1, DoBody2, DoBody3, DoFoot };

struct TTablePartRec {
  TablePartType TablePart = TablePartType::Normal;
  int PartStart = 0, PartHeight = 0, FootHeight = 0;
};

// Limits on hostile tables. What each one cuts:
// - COLSPAN above TableMaxColSpan and ROWSPAN above TableMaxRowSpan are read as those limits.
// - A table holds at most TableMaxPlaceholders placeholder slots (the grid positions that
//   spanning cells cover). Spans that would need more are shortened: a COLSPAN to the
//   placeholders left, a ROWSPAN to the rows that could still be filled.
// - Tables nested deeper than TableMaxNestLevel (counting the outermost as 1) are neither laid
//   out nor painted: they take no space and show nothing.
// - Lengths (widths, heights, paddings, borders, sums of columns and rows) are kept within
//   +-TableMaxLength pixels, so that no sum of a few of them leaves 32 bits.
inline constexpr int TableMaxColSpan = 1000;
inline constexpr int TableMaxRowSpan = 65534;
inline constexpr int TableMaxPlaceholders = 50000;
inline constexpr int TableMaxNestLevel = 32;
inline constexpr int TableMaxLength = 268435455;

class TCellObj {
 public:
  TCellObj(TSectionList* Master, AlignmentType AVAlign, TAttributeList* Attr, TProperties* Prop);
  TCellObj(TSectionList* AMasterList, const TCellObj& T);  // print copy
  ~TCellObj();
  // A placeholder for a grid position covered by a spanning cell: ColSpan 0, vertical
  // alignment top, no attributes. NB: a placeholder has no content list (Cell is null), which
  // keeps wide spans cheap; nothing of it is laid out, painted or hit.
  static std::unique_ptr<TCellObj> Placeholder(int ARowSpan);

  int ColSpan = 1, RowSpan = 1;    // RowSpan 0 (or ColSpan 0) marks a placeholder
  int Wd = 0, Ht = 0;              // slot size, one cell spacing included
  int VSize = 0;                   // content height
  int SpecHt = 0;
  int SpecHtPercent = 0;
  int YIndent = 0;
  AlignmentType VAlign = AlignmentType::AMiddle;
  int WidthAttr = 0;               // pixels, or tenths of a percent
  bool AsPercent = false;
  int EmSize = 0, ExSize = 0;
  PtPositionRec PRec{};
  int PadTop = 0, PadRight = 0, PadBottom = 0, PadLeft = 0;
  int BrdTop = 0, BrdRight = 0, BrdBottom = 0, BrdLeft = 0;
  int HzSpace = 0, VrSpace = 0;
  BorderStyleType BorderStyle = BorderStyleType::bssNone;
  std::unique_ptr<TCellObjCell> Cell;
  bool NeedDoImageStuff = false;
  std::unique_ptr<TImageObj> BGImage;
  std::unique_ptr<TBitmap> TiledImage, TiledMask, FullBG;
  TMarginArray MargArray{};
  // NB: the box as the style specified it is read only while the cell is made (see
  // ReadProperties) and not kept: a table of many cells would hold a kilobyte more per cell.
  bool NoMask = false;
  bool BreakBefore = false, BreakAfter = false, KeepIntact = false;

  bool IsPlaceholder() const { return ColSpan == 0 || !Cell; }
  bool HasContent() const { return Cell && Cell->Count() > 0; }

  // Table padding for paddings not given, a frame of at least one pixel in a bordered table,
  // the horizontal and vertical extras, and the row's background image when the cell has none.
  void InitializeCell(int TablePadding, const std::u16string& BkImageName, const PtPositionRec& APRec, bool Border);
  // Lays the content out at its final place in a row that starts at Y (vertical alignment).
  void DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs);
  // Paints background, content and frame of the cell whose slot starts at canvas X and
  // document Y.
  void Draw(TCanvas& Canvas, const TRect& ARect, int X, int Y, int CellSpacing, bool Border, TColor Light, TColor Dark);

 private:
  TCellObj() = default;
  void ReadAttributes(TAttributeList& Attr, std::u16string& BkImageName);
  void ReadProperties(TProperties& Prop, std::u16string& BkImageName);
  void DrawBackground(TCanvas& Canvas, const TRect& ARect, const TRect& PadBox, int FT, int IH, bool Border);
  void DrawBackgroundImage(TCanvas& Canvas, const TRect& PadBox, int FT, int IH);
  void DrawFrame(TCanvas& Canvas, const TRect& BorderBox, const TRect& PadBox, int X, int YO, bool Border,
                 TColor Light, TColor Dark);
};

// One row: its cells (entries may be null).
class TCellList {
 public:
  TCellList(TAttributeList* Attr, TProperties* Prop);
  TCellList(TSectionList* AMasterList, const TCellList& T);  // print copy
  ~TCellList();

  int RowHeight = 0;
  int SpecRowHeight = 0;
  int SpecRowHeightPercent = 0;
  int RowSpanHeight = 0;
  bool BkGnd = false;
  TColor BkColor = clNone;
  std::u16string BkImage;
  PtPositionRec APRec{};
  bool BreakBefore = false, BreakAfter = false, KeepIntact = false;
  TRowType RowType = TRowType::TBody;
  std::vector<std::unique_ptr<TCellObj>> Cells;

  int Count() const { return static_cast<int>(Cells.size()); }
  // Appends a cell (null allowed); the row's page-break flags and heights pass to the cell.
  void Add(std::unique_ptr<TCellObj> CellObj);
  // The row's background colour goes to every cell without one.
  void InitializeRow();
  // Sets each cell's slot width from Widths and lays out the cells whose RowSpan is Span;
  // returns the tallest of them. Desired is the height they would like, Spec tells whether a
  // height was given, More whether cells with a larger RowSpan remain.
  int DrawLogic1(TCanvas& Canvas, const std::vector<int>& Widths, int Span, int CellSpacing, int AHeight, int Rows,
                 int& Desired, bool& Spec, bool& More);
  // Lays every cell out at its final place in the row at Y.
  void DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs);
  // Paints the row at canvas X and document Y; returns the Y below it. While printing the row
  // also decides where the page ends.
  int Draw(TCanvas& Canvas, TSectionList& MasterList, const TRect& ARect, const std::vector<int>& Widths, int X, int Y,
           int YOffset, int CellSpacing, bool Border, TColor Light, TColor Dark, int MyRow);

 private:
  // The printer's page-break rules for this row; false when the row is not drawn on this page.
  bool PrintRowHere(TSectionList& MasterList, const TRect& ARect, int Y, int YOffset, int Spacing);
};

struct TColObj {
  int ColWidth = 0;
  bool ColAsPercent = false;
  std::u16string ColAlign;
  AlignmentType ColVAlign = AlignmentType::ANone;
};

class ThtmlTable : public TSectionBase {
 public:
  ThtmlTable(TSectionList* Master, TAttributeList* Attr, TProperties& Prop);
  ThtmlTable(TSectionList* AMasterList, const ThtmlTable& T);  // print copy
  ~ThtmlTable() override;

  std::unique_ptr<TTablePartRec> TablePartRec;
  int HeaderHeight = 0, HeaderRowCount = 0, FootHeight = 0;
  int FootStartRow = -1, FootOffset = 0;
  int BodyBreak = 0;
  bool HeadOrFoot = false;
  std::vector<std::unique_ptr<TCellList>> Rows;
  bool ListsProcessed = false;
  int Indent = 0;
  int Border = 0;
  bool Float = false;
  int NumCols = 0;
  int TableWidth = 0;
  int tblWidthAttr = 0;
  bool UseAbsolute = false;
  int TableHeight = 0;
  int CellPadding = 1;
  int CellSpacing = 2;
  int HSpace = 0, VSpace = 0;
  TColor BorderColorLight = clNone, BorderColorDark = clNone;
  bool EndList = false;
  int DrawX = 0, DrawY = 0;
  bool BkGnd = false;
  TColor BkColor = clNone;
  std::unique_ptr<std::vector<TColObj>> ColInfo;
  std::vector<int> Widths, MaxWidths, MinWidths, Percents, Heights;

  // A COL or COLGROUP column description.
  void DoColumns(int Width, bool AsPercent, AlignmentType VAlign, const std::u16string& Align);
  // Normalises the grid once: placeholders for spans, spans cut to the grid, column widths of
  // COL and COLGROUP given to the cells, one width entry per column.
  void AddDummyCells();
  // Column requirements of the proportional algorithm (percentages, spans), for a table
  // TheWidth wide (0: unknown).
  void GetWidths(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth, int TheWidth);
  // Column requirements of the fixed-width algorithm (cells with WIDTH in pixels).
  void GetMinMaxAbs(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth);
  // Final widths of the fixed-width algorithm for TablWidth pixels of columns.
  void GetWidthsAbs(TCanvas& Canvas, int TablWidth, bool Specified);
  // Final widths of a table whose width was given, when its minima fit.
  void TableSpecifiedAndWillFit(int TheWidth);
  // Final widths of a table without a given width, when its minima fit.
  void TableNotSpecifiedAndWillFit(int TotalMinWidth, int TotalMaxWidth, int TheWidth);
  // Row heights for a table AHeight high (0: no height given).
  void FindRowHeights(TCanvas& Canvas, int AHeight);

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "ThtmlTable"; }
  void CopyToClipboard() override;
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
  GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                      TFormControlObj*& FormControl, std::string& ATitle) override;
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) override;
  int FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) override;
  int FindString(int From, const std::u16string& ToFind, bool MatchCase) override;
  int FindStringR(int From, const std::u16string& ToFind, bool MatchCase) override;
  int FindSourcePos(int DocPos) override;
  int FindDocPos(int SourcePos, bool Prev) override;
  bool CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) override;
  bool GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  // The table's line, then "row R" and "cell C x=X y=Y w=W h=H" (the border box at the last
  // layout) with each cell's items beneath.
  void Dump(TLayoutDump& D) const override;
  // The rows that may hold document Y when the table is painted with its first row at Top:
  // those before First end at or above Y, those from Last on start below it. All rows when
  // the last layout left nothing to bisect.
  void RowsAtY(int Top, int Y, int& First, int& Last) const;

 private:
  void ReadAttributes(TAttributeList& Attr, const TDocContext& Context);
  void FinalWidths(TCanvas& Canvas, int OwnerWidth);
  void PlaceRows(TCanvas& Canvas, int Y, int& Curs);
  void DrawTable(TCanvas& Canvas, const TRect& ARect, int X, int Y);
  void DrawTableP(TCanvas& Canvas, const TRect& ARect, int X, int Y);
  void DrawRows(TCanvas& Canvas, const TRect& ARect, int FirstRow, int EndRow, int Y);
  void DrawPartState(TCanvas& Canvas, const TRect& ARect, int Y, int TopBorder, int BottomBorder);
  void DrawBodyAndBreak(TCanvas& Canvas, const TRect& ARect, int Y, int TopBorder, int BottomBorder);
  void NextPrintPart(int Y, int TopBorder, int BottomBorder);
  // The empty layout of a table nested too deeply.
  int LayOutAsEmpty(int X, int Y, int& MaxWidth, int& Curs);

  bool FTooDeep = false;  // the last layout found the table nested too deeply
  // The rows of the last layout relative to the first row's top: where each row starts, and
  // how far down (row spans included) the rows up to it reach. Empty when a row's height is
  // negative or the table is too long for them to be exact.
  std::vector<int> FRowTop, FRowReachUpTo;
  // Finds FRowTop and FRowReachUpTo after the rows are placed.
  void IndexRows();
  // Whether the rows can be found by bisection for a first row at Top (no length is clamped).
  bool RowsIndexed(int Top) const;
  // The last MinMaxWidth answer and what it was asked for: within one layout cycle the
  // answer holds for the same WIDTH and nesting level. NB: without it every enclosing table
  // asks again for the whole of its content, so that tables nested in tables cost their depth
  // times their size.
  struct TMinMaxMemo {
    int Cycle = -1, WidthAttr = 0, Level = 0, Min = 0, Max = 0;
  } FMinMaxMemo;
};

class TTableBlock : public TBlock {
 public:
  TTableBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell, ThtmlTable* ATable,
              TAttributeList* TableAttr, int TableLevel);
  TTableBlock(TSectionList* AMasterList, const TTableBlock& T);

  ThtmlTable* Table = nullptr;  // in MyCell
  int WidthAttr = 0;
  bool AsPercent = false;
  TColor BkColor = clNone;
  bool BkGnd = false;
  int HSpace = 0, VSpace = 0;
  bool HasCaption = false;
  bool TableBorder = false;
  int TableIndent = 0;

  // The width of the table inside a caption block (margins cleared, ExtMarg the caption
  // block's side margins); returns it with paddings and borders.
  int FindWidth1(TCanvas& Canvas, int AWidth, int ExtMarg);

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TTableBlock"; }
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  void AddSectionsToList() override;
  void DrawBlockBorder(TCanvas& Canvas, const TRect& ORect, const TRect& IRect) override;
  int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) override;

 private:
  void ReadAttributes(TAttributeList& Attr, bool PropFloats);
  void TakeCssWidth();
  // The width from WIDTH (percentage of AWidth, capped at PctCap, or pixels) less Sides and
  // raised to the table's minimum; 0 without WIDTH.
  int WidthFromAttr(TCanvas& Canvas, int AWidth, int PctCap, int LeftSide, int RightSide);
  int WidthFromContent(TCanvas& Canvas, int Allow);
};

class TTableAndCaptionBlock : public TBlock {
 public:
  TTableAndCaptionBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell, TAttributeList* Attributes,
                        TTableBlock* ATableBlock);
  TTableAndCaptionBlock(TSectionList* AMasterList, const TTableAndCaptionBlock& T);

  bool TopCaption = true;
  TTableBlock* TableBlock = nullptr;     // in MyCell
  TBlock* FCaptionBlock = nullptr;       // in MyCell
  std::string TableID;

  void SetCaptionBlock(TBlock* CB);
  // The caption wrapper is not used: the table block answers the table's ID.
  void CancelUsage();

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TTableAndCaptionBlock"; }
  int FindDocPos(int SourcePos, bool Prev) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) override;
};

}  // namespace engine
