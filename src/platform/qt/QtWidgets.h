#pragma once
// The toolkit controls of platform/Widgets.h as Qt widgets on a parent widget (the viewer's
// paint panel), and timers as QTimer. Each control starts hidden at X = -4000; the document
// moves and shows it.
//
//   edit            QLineEdit
//   memo            QPlainTextEdit (lines end with CR LF towards the engine)
//   button          QPushButton ("&" shows as itself, not as a mnemonic)
//   check box       QCheckBox
//   radio button    QRadioButton without auto-exclusive grouping: the document keeps its
//                   groups; a click on a checked radio button leaves it checked
//   list box        QListWidget (extended selection when multi-select)
//   drop-down list  QComboBox, not editable
//   panel           QFrame
//   focus holder    a 1 x 1 focusable QWidget (links' tab stops)
//
// Events are raised only for what the user does: focus in and out, clicks, keys (a control's
// OnKeyDown handler, and an edit's OnKeyPress handler, may consume a key by setting Handled),
// mouse moves, and the user's changes of a list's selection.
//
// A control freed by the document leaves the panel at once; its widget is deleted when control
// returns to the event loop, so a handler may free the document that raised it.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Widgets.h"

namespace engine {

class TQtControlFactory {
 public:
  explicit TQtControlFactory(QWidget* panel) : FPanel(panel) {}

  std::unique_ptr<TEditControl> CreateEdit() const;
  std::unique_ptr<TMemoControl> CreateMemo() const;
  std::unique_ptr<TButtonControl> CreateButton() const;
  std::unique_ptr<TCheckControl> CreateCheckBox() const;
  std::unique_ptr<TCheckControl> CreateRadioButton() const;
  std::unique_ptr<TListControl> CreateListBox() const;
  std::unique_ptr<TListControl> CreateComboBox() const;
  std::unique_ptr<TPanelControl> CreatePanel() const;
  std::unique_ptr<TControl> CreateTabControl() const;

  QWidget* Panel() const { return FPanel; }

 private:
  QPointer<QWidget> FPanel;
};

std::unique_ptr<TTimer> CreateQtTimer();

// Width of the style's vertical scroll bar.
int QtScrollBarWidth();

// A Qt key press as the engine sees it.
TKeyEvent QtKeyEvent(const class QKeyEvent& e);

// The widget behind a control made by TQtControlFactory (null for other controls or when the
// widget is gone).
QWidget* QtWidgetOf(TControl& control);

}  // namespace engine
