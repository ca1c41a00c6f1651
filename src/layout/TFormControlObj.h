#pragma once
// A form control as the text flow sees it. Text sections reserve room for form controls in their
// lines, place the toolkit control when they are drawn and print the control's imitation; the
// document sizes, hides and parks them. Everything else a control does (its kind, its toolkit
// control's contents, its form, submission) belongs to the forms library, which derives every
// control kind from this class and every form from TFormBase. The forms library builds on
// layout, so layout reaches controls and forms only through these two classes.
//
// What every kind shares lives here: the attributes read at creation, the spacing and size
// asked for by the style, and the focus, change and click tracking that raises the document's
// object events.

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "reader/TIDNameList.h"
#include "styles/StyleTypes.h"

namespace engine {

class TAttributeList;
class TCanvas;
class TControl;
class TDocumentHost;
class TProperties;
class TSectionList;
class ThtmlForm;

class TFormControlObj : public TIDObject {
 public:
  // A bare control at a character position (no attributes, not entered in the document).
  TFormControlObj(TSectionList* AMasterList, int Position);
  // The control of an element: reads TITLE, NAME, VALUE, ID, the four event texts, TABINDEX,
  // DISABLED and READONLY, joins the document's control list, its tab-order list (a positive
  // tab index) and its id list (a non-empty ID). L may be null. Joining a form is the forms
  // library's part.
  TFormControlObj(TSectionList* AMasterList, int Position, TAttributeList* L);
  ~TFormControlObj() override;
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  int FYValue = 0;               // document Y of the control, set by layout
  bool Active = false;           // has the keyboard focus
  std::unique_ptr<class TBitmap> PaintBitmap;
  std::vector<std::string> AttributeList;  // name=value lines
  std::u16string FTitle;
  int CodePage = 0;              // of the text the control shows and of Value and FName
  int Pos = 0;                   // character position in the section's text
  TSectionList* MasterList = nullptr;
  ThtmlForm* MyForm = nullptr;
  std::string Value;             // bytes in CodePage, as the attribute was read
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
  std::unique_ptr<TControl> FControl;  // the toolkit control; null for hidden inputs and without a host
  bool ShowIt = false;
  std::string OnClickMessage, OnFocusMessage, OnBlurMessage, OnChangeMessage;

  // Size of the toolkit control (0 without one).
  int Width() const;
  int Height() const;
  // Sets the control's width (percentage widths are set by layout).
  void SetWidth(int W);
  // Vertical nudge of the control in its line: radio buttons sit 2 pixels lower, check boxes 1.
  virtual int LineNudge() const { return 0; }
  // A hidden input: no toolkit control and nothing in the text.
  virtual bool IsHidden() const { return false; }
  // An image input: its picture was clicked at the point last kept; other kinds ignore it.
  virtual void ImageClick() {}

  // --- Virtual operations, in slot order ---
  int GetYPosition() override { return FYValue; }
  virtual TControl* GetControl() { return FControl.get(); }
  // Raises ObjectChange when the contents differ from those SaveContents remembered.
  virtual void DoOnChange() {}
  virtual void SaveContents() {}
  // Spacing, borders, size, vertical alignment and background colour from the element's style.
  virtual void ProcessProperties(TProperties& Prop);
  // Paints the control's imitation (printing), at canvas coordinates.
  virtual void Draw(TCanvas& Canvas, int X1, int Y1) {}
  // Back to the state the document gave (a reset button, or filling the control after creation).
  virtual void ResetToValue() {}
  // The Index-th name=value line the control submits; false when it has no more.
  virtual bool GetSubmission(int Index, std::string& S) { return false; }
  // Restores the Index-th saved value of this control (history).
  virtual void SetData(int Index, const std::string& V) {}
  // Prepares for SetData calls (check boxes become unchecked).
  virtual void SetDataInit() {}
  // Works out the control's size for the coming layout.
  virtual void SetHeightWidth(TCanvas& Canvas) {}

  // The mouse is at (X, Y) inside the picture of an image input: the point a click there
  // sends. Kept up to date by the picture (TImageObj::MouseAt); other kinds have no picture.
  virtual void SetImagePoint(int X, int Y) {}

  // --- Focus, change and click tracking (hooked to the toolkit control's events) ---
  // The control got the keyboard focus.
  void EnterEvent();
  // The control lost it.
  void ExitEvent();
  // The user clicked the control.
  void FormControlClick();
  // The mouse moved over the control (control coordinates).
  void HandleMouseMove(int X, int Y);

 protected:
  // The viewer that shows the document, or null.
  TDocumentHost* Host() const;
  // Connects the toolkit control's focus, click and mouse-move events to the handlers above.
  void HookEvents(TControl& C);
};

// The form controls of one text section, in position order; not owning.
class TFormControlList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFormControlObj* operator[](int I) const { return Items[I]; }
  void Add(TFormControlObj* C) { Items.push_back(C); }
  // The control at a character position, or null.
  TFormControlObj* FindControl(int Posn) const;
  // Height and alignment of the control at a position; -1 when there is none.
  int GetHeightAt(int Posn, AlignmentType& FormAlign) const;
  // Width and side room of the control at a position; -1 when there is none.
  int GetWidthAt(int Posn, int& HSpcL, int& HSpcR) const;
  // Characters from a position to the next control at or after it; 9999 when there is none.
  int GetControlCountAt(int Posn) const;
  // A character before the controls after position N was removed: they move back by one.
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
