#pragma once
// The program's pictures, painted at run time so that they stay sharp and need no files:
// the product logo (icon sizes), the main window's background and the settings window's
// decoration.

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace app {

// Paints the product logo into r (a square) on any paint device: pixmaps, the desktop's
// icon files.
void PaintProductLogo(QPainter& p, const QRectF& r);

// The product logo, size × size pixels.
QPixmap ProductLogo(int size);
// The program's icon: the logo at 16, 32 and 64 pixels.
QIcon ProgramIcon();
// Image1 of the main window, 640 × 480: the logo at the top left on blue, a white rounded
// panel around viewerRect (the frame viewer's place).
QPixmap MainBackground(int width, int height, int viewerLeft, int viewerTop, int viewerWidth,
                       int viewerHeight);
// Image1 of the settings window, 498 × 241.
QPixmap SettingsPicture(int width, int height);

}  // namespace app
