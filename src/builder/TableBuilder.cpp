// The table builder: a TABLE element into its grid (ThtmlTable with rows, cells and column
// descriptions), the block around it and, with a caption, the block that stacks caption and
// table. Cells without rows, rows without end tags, content outside the cells and misplaced
// captions are all taken in.

#include <algorithm>
#include <cstdio>

#include "builder/BuilderSets.h"
#include "builder/BuilderText.h"
#include "builder/TCellManager.h"
#include "builder/THtmlBuilder.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;
using enum PropIndices;

// ---------------------------------------------------------------------------------------
// The cell manager

void TCellManager::DropRowsAbove(int Row) {
  // Pops rows older than Row off the front and advances FFirstRow with each one, so FRows[0]
  // always describes row FFirstRow. Example: FFirstRow 2 with three rows held and Row 4 pops two
  // rows and leaves FFirstRow at 4.
  while (!FRows.empty() && FFirstRow < Row) {
    FRows.pop_front();
    ++FFirstRow;
  }
  // When every row is gone, FFirstRow moves up to Row so the next EnsureRows starts there; the max
  // keeps it from moving back to an earlier row.
  if (FRows.empty()) FFirstRow = std::max(FFirstRow, Row);
}

// Appends rows until LastRow is held. Each row is a string with one character per described
// column: 'o' is free and 'x' is taken. With no ColInfo the strings are empty, so no column is
// ever found free.
void TCellManager::EnsureRows(int LastRow) {
  const std::size_t columns = Table && Table->ColInfo ? Table->ColInfo->size() : 0;
  while (FFirstRow + static_cast<int>(FRows.size()) <= LastRow) FRows.emplace_back(columns, 'o');
}

// Gives the first free column of Row, or -1 when the row is full or has no described columns.
int TCellManager::FindColNum(int Row) {
  DropRowsAbove(Row);
  EnsureRows(Row);
  const std::string& s = FRows[static_cast<std::size_t>(Row - FFirstRow)];
  const std::size_t i = s.find('o');
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

// Marks the cell's columns as taken. It starts at the first free column of Row and covers every
// row of the clamped row span, so later rows see cells that reach down into them.
void TCellManager::AddCell(int Row, TCellObj& CellObj) {
  DropRowsAbove(Row);
  const int rowSpan = std::clamp(CellObj.RowSpan, 1, MaxRowSpan);
  EnsureRows(Row + rowSpan - 1);
  const std::size_t first = FRows[static_cast<std::size_t>(Row - FFirstRow)].find('o');
  if (first == std::string::npos) return;
  int shortBy = 0;
  // In each spanned row it takes up to ColSpan free slots in a row from the first one, and stops
  // at a taken slot or at the end of the row.
  for (int r = Row; r < Row + rowSpan; ++r) {
    std::string& s = FRows[static_cast<std::size_t>(r - FFirstRow)];
    int taken = 0;
    for (std::size_t i = first; taken < CellObj.ColSpan && i < s.size() && s[i] == 'o'; ++i, ++taken) s[i] = 'x';
    // Keeps the largest shortfall over all spanned rows. Example: ColSpan 3, first free column 2
    // and 4 columns gives 2 taken, so shortBy is 1 and ColSpan becomes 2.
    shortBy = std::max(shortBy, CellObj.ColSpan - taken);
  }
  if (shortBy > 0) CellObj.ColSpan -= shortBy;
}

// A copy of the row's occupancy string, or an empty string for a row that is not held.
std::string TCellManager::RowText(int Row) const {
  if (Row < FFirstRow || Row >= FFirstRow + static_cast<int>(FRows.size())) return {};
  return FRows[static_cast<std::size_t>(Row - FFirstRow)];
}

// ---------------------------------------------------------------------------------------
// Columns

namespace {

// A COL's or COLGROUP's description.
struct TColDesc {
  // Pixels, or tenths of a percent when AsPercent is set.
  int Width = 0;
  bool AsPercent = false;
  // ANone means no usable VALIGN was given.
  AlignmentType VAlign = AlignmentType::ANone;
  // Stays empty unless a recognised horizontal alignment was given; it is stored in lower case.
  std::u16string Align;
  int Span = 1;
};

// Column descriptions a table takes at most. NB: every description is a string in each row
// the cell manager keeps; more columns than this would only be room for hostile documents.
constexpr std::size_t MaxColumns = 10000;
// A COL repeats for at most this many columns.
constexpr int MaxColSpan = 100;

// Overwrites only the fields whose attributes are present and valid, so a COL copied from its
// COLGROUP keeps the group's values for everything else.
void ReadColAttributes(const TAttributeList& Attributes, TColDesc& D) {
  for (const auto& a : Attributes) {
    switch (a->Which) {
      case AlignSy: {
        const std::u16string v = Widen(a->Name, a->CodePage);
        const AlignmentType t = AlignmentFromString(v);
        if (t == AlignmentType::AMiddle || t == AlignmentType::ALeft || t == AlignmentType::ARight ||
            t == AlignmentType::AJustify)
          D.Align = ToLower16(v);
        break;
      }
      case VAlignSy: {
        const AlignmentType t = AlignmentFromString(Widen(a->Name, a->CodePage));
        if (t == AlignmentType::ATop || t == AlignmentType::AMiddle || t == AlignmentType::ABaseline ||
            t == AlignmentType::ABottom)
          D.VAlign = t;
        break;
      }
      // A width without '%' is taken as it is. A percentage counts only from 1 to 100 and is
      // stored times ten, so "50%" becomes 500 with AsPercent set; other percentages leave the
      // earlier width.
      case WidthSy:
        if (a->Name.find('%') == std::string::npos) {
          D.Width = a->Value;
          D.AsPercent = false;
        } else if (a->Value >= 1 && a->Value <= 100) {
          D.Width = a->Value * 10;
          D.AsPercent = true;
        }
        break;
      // At least 1; a large span is capped later by MaxColSpan.
      case SpanSy:
        D.Span = std::max(1, a->Value);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The table

// The state of one TABLE element; tables nest, each has its own.
class TTableBuilder {
 public:
  // SaveSectionList is taken here as well as in Start, so the destructor restores the right list
  // even if Start never ran.
  explicit TTableBuilder(THtmlBuilder& B) : B(B), R(B.R), SaveSectionList(B.SectionList) {}
  // The cells and blocks this table still holds die with it: when reading stops inside the
  // table (an error thrown by the reader), the builder must not go on adding to them.
  ~TTableBuilder() { B.SectionList = SaveSectionList; }
  TTableBuilder(const TTableBuilder&) = delete;
  TTableBuilder& operator=(const TTableBuilder&) = delete;
  void Build();

 private:
  void Start();
  void MainLoop();
  void StartCell();
  void AddSection();
  void AddRow();
  void RowGroup();
  void Caption();
  void DoColGroup();
  void ContentOutsideCells();
  void End();
  // Pops properties until the stack holds Index entries.
  void PopTo(int Index) {
    while (B.PropStack.PropStackIndex() > Index) B.PropStack.PopProp();
  }
  // An open link is closed before table structure starts or ends, so it does not run across cells.
  void EndLink() {
    if (B.InHref) B.DoAEnd();
  }
  AlignmentType GetVAlign(AlignmentType Default) const;

  THtmlBuilder& B;
  THtmlReader& R;
  ThtmlTable* Table = nullptr;            // in NewBlock's content
  std::unique_ptr<TTableBlock> NewBlock;  // until it is added at the end
  // Made for every table; it is used only when a caption was read, and End discards it otherwise.
  std::unique_ptr<TTableAndCaptionBlock> CombineBlock;
  // One block per table; a second CAPTION adds its content to the same block.
  std::unique_ptr<TBlock> CaptionBlock;
  // True unless a CAPTION's ALIGN is "bottom"; the last caption's ALIGN decides.
  bool TopCaption = true;
  // The list around the table. Content outside cells goes here, and so does the finished block.
  TCellBasic* SaveSectionList = nullptr;
  bool SaveNoBreak = false;
  int SaveListLevel = 0;
  JustifyType SetJustify = JustifyType::NoJustify;
  // The row being built; null between rows, which is how AddRow knows there is nothing to add.
  std::unique_ptr<TCellList> Row;
  TRowType RowType = TRowType::TBody;
  AlignmentType RowVAlign = AlignmentType::AMiddle;
  // Property stack depth before the current row's push; the row's properties are popped back to it
  // when the row ends.
  int RowStack = 0;
  // Stack depth before the current row group's push. The huge starting value makes the first
  // PopTo(HFStack) pop nothing.
  int HFStack = 9999999;
  std::unique_ptr<TCellObj> CellObj;
  std::unique_ptr<TCellManager> CM;
  int CellNum = -1;
  // Cleared by the first cell: COL and COLGROUP tags after that are read past but ignored.
  bool ColOK = true;
  // TFOOT rows are held here and appended after all other rows in End, wherever they appeared.
  std::vector<std::unique_ptr<TCellList>> FootList;
};

void THtmlBuilder::DoTable() {
  if (TableLevel + 1 > MaxTableLevel || BlockDepthExceeded()) {
    // Too deep: the TABLE tag is passed over and its rows and cells act on the enclosing one.
    R.Next();
    return;
  }
  TDepthGuard depth(*this);
  ++TableLevel;
  TTableBuilder t(*this);
  t.Build();
}

// The current tag's VALIGN: "baseline" counts as top, and an unknown or missing value gives
// Default.
AlignmentType TTableBuilder::GetVAlign(AlignmentType Default) const {
  const TAttribute* a = R.Attributes.Find(VAlignSy);
  if (!a) return Default;
  const std::string v = LowerAscii(a->Name);
  if (v == "top" || v == "baseline") return AlignmentType::ATop;
  if (v == "middle") return AlignmentType::AMiddle;
  if (v == "bottom") return AlignmentType::ABottom;
  return Default;
}

// The order is required: Start builds the blocks and consumes the TABLE tag, MainLoop reads up to
// the end, and End attaches the result.
void TTableBuilder::Build() {
  Start();
  MainLoop();
  End();
}

// Closes the open section so text before the table is finished first. SectionList stays null until
// a cell opens, so stray content goes through ContentOutsideCells.
void TTableBuilder::Start() {
  EndLink();
  B.CloseSection();
  SaveSectionList = B.SectionList;
  SaveNoBreak = B.NoBreak;
  SaveListLevel = B.ListLevel;
  B.SectionList = nullptr;
  const TPropValue& align = B.Top().Props[TextAlign];
  // The text-align around the table gives its justification; it is applied only when the table is
  // not itself centered and does not float left or right.
  SetJustify = align.Is(u"center") ? JustifyType::Centered : align.Is(u"right") ? JustifyType::Right
                                                                                 : JustifyType::NoJustify;
  B.PushElement("table");
  auto table = std::make_unique<ThtmlTable>(B.MasterList, &R.Attributes, B.Top());
  Table = table.get();
  NewBlock = std::make_unique<TTableBlock>(B.MasterList, B.Top(), SaveSectionList, Table, &R.Attributes, B.TableLevel);
  if (NewBlock->Justify != JustifyType::Centered && NewBlock->FloatLR != AlignmentType::ALeft &&
      NewBlock->FloatLR != AlignmentType::ARight)
    NewBlock->Justify = SetJustify;
  // NewBlock's cell owns the table; the raw Table pointer stays valid while NewBlock lives.
  NewBlock->MyCell->Add(std::move(table), R.TagIndex);
  CombineBlock = std::make_unique<TTableAndCaptionBlock>(B.MasterList, B.Top(), SaveSectionList, &R.Attributes,
                                                         NewBlock.get());
  RowStack = B.PropStack.PropStackIndex();
  R.Next();
}

void TTableBuilder::MainLoop() {
  // Caption consumes its own end tag, so a caption end tag seen here is stray and ends the table;
  // End then consumes it.
  while (R.Sy != TableEndSy && R.Sy != EofSy && R.Sy != CaptionEndSy) {
    switch (R.Sy) {
      case TDSy: case THSy:
        StartCell();
        break;
      case TDEndSy: case THEndSy:
        AddSection();
        R.Next();
        break;
      case TRSy:
        AddRow();
        // Taken after AddRow has popped the previous row, so each TR's properties sit on top of
        // the table's or the row group's.
        RowStack = B.PropStack.PropStackIndex();
        B.PushElement("tr");
        B.CheckForAlign();
        Row = std::make_unique<TCellList>(&R.Attributes, &B.Top());
        RowVAlign = GetVAlign(AlignmentType::AMiddle);
        R.Next();
        break;
      case TREndSy:
        AddRow();
        R.Next();
        break;
      case CaptionSy:
        Caption();
        break;
      case ColSy: case ColGroupSy:
        DoColGroup();
        // The cell manager is made with the first column description. Without one, cells get no
        // column alignment defaults.
        if (!CM && Table->ColInfo) CM = std::make_unique<TCellManager>(Table);
        break;
      case THeadSy: case TBodySy: case TFootSy: case THeadEndSy: case TBodyEndSy: case TFootEndSy:
        RowGroup();
        break;
      case CommandSy:
        R.Next();
        break;
      case TextSy:
        // A lone space between table tags is skipped; any other text falls through and is placed
        // before the table.
        if (R.LCToken.C == u" ") {
          R.Next();
          break;
        }
        [[fallthrough]];
      default:
        ContentOutsideCells();
        break;
    }
  }
}

// Content outside any cell goes before the table (the table is added when it ends).
void TTableBuilder::ContentOutsideCells() {
  // DoBody stops at the next table-part symbol and MainLoop handles it; the earlier list is
  // restored afterwards.
  TCellBasic* was = B.SectionList;
  B.SectionList = SaveSectionList;
  B.DoBody(TablePartSymbols());
  B.CloseSection();
  B.SectionList = was;
}

// A TD or TH without a TR opens an implied row with no attributes. Otherwise the previous cell is
// closed and the stack is popped to just above the row's push.
void TTableBuilder::StartCell() {
  ColOK = false;
  EndLink();
  // Resets list nesting so lists outside the table do not indent cell content; End restores it.
  B.ListLevel = 0;
  if (!Row) {
    RowVAlign = AlignmentType::AMiddle;
    RowStack = B.PropStack.PropStackIndex();
    B.PushPlain(u"tr");
    Row = std::make_unique<TCellList>(nullptr, &B.Top());
  } else {
    AddSection();
    PopTo(RowStack + 1);
  }
  const bool th = R.Sy == THSy;
  B.PushElement(th ? "th" : "td");
  TProperties& p = B.Top();
  AlignmentType vAlign = GetVAlign(RowVAlign);
  if (CM) {
    // The row index is the number of rows already added, because the current row is added only
    // when it ends.
    CellNum = CM->FindColNum(static_cast<int>(Table->Rows.size()));
    if (CellNum >= 0 && Table->ColInfo && CellNum < static_cast<int>(Table->ColInfo->size())) {
      const TColObj& col = (*Table->ColInfo)[static_cast<std::size_t>(CellNum)];
      // The column's alignment is a default: the cell's own style and ALIGN win.
      if (!col.ColAlign.empty() && !p.Originals[Ord(TextAlign)]) p.Props[TextAlign] = TPropValue(col.ColAlign);
      if (col.ColVAlign != AlignmentType::ANone) vAlign = col.ColVAlign;
    }
  }
  B.CheckForAlign();
  // "none" means no alignment was set anywhere: a TH is centered and a TD is left-aligned.
  if (p.Props[TextAlign].Is(u"none")) p.Props[TextAlign] = TPropValue(th ? u"center" : u"left");
  CellObj = std::make_unique<TCellObj>(B.MasterList, vAlign, &R.Attributes, &p);
  B.SectionList = CellObj->Cell.get();
  // NOWRAP counts only when the cell has no fixed pixel width.
  B.NoBreak = R.Attributes.Find(NoWrapSy) != nullptr && (CellObj->WidthAttr == 0 || CellObj->AsPercent);
  R.SkipWhiteSpace();
  R.Next();
  // Reads the cell's content until a table-part symbol, which MainLoop then handles.
  B.DoBody(TablePartSymbols());
}

// Closes the open cell and moves it into the row; with no open list it does nothing.
void TTableBuilder::AddSection() {
  if (!B.SectionList) return;
  B.CloseSection();
  if (CellObj && B.SectionList == CellObj->Cell.get()) {
    B.SectionList->CheckLastBottomMargin();
    TCellObj& cell = *CellObj;
    // The reference is taken before the move, so AddCell can still cut the ColSpan of the cell the
    // row now owns.
    Row->Add(std::move(CellObj));
    if (CM) CM->AddCell(static_cast<int>(Table->Rows.size()), cell);
  } else {
    // The content list is not the open cell's: the builder lost track; the cell is dropped.
    std::fprintf(stderr, "Table cell error, ReadHTML, DoTable\n");
    CellObj.reset();
  }
  // A null list marks that no cell is open.
  B.SectionList = nullptr;
}

// With no row open it does nothing, so an end tag after an implied row end is harmless.
void TTableBuilder::AddRow() {
  EndLink();
  if (!Row) return;
  AddSection();
  Row->RowType = RowType;
  if (RowType == TRowType::TFoot) FootList.push_back(std::move(Row));
  else Table->Rows.push_back(std::move(Row));
  Row.reset();
  PopTo(RowStack);
}

// Ends the open row and pops the previous group's properties. Group end tags only reset the row
// type to body.
void TTableBuilder::RowGroup() {
  AddRow();
  PopTo(HFStack);
  HFStack = B.PropStack.PropStackIndex();
  switch (R.Sy) {
    case THeadSy:
      if (Table->Rows.empty()) {
        RowType = TRowType::THead;
        B.PushElement("thead");
      } else {
        RowType = TRowType::TBody;  // a head after body rows is body
      }
      break;
    case TBodySy:
      RowType = TRowType::TBody;
      B.PushElement("tbody");
      break;
    case TFootSy:
      RowType = TRowType::TFoot;
      B.PushElement("tfoot");
      break;
    default:
      RowType = TRowType::TBody;
      break;
  }
  R.Next();
}

// Closes any open cell. The caption's content is read into CaptionBlock, and the rows and cells
// around it continue afterwards.
void TTableBuilder::Caption() {
  EndLink();
  B.NoBreak = false;
  AddSection();
  if (const TAttribute* a = R.Attributes.Find(AlignSy)) TopCaption = LowerAscii(a->Name) != "bottom";
  B.PushElement("caption");
  if (!CaptionBlock) CaptionBlock = std::make_unique<TBlock>(B.MasterList, B.Top(), SaveSectionList, &R.Attributes);
  B.SectionList = CaptionBlock->MyCell.get();
  R.Next();
  B.DoBody(TablePartSymbols());
  B.CloseSection();
  B.PopAProp("caption");
  B.SectionList = nullptr;
  // If DoBody stopped at another table part instead, the caption ends there and that symbol is
  // handled by MainLoop.
  if (R.Sy == CaptionEndSy) R.Next();
}

// COLGROUP attributes are defaults for each COL inside it; a COLGROUP with no COL adds no columns.
void TTableBuilder::DoColGroup() {
  TColDesc group;
  if (R.Sy == ColGroupSy) {
    if (ColOK) ReadColAttributes(R.Attributes, group);
    R.SkipWhiteSpace();
    R.Next();
  }
  while (R.Sy == ColSy) {
    if (ColOK) {
      TColDesc col = group;
      col.Span = 1;
      ReadColAttributes(R.Attributes, col);
      // Example: SPAN=500 adds 100 columns; all COLs together stop at MaxColumns.
      for (int i = 0; i < std::min(col.Span, MaxColSpan); ++i) {
        if (Table->ColInfo && Table->ColInfo->size() >= MaxColumns) break;
        Table->DoColumns(col.Width, col.AsPercent, col.VAlign, col.Align);
      }
    }
    R.SkipWhiteSpace();
    R.Next();
  }
  if (R.Sy == ColGroupEndSy) R.Next();
}

// Closes the last cell and row and pops to the level before the row group, then appends the held
// TFOOT rows so they follow the body rows.
void TTableBuilder::End() {
  EndLink();
  AddSection();
  AddRow();
  PopTo(HFStack);
  for (auto& row : FootList) Table->Rows.push_back(std::move(row));
  FootList.clear();
  // Restores the enclosing list so the finished block is added there.
  B.SectionList = SaveSectionList;
  if (CaptionBlock) {
    CombineBlock->TopCaption = TopCaption;
    CombineBlock->SetCaptionBlock(CaptionBlock.get());
    // Kept because NewBlock is moved into the combined block's cell just below.
    TTableBlock* table = NewBlock.get();
    TBlockCell& cell = *CombineBlock->MyCell;
    if (TopCaption) {
      cell.Add(std::move(CaptionBlock), R.TagIndex);
      cell.Add(std::move(NewBlock), R.TagIndex);
    } else {
      cell.Add(std::move(NewBlock), R.TagIndex);
      cell.Add(std::move(CaptionBlock), R.TagIndex);
    }
    // The table now lives in the combined block's cell, so its OwnerCell is pointed there.
    table->OwnerCell = &cell;
    B.SectionList->Add(std::move(CombineBlock), R.TagIndex);
  } else {
    // Without a caption the combined block is discarded and the table block goes straight into the
    // enclosing list.
    CombineBlock->CancelUsage();
    CombineBlock.reset();
    B.SectionList->Add(std::move(NewBlock), R.TagIndex);
  }
  B.PopAProp("table");
  B.NoBreak = SaveNoBreak;
  B.ListLevel = SaveListLevel;
  --B.TableLevel;
  CM.reset();
  // Consumes the symbol that ended MainLoop: the TABLE end tag, a stray caption end tag, or EOF.
  R.Next();
}

}  // namespace engine
