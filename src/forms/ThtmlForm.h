#pragma once
// A FORM element of a document: its controls, the collection of their values when it is
// submitted (handed to the program through the document's SubmitForm event, nothing is sent
// anywhere), reset, radio groups, arrow keys among radio buttons, and saving and restoring
// values for the history.
//
// The lines of a submission are "name=value", exactly as the controls hold them: no
// percent-encoding and no multipart formatting; names and values are bytes in the code page
// of the document where each control stood.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // TARGET and ENCTYPE. L may be null (the implicit form of controls outside FORM).
  static ThtmlForm* Create(TSectionList* AMasterList, TAttributeList* L);
  ~ThtmlForm() override;
  ThtmlForm(const ThtmlForm&) = delete;
  ThtmlForm& operator=(const ThtmlForm&) = delete;

  TSectionList* MasterList = nullptr;
  std::string Method = "Get";     // at most 4 characters
  std::string Action, Target, EncType;
  std::vector<std::unique_ptr<TFormControlObj>> ControlList;  // document order, owned
  int NonHiddenCount = 0;

  // Appends a control (its creation calls this); counts it unless it is a hidden input.
  void InsertControl(std::unique_ptr<TFormControlObj> Ctrl);
  // Collects the values of the enabled controls, adds ButtonSubmission (when not empty) last
  // and hands the lines to the document's SubmitForm handler; nothing without a handler.
  void SubmitTheForm(const std::string& ButtonSubmission);
  // Every control back to the state the document gave it.
  void ResetControls();
  // Unchecks the other radios of Radio's group.
  void DoRadios(TFormControlObj* Radio);
  // Arrow keys move the focus among the radios of a group; other keys go to the viewer.
  void AKeyDown(TFormControlObj* Sender, TKeyEvent& Key);
  // Enter in a single-line edit submits the form (the key is consumed).
  void ControlKeyPress(TFormControlObj* Sender, TKeyEvent& Key);
  // The lines of every control, disabled ones included, without a button line (history).
  std::vector<std::string> GetFormSubmission() override;
  // Gives each control the lines saved under its name.
  void SetFormData(const std::vector<std::string>& SL) override;
  void SetSizes(TCanvas& Canvas) override;
  int ControlCount() const override { return static_cast<int>(ControlList.size()); }
  // The radios inserted so far whose name is Name (without regard to ASCII case), in
  // document order.
  const std::vector<TFormControlObj*>& RadioGroup(std::string_view Name) const;
  TFormControlObj* ControlAt(int I) const override { return ControlList[I].get(); }

 private:
  ThtmlForm() = default;
  // The lines of the controls in document order; disabled controls only when asked for.
  std::vector<std::string> CollectLines(bool IncludeDisabled);

  // NB: radios by lower-cased name, so that a new radio finds its group without going
  // through every control of the form (a form of many radios would build in square time).
  std::unordered_map<std::string, std::vector<TFormControlObj*>> FRadioGroups;
};

}  // namespace engine
