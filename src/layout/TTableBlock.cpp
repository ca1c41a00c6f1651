// The blocks around a table: TTableBlock gives the grid its margins, border (the 3-D frame of
// BORDER or a CSS border), background, float, alignment and width; TTableAndCaptionBlock
// stacks a caption above or below it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "layout/IndentManager.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "layout/ThtmlTable.h"
#include "platform/MulDiv.h"
#include "styles/TProperties.h"

namespace engine {

using namespace tablesupport;
using enum PropIndices;

namespace {

// A side margin as layout uses it: unset and "auto" count as 0 (NB: a table has no automatic
// margins; the value "auto" would otherwise enter the sums as a huge negative number).
int SideMargin(int m) { return m == IntNull || m == Auto ? 0 : m; }

// The ALIGN of a TABLE tag: CENTER centres, LEFT and RIGHT float unless the style floats.
void ReadAlign(const TAttribute& a, bool PropFloats, JustifyType& Justify, AlignmentType& FloatLR) {
  std::u16string v = ToLower16(Trim16(AttrText(a)));
  if (v == u"center") Justify = JustifyType::Centered;
  else if (!PropFloats && v == u"left") FloatLR = AlignmentType::ALeft;
  else if (!PropFloats && v == u"right") FloatLR = AlignmentType::ARight;
}

bool PropertiesFloat(TProperties& Prop) {
  AlignmentType a;
  return Prop.GetFloat(a) && (a == AlignmentType::ALeft || a == AlignmentType::ARight);
}

}  // namespace

// ---- TTableBlock ----------------------------------------------------------------------------

TTableBlock::TTableBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell, ThtmlTable* ATable,
                         TAttributeList* TableAttr, int)
    : TBlock(Master, Prop, AnOwnerCell, TableAttr), Table(ATable) {
  FKeepContentWidths = false;  // the grid's widths follow the WIDTH the block hands it
  Justify = JustifyType::NoJustify;
  if (TableAttr) ReadAttributes(*TableAttr, PropertiesFloat(Prop));
  if (Table && Table->Border > 0) {
    bool cssBorder = false;
    for (PropIndices s : {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
      cssBorder = cssBorder || (MargArrayO[s].IsInt() && MargArrayO[s].Int() != static_cast<int>(BorderStyleType::bssNone));
    if (!cssBorder) {
      for (PropIndices w : {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth})
        MargArrayO.Edit(w) = TPropValue(Table->Border);
      for (PropIndices s : {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
        MargArrayO.Edit(s) = static_cast<int>(BorderStyleType::bssOutset);
      BorderStyle = BorderStyleType::bssOutset;
      TableBorder = true;
    }
  }
  int autoCount = 0;
  ConvMargArray(Prop.Context(), MargArrayO, 100, 0, EmSize, ExSize, BorderStyle, autoCount, MargArray);
  TakeCssWidth();
  CollapseMargins();
  if (Table) Table->Float = FloatLR == AlignmentType::ALeft || FloatLR == AlignmentType::ARight;
  if (Table && Table->Float && ZIndex == 0) ZIndex = 1;
}

void TTableBlock::ReadAttributes(TAttributeList& Attr, bool PropFloats) {
  for (const auto& item : Attr) {
    const TAttribute& a = *item;
    switch (a.Which) {
      case Symb::AlignSy: ReadAlign(a, PropFloats, Justify, FloatLR); break;
      case Symb::BGColorSy: {
        TColor c;
        if (AttrColor(ParentSectionList->Context(), a, c)) {
          BkGnd = true;
          BkColor = c;
        }
        break;
      }
      case Symb::BackgroundSy:
        if (!BGImage) {
          BGImage = TImageObj::SimpleCreate(ParentSectionList, AttrText(a));
          PRec = TiledFromTopLeft();
        }
        break;
      case Symb::WidthSy:
        if (AttrPercent(a)) {
          AsPercent = true;
          if (a.Value >= 1 && a.Value <= 100) WidthAttr = a.Value * 10;
        } else {
          WidthAttr = std::min(a.Value, TableMaxLength);
        }
        break;
      case Symb::HeightSy:
        if (MargArrayO[Height].Is(IntNull) || MargArrayO[Height].IsEmpty()) {
          if (AttrPercent(a)) MargArrayO.Edit(Height) = TPropValue(std::u16string(AttrText(a)));
          else MargArrayO.Edit(Height) = TPropValue(std::min(a.Value, TableMaxLength));
        }
        break;
      case Symb::HSpaceSy: HSpace = std::min(40, std::abs(std::max(a.Value, -TableMaxLength))); break;
      case Symb::VSpaceSy: VSpace = std::min(200, std::abs(std::max(a.Value, -TableMaxLength))); break;
      default: break;
    }
  }
}

// A CSS width: a percentage (of the containing width), or pixels for the whole box, of which
// the block's own width is what is left inside its borders and paddings.
void TTableBlock::TakeCssWidth() {
  if (MargArray[Width] <= 0) return;
  bool percentage = MargArrayO[Width].IsString() && MargArrayO[Width].Str().find(u'%') != std::u16string::npos;
  if (percentage) {
    AsPercent = true;
    WidthAttr = std::min<std::int64_t>(1000, static_cast<std::int64_t>(MargArray[Width]) * 10);
  } else {
    AsPercent = false;
    WidthAttr = std::min(MargArray[Width], TableMaxLength);
    std::int64_t inner = static_cast<std::int64_t>(WidthAttr) - MargArray[BorderLeftWidth] - MargArray[BorderRightWidth] -
                         MargArray[PaddingLeft] - MargArray[PaddingRight];
    MargArrayO.Edit(Width) = TPropValue(ClampLength(inner));
    MargArray[Width] = ClampLength(inner);
  }
}

TTableBlock::TTableBlock(TSectionList* AMasterList, const TTableBlock& T)
    : TBlock(AMasterList, T), WidthAttr(T.WidthAttr), AsPercent(T.AsPercent), BkColor(T.BkColor), BkGnd(T.BkGnd),
      HSpace(T.HSpace), VSpace(T.VSpace), HasCaption(T.HasCaption), TableBorder(T.TableBorder),
      TableIndent(T.TableIndent) {
  FKeepContentWidths = false;
  for (const auto& item : *MyCell)
    if (auto* t = dynamic_cast<ThtmlTable*>(item.get())) {
      Table = t;
      break;
    }
}

std::unique_ptr<TSectionBase> TTableBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TTableBlock>(AMasterList, *this);
}

// WIDTH as a percentage of AWidth (at most PctCap) or in pixels, less the block's sides, and
// never below what the columns need.
int TTableBlock::WidthFromAttr(TCanvas& Canvas, int AWidth, int PctCap, int LeftSide, int RightSide) {
  std::int64_t width;
  if (AsPercent) {
    width = static_cast<std::int64_t>(std::min(MulDiv(AWidth, WidthAttr, 1000), PctCap)) - LeftSide - RightSide;
  } else {
    width = static_cast<std::int64_t>(WidthAttr) - MargArray[PaddingLeft] - MargArray[PaddingRight] -
            MargArray[BorderLeftWidth] - MargArray[BorderRightWidth];
  }
  Table->tblWidthAttr = ClampLength(width);
  int mn = 0, mx = 0;
  Table->MinMaxWidth(Canvas, mn, mx);
  Table->tblWidthAttr = std::max(mn, Table->tblWidthAttr);
  return Table->tblWidthAttr;
}

// Without WIDTH: the table's natural width when Allow holds it, else as much as allowed but
// never below its minimum.
int TTableBlock::WidthFromContent(TCanvas& Canvas, int Allow) {
  int mn = 0, mx = 0;
  Table->MinMaxWidth(Canvas, mn, mx);
  return Allow >= mx ? mx : std::max(mn, Allow);
}

int TTableBlock::FindWidth(TCanvas& Canvas, int AWidth, int, int) {
  // Side margins: none beside a caption; a floating table keeps HSPACE and VSPACE around it.
  if (HasCaption) {
    MargArray[MarginLeft] = MargArray[MarginRight] = 0;
  } else {
    for (PropIndices m : {MarginLeft, MarginRight}) MargArray[m] = SideMargin(MargArray[m]);
    if (FloatLR == AlignmentType::ALeft || FloatLR == AlignmentType::ARight) {
      for (PropIndices m : {MarginLeft, MarginRight})
        if (MargArray[m] == 0) MargArray[m] = HSpace;
      for (PropIndices m : {MarginTop, MarginBottom})
        if (MargArray[m] == 0) MargArray[m] = VSpace;
    }
  }
  // Background: BGCOLOR unless the style gave a colour; the grid paints it under the cells
  // unless a picture covers the block.
  if (static_cast<TColor>(MargArray[BackgroundColor]) == clNone && BkGnd) MargArray[BackgroundColor] = static_cast<int>(BkColor);
  TColor bk = static_cast<TColor>(MargArray[BackgroundColor]);
  if (Table && bk != clNone && !BGImage) {
    Table->BkGnd = true;
    Table->BkColor = bk;
  }
  if (!Table) return std::max(0, AWidth);
  const int leftSide = ClampLength(static_cast<std::int64_t>(MargArray[MarginLeft]) + MargArray[PaddingLeft] +
                                   MargArray[BorderLeftWidth]);
  const int rightSide = ClampLength(static_cast<std::int64_t>(MargArray[MarginRight]) + MargArray[PaddingRight] +
                                    MargArray[BorderRightWidth]);
  if (!HasCaption) Table->tblWidthAttr = 0;
  int width;
  if (HasCaption) width = Table->tblWidthAttr;
  else if (WidthAttr < 1) width = WidthFromContent(Canvas, ClampLength(static_cast<std::int64_t>(AWidth) - leftSide - rightSide));
  else width = WidthFromAttr(Canvas, AWidth, TableMaxLength, leftSide, rightSide);
  MargArray[Width] = width;
  std::int64_t outer = static_cast<std::int64_t>(width) + leftSide + rightSide;
  if (MargArray[MarginLeft] == 0 && MargArray[MarginRight] == 0 && outer < AWidth) {
    if (Justify == JustifyType::Centered) MargArray[MarginLeft] = ClampLength((AWidth - outer) / 2);
    else if (Justify == JustifyType::Right) MargArray[MarginLeft] = ClampLength(AWidth - outer);
  }
  return width;
}

int TTableBlock::FindWidth1(TCanvas& Canvas, int AWidth, int ExtMarg) {
  for (PropIndices m : {MarginTop, MarginRight, MarginBottom, MarginLeft}) MargArray[m] = 0;
  if (!Table) return 0;
  const int leftSide = ClampLength(static_cast<std::int64_t>(MargArray[PaddingLeft]) + MargArray[BorderLeftWidth]);
  const int rightSide = ClampLength(static_cast<std::int64_t>(MargArray[PaddingRight]) + MargArray[BorderRightWidth]);
  // NB: the width a caption block imposed at the last layout does not count now (it would
  // keep the table from ever growing narrower).
  Table->tblWidthAttr = 0;
  int width;
  if (WidthAttr < 1) {
    width = WidthFromContent(Canvas, ClampLength(static_cast<std::int64_t>(AWidth) - leftSide - rightSide));
  } else {
    width = WidthFromAttr(Canvas, AWidth, ClampLength(static_cast<std::int64_t>(AWidth) - ExtMarg), leftSide, rightSide);
  }
  Table->tblWidthAttr = width;
  return ClampLength(static_cast<std::int64_t>(width) + leftSide + rightSide);
}

void TTableBlock::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  int tmpWidth = 0;
  if (WidthAttr > 0 && !AsPercent) {
    std::int64_t inner = static_cast<std::int64_t>(WidthAttr) - MargArray[BorderLeftWidth] - MargArray[BorderRightWidth] -
                         MargArray[PaddingLeft] - MargArray[PaddingRight];
    tmpWidth = ClampLength(std::max<std::int64_t>(0, inner));
  }
  if (Table) Table->tblWidthAttr = tmpWidth;
  TBlock::MinMaxWidth(Canvas, Min, Max);
  if (tmpWidth > 0) {
    Min = std::max(Min, tmpWidth);
    Max = Min;
  }
}

int TTableBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                           IndentManager& IMgr, int& MaxWidth, int& Curs) {
  TableIndent = 0;
  if (Table && !Table->Float) {
    // A table beside floats is narrowed to the room between them at its top.
    int left = std::max(X, IMgr.LeftIndent(Y));
    TableIndent = left - X;
    AWidth = ClampLength(std::min<std::int64_t>(static_cast<std::int64_t>(X) + AWidth, IMgr.RightSide(Y)) - left);
    X = left;
  }
  return TBlock::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}

int TTableBlock::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  return TBlock::Draw1(Canvas, ARect, IMgr, X + TableIndent, XRef, YRef);
}

void TTableBlock::AddSectionsToList() {
  if (Table) ParentSectionList->PositionList.push_back(Table);
}

// The raised 3-D frame of BORDER, Border pixels wide, just outside the padding box; any other
// border is the block's own.
void TTableBlock::DrawBlockBorder(TCanvas& Canvas, const TRect& ORect, const TRect& IRect) {
  if (!TableBorder || !Table) {
    TBlock::DrawBlockBorder(Canvas, ORect, IRect);
    return;
  }
  TSectionList& doc = *ParentSectionList;
  if (Table->BorderColorLight == DefaultBorderLight && Table->BorderColorDark == DefaultBorderDark)
    RaisedRect(doc, Canvas, IRect.Left - 1, IRect.Top - 1, IRect.Right, IRect.Bottom, true, Table->Border);
  else
    RaisedRectColor(doc, Canvas, IRect.Left - 1, IRect.Top - 1, IRect.Right, IRect.Bottom, Table->BorderColorLight,
                    Table->BorderColorDark, true, Table->Border);
}

// ---- TTableAndCaptionBlock ------------------------------------------------------------------

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell,
                                             TAttributeList* Attributes, TTableBlock* ATableBlock)
    : TBlock(Master, Prop, AnOwnerCell, Attributes), TableBlock(ATableBlock) {
  if (TableBlock) Justify = TableBlock->Justify;
  if (Attributes) {
    bool propFloats = PropertiesFloat(Prop);
    for (const auto& item : *Attributes)
      if (item->Which == Symb::AlignSy) ReadAlign(*item, propFloats, Justify, FloatLR);
    TableID = Attributes->GetID();
  }
  if (TableBlock) {
    MargArray[MarginTop] = TableBlock->MargArray[MarginTop];
    MargArray[MarginBottom] = TableBlock->MargArray[MarginBottom];
  }
  TagClass = u"TableAndCaption.";
}

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* AMasterList, const TTableAndCaptionBlock& T)
    : TBlock(AMasterList, T), TopCaption(T.TopCaption), TableID(T.TableID) {
  // The copy's content holds the caption and the table block in the original's order.
  std::vector<TBlock*> blocks;
  for (const auto& item : *MyCell)
    if (auto* b = dynamic_cast<TBlock*>(item.get())) blocks.push_back(b);
  for (TBlock* b : blocks) {
    if (auto* tb = dynamic_cast<TTableBlock*>(b); tb && !TableBlock) TableBlock = tb;
    else if (!FCaptionBlock) FCaptionBlock = b;
  }
}

void TTableAndCaptionBlock::SetCaptionBlock(TBlock* CB) {
  FCaptionBlock = CB;
  if (TableBlock) TableBlock->HasCaption = true;
}

void TTableAndCaptionBlock::CancelUsage() {
  if (!TableID.empty() && TableBlock) ParentSectionList->IDNameList.AddObject(TableID, TableBlock);
}

std::unique_ptr<TSectionBase> TTableAndCaptionBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TTableAndCaptionBlock>(AMasterList, *this);
}

int TTableAndCaptionBlock::FindDocPos(int SourcePos, bool Prev) {
  TSectionBase* order[2] = {FCaptionBlock, TableBlock};
  if (Prev) std::swap(order[0], order[1]);
  for (TSectionBase* s : order) {
    if (!s) continue;
    int pos = s->FindDocPos(SourcePos, Prev);
    if (pos >= 0) return pos;
  }
  return -1;
}


void TTableAndCaptionBlock::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  int tMin = 0, tMax = 0, cMin = 0, cMax = 0;
  if (TableBlock) TableBlock->MinMaxWidth(Canvas, tMin, tMax);
  if (FCaptionBlock) FCaptionBlock->MinMaxWidth(Canvas, cMin, cMax);
  Min = std::max(tMin, cMin);
  Max = std::max(tMax, cMin);
}

int TTableAndCaptionBlock::FindWidth(TCanvas& Canvas, int AWidth, int, int) {
  // The caption block has no frame of its own: border, paddings and background belong to the
  // table block. The table block does not float inside it (the caption block floats instead).
  BorderStyle = BorderStyleType::bssNone;
  for (PropIndices p : {PaddingTop, PaddingRight, PaddingBottom, PaddingLeft, BorderTopWidth, BorderRightWidth,
                        BorderBottomWidth, BorderLeftWidth})
    MargArray[p] = 0;
  MargArray[BackgroundColor] = static_cast<int>(clNone);
  for (PropIndices m : {MarginLeft, MarginRight}) MargArray[m] = SideMargin(MargArray[m]);
  if (!TableBlock) return std::max(0, AWidth);
  TableBlock->FloatLR = AlignmentType::ANone;
  if (TableBlock->Table) TableBlock->Table->Float = false;
  int w = TableBlock->FindWidth1(Canvas, AWidth,
                                 ClampLength(static_cast<std::int64_t>(MargArray[MarginLeft]) + MargArray[MarginRight]));
  int cMin = 0, cMax = 0;
  if (FCaptionBlock) FCaptionBlock->MinMaxWidth(Canvas, cMin, cMax);
  int width = std::max(w, cMin);
  MargArray[Width] = width;
  if (width < AWidth && MargArray[MarginLeft] == 0 && MargArray[MarginRight] == 0) {
    if (Justify == JustifyType::Centered) MargArray[MarginLeft] = (AWidth - width) / 2;
    else if (Justify == JustifyType::Right) MargArray[MarginLeft] = AWidth - width;
  }
  TableBlock->Justify = JustifyType::Centered;
  return width;
}

}  // namespace engine
