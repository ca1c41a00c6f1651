// The frame viewer on a real display: the time from LoadFromFile to the end of the first
// paint of every frame, for each document given (median of K runs, milliseconds; the number
// of viewers beside it), and, with --shot, a picture of the frame viewer's window.
//
//   frameviewer_bench [--repeat K] FILE...
//   frameviewer_bench --shot OUT.png [--width W] [--height H] FILE

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frameviewer/TFrameViewer.h"

using namespace engine;

namespace {

void PaintAll(TFrameViewer& fv) {
  for (int i = 0; i < fv.GetCurViewerCount(); ++i) fv.GetCurViewer(i)->PaintPanel()->repaint();
}

double FirstPaintMs(const std::string& file, int& viewers) {
  TFrameViewer fv;
  fv.resize(900, 600);
  fv.show();
  if (!QTest::qWaitForWindowExposed(&fv)) return -1;
  const auto start = std::chrono::steady_clock::now();
  fv.LoadFromFile(file);
  PaintAll(fv);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  viewers = fv.GetCurViewerCount();
  return took.count();
}

int Shot(const std::vector<std::string>& args) {
  std::string out, file;
  int w = 900, h = 600;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--shot" && i + 1 < args.size()) out = args[++i];
    else if (args[i] == "--width" && i + 1 < args.size()) w = std::stoi(args[++i]);
    else if (args[i] == "--height" && i + 1 < args.size()) h = std::stoi(args[++i]);
    else file = args[i];
  }
  TFrameViewer fv;
  fv.resize(w, h);
  fv.show();
  if (!QTest::qWaitForWindowExposed(&fv)) return 1;
  fv.LoadFromFile(file);
  QApplication::processEvents();
  PaintAll(fv);
  return fv.grab().save(QString::fromStdString(out)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (std::find(args.begin(), args.end(), "--shot") != args.end()) return Shot(args);
    int repeat = 5;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--repeat" && i + 1 < args.size()) repeat = std::max(1, std::stoi(args[++i]));
      else files.push_back(args[i]);
    }
    for (const std::string& f : files) {
      std::vector<double> runs;
      int viewers = 0;
      for (int i = 0; i < repeat; ++i) runs.push_back(FirstPaintMs(f, viewers));
      std::sort(runs.begin(), runs.end());
      std::printf("%s viewers=%d first-paint-ms=%.1f\n", f.c_str(), viewers, runs[runs.size() / 2]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
