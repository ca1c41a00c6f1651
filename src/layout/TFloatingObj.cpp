// FIXME: placeholder bodies so that the library links while images and panels are built.
#include "layout/TFloatingObj.h"

#include "images/TMapItem.h"
#include "layout/TSectionList.h"
#include "platform/Bitmap.h"
#include "styles/TProperties.h"

namespace engine {

TFloatingObj::TFloatingObj(const TFloatingObj& T)
    : TIDObject(), TFloatingBox(), Pos(T.Pos), ImageHeight(T.ImageHeight), ImageWidth(T.ImageWidth), ObjAlign(T.ObjAlign),
      Indent(T.Indent), HSpaceL(T.HSpaceL), HSpaceR(T.HSpaceR), VSpaceT(T.VSpaceT), VSpaceB(T.VSpaceB),
      FAlt(T.FAlt), FAltW(T.FAltW), NoBorder(T.NoBorder), BorderSize(T.BorderSize) {}
void TFloatingObj::ProcessProperties(TProperties&) {}

TImageObj::TImageObj(TSectionList* MasterList, int Position, TAttributeList*) : ParentSectionList(MasterList) {
  Pos = Position;
}
TImageObj::TImageObj(TSectionList* AMasterList, const TImageObj& T) : TFloatingObj(T), ParentSectionList(AMasterList) {}
std::unique_ptr<TImageObj> TImageObj::SimpleCreate(TSectionList* MasterList, const std::u16string& AnURL) {
  auto image = std::make_unique<TImageObj>(MasterList, 0, nullptr);
  image->Source = AnURL;
  return image;
}
TImageObj::~TImageObj() = default;
void TImageObj::DrawLogic(TSectionList*, TCanvas&, TFontObj*, int, int) {}
std::unique_ptr<TFloatingObj> TImageObj::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TImageObj>(AMasterList, *this);
}
void TImageObj::Draw(TCanvas&, int, int, int, TFontObj*) {}
void TImageObj::DoDraw(TCanvas&, int, int, TGraphic*, TBitmap*) {}
TBitmap* TImageObj::GetBitmap() { return nullptr; }
void TImageObj::SetHover(HoverType Value) { FHover = Value; }
void TImageObj::InsertImage(const std::u16string&, TGraphic*, TBitmap*) {}
void TImageObj::ReplaceImage(const std::string&) {}

TPanelObj::TPanelObj(TSectionList* AMasterList, int Position, TAttributeList*, TCellBasic*, bool)
    : FMasterList(AMasterList) {
  Pos = Position;
}
TPanelObj::TPanelObj(TSectionList*, const TPanelObj& T) : TFloatingObj(T) { IsCopy = true; }
TPanelObj::~TPanelObj() = default;
void TPanelObj::DrawLogic(TSectionList*, TCanvas&, TFontObj*, int, int) {}
std::unique_ptr<TFloatingObj> TPanelObj::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPanelObj>(AMasterList, *this);
}
void TPanelObj::Draw(TCanvas&, int, int) {}

void TImageObjList::Add(std::unique_ptr<TFloatingObj> Obj) { Items.push_back(std::move(Obj)); }
TFloatingObj* TImageObjList::FindImage(int) const { return nullptr; }
int TImageObjList::GetHeightAt(int, AlignmentType&, TFloatingObj*& FlObj) const {
  FlObj = nullptr;
  return -1;
}
int TImageObjList::GetWidthAt(int, AlignmentType&, int&, int&, TFloatingObj*& FlObj) const {
  FlObj = nullptr;
  return -1;
}
int TImageObjList::GetImageCountAt(int) const { return 99999999; }
void TImageObjList::Decrement(int) {}
bool TImageObjList::PtInImage(int, int, int&, int&, int&, bool&, bool&, TMapItem*&, TImageObj*&) const {
  return false;
}
bool TImageObjList::PtInObject(int, int, TIDObject*&, int&, int&) const { return false; }
void TImageObjList::CopyFrom(TSectionList*, const TImageObjList&) {}

void WrapTextW(TCanvas&, int, int, int, int, const std::u16string&) {}

}  // namespace engine
