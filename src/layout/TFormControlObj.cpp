/*
 * Gives every form control kind its shared behaviour: reading the element's attributes,
 * registering with the document, turning the style into spacing and size, and relaying the toolkit
 * control's events. The attribute constructor fills the fields and then enters the control in the
 * document's control list, tab order and id list. HookEvents routes focus, click and mouse-move
 * events to EnterEvent, ExitEvent, FormControlClick and HandleMouseMove, which redraw the host and
 * raise the document's object callbacks. EnterEvent calls SaveContents so that a later ExitEvent
 * can compare the contents in DoOnChange. TFormControlList looks controls up by character position
 * within one section.
 */
#include "layout/TFormControlObj.h"

#include <algorithm>
#include <cstdio>

#include "layout/TDocumentHost.h"
#include "layout/TSectionList.h"
#include "platform/Bitmap.h"
#include "platform/CodePage.h"
#include "platform/Widgets.h"
#include "reader/HtmlUtils.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

namespace {

// DISABLED="no" and DISABLED="0" leave the control enabled; a bare DISABLED disables it.
bool DisabledValue(const std::string& value) {
  // Case and surrounding blanks are ignored, so " No " also leaves the control enabled; any other
  // text disables it.
  std::string v = LowerAscii(TrimBytes(value));
  return v != "no" && v != "0";
}

}  // namespace

// Sets only the position and the document; nothing is registered here.
TFormControlObj::TFormControlObj(TSectionList* AMasterList, int Position) : Pos(Position), MasterList(AMasterList) {}

TFormControlObj::TFormControlObj(TSectionList* AMasterList, int Position, TAttributeList* L)
    : TFormControlObj(AMasterList, Position) {
  // Kept until the loop ends, because registration happens after every attribute is read; only a
  // positive value is registered.
  int tabIndex = 0;
  if (L) {
    for (const auto& a : *L) {
      switch (a->Which) {
        // Only the title is converted with the attribute's code page; the other texts are kept as
        // the raw bytes.
        case TitleSy: FTitle = MultibyteToWideString(a->CodePage, a->Name); break;
        case NameSy: FName = a->Name; break;
        case ValueSy: Value = a->Name; break;
        case OnClickSy: OnClickMessage = a->Name; break;
        case OnFocusSy: OnFocusMessage = a->Name; break;
        case OnBlurSy: OnBlurMessage = a->Name; break;
        case OnChangeSy: OnChangeMessage = a->Name; break;
        case IDSy: FID = a->Name; break;
        // Uses the attribute's numeric value, not its text.
        case TabIndexSy: tabIndex = a->Value; break;
        case DisabledSy: Disabled = DisabledValue(a->Name); break;
        // Any READONLY, whatever its value, makes the control read-only.
        case ReadOnlySy: ReadOnly = true; break;
        default: break;
      }
    }
    // A name=value line for each attribute, kept whatever its kind.
    AttributeList = L->CreateStringList();
  }
  // Without a document the control joins no list.
  if (!MasterList) return;
  // Every control with a document is listed here, whatever its tab index.
  MasterList->FormControlList.push_back(this);
  if (tabIndex > 0) {
    MasterList->AddTabOrder(tabIndex, this, nullptr);
  }
  // A control without an ID cannot be found through the id list.
  if (!FID.empty()) MasterList->IDNameList.AddObject(FID, this);
}

// NB: the document may be half destroyed when its forms free their controls; nothing here
// touches it. The toolkit control leaves the paint panel as it is freed.
TFormControlObj::~TFormControlObj() = default;

int TFormControlObj::Width() const { return FControl ? FControl->Width() : 0; }
int TFormControlObj::Height() const { return FControl ? FControl->Height() : 0; }

void TFormControlObj::SetWidth(int W) {
  // Keeps the left, top and height; only the width changes.
  if (FControl) FControl->SetBounds(FControl->Left(), FControl->Top(), W, FControl->Height());
}

TDocumentHost* TFormControlObj::Host() const { return MasterList ? MasterList->TheOwner : nullptr; }

void TFormControlObj::ProcessProperties(TProperties& Prop) {
  using enum PropIndices;
  TVMarginArray vm;
  Prop.GetVMarginArray(vm);
  TMarginArray m;
  // Percentages of margins and of the width are taken of 100, so a percentage width stays
  // the percentage itself.
  ConvInlineMargArray(Prop.Context(), vm, 100, 100, Prop.EmSize, Prop.ExSize, m);
  const TPropValue& width = Prop.Props[Width];
  // A width is a percentage only when its text value holds a '%' sign.
  PercentWidth = width.IsString() && width.Str().find(u'%') != std::u16string::npos;

  // A margin that is not given, or "auto", leaves the default room.
  auto given = [&](PropIndices i) { return m[i] != IntNull && !vm[i].Is(u"auto"); };
  if (given(MarginLeft)) HSpaceL = m[MarginLeft];
  if (given(MarginRight)) HSpaceR = m[MarginRight];
  if (given(MarginTop)) VSpaceT = m[MarginTop];
  if (given(MarginBottom)) VSpaceB = m[MarginBottom];

  // Border widths add to the side room; the top and bottom widths are also kept in BordT and BordB
  // so that the height can leave them out.
  if (Prop.GetBorderStyle() != BorderStyleType::bssNone) {
    HSpaceL += m[BorderLeftWidth];
    HSpaceR += m[BorderRightWidth];
    BordT = m[BorderTopWidth];
    BordB = m[BorderBottomWidth];
    VSpaceT += BordT;
    VSpaceB += BordB;
  }

  int w = m[Width];
  // A percentage over 100 is dropped: the flag is cleared and FWidth keeps its earlier value. A
  // percentage of 100 or less is stored as the percentage itself.
  if (PercentWidth && w > 100) PercentWidth = false;
  else if (w > 0) FWidth = w;
  int h = m[Height];
  // For example, a height of 30 with 2-pixel top and bottom borders gives FHeight 26.
  if (h > 0) FHeight = h - BordT - BordB;

  AlignmentType align;
  // FormAlign changes only when the style gives a vertical alignment.
  if (Prop.GetVertAlign(align)) FormAlign = align;
  BkColor = Prop.GetBackgroundColor();
}

void TFormControlObj::HookEvents(TControl& C) {
  // Each handler captures this, so it calls into this object whenever the toolkit control raises
  // the event.
  C.OnEnter = [this] { EnterEvent(); };
  C.OnExit = [this] { ExitEvent(); };
  C.OnClick = [this] { FormControlClick(); };
  C.OnMouseMove = [this](int X, int Y) { HandleMouseMove(X, Y); };
}

void TFormControlObj::EnterEvent() {
  // A print copy, or a control without a document, ignores focus entirely.
  if (!MasterList || MasterList->IsCopy) return;
  Active = true;
  if (TDocumentHost* host = Host()) {
    host->InvalidateAll();
    host->ControlEnter(FYValue);
  }
  if (MasterList->ObjectFocus && !OnFocusMessage.empty()) MasterList->ObjectFocus(*this, OnFocusMessage);
  // The contents at entry are what DoOnChange compares against when the focus leaves.
  if (!OnChangeMessage.empty()) SaveContents();
}

void TFormControlObj::ExitEvent() {
  // Cleared even without a document, unlike EnterEvent.
  Active = false;
  if (!MasterList) return;
  // The change is checked before the blur callback runs.
  if (!OnChangeMessage.empty()) DoOnChange();
  if (MasterList->ObjectBlur && !OnBlurMessage.empty()) MasterList->ObjectBlur(*this, OnBlurMessage);
  if (TDocumentHost* host = Host()) host->InvalidateAll();
}

void TFormControlObj::FormControlClick() {
  // Unlike focus and blur, the click callback runs even when the message is empty.
  if (MasterList && MasterList->ObjectClick) MasterList->ObjectClick(*this, OnClickMessage);
}

void TFormControlObj::HandleMouseMove(int X, int Y) {
  TDocumentHost* host = Host();
  if (!host || !FControl) return;
  // Adds the control's left and top, so the host gets the point in the control's parent
  // coordinates, and passes the title as UTF-8.
  host->ControlMouseMove(FControl->Left() + X, FControl->Top() + Y, WideToMultiByte(CP_UTF8, FTitle));
}

// ---------------------------------------------------------------------------------------

TFormControlObj* TFormControlList::FindControl(int Posn) const {
  // A linear scan; the first control at that position wins.
  for (TFormControlObj* c : Items)
    if (c->Pos == Posn) return c;
  return nullptr;
}

int TFormControlList::GetHeightAt(int Posn, AlignmentType& FormAlign) const {
  TFormControlObj* c = FindControl(Posn);
  // FormAlign is left untouched when there is no control.
  if (!c) return -1;
  FormAlign = c->FormAlign;
  return c->Height();
}

int TFormControlList::GetWidthAt(int Posn, int& HSpcL, int& HSpcR) const {
  TFormControlObj* c = FindControl(Posn);
  if (!c) return -1;
  HSpcL = c->HSpaceL;
  HSpcR = c->HSpaceR;
  return c->Width();
}

int TFormControlList::GetControlCountAt(int Posn) const {
  // Relies on Items being in position order; for example, with controls at 5 and 12, position 7
  // gives 5 and position 5 gives 0.
  for (TFormControlObj* c : Items)
    if (c->Pos >= Posn) return c->Pos - Posn;
  return 9999;
}

void TFormControlList::Decrement(int N) {
  for (TFormControlObj* c : Items)
    if (c->Pos > N) --c->Pos;
}

}  // namespace engine
