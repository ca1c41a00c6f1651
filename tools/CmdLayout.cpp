// vellorin-tool layout and render: a document built as the viewer control builds it (the
// viewer's default fonts, colours and margins; images and linked style sheets from the file's
// folder), laid out for a client width, and printed as the layout dump or painted into a PNG.
//
//   layout [--width N] [--fonts fixed|system] [--time [--repeat K]] FILE
//   render [--width N] [--height H] [--fonts fixed|system] -o OUT.png FILE
//
// Fonts: "fixed" is the fixed-advance font system of tests (every glyph as wide as the font's
// pixel size, 96 pixels per inch); "system" the platform's fonts through Qt.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "ToolDocument.h"
#include "layout/LayoutDump.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/qt/QtCanvas.h"

namespace tool {
namespace {

using namespace engine;

struct TOptions {
  int Width = 800;
  int Height = 20000;
  bool FixedFonts = false;
  bool Time = false;
  int Repeat = 5;
  std::string Output;
  std::string File;
};

bool ParseInt(const std::string& s, int& value, int lowest) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < lowest || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

// Reads the options of layout (render: false) or render; an empty string when they are
// good, else the message of the usage error.
std::string ParseOptions(const std::vector<std::string>& args, bool render, TOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--width") {
      if (!hasValue || !ParseInt(args[++i], o.Width, 1)) return "--width wants a number of pixels";
    } else if (a == "--fonts") {
      if (!hasValue) return "--fonts wants fixed or system";
      const std::string& f = args[++i];
      if (f != "fixed" && f != "system") return "--fonts wants fixed or system";
      o.FixedFonts = f == "fixed";
    } else if (render && a == "--height") {
      if (!hasValue || !ParseInt(args[++i], o.Height, 1)) return "--height wants a number of pixels";
    } else if (render && a == "-o") {
      if (!hasValue) return "-o wants a file name";
      o.Output = args[++i];
    } else if (!render && a == "--time") {
      o.Time = true;
    } else if (!render && a == "--repeat") {
      if (!hasValue || !ParseInt(args[++i], o.Repeat, 1)) return "--repeat wants a number of runs";
    } else if (a.starts_with("-") && a != "-") {
      return "unknown option " + a;
    } else if (o.File.empty()) {
      o.File = a;
    } else {
      return "more than one FILE";
    }
  }
  if (o.File.empty()) return "missing FILE";
  if (render && o.Output.empty()) return "missing -o OUT.png";
  return {};
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vellorin-tool: %s\n", message.c_str());
  return ExitFailure;
}

// Reads, builds and lays out once; the milliseconds it took.
double TimedRun(TScreen& screen, const TOptions& o, TCanvas& canvas, std::string& message) {
  const auto start = std::chrono::steady_clock::now();
  TToolDocument doc(screen, o.File);
  if (!doc.Load(message, o.Width)) return -1;
  doc.Layout(canvas, o.Width);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

int RunLayout(const std::vector<std::string>& args) {
  TOptions o;
  if (const std::string error = ParseOptions(args, false, o); !error.empty())
    return UsageError(error + " (usage: layout [--width N] [--fonts fixed|system] [--time [--repeat K]] FILE)");
  TScreen screen(o.FixedFonts, o.Width);
  std::unique_ptr<TCanvas> canvas;
  QImage surface;
  std::unique_ptr<QPainter> painter;
  if (o.FixedFonts) {
    canvas = std::make_unique<TFakeCanvas>();
  } else {
    surface = QImage(16, 16, QImage::Format_RGB32);
    painter = std::make_unique<QPainter>(&surface);
    canvas = std::make_unique<TQtCanvas>(*painter);
  }
  std::string message;
  if (o.Time) {
    if (TimedRun(screen, o, *canvas, message) < 0) return Fail(message);  // warm-up
    std::vector<double> runs;
    for (int i = 0; i < o.Repeat; ++i) runs.push_back(TimedRun(screen, o, *canvas, message));
    std::sort(runs.begin(), runs.end());
    const std::size_t n = runs.size();
    const double median = n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
    std::printf("ms=%.2f\n", median);
    return ExitOk;
  }
  TToolDocument doc(screen, o.File);
  if (!doc.Load(message, o.Width)) return Fail(message);
  const int height = doc.Layout(*canvas, o.Width);
  // Written as it is made: the dump of a long document is several times the size of its file.
  DumpLayout(doc.Document, o.Width, height, [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
  return ExitOk;
}

// Paints a laid-out document into an image Width pixels wide and at most maxHeight high, with
// the form controls and panels the drawing placed, as the viewer's panel shows them.
QImage PaintDocument(TScreen& screen, TToolDocument& doc, int width, int height, int maxHeight) {
  const int imageHeight = std::clamp(height, 1, maxHeight);
  QImage image(width, imageHeight, QImage::Format_RGB32);
  const TColor background = doc.Document.Background != clNone ? doc.Document.Background : DefBackground;
  image.fill(ToQColor(background));
  if (QWidget* panel = screen.Panel()) panel->resize(width, imageHeight);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  doc.Document.SetYOffset(0);
  doc.Document.Draw(canvas, TRect{0, 0, width, imageHeight}, width, 0, 0, 0, 0);
  if (QWidget* panel = screen.Panel()) {
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisibleTo(panel) || child->width() <= 1 || child->height() <= 1) continue;
      child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren);
    }
  }
  return image;
}

int RunRender(const std::vector<std::string>& args) {
  TOptions o;
  if (const std::string error = ParseOptions(args, true, o); !error.empty())
    return UsageError(error + " (usage: render [--width N] [--height H] [--fonts fixed|system] -o OUT.png FILE)");
  Application();
  TScreen screen(o.FixedFonts, o.Width);
  TToolDocument doc(screen, o.File);
  std::string message;
  if (!doc.Load(message, o.Width)) return Fail(message);
  int height = 0;
  if (o.FixedFonts) {
    // Laid out as layout --fonts fixed lays out, so that the picture shows the dump's boxes.
    TFakeCanvas canvas;
    height = doc.Layout(canvas, o.Width);
  } else {
    QImage scratch(16, 16, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TQtCanvas canvas(painter);
    height = doc.Layout(canvas, o.Width);
  }
  const QImage image = PaintDocument(screen, doc, o.Width, height, o.Height);
  if (!image.save(QString::fromStdString(o.Output), "PNG")) return Fail("cannot write " + o.Output);
  std::printf("%d\n", height);
  return ExitOk;
}

// The page the sweep is working on, for the watchdog's message.
const char* SweepCurrent = nullptr;
int SweepLimit = 5;
// A page is timed by the processor time it takes, so that a busy machine does not make it
// slow; a page stuck without working (waiting on something) is stopped by the clock on the
// wall after this many times the limit.
constexpr int SweepWallFactor = 12;

double ProcessMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void ArmSweepWatchdog(int seconds) {
  itimerval cpu{};
  cpu.it_value.tv_sec = seconds;
  setitimer(ITIMER_PROF, &cpu, nullptr);
  alarm(static_cast<unsigned>(seconds * SweepWallFactor));
}

extern "C" void SweepTimeOut(int) {
  // Only async-signal-safe calls here: the page may be stuck anywhere.
  static const char prefix[] = "timeout ";
  ssize_t ignored = ::write(STDOUT_FILENO, prefix, sizeof prefix - 1);
  if (SweepCurrent) ignored = ::write(STDOUT_FILENO, SweepCurrent, std::strlen(SweepCurrent));
  ignored = ::write(STDOUT_FILENO, "\n", 1);
  (void)ignored;
  _exit(3);
}

// sweep [--limit S] [--widths W,W...] FILE...: each page is read, built, laid out and painted
// at each width with the system fonts; one line a page on stdout, written before the next page
// begins ("begin FILE" first, so that a crash is known by the page that caused it):
//   ok MS CPU FILE    milliseconds of the whole page at all widths: on the clock, of processor
//   fail FILE: MESSAGE
//   timeout FILE      the page took more than S seconds of processor time (5), or twelve
//                     times that on the clock; the sweep stops there
int RunSweep(const std::vector<std::string>& args) {
  std::vector<int> widths{800, 200};
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--limit" && i + 1 < args.size()) {
      if (!ParseInt(args[++i], SweepLimit, 1)) return UsageError("--limit wants a number of seconds");
    } else if (a == "--widths" && i + 1 < args.size()) {
      widths.clear();
      std::string list = args[++i];
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        int w = 0;
        if (!ParseInt(list.substr(start, comma - start), w, 1)) return UsageError("--widths wants numbers like 800,200");
        widths.push_back(w);
        start = comma + 1;
      }
    } else if (a.starts_with("-") && a != "-") {
      return UsageError("unknown option " + a + " (usage: sweep [--limit S] [--widths W,W...] FILE...)");
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) return UsageError("missing FILE (usage: sweep [--limit S] [--widths W,W...] FILE...)");
  Application();
  std::signal(SIGALRM, SweepTimeOut);
  std::signal(SIGPROF, SweepTimeOut);
  for (const std::string& file : files) {
    std::printf("begin %s\n", file.c_str());
    std::fflush(stdout);
    SweepCurrent = file.c_str();
    ArmSweepWatchdog(SweepLimit);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessMilliseconds();
    std::string message;
    bool good = true;
    for (const int width : widths) {
      TScreen screen(false, width);
      TToolDocument doc(screen, file);
      if (!doc.Load(message, width)) {
        good = false;
        break;
      }
      QImage scratch(16, 16, QImage::Format_RGB32);
      int height = 0;
      {
        QPainter painter(&scratch);
        TQtCanvas canvas(painter);
        height = doc.Layout(canvas, width);
      }
      PaintDocument(screen, doc, width, height, 20000);
    }
    ArmSweepWatchdog(0);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const double cpu = ProcessMilliseconds() - cpuStart;
    if (good)
      std::printf("ok %.1f %.1f %s\n", took.count(), cpu, file.c_str());
    else
      std::printf("fail %s: %s\n", file.c_str(), message.c_str());
    std::fflush(stdout);
  }
  return ExitOk;
}

const TToolCommandRegistration layoutRegistration({
    "layout",
    "[--width N] [--fonts fixed|system] [--time [--repeat K]] FILE",
    "build FILE as the viewer does, lay it out for a width of N pixels (800) and print the layout\n"
    "             dump; --time prints the median milliseconds of K runs (5) instead",
    RunLayout,
});

const TToolCommandRegistration renderRegistration({
    "render",
    "[--width N] [--height H] [--fonts fixed|system] -o OUT.png FILE",
    "lay FILE out as layout does and paint it into a PNG N pixels wide and at most H (20000)\n"
    "             high; prints the document height",
    RunRender,
});

const TToolCommandRegistration sweepRegistration({
    "sweep",
    "[--limit S] [--widths W,W...] FILE...",
    "read, build, lay out and paint each FILE at each width (800,200) with the system fonts;\n"
    "             prints \"ok MS CPU FILE\", \"fail FILE: MESSAGE\" or \"timeout FILE\" (after S seconds of\n"
    "             processor time, 5)",
    RunSweep,
});

}  // namespace
}  // namespace tool
