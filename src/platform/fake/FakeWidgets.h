#pragma once
// Test doubles of the toolkit controls and timers: each control keeps its state in plain
// fields and records the calls made on it; a timer fires only when the test calls Fire (or
// Advance on a TFakeClockTimers).

#include <string>
#include <vector>

#include "platform/Widgets.h"

namespace engine {

// The state every fake control keeps.
template <class Base>
class TFakeControlOf : public Base {
 public:
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    FBounds = TRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
    ++BoundsCalls;
  }
  TRect BoundsRect() const override { return FBounds; }
  void Show(bool visible) override { FVisible = visible; }
  bool Visible() const override { return FVisible; }
  void SetEnabled(bool enabled) override { Enabled = enabled; }
  bool CanFocus() const override { return FVisible && Enabled; }
  void SetFocus() override {
    if (HasFocus) return;
    HasFocus = true;
    if (this->OnEnter) this->OnEnter();
  }
  bool Focused() const override { return HasFocus; }
  void SetTabStop(bool stop) override { FTabStop = stop; }
  bool TabStop() const override { return FTabStop; }
  void SetTabOrder(int order) override { TabOrder = order; }
  void SetFont(const TFontSpec& font) override { Font = font; }
  void SetColor(TColor color) override { Color = color; }
  void SetHint(const std::u16string& hint) override { Hint = hint; }

  // The focus leaves the control (as when the user tabs away).
  void KillFocus() {
    if (!HasFocus) return;
    HasFocus = false;
    if (this->OnExit) this->OnExit();
  }
  // The user clicks the control.
  void Click() {
    if (this->OnClick) this->OnClick();
  }

  TRect FBounds{-4000, 0, -4000, 0};
  int BoundsCalls = 0;
  bool FVisible = false;
  bool Enabled = true;
  bool HasFocus = false;
  bool FTabStop = true;
  int TabOrder = -1;
  TFontSpec Font;
  TColor Color = clNone;
  std::u16string Hint;
};

class TFakeControl : public TFakeControlOf<TControl> {};

class TFakeEdit : public TFakeControlOf<TEditControl> {
 public:
  std::u16string Text() const override { return FText; }
  void SetText(const std::u16string& text) override { FText = text; }
  void SetMaxLength(int length) override { MaxLength = length; }
  void SetPasswordChar(char16_t ch) override { PasswordChar = ch; }
  void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }
  void SetBorder(bool border) override { Border = border; }
  // The user types text (MaxLength applies), one key press per character.
  void Type(const std::u16string& text);

  std::u16string FText;
  int MaxLength = 0;
  char16_t PasswordChar = 0;
  bool ReadOnly = false;
  bool Border = true;
};

class TFakeMemo : public TFakeControlOf<TMemoControl> {
 public:
  std::u16string Text() const override { return FText; }
  void SetText(const std::u16string& text) override { FText = text; }
  // Lines split at CR LF; soft wrapping is not imitated.
  std::vector<std::u16string> DisplayedLines() const override;
  void SetWordWrap(bool wrap) override { WordWrap = wrap; }
  void SetScrollBars(bool horizontal, bool vertical) override {
    HScroll = horizontal;
    VScroll = vertical;
  }
  void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }
  void SetBorder(bool border) override { Border = border; }
  void MoveCaretToStart() override { CaretAtStart = true; }

  std::u16string FText;
  bool WordWrap = true, HScroll = false, VScroll = false, ReadOnly = false, Border = true, CaretAtStart = false;
};

class TFakeButton : public TFakeControlOf<TButtonControl> {
 public:
  void SetCaption(const std::u16string& caption) override { FCaption = caption; }
  std::u16string Caption() const override { return FCaption; }
  std::u16string FCaption;
};

class TFakeCheck : public TFakeControlOf<TCheckControl> {
 public:
  bool Checked() const override { return FChecked; }
  void SetChecked(bool checked) override { FChecked = checked; }
  bool FChecked = false;
};

class TFakeList : public TFakeControlOf<TListControl> {
 public:
  void SetItems(const std::vector<std::u16string>& items) override;
  int ItemCount() const override { return static_cast<int>(Items.size()); }
  void SetMultiSelect(bool multi) override { Multi = multi; }
  int ItemIndex() const override { return FItemIndex; }
  void SetItemIndex(int index) override;
  bool Selected(int index) const override;
  void SetSelected(int index, bool selected) override;
  void SetTopIndex(int index) override { TopIndex = index; }
  void SetBorder(bool border) override { Border = border; }
  int FrameWidth() const override { return Frame; }
  // The user picks an item (in a multi-select list, toggles it).
  void Pick(int index);

  std::vector<std::u16string> Items;
  std::vector<bool> Sel;
  bool Multi = false;
  int FItemIndex = -1;
  int TopIndex = 0;
  bool Border = true;
  int Frame = 0;  // what FrameWidth answers
};

class TFakePanel : public TFakeControlOf<TPanelControl> {
 public:
  void* NativeHandle() override { return this; }
  bool PaintTo(TBitmap& bitmap) override;
  void SetName(const std::string& name) override { Name = name; }
  std::string Name;
  int PaintCount = 0;
};

class TFakeTimer : public TTimer {
 public:
  void SetInterval(int milliseconds) override { FInterval = milliseconds; }
  int Interval() const override { return FInterval; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  bool Enabled() const override { return FEnabled; }
  // Fires the timer when it is enabled; true when it fired.
  bool Fire() {
    if (!FEnabled || !OnTimer) return false;
    OnTimer();
    return true;
  }
  int FInterval = 1000;
  bool FEnabled = true;
};

}  // namespace engine
