// FIXME: placeholder bodies so that the libraries link while forms are built.
#include "forms/ThtmlForm.h"

#include "layout/TSectionList.h"

namespace engine {

ThtmlForm* ThtmlForm::Create(TSectionList* AMasterList, TAttributeList*) {
  std::unique_ptr<ThtmlForm> form(new ThtmlForm());
  form->MasterList = AMasterList;
  ThtmlForm* result = form.get();
  AMasterList->HtmlFormList.push_back(std::move(form));
  return result;
}
ThtmlForm::~ThtmlForm() = default;
void ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> Ctrl) { ControlList.push_back(std::move(Ctrl)); }
void ThtmlForm::SubmitTheForm(const std::string&) {}
void ThtmlForm::ResetControls() {}
void ThtmlForm::DoRadios(TFormControlObj*) {}
void ThtmlForm::AKeyDown(TFormControlObj*, TKeyEvent&) {}
void ThtmlForm::ControlKeyPress(TFormControlObj*, TKeyEvent&) {}
std::vector<std::string> ThtmlForm::GetFormSubmission() { return {}; }
void ThtmlForm::SetFormData(const std::vector<std::string>&) {}
void ThtmlForm::SetSizes(TCanvas&) {}

}  // namespace engine
