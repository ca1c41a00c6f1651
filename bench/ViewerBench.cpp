// The viewer control on a real display: the time from LoadFromFile to the end of the first
// paint for each document given (median of K runs, milliseconds), and, with --shot, a
// picture of the viewer's window.
//
//   viewer_bench [--repeat K] FILE...
//   viewer_bench --shot OUT.png [--middle] [--select TEXT] [--drag] [--width W] [--height H] FILE
//
// --select finds TEXT; --drag drags the mouse across the middle of the window.

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/THTMLViewer.h"

using namespace engine;

namespace {

double FirstPaintMs(const std::string& file) {
  THTMLViewer viewer;
  viewer.resize(800, 600);
  viewer.show();
  if (!QTest::qWaitForWindowExposed(&viewer)) return -1;
  viewer.LoadFromString("<p>warm</p>");
  viewer.PaintPanel()->repaint();
  const auto start = std::chrono::steady_clock::now();
  viewer.LoadFromFile(file);
  viewer.PaintPanel()->repaint();  // paints at once
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

int Shot(const std::vector<std::string>& args) {
  std::string out, select, file;
  bool middle = false, drag = false;
  int w = 800, h = 600;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--shot" && i + 1 < args.size()) out = args[++i];
    else if (args[i] == "--select" && i + 1 < args.size()) select = args[++i];
    else if (args[i] == "--width" && i + 1 < args.size()) w = std::stoi(args[++i]);
    else if (args[i] == "--height" && i + 1 < args.size()) h = std::stoi(args[++i]);
    else if (args[i] == "--middle") middle = true;
    else if (args[i] == "--drag") drag = true;
    else file = args[i];
  }
  THTMLViewer viewer;
  viewer.resize(w, h);
  viewer.show();
  if (!QTest::qWaitForWindowExposed(&viewer)) return 1;
  viewer.LoadFromFile(file);
  if (middle) viewer.SetScrollPos((viewer.MaxVertical() - viewer.PaintPanel()->height()) / 2);
  if (!select.empty()) viewer.Find(QString::fromStdString(select).toStdU16String(), false);
  if (drag) {
    QWidget* panel = viewer.PaintPanel();
    viewer.PaintPanel()->repaint();
    const QPoint from(panel->width() / 4, panel->height() / 3), to(panel->width() * 3 / 4, panel->height() / 2);
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, panel->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
    std::printf("selected %d characters\n", static_cast<int>(viewer.SelText().size()));
  }
  QApplication::processEvents();
  viewer.repaint();
  const QPixmap shot = viewer.grab();
  return shot.save(QString::fromStdString(out)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::find(args.begin(), args.end(), "--shot") != args.end()) return Shot(args);
  int repeat = 5;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--repeat" && i + 1 < args.size()) repeat = std::max(1, std::stoi(args[++i]));
    else files.push_back(args[i]);
  }
  for (const std::string& f : files) {
    std::vector<double> runs;
    for (int i = 0; i < repeat; ++i) runs.push_back(FirstPaintMs(f));
    std::sort(runs.begin(), runs.end());
    std::printf("%s first-paint-ms=%.1f\n", f.c_str(), runs[runs.size() / 2]);
  }
  return 0;
}
