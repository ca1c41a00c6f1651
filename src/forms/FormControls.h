#pragma once
// The form controls of HTML documents: INPUT of every type, SELECT with its options, TEXTAREA.
// Each is a real toolkit control on the viewer's paint panel (created through the document's
// host), placed in the text flow by its section, taking part in its form, raising the
// document's object events, and painting an imitation of itself when printed.
//
// A document without a host gets no toolkit controls; its controls then answer with the
// values the document gave them.
//
// Text: Value, FName and the lines a control submits are bytes in the control's CodePage
// (the code page of the document where the element stood); what the user sees and types is
// 16-bit text, converted with that code page.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/ThtmlForm.h"
#include "layout/TFormControlObj.h"
#include "styles/TMyFont.h"

namespace engine {

class TAttributeList;
class TButtonControl;
class TCellBasic;
class TCheckControl;
class TEditControl;
class TImageObj;
class TListControl;
class TMemoControl;
class TProperties;
class TSection;
class ThtmlForm;
struct TKeyEvent;
enum class Symb : unsigned char;

// Creates the control object of an INPUT, SELECT or TEXTAREA element (Which is the element's
// symbol; Index its source position), joins it to CurrentForm (an implicit form is made and
// becomes CurrentForm when none is open) and enters it in Section's text. Returns the control
// (for a file input the edit, for an image input the control whose picture entered the text).
// Hidden inputs enter nothing in the text.
TFormControlObj* AddFormControl(TSection& Section, Symb Which, TSectionList* AMasterList, TAttributeList* L,
                                TCellBasic* ACell, int Index, TProperties& Prop, ThtmlForm*& CurrentForm);

// Makes a control of kind T for Form (the remaining arguments are T's after the form) and
// hands it to the form, which owns it.
template <class T, class... Args>
T* NewFormControl(ThtmlForm* Form, Args&&... args) {
  auto control = std::make_unique<T>(Form, std::forward<Args>(args)...);
  T* result = control.get();
  Form->InsertControl(std::move(control));
  return result;
}

enum class WhichType { Submit, ResetB, Button, Browse };
enum class WrapType { wrOff, wrSoft, wrHard };

class TEditFormControlObj;

// INPUT text, password, and the name part of a file input: a single-line edit.
class TEditFormControlObj : public TFormControlObj {
 public:
  // Typ: the TYPE attribute in lower case.
  TEditFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                      const std::string& Typ, TProperties& Prop);

  std::u16string EnterContents;  // the text when the control got the focus
  int tmAveCharWidth = 0;
  int EditSize = 15;             // width in characters
  TMyFont TheFont;

  TEditControl* Edit() const;
  // The text shown (Value without a toolkit control).
  std::u16string Text() const;
  void SetText(const std::u16string& S);

  void DoOnChange() override;
  void SaveContents() override;
  void ProcessProperties(TProperties& Prop) override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
  void SetHeightWidth(TCanvas& Canvas) override;

 private:
  bool FBorder = true;
  bool FPassword = false;
};

// INPUT submit, reset and button, and the browse button of a file input: a push button.
class TButtonFormControlObj : public TFormControlObj {
 public:
  TButtonFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                        const std::string& Typ, TProperties& Prop);

  WhichType Which = WhichType::Button;
  TEditFormControlObj* MyEdit = nullptr;  // the file input's edit (Browse only)
  std::u16string Caption;
  TMyFont TheFont;

  // The click: the click event, then reset, submit or browse as the button's kind says.
  void ButtonClick();

  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void SetHeightWidth(TCanvas& Canvas) override;
};

// INPUT checkbox.
class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                          TProperties& Prop);

  bool WasChecked = false;  // the state when the control got the focus
  bool IsChecked = false;   // CHECKED: the state a reset returns to

  // The current state (IsChecked without a toolkit control).
  bool Checked() const;
  void SetChecked(bool Value);

  int LineNudge() const override { return 1; }
  void DoOnChange() override;
  void SaveContents() override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
  void SetDataInit() override;

 private:
  bool FChecked = false;  // the state without a toolkit control
};

// INPUT radio. The toolkit does not group radio buttons: the form keeps each group (the
// radios of the form with the same name, compared without regard to case) exclusive.
class TRadioButtonFormControlObj : public TFormControlObj {
 public:
  TRadioButtonFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, TCellBasic* Cell, int Position,
                             TAttributeList* L, TProperties& Prop);

  bool WasChecked = false;
  bool IsChecked = false;
  TCellBasic* MyCell = nullptr;  // the cell that holds the radio

  bool Checked() const;
  void SetChecked(bool Value);
  void SetTabStop(bool Stop);
  // The click: the other radios of the group are unchecked, then the click event.
  void RadioClick();

  int LineNudge() const override { return 2; }
  void DoOnChange() override;
  void SaveContents() override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;

 private:
  bool FChecked = false;
};

// INPUT hidden: no toolkit control, nothing in the text; submits its value.
class THiddenFormControlObj : public TFormControlObj {
 public:
  THiddenFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L);

  bool IsHidden() const override { return true; }
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
};

// INPUT image: a picture in the text (MyImage) and a 1 x 1 button that only holds the focus.
// A click on the picture submits the form with the point clicked.
class TImageFormControlObj : public TFormControlObj {
 public:
  TImageFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L);

  TImageObj* MyImage = nullptr;
  int XPos = -1, YPos = -1;  // the point clicked; -1: not clicked
  int XTmp = -1, YTmp = -1;  // the last point under the mouse, kept by the picture

  void SetImagePoint(int X, int Y) override;
  // The picture was clicked at (XTmp, YTmp): the click event, then the form is submitted.
  void ImageClick() override;

  void ProcessProperties(TProperties& Prop) override;
  bool GetSubmission(int Index, std::string& S) override;
};

// One OPTION of a SELECT.
class TOptionObj {
 public:
  std::string Value;  // bytes in the list's code page
  bool Selected = false;
  std::vector<std::string> Attributes;  // name=value lines
};

// The option texts of a SELECT, each with its TOptionObj.
class ThtOptionStringList {
 public:
  void Add(std::u16string Text, std::unique_ptr<TOptionObj> Option);
  int Count() const { return static_cast<int>(FTexts.size()); }
  void Clear();
  const std::vector<std::u16string>& Texts() const { return FTexts; }
  TOptionObj* Option(int I) const;  // null out of range
  // The option's value; empty out of range.
  std::string GetValue(int I) const;
  // Whether the option is marked SELECTED; false out of range.
  bool GetSelected(int I) const;

 private:
  std::vector<std::u16string> FTexts;
  std::vector<std::unique_ptr<TOptionObj>> FOptions;
};

// SELECT with MULTIPLE or a SIZE above 1: a list box.
class TListBoxFormControlObj : public TFormControlObj {
 public:
  TListBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                         TProperties& Prop);

  static constexpr int MaxRemembered = 51;  // options whose selection change tracking compares

  int LBSize = -1;   // rows; -1: not given
  int Longest = 3;   // widest option text in pixels
  TMyFont TheFont;
  int EnterItems = 0;
  bool EnterSelected[MaxRemembered] = {};
  ThtOptionStringList TheOptions;
  bool Multi = false;

  TListControl* List() const;
  // Adds an OPTION: its text, whether it is selected, its attributes (name=value lines) and
  // the code page its value is kept in.
  void AddStr(const std::u16string& S, bool Selected, std::vector<std::string> Attr, int CP);

  void DoOnChange() override;
  void SaveContents() override;
  void ProcessProperties(TProperties& Prop) override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
  void SetHeightWidth(TCanvas& Canvas) override;

 protected:
  // Combo is true for the drop-down list of TComboFormControlObj.
  TListBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                         TProperties& Prop, bool Combo);
  // Whether the option at I is selected now (the SELECTED marks without a toolkit control).
  bool ItemSelected(int I) const;
  // The width asked for by the style, or room for the widest option and a scroll bar.
  int ListWidth() const;
  bool FBorder = true;

 private:
  int FNextLine = -1, FNextOption = 0;  // where the last GetSubmission stopped
};

// SELECT otherwise: a drop-down list (choose only, no typing).
class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  TComboFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                       TProperties& Prop);

  int EnterIndex = 0;

  // The option chosen now (-1: none).
  int ItemIndex() const;

  void DoOnChange() override;
  void SaveContents() override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
  void SetHeightWidth(TCanvas& Canvas) override;

 private:
  int FItemIndex = -1;  // without a toolkit control
};

// TEXTAREA: a multi-line memo.
class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position, TAttributeList* L,
                          TProperties& Prop);

  std::u16string EnterContents;
  WrapType Wrap = WrapType::wrSoft;
  int Rows = 5, Cols = 30;
  std::u16string TheText;  // the initial text
  TMyFont TheFont;

  TMemoControl* Memo() const;
  // Adds a piece of the element's text (lines end with CR LF).
  void AddStr(const std::u16string& S);
  // The text shown (TheText without a toolkit control).
  std::u16string Text() const;

  void DoOnChange() override;
  void SaveContents() override;
  void ProcessProperties(TProperties& Prop) override;
  void Draw(TCanvas& Canvas, int X1, int Y1) override;
  void ResetToValue() override;
  bool GetSubmission(int Index, std::string& S) override;
  void SetData(int Index, const std::string& V) override;
  void SetHeightWidth(TCanvas& Canvas) override;

 private:
  bool FBorder = true;
  std::u16string FText;  // without a toolkit control
};

}  // namespace engine
