#pragma once
// The title tool-tip: shows the TITLE text of the element under the mouse in a small pale
// yellow window below the mouse, after a short wait, and takes it away after a few seconds.
//
// Three states: idle (timer stopped), waiting (timer running, window hidden) and showing. A
// new non-empty title under the mouse moves idle to waiting; the second 200 ms tick shows the
// window; leaving the viewer, an empty title or more than 20 ticks return to idle; a
// different title returns to waiting with the count reset. The window that owns the viewer
// calls MouseMove from the viewer's OnMouseMove and CloseAll when the viewer gets busy.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QTimer;

#include "viewer/THTMLViewer.h"

namespace engine {

class TTitleHint {
 public:
  static constexpr int TickMs = 200;
  static constexpr int ShowAtTick = 2;   // about 400 ms after the title appeared
  static constexpr int HideAfterTicks = 20;  // about four seconds
  static constexpr int MaxWidth = 300;
  static constexpr int BelowMouse = 18;

  // NB: the window is a top-level tool-tip of its own (no parent), so that it goes with this
  // object whichever of it and the program's window is destroyed first.
  TTitleHint();
  ~TTitleHint();
  TTitleHint(const TTitleHint&) = delete;
  TTitleHint& operator=(const TTitleHint&) = delete;

  // The mouse moved over Viewer: a title other than the last one starts the wait (only
  // while no wait or showing is under way).
  void MouseMove(THTMLViewer& Viewer);
  // One tick of the timer (public so that tests can step it).
  void TimerTick();
  // Back to idle: timer stopped, window hidden, no viewer.
  void CloseAll();

  bool HintVisible() const { return FHintVisible; }
  bool Waiting() const;
  QLabel* Window() const { return FWindow.get(); }
  // Where the mouse is on the screen (QCursor::pos unless replaced, as tests do).
  std::function<QPoint()> CursorPos;

 private:
  std::unique_ptr<QLabel> FWindow;
  std::unique_ptr<QTimer> FTimer;
  QPointer<THTMLViewer> FTitleViewer;
  std::string FOldTitle;
  int FTimerCount = 0;
  bool FHintVisible = false;
};

}  // namespace engine
