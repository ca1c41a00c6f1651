// Printing the viewer's document and painting its background on paper.
//
// A print job lays out a copy of the document once, for the printable width at the printer's
// resolution, and then draws it page by page: each page is the copy drawn with its Y offset at
// the page's top, and the document's print-mode drawing ends the page above the first line,
// picture or table row that would be cut (PageBottom). Tables with header or footer rows are
// drawn in bands (the header at the top of every page, the footer at the bottom) as the
// table's part record asks. The screen's document is not touched.
//
// Units: the copy works in logical units of P2 per inch (the screen's pixels per inch times
// the print scale); the canvas maps them onto the printer's device pixels (P1 across, P3
// down per inch). Margins are in centimetres.

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "images/ImageDraw.h"
#include "images/ImageLoad.h"
#include "images/ImageTypes.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/Canvas.h"
#include "platform/DocContext.h"
#include "platform/MulDiv.h"
#include "platform/Printer.h"
#include "platform/qt/QtFontSystem.h"
#include "platform/qt/QtPrinter.h"
#include "viewer/Backgrounds.h"
#include "viewer/THTMLViewer.h"
#include "viewer/ViewerPrinter.h"

namespace engine {

// ---- The program's printer ----------------------------------------------------------------

namespace {
TPrinter* GCurrentPrinter = nullptr;  // borrowed; null: the toolkit's
}  // namespace

QPrinter& ToolkitPrinter() {
  // NB: made on first use, after the application object exists; it lives as long as the
  // program, as the toolkit's printer does.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

TPrinter& CurrentPrinter() {
  if (GCurrentPrinter) return *GCurrentPrinter;
  static TQtPrinter* toolkit = new TQtPrinter(ToolkitPrinter());
  return *toolkit;
}

void SetCurrentPrinter(TPrinter* Printer) { GCurrentPrinter = Printer; }

// ---- Backgrounds on paper -----------------------------------------------------------------

namespace {

// Fills ARect with Color and prints the picture's tiles from (XStart, YStart) up to
// (XLast, YLast) exclusive, BW x BH each.
void DrawBackground2(TCanvas& Canvas, const TRect& ARect, int XStart, int YStart, int XLast, int YLast,
                     const TGraphic* Image, const TBitmap* Mask, int BW, int BH, TColor Color) {
  const TBrush oldBrush = Canvas.Brush();
  Canvas.SetBrush(TBrush{Color, TBrushStyle::bsSolid});
  Canvas.FillRect(ARect);
  const auto* bmp = dynamic_cast<const TBitmap*>(Image);
  const auto* gp = dynamic_cast<const TgpImage*>(Image);
  if (Image && BW > 0 && BH > 0) {
    for (int y = YStart; y < YLast; y += BH)
      for (int x = XStart; x < XLast; x += BW) {
        if (bmp && Mask) PrintTransparentBitmap3(Canvas, x, y, BW, BH, *bmp, Mask, 0, bmp->Height());
        else if (bmp) PrintBitmap(Canvas, x, y, BW, BH, *bmp);
        else if (gp) {
          try {
            StretchPrintGpImageOnColor(Canvas, *gp, x, y, BW, BH, Color);
          } catch (const std::exception&) {
            // A picture that cannot be printed leaves the colour.
          }
        }
      }
  }
  Canvas.SetBrush(oldBrush);
}

}  // namespace

void THTMLViewer::DoBackground2(TCanvas& Canvas, int ALeft, int ATop, int AWidth, int AHeight, TColor AColor) {
  TSectionList& doc = *FSectionList;
  const TRect area{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
  const TGraphic* image = doc.BackgroundBitmap;
  int bw = 0, bh = 0;
  if (const auto* bmp = dynamic_cast<const TBitmap*>(image)) bw = bmp->Width(), bh = bmp->Height();
  else if (const auto* gp = dynamic_cast<const TgpImage*>(image)) bw = gp->Width(), bh = gp->Height();
  if (!doc.ShowImages || !image || bw <= 0 || bh <= 0) {
    DrawBackground2(Canvas, area, 0, 0, 0, 0, nullptr, nullptr, 0, 0, AColor);
    return;
  }
  // The area stands for the whole document: the picture scrolls with the area's origin.
  int x = 0, y = 0, x2 = 0, y2 = 0;
  CalcBackgroundLocationAndTiling(doc.BackgroundPRec, area, -ALeft, -ATop, AWidth, AHeight, bw, bh, x, y, x2, y2);
  const TBitmap* mask = doc.BackgroundMask;
  // NB: a one-pixel stripe is printed as a few large tiles, not one tile per pixel.
  std::unique_ptr<TBitmap> bigImage, bigMask;
  if ((bw == 1 || bh == 1) && x2 > x && y2 > y) {
    bigImage = EnlargeImage(*image, x2 - x, y2 - y);
    if (bigImage) {
      if (mask) bigMask = EnlargeImage(*mask, x2 - x, y2 - y);
      image = bigImage.get();
      mask = bigMask.get();
      bw = bigImage->Width(), bh = bigImage->Height();
    }
  }
  DrawBackground2(Canvas, area, x, y, x2, y2, image, mask, bw, bh, AColor);
}

// ---- The header and footer viewer ---------------------------------------------------------

std::unique_ptr<THTMLViewer> THTMLViewer::CreateHeaderFooter() {
  auto viewer = std::make_unique<THTMLViewer>(parentWidget());
  viewer->hide();
  viewer->SetFontSystem(&FContext->Fonts());
  viewer->SetDefBackground(FBackground);
  viewer->SetDefFontName(FFontName);
  viewer->SetDefFontSize(FFontSize);
  viewer->SetDefFontColor(FFontColor);
  viewer->SetCharSet(FCharset);
  viewer->SetMarginHeight(0);
  viewer->SectionList().PrintBackground = true;
  viewer->SectionList().PrintTableBackground = true;
  return viewer;
}

void THTMLViewer::SetFontSystem(TFontSystem* Fonts) {
  TFontSystem* fonts = Fonts ? Fonts : static_cast<TFontSystem*>(FFonts.get());
  if (FContext->HasFonts() && &FContext->Fonts() == fonts) return;
  FContext->SetFonts(fonts);
}

// ---- The print job ------------------------------------------------------------------------

namespace {
// A handler ended the job (AbortPrint): the page loop stops at once.
struct TJobGone {};

// Centimetres in device pixels at ppi, truncated toward zero (kept within a sheet's reach).
int CmToPixels(double cm, int ppi) {
  const double v = cm / 2.54 * ppi;
  return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e7, 1e7));
}
}  // namespace

// The state of one Print: the page geometry, the copy of the document, the header and footer
// viewers and the printer canvas's saved state. The names are the print algorithm's own.
class THTMLViewer::TPrintRun {
 public:
  TPrintRun(THTMLViewer& Viewer, TPrinter& Printer) : V(Viewer), Prn(Printer) {}

  void Run(int FromPage, int ToPage);

 private:
  TCanvas& Canvas() {
    if (V.VWP != &Prn || !Prn.Printing()) throw TJobGone{};
    return Prn.Canvas();
  }
  void Setup();
  // One page: the content, then its decorations when it is in the range.
  void PrintPage(int FromPage, int ToPage, bool& Done);
  void DrawBands(TCanvas& C);
  void Decorate(bool& Done);
  void HTMLHeaderFooter(bool Header, bool& Done);
  void WhiteOutArea(TCanvas& C, int Y);
  void MarginChanged();
  void SetMapping(TCanvas& C, int OrgY) {
    C.SetScale(static_cast<double>(P1) / P2, static_cast<double>(P3) / P2);
    C.SetWindowOrg(0, OrgY);
  }
  // Device rows and rectangles in logical units (the canvas clips in logical units).
  int Row(int y) const { return MulDiv(y, P3, P2); }
  TRect ToLogical(const TRect& d) const {
    return TRect{MulDiv(d.Left, P2, P1), MulDiv(d.Top, P2, P3), MulDiv(d.Right, P2, P1), MulDiv(d.Bottom, P2, P3)};
  }
  void Clip(TCanvas& C, const TRect& DeviceRect) { C.SetClipRect(ToLogical(DeviceRect)); }
  void SaveCanvasItems(TCanvas& C) {
    SavedFont = C.SelectedFont();
    SavedPen = C.Pen();
    SavedBrush = C.Brush();
  }
  void RestoreCanvasItems(TCanvas& C) {
    if (SavedFont) C.SelectFont(SavedFont);
    C.SetPen(SavedPen);
    C.SetBrush(SavedBrush);
  }
  TTablePartRec* PartRec() {
    if (Copy->PrintingTable) V.TablePartRec = Copy->PrintingTable->TablePartRec.get();
    return V.TablePartRec;
  }
  TablePartType State() {
    TTablePartRec* r = PartRec();
    return r ? r->TablePart : TablePartType::Normal;
  }

 public:
  THTMLViewer& V;
  TPrinter& Prn;
  std::unique_ptr<TSectionList> Copy;
  std::unique_ptr<THTMLViewer> HeadViewer, FootViewer;
  std::shared_ptr<const TPlatformFont> SavedFont;
  TPen SavedPen;
  TBrush SavedBrush;
  int P1 = 96, P2 = 96, P3 = 96;
  int MLeftPrn = 0, MRightPrn = 0, WPrn = 0, MTopPrn = 0, MBottomPrn = 0, HPrn = 0, TopPixelsPrn = 0;
  int MLeft = 0, W = 0, TopPixels = 0, H = 0, ScaledPgHt = 0, ScaledPgWid = 0;
  int VPixels = 0, HTop = 0, OldTop = 0, MLeftSide = 0;
  TRect ARect, hRgnClip;
  int OrigTopPixels = 0, OrigTopPixelsPrn = 0, OrigHPrn = 0, OrigH = 0;
  double LastPrintMarginTop = 0, SavePrintMarginTop = 0;
};

void THTMLViewer::TPrintRun::Setup() {
  TCanvas& C = Canvas();
  SaveCanvasItems(C);
  // Resolutions: the copy is laid out at the screen's resolution times the print scale.
  P3 = std::max(1, Prn.PixelsPerInchY());
  P1 = std::max(1, Prn.PixelsPerInchX());
  P2 = std::max(1, static_cast<int>(std::lround(V.FContext->PixelsPerInch() * V.FPrintScale)));
  V.FScaleX = 100.0f / P3;
  V.FScaleY = 100.0f / P1;
  Copy->ScaleX = V.FScaleX;
  Copy->ScaleY = V.FScaleY;
  SetMapping(C, 0);
  // The unprintable edges of the sheet; the right and bottom ones never below 0.
  const int left = Prn.OffsetLeft(), top = Prn.OffsetTop();
  const int right = std::max(0, Prn.PhysicalWidth() - Prn.PageWidth() - left);
  const int bottom = std::max(0, Prn.PhysicalHeight() - Prn.PageHeight() - top);
  // The print area in device pixels, the margins truncated toward zero.
  MLeftPrn = CmToPixels(V.FPrintMarginLeft, P1) - left;
  MRightPrn = CmToPixels(V.FPrintMarginRight, P1) - right;
  WPrn = Prn.PageWidth() - (MLeftPrn + MRightPrn);
  MTopPrn = CmToPixels(V.FPrintMarginTop, P3) - top;
  TopPixelsPrn = MTopPrn;
  MBottomPrn = CmToPixels(V.FPrintMarginBottom, P3) - bottom;
  HPrn = Prn.PageHeight() - (MTopPrn + MBottomPrn);
  // The same in logical units.
  MLeft = MulDiv(MLeftPrn, P2, P1);
  W = MulDiv(WPrn, P2, P1);
  TopPixels = MulDiv(TopPixelsPrn, P2, P3);
  H = MulDiv(HPrn, P2, P3);
  ScaledPgHt = MulDiv(Prn.PageHeight(), P2, P3);
  ScaledPgWid = MulDiv(Prn.PageWidth(), P2, P1);
  if (W <= 0 || H <= 0) throw std::runtime_error("The print margins leave no room on the page");

  int scrollWidth = 0, curs = 0;
  VPixels = Copy->DoLogic(C, 0, W, H, 0, scrollWidth, curs);
  HTop = 0;
  OldTop = 0;
  hRgnClip = TRect{MLeftPrn, TopPixelsPrn - 1, MLeftPrn + WPrn + 2, TopPixelsPrn + HPrn + 2};
}

void THTMLViewer::TPrintRun::Run(int FromPage, int ToPage) {
  Copy = std::make_unique<TSectionList>(*V.FSectionList, *V.FContext);
  Copy->SetYOffset(0);
  Copy->Printing = true;
  Copy->SetBackground(clWhite);
  SavePrintMarginTop = V.FPrintMarginTop;
  V.VWP = &Prn;
  V.FPage = 1;
  if (!V.FTitle.empty()) Prn.SetTitle(V.FTitle);
  if (Prn.Printing()) Prn.NewPage();
  else Prn.BeginDoc();
  Setup();

  bool Done = false;
  QApplication::processEvents();
  if (V.OnPageEvent) V.OnPageEvent(V, 1, Done);
  ARect = TRect{MLeft, TopPixels, MLeft + W, TopPixels + H};
  if (V.OnPrintHTMLHeader) HeadViewer = V.CreateHeaderFooter();
  if (V.OnPrintHTMLFooter) FootViewer = V.CreateHeaderFooter();
  OrigTopPixels = TopPixels;
  OrigTopPixelsPrn = TopPixelsPrn;
  OrigHPrn = HPrn;
  OrigH = H;
  LastPrintMarginTop = V.FPrintMarginTop;

  while (V.FPage <= ToPage && !Done) {
    PrintPage(FromPage, ToPage, Done);
    // Step to the next page.
    HTop = Copy->PageBottom;
    QApplication::processEvents();
    if (V.OnPageEvent) V.OnPageEvent(V, V.FPage, Done);
    if (V.VWP != &Prn) Done = true;  // AbortPrint ran meanwhile
    // A page that does not advance ends the job instead of printing it forever.
    if (HTop >= VPixels - V.FMarginHeight || HTop <= OldTop) Done = true;
    OldTop = HTop;
    if (!Done && FromPage <= V.FPage && V.FPage < ToPage) Prn.NewPage();
    ++V.FPage;
  }
}

void THTMLViewer::TPrintRun::PrintPage(int FromPage, int ToPage, bool& Done) {
  TCanvas& C = Canvas();
  Copy->SetYOffset(HTop - TopPixels);
  SetMapping(C, 0);
  Clip(C, hRgnClip);
  if (V.FPage < FromPage) {
    // Before the first page asked for: drawn beside the paper, so that the pages still break
    // where they would.
    MLeftSide = 3 * W + MLeft;
  } else {
    if (V.HasOption(htPrintBackground)) V.DoBackground2(C, MLeft, TopPixels, W, H, V.PanelColor());
    MLeftSide = MLeft;
  }
  DrawBands(C);
  C.RemoveClip();
  if (FromPage <= V.FPage && V.FPage <= ToPage) Decorate(Done);
  if (V.FPrintMarginTop != LastPrintMarginTop) MarginChanged();
}

// The page's content: the whole page, or the bands of a table printed across pages.
void THTMLViewer::TPrintRun::DrawBands(TCanvas& C) {
  TablePartType state = State();
  do {
    TTablePartRec* rec = PartRec();
    switch (state) {
      case TablePartType::Normal:
        Copy->Draw(C, ARect, W, MLeftSide, 0, 0, 0);
        WhiteOutArea(C, Copy->PageBottom - Copy->YOff);
        break;
      case TablePartType::DoHead: {
        // The table's header rows at the page's top.
        Copy->SetYOffset(rec->PartStart - TopPixels);
        TRect cRect = ARect;
        cRect.Bottom = ARect.Top + rec->PartHeight;
        Clip(C, TRect{MLeftPrn, TopPixelsPrn, MLeftPrn + WPrn + 2, Row(cRect.Bottom)});
        Copy->Draw(C, cRect, W, MLeftSide, 0, 0, 0);
        break;
      }
      case TablePartType::DoBody1:
      case TablePartType::DoBody3: {
        // The table's body below the header: a first pass beside the paper lets the table
        // settle where the page ends, the second prints it.
        TRect cRect = ARect;
        cRect.Top = Copy->PageBottom - 1 - Copy->YOff;
        Copy->SetYOffset(rec->PartStart - cRect.Top);
        Copy->Draw(C, cRect, W, MLeftSide + 3 * W, 0, 0, 0);
        rec->TablePart = TablePartType::DoBody2;
        cRect.Bottom = Copy->PageBottom - Copy->YOff + 1;
        Clip(C, TRect{MLeftPrn, Row(cRect.Top), MLeftPrn + WPrn + 2, Row(cRect.Bottom)});
        Copy->Draw(C, cRect, W, MLeftSide, 0, 0, 0);
        if (State() != TablePartType::Normal) WhiteOutArea(C, Copy->PageBottom - Copy->YOff);
        break;
      }
      case TablePartType::DoFoot: {
        // The table's footer rows at the page's bottom.
        const int savePageBottom = Copy->PageBottom;
        TRect cRect = ARect;
        cRect.Top = Copy->PageBottom - Copy->YOff;
        cRect.Bottom = cRect.Top + rec->PartHeight;
        Clip(C, TRect{MLeftPrn, Row(cRect.Top), MLeftPrn + WPrn + 2, Row(cRect.Bottom)});
        Copy->SetYOffset(rec->PartStart - cRect.Top);
        Copy->Draw(C, cRect, W, MLeftSide, 0, 0, 0);
        Copy->PageBottom = savePageBottom;
        break;
      }
      case TablePartType::DoBody2: break;
    }
    state = State();
  } while (state != TablePartType::Normal && state != TablePartType::DoHead && state != TablePartType::DoBody3);
}

// Covers what was drawn into the top margin and the part of a line cut by the page's end
// (below Y); the page background is painted again there when it is printed.
void THTMLViewer::TPrintRun::WhiteOutArea(TCanvas& C, int Y) {
  C.SetBrush(TBrush{clWhite, TBrushStyle::bsSolid});
  C.SetPen(TPen{clWhite, 1, TPenStyle::psSolid});
  C.FillRect(TRect{MLeft, 0, MLeft + W + 1, TopPixels - 1});
  C.FillRect(TRect{MLeft, Y, MLeft + W + 1, TopPixels + H + 1});
  if (V.HasOption(htPrintBackground) && Y - TopPixels < H) {
    Clip(C, TRect{MLeftPrn, Row(Y) - 2, MLeftPrn + WPrn, TopPixelsPrn + HPrn});
    V.DoBackground2(C, MLeft, TopPixels, W, H, V.PanelColor());
  }
  RestoreCanvasItems(C);
}

// The page's decorations: the canvas header and footer, then the HTML header and footer.
void THTMLViewer::TPrintRun::Decorate(bool& Done) {
  TCanvas& C = Canvas();
  C.SetPen(SavedPen);
  const TTextAlign align = C.TextAlign();
  C.SetTextAlign(TTextAlign::taTop);
  if (V.OnPrintHeader) {
    SetMapping(C, 0);
    V.OnPrintHeader(V, C, V.FPage, ScaledPgWid, TopPixels, Done);
  }
  if (V.OnPrintFooter) {
    TCanvas& c = Canvas();
    SetMapping(c, -(TopPixels + H));  // logical Y 0 is the bottom of the print area
    V.OnPrintFooter(V, c, V.FPage, ScaledPgWid, ScaledPgHt - (TopPixels + H), Done);
  }
  HTMLHeaderFooter(true, Done);
  HTMLHeaderFooter(false, Done);
  TCanvas& c = Canvas();
  c.SetTextAlign(align);
  RestoreCanvasItems(c);
}

void THTMLViewer::TPrintRun::HTMLHeaderFooter(bool Header, bool& Done) {
  const ThtmlPagePrinted& event = Header ? V.OnPrintHTMLHeader : V.OnPrintHTMLFooter;
  THTMLViewer* hf = Header ? HeadViewer.get() : FootViewer.get();
  if (!event || !hf) return;
  try {
    int XL = MLeft, XR = MLeft + W;
    event(V, *hf, V.FPage, Copy->PageBottom > VPixels, XL, XR, Done);
    TCanvas& C = Canvas();
    auto hfCopy = std::make_unique<TSectionList>(*hf->FSectionList, *hf->FContext);
    hfCopy->Printing = true;
    hfCopy->ScaleX = V.FScaleX;
    hfCopy->ScaleY = V.FScaleY;
    int scrollWidth = 0, curs = 0;
    const int docHeight = hfCopy->DoLogic(C, 0, XR - XL, 300, 0, scrollWidth, curs);
    int yOrigin = 0, yOff = 0, ht = 0;
    if (Header) {
      yOff = docHeight - TopPixels;  // the header's last line ends at the print area's top
      ht = TopPixels;
    } else {
      yOrigin = -(TopPixels + H);    // the footer starts at the print area's bottom
      ht = std::min(docHeight, ScaledPgHt - (TopPixels + H));
    }
    SetMapping(C, yOrigin);
    hf->DoBackground2(C, XL, -yOff, XR - XL, docHeight, hf->PanelColor());
    hfCopy->SetYOffset(yOff);
    hfCopy->Draw(C, TRect{XL, 0, XR, ht}, XR - XL, XL, 0, 0, 0);
  } catch (const TJobGone&) {
    throw;
  } catch (const std::exception&) {
    // A header or footer that fails leaves the page without it; the page is still finished.
  }
}

// A handler moved the top margin: the following pages start lower (or higher) by the
// difference and are shorter (or taller) by as much.
void THTMLViewer::TPrintRun::MarginChanged() {
  const double delta = V.FPrintMarginTop - SavePrintMarginTop;
  const int deltaPixelsPrn = CmToPixels(delta, P3);
  const int deltaPixels = CmToPixels(delta, P2);
  TopPixels = OrigTopPixels + deltaPixels;
  TopPixelsPrn = OrigTopPixelsPrn + deltaPixelsPrn;
  HPrn = OrigHPrn - deltaPixelsPrn;
  H = OrigH - deltaPixels;
  ARect = TRect{MLeft, TopPixels, MLeft + W, TopPixels + H};
  hRgnClip = TRect{MLeftPrn, TopPixelsPrn, MLeftPrn + WPrn + 2, TopPixelsPrn + HPrn};
  LastPrintMarginTop = V.FPrintMarginTop;
}

void THTMLViewer::Print(int FromPage, int ToPage) {
  TablePartRec = nullptr;
  bool stop = false;
  if (OnPageEvent) OnPageEvent(*this, 0, stop);
  FPage = 0;
  if (FProcessing || FSectionList->Count() == 0) return;
  TPrinter& printer = CurrentPrinter();
  TPrintRun run(*this, printer);
  // The viewer is busy while it prints: the print loop lets events in, and none of them may
  // load another document under the copy (which shares the document's pictures).
  SetProcessing(true);
  const double savePrintMarginTop = FPrintMarginTop;
  // Whatever happens: the job is ended (or cancelled), the margin restored, the copy freed.
  auto finish = [&] {
    run.HeadViewer.reset();
    run.FootViewer.reset();
    // NB: a job in which no page from FromPage on was laid out printed nothing: it is
    // cancelled rather than ended with a blank sheet. One that failed on a later page keeps
    // the pages finished before.
    if (printer.Printing() && VWP == &printer) {
      if (FPage - 1 < FromPage) printer.Abort();
      else printer.EndDoc();
    }
    VWP = nullptr;
    TablePartRec = nullptr;  // it belonged to a table of the copy
    if (FPage > 0) --FPage;
    FPrintMarginTop = savePrintMarginTop;
    run.Copy.reset();
    SetProcessing(false);
  };
  try {
    run.Run(FromPage, ToPage);
  } catch (const TJobGone&) {
    // AbortPrint from a handler: the job is already cancelled.
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void THTMLViewer::AbortPrint() {
  if (!VWP) return;
  if (VWP->Printing()) VWP->Abort();
  VWP = nullptr;
}

}  // namespace engine
