// Build step: writes the program's icons for the desktop's icon theme from the logo the
// program paints itself, so that menu, tray and windows show the same picture.
//   vellorin-icons OUTDIR NAME SIZE...
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE and OUTDIR/scalable/apps/NAME.svg.

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <string>

#include "app/Artwork.h"

namespace {

constexpr int kSvgSize = 256;

bool MakeFolder(const QString& folder) { return QDir().mkpath(folder); }

bool WritePng(const QString& outDir, const QString& name, int size) {
  const QString folder = QString("%1/%2x%2/apps").arg(outDir).arg(size);
  return MakeFolder(folder) && app::ProductLogo(size).save(folder + "/" + name + ".png", "PNG");
}

bool WriteSvg(const QString& outDir, const QString& name) {
  const QString folder = outDir + "/scalable/apps";
  if (!MakeFolder(folder)) return false;
  QSvgGenerator svg;
  svg.setFileName(folder + "/" + name + ".svg");
  svg.setSize(QSize(kSvgSize, kSvgSize));
  svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
  svg.setTitle("Brindlewick Vellorin");
  QPainter p;
  if (!p.begin(&svg)) return false;
  app::PaintProductLogo(p, QRectF(0, 0, kSvgSize, kSvgSize));
  return p.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);  // the letter of the logo needs the fonts
  if (argc < 4) {
    std::fprintf(stderr, "usage: vellorin-icons OUTDIR NAME SIZE...\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (!ok || size < 1 || size > 1024) {
      std::fprintf(stderr, "vellorin-icons: bad size %s\n", argv[i]);
      return 2;
    }
    if (!WritePng(outDir, name, size)) {
      std::fprintf(stderr, "vellorin-icons: cannot write the %d pixel icon in %s\n", size, argv[1]);
      return 1;
    }
  }
  if (!WriteSvg(outDir, name)) {
    std::fprintf(stderr, "vellorin-icons: cannot write the scalable icon in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
