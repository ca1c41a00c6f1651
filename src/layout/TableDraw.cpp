// Painting tables: rows inside the clip rectangle, each cell's background, content (clipped to
// the cell) and frame; on paper the rows' page-break rules and, for tables with header or
// footer rows, the slices that repeat them on every page.
#include <algorithm>
#include <cstdint>

#include "images/ImageTypes.h"
#include "images/TGIFImage.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "layout/TableUtil.h"
#include "layout/ThtmlTable.h"
#include "platform/Canvas.h"

namespace engine {

using namespace tablesupport;
using enum PropIndices;

namespace {

// Restores the canvas clip when the content's painting ends, also by an exception.
class TClipGuard {
 public:
  explicit TClipGuard(TCanvas& canvas) : FCanvas(canvas) { FCanvas.SaveClip(); }
  ~TClipGuard() { FCanvas.RestoreClip(); }
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;

 private:
  TCanvas& FCanvas;
};

}  // namespace

// ---- Cells ----------------------------------------------------------------------------------

void TCellObj::Draw(TCanvas& Canvas, const TRect& ARect, int X, int Y, int CellSpacing, bool Border, TColor Light,
                    TColor Dark) {
  if (!Cell) return;  // a placeholder shows nothing
  TSectionList& doc = *Cell->MasterList;
  const int yo = Y - doc.YOff;
  const TRect borderBox{X + CellSpacing, yo + CellSpacing, X + Wd, CellSpacing < 0 ? yo + CellSpacing + Ht : yo + Ht};
  const TRect padBox{borderBox.Left + BrdLeft, borderBox.Top + BrdTop, borderBox.Right - BrdRight,
                     borderBox.Bottom - BrdBottom};
  Cell->MyRect = borderBox;
  if (borderBox.Top >= ARect.Bottom) return;
  // The visible part of the padding box: from just above the clip top down.
  const int ft = std::max(padBox.Top, ARect.Top - 2);
  const int ih = std::min(padBox.Bottom - ft, ARect.Bottom - ft);
  DrawBackground(Canvas, ARect, padBox, ft, ih, Border);
  if (HasContent() && ARect.Bottom + 200 > yo && yo + Ht > -200) {
    // NB: the clip is set in logical pixels; the canvas maps it to the device (and the printer).
    TClipGuard clip(Canvas);
    Canvas.IntersectClipRect(TRect{X + CellSpacing, yo + CellSpacing, X + Wd, yo + Ht});
    Cell->Draw(Canvas, ARect, Wd - HzSpace - CellSpacing, X + PadLeft + BrdLeft + CellSpacing,
               Y + PadTop + BrdTop + YIndent, ARect.Left, 0);
  }
  Cell->DrawYY = Y;
  DrawFrame(Canvas, borderBox, padBox, X, yo, Border, Light, Dark);
}

// The picture of a background and its mask (null when it has none): a bitmap, a PNG's bitmap
// (its alpha blends) or a GIF's current frame.
static void BackgroundBitmap(TGraphic* image, TBitmap* mask, const TBitmap*& bmp, const TBitmap*& bmpMask) {
  bmp = bmpMask = nullptr;
  if (auto* b = dynamic_cast<TBitmap*>(image)) {
    bmp = b;
    bmpMask = mask;
  } else if (auto* png = dynamic_cast<TgpImage*>(image)) {
    bmp = &png->Bitmap();
  } else if (auto* gif = dynamic_cast<TGIFImage*>(image)) {
    bmp = gif->MaskedBitmap();
    bmpMask = gif->Mask();
  }
  if (bmp && bmp->Empty()) bmp = nullptr;
  if (!bmp || (bmpMask && (bmpMask->Width() != bmp->Width() || bmpMask->Height() != bmp->Height()))) bmpMask = nullptr;
}

// b repeated nx times across and ny times down.
static TBitmap Repeated(const TBitmap& b, int nx, int ny) {
  TBitmap out;
  if (!out.SetSize(b.Width() * nx, b.Height() * ny, b.PixelFormat())) return out;
  out.SetPalette(b.Palette());
  for (int y = 0; y < out.Height(); ++y) {
    const int sy = y % b.Height();
    if (b.Wide()) {
      std::uint32_t* d = out.Line32(y);
      const std::uint32_t* src = b.Line32(sy);
      for (int x = 0; x < out.Width(); ++x) d[x] = src[x % b.Width()];
    } else {
      std::uint8_t* d = out.Line8(y);
      const std::uint8_t* src = b.Line8(sy);
      for (int x = 0; x < out.Width(); ++x) d[x] = src[x % b.Width()];
    }
  }
  return out;
}

// Where the first tile of one axis starts in a box Size long, for a picture Image long.
static int TileStart(const PositionRec& p, int Size, int Image) {
  int start = 0;
  switch (p.PosType) {
    case TBackgroundPosKind::pTop:
    case TBackgroundPosKind::pLeft: start = 0; break;
    case TBackgroundPosKind::pCenter: start = Size / 2 - Image / 2; break;
    case TBackgroundPosKind::pBottom:
    case TBackgroundPosKind::pRight: start = Size - Image; break;
    case TBackgroundPosKind::pPercent: start = static_cast<int>(static_cast<std::int64_t>(Size - Image) * p.Value / 100); break;
    case TBackgroundPosKind::pDim: start = p.Value; break;
  }
  start = std::clamp(start, -Image, std::max(-Image, Size));
  if (p.RepeatD && Image > 0) start -= ((start + Image - 1) / Image) * Image;  // back to at most 0
  return start;
}

// The cell's background picture, tiled over the visible part of its padding box. Tiny
// pictures are first repeated into a tile of at least 64 pixels each way along the axes they
// repeat on, so that a screen takes a bounded number of draws; the tile is kept until the
// next layout finds the picture again.
void TCellObj::DrawBackgroundImage(TCanvas& Canvas, const TRect& PadBox, int FT, int IH) {
  // Still awaited, or it came to nothing since the layout (a late picture that failed): the
  // cell shows its colour only. The picture itself goes at the next layout.
  if (BGImage->Missing || IsBrokenImage(*BGImage)) return;
  const TBitmap *bmp = nullptr, *mask = nullptr;
  BackgroundBitmap(BGImage->Image, BGImage->Mask, bmp, mask);
  if (!bmp) return;
  const bool rx = PRec[0].RepeatD, ry = PRec[1].RepeatD;
  if (NeedDoImageStuff || !TiledImage) {
    int nx = rx ? std::max(1, 64 / bmp->Width()) : 1, ny = ry ? std::max(1, 64 / bmp->Height()) : 1;
    TiledImage = std::make_unique<TBitmap>(Repeated(*bmp, nx, ny));
    TiledMask = mask ? std::make_unique<TBitmap>(Repeated(*mask, nx, ny)) : nullptr;
    NeedDoImageStuff = false;
  }
  const TBitmap& tile = *TiledImage;
  if (tile.Empty()) return;
  const int iw = PadBox.Width(), ih = PadBox.Height();
  const int tw = tile.Width(), th = tile.Height();
  const TRect visible{PadBox.Left, FT, PadBox.Right, FT + IH};
  TClipGuard clip(Canvas);
  Canvas.IntersectClipRect(visible);
  const int x0 = TileStart(PRec[0], iw, bmp->Width()), y0 = TileStart(PRec[1], ih, bmp->Height());
  for (int y = y0; y < ih && (ry || y == y0); y += th) {
    if (PadBox.Top + y + th <= visible.Top) continue;
    if (PadBox.Top + y >= visible.Bottom) break;
    for (int x = x0; x < iw && (rx || x == x0); x += tw) {
      TRect dest{PadBox.Left + x, PadBox.Top + y, PadBox.Left + x + tw, PadBox.Top + y + th};
      if (TiledMask) Canvas.StretchDrawMasked(dest, tile, TRect{0, 0, tw, th}, *TiledMask);
      else Canvas.StretchDraw(dest, tile, TRect{0, 0, tw, th});
    }
  }
}

// The background colour over the visible padding box, then the picture over it. A cell framed
// by the table's border reaches one pixel left and up under the frame; a cell with its own
// border one pixel right and down under each bottom or right side that has a width.
void TCellObj::DrawBackground(TCanvas& Canvas, const TRect&, const TRect& PadBox, int FT, int IH, bool Border) {
  if (IH <= 0) return;
  if (Cell->BkGnd) {
    TRect r{PadBox.Left, FT, PadBox.Right, FT + IH};
    if (BorderStyle == BorderStyleType::bssNone) {
      if (Border) {
        --r.Left;
        --r.Top;
      }
    } else {
      if (BrdRight > 0) ++r.Right;
      if (BrdBottom > 0) ++r.Bottom;
    }
    Canvas.FillRect(r, Cell->MasterList->Context().PaletteRelative(Cell->BkColor));
  }
  if (BGImage && Cell->MasterList->ShowImages) {
    try {
      DrawBackgroundImage(Canvas, PadBox, FT, IH);
    } catch (...) {
      // A background picture that cannot be painted leaves the cell without it.
    }
  }
}

// The cell's CSS border, or in a bordered table the sunken one-pixel frame of a cell that has
// content (empty cells get none).
void TCellObj::DrawFrame(TCanvas& Canvas, const TRect& BorderBox, const TRect& PadBox, int X, int YO, bool Border,
                         TColor Light, TColor Dark) {
  TSectionList& doc = *Cell->MasterList;
  if (BorderStyle != BorderStyleType::bssNone) {
    const TColor colors[4] = {static_cast<TColor>(MargArray[BorderLeftColor]),
                              static_cast<TColor>(MargArray[BorderTopColor]),
                              static_cast<TColor>(MargArray[BorderRightColor]),
                              static_cast<TColor>(MargArray[BorderBottomColor])};
    const BorderStyleType styles[4] = {static_cast<BorderStyleType>(MargArray[BorderLeftStyle]),
                                       static_cast<BorderStyleType>(MargArray[BorderTopStyle]),
                                       static_cast<BorderStyleType>(MargArray[BorderRightStyle]),
                                       static_cast<BorderStyleType>(MargArray[BorderBottomStyle])};
    bool thinSolid = BrdLeft == 1 && BrdTop == 1 && BrdRight == 1 && BrdBottom == 1;
    for (int s = 0; s < 4; ++s)
      thinSolid = thinSolid && styles[s] == BorderStyleType::bssSolid && colors[s] == colors[0];
    if (thinSolid) Canvas.FrameRect(TRect{BorderBox.Left, BorderBox.Top, X + Wd, YO + Ht}, colors[0]);
    else DrawBorder(Canvas, BorderBox, PadBox, colors, styles, Cell->BkGnd ? Cell->BkColor : clNone, doc.Printing);
  } else if (Border && HasContent()) {
    if (Light == DefaultBorderLight && Dark == DefaultBorderDark)
      RaisedRect(doc, Canvas, BorderBox.Left, BorderBox.Top, X + Wd - 1, YO + Ht - 1, false, 1);
    else
      RaisedRectColor(doc, Canvas, BorderBox.Left, BorderBox.Top, X + Wd - 1, YO + Ht - 1, Light, Dark, false, 1);
  }
}

// ---- Rows -----------------------------------------------------------------------------------

bool TCellList::PrintRowHere(TSectionList& MasterList, const TRect& ARect, int Y, int YOffset, int Spacing) {
  const bool belowPageTop = Y - YOffset > ARect.Top;
  const int pageHeight = ARect.Bottom - ARect.Top;
  auto endPage = [&](int at) {
    if (at < MasterList.PageBottom) {
      MasterList.PageBottom = at;
      MasterList.PageShortened = true;
    }
  };
  if (BreakBefore) {
    if (belowPageTop) {
      endPage(Y + Spacing);
      return false;
    }
  } else if (KeepIntact) {
    if (belowPageTop && Y + RowSpanHeight > MasterList.PageBottom && RowSpanHeight < pageHeight) {
      endPage(Y);
      return false;
    }
    if (belowPageTop && Y + RowHeight > MasterList.PageBottom && RowHeight < pageHeight) {
      endPage(Y + Spacing);
      return false;
    }
  } else if (BreakAfter) {
    if (Y + RowHeight > ARect.Top + YOffset) endPage(Y + RowHeight + Spacing);
  }
  // A short row is not cut by the page end: it goes to the next page whole.
  if (RowSpanHeight <= 100 && Y + RowSpanHeight > MasterList.PageBottom) {
    endPage(Y);
    return false;
  }
  return true;
}

int TCellList::Draw(TCanvas& Canvas, TSectionList& MasterList, const TRect& ARect, const std::vector<int>& Widths,
                    int X, int Y, int YOffset, int CellSpacing, bool Border, TColor Light, TColor Dark, int) {
  const int next = ClampLength(static_cast<std::int64_t>(Y) + RowHeight);
  if (MasterList.Printing && !PrintRowHere(MasterList, ARect, Y, YOffset, CellSpacing / 2)) return next;
  if (RowSpanHeight + Y - YOffset >= ARect.Top && Y - YOffset < ARect.Bottom &&
      (!MasterList.Printing || Y < MasterList.PageBottom)) {
    int x = X;
    for (int i = 0; i < Count(); ++i) {
      if (Cells[i]) Cells[i]->Draw(Canvas, ARect, x, Y, CellSpacing, Border, Light, Dark);
      if (i < static_cast<int>(Widths.size())) x += Widths[i];
    }
  }
  return next;
}

// ---- The table ------------------------------------------------------------------------------

int ThtmlTable::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager&, int X, int, int) {
  TSectionList& doc = *ParentSectionList;
  TNestGuard nest(&doc);
  const int result = ClampLength(static_cast<std::int64_t>(YDraw) + SectionHeight);
  if (nest.TooDeep() || FTooDeep) return result;
  const int y = YDraw + (Float ? VSpace : 0);
  const int yo = YDraw - doc.YOff;
  if (!(yo + DrawHeight >= ARect.Top && yo < ARect.Bottom) && !doc.Printing) return result;
  if (doc.Printing && nest.Level() == 1 && HeadOrFoot && y < doc.PageBottom &&
      (doc.PrintingTable == nullptr || doc.PrintingTable == this))
    DrawTableP(Canvas, ARect, X, y);
  else
    DrawTable(Canvas, ARect, X, y);
  return result;
}

void ThtmlTable::DrawTable(TCanvas& Canvas, const TRect& ARect, int X, int Y) {
  DrawX = X + Indent;
  DrawY = Y;
  DrawRows(Canvas, ARect, 0, static_cast<int>(Rows.size()), Y);
}

// Rows [FirstRow, EndRow), the first at document Y. Rows above and below the clip are not
// visited on screen (nothing of them would be painted).
void ThtmlTable::DrawRows(TCanvas& Canvas, const TRect& ARect, int FirstRow, int EndRow, int Y) {
  TSectionList& doc = *ParentSectionList;
  FirstRow = std::max(0, FirstRow);
  if (!doc.Printing && FirstRow == 0) {
    // The rows that reach no lower than the clip's top are skipped to, by bisection.
    int first = 0, last = 0;
    RowsAtY(Y, ARect.Top + doc.YOff - 1, first, last);
    FirstRow = first;
    if (first > 0 && first < static_cast<int>(Rows.size())) Y += FRowTop[first];
  }
  for (int j = FirstRow; j < std::min(EndRow, static_cast<int>(Rows.size())); ++j) {
    if (!doc.Printing && Y - doc.YOff >= ARect.Bottom) break;
    Y = Rows[j]->Draw(Canvas, doc, ARect, Widths, DrawX, Y, doc.YOff, CellSpacing, Border > 0, BorderColorLight,
                      BorderColorDark, j);
  }
}

// ---- Printing tables with header or footer rows ---------------------------------------------

// What the next page slice is: the footer rows at the bottom of this page when there are
// any, else the header rows at the top of the next.
void ThtmlTable::NextPrintPart(int Y, int TopBorder, int BottomBorder) {
  TTablePartRec& p = *TablePartRec;
  if (FootStartRow >= 0 && FootHeight > 0) {
    p.TablePart = TablePartType::DoFoot;
    p.PartStart = Y + FootOffset;
    p.PartHeight = FootHeight + std::max(2 * CellSpacing, CellSpacing + 1) + BottomBorder;
  } else {
    p.TablePart = TablePartType::DoHead;
    p.PartStart = DrawY - TopBorder;
    p.PartHeight = TopBorder + HeaderHeight;
  }
}

// The rows down to the page's end; the page breaks there and the next slice is the footer or
// the header.
void ThtmlTable::DrawBodyAndBreak(TCanvas& Canvas, const TRect& ARect, int Y, int TopBorder, int BottomBorder) {
  DrawRows(Canvas, ARect, 0, static_cast<int>(Rows.size()), Y);
  BodyBreak = ParentSectionList->PageBottom;
  NextPrintPart(Y, TopBorder, BottomBorder);
}

// The table is printed across pages in slices that the viewer's print loop asks for through
// the part record; the viewer finds the record through the document's PrintingTable.
void ThtmlTable::DrawTableP(TCanvas& Canvas, const TRect& ARect, int X, int Y) {
  DrawX = X + Indent;
  DrawY = Y;
  if (!TablePartRec) TablePartRec = std::make_unique<TTablePartRec>();
  int topBorder = 0, bottomBorder = 0;
  if (auto* block = dynamic_cast<TTableBlock*>(MyBlock)) {
    if (block->TableBorder) {
      topBorder = bottomBorder = Border;
    } else {
      topBorder = block->MargArray[BorderTopWidth];
      bottomBorder = block->MargArray[BorderBottomWidth];
    }
  }
  DrawPartState(Canvas, ARect, Y, topBorder, bottomBorder);
}

void ThtmlTable::DrawPartState(TCanvas& Canvas, const TRect& ARect, int Y, int TopBorder, int BottomBorder) {
  TSectionList& doc = *ParentSectionList;
  TTablePartRec& p = *TablePartRec;
  const int n = static_cast<int>(Rows.size());
  const bool fits = static_cast<std::int64_t>(Y) + TableHeight + BottomBorder < doc.PageBottom;
  switch (p.TablePart) {
    case TablePartType::Normal: {
      doc.PrintingTable = this;
      if (static_cast<std::int64_t>(doc.PageBottom) - Y >= static_cast<std::int64_t>(TableHeight) + BottomBorder) {
        DrawRows(Canvas, ARect, 0, n, Y);
        doc.PrintingTable = nullptr;
        return;
      }
      // Too little room even for the header, the footer and the first body row: the table
      // starts on the next page (when that much fits on a page at all).
      int firstBody = 0;
      for (const auto& row : Rows)
        if (row->RowType == TRowType::TBody) {
          firstBody = row->RowHeight;
          break;
        }
      std::int64_t start = static_cast<std::int64_t>(HeaderHeight) + FootHeight + firstBody;
      if (doc.PageBottom - Y < start && Y - doc.YOff > ARect.Top && start < ARect.Bottom - ARect.Top) {
        int at = Y + CellSpacing / 2;
        if (at < doc.PageBottom) doc.PageBottom = at;
        doc.PageShortened = true;
        return;
      }
      doc.PageBottom -= FootHeight + CellSpacing + BottomBorder + 5;
      DrawBodyAndBreak(Canvas, ARect, Y, TopBorder, BottomBorder);
      return;
    }
    case TablePartType::DoHead:
      DrawRows(Canvas, ARect, 0, HeaderRowCount, Y);
      p.TablePart = TablePartType::DoBody1;
      p.PartStart = BodyBreak - 1;
      p.FootHeight = std::max(CellSpacing, 1) + FootHeight + BottomBorder;
      return;
    case TablePartType::DoBody1:
      if (fits) {
        DrawRows(Canvas, ARect, 0, n, Y);
        p.TablePart = TablePartType::Normal;
        return;
      }
      doc.PageBottom = doc.PageBottom - p.FootHeight + std::max(CellSpacing, 1) - BottomBorder;
      DrawBodyAndBreak(Canvas, ARect, Y, TopBorder, BottomBorder);
      return;
    case TablePartType::DoBody2:
      if (fits) {
        DrawRows(Canvas, ARect, 0, n, Y);
        p.TablePart = TablePartType::Normal;
        doc.PrintingTable = nullptr;
        return;
      }
      DrawBodyAndBreak(Canvas, ARect, Y, TopBorder, BottomBorder);
      return;
    case TablePartType::DoBody3: return;
    case TablePartType::DoFoot:
      if (FootStartRow >= 0) DrawRows(Canvas, ARect, FootStartRow, n, p.PartStart);
      if (HeaderRowCount > 0) {
        p.TablePart = TablePartType::DoHead;
        p.PartStart = DrawY - TopBorder;
        p.PartHeight = TopBorder + HeaderHeight;
      } else {
        p.TablePart = TablePartType::DoBody3;
        p.PartStart = BodyBreak - 1;
        p.FootHeight = std::max(CellSpacing, 1) + FootHeight;
      }
      return;
  }
}

}  // namespace engine
