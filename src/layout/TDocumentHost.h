#pragma once
// What a document needs from the viewer that shows it: repaints, timers, the cursor, the
// windowed controls it places on the paint panel, progress, and the hand-over of keys and link
// activations from those controls. The viewer implements it with Qt; tests implement it with
// the fake of layout tests (a timer the test advances by hand, controls that record calls).
// A document without a host (a document laid out by vellorin-tool) gets no controls and no
// timers.

#include <memory>
#include <string>

#include "platform/Types.h"
#include "platform/Widgets.h"

namespace engine {

class TDocumentHost {
 public:
  virtual ~TDocumentHost() = default;

  // Repaint a rectangle of the paint panel (canvas coordinates), or all of it.
  virtual void Invalidate(const TRect& r) = 0;
  virtual void InvalidateAll() = 0;
  virtual void SetCursor(TCursorShape shape) = 0;
  virtual std::unique_ptr<TTimer> CreateTimer() = 0;

  // Controls on the paint panel; each starts hidden at X = -4000.
  virtual std::unique_ptr<TEditControl> CreateEdit() = 0;
  virtual std::unique_ptr<TMemoControl> CreateMemo() = 0;
  virtual std::unique_ptr<TButtonControl> CreateButton() = 0;
  virtual std::unique_ptr<TCheckControl> CreateCheckBox() = 0;
  virtual std::unique_ptr<TCheckControl> CreateRadioButton() = 0;
  virtual std::unique_ptr<TListControl> CreateListBox() = 0;
  virtual std::unique_ptr<TListControl> CreateComboBox() = 0;
  virtual std::unique_ptr<TPanelControl> CreatePanel() = 0;
  // A 1 x 1 focusable control that gives a link its tab stop.
  virtual std::unique_ptr<TControl> CreateTabControl() = 0;

  // Whether the paint panel and every window around it are visible.
  virtual bool IsShowing() const = 0;
  // Width of the system's vertical scroll bar (list boxes are sized with it).
  virtual int ScrollBarWidth() const = 0;
  // Layout progress in percent.
  virtual void Progress(int percent) = 0;
  // An item of the document could not be laid out and was dropped: the viewer shows the
  // message in an error box with an OK button. The default writes it to standard error.
  virtual void ShowError(const std::string& message);
  // The program's shared "wait" answer to image requests (an image that will be delivered
  // later with InsertImage), or none.
  virtual const std::string* ImageWaitStream() const { return nullptr; }
  // Puts plain text on the clipboard; the default drops it.
  virtual void CopyTextToClipboard(const std::u16string& text) {}

  // A key that a control of the document did not use (scrolling and the like).
  virtual void KeyDown(TKeyEvent& key) = 0;
  // The mouse moved over a control of the document (paint-panel coordinates); Title is the
  // control's own TITLE (UTF-8, empty when it has none).
  virtual void ControlMouseMove(int X, int Y, const std::string& Title) = 0;
  // Enter on a link's focus holder: follow the link as a click would.
  virtual void LinkActivated(const std::string& url, const std::string& target, const std::u16string& linkText) = 0;
  // A control of the document got the focus: the viewer scrolls it into view.
  virtual void ControlEnter(int documentY) = 0;
  // A link's focus holder got the focus (Tab, or a click on the link): the viewer brings the
  // link into view by its own rule. By default a link is treated as a control.
  virtual void LinkEnter(int documentY) { ControlEnter(documentY); }
  // The file an image name of the document stands for (the viewer's file-name expansion,
  // used when the program answers no image requests itself); the name as it is by default.
  virtual std::u16string HTMLExpandFilename(const std::u16string& name) const { return name; }
};

}  // namespace engine
