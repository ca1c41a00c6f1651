#include "layout/TCellBasic.h"

#include <algorithm>
#include <typeinfo>

#include "layout/IndentManager.h"
#include "layout/LayoutTypes.h"
#include "layout/TBlock.h"
#include "layout/TDocumentHost.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "reader/TUrlTarget.h"

namespace engine {

namespace {

bool IsAbsoluteBlock(const TSectionBase* Item) {
  auto* block = dynamic_cast<const TBlock*>(Item);
  return block && block->Positioning == PositionType::posAbsolute;
}

// A text section is open while it is being built: its characters still carry their source
// positions (XP, given up when ProcessText closes it). An empty section is taken as open too:
// closing an empty ordinary section changes nothing, and a closed preformatted section is
// never empty.
bool IsOpen(const TSection& S) { return !S.XP.empty() || S.BuffS.empty(); }

// Item as a text section, or null. The commonest kinds of item are known by their exact type
// first: a cast searches the class tree, and a long document adds tens of thousands of items.
TSection* AsSection(TSectionBase* Item) {
  const std::type_info& type = typeid(*Item);
  if (type == typeid(TSection) || type == typeid(TPreFormated)) return static_cast<TSection*>(Item);
  if (type == typeid(TBlock) || type == typeid(TBlockLI)) return nullptr;
  return dynamic_cast<TSection*>(Item);
}

// Item as a block, or null; the same way.
TBlock* AsBlock(TSectionBase* Item) {
  const std::type_info& type = typeid(*Item);
  if (type == typeid(TBlock) || type == typeid(TBlockLI)) return static_cast<TBlock*>(Item);
  if (type == typeid(TSection) || type == typeid(TPreFormated)) return nullptr;
  return dynamic_cast<TBlock*>(Item);
}

// The items of Cell that may reach document Y (see TSectionList::ItemsAtY); all of them in a
// list without a document.
void ItemsAtY(const TCellBasic& Cell, int Y, int& First, int& Last) {
  if (Cell.MasterList) {
    Cell.MasterList->ItemsAtY(Cell, Y, First, Last);
  } else {
    First = 0;
    Last = Cell.Count();
  }
}

}  // namespace

TCellBasic::TCellBasic(TSectionList* Master, std::u16string AOwnersTag)
    : MasterList(Master), OwnersTag(std::move(AOwnersTag)) {}

TCellBasic::~TCellBasic() = default;

std::unique_ptr<TSectionBase> TCellBasic::Extract(int I) {
  auto item = std::move(FItems[I]);
  FItems.erase(FItems.begin() + I);
  return item;
}

void TCellBasic::Insert(int I, std::unique_ptr<TSectionBase> Item) { FItems.insert(FItems.begin() + I, std::move(Item)); }

void TCellBasic::Clear() { FItems.clear(); }

void TCellBasic::Add(std::unique_ptr<TSectionBase> Sect, int TagIndex) {
  if (!Sect) return;
  if (TSection* section = AsSection(Sect.get())) {
    if (IsOpen(*section)) section->ProcessText(TagIndex);
    bool keep = !section->BuffS.empty() || section->AnchorName || section->ClearAttr != ClearAttrType::clrNone ||
                dynamic_cast<TPreFormated*>(section) != nullptr;
    if (!keep) {
      // Its links and ids must not outlive it.
      section->CheckFree();
      return;
    }
  }
  Sect->SetParent(MasterList);
  FItems.push_back(std::move(Sect));
}

bool TCellBasic::CheckLastBottomMargin() {
  for (int i = Count() - 1; i >= 0; --i) {
    TBlock* block = AsBlock(Items(i));
    if (!block) return false;
    if (block->Positioning == PositionType::posAbsolute) continue;
    if (block->BottomAuto) {
      block->MargArray[PropIndices::MarginBottom] = 0;
      return true;
    }
    if (dynamic_cast<TBlockLI*>(block)) return block->MyCell->CheckLastBottomMargin();
    return false;
  }
  return false;
}

void TCellBasic::CopyItemsFrom(TSectionList* AMasterList, const TCellBasic& T) {
  OwnersTag = T.OwnersTag;
  for (const auto& item : T.FItems) {
    auto copy = item->CreateCopy(AMasterList);
    if (copy) FItems.push_back(std::move(copy));
  }
}

int TCellBasic::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  YValue = Y;
  StartCurs = Curs;
  int h = 0;
  ScrollWidth = 0;
  // NB: a content list is laid out with the indent manager of its owner; without one there is
  // nothing to place the items against.
  if (IMgr) {
    int i = 0;
    while (i < Count()) {
      int sw = 0;
      try {
        h += Items(i)->DrawLogic(Canvas, 0, Y + h, 0, 0, Width, AHeight, BlHt, *IMgr, sw, Curs);
      } catch (const EProcessError& e) {
        if (MasterList && MasterList->TheOwner) MasterList->TheOwner->ShowError(e.what());
        Extract(i);
        continue;
      }
      ScrollWidth = std::max(ScrollWidth, sw);
      ++i;
    }
  }
  Len = Curs - StartCurs;
  return h;
}

void TCellBasic::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  Min = 0;
  Max = 0;
  for (const auto& item : FItems) {
    int mn = 0, mx = 0;
    item->MinMaxWidth(Canvas, mn, mx);
    Min = std::max(Min, mn);
    Max = std::max(Max, mx);
  }
}

int TCellBasic::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  int result = Y;
  if (!IMgr) return result;
  for (const auto& item : FItems) result = item->Draw1(Canvas, ARect, *IMgr, X, XRef, YRef);
  return result;
}

// The three hit tests ask, in order, the items that reach the point's Y; in a long list only
// those near Y are looked at.
GuResultType TCellBasic::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                                TFormControlObj*& FormControl, std::string& ATitle) {
  int first = 0, last = 0;
  ItemsAtY(*this, Y, first, last);
  for (int i = first; i < last; ++i) {
    TSectionBase* item = Items(i);
    if (item->DrawTop <= Y && Y < item->DrawBot) {
      GuResultType r = item->GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
      if (r != 0) return r;
    }
  }
  return 0;
}

bool TCellBasic::PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) {
  int first = 0, last = 0;
  ItemsAtY(*this, Y, first, last);
  for (int i = first; i < last; ++i) {
    TSectionBase* item = Items(i);
    if (item->DrawTop <= Y && Y < item->DrawBot && item->PtInObject(X, Y, Obj, IX, IY)) return true;
  }
  return false;
}

int TCellBasic::FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) {
  int first = 0, last = 0;
  ItemsAtY(*this, Y, first, last);
  for (int i = first; i < last; ++i) {
    TSectionBase* item = Items(i);
    if (item->DrawTop <= Y && Y < item->DrawBot) {
      int r = item->FindCursor(Canvas, X, Y, XR, YR, CaretHt, InText);
      if (r >= 0) return r;
    }
  }
  return -1;
}

int TCellBasic::FindString(int From, const std::u16string& ToFind, bool MatchCase) {
  for (const auto& item : FItems) {
    int r = item->FindString(From, ToFind, MatchCase);
    if (r >= 0) return r;
  }
  return -1;
}

int TCellBasic::FindStringR(int From, const std::u16string& ToFind, bool MatchCase) {
  for (int i = Count() - 1; i >= 0; --i) {
    int r = Items(i)->FindStringR(From, ToFind, MatchCase);
    if (r >= 0) return r;
  }
  return -1;
}

int TCellBasic::FindSourcePos(int DocPos) {
  for (const auto& item : FItems) {
    int r = item->FindSourcePos(DocPos);
    if (r >= 0) return r;
  }
  return -1;
}

int TCellBasic::FindDocPos(int SourcePos, bool Prev) {
  if (!Prev) {
    for (const auto& item : FItems) {
      int r = item->FindDocPos(SourcePos, false);
      if (r >= 0) return r;
    }
  } else {
    for (int i = Count() - 1; i >= 0; --i) {
      int r = Items(i)->FindDocPos(SourcePos, true);
      if (r >= 0) return r;
    }
  }
  return -1;
}


bool TCellBasic::CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) {
  for (const auto& item : FItems)
    if (item->CursorToXY(Canvas, Cursor, X, Y)) return true;
  return false;
}

bool TCellBasic::GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) {
  if (Pos < StartCurs || Pos > StartCurs + Len) return false;
  for (const auto& item : FItems)
    if (item->GetChAtPos(Pos, Ch, Obj)) return true;
  return false;
}

void TCellBasic::CopyToClipboard() {
  if (!MasterList) return;
  int selB = MasterList->SelB, selE = MasterList->SelE;
  if (selB >= selE) return;
  for (const auto& item : FItems) {
    if (item->StartCurs >= selE) break;
    if (item->StartCurs + item->Len <= selB) continue;
    item->CopyToClipboard();
  }
}

void TCellBasic::AddSectionsToList() {
  for (const auto& item : FItems) item->AddSectionsToList();
}

// ---- TCell ----

TCell::TCell(TSectionList* Master, std::u16string AOwnersTag)
    : TCellBasic(Master, std::move(AOwnersTag)), FOwnIMgr(std::make_unique<IndentManager>()) {
  IMgr = FOwnIMgr.get();
}

TCell::~TCell() = default;

int TCell::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  IMgr->Clear();
  IMgr->Reset(0, Width);
  IMgr->Width = Width;
  const void* saveID = IMgr->CurrentID;
  IMgr->CurrentID = this;
  int lfi = IMgr->SetLeftIndent(0, Y);
  int rti = IMgr->SetRightIndent(Width, Y);
  int h = TCellBasic::DoLogic(Canvas, Y, Width, AHeight, BlHt, ScrollWidth, Curs);
  // Freed in the reverse order of entry, as the manager expects; the items have usually
  // freed theirs already, so these are the last of the cell's own edges.
  IMgr->FreeRightIndentRec(rti);
  IMgr->FreeLeftIndentRec(lfi);
  IMgr->CurrentID = saveID;
  // Floats that hang below the text extend the content.
  const int result = std::max(h, IMgr->ImageBottom() - YValue);
  IMgr->Compact();
  return result;
}

int TCell::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  IMgr->Reset(X, X + IMgr->Width);
  IMgr->ClipWidth = ClipWidth;
  DrawYY = Y;
  return TCellBasic::Draw(Canvas, ARect, ClipWidth, X, Y, XRef, YRef);
}

// ---- TBlockCell ----

int TBlockCell::DoLogicX(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int Width, int AHeight, int BlHt,
                         int& ScrollWidth, int& Curs) {
  YValue = Y;
  StartCurs = Curs;
  int h = 0;
  int sw = 0;
  tcContentBot = 0;
  tcDrawTop = 990000;
  tcDrawBot = 0;
  if (IMgr) {
    int i = 0;
    while (i < Count()) {
      TSectionBase* item = Items(i);
      int itemWidth = 0;
      try {
        h += item->DrawLogic(Canvas, X, Y + h, XRef, YRef, Width, AHeight, BlHt, *IMgr, itemWidth, Curs);
      } catch (const EProcessError& e) {
        if (MasterList && MasterList->TheOwner) MasterList->TheOwner->ShowError(e.what());
        Extract(i);
        continue;
      }
      sw = std::max(sw, itemWidth);
      if (!IsAbsoluteBlock(item)) tcContentBot = std::max(tcContentBot, item->ContentBot);
      tcDrawTop = std::min(tcDrawTop, item->DrawTop);
      tcDrawBot = std::max(tcDrawBot, item->DrawBot);
      ++i;
    }
  }
  ScrollWidth = Owner && Owner->HideOverflow ? Width : sw;
  Len = Curs - StartCurs;
  CellHeight = h;
  return h;
}

// ---- TCellObjCell ----

GuResultType TCellObjCell::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                                  TFormControlObj*& FormControl, std::string& ATitle) {
  GuResultType result = TCellBasic::GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
  int canvasY = Y - (MasterList ? MasterList->YOff : 0);
  if (Link && X >= MyRect.Left && X < MyRect.Right && canvasY >= MyRect.Top && canvasY < MyRect.Bottom) {
    if (!(result & guTitle) && !Link->Title.empty()) {
      ATitle = Link->Title;
      result |= guTitle;
    }
    if (!(result & guUrl) && !Link->Url.empty()) {
      UrlTarg = std::make_unique<TUrlTarget>();
      UrlTarg->URL = Link->Url;
      UrlTarg->Target = Link->Target;
      result |= guUrl;
    }
  }
  return result;
}

TCellObjCell::TCellLink& TCellObjCell::EditLink() {
  if (!Link) Link = std::make_unique<TCellLink>();
  return *Link;
}

}  // namespace engine
