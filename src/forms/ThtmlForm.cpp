/*
 * Keeps a form's controls in document order and drives submission, reset, radio exclusivity,
 * arrow-key focus among radios, and saving and restoring values. Controls enter through
 * InsertControl, which also indexes radios by lower-cased name. Submission and history both go
 * through CollectLines, which asks each control for lines by index until it returns false.
 * Submission ends by handing the lines to the document's SubmitForm handler.
 */
#include "forms/ThtmlForm.h"

#include "forms/FormControls.h"
#include "forms/FormText.h"
#include "layout/TDocumentHost.h"
#include "layout/TSectionList.h"
#include "platform/Widgets.h"
#include "reader/HtmlUtils.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"

namespace engine {

using enum Symb;

ThtmlForm* ThtmlForm::Create(TSectionList* AMasterList, TAttributeList* L) {
  std::unique_ptr<ThtmlForm> form(new ThtmlForm());
  form->MasterList = AMasterList;
  // With a null L every field keeps its default, so Method stays "Get".
  if (L) {
    for (const auto& a : *L) {
      switch (a->Which) {
        // Only the first four characters are kept, so "POSTX" becomes "POST".
        case MethodSy: form->Method = a->Name.substr(0, 4); break;
        case ActionSy: form->Action = a->Name; break;
        case TargetSy: form->Target = a->Name; break;
        case EncTypeSy: form->EncType = a->Name; break;
        default: break;
      }
    }
  }
  // The raw pointer is taken before the move, because form is empty afterwards.
  ThtmlForm* result = form.get();
  AMasterList->HtmlFormList.push_back(std::move(form));
  return result;
}

ThtmlForm::~ThtmlForm() = default;

void ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> Ctrl) {
  if (!Ctrl->IsHidden()) ++NonHiddenCount;
  // Keyed by the lower-cased name, so "Color" and "COLOR" land in one group.
  if (dynamic_cast<TRadioButtonFormControlObj*>(Ctrl.get())) FRadioGroups[LowerAscii(Ctrl->FName)].push_back(Ctrl.get());
  ControlList.push_back(std::move(Ctrl));
}

const std::vector<TFormControlObj*>& ThtmlForm::RadioGroup(std::string_view Name) const {
  // A static empty vector, so an unknown name still returns a reference that stays valid.
  static const std::vector<TFormControlObj*> none;
  auto it = FRadioGroups.find(LowerAscii(Name));
  return it == FRadioGroups.end() ? none : it->second;
}

std::vector<std::string> ThtmlForm::CollectLines(bool IncludeDisabled) {
  std::vector<std::string> lines;
  for (const auto& control : ControlList) {
    if (control->Disabled && !IncludeDisabled) continue;
    std::string s;
    // A control may give any number of lines; empty ones are dropped.
    for (int i = 0; control->GetSubmission(i, s); ++i)
      if (!s.empty()) lines.push_back(s);
  }
  return lines;
}

void ThtmlForm::SubmitTheForm(const std::string& ButtonSubmission) {
  if (!MasterList || !MasterList->SubmitForm) return;
  std::vector<std::string> lines = CollectLines(false);
  if (!ButtonSubmission.empty()) lines.push_back(ButtonSubmission);
  // NB: the handler may load another document, which frees this form; nothing of the form
  // is used after the call.
  TFormSubmitEvent handler = MasterList->SubmitForm;
  handler(Action, Target, EncType, Method, std::move(lines));
}

void ThtmlForm::ResetControls() {
  for (const auto& control : ControlList) control->ResetToValue();
}

void ThtmlForm::DoRadios(TFormControlObj* Radio) {
  // A radio without a name has no group, so nothing is unchecked.
  if (!Radio || Radio->FName.empty()) return;
  for (const auto& control : ControlList) {
    auto* other = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    // Scans ControlList rather than FRadioGroups; Radio itself is skipped, and each other member
    // is unchecked, taken out of the tab order and sent its change event.
    if (!other || other == Radio || !SameTextAscii(other->FName, Radio->FName)) continue;
    other->SetChecked(false);
    other->SetTabStop(false);
    other->DoOnChange();
  }
}

void ThtmlForm::AKeyDown(TFormControlObj* Sender, TKeyEvent& Key) {
  bool back = Key.Key == TKey::Left || Key.Key == TKey::Up;
  bool forward = Key.Key == TKey::Right || Key.Key == TKey::Down;
  auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(Sender);
  if (radio && (back || forward)) {
    std::vector<TRadioButtonFormControlObj*> group;
    int at = -1;
    // Rebuilds the group in document order; at becomes Sender's index in it.
    for (const auto& control : ControlList) {
      auto* r = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
      if (!r || !SameTextAscii(r->FName, radio->FName)) continue;
      if (r == radio) at = static_cast<int>(group.size());
      group.push_back(r);
    }
    int to = back ? at - 1 : at + 1;
    // At either end nothing moves but the key is still consumed: Up on the first radio gives to =
    // -1.
    if (at >= 0 && to >= 0 && to < static_cast<int>(group.size())) {
      TControl* c = group[to]->GetControl();
      if (c && c->CanFocus()) c->SetFocus();
    }
    Key.Handled = true;
    return;
  }
  if (MasterList && MasterList->TheOwner) MasterList->TheOwner->KeyDown(Key);
}

void ThtmlForm::ControlKeyPress(TFormControlObj* Sender, TKeyEvent& Key) {
  // Only Enter in an edit control submits; every other key is left untouched.
  if (Key.Key != TKey::Enter || !dynamic_cast<TEditFormControlObj*>(Sender)) return;
  Key.Handled = true;
  SubmitTheForm(std::string());
}

std::vector<std::string> ThtmlForm::GetFormSubmission() { return CollectLines(true); }

void ThtmlForm::SetFormData(const std::vector<std::string>& SL) {
  for (const auto& control : ControlList) {
    // SetDataInit runs before any line reaches the control. index counts only this control's
    // matches, so its second line gets index 1.
    control->SetDataInit();
    int index = 0;
    for (const std::string& line : SL) {
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      if (!SameTextAscii(std::string_view(line).substr(0, eq), control->FName)) continue;
      // The value is everything after the first "=", so "q=a=b" gives "a=b".
      control->SetData(index++, line.substr(eq + 1));
    }
  }
}

void ThtmlForm::SetSizes(TCanvas& Canvas) {
  for (const auto& control : ControlList) control->SetHeightWidth(Canvas);
}

}  // namespace engine
