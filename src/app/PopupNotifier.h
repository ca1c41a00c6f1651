#pragma once
// The popup notifier: a small borderless sky-blue window with the logo, a bold title, the
// message word-wrapped as plain text and a close cross. A click anywhere on it hides it; it
// never hides by itself.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

namespace app {

class TPopupNotifier : public QWidget {
 public:
  static constexpr int PopupWidth = 325;
  static constexpr int PopupHeight = 110;
  // Only the start of a long message fits the window; more is never laid out.
  static constexpr int MaxShownChars = 2000;

  TPopupNotifier();

  QString Title() const { return FTitle; }
  void SetTitle(const QString& title);
  QString Text() const { return FText; }
  void SetText(const QString& text);
  // Server bytes as text: UTF-8 when they are valid UTF-8, else the ANSI code page.
  static QString TextFromBytes(const std::string& bytes);
  QColor Color() const { return FColor; }
  const QPixmap& Icon() const { return FIcon; }

  // Shows the popup with its top-left corner at (x, y), pulled back so that it stays on
  // the screen; when visible already, only moves it.
  void ShowAtPos(int x, int y);

  // The rectangle of the close cross, in the popup's coordinates.
  QRect CloseRect() const;
  // The part of the text that is laid out (at most MaxShownChars characters).
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  QString FTitle;
  QString FText;
  QColor FColor;
  QPixmap FIcon;
};

}  // namespace app
