#pragma once
// A form control as the text flow sees it. Text sections reserve room for form controls in their
// lines, place the toolkit control when they are drawn and print the control's imitation; the
// document sizes, hides and parks them. Everything else a control does (its kind, its toolkit
// control's contents, focus and change events, its form, submission) belongs to the forms
// library, which derives every control kind from this class and every form from TFormBase.
// The forms library builds on layout, so layout reaches controls and forms only through these
// two classes.

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "reader/TIDNameList.h"
#include "styles/StyleTypes.h"

namespace engine {

class TCanvas;
class TControl;
class TProperties;
class TSectionList;
class ThtmlForm;

class TFormControlObj : public TIDObject {
 public:
  TFormControlObj(TSectionList* AMasterList, int Position);
  ~TFormControlObj() override;

  int FYValue = 0;               // document Y of the control, set by layout
  bool Active = false;           // has the keyboard focus
  std::unique_ptr<class TBitmap> PaintBitmap;
  std::vector<std::string> AttributeList;  // name=value lines
  std::u16string FTitle;
  int CodePage = 0;
  int Pos = 0;                   // character position in the section's text
  TSectionList* MasterList = nullptr;
  ThtmlForm* MyForm = nullptr;
  std::string Value;
  std::string FName;
  std::string FID;
  AlignmentType FormAlign = AlignmentType::ABottom;
  int HSpaceL = 0, HSpaceR = 0;
  int VSpaceT = 1, VSpaceB = 1;
  int BordT = 0, BordB = 0;
  int FHeight = 0, FWidth = 0;   // asked for by the style; 0: not given
  bool PercentWidth = false;
  bool Disabled = false;
  bool ReadOnly = false;
  TColor BkColor = clNone;
  std::unique_ptr<TControl> FControl;  // the toolkit control; null for hidden inputs
  bool ShowIt = false;
  std::string OnClickMessage, OnFocusMessage, OnBlurMessage, OnChangeMessage;

  // Size of the toolkit control (0 without one).
  int Width() const;
  int Height() const;
  // Sets the control's width (percentage widths are set by layout).
  void SetWidth(int W);
  // Vertical nudge of the control in its line: radio buttons sit 2 pixels lower, check boxes 1.
  virtual int LineNudge() const { return 0; }

  // --- Virtual operations, in slot order ---
  int GetYPosition() override { return FYValue; }
  virtual TControl* GetControl() { return FControl.get(); }
  virtual void DoOnChange() {}
  virtual void SaveContents() {}
  virtual void ProcessProperties(TProperties& Prop);
  // Paints the control's imitation (printing), at canvas coordinates.
  virtual void Draw(TCanvas& Canvas, int X1, int Y1) {}
  virtual void ResetToValue() {}
  virtual bool GetSubmission(int Index, std::string& S) { return false; }
  virtual void SetData(int Index, const std::string& V) {}
  virtual void SetDataInit() {}
  virtual void SetHeightWidth(TCanvas& Canvas) {}

  // The mouse is at (X, Y) inside the picture of an image input: the point a click there
  // sends. Kept up to date by the picture (TImageObj::MouseAt); other kinds have no picture.
  virtual void SetImagePoint(int X, int Y) {}
};

// The form controls of one text section, in position order; not owning.
class TFormControlList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFormControlObj* operator[](int I) const { return Items[I]; }
  void Add(TFormControlObj* C) { Items.push_back(C); }
  TFormControlObj* FindControl(int Posn) const;
  int GetHeightAt(int Posn, AlignmentType& FormAlign) const;
  int GetWidthAt(int Posn, int& HSpcL, int& HSpcR) const;
  int GetControlCountAt(int Posn) const;
  void Decrement(int N);
  std::vector<TFormControlObj*> Items;
};

// What the document keeps of each of its forms (ThtmlForm in the forms library).
class TFormBase {
 public:
  virtual ~TFormBase() = default;
  // The current values of every control, as name=value lines (for the history).
  virtual std::vector<std::string> GetFormSubmission() = 0;
  // Gives saved values back to the controls.
  virtual void SetFormData(const std::vector<std::string>& SL) = 0;
  // Every control works out its size; the document calls this at the start of each layout.
  virtual void SetSizes(TCanvas& Canvas) = 0;
  // The form's controls in document order.
  virtual int ControlCount() const = 0;
  virtual TFormControlObj* ControlAt(int I) const = 0;
};

}  // namespace engine
