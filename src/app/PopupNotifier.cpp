/*
 * Shows a small always-on-top popup that never takes focus. The setters store the title or text
 * and repaint. ShowAtPos places the window on the primary screen. paintEvent draws the border,
 * logo, bold title, close cross and wrapped message. Any mouse press hides the popup.
 */
#include "app/PopupNotifier.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStringDecoder>
#include <QTextLayout>
#include <algorithm>

#include "app/Artwork.h"
#include "platform/CodePage.h"

namespace app {

namespace {
// Layout in pixels; kIconSize is also the size the logo is rendered at, so drawPixmap draws it
// unscaled.
constexpr int kMargin = 8;
constexpr int kIconSize = 16;
constexpr int kCrossSize = 12;
}  // namespace

TPopupNotifier::TPopupNotifier()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      FTitle("Brindlewick"),
      FText("Popup text failed to overwrite"),
      FColor(166, 202, 240),
      FIcon(ProductLogo(kIconSize)) {
  setObjectName("PopupNotifier1");
  setWindowTitle(FTitle);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(PopupWidth, PopupHeight);
  QFont f("Arial");
  f.setPixelSize(13);
  setFont(f);
  setCursor(Qt::PointingHandCursor);
}

void TPopupNotifier::SetTitle(const QString& title) {
  FTitle = title;
  setWindowTitle(title);
  update();
}

void TPopupNotifier::SetText(const QString& text) {
  FText = text;
  update();
}

QString TPopupNotifier::TextFromBytes(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  // One invalid UTF-8 sequence anywhere sends the whole text through the ANSI code page instead.
  if (!utf8.hasError()) return text;
  return QString::fromStdU16String(engine::MultiByteToWide(engine::CP_ACP, bytes));
}

void TPopupNotifier::ShowAtPos(int x, int y) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // An edge that would cross the screen flips the popup to the other side of the point: with width
  // 325 on a 1024-wide screen, x = 800 gives 800 + 325 = 1125 > 1024, so left = 475. The clamp
  // below catches a flip past 0.
  int left = x + width() > area.width() ? x - width() : x;
  int top = y + height() > area.height() ? y - height() : y;
  left = std::max(left, 0);
  top = std::max(top, 0);
  move(area.left() + left, area.top() + top);
  // raise runs even when the popup is already visible, so a repeated call brings it back on top.
  if (!isVisible()) show();
  raise();
  update();
}

QRect TPopupNotifier::CloseRect() const {
  return QRect(width() - kMargin - kCrossSize, kMargin, kCrossSize, kCrossSize);
}

QString TPopupNotifier::ShownText() const {
  QString shown = FText.left(MaxShownChars);
  // "\r\n" is replaced first so that one CRLF pair makes one break, not two.
  shown.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QChar::LineSeparator);
  return shown;
}

void TPopupNotifier::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FColor);
  p.setPen(FColor.darker(140));
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  p.drawPixmap(kMargin, kMargin, FIcon);
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(Qt::black);
  // The width leaves room for the icon, the cross and their gaps: 325 - 16 - 16 - 12 - 10 = 271.
  const QRect titleRect(kMargin + kIconSize + 6, kMargin - 2, width() - 2 * kMargin - kIconSize - kCrossSize - 10, kIconSize + 4);
  p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FTitle);

  // The close cross.
  const QRect cross = CloseRect().adjusted(2, 2, -2, -2);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setRenderHint(QPainter::Antialiasing);
  p.drawLine(cross.topLeft(), cross.bottomRight() + QPoint(1, 1));
  p.drawLine(cross.topRight() + QPoint(1, 0), cross.bottomLeft() + QPoint(0, 1));
  p.setRenderHint(QPainter::Antialiasing, false);

  // The message, wrapped at word boundaries (or anywhere inside a word too long for a line)
  // and cut off at the bottom edge.
  const QRect textRect(kMargin, kMargin + kIconSize + 8, width() - 2 * kMargin,
                       height() - 2 * kMargin - kIconSize - 8);
  p.setFont(font());
  p.setClipRect(textRect);
  QTextLayout layout(ShownText(), font(), this);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal y = 0;
  // Lines are made only while their top is inside textRect; the last one may be cut by the clip
  // rectangle.
  while (y < textRect.height()) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(textRect.width());
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  layout.draw(&p, textRect.topLeft());
}

void TPopupNotifier::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // This runs for a press anywhere, not only inside CloseRect.
  hide();
}

}  // namespace app
