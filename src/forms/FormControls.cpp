// FIXME: placeholder bodies so that the libraries link while form controls are built.
#include "forms/FormControls.h"

namespace engine {

TFormControlObj* AddFormControl(TSection&, Symb, TSectionList*, TAttributeList*, TCellBasic*, int, TProperties&,
                                ThtmlForm*&) {
  return nullptr;
}
void TListBoxFormControlObj::AddStr(const std::u16string&, bool, std::vector<std::string>, int) {}
void TTextAreaFormControlObj::AddStr(const std::u16string&) {}

}  // namespace engine
