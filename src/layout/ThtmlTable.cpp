// FIXME: placeholder bodies so that the library links while tables are built.
#include "layout/ThtmlTable.h"

#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "platform/Bitmap.h"
#include "reader/TUrlTarget.h"
#include "styles/TProperties.h"

namespace engine {

TCellObj::TCellObj(TSectionList* Master, AlignmentType AVAlign, TAttributeList*, TProperties*)
    : VAlign(AVAlign), Cell(std::make_unique<TCellObjCell>(Master)) {}
TCellObj::TCellObj(TSectionList* AMasterList, const TCellObj& T)
    : ColSpan(T.ColSpan), RowSpan(T.RowSpan), Cell(std::make_unique<TCellObjCell>(AMasterList)) {}
TCellObj::~TCellObj() = default;
void TCellObj::InitializeCell(int, const std::u16string&, const PtPositionRec&, bool) {}
void TCellObj::DrawLogic2(TCanvas&, int, int, int&) {}
void TCellObj::Draw(TCanvas&, const TRect&, int, int, int, bool, TColor, TColor) {}

TCellList::TCellList(TAttributeList*, TProperties*) {}
TCellList::TCellList(TSectionList*, const TCellList&) {}
TCellList::~TCellList() = default;
void TCellList::Add(std::unique_ptr<TCellObj> CellObj) { Cells.push_back(std::move(CellObj)); }
void TCellList::InitializeRow() {}
int TCellList::DrawLogic1(TCanvas&, const std::vector<int>&, int, int, int, int, int& Desired, int& Spec, bool& More) {
  Desired = Spec = 0;
  More = false;
  return 0;
}
void TCellList::DrawLogic2(TCanvas&, int, int, int&) {}
int TCellList::Draw(TCanvas&, TSectionList&, const TRect&, const std::vector<int>&, int, int Y, int, int, bool, TColor,
                    TColor, int) {
  return Y + RowHeight;
}

ThtmlTable::ThtmlTable(TSectionList* Master, TAttributeList*, TProperties&) : TSectionBase(Master) {}
ThtmlTable::ThtmlTable(TSectionList* AMasterList, const ThtmlTable& T) : TSectionBase(AMasterList, T) {}
ThtmlTable::~ThtmlTable() = default;
void ThtmlTable::DoColumns(int, bool, AlignmentType, const std::u16string&) {}
void ThtmlTable::AddDummyCells() {}
void ThtmlTable::GetWidths(TCanvas&, int& TotalMinWidth, int& TotalMaxWidth, int) { TotalMinWidth = TotalMaxWidth = 0; }
void ThtmlTable::GetMinMaxAbs(TCanvas&, int& TotalMinWidth, int& TotalMaxWidth) { TotalMinWidth = TotalMaxWidth = 0; }
std::unique_ptr<TSectionBase> ThtmlTable::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<ThtmlTable>(AMasterList, *this);
}
void ThtmlTable::CopyToClipboard() {}
int ThtmlTable::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                          IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TSectionBase::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int ThtmlTable::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }
GuResultType ThtmlTable::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&, std::string&) {
  return 0;
}
bool ThtmlTable::PtInObject(int, int, TIDObject*&, int&, int&) { return false; }
int ThtmlTable::FindCursor(TCanvas&, int, int, int&, int&, int&, bool&) { return -1; }
int ThtmlTable::FindString(int, const std::u16string&, bool) { return -1; }
int ThtmlTable::FindStringR(int, const std::u16string&, bool) { return -1; }
int ThtmlTable::FindSourcePos(int) { return -1; }
int ThtmlTable::FindDocPos(int, bool) { return -1; }
bool ThtmlTable::CursorToXY(TCanvas*, int, int&, int&) { return false; }
bool ThtmlTable::GetChAtPos(int, char16_t&, TSectionBase*&) { return false; }
void ThtmlTable::MinMaxWidth(TCanvas&, int& Min, int& Max) { Min = Max = 0; }

TTableBlock::TTableBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell, ThtmlTable* ATable,
                         TAttributeList* TableAttr, int)
    : TBlock(Master, Prop, AnOwnerCell, TableAttr), Table(ATable) {}
TTableBlock::TTableBlock(TSectionList* AMasterList, const TTableBlock& T) : TBlock(AMasterList, T) {}
int TTableBlock::FindWidth1(TCanvas&, int AWidth, int) { return AWidth; }
std::unique_ptr<TSectionBase> TTableBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TTableBlock>(AMasterList, *this);
}
int TTableBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                           IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TBlock::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
int TTableBlock::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  return TBlock::Draw1(Canvas, ARect, IMgr, X, XRef, YRef);
}
void TTableBlock::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) { TBlock::MinMaxWidth(Canvas, Min, Max); }
void TTableBlock::AddSectionsToList() {}
void TTableBlock::DrawBlockBorder(TCanvas&, const TRect&, const TRect&) {}
int TTableBlock::FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) {
  return TBlock::FindWidth(Canvas, AWidth, AHeight, AutoCount);
}

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* Master, TProperties& Prop, TCellBasic* AnOwnerCell,
                                             TAttributeList* Attributes, TTableBlock* ATableBlock)
    : TBlock(Master, Prop, AnOwnerCell, Attributes), TableBlock(ATableBlock) {}
TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* AMasterList, const TTableAndCaptionBlock& T)
    : TBlock(AMasterList, T) {}
void TTableAndCaptionBlock::SetCaptionBlock(TBlock* CB) { FCaptionBlock = CB; }
void TTableAndCaptionBlock::CancelUsage() {}
std::unique_ptr<TSectionBase> TTableAndCaptionBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TTableAndCaptionBlock>(AMasterList, *this);
}
int TTableAndCaptionBlock::FindDocPos(int, bool) { return -1; }
void TTableAndCaptionBlock::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) { TBlock::MinMaxWidth(Canvas, Min, Max); }
int TTableAndCaptionBlock::FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) {
  return TBlock::FindWidth(Canvas, AWidth, AHeight, AutoCount);
}

}  // namespace engine
