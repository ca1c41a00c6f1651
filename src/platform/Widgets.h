#pragma once
// The windowed controls a document places on its viewer's paint panel (form controls, embedded
// panels, the invisible focus holders of links) and the timers it runs, as the engine sees them.
// The viewer creates them with Qt widgets and Qt timers (platform/qt); tests use the recording
// fakes of platform/fake, whose timers advance only when the test says so.
//
// Coordinates are logical pixels of the paint panel. Events are plain std::function members:
// empty means nobody listens. A control raises its events only for what the user does, never
// for changes made through these calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Types.h"

namespace engine {

// Keys the engine handles itself; others arrive as their Unicode character.
enum class TKey { Other, Enter, Escape, Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End };
inline constexpr unsigned ssShift = 1, ssCtrl = 2, ssAlt = 4;

struct TKeyEvent {
  TKey Key = TKey::Other;
  char16_t Char = 0;        // the character typed, for TKey::Other
  unsigned Shift = 0;       // ssShift, ssCtrl, ssAlt
  bool Handled = false;     // set by a handler that consumed the key
};

class TControl {
 public:
  virtual ~TControl() = default;

  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) = 0;
  virtual TRect BoundsRect() const = 0;
  int Left() const { return BoundsRect().Left; }
  int Top() const { return BoundsRect().Top; }
  int Width() const { return BoundsRect().Width(); }
  int Height() const { return BoundsRect().Height(); }
  void SetLeftTop(int ALeft, int ATop) { SetBounds(ALeft, ATop, Width(), Height()); }

  virtual void Show(bool visible) = 0;
  virtual bool Visible() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool CanFocus() const = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  virtual void SetTabStop(bool stop) = 0;
  virtual bool TabStop() const = 0;
  // Position in the panel's tab order (0 first).
  virtual void SetTabOrder(int order) = 0;
  virtual void SetFont(const TFontSpec& font) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetHint(const std::u16string& hint) = 0;

  std::function<void()> OnEnter;                 // got the keyboard focus
  std::function<void()> OnExit;                  // lost it
  std::function<void()> OnClick;
  std::function<void(TKeyEvent&)> OnKeyDown;
  std::function<void(int X, int Y)> OnMouseMove; // control coordinates
};

// A single-line edit.
class TEditControl : public TControl {
 public:
  virtual std::u16string Text() const = 0;
  virtual void SetText(const std::u16string& text) = 0;
  virtual void SetMaxLength(int length) = 0;           // 0: no limit
  virtual void SetPasswordChar(char16_t ch) = 0;      // 0: shows the text
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetBorder(bool border) = 0;
  std::function<void(TKeyEvent&)> OnKeyPress;         // a character typed (Enter included)
};

// A multi-line edit.
class TMemoControl : public TControl {
 public:
  virtual std::u16string Text() const = 0;
  virtual void SetText(const std::u16string& text) = 0;
  // The lines as displayed, soft wrapping included.
  virtual std::vector<std::u16string> DisplayedLines() const = 0;
  virtual void SetWordWrap(bool wrap) = 0;
  virtual void SetScrollBars(bool horizontal, bool vertical) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetBorder(bool border) = 0;
  virtual void MoveCaretToStart() = 0;
};

// A push button.
class TButtonControl : public TControl {
 public:
  virtual void SetCaption(const std::u16string& caption) = 0;
  virtual std::u16string Caption() const = 0;
};

// A check box or radio button. Radio buttons are not grouped by the toolkit: the document
// keeps its groups itself.
class TCheckControl : public TControl {
 public:
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

// A list box or a drop-down list (choose only, no typing).
class TListControl : public TControl {
 public:
  virtual void SetItems(const std::vector<std::u16string>& items) = 0;
  virtual int ItemCount() const = 0;
  virtual void SetMultiSelect(bool multi) = 0;
  virtual int ItemIndex() const = 0;                   // -1: none
  virtual void SetItemIndex(int index) = 0;
  virtual bool Selected(int index) const = 0;
  virtual void SetSelected(int index, bool selected) = 0;
  virtual void SetTopIndex(int index) = 0;
  virtual void SetBorder(bool border) = 0;
  // What the toolkit puts around the client area of a drop-down list beyond a scroll bar's
  // width (its frame and the padding beside the text); 0 by default.
  virtual int FrameWidth() const { return 0; }
  std::function<void()> OnChange;                      // the user changed the selection
};

// A panel that the program fills with controls of its own (PANEL and OBJECT elements).
class TPanelControl : public TControl {
 public:
  // The toolkit object behind the panel, for the program to fill (a QWidget* with Qt).
  virtual void* NativeHandle() = 0;
  // Paints the panel's look into a bitmap of its size (printing).
  virtual bool PaintTo(class TBitmap& bitmap) = 0;
  // The toolkit's object name; a name the toolkit refuses is ignored.
  virtual void SetName(const std::string& name) = 0;
  // Whether the program wants the panel shown (the document shows it only then).
  bool FVisible = true;
};
using ThvPanel = TPanelControl;

class TTimer {
 public:
  virtual ~TTimer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  std::function<void()> OnTimer;
};

// Mouse cursors the viewer shows.
enum class TCursorShape { crDefault, crHandPoint, crIBeam, crHourGlass, crSizeWE, crSizeNS, crSizeAll };

}  // namespace engine
