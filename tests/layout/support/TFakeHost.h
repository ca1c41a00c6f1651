#pragma once
// A document host for layout tests: controls and timers are the recording fakes of
// platform/fake (kept here for the test to inspect and drive), repaints, cursors, progress,
// keys and link activations are recorded.

#include <memory>
#include <string>
#include <vector>

#include "layout/TDocumentHost.h"
#include "platform/fake/FakeWidgets.h"

namespace engine {

class TFakeHost : public TDocumentHost {
 public:
  void Invalidate(const TRect& r) override { Invalidated.push_back(r); }
  void InvalidateAll() override { ++InvalidateAllCount; }
  void SetCursor(TCursorShape shape) override { Cursor = shape; }
  std::unique_ptr<TTimer> CreateTimer() override;

  std::unique_ptr<TEditControl> CreateEdit() override { return Make<TFakeEdit>(Edits); }
  std::unique_ptr<TMemoControl> CreateMemo() override { return Make<TFakeMemo>(Memos); }
  std::unique_ptr<TButtonControl> CreateButton() override { return Make<TFakeButton>(Buttons); }
  std::unique_ptr<TCheckControl> CreateCheckBox() override { return Make<TFakeCheck>(CheckBoxes); }
  std::unique_ptr<TCheckControl> CreateRadioButton() override { return Make<TFakeCheck>(RadioButtons); }
  std::unique_ptr<TListControl> CreateListBox() override { return Make<TFakeList>(ListBoxes); }
  std::unique_ptr<TListControl> CreateComboBox() override { return Make<TFakeList>(ComboBoxes); }
  std::unique_ptr<TPanelControl> CreatePanel() override { return Make<TFakePanel>(Panels); }
  std::unique_ptr<TControl> CreateTabControl() override { return Make<TFakeControl>(TabControls); }

  bool IsShowing() const override { return Showing; }
  int ScrollBarWidth() const override { return 16; }
  void Progress(int percent) override { ProgressReports.push_back(percent); }
  void KeyDown(TKeyEvent& key) override { KeysForwarded.push_back(key.Key); }
  void ControlMouseMove(int X, int Y, const std::string&) override { ++MouseMoves; }
  void LinkActivated(const std::string& url, const std::string& target, const std::u16string& linkText) override {
    Activated.push_back({url, target, linkText});
  }
  void ControlEnter(int documentY) override { ControlEnters.push_back(documentY); }
  void LinkEnter(int documentY) override { LinkEnters.push_back(documentY); }
  void ShowError(const std::string& message) override { Errors.push_back(message); }
  std::u16string HTMLExpandFilename(const std::u16string& name) const override { return ExpandPrefix + name; }
  const std::string* ImageWaitStream() const override { return &WaitStream; }
  void CopyTextToClipboard(const std::u16string& text) override { Clipboard.push_back(text); }

  // Fires every enabled timer once; returns how many fired.
  int FireTimers();

  // What the document did. The controls and timers are owned by the document; these pointers
  // are valid while it keeps them.
  std::vector<TRect> Invalidated;
  int InvalidateAllCount = 0;
  TCursorShape Cursor = TCursorShape::crDefault;
  std::vector<TFakeTimer*> Timers;
  std::vector<TFakeEdit*> Edits;
  std::vector<TFakeMemo*> Memos;
  std::vector<TFakeButton*> Buttons;
  std::vector<TFakeCheck*> CheckBoxes, RadioButtons;
  std::vector<TFakeList*> ListBoxes, ComboBoxes;
  std::vector<TFakePanel*> Panels;
  std::vector<TFakeControl*> TabControls;
  bool Showing = true;
  std::vector<int> ProgressReports;
  std::vector<TKey> KeysForwarded;
  int MouseMoves = 0;
  struct TActivation {
    std::string Url, Target;
    std::u16string Text;
  };
  std::vector<TActivation> Activated;
  std::vector<int> ControlEnters, LinkEnters;
  std::vector<std::string> Errors;          // messages of items dropped from layout
  std::u16string ExpandPrefix;              // what expanding a file name puts in front
  std::string WaitStream = "wait";          // the program's "wait" answer to image requests
  std::vector<std::u16string> Clipboard;    // texts put on the clipboard

 private:
  template <class T, class List>
  std::unique_ptr<T> Make(List& list) {
    auto c = std::make_unique<T>();
    list.push_back(c.get());
    return c;
  }
};

}  // namespace engine
