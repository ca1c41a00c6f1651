// FIXME: placeholder bodies so that the library links while form controls are built.
#include "layout/TFormControlObj.h"

#include "platform/Bitmap.h"
#include "platform/Widgets.h"

namespace engine {

TFormControlObj::TFormControlObj(TSectionList* AMasterList, int Position) : Pos(Position), MasterList(AMasterList) {}
TFormControlObj::~TFormControlObj() = default;
int TFormControlObj::Width() const { return FControl ? FControl->Width() : 0; }
int TFormControlObj::Height() const { return FControl ? FControl->Height() : 0; }
void TFormControlObj::SetWidth(int W) {
  if (FControl) FControl->SetBounds(FControl->Left(), FControl->Top(), W, FControl->Height());
}
void TFormControlObj::ProcessProperties(TProperties&) {}

TFormControlObj* TFormControlList::FindControl(int) const { return nullptr; }
int TFormControlList::GetHeightAt(int, AlignmentType&) const { return -1; }
int TFormControlList::GetWidthAt(int, int&, int&) const { return -1; }
int TFormControlList::GetControlCountAt(int) const { return 9999; }
void TFormControlList::Decrement(int) {}

}  // namespace engine
