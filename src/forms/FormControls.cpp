// Creating form controls from their elements, and the single-value kinds: edits, buttons,
// check boxes, radio buttons, hidden and image inputs. Lists and text areas are in
// FormLists.cpp, the printed imitations in FormControlsPrint.cpp.
#include "forms/FormControls.h"

#include <algorithm>

#include "forms/FormText.h"
#include "layout/TDocumentHost.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/Font.h"
#include "platform/Widgets.h"
#include "reader/HtmlUtils.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

namespace {

// A copy of the properties' font, or a default font when they give none.
TMyFont FontOf(TProperties& Prop) {
  std::unique_ptr<TMyFont> font = Prop.GetFont();
  return font ? *font : TMyFont();
}

// A whole decimal integer (optional sign, then digits only), else deflt.
int StrToIntDef(std::string_view s, int deflt) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // An empty string or a lone sign gives deflt.
  if (i == s.size()) return deflt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return deflt;
    v = v * 10 + (s[i] - '0');
    // Checked after every digit, so "2147483648" gives deflt; so does "-2147483648", because the
    // limit is checked before the sign is applied.
    if (v > 2147483647LL) return deflt;
  }
  return static_cast<int>(negative ? -v : v);
}

// SIZE of a text input: its number; otherwise the digits before the first comma (or space),
// as in "20,1"; other text leaves the current size.
int EditSizeFrom(const TAttribute& t, int current) {
  // A positive numeric value of the attribute wins.
  if (t.Value > 0) return t.Value;
  std::string s = TrimBytes(t.Name);
  std::size_t i = s.find(',');
  if (i == std::string::npos) i = s.find(' ');
  // The split position must be above 0: "20,1" gives 20, ",5" keeps the current size, and "ab,1"
  // gives 20 through StrToIntDef's default.
  if (i != std::string::npos && i > 0) return StrToIntDef(std::string_view(s).substr(0, i), 20);
  return current;
}

// A control just made by the host: its width and height (the position stays off-screen).
void SetSize(TControl& c, int width, int height) { c.SetBounds(c.Left(), c.Top(), width, height); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Choosing the kind

namespace {

// The arguments every control's creation takes.
struct TNewControl {
  ThtmlForm* Form;
  TSectionList* MasterList;
  // Index in the section's text buffer where the control's character goes.
  int Position;
  TAttributeList* L;
  TProperties& Prop;
};

// A file input: the name part and a "Browse..." button, kept together on one line.
TFormControlObj* AddFileInput(TSection& Section, const TNewControl& n, int Index) {
  auto* edit = NewFormControl<TEditFormControlObj>(n.Form, n.MasterList, n.Position, n.L, "file", n.Prop);
  Section.AddFormControlChar(edit, Index, true);
  // The button gets the next position because its character follows the edit's.
  auto* browse = NewFormControl<TButtonFormControlObj>(n.Form, n.MasterList, n.Position + 1, n.L, "file", n.Prop);
  browse->MyEdit = edit;
  Section.AddFormControlChar(browse, Index, true);
  // The id names the edit (the button took it first); a page cannot preset the file name.
  if (!edit->FID.empty()) n.MasterList->IDNameList.AddObject(edit->FID, edit);
  // Whatever VALUE the page gave is discarded, both in the stored value and in the shown text.
  edit->Value.clear();
  edit->SetText(std::u16string());
  return edit;
}

// The control of an INPUT whose TYPE is typ, entered in the text; a hidden input enters
// nothing, an image input its picture.
TFormControlObj* AddInput(TSection& Section, const TNewControl& n, const std::string& typ, TCellBasic* ACell,
                          int Index) {
  TFormControlObj* control = nullptr;
  // Any other type, including a missing or unknown one, gets a text edit further down.
  if (typ == "submit" || typ == "reset" || typ == "button") {
    control = NewFormControl<TButtonFormControlObj>(n.Form, n.MasterList, n.Position, n.L, typ, n.Prop);
  } else if (typ == "radio") {
    control = NewFormControl<TRadioButtonFormControlObj>(n.Form, n.MasterList, ACell, n.Position, n.L, n.Prop);
  } else if (typ == "checkbox") {
    control = NewFormControl<TCheckBoxFormControlObj>(n.Form, n.MasterList, n.Position, n.L, n.Prop);
  } else if (typ == "hidden") {
    // Returns before AddFormControlChar, so a hidden input puts no character into the text.
    return NewFormControl<THiddenFormControlObj>(n.Form, n.MasterList, n.Position, n.L);
  } else if (typ == "image") {
    auto* image = NewFormControl<TImageFormControlObj>(n.Form, n.MasterList, n.Position, n.L);
    // AddImage may give no image; the back link is set only when there is one.
    image->MyImage = Section.AddImage(n.L, ACell, Index);
    if (image->MyImage) image->MyImage->MyFormControl = image;
    return image;
  } else if (typ == "file") {
    return AddFileInput(Section, n, Index);
  } else {
    control = NewFormControl<TEditFormControlObj>(n.Form, n.MasterList, n.Position, n.L, typ, n.Prop);
  }
  Section.AddFormControlChar(control, Index, false);
  return control;
}

}  // namespace

// Returns null for any other symbol or when there is no master list. A form is created when none
// is open, and it is stored through CurrentForm so later controls join the same form.
TFormControlObj* AddFormControl(TSection& Section, Symb Which, TSectionList* AMasterList, TAttributeList* L,
                                TCellBasic* ACell, int Index, TProperties& Prop, ThtmlForm*& CurrentForm) {
  if (!AMasterList || (Which != InputSy && Which != SelectSy && Which != TextAreaSy)) return nullptr;
  if (!CurrentForm) CurrentForm = ThtmlForm::Create(AMasterList, nullptr);
  TNewControl n{CurrentForm, AMasterList, static_cast<int>(Section.BuffS.size()), L, Prop};
  TAttribute* t = nullptr;
  TFormControlObj* control = nullptr;
  if (Which == InputSy) {
    // The type is lowercased and cut to 20 characters; with no TYPE it is empty, which makes a
    // text edit.
    std::string typ = L && L->Find(TypeSy, t) ? LowerAscii(t->Name).substr(0, 20) : std::string();
    control = AddInput(Section, n, typ, ACell, Index);
  } else {
    if (Which == TextAreaSy)
      control = NewFormControl<TTextAreaFormControlObj>(n.Form, AMasterList, n.Position, L, Prop);
    else if (L && (L->Find(MultipleSy) || (L->Find(SizeSy, t) && t->Value > 1)))
      control = NewFormControl<TListBoxFormControlObj>(n.Form, AMasterList, n.Position, L, Prop);
    else
      control = NewFormControl<TComboFormControlObj>(n.Form, AMasterList, n.Position, L, Prop);
    Section.AddFormControlChar(control, Index, false);
  }
  // NB: a hidden input shows nothing, so it gets no inline border either (a style that borders
  // every INPUT would otherwise leave an empty box in the text).
  if (Prop.GetBorderStyle() != BorderStyleType::bssNone && !control->IsHidden())
    AMasterList->ProcessInlines(Index, Prop, true);
  return control;
}

// ---------------------------------------------------------------------------------------
// Edit

TEditFormControlObj::TEditFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                         TAttributeList* L, const std::string& Typ, TProperties& Prop)
    : TFormControlObj(AMasterList, Position, L) {
  // All state is set before the host check, so without a host the object still keeps its value and
  // font and can submit.
  MyForm = AForm;
  CodePage = Prop.CodePage;
  TheFont = FontOf(Prop);
  // The edit draws its own border only when the style sets none.
  FBorder = !Prop.BorderStyleNotBlank();
  FPassword = Typ == "password";
  TAttribute* t = nullptr;
  if (L && L->Find(SizeSy, t)) EditSize = EditSizeFrom(*t, EditSize);
  TDocumentHost* host = Host();
  if (!host) return;
  std::unique_ptr<TEditControl> edit = host->CreateEdit();
  // The starting width of 120 is temporary; SetHeightWidth sizes the control for real.
  SetSize(*edit, 120, edit->Height());
  edit->SetBorder(FBorder);
  edit->SetFont(TheFont.Request());
  edit->SetText(ControlText(CodePage, Value));
  // A negative MAXLENGTH becomes 0.
  if (L && L->Find(MaxLengthSy, t)) edit->SetMaxLength(std::max(0, t->Value));
  if (FPassword) edit->SetPasswordChar(u'*');
  edit->SetReadOnly(ReadOnly);
  edit->SetEnabled(!Disabled);
  HookEvents(*edit);
  edit->OnKeyPress = [this](TKeyEvent& key) {
    if (MyForm) MyForm->ControlKeyPress(this, key);
  };
  FControl = std::move(edit);
}

TEditControl* TEditFormControlObj::Edit() const { return static_cast<TEditControl*>(FControl.get()); }

// The live control's text when there is one, otherwise the stored Value converted from the page's
// code page.
std::u16string TEditFormControlObj::Text() const { return FControl ? Edit()->Text() : ControlText(CodePage, Value); }

void TEditFormControlObj::SetText(const std::u16string& S) {
  if (FControl) Edit()->SetText(S);
}

// SaveContents takes a snapshot, and DoOnChange reports a change only if the text differs from it.
void TEditFormControlObj::SaveContents() { EnterContents = Text(); }

void TEditFormControlObj::DoOnChange() {
  if (Text() != EnterContents && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TEditFormControlObj::ProcessProperties(TProperties& Prop) {
  TFormControlObj::ProcessProperties(Prop);
  if (FControl && BkColor != clNone) FControl->SetColor(BkColor);
}

void TEditFormControlObj::ResetToValue() { SetText(ControlText(CodePage, Value)); }

// A single name=value pair at index 0; any other index returns false. The text is converted back
// into the page's code page.
bool TEditFormControlObj::GetSubmission(int Index, std::string& S) {
  if (Index != 0) return false;
  S = FName + "=" + ControlBytes(CodePage, Text());
  return true;
}

void TEditFormControlObj::SetData(int, const std::string& V) { SetText(ControlText(CodePage, V)); }

void TEditFormControlObj::SetHeightWidth(TCanvas&) {
  tmAveCharWidth = TheFont.tmAveCharWidth;
  if (!FControl) return;
  int height = std::max(FControl->Height(), std::max(FontTextHeight(TheFont), 10));
  // Without a width of at least 10, the width is the average character width times EditSize plus
  // 23. Example: 7 * 20 + 23 = 163.
  int width = FWidth >= 10 ? FWidth : ClampExtent(std::int64_t(tmAveCharWidth) * EditSize + 23);
  SizeControl(*FControl, PercentWidth, 10, width, height);
}

// ---------------------------------------------------------------------------------------
// Button

TButtonFormControlObj::TButtonFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                             TAttributeList* L, const std::string& Typ, TProperties& Prop)
    : TFormControlObj(AMasterList, Position, L) {
  MyForm = AForm;
  CodePage = Prop.CodePage;
  TheFont = FontOf(Prop);
  // Each kind gets a default caption; a non-empty VALUE replaces it. The browse half always keeps
  // "Browse..." because its value is cleared.
  if (Typ == "submit") {
    Which = WhichType::Submit;
    Caption = u"Submit";
  } else if (Typ == "reset") {
    Which = WhichType::ResetB;
    Caption = u"Reset";
  } else if (Typ == "file") {
    // The browse half of a file input: the edit carries the name, value and id.
    Which = WhichType::Browse;
    Value.clear();
    FName.clear();
    FID.clear();
    Caption = u"Browse...";
  } else {
    Which = WhichType::Button;
    Caption = u"Button";
  }
  if (!Value.empty()) Caption = ControlText(CodePage, Value);
  TDocumentHost* host = Host();
  if (!host) return;
  std::unique_ptr<TButtonControl> button = host->CreateButton();
  button->SetCaption(Caption);
  button->SetFont(TheFont.Request());
  button->SetEnabled(!Disabled);
  HookEvents(*button);
  button->OnClick = [this] { ButtonClick(); };
  FControl = std::move(button);
}

// FormControlClick runs first, then the kind's own action; a plain button does nothing more.
void TButtonFormControlObj::ButtonClick() {
  FormControlClick();
  switch (Which) {
    case WhichType::ResetB:
      if (MyForm) MyForm->ResetControls();
      break;
    case WhichType::Submit:
      // A submit button sends its own name=value pair only when it has a name.
      if (MyForm) MyForm->SubmitTheForm(FName.empty() ? std::string() : FName + "=" + Value);
      break;
    case WhichType::Browse:
      // The callback gets the edit's current text and may change it; the result is written back
      // into the edit.
      if (MasterList && MasterList->FileBrowse && MyEdit) {
        std::u16string fileName = MyEdit->Text();
        MasterList->FileBrowse(*MyEdit, fileName);
        MyEdit->SetText(fileName);
      }
      break;
    case WhichType::Button:
      break;
  }
}

void TButtonFormControlObj::SetHeightWidth(TCanvas&) {
  if (!FControl) return;
  int textHeight = FontTextHeight(TheFont);
  // A height below the text height becomes the text height plus 8; a width below 10, or any
  // percentage width, becomes the caption's width plus 20.
  int height = FHeight < textHeight ? textHeight + 8 : FHeight;
  int width = FWidth < 10 || PercentWidth ? ClampExtent(std::int64_t(FontTextWidth(TheFont, Caption)) + 20) : FWidth;
  SetSize(*FControl, width, height);
}

// ---------------------------------------------------------------------------------------
// Check box

TCheckBoxFormControlObj::TCheckBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                                 TAttributeList* L, TProperties& Prop)
    : TFormControlObj(AMasterList, Position, L) {
  MyForm = AForm;
  CodePage = Prop.CodePage;
  // A check box without VALUE submits "on".
  if (Value.empty()) Value = "on";
  FormAlign = AlignmentType::ABaseline;
  IsChecked = L && L->Find(CheckedSy);
  // FChecked holds the state when there is no live control.
  FChecked = WasChecked = IsChecked;
  TDocumentHost* host = Host();
  if (!host) return;
  std::unique_ptr<TCheckControl> check = host->CreateCheckBox();
  SetSize(*check, 13, 13);
  check->SetChecked(IsChecked);
  check->SetEnabled(!Disabled);
  HookEvents(*check);
  check->OnKeyDown = [this](TKeyEvent& key) {
    if (MyForm) MyForm->AKeyDown(this, key);
  };
  FControl = std::move(check);
}

bool TCheckBoxFormControlObj::Checked() const {
  return FControl ? static_cast<TCheckControl*>(FControl.get())->Checked() : FChecked;
}

void TCheckBoxFormControlObj::SetChecked(bool Value) {
  FChecked = Value;
  if (FControl) static_cast<TCheckControl*>(FControl.get())->SetChecked(Value);
}

void TCheckBoxFormControlObj::SaveContents() { WasChecked = Checked(); }

void TCheckBoxFormControlObj::DoOnChange() {
  if (Checked() != WasChecked && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TCheckBoxFormControlObj::ResetToValue() { SetChecked(IsChecked); }

bool TCheckBoxFormControlObj::GetSubmission(int Index, std::string& S) {
  if (Index != 0) return false;
  // An unchecked box still returns true with an empty string: the slot exists but adds nothing.
  S = Checked() ? FName + "=" + Value : std::string();
  return true;
}

// Clears the box before the SetData calls, which then only check boxes; see the note below.
void TCheckBoxFormControlObj::SetDataInit() { SetChecked(false); }

// NB: several check boxes may share a name; each line only checks, so that the one whose
// value comes second is not unchecked by the first.
void TCheckBoxFormControlObj::SetData(int, const std::string& V) {
  if (SameTextAscii(V, Value)) SetChecked(true);
}

// ---------------------------------------------------------------------------------------
// Radio button

TRadioButtonFormControlObj::TRadioButtonFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList,
                                                       TCellBasic* Cell, int Position, TAttributeList* L,
                                                       TProperties& Prop)
    : TFormControlObj(AMasterList, Position, L), MyCell(Cell) {
  MyForm = AForm;
  CodePage = Prop.CodePage;
  FormAlign = AlignmentType::ABaseline;
  IsChecked = L && L->Find(CheckedSy);
  FChecked = WasChecked = IsChecked;
  TDocumentHost* host = Host();
  if (host) {
    std::unique_ptr<TCheckControl> radio = host->CreateRadioButton();
    // Uses a 16x16 box at more than 100 pixels per inch with fonts, and 13x14 otherwise.
    bool large = MasterList->Context().HasFonts() && MasterList->Context().PixelsPerInch() > 100;
    SetSize(*radio, large ? 16 : 13, large ? 16 : 14);
    radio->SetChecked(IsChecked);
    radio->SetEnabled(!Disabled);
    HookEvents(*radio);
    radio->OnClick = [this] { RadioClick(); };
    radio->OnKeyDown = [this](TKeyEvent& key) {
      if (MyForm) MyForm->AKeyDown(this, key);
    };
    FControl = std::move(radio);
  }

  // The group so far: a checked radio unchecks the earlier ones (two checked radios of a
  // group leave the later checked, also after a reset) and takes their tab stops; an
  // unchecked one is a tab stop only as the first of its group.
  bool first = true;
  if (MyForm) {
    for (TFormControlObj* control : MyForm->RadioGroup(FName)) {
      auto* r = static_cast<TRadioButtonFormControlObj*>(control);
      first = false;
      if (IsChecked) {
        r->IsChecked = false;
        r->SetChecked(false);
        r->SetTabStop(false);
      }
    }
  }
  SetTabStop(IsChecked || first);
}

bool TRadioButtonFormControlObj::Checked() const {
  return FControl ? static_cast<TCheckControl*>(FControl.get())->Checked() : FChecked;
}

void TRadioButtonFormControlObj::SetChecked(bool Value) {
  // Compared before FChecked changes, so the tab stop moves only when the radio actually becomes
  // checked.
  bool changed = Value != Checked();
  FChecked = Value;
  if (FControl) static_cast<TCheckControl*>(FControl.get())->SetChecked(Value);
  // The checked radio of a group is its tab stop.
  if (changed && Value) SetTabStop(true);
}

void TRadioButtonFormControlObj::SetTabStop(bool Stop) {
  if (FControl) FControl->SetTabStop(Stop);
}

// Only a click that leaves the radio checked takes the tab stop and passes the radio to the form's
// DoRadios.
void TRadioButtonFormControlObj::RadioClick() {
  if (Checked()) {
    SetTabStop(true);
    if (MyForm) MyForm->DoRadios(this);
  }
  FormControlClick();
}

void TRadioButtonFormControlObj::SaveContents() { WasChecked = Checked(); }

void TRadioButtonFormControlObj::DoOnChange() {
  if (Checked() != WasChecked && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TRadioButtonFormControlObj::ResetToValue() { SetChecked(IsChecked); }

bool TRadioButtonFormControlObj::GetSubmission(int Index, std::string& S) {
  if (Index != 0) return false;
  S = Checked() ? FName + "=" + Value : std::string();
  return true;
}

// Unlike a check box, each call sets the state both ways: the radio ends checked only if V matches
// its value, ignoring ASCII case.
void TRadioButtonFormControlObj::SetData(int, const std::string& V) { SetChecked(SameTextAscii(V, Value)); }

// ---------------------------------------------------------------------------------------
// Hidden input

THiddenFormControlObj::THiddenFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                             TAttributeList* L)
    : TFormControlObj(AMasterList, Position, L) {
  MyForm = AForm;
}

// Always sends name=value at index 0; the input has no checked state.
bool THiddenFormControlObj::GetSubmission(int Index, std::string& S) {
  if (Index != 0) return false;
  S = FName + "=" + Value;
  return true;
}

void THiddenFormControlObj::SetData(int, const std::string& V) { Value = V; }

// ---------------------------------------------------------------------------------------
// Image input

TImageFormControlObj::TImageFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                           TAttributeList* L)
    : TFormControlObj(AMasterList, Position, L) {
  MyForm = AForm;
  TDocumentHost* host = Host();
  if (!host) return;
  // A 1x1 button receives focus and clicks for the picture.
  std::unique_ptr<TButtonControl> holder = host->CreateButton();
  SetSize(*holder, 1, 1);
  holder->SetEnabled(!Disabled);
  HookEvents(*holder);
  holder->OnClick = [this] { ImageClick(); };
  FControl = std::move(holder);
}

// Only stores the point; ImageClick copies it into XPos and YPos.
void TImageFormControlObj::SetImagePoint(int X, int Y) {
  XTmp = X;
  YTmp = Y;
}

void TImageFormControlObj::ImageClick() {
  if (FControl && FControl->CanFocus()) FControl->SetFocus();
  FormControlClick();
  XPos = XTmp;
  YPos = YTmp;
  // A disabled image still records the point but does not submit.
  if (!Disabled && MyForm) MyForm->SubmitTheForm(std::string());
}

void TImageFormControlObj::ProcessProperties(TProperties& Prop) {
  // The picture takes the style; the focus holder has no look of its own.
  if (MyImage) MyImage->ProcessProperties(Prop);
}

// XPos below 0 means there was no click. Index 0 gives x and index 1 gives y, prefixed with the
// name, as in "map.x=12" and "map.y=30".
bool TImageFormControlObj::GetSubmission(int Index, std::string& S) {
  if (XPos < 0 || Index > 1) return false;
  std::string prefix = FName.empty() ? std::string() : FName + ".";
  if (Index == 0) {
    S = prefix + "x=" + std::to_string(XPos);
  } else {
    S = prefix + "y=" + std::to_string(YPos);
    // A later submission by other means sends no coordinates.
    XPos = -1;
  }
  return true;
}

}  // namespace engine
