#pragma once
// Tables: the grid (ThtmlTable: rows of cells, each cell owning a content list), the block that
// wraps it with margins, borders, background, float and alignment (TTableBlock), and the block
// that puts a caption above or below it (TTableAndCaptionBlock).
//
// Width percentages of cells, columns and tables are in tenths of a percent (1000 = 100 %); row
// and cell height percentages are whole percents.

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
class TImageObj;
class TProperties;

enum class TRowType { THead, TBody, TFoot };
enum class TablePartType { Normal, DoHead, DoBody1, DoBody2, DoBody3, DoFoot };

struct TTablePartRec {
  TablePartType TablePart = TablePartType::Normal;
  int PartStart = 0, PartHeight = 0, FootHeight = 0;
};

class TCellObj {
 public:
  TCellObj(TSectionList* Master, AlignmentType AVAlign, TAttributeList* Attr, TProperties* Prop);
  TCellObj(TSectionList* AMasterList, const TCellObj& T);  // print copy
  ~TCellObj();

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
  TVMarginArray MargArrayO{};
  bool NoMask = false;
  bool BreakBefore = false, BreakAfter = false, KeepIntact = false;

  void InitializeCell(int TablePadding, const std::u16string& BkImageName, const PtPositionRec& APRec, bool Border);
  void DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs);
  void Draw(TCanvas& Canvas, const TRect& ARect, int X, int Y, int CellSpacing, bool Border, TColor Light, TColor Dark);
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
  void Add(std::unique_ptr<TCellObj> CellObj);
  void InitializeRow();
  int DrawLogic1(TCanvas& Canvas, const std::vector<int>& Widths, int Span, int CellSpacing, int AHeight, int Rows,
                 int& Desired, int& Spec, bool& More);
  void DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs);
  int Draw(TCanvas& Canvas, TSectionList& MasterList, const TRect& ARect, const std::vector<int>& Widths, int X, int Y,
           int YOffset, int CellSpacing, bool Border, TColor Light, TColor Dark, int MyRow);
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

  void DoColumns(int Width, bool AsPercent, AlignmentType VAlign, const std::u16string& Align);
  void AddDummyCells();
  void GetWidths(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth, int TheWidth);
  void GetMinMaxAbs(TCanvas& Canvas, int& TotalMinWidth, int& TotalMaxWidth);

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
  void CancelUsage();

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TTableAndCaptionBlock"; }
  int FindDocPos(int SourcePos, bool Prev) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) override;
};

}  // namespace engine
