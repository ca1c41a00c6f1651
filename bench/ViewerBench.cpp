// The viewer control on a real display: the time from LoadFromFile to the end of the first
// paint for each document given (median of K runs, milliseconds), and, with --shot, a
// picture of the viewer's window.
//
//   viewer_bench [--repeat K] FILE...
//   viewer_bench --moves [--repeat K] FILE...
//
// --moves measures, from the middle of each document, 50 scrolls of 48 pixels each painted at
// once (scroll-ms) and 100 mouse moves over the screen (hover-ms: cursor, title, link and its
// text, as a mouse move asks), in processor time of this process (median of K runs).
//   viewer_bench --shot OUT.png [--middle] [--select TEXT] [--drag] [--width W] [--height H] FILE
//
// --select finds TEXT; --drag drags the mouse across the middle of the window.

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <ctime>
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

// Processor time of this process in milliseconds: on a shared machine wall time says more
// about the neighbours (and the display server) than about the viewer.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct TMoves {
  double ScrollMs = -1, HoverMs = -1;
};

TMoves MovesMs(const std::string& file) {
  TMoves m;
  THTMLViewer viewer;
  viewer.resize(800, 600);
  viewer.show();
  if (!QTest::qWaitForWindowExposed(&viewer)) return m;
  viewer.LoadFromFile(file);
  QWidget* panel = viewer.PaintPanel();
  const int middle = std::max(0, (viewer.MaxVertical() - panel->height()) / 2);
  viewer.SetScrollPos(middle);
  panel->repaint();
  double start = CpuMs();
  for (int i = 1; i <= 50; ++i) {
    viewer.SetScrollPos(middle + 48 * i);
    panel->repaint();
  }
  m.ScrollMs = CpuMs() - start;
  viewer.SetScrollPos(middle);
  panel->repaint();
  start = CpuMs();
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const QPoint p(panel->width() * (2 * j + 1) / 20, panel->height() * (2 * i + 1) / 20);
      QMouseEvent move(QEvent::MouseMove, p, panel->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(panel, &move);
    }
  m.HoverMs = CpuMs() - start;
  return m;
}

int Moves(const std::vector<std::string>& files, int repeat) {
  for (const std::string& f : files) {
    std::vector<double> scroll, hover;
    for (int i = 0; i <= repeat; ++i) {
      const TMoves m = MovesMs(f);
      if (i == 0) continue;  // warm-up: fonts and glyph caches
      scroll.push_back(m.ScrollMs);
      hover.push_back(m.HoverMs);
    }
    std::sort(scroll.begin(), scroll.end());
    std::sort(hover.begin(), hover.end());
    std::printf("%s scroll-ms=%.1f hover-ms=%.1f\n", f.c_str(), scroll[scroll.size() / 2], hover[hover.size() / 2]);
  }
  return 0;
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
  bool moves = false;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--repeat" && i + 1 < args.size()) repeat = std::max(1, std::stoi(args[++i]));
    else if (args[i] == "--moves") moves = true;
    else files.push_back(args[i]);
  }
  if (moves) return Moves(files, repeat);
  for (const std::string& f : files) {
    std::vector<double> runs;
    for (int i = 0; i < repeat; ++i) runs.push_back(FirstPaintMs(f));
    std::sort(runs.begin(), runs.end());
    std::printf("%s first-paint-ms=%.1f\n", f.c_str(), runs[runs.size() / 2]);
  }
  return 0;
}
