#pragma once
// A FORM element of a document: its controls, the collection of their values when it is
// submitted (handed to the program through the document's SubmitForm event, nothing is sent
// anywhere), reset, radio groups, arrow keys among radio buttons, and saving and restoring
// values for the history.

#include <memory>
#include <string>
#include <vector>

#include "layout/TFormControlObj.h"

namespace engine {

class TAttributeList;
class TCanvas;
class TSectionList;
struct TKeyEvent;

class ThtmlForm : public TFormBase {
 public:
  // A new form; joins the document's form list (which owns it) and reads METHOD, ACTION,
  // TARGET and ENCTYPE.
  static ThtmlForm* Create(TSectionList* AMasterList, TAttributeList* L);
  ~ThtmlForm() override;

  TSectionList* MasterList = nullptr;
  std::string Method = "Get";     // at most 4 characters
  std::string Action, Target, EncType;
  std::vector<std::unique_ptr<TFormControlObj>> ControlList;  // document order, owned
  int NonHiddenCount = 0;

  void InsertControl(std::unique_ptr<TFormControlObj> Ctrl);
  void SubmitTheForm(const std::string& ButtonSubmission);
  void ResetControls();
  void DoRadios(TFormControlObj* Radio);
  void AKeyDown(TFormControlObj* Sender, TKeyEvent& Key);
  void ControlKeyPress(TFormControlObj* Sender, TKeyEvent& Key);
  std::vector<std::string> GetFormSubmission() override;
  void SetFormData(const std::vector<std::string>& SL) override;
  void SetSizes(TCanvas& Canvas) override;
  int ControlCount() const override { return static_cast<int>(ControlList.size()); }
  TFormControlObj* ControlAt(int I) const override { return ControlList[I].get(); }

 private:
  ThtmlForm() = default;
};

}  // namespace engine
