/*
 * Drives the delayed title tool-tip from a 200 ms QTimer. MouseMove arms the timer only when the
 * viewer reports a new non-empty title. Each TimerTick then rereads the cursor and the title, and
 * counts ticks while both stay put. It shows a word-wrapped plain-text label just below the cursor
 * and closes everything once the count runs past its limit. The viewer is held through a QPointer,
 * so a destroyed viewer makes the next tick fall into CloseAll.
 */
#include "viewer/TTitleHint.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "viewer/THTMLViewer.h"

namespace engine {

TTitleHint::TTitleHint()
    : FWindow(std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)),
      FTimer(std::make_unique<QTimer>()) {
  FWindow->setWordWrap(true);
  FWindow->setTextFormat(Qt::PlainText);
  FWindow->setMargin(2);
  FWindow->setAutoFillBackground(true);
  QPalette pal = FWindow->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 204));
  pal.setColor(QPalette::WindowText, Qt::black);
  FWindow->setPalette(pal);
  FWindow->hide();
  FTimer->setInterval(TickMs);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerTick(); });
  CursorPos = [] { return QCursor::pos(); };
}

TTitleHint::~TTitleHint() = default;

bool TTitleHint::Waiting() const { return FTimer->isActive() && !FHintVisible; }

void TTitleHint::MouseMove(THTMLViewer& Viewer) {
  // Moves during a wait or a showing are ignored so the tick count is not restarted; TimerTick
  // itself notices title changes.
  if (FTimer->isActive()) return;
  FTitleViewer = &Viewer;
  const std::string& title = Viewer.TitleAttr();
  if (title.empty()) {
    FOldTitle.clear();
  } else if (title != FOldTitle) {
    FTimerCount = 0;
    FTimer->start();
    FOldTitle = title;
  }
}

void TTitleHint::TimerTick() {
  THTMLViewer* viewer = FTitleViewer.data();
  if (!viewer) {
    CloseAll();
    return;
  }
  ++FTimerCount;
  // CursorPos is a public std::function that can be left empty, so the real cursor is the
  // fallback.
  const QPoint pos = CursorPos ? CursorPos() : QCursor::pos();
  const QPoint local = viewer->mapFromGlobal(pos);
  const std::string& title = viewer->TitleAttr();
  // The viewer's client area: left and top edges inside, right and bottom outside.
  if (title.empty() || !QRect(QPoint(0, 0), viewer->size()).contains(local)) {
    FOldTitle.clear();
    CloseAll();
    return;
  }
  if (title != FOldTitle) {
    FTimerCount = 0;
    FOldTitle = title;
    FWindow->hide();
    FHintVisible = false;
    return;
  }
  // With ShowAtTick 2 and HideAfterTicks 20, the label appears on tick 2 (400 ms) and closes on
  // tick 21 (4200 ms).
  if (FTimerCount > HideAfterTicks) {
    CloseAll();
    return;
  }
  if (FTimerCount >= ShowAtTick && !FHintVisible) {
    const QString text = QString::fromStdString(title);
    FWindow->setText(text);
    const int m = 2 * FWindow->margin() + 4;
    // The text is measured word-wrapped at MaxWidth with 10000 as a height limit, so a long title
    // grows downward; two margins plus 4 px are added on each axis.
    const QRect box = QFontMetrics(FWindow->font()).boundingRect(QRect(0, 0, MaxWidth, 10000), Qt::TextWordWrap, text);
    FWindow->setGeometry(pos.x(), pos.y() + BelowMouse, box.width() + m, box.height() + m);
    FWindow->show();
    FHintVisible = true;
  }
}

void TTitleHint::CloseAll() {
  FTimer->stop();
  FWindow->hide();
  FHintVisible = false;
  FTitleViewer = nullptr;
}

}  // namespace engine
