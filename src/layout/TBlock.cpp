// FIXME: placeholder bodies so that the library links while blocks are built.
#include "layout/TBlock.h"

#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "platform/Bitmap.h"
#include "reader/TUrlTarget.h"
#include "styles/TProperties.h"

namespace engine {

TBlock::TBlock(TSectionList* AMasterList, TProperties&, TCellBasic* AnOwnerCell, TAttributeList*)
    : TSectionBase(AMasterList), MyCell(std::make_unique<TBlockCell>(AMasterList)), OwnerCell(AnOwnerCell) {
  MyCell->Owner = this;
}
TBlock::TBlock(TSectionList* AMasterList, const TBlock& T)
    : TSectionBase(AMasterList, T), MyCell(std::make_unique<TBlockCell>(AMasterList)) {
  MyCell->Owner = this;
}
TBlock::~TBlock() = default;
void TBlock::CollapseMargins() {}
void TBlock::DrawBlock(TCanvas&, const TRect&, IndentManager&, int, int, int, int) {}
void TBlock::DrawTheList(TCanvas&, const TRect&, int, int, int, int) {}
void TBlock::DrawSort() {}
std::unique_ptr<TSectionBase> TBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBlock>(AMasterList, *this);
}
void TBlock::CopyToClipboard() {}
int TBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                      IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TSectionBase::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int TBlock::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }
GuResultType TBlock::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&, std::string&) {
  return 0;
}
bool TBlock::PtInObject(int, int, TIDObject*&, int&, int&) { return false; }
int TBlock::FindCursor(TCanvas&, int, int, int&, int&, int&, bool&) { return -1; }
int TBlock::FindString(int, const std::u16string&, bool) { return -1; }
int TBlock::FindStringR(int, const std::u16string&, bool) { return -1; }
int TBlock::FindSourcePos(int) { return -1; }
int TBlock::FindDocPos(int, bool) { return -1; }
bool TBlock::CursorToXY(TCanvas*, int, int&, int&) { return false; }
bool TBlock::GetChAtPos(int, char16_t&, TSectionBase*&) { return false; }
void TBlock::MinMaxWidth(TCanvas&, int& Min, int& Max) { Min = Max = 0; }
void TBlock::AddSectionsToList() {}
void TBlock::DrawBlockBorder(TCanvas&, const TRect&, const TRect&) {}
int TBlock::FindWidth(TCanvas&, int AWidth, int, int) { return AWidth; }

std::unique_ptr<TSectionBase> TBodyBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBodyBlock>(AMasterList, *this);
}
int TBodyBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                          IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TBlock::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int TBodyBlock::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  return TBlock::Draw1(Canvas, ARect, IMgr, X, XRef, YRef);
}

TBlockLI::TBlockLI(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, Symb, bool, char16_t, int,
                   int, TAttributeList* Attributes)
    : TBlock(AMasterList, Prop, AnOwnerCell, Attributes) {}
TBlockLI::TBlockLI(TSectionList* AMasterList, const TBlockLI& T) : TBlock(AMasterList, T) {}
TBlockLI::~TBlockLI() = default;
std::unique_ptr<TSectionBase> TBlockLI::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBlockLI>(AMasterList, *this);
}
int TBlockLI::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                        IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TBlock::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int TBlockLI::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  return TBlock::Draw1(Canvas, ARect, IMgr, X, XRef, YRef);
}

THorzLine::THorzLine(TSectionList* AMasterList, TAttributeList*, TProperties&) : TSectionBase(AMasterList) {}
THorzLine::THorzLine(TSectionList* AMasterList, const THorzLine& T) : TSectionBase(AMasterList, T) {}
std::unique_ptr<TSectionBase> THorzLine::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<THorzLine>(AMasterList, *this);
}
void THorzLine::CopyToClipboard() {}
int THorzLine::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                         IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TSectionBase::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int THorzLine::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }

std::unique_ptr<TSectionBase> THRBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<THRBlock>(AMasterList, *this);
}
int THRBlock::FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) {
  return TBlock::FindWidth(Canvas, AWidth, AHeight, AutoCount);
}

std::unique_ptr<TSectionBase> TPage::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPage>(AMasterList, *this);
}
int TPage::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }

void DrawBorder(TCanvas&, TRect, TRect, const TColor (&)[4], const BorderStyleType (&)[4], TColor, bool) {}
void RaisedRect(TSectionList&, TCanvas&, int, int, int, int, bool, int) {}
void RaisedRectColor(TSectionList&, TCanvas&, int, int, int, int, TColor, TColor, bool, int) {}

}  // namespace engine
