// FIXME: placeholder bodies so that the library links while the content lists are built.
#include "layout/TCellBasic.h"

#include "layout/IndentManager.h"
#include "layout/TSectionList.h"
#include "reader/TUrlTarget.h"

namespace engine {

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
void TCellBasic::Add(std::unique_ptr<TSectionBase> Sect, int) {
  if (Sect) FItems.push_back(std::move(Sect));
}
bool TCellBasic::CheckLastBottomMargin() { return false; }
void TCellBasic::CopyItemsFrom(TSectionList*, const TCellBasic&) {}
int TCellBasic::DoLogic(TCanvas&, int, int, int, int, int& ScrollWidth, int&) {
  ScrollWidth = 0;
  return 0;
}
void TCellBasic::MinMaxWidth(TCanvas&, int& Min, int& Max) { Min = Max = 0; }
int TCellBasic::Draw(TCanvas&, const TRect&, int, int, int Y, int, int) { return Y; }
GuResultType TCellBasic::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&, std::string&) {
  return 0;
}
bool TCellBasic::PtInObject(int, int, TIDObject*&, int&, int&) { return false; }
int TCellBasic::FindCursor(TCanvas&, int, int, int&, int&, int&, bool&) { return -1; }
int TCellBasic::FindString(int, const std::u16string&, bool) { return -1; }
int TCellBasic::FindStringR(int, const std::u16string&, bool) { return -1; }
int TCellBasic::FindSourcePos(int) { return -1; }
int TCellBasic::FindDocPos(int, bool) { return -1; }
bool TCellBasic::CursorToXY(TCanvas*, int, int&, int&) { return false; }
bool TCellBasic::GetChAtPos(int, char16_t&, TSectionBase*&) { return false; }
void TCellBasic::CopyToClipboard() {}
void TCellBasic::AddSectionsToList() {}

TCell::TCell(TSectionList* Master, std::u16string AOwnersTag) : TCellBasic(Master, std::move(AOwnersTag)) {}
TCell::~TCell() = default;
int TCell::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  return TCellBasic::DoLogic(Canvas, Y, Width, AHeight, BlHt, ScrollWidth, Curs);
}
int TCell::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  return TCellBasic::Draw(Canvas, ARect, ClipWidth, X, Y, XRef, YRef);
}

int TBlockCell::DoLogicX(TCanvas&, int, int, int, int, int, int, int, int& ScrollWidth, int&) {
  ScrollWidth = 0;
  return 0;
}

GuResultType TCellObjCell::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&, std::string&) {
  return 0;
}

}  // namespace engine
