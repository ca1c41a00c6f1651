// Embedded panels: a control the host program fills (PANEL and OBJECT elements), placed in the
// flow like a picture and printed through the host's print handler.
#include <algorithm>

#include "images/ImageDraw.h"
#include "layout/TDocumentHost.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/MulDiv.h"
#include "reader/TAttribute.h"

namespace engine {

namespace {

// Where a control waits until the section places it.
constexpr int OutOfSight = -4000;

}  // namespace

TPanelObj::TPanelObj(TSectionList* AMasterList, int Position, TAttributeList* L, TCellBasic* /*ACell*/,
                     bool ObjectTag)
    : FMasterList(AMasterList), FDocument(AMasterList) {
  Pos = Position;
  SpecWidth = SpecHeight = 0;
  // The control's size, also kept without a host (a document laid out without a viewer).
  int ctlWidth = 30, ctlHeight = 20;
  if (AMasterList && AMasterList->TheOwner) Panel = AMasterList->TheOwner->CreatePanel();
  if (Panel) {
    Panel->SetBounds(OutOfSight, OutOfSight, ctlWidth, ctlHeight);
    Panel->SetColor(PanelColor);
    Panel->FVisible = true;
  }
  int pendingHSpace = -1;
  if (L) {
    for (const auto& a : *L) {
      const TAttribute& A = *a;
      const bool percent = A.Name.find('%') != std::string::npos;
      switch (A.Which) {
        case Symb::NameSy:
          PanelName = A.Name;
          if (Panel) Panel->SetName(A.Name);
          break;
        case Symb::SrcSy: PanelSrc = A.Name; break;
        case Symb::AltSy: ReadAlt(A); break;
        case Symb::AlignSy: ReadAlign(A); break;
        case Symb::WidthSy:
          if (percent) {
            SpecWidth = std::clamp(A.Value, 1, 100);
            PercentWidth = true;
          } else {
            SpecWidth = A.Value;
            ctlWidth = std::max(0, A.Value);  // NB: a toolkit control has no negative width
          }
          break;
        case Symb::TypeSy: PanelType = A.Name; break;
        case Symb::HeightSy:
          if (!percent) {
            SpecHeight = std::max(1, A.Value);
            ctlHeight = SpecHeight;
          } else if (A.Value >= 1 && A.Value <= 100) {
            SpecHeight = A.Value;
            PercentHeight = true;
          }
          break;
        case Symb::HSpaceSy: pendingHSpace = SpaceValue(A.Value); break;
        case Symb::VSpaceSy: VSpaceT = SpaceValue(A.Value); break;
        default: break;
      }
    }
  }
  FinishSpacing(pendingHSpace);
  if (Panel) Panel->SetBounds(OutOfSight, OutOfSight, ctlWidth, ctlHeight);

  // An OBJECT element's event is raised by the builder, with the element's parameters.
  if (!ObjectTag && Panel && AMasterList && AMasterList->PanelCreateEvent)
    AMasterList->PanelCreateEvent(PanelName, PanelType, PanelSrc, *Panel);
  // The host may have resized the control.
  SetWidth = Panel ? Panel->Width() : ctlWidth;
  SetHeight = Panel ? Panel->Height() : ctlHeight;
  if (AMasterList) AMasterList->PanelList.push_back(this);
}

TPanelObj::TPanelObj(TSectionList* AMasterList, const TPanelObj& T)
    : TFloatingObj(T), SetWidth(T.SetWidth), SetHeight(T.SetHeight), IsCopy(true),
      OPanel(T.Panel ? T.Panel.get() : T.OPanel), PanelName(T.PanelName), PanelType(T.PanelType),
      PanelSrc(T.PanelSrc), PanelColor(T.PanelColor), FDocument(AMasterList), FCopyVisible(T.WantsVisible()) {
  SpecWidth = T.SpecWidth;
  SpecHeight = T.SpecHeight;
  PercentWidth = T.PercentWidth;
  PercentHeight = T.PercentHeight;
  PanelPrintEvent = T.FMasterList ? T.FMasterList->PanelPrintEvent : T.PanelPrintEvent;
}

std::unique_ptr<TFloatingObj> TPanelObj::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPanelObj>(AMasterList, *this);
}

// NB: the document frees its items before its own lists and events (see TImageObj).
TPanelObj::~TPanelObj() {
  if (Panel && FMasterList && !IsCopy && FMasterList->PanelDestroyEvent) FMasterList->PanelDestroyEvent(*Panel);
}

bool TPanelObj::WantsVisible() const {
  if (IsCopy) return FCopyVisible;
  return Panel ? Panel->FVisible : true;
}

void TPanelObj::DrawLogic(TSectionList*, TCanvas&, TFontObj*, int AvailableWidth, int AvailableHeight) {
  if (ImageKnown && !PercentWidth && !PercentHeight) return;
  if (PercentWidth) {
    ImageWidth = MulDiv(AvailableWidth, SpecWidth, 100);
    if (SpecHeight == 0) ImageHeight = MulDiv(ImageWidth, SetHeight, SetWidth);
    else if (PercentHeight) ImageHeight = MulDiv(AvailableHeight, SpecHeight, 100);
    else ImageHeight = SpecHeight;
  } else if (PercentHeight) {
    ImageHeight = MulDiv(AvailableHeight, SpecHeight, 100);
    ImageWidth = SpecWidth != 0 ? SpecWidth : MulDiv(ImageHeight, SetWidth, SetHeight);
  } else {
    if (SpecWidth != 0 && SpecHeight != 0) {
      ImageWidth = SpecWidth;
      ImageHeight = SpecHeight;
    } else if (SpecHeight != 0) {
      ImageHeight = SpecHeight;
      ImageWidth = MulDiv(SpecHeight, SetWidth, SetHeight);
    } else if (SpecWidth != 0) {
      ImageWidth = SpecWidth;
      ImageHeight = MulDiv(SpecWidth, SetHeight, SetWidth);
    } else {
      ImageWidth = SetWidth;
      ImageHeight = SetHeight;
    }
    ImageKnown = true;
  }
  // NB: a control of no width or height (the host may make one) scales to nothing, not to -1;
  // no box is narrower than nothing nor larger than MaxObjectLength.
  ImageWidth = std::clamp(ImageWidth, 0, MaxObjectLength);
  ImageHeight = std::clamp(ImageHeight, 0, MaxObjectLength);
  if (!IsCopy && Panel && ImageWidth >= 1 && ImageHeight >= 1)
    Panel->SetBounds(Panel->Left(), Panel->Top(), ImageWidth, ImageHeight);
}

void TPanelObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  if (!WantsVisible()) return;
  if (PanelPrintEvent && OPanel) PrintThroughHandler(Canvas, X1, Y1);
  else PrintPlaceholder(Canvas, X1, Y1);
}

// The host paints the copied document's control at the laid-out size into a bitmap; the
// control gets its size back whatever happens.
void TPanelObj::PrintThroughHandler(TCanvas& Canvas, int X1, int Y1) {
  TBitmap bitmap;
  if (!bitmap.SetSize(ImageWidth, ImageHeight, TPixelFormat::pf24bit)) return;
  const int oldWidth = OPanel->Width(), oldHeight = OPanel->Height();
  auto restore = [&] { OPanel->SetBounds(OPanel->Left(), OPanel->Top(), oldWidth, oldHeight); };
  OPanel->SetBounds(OPanel->Left(), OPanel->Top(), ImageWidth, ImageHeight);
  try {
    PanelPrintEvent(*OPanel, bitmap);
    PrintBitmap(Canvas, X1, Y1, ImageWidth, ImageHeight, bitmap);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// A rectangle in the control's colour with the ALT text inside.
void TPanelObj::PrintPlaceholder(TCanvas& Canvas, int X1, int Y1) {
  const TPen savedPen = Canvas.Pen();
  const TBrush savedBrush = Canvas.Brush();
  const TBkMode savedBkMode = Canvas.BkMode();
  const std::shared_ptr<const TPlatformFont> savedFont = Canvas.SelectedFont();
  auto restore = [&] {
    Canvas.SetPen(savedPen);
    Canvas.SetBrush(savedBrush);
    Canvas.SetBkMode(savedBkMode);
    if (savedFont) Canvas.SelectFont(savedFont);
  };
  try {
    Canvas.SetPen(TPen{clBlack, savedPen.Width, savedPen.Style});
    Canvas.SetBrush(TBrush{PanelColor, TBrushStyle::bsSolid});
    Canvas.Rectangle(TRect{X1, Y1, X1 + ImageWidth, Y1 + ImageHeight});
    SelectAltFont(FDocument, Canvas);
    Canvas.SetBkMode(TBkMode::bkTransparent);
    WrapTextW(Canvas, X1 + 5, Y1 + 5, X1 + ImageWidth - 5, Y1 + ImageHeight - 5, FAltW);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace engine
