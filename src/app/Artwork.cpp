/*
 * Paints the program's pictures with QPainter: one routine, PaintProductLogo, draws the logo into
 * any square and is reused by the pixmap and icon builders and by the main and settings
 * backgrounds, which add gradients, faint arcs and text around it. Each builder owns its own
 * pixmap and painter, while PaintProductLogo saves and restores the caller's painter state so it
 * can be mixed into other paintings.
 */
#include "app/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace app {

namespace {

const QColor kDeepBlue(18, 58, 128);
const QColor kBlue(40, 104, 196);
const QColor kAmber(246, 166, 35);
const QColor kFlame(255, 214, 102);

}  // namespace

// The logo: an amber rounded square holding a white "B".
void PaintProductLogo(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = r.width();
  QLinearGradient fill(r.topLeft(), r.bottomRight());
  fill.setColorAt(0, kAmber.lighter(115));
  fill.setColorAt(1, kAmber.darker(120));
  // The white outline is one twenty-fourth of the side, 4 pixels at 96, and is dropped below 24
  // pixels, where it would be thinner than one pixel.
  p.setPen(s >= 24 ? QPen(QColor(255, 255, 255, 200), s / 24.0) : Qt::NoPen);
  p.setBrush(fill);
  // Insetting by 3% on each side keeps the outline inside r.
  p.drawRoundedRect(r.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03), s * 0.22, s * 0.22);

  // The letter, a heavy white "B", and a small flame over its stem: the wick of the name.
  QFont letter("Arial");
  letter.setBold(true);
  // The font size only seeds the path, since the letter is rescaled below; the 8-pixel floor keeps
  // the size up at tiny sides, e.g. 8 × 0.78 gives 6, raised to 8.
  letter.setPixelSize(qMax(8, int(s * 0.78)));
  QPainterPath b;
  b.addText(0, 0, letter, "B");
  const QRectF box = b.boundingRect();
  // The glyph is scaled so its height is 56% of the side whatever the font's metrics; at a side of
  // 96 that is about 54 pixels.
  const qreal scale = (s * 0.56) / box.height();
  QTransform t;
  // Translation is set before scaling, so points are scaled first and the glyph's centre lands 53%
  // across and 60% down the square.
  t.translate(r.left() + s * 0.5 - box.center().x() * scale + s * 0.03,
              r.top() + s * 0.60 - box.center().y() * scale);
  t.scale(scale, scale);
  b = t.map(b);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(b);

  // The flame is drawn only from a side of 20 up; it starts 7% of the side right of the letter's
  // left edge, hangs from 7% below the square's top and stops 3% above the letter.
  if (s >= 20) {
    const QRectF bb = b.boundingRect();
    QPainterPath flame;
    const qreal fx = bb.left() + s * 0.07, fy = r.top() + s * 0.07, fh = bb.top() - fy - s * 0.03;
    flame.moveTo(fx, fy);
    flame.cubicTo(fx + s * 0.09, fy + fh * 0.45, fx + s * 0.07, fy + fh, fx, fy + fh);
    flame.cubicTo(fx - s * 0.07, fy + fh, fx - s * 0.08, fy + fh * 0.45, fx, fy);
    p.setBrush(kFlame);
    p.drawPath(flame);
  }
  p.restore();
}

namespace {

QPixmap LogoPixmap(int size) {
  QPixmap pm(size, size);
  // Filling with transparent first leaves the corners outside the rounded square see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  PaintProductLogo(p, QRectF(0, 0, size, size));
  return pm;
}

}  // namespace

QPixmap ProductLogo(int size) { return LogoPixmap(size); }

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is painted on its own rather than scaled from one pixmap, so the outline and flame
  // rules apply per size: 16 gets neither, 24 and up get both.
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(LogoPixmap(size));
  return icon;
}

QPixmap MainBackground(int width, int height, int viewerLeft, int viewerTop, int viewerWidth,
                       int viewerHeight) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, kBlue);
  sky.setColorAt(1, kDeepBlue);
  p.fillRect(pm.rect(), sky);

  // Soft light from the top right, and a few thin arcs for depth.
  QRadialGradient glow(width * 0.85, -height * 0.1, width * 0.7);
  // The glow's centre sits above the top edge, 85% across, so only the lower part of the radial
  // fade shows.
  glow.setColorAt(0, QColor(255, 255, 255, 70));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(pm.rect(), glow);
  p.setPen(QPen(QColor(255, 255, 255, 28), 2));
  p.setBrush(Qt::NoBrush);
  // The circles are centred just below the bottom edge near the right, radii 160 to 370, so only
  // their upper-left arcs fall in the picture.
  for (int i = 0; i < 4; ++i)
    p.drawEllipse(QPointF(width * 0.95, height * 1.05), 160.0 + 70 * i, 160.0 + 70 * i);

  PaintProductLogo(p, QRectF(24, 22, 64, 64));
  QFont title("Arial");
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QPointF(102, 58), "Brindlewick");
  QFont sub("Arial");
  sub.setPixelSize(15);
  p.setFont(sub);
  p.setPen(QColor(214, 228, 250));
  p.drawText(QPointF(104, 80), "Vellorin \u2014 your shop at a glance");

  // The white panel the viewer sits in, with a faint shadow below it.
  const QRectF panel(viewerLeft - 14, viewerTop - 14, viewerWidth + 28, viewerHeight + 28);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(panel.translated(0, 4), 16, 16);
  p.setBrush(Qt::white);
  p.drawRoundedRect(panel, 16, 16);
  return pm;
}

QPixmap SettingsPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, kBlue);
  sky.setColorAt(1, kDeepBlue);
  p.fillRect(pm.rect(), sky);
  p.setPen(QPen(QColor(255, 255, 255, 30), 2));
  for (int i = 0; i < 4; ++i)
    p.drawEllipse(QPointF(width * 0.9, height * 1.1), 90.0 + 55 * i, 90.0 + 55 * i);
  // The logo is centred vertically: its 96-pixel square starts 48 pixels above the middle.
  PaintProductLogo(p, QRectF(32, height / 2.0 - 48, 96, 96));
  QFont title("Arial");
  title.setPixelSize(30);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QPointF(150, height / 2.0 - 2), "Brindlewick");
  QFont sub("Arial");
  sub.setPixelSize(14);
  p.setFont(sub);
  p.setPen(QColor(214, 228, 250));
  p.drawText(QPointF(152, height / 2.0 + 24), "Your secret stays in the desktop's keyring.");
  return pm;
}

}  // namespace app
