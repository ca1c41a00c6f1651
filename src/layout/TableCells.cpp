// Table cells and rows: what they take from their attributes and style, the values a cell
// inherits from its row and table, the final layout of a cell's content, and print copies.
#include <algorithm>

#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "layout/ThtmlTable.h"
#include "platform/Bitmap.h"
#include "styles/TProperties.h"

namespace engine {

using namespace tablesupport;
using enum PropIndices;

// ---- TCellObj -------------------------------------------------------------------------------

TCellObj::TCellObj(TSectionList* Master, AlignmentType AVAlign, TAttributeList* Attr, TProperties* Prop)
    : VAlign(AVAlign), Cell(std::make_unique<TCellObjCell>(Master, Prop ? Prop->PropTag : std::u16string(u"td"))) {
  // The title is set only when the style gives a non-empty one, and it is stored as UTF-8.
  if (Prop && !Prop->PropTitle.empty()) Cell->EditLink().Title = WideToMultiByte(CP_UTF8, Prop->PropTitle);
  // Paddings not given take the table's (see InitializeCell).
  PadTop = PadRight = PadBottom = PadLeft = -1;
  std::u16string bkImageName;
  // Attributes are read before properties, so any width, height, colour or background image the
  // style gives replaces the one from the attribute.
  if (Attr) ReadAttributes(*Attr, bkImageName);
  if (Prop) ReadProperties(*Prop, bkImageName);
  if (!bkImageName.empty()) {
    // The background position comes from the style when there is one; a cell without properties
    // tiles its picture from the top-left.
    BGImage = TImageObj::SimpleCreate(Master, bkImageName);
    if (Prop) Prop->GetBackgroundPos(EmSize, ExSize, PRec);
    else PRec = TiledFromTopLeft();
  }
}

// A slot covered by another cell's span: ColSpan 0 marks it as covered, and the cell has no
// content. The draw code skips any cell without content.
std::unique_ptr<TCellObj> TCellObj::Placeholder(int ARowSpan) {
  std::unique_ptr<TCellObj> p(new TCellObj());
  p->ColSpan = 0;
  p->RowSpan = ARowSpan;
  p->VAlign = AlignmentType::ATop;
  return p;
}

void TCellObj::ReadAttributes(TAttributeList& Attr, std::u16string& BkImageName) {
  for (const auto& item : Attr) {
    const TAttribute& a = *item;
    switch (a.Which) {
      case Symb::HRefSy: Cell->EditLink().Url = a.Name; break;
      case Symb::TargetSy: Cell->EditLink().Target = a.Name; break;
      case Symb::BGColorSy: {
        TColor c;
        if (AttrColor(Cell->MasterList->Context(), a, c)) {
          Cell->BkGnd = true;
          Cell->BkColor = c;
        }
        break;
      }
      case Symb::BackgroundSy: BkImageName = AttrText(a); break;
      case Symb::ColSpanSy:
        // Values below 2 leave the span at its default. Larger ones are capped, for example at
        // TableMaxColSpan.
        if (a.Value >= 2) ColSpan = std::min(a.Value, TableMaxColSpan);
        break;
      case Symb::RowSpanSy:
        if (a.Value >= 2) RowSpan = std::min(a.Value, TableMaxRowSpan);
        break;
      case Symb::WidthSy:
        if (AttrPercent(a)) {
          if (a.Value >= 1 && a.Value <= 100) {
            // A percentage width is kept in tenths of a percent, so 50% becomes 500. A value
            // outside 1 to 100 is ignored.
            WidthAttr = a.Value * 10;
            AsPercent = true;
          }
        } else if (a.Value >= 1) {
          WidthAttr = std::min(a.Value, TableMaxLength);
        }
        break;
      case Symb::HeightSy:
        // A percentage height is clamped to 0..100. An absolute height is capped at
        // TableMaxLength.
        if (AttrPercent(a)) SpecHtPercent = std::clamp(a.Value, 0, 100);
        else SpecHt = std::min(a.Value, TableMaxLength);
        break;
      default: break;
    }
  }
}

void TCellObj::ReadProperties(TProperties& Prop, std::u16string& BkImageName) {
  using enum AlignmentType;
  AlignmentType align;
  // Only top, middle or bottom from the style replace the alignment given to the constructor;
  // other values leave it as it is.
  if (Prop.GetVertAlign(align) && (align == ATop || align == AMiddle || align == ABottom)) VAlign = align;
  EmSize = Prop.EmSize;
  ExSize = Prop.ExSize;
  BorderStyle = Prop.GetBorderStyle();
  TVMarginArray specified;
  Prop.GetVMarginArray(specified);
  int autoCount = 0;
  // With a base of 100, a percentage converts to its own number: 40% gives 40.
  ConvMargArray(Prop.Context(), specified, 100, 0, EmSize, ExSize, BorderStyle, autoCount, MargArray);
  // Against a base of 100 a percentage width converts to its own number.
  if (MargArray[Width] > 0) {
    // A width counts as a percentage only when its specified text contains '%'.
    bool percentage = specified[Width].IsString() && specified[Width].Str().find(u'%') != std::u16string::npos;
    if (!percentage) {
      WidthAttr = std::min(MargArray[Width], TableMaxLength);
      AsPercent = false;
    } else if (MargArray[Width] < 100) {
      WidthAttr = MargArray[Width] * 10;
      AsPercent = true;
    }
  }
  if (MargArray[Height] > 0) SpecHt = std::min(MargArray[Height], TableMaxLength);
  TColor bk = Prop.GetBackgroundColor();
  if (bk != clNone) {
    Cell->BkGnd = true;
    Cell->BkColor = bk;
  }
  std::u16string image;
  if (Prop.GetBackgroundImage(image) && !image.empty()) BkImageName = image;
  // A padding given as a percentage, or not at all, comes back negative: the table's padding.
  ConvMargArrayForCellPadding(Prop.Context(), specified, EmSize, ExSize, MargArray);
  PadTop = MargArray[PaddingTop];
  PadRight = MargArray[PaddingRight];
  PadBottom = MargArray[PaddingBottom];
  PadLeft = MargArray[PaddingLeft];
  // Border widths are taken only when the style has a border. Otherwise they stay as they are, and
  // InitializeCell may later raise them to 1.
  if (BorderStyle != BorderStyleType::bssNone) {
    BrdTop = ClampEdge(MargArray[BorderTopWidth]);
    BrdRight = ClampEdge(MargArray[BorderRightWidth]);
    BrdBottom = ClampEdge(MargArray[BorderBottomWidth]);
    BrdLeft = ClampEdge(MargArray[BorderLeftWidth]);
  }
  // These flags are merged into the row's own flags when TCellList::Add receives the cell.
  Prop.GetPageBreaks(BreakBefore, BreakAfter, KeepIntact);
}

TCellObj::TCellObj(TSectionList* AMasterList, const TCellObj& T)
    : ColSpan(T.ColSpan), RowSpan(T.RowSpan), Wd(T.Wd), Ht(T.Ht), VSize(T.VSize), SpecHt(T.SpecHt),
      SpecHtPercent(T.SpecHtPercent), YIndent(T.YIndent), VAlign(T.VAlign), WidthAttr(T.WidthAttr),
      AsPercent(T.AsPercent), EmSize(T.EmSize), ExSize(T.ExSize), PRec(T.PRec), PadTop(T.PadTop),
      PadRight(T.PadRight), PadBottom(T.PadBottom), PadLeft(T.PadLeft), BrdTop(T.BrdTop), BrdRight(T.BrdRight),
      BrdBottom(T.BrdBottom), BrdLeft(T.BrdLeft), HzSpace(T.HzSpace), VrSpace(T.VrSpace), BorderStyle(T.BorderStyle),
      MargArray(T.MargArray), NoMask(T.NoMask), BreakBefore(T.BreakBefore),
      BreakAfter(T.BreakAfter), KeepIntact(T.KeepIntact) {
  // A copy of a placeholder gets no content either.
  if (!T.Cell) return;
  Cell = std::make_unique<TCellObjCell>(AMasterList, T.Cell->OwnersTag);
  Cell->CopyItemsFrom(AMasterList, *T.Cell);
  if (T.Cell->Link) Cell->Link = std::make_unique<TCellObjCell::TCellLink>(*T.Cell->Link);
  // Background colour and picture are copied only when table backgrounds are printed. Otherwise
  // the copy keeps the defaults.
  if (AMasterList->PrintTableBackground) {
    Cell->BkGnd = T.Cell->BkGnd;
    Cell->BkColor = T.Cell->BkColor;
    if (T.BGImage) {
      std::unique_ptr<TFloatingObj> copy = T.BGImage->CreateCopy(AMasterList);
      // Ownership passes from the generic copy into BGImage.
      BGImage.reset(static_cast<TImageObj*>(copy.release()));
    }
  }
}

TCellObj::~TCellObj() = default;

void TCellObj::InitializeCell(int TablePadding, const std::u16string& BkImageName, const PtPositionRec& APRec,
                              bool Border) {
  // A negative padding, meaning none was given or it was a percentage, takes the table's padding;
  // an explicit one is clamped. For example, -1 with TablePadding 2 becomes 2.
  for (int* pad : {&PadTop, &PadRight, &PadBottom, &PadLeft}) *pad = *pad < 0 ? TablePadding : ClampEdge(*pad);
  // In a bordered table, a cell without its own CSS border gets at least 1 pixel per side, room
  // for the sunken frame.
  if (Border && BorderStyle == BorderStyleType::bssNone)
    for (int* brd : {&BrdTop, &BrdRight, &BrdBottom, &BrdLeft}) *brd = std::max(1, *brd);
  // These insets are subtracted from Wd and Ht when DrawLogic2 lays out and places the content.
  HzSpace = PadLeft + BrdLeft + BrdRight + PadRight;
  VrSpace = PadTop + BrdTop + BrdBottom + PadBottom;
  // The table's background picture is used only by a cell that has content and no picture of its
  // own.
  if (!BkImageName.empty() && !BGImage && Cell) {
    BGImage = TImageObj::SimpleCreate(Cell->MasterList, BkImageName);
    PRec = APRec;
  }
}

void TCellObj::DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs) {
  if (!HasContent()) return;
  // tmp is the spare height. For example, Ht 100, VSize 40, VrSpace 10 and spacing 2 give 48, so a
  // middle-aligned cell gets YIndent 24.
  int tmp = Ht - VSize - (VrSpace + CellSpacing);
  switch (VAlign) {
    case AlignmentType::ATop: YIndent = 0; break;
    case AlignmentType::AMiddle: YIndent = tmp / 2; break;
    // Baseline alignment is placed like bottom alignment.
    case AlignmentType::ABaseline:
    case AlignmentType::ABottom: YIndent = tmp; break;
    default: break;
  }
  int height = Ht - VrSpace - CellSpacing;
  int scrollWidth = 0;
  // The content starts below the top padding, border, spacing and YIndent. Its width is the cell
  // width less the horizontal insets and the spacing.
  Cell->DoLogic(Canvas, Y + PadTop + BrdTop + CellSpacing + YIndent, Wd - HzSpace - CellSpacing, height, height,
                scrollWidth, Curs);
  TSectionList* doc = Cell->MasterList;
  if (BGImage && doc && doc->ShowImages) {
    BGImage->DrawLogic(doc, Canvas, nullptr, 100, 0);
    // A broken picture is dropped. A good one sets NeedDoImageStuff so that the next draw rebuilds
    // its tile.
    if (IsBrokenImage(*BGImage)) {
      BGImage.reset();
    } else {
      BGImage->ImageKnown = true;
      NeedDoImageStuff = true;
    }
  }
}

// ---- TCellList ------------------------------------------------------------------------------

TCellList::TCellList(TAttributeList* Attr, TProperties* Prop) {
  // NB: colours are read in the document's context, which comes with the properties.
  if (Attr) {
    for (const auto& item : *Attr) {
      const TAttribute& a = *item;
      switch (a.Which) {
        case Symb::BGColorSy: {
          TColor c;
          // A colour attribute counts only when properties are given, since the colour context
          // comes from them.
          if (Prop && AttrColor(Prop->Context(), a, c)) {
            BkGnd = true;
            BkColor = c;
          }
          break;
        }
        case Symb::BackgroundSy:
          BkImage = AttrText(a);
          // A background attribute always tiles from the top-left. A style picture read below
          // replaces both the name and the position.
          APRec = TiledFromTopLeft();
          break;
        case Symb::HeightSy:
          // Row heights follow the same rules as cell heights; Add passes them on to each cell.
          if (AttrPercent(a)) SpecRowHeightPercent = std::clamp(a.Value, 0, 100);
          else SpecRowHeight = std::min(a.Value, TableMaxLength);
          break;
        default: break;
      }
    }
  }
  // Style values are applied after attributes and override them.
  if (Prop) {
    TColor bk = Prop->GetBackgroundColor();
    if (bk != clNone) {
      BkGnd = true;
      BkColor = bk;
    }
    std::u16string image;
    if (Prop->GetBackgroundImage(image) && !image.empty()) {
      BkImage = image;
      Prop->GetBackgroundPos(Prop->EmSize, Prop->ExSize, APRec);
    }
    Prop->GetPageBreaks(BreakBefore, BreakAfter, KeepIntact);
  }
}

TCellList::TCellList(TSectionList* AMasterList, const TCellList& T)
    : RowHeight(T.RowHeight), SpecRowHeight(T.SpecRowHeight), SpecRowHeightPercent(T.SpecRowHeightPercent),
      RowSpanHeight(T.RowSpanHeight), BkImage(T.BkImage), APRec(T.APRec), BreakBefore(T.BreakBefore),
      BreakAfter(T.BreakAfter), KeepIntact(T.KeepIntact), RowType(T.RowType) {
  // As with cells, the row's colour survives into the print copy only when table backgrounds are
  // printed.
  if (AMasterList->PrintTableBackground) {
    BkGnd = T.BkGnd;
    BkColor = T.BkColor;
  }
  Cells.reserve(T.Cells.size());
  // Null slots stay null in the copy, so the index of each later cell is kept.
  for (const auto& c : T.Cells) Cells.push_back(c ? std::make_unique<TCellObj>(AMasterList, *c) : nullptr);
}

TCellList::~TCellList() = default;

void TCellList::Add(std::unique_ptr<TCellObj> CellObj) {
  if (CellObj) {
    // The row breaks or keeps intact if any of its cells asks for it.
    BreakBefore = BreakBefore || CellObj->BreakBefore;
    BreakAfter = BreakAfter || CellObj->BreakAfter;
    KeepIntact = KeepIntact || CellObj->KeepIntact;
    // The row's height is a minimum for each cell. An absolute row height takes precedence over a
    // percentage one, which is used only when there is no absolute height.
    if (SpecRowHeight > 0) CellObj->SpecHt = std::max(SpecRowHeight, CellObj->SpecHt);
    else if (SpecRowHeightPercent > 0) CellObj->SpecHtPercent = std::max(SpecRowHeightPercent, CellObj->SpecHtPercent);
  }
  // Null cells are stored too, keeping the slot's index.
  Cells.push_back(std::move(CellObj));
}

void TCellList::InitializeRow() {
  // The row colour fills only cells that have content and no background of their own, so it must
  // run after all cells are added.
  if (!BkGnd) return;
  for (auto& c : Cells) {
    if (c && c->Cell && !c->Cell->BkGnd) {
      c->Cell->BkGnd = true;
      c->Cell->BkColor = BkColor;
    }
  }
}

void TCellList::DrawLogic2(TCanvas& Canvas, int Y, int CellSpacing, int& Curs) {
  // Each non-null cell does its own content layout at the row's Y. Null slots are skipped.
  for (auto& c : Cells)
    if (c) c->DrawLogic2(Canvas, Y, CellSpacing, Curs);
}

}  // namespace engine
