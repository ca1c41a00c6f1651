// Painting blocks: page breaks when printing, the background colour and tiled image, the
// content in z order, the border.

#include <algorithm>
#include <climits>
#include <cstring>

#include "images/ImageTypes.h"
#include "images/TGIFImage.h"
#include "images/ThtBitmap.h"
#include "layout/IndentManager.h"
#include "layout/TBlock.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"

namespace engine {

using P = PropIndices;
using enum AlignmentType;
using enum PositionType;

namespace {

// How far beyond its laid-out extent a block's paint may reach (text overhang, list markers).
constexpr int PaintSlack = 60;

// The picture behind a graphic: its pixels and its mask (set = transparent), if any.
struct TPicture {
  const TBitmap* Pixels = nullptr;
  const TBitmap* Mask = nullptr;
  TBitmap AlphaMask;  // made from the alpha channel of a 32-bit picture
};

void FindPicture(TGraphic* Graphic, TBitmap* ObjMask, TPicture& Pic) {
  if (auto* gif = dynamic_cast<TGIFImage*>(Graphic)) {
    Pic.Pixels = gif->MaskedBitmap();
    Pic.Mask = gif->Mask();
  } else if (auto* png = dynamic_cast<TgpImage*>(Graphic)) {
    Pic.Pixels = &png->Bitmap();
  } else if (auto* masked = dynamic_cast<ThtBitmap*>(Graphic)) {
    Pic.Pixels = masked;
    if (masked->htTransparent && !masked->htMask.Empty()) Pic.Mask = &masked->htMask;
    else Pic.Mask = ObjMask;
  } else if (auto* plain = dynamic_cast<TBitmap*>(Graphic)) {
    Pic.Pixels = plain;
    Pic.Mask = ObjMask;
  }
  if (Pic.Pixels == nullptr) return;
  // NB: a tile is opaque or transparent per pixel; a pixel of a 32-bit picture is
  // transparent when it is less than half opaque.
  if (Pic.Mask == nullptr && Pic.Pixels->PixelFormat() == TPixelFormat::pf32bit &&
      Pic.AlphaMask.SetSize(Pic.Pixels->Width(), Pic.Pixels->Height(), TPixelFormat::pf1bit)) {
    for (int y = 0; y < Pic.Pixels->Height(); ++y) {
      const std::uint32_t* in = Pic.Pixels->Line32(y);
      std::uint8_t* out = Pic.AlphaMask.Line8(y);
      for (int x = 0; x < Pic.Pixels->Width(); ++x) out[x] = (in[x] >> 24) < 128 ? 1 : 0;
    }
    Pic.Mask = &Pic.AlphaMask;
  }
  if (Pic.Mask != nullptr &&
      (Pic.Mask->Width() != Pic.Pixels->Width() || Pic.Mask->Height() != Pic.Pixels->Height()))
    Pic.Mask = nullptr;
}

// Where the first tile of one axis starts in a box of size Box for a picture of size Img.
int FirstTile(const PositionRec& Pos, int Box, int Img) {
  long long start = 0;
  switch (Pos.PosType) {
    case TBackgroundPosKind::pTop:
    case TBackgroundPosKind::pLeft: start = 0; break;
    case TBackgroundPosKind::pCenter: start = Box / 2 - Img / 2; break;
    case TBackgroundPosKind::pBottom:
    case TBackgroundPosKind::pRight: start = Box - Img; break;
    case TBackgroundPosKind::pPercent: start = static_cast<long long>(Box - Img) * Pos.Value / 100; break;
    case TBackgroundPosKind::pDim: start = Pos.Value; break;
  }
  start = std::clamp<long long>(start, -Img, Box);
  if (Pos.RepeatD && start > 0) start -= (start + Img - 1) / Img * Img;
  return static_cast<int>(start);
}

// Pic stretched along the axes that repeat when it is one pixel thin there, so that a box is
// covered by few tiles.
bool Enlarge(const TPicture& Pic, bool RepeatX, bool RepeatY, int IW, int IH, TBitmap& Pixels, TBitmap& Mask) {
  int w = Pic.Pixels->Width(), h = Pic.Pixels->Height();
  int nw = w == 1 && RepeatX ? IW : w, nh = h == 1 && RepeatY ? IH : h;
  if (nw == w && nh == h) return false;
  if (!Pixels.SetSize(nw, nh, TPixelFormat::pf24bit)) return false;
  if (Pic.Mask != nullptr && !Mask.SetSize(nw, nh, TPixelFormat::pf1bit)) return false;
  for (int y = 0; y < nh; ++y) {
    std::uint32_t* out = Pixels.Line32(y);
    std::uint8_t* outMask = Pic.Mask != nullptr ? Mask.Line8(y) : nullptr;
    for (int x = 0; x < nw; ++x) {
      int sx = x * w / nw, sy = y * h / nh;
      out[x] = Pic.Pixels->PixelARGB(sx, sy) | 0xFF000000u;
      if (outMask != nullptr) outMask[x] = Pic.Mask->Line8(sy)[sx] != 0 ? 1 : 0;
    }
  }
  return true;
}

}  // namespace

bool TBlock::ImageBroken(const TImageObj& Image) {
  return Image.Image == ErrorBitmap() || (Image.Image == nullptr && !Image.Missing);
}

TColor TBlock::PaintedBackground() const {
  const TSectionList& doc = *ParentSectionList;
  if (doc.Printing && !doc.PrintTableBackground) return clNone;
  return static_cast<TColor>(MargArray[P::BackgroundColor]);
}

// ---------------------------------------------------------------------------------------------
// Draw1 and page breaks

int TBlock::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  const int result = YDraw + SectionHeight;
  if (DisplayNone) return result;
  TSectionList& doc = *ParentSectionList;
  if (doc.SkipDraw) {
    doc.SkipDraw = false;
    return result;
  }
  if (doc.Printing && Positioning != posAbsolute && PrintBreaks(ARect)) return result;
  if (Visibility == VisibilityType::viHidden) return result;
  switch (Positioning) {
    case posRelative: DrawBlock(Canvas, ARect, IMgr, X + LeftP, YDraw + TopP, XRef, YRef); break;
    case posAbsolute: DrawBlock(Canvas, ARect, IMgr, XRef + LeftP, YRef + TopP, XRef, YRef); break;
    default:
      // A block well away from the clip paints nothing: one screen of a long document costs
      // the blocks near it, not every block above and below.
      if (!doc.Printing && !PaintMoves &&
          (PaintBot + PaintSlack < ARect.Top + doc.YOff || PaintTop - PaintSlack >= ARect.Bottom + doc.YOff))
        break;
      DrawBlock(Canvas, ARect, IMgr, X, YDraw, XRef, YRef);
      break;
  }
  return result;
}

namespace {

// The document Y range an item's paint may touch; false when it may paint anywhere.
bool ItemPaintRange(const TSectionBase& item, int& top, int& bottom) {
  if (const auto* block = dynamic_cast<const TBlock*>(&item)) {
    if (block->DisplayNone) {
      top = bottom = block->YDraw;
      return true;
    }
    top = block->PaintTop;
    bottom = block->PaintBot;
    return !block->PaintMoves;
  }
  top = std::min(item.DrawTop, item.YDraw);
  bottom = std::max({item.DrawBot, item.YDraw + item.DrawHeight, item.YDraw + item.SectionHeight});
  return true;
}

// Lists shorter than this are walked whole.
constexpr std::size_t BisectFrom = 32;

}  // namespace

void TBlock::FindPaintExtent() {
  PaintTop = std::min(DrawTop, YDraw);
  PaintBot = std::max({DrawBot, ContentBot, YDraw + SectionHeight, YDraw + DrawHeight});
  PaintMoves = Positioning != posStatic || FloatLR != ANone;
  const bool bisect = DrawList.size() >= BisectFrom;
  if (!bisect) {
    PaintIndex.reset();
  } else {
    if (!PaintIndex) PaintIndex = std::make_unique<TPaintIndex>();
    PaintIndex->PaintBotUpTo.assign(DrawList.size(), 0);
    PaintIndex->PaintTopFrom.assign(DrawList.size(), 0);
  }
  int highestBot = INT_MIN;
  for (std::size_t i = 0; i < DrawList.size(); ++i) {
    int top = 0, bottom = 0;
    if (!ItemPaintRange(*DrawList[i], top, bottom)) {
      PaintMoves = true;
      top = INT_MIN;
      bottom = INT_MAX;
    }
    PaintTop = std::min(PaintTop, top);
    PaintBot = std::max(PaintBot, bottom);
    if (!bisect) continue;
    highestBot = std::max(highestBot, bottom);
    PaintIndex->PaintBotUpTo[i] = highestBot;
    PaintIndex->PaintTopFrom[i] = top;
  }
  if (bisect) {
    std::vector<int>& topFrom = PaintIndex->PaintTopFrom;
    for (std::size_t i = topFrom.size(); i-- > 1;) topFrom[i - 1] = std::min(topFrom[i - 1], topFrom[i]);
  }
  if (PaintMoves) {
    PaintTop = INT_MIN / 2;
    PaintBot = INT_MAX / 2;
  }
}

bool TBlock::PrintBreaks(const TRect& ARect) {
  TSectionList& doc = *ParentSectionList;
  const int pageTop = ARect.Top + doc.YOff;
  const int pageHeight = ARect.Bottom - ARect.Top;
  const int height = ContentBot - YDraw;  // floats too, which take no height in the flow
  const int marginEdge = YDraw + MargArray[P::MarginTop];
  // NB: a page only ever ends earlier here; a later end would lose what an earlier item
  // left for the next page.
  auto endPageAt = [&](int y) {
    if (y < doc.PageBottom) doc.PageBottom = y;
  };
  if (BreakBefore && !doc.FirstPageItem && marginEdge > pageTop) {
    endPageAt(marginEdge);
    doc.SkipDraw = true;
    return true;
  }
  if (KeepIntact && YDraw > pageTop && YDraw + height > doc.PageBottom && height < pageHeight) {
    endPageAt(marginEdge);
  } else if (BreakAfter && YDraw + height > pageTop) {
    endPageAt(YDraw + height);
  } else if (auto* tableBlock = dynamic_cast<TTableBlock*>(this); tableBlock != nullptr && tableBlock->Table) {
    const ThtmlTable& table = *tableBlock->Table;
    if (!table.HeadOrFoot) {
      if (YDraw > pageTop + pageHeight * 2 / 3 && YDraw + height > doc.PageBottom && height < pageHeight)
        endPageAt(YDraw);
    } else if (doc.TableNestLevel == 0 && doc.PrintingTable != &table) {
      std::size_t first = static_cast<std::size_t>(std::max(0, table.HeaderRowCount));
      int firstRow = first < table.Rows.size() ? table.Rows[first]->RowHeight : 0;
      int pageEnd = YDraw + table.CellSpacing / 2;
      // NB: only a table that starts below the page top moves; one whose header, footer and
      // first row never fit would otherwise end every page where it begins.
      if (pageEnd > pageTop && YDraw + table.HeaderHeight + table.FootHeight + firstRow > doc.PageBottom) {
        endPageAt(pageEnd);
        doc.PageShortened = true;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// The block

void TBlock::DrawBlock(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int Y, int XRef, int YRef) {
  TSectionList& doc = *ParentSectionList;
  const int yOff = doc.YOff;
  const int refX = FloatLR != ANone ? X + Indent - LeftExtras() : X;
  const int marginLeft = MargArray[P::MarginLeft], marginTop = MargArray[P::MarginTop];
  const int borderLeft = MargArray[P::BorderLeftWidth], borderTop = MargArray[P::BorderTopWidth];
  int bottom;  // document Y of the border box's bottom
  if (FloatLR != ANone) bottom = DrawBot;
  else if (Positioning == posRelative) bottom = ContentBot + TopP - MargArray[P::MarginBottom];
  else bottom = ContentBot - MargArray[P::MarginBottom];
  const TRect border{refX + marginLeft, Y + ClearAddon + marginTop - yOff,
                     refX + LeftExtras() + NewWidth + MargArray[P::PaddingRight] + MargArray[P::BorderRightWidth],
                     bottom - yOff};
  const TRect padding{border.Left + borderLeft, border.Top + borderTop,
                      border.Right - MargArray[P::BorderRightWidth], border.Bottom - MargArray[P::BorderBottomWidth]};
  MyRect = border;
  MyRectYOff = yOff;

  const bool unclip = Positioning != posStatic && doc.TableNestLevel > 0;
  if (unclip) {
    Canvas.SaveClip();
    Canvas.RemoveClip();
  }
  const bool visible = border.Top < ARect.Bottom && border.Bottom > ARect.Top;
  if (visible) {
    if (BGImage && NeedDoImageStuff && !BGImage->Missing) {
      if (ImageBroken(*BGImage)) {
        BGImage.reset();
      } else {
        try {
          DoImageStuff(padding.Width(), padding.Height());
        } catch (const std::exception&) {
          TiledImage.reset();  // no background picture; the rest of the block is drawn
        }
      }
      NeedDoImageStuff = false;
    }
    TColor background = PaintedBackground();
    if (background != clNone) Canvas.FillRect(padding, doc.Context().PaletteRelative(background));
    if (BGImage && TiledImage) DrawBackgroundImage(Canvas, ARect, padding);
  }
  if (HideOverflow) {
    Canvas.SaveClip();
    Canvas.IntersectClipRect(padding);
  }
  const auto savedID = IMgr.CurrentID;
  IMgr.CurrentID = this;
  if (Positioning != posAbsolute) MyCell->IMgr = &IMgr;
  int xRef = XRef, yRef = YRef;
  if (Positioning == posRelative) {
    xRef = refX + marginLeft + borderLeft + MargArray[P::PaddingLeft];
    yRef = Y + marginTop + borderTop + MargArray[P::PaddingTop];
  } else if (Positioning == posAbsolute) {
    xRef = refX + marginLeft + borderLeft;
    yRef = Y + marginTop + borderTop;
  }
  DrawTheList(Canvas, ARect, NewWidth, X + Indent, xRef, yRef);
  IMgr.CurrentID = savedID;
  if (HideOverflow) Canvas.RestoreClip();
  if (visible) DrawBlockBorder(Canvas, border, padding);
  if (unclip) Canvas.RestoreClip();
}

void TBlock::DrawTheList(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int XRef, int YRef) {
  if (MyCell->IMgr == nullptr) return;
  IndentManager& im = *MyCell->IMgr;
  if (Positioning == posAbsolute && RefIMgr != nullptr) {
    const auto savedID = im.CurrentID;
    im.Reset(RefIMgr->LfEdge, RefIMgr->LfEdge + im.Width);
    im.CurrentID = savedID;
  }
  im.ClipWidth = ClipWidth;
  std::size_t first = 0, end = DrawList.size();
  const TSectionList& doc = *ParentSectionList;
  if (!doc.Printing && PaintIndex && PaintIndex->PaintBotUpTo.size() == DrawList.size() &&
      PaintIndex->PaintTopFrom.size() == DrawList.size()) {
    // Items that end above the clip, and those that start below it, paint nothing.
    const int top = ARect.Top + doc.YOff - PaintSlack, bottom = ARect.Bottom + doc.YOff + PaintSlack;
    const std::vector<int>& botUpTo = PaintIndex->PaintBotUpTo;
    const std::vector<int>& topFrom = PaintIndex->PaintTopFrom;
    first = static_cast<std::size_t>(std::lower_bound(botUpTo.begin(), botUpTo.end(), top) - botUpTo.begin());
    end = static_cast<std::size_t>(std::lower_bound(topFrom.begin(), topFrom.end(), bottom) - topFrom.begin());
  }
  for (std::size_t i = first; i < end; ++i) DrawList[i]->Draw1(Canvas, ARect, im, X, XRef, YRef);
}

void TBlock::DrawBlockBorder(TCanvas& Canvas, const TRect& ORect, const TRect& IRect) {
  if (BorderStyle == BorderStyleType::bssNone) return;
  constexpr P colorOf[4] = {P::BorderLeftColor, P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor};
  constexpr P styleOf[4] = {P::BorderLeftStyle, P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle};
  TColor colors[4];
  BorderStyleType styles[4];
  for (int side = 0; side < 4; ++side) {
    // NB: a side without a colour of its own takes the block's text colour.
    const TPropValue& given = MargArrayO[colorOf[side]];
    colors[side] = given.IsInt() && given.Int() != IntNull ? static_cast<TColor>(MargArray[colorOf[side]]) : FGColor;
    int style = MargArray[styleOf[side]];
    styles[side] = style >= 0 && style <= static_cast<int>(BorderStyleType::bssDouble)
                       ? static_cast<BorderStyleType>(style)
                       : BorderStyleType::bssNone;
  }
  DrawBorder(Canvas, ORect, IRect, colors, styles, PaintedBackground(), ParentSectionList->Printing);
}

// ---------------------------------------------------------------------------------------------
// The background picture

void TBlock::DrawBackgroundImage(TCanvas& Canvas, const TRect& ARect, const TRect& PaddingBox) {
  // Only the part from just above the clip rectangle down is copied.
  int top = std::max(PaddingBox.Top, ARect.Top - 2);
  int bottom = std::min({PaddingBox.Bottom, ARect.Bottom, PaddingBox.Top + TiledImage->Height()});
  int right = std::min(PaddingBox.Right, PaddingBox.Left + TiledImage->Width());
  if (bottom <= top || right <= PaddingBox.Left) return;
  TRect dest{PaddingBox.Left, top, right, bottom};
  TRect src{0, top - PaddingBox.Top, right - PaddingBox.Left, bottom - PaddingBox.Top};
  try {
    if (NoMask || !TiledMask) Canvas.StretchDraw(dest, *TiledImage, src);
    else Canvas.StretchDrawMasked(dest, *TiledImage, src, *TiledMask);
  } catch (const std::exception&) {
    // A picture that cannot be drawn leaves the background colour.
  }
}

void TBlock::DoImageStuff(int IW, int IH) {
  TiledImage.reset();
  TiledMask.reset();
  FullBG.reset();
  if (!BGImage || IW <= 0 || IH <= 0) return;
  TPicture pic;
  FindPicture(BGImage->Image, BGImage->Mask, pic);
  if (pic.Pixels == nullptr || pic.Pixels->Empty()) return;
  const bool repeatX = PRec[0].RepeatD, repeatY = PRec[1].RepeatD;
  TBitmap bigPixels, bigMask;
  if (Enlarge(pic, repeatX, repeatY, IW, IH, bigPixels, bigMask)) {
    pic.Pixels = &bigPixels;
    if (pic.Mask != nullptr) pic.Mask = &bigMask;
  }
  NoMask = pic.Mask == nullptr && repeatX && repeatY;
  const int w = pic.Pixels->Width(), h = pic.Pixels->Height();
  const TBitmap source = pic.Pixels->ToWide(TPixelFormat::pf24bit);

  // NB: a box too large for one bitmap gets no background picture.
  auto tiled = std::make_unique<TBitmap>();
  if (!tiled->SetSize(IW, IH, TPixelFormat::pf24bit)) return;
  std::unique_ptr<TBitmap> mask;
  if (!NoMask) {
    mask = std::make_unique<TBitmap>();
    if (!mask->SetSize(IW, IH, TPixelFormat::pf1bit)) return;
    for (int y = 0; y < IH; ++y) std::memset(mask->Line8(y), 1, static_cast<std::size_t>(IW));
  }
  const int x0 = FirstTile(PRec[0], IW, w), y0 = FirstTile(PRec[1], IH, h);
  for (int ty = y0; ty < IH; ty += h) {
    for (int tx = x0; tx < IW; tx += w) {
      int left = std::max(0, tx), right = std::min(IW, tx + w);
      for (int y = std::max(0, ty); y < std::min(IH, ty + h); ++y) {
        if (right <= left) break;
        std::memcpy(tiled->Line32(y) + left, source.Line32(y - ty) + (left - tx),
                    static_cast<std::size_t>(right - left) * 4);
        if (mask) {
          std::uint8_t* out = mask->Line8(y) + left;
          if (pic.Mask != nullptr) {
            const std::uint8_t* in = pic.Mask->Line8(y - ty) + (left - tx);
            for (int x = 0; x < right - left; ++x) out[x] = in[x] != 0 ? 1 : 0;
          } else {
            std::memset(out, 0, static_cast<std::size_t>(right - left));
          }
        }
      }
      if (!repeatX) break;
    }
    if (!repeatY) break;
  }
  TiledImage = std::move(tiled);
  TiledMask = std::move(mask);
}

}  // namespace engine
