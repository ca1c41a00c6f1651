// Font runs of text sections: their fonts and metrics, the link states, and the tab stops that
// make links reachable with the keyboard.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "layout/TDocumentHost.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/DocContext.h"
#include "platform/Widgets.h"

namespace engine {
namespace {

// The height of a font of Size points on the document's screen, as a character height.
int PixelHeight(const TDocContext& Context, double Size) {
  // A negative height asks for the character height, not the cell height; 12 points at 96 pixels
  // per inch gives -12*96/72 = -16.
  double h = -Size * Context.PixelsPerInch() / 72;
  // NB: absurd sizes stay within the 32-bit range (and off the one value that cannot be negated).
  h = std::clamp(h, -2147483647.0, 2147483647.0);
  // lround rounds halves away from zero; 10 points at 96 pixels per inch gives -13.33, so -13.
  return static_cast<int>(std::lround(h));
}

// Position of F in the document's link list, or -1.
int LinkIndex(const std::vector<TFontObj*>& List, const TFontObj* F) {
  // Searches from the back and returns the last place F stands.
  for (int i = static_cast<int>(List.size()) - 1; i >= 0; --i)
    if (List[i] == F) return i;
  return -1;
}

// Removes every tab-order entry that refers to this control.
void RemoveFromTabOrder(TSectionList& Doc, const TControl* C) {
  std::erase_if(Doc.TabOrderList, [C](const TTabOrderItem& T) { return T.TabControl == C; });
}

}  // namespace

// ---- TFontObj ----

TRunLink& TRunLink::operator=(const TUrlTarget& target) {
  // Edit unshares the target first, so assigning never changes other runs that shared it.
  Edit() = target;
  return *this;
}

const TUrlTarget& TRunLink::operator*() const {
  // A run without a link reads as this empty target, so operator* never needs a null check.
  static const TUrlTarget none;
  return FTarget ? *FTarget : none;
}

TUrlTarget& TRunLink::Edit() {
  // Copy on write: a target held by more than one run is copied before it is changed, so the edit
  // stays with this run.
  if (!FTarget) FTarget = std::make_shared<TUrlTarget>();
  else if (FTarget.use_count() > 1) FTarget = std::make_shared<TUrlTarget>(*FTarget);
  return *FTarget;
}

// Unlike Edit, changes the shared target in place, so every run holding it sees the change.
TUrlTarget& TRunLink::EditShared() {
  if (!FTarget) FTarget = std::make_shared<TUrlTarget>();
  return *FTarget;
}

// FontChanged fills the cached metrics from the new font and drops any widths the section had
// measured.
TFontObj::TFontObj(TSection* ASection, const TMyFont& F, int Position) : Section(ASection), TheFont(F), Pos(Position) {
  FontChanged();
}

// A print copy shows the link as it looks but gets no tab stop (nothing is focused on paper).
TFontObj::TFontObj(TSection* ASection, const TFontObj& T)
    : Section(ASection), Title(T.Title), TheFont(T.TheFont), UrlTarget(T.UrlTarget), FYValue(T.FYValue), Pos(T.Pos),
      SScript(T.SScript), FVisited(T.FVisited), FHover(T.FHover) {
  // The copy keeps the link-state fonts, so ApplyLinkState still works in it.
  FIArray = T.FIArray;
  FontChanged();
}

TFontObj::~TFontObj() = default;

// An italic font gets an overhang of a tenth of its height: tmHeight 20 gives 2.
void TFontObj::FontChanged() {
  tmHeight = TheFont.tmHeight;
  tmMaxCharWidth = TheFont.tmMaxCharWidth;
  Descent = TheFont.tmDescent;
  FontHeight = tmHeight + TheFont.tmExternalLeading;
  Overhang = (TheFont.Style() & fsItalic) ? tmHeight / 10 : 0;
  // Widths measured before no longer hold.
  if (Section) {
    Section->FFitCache.Valid = false;
    Section->DropAdvances();
  }
}

void TFontObj::GetHeight(int& Height, int& ADescent) const {
  Height = FontHeight;
  ADescent = Descent;
}

void TFontObj::ConvertFont(const ThtFontInfo& FI) {
  // Needs Section and its document; a run without a section must not get here.
  TDocContext& context = Section->ParentSectionList->Context();
  TFontSpec spec{FI.iName, PixelHeight(context, FI.iSize), FI.iStyle, FI.iCharset};
  TheFont.SetSpec(context, spec);
  TheFont.BGColor = FI.iBgColor;
  TheFont.Color = FI.iColor;
  // CharExtra changes only when the info gives it as an integer.
  if (FI.iCharExtra.IsInt()) TheFont.CharExtra = FI.iCharExtra.Int();
  FontChanged();
}

void TFontObj::ReplaceFont(const TMyFont& F) {
  TheFont = F;
  FontChanged();
}

void TFontObj::ApplyLinkState() {
  if (!FIArray) return;
  // Visited and hover together pick one of four fonts; a run without a link-state table keeps its
  // font.
  FIIndex i = FVisited ? (FHover ? FIIndex::HVFont : FIIndex::VFont) : (FHover ? FIIndex::HLFont : FIIndex::LFont);
  ConvertFont((*FIArray)[i]);
}

void TFontObj::SetVisited(bool Value) {
  // An unchanged state returns early, so no font is converted and no measured widths are dropped.
  if (Value == FVisited) return;
  FVisited = Value;
  ApplyLinkState();
}

void TFontObj::SetHover(bool Value) {
  if (Value == FHover) return;
  FHover = Value;
  ApplyLinkState();
}

void TFontObj::SetAllHovers(std::vector<TFontObj*>& List, bool Value) {
  SetHover(Value);
  // The runs of one link stand next to each other in the link list with the same ID, so the walk
  // goes both ways until the ID changes; a run not in the list changes only itself.
  int me = LinkIndex(List, this);
  if (me < 0) return;
  for (int i = me + 1; i < static_cast<int>(List.size()) && List[i]->UrlTarget->ID == UrlTarget->ID; ++i)
    List[i]->SetHover(Value);
  for (int i = me - 1; i >= 0 && List[i]->UrlTarget->ID == UrlTarget->ID; --i) List[i]->SetHover(Value);
}

std::string TFontObj::GetURL() const { return UrlTarget->URL; }

void TFontObj::AssignY(int Y) {
  // Only the run holding the link's tab control keeps a Y; any other run of the link hands Y to
  // the nearest earlier run of the same ID that holds it.
  if (TabControl) {
    FYValue = Y;
    return;
  }
  TSectionList* doc = Section ? Section->ParentSectionList : nullptr;
  if (!HasLink() || !doc || doc->StopTab) return;
  const auto& list = doc->LinkList;
  for (int i = LinkIndex(list, this) - 1; i >= 0 && list[i]->UrlTarget->ID == UrlTarget->ID; --i)
    if (list[i]->TabControl) {
      list[i]->FYValue = Y;
      return;
    }
}

void TFontObj::CreateTabControl(int TabIndex) {
  TSectionList* doc = Section ? Section->ParentSectionList : nullptr;
  if (TabControl || !doc || !doc->TheOwner) return;
  const auto& list = doc->LinkList;
  // One tab control per link: an earlier run of the same link that already holds one means this
  // run gets none.
  for (int i = LinkIndex(list, this) - 1; i >= 0 && list[i]->UrlTarget->ID == UrlTarget->ID; --i)
    if (list[i]->TabControl) return;
  TabControl = doc->TheOwner->CreateTabControl();
  if (!TabControl) return;
  // Placed at X = -4000, off the visible panel, one pixel square; it exists only to take focus.
  TabControl->SetBounds(-4000, 0, 1, 1);
  TabControl->SetTabStop(true);
  BindTabControl();
  if (TabIndex > 0) doc->AddTabOrder(TabIndex, nullptr, TabControl.get());
}

void TFontObj::SetActiveRuns(bool Value) {
  Active = Value;
  TSectionList* doc = Section->ParentSectionList;
  const auto& list = doc->LinkList;
  // Only the runs after this one are updated: the control's holder is the first run of its link.
  int me = LinkIndex(list, this);
  if (me < 0) return;
  for (int i = me + 1; i < static_cast<int>(list.size()) && list[i]->UrlTarget->ID == UrlTarget->ID; ++i)
    list[i]->Active = Value;
}

void TFontObj::BindTabControl() {
  if (!TabControl) return;
  // The handlers capture this, so a control moved to another run must be bound again (see
  // MergeIntoNext).
  TabControl->OnEnter = [this] {
    SetActiveRuns(true);
    if (TDocumentHost* host = Section->ParentSectionList->TheOwner) host->LinkEnter(FYValue);
  };
  TabControl->OnExit = [this] {
    SetActiveRuns(false);
    if (TDocumentHost* host = Section->ParentSectionList->TheOwner) host->InvalidateAll();
  };
  TabControl->OnKeyDown = [this](TKeyEvent& Key) {
    TSectionList* doc = Section->ParentSectionList;
    TDocumentHost* host = doc->TheOwner;
    if (!host) return;
    // Only Enter is marked handled; it follows the link with the text between the link's start and
    // last index.
    if (Key.Key == TKey::Enter) {
      Key.Handled = true;
      host->LinkActivated(UrlTarget->URL, UrlTarget->Target,
                          doc->GetTextByIndices(UrlTarget->GetStart(), UrlTarget->GetLast()));
    } else {
      host->KeyDown(Key);
    }
  };
}

// ---- TFontList ----

TFontObj* TFontList::Add(std::unique_ptr<TFontObj> F) {
  Items.push_back(std::move(F));
  return Items.back().get();
}

TFontObj* TFontList::GetFontObjAt(int Posn, int& Index) const {
  // The last run whose Pos is at most Posn (the first run when Posn comes before every run).
  auto it = std::upper_bound(Items.begin(), Items.end(), Posn,
                             [](int p, const std::unique_ptr<TFontObj>& f) { return p < f->Pos; });
  // For runs at 0, 5, 9 and Posn 7, upper_bound stops at 9 and Index is 1; on an empty list Index
  // is 0 and the result is null.
  Index = it == Items.begin() ? 0 : static_cast<int>(it - Items.begin()) - 1;
  return Items.empty() ? nullptr : Items[Index].get();
}

TFontObj* TFontList::GetFontObjAt(int Posn) const {
  int index;
  return GetFontObjAt(Posn, index);
}

const TMyFont& TFontList::GetFontAt(int Posn, int& OHang) const {
  // Dereferences the run, so the list must not be empty.
  TFontObj* f = GetFontObjAt(Posn);
  OHang = f->Overhang;
  return f->TheFont;
}

int TFontList::GetFontCountAt(int Posn, int Leng) const {
  int index;
  GetFontObjAt(Posn, index);
  // For runs at 0, 5, 9 and Posn 7 this gives 9 - 7 = 2; the last run reaches to Leng.
  if (index + 1 < Count()) return Items[index + 1]->Pos - Posn;
  return Leng - Posn;
}

void TFontList::MergeIntoNext(int I, TSectionList* Doc) {
  TFontObj* gone = Items[I].get();
  TFontObj* next = Items[I + 1].get();
  // The run leaves the link list and stops being the active link, so the document keeps no pointer
  // to it.
  if (Doc) {
    std::erase(Doc->LinkList, gone);
    if (Doc->ActiveLink == gone) Doc->ActiveLink = nullptr;
  }
  if (gone->TabControl) {
    // The control goes to the next run when that run continues the same link and holds none;
    // otherwise it leaves the tab order and dies with the run.
    if (!next->TabControl && next->HasLink() && gone->UrlTarget->ID == next->UrlTarget->ID) {
      next->TabControl = std::move(gone->TabControl);
      next->BindTabControl();
    } else if (Doc) {
      RemoveFromTabOrder(*Doc, gone->TabControl.get());
    }
  }
  Items.erase(Items.begin() + I);
}

void TFontList::Decrement(int N, TSectionList* Doc) {
  for (auto& f : Items)
    if (f->Pos > N) --f->Pos;
  // A run left with the same Pos as the next is empty and is merged away: runs at 3 and 4 with
  // character 3 removed both start at 3.
  for (int i = 0; i + 1 < Count();)
    if (Items[i]->Pos == Items[i + 1]->Pos) MergeIntoNext(i, Doc);
    else ++i;
}

void TFontList::Renumber(const std::vector<int>& RemovedBefore, TSectionList* Doc) {
  for (auto& f : Items)
    if (f->Pos >= 0 && f->Pos < static_cast<int>(RemovedBefore.size())) f->Pos -= RemovedBefore[f->Pos];
  for (int i = 0; i + 1 < Count();)
    if (Items[i]->Pos == Items[i + 1]->Pos) MergeIntoNext(i, Doc);
    else ++i;
}

}  // namespace engine
