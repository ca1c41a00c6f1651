// The benchmark documents stage by stage, as the viewer shows them (system fonts, Qt form
// controls on an unshown panel, painting through the Qt canvas into an image):
//   read     the file read and run through the reader alone, symbol by symbol
//   build    the file read and built into a document (reading included)
//   layout   the document laid out for the width
//   paint    the first screen (width x 600) painted
//   resize   the laid-out document laid out again 160 pixels narrower (a viewer's resize)
//   mid      a screen from the middle of the resized document painted
//   hover    the mouse at 100 points of that screen: the link, the object and the text position
//            under each, as the viewer asks on a mouse move
//   scroll   20 scrolls down from that screen, 48 pixels each, each screen painted (what the
//            viewer does for a scroll bar's moves, form controls apart: they are not shown)
// Each file runs in a child process of its own, so that its peak resident memory is its own.
// Milliseconds of processor time, medians of K runs after one warm-up run. "total" is build + layout (what
// the other engines' figures measure); "ratio" is total over the fastest of them, whose
// figures are kept below; "mem" is peak memory over the goal of 2 x file size + 64 MB.
//
//   bench_corpus [--repeat K] [--width W] [--tsv OUT] [--base TSV] FILE...
//
// --tsv writes the rows for a later --base; --base adds the time of each file over the time
// of the file of the same name in that earlier run (a larger scale over a smaller one).

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToolDocument.h"
#include "platform/qt/QtCanvas.h"
#include "reader/THtmlReader.h"
#include "reader/TUrlTarget.h"

namespace {

using namespace engine;

// Processor time of this process: the machine is shared, and wall time on a busy machine
// says more about the neighbours than about the engine.
struct Clock {
  using time_point = double;  // milliseconds
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
};

// Parse and layout at 800 pixels in the fastest of the four other engines (milliseconds,
// median of 5 runs on a machine like ours; they read as ratios within 50 %).
const std::map<std::string, double> kFastest = {
    {"big_table", 427}, {"long_text", 353}, {"nested_lists", 675}, {"floats", 99},
    {"css_heavy", 72},  {"forms", 23},      {"dashboard", 55},
};

enum Stage { Read, Build, Layout, Paint, Resize, Mid, Hover, Scroll, StageCount };
const char* const kStageNames[StageCount] = {"read", "build", "layout", "paint", "resize", "mid", "hover", "scroll"};

struct TOptions {
  int Repeat = 5;
  int Width = 800;
  std::string Tsv, Base;
  std::vector<std::string> Files;
};

double Since(Clock::time_point start) { return Clock::now() - start; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One run of every stage over file; false with a message when the file does not load.
bool RunOnce(tool::TScreen& screen, const std::string& file, int width, double (&ms)[StageCount],
             std::string& message) {
  // The screens' images exist before the document, so that the paint stages measure painting:
  // a large allocation right after the layout of a long document makes the allocator merge
  // every small block that layout freed (NB: the viewer still makes its off-screen image for
  // each paint, so its first paint after a layout pays that).
  constexpr int screenHeight = 600;
  const int narrow = std::max(width - 160, 100);
  QImage firstScreen(width, screenHeight, QImage::Format_RGB32), middleScreen(narrow, screenHeight, QImage::Format_RGB32);
  // Touched once here: the first write to fresh pages costs a page fault each, which is the
  // system's price for new memory and not painting.
  firstScreen.fill(0);
  middleScreen.fill(0);

  auto start = Clock::now();
  {
    std::string bytes;
    if (!ReadDocumentFile(file, bytes)) {
      message = "cannot read " + file;
      return false;
    }
    THtmlReader reader;
    reader.LoadDocument(std::move(bytes));
    reader.GetCh();
    do reader.Next();
    while (reader.Sy != Symb::EofSy);
  }
  ms[Read] = Since(start);

  start = Clock::now();
  tool::TToolDocument doc(screen, file);
  if (!doc.Load(message, width)) return false;
  ms[Build] = Since(start);

  QImage scratch(16, 16, QImage::Format_RGB32);
  QPainter scratchPainter(&scratch);
  TQtCanvas measure(scratchPainter);
  start = Clock::now();
  doc.Layout(measure, width);
  ms[Layout] = Since(start);

  auto paintScreen = [&](QImage& image, int y) {
    const int w = image.width();
    image.fill(ToQColor(doc.Document.Background != clNone ? doc.Document.Background : tool::DefBackground));
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    doc.Document.SetYOffset(y);
    doc.Document.Draw(canvas, TRect{0, 0, w, screenHeight}, w, 0, 0, 0, 0);
  };
  start = Clock::now();
  paintScreen(firstScreen, 0);
  ms[Paint] = Since(start);

  start = Clock::now();
  const int height = doc.Layout(measure, narrow);
  ms[Resize] = Since(start);

  start = Clock::now();
  paintScreen(middleScreen, std::max(height / 2 - screenHeight / 2, 0));
  ms[Mid] = Since(start);

  start = Clock::now();
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const int x = narrow * (2 * j + 1) / 20, y = screenHeight * (2 * i + 1) / 20 + doc.Document.YOff;
      std::unique_ptr<TUrlTarget> url;
      TFormControlObj* control = nullptr;
      std::string title;
      doc.Document.GetURL(measure, x, y, url, control, title);
      TIDObject* obj = nullptr;
      int ix = 0, iy = 0, xr = 0, yr = 0, caretHt = 0;
      bool inText = false;
      doc.Document.PtInObject(x, y, obj, ix, iy);
      doc.Document.FindCursor(measure, x, y, xr, yr, caretHt, inText);
    }
  ms[Hover] = Since(start);

  const int midY = doc.Document.YOff;
  start = Clock::now();
  for (int i = 1; i <= 20; ++i) paintScreen(middleScreen, std::min(midY + 48 * i, std::max(height - screenHeight, 0)));
  ms[Scroll] = Since(start);
  return true;
}

// The child's side: measures file and writes the medians to fd as one line.
int MeasureChild(const TOptions& o, const std::string& file, int fd) {
  tool::TScreen screen(false, o.Width);
  std::vector<double> runs[StageCount];
  std::string message;
  for (int i = 0; i <= o.Repeat; ++i) {
    double ms[StageCount] = {};
    if (!RunOnce(screen, file, o.Width, ms, message)) {
      std::fprintf(stderr, "bench_corpus: %s\n", message.c_str());
      return 1;
    }
    if (i == 0) continue;  // warm-up: fonts, glyph caches, the file in the page cache
    for (int s = 0; s < StageCount; ++s) runs[s].push_back(ms[s]);
  }
  std::string line;
  for (int s = 0; s < StageCount; ++s) line += std::to_string(Median(runs[s])) + " ";
  line += "\n";
  return write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

struct TRow {
  std::string Name;
  double Kb = 0;
  double Ms[StageCount] = {};
  double PeakMb = 0;
};

// Runs file in a child process; false when the child failed.
bool Measure(const TOptions& o, const std::string& file, TRow& row) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    _exit(MeasureChild(o, file, fds[1]));
  }
  close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream in(text);
  for (double& ms : row.Ms) in >> ms;
  row.PeakMb = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
  return static_cast<bool>(in);
}

std::string Stem(const std::string& file) {
  std::string name = file.substr(file.find_last_of('/') + 1);
  return name.substr(0, name.find('.'));
}

std::map<std::string, double> ReadBase(const std::string& path) {
  std::map<std::string, double> totals;
  std::ifstream in(path);
  std::string name;
  double kb, ms[StageCount], peak;
  while (in >> name >> kb) {
    for (double& m : ms) in >> m;
    in >> peak;
    totals[name] = ms[Build] + ms[Layout];
  }
  return totals;
}

bool ParseArgs(int argc, char** argv, TOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--repeat" && hasValue) o.Repeat = std::max(1, std::atoi(argv[++i]));
    else if (a == "--width" && hasValue) o.Width = std::max(200, std::atoi(argv[++i]));
    else if (a == "--tsv" && hasValue) o.Tsv = argv[++i];
    else if (a == "--base" && hasValue) o.Base = argv[++i];
    else if (a.starts_with("-")) return false;
    else o.Files.push_back(a);
  }
  return !o.Files.empty();
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr, "usage: bench_corpus [--repeat K] [--width W] [--tsv OUT] [--base TSV] FILE...\n");
    return 2;
  }
  const std::map<std::string, double> base = o.Base.empty() ? std::map<std::string, double>{} : ReadBase(o.Base);
  std::ofstream tsv;
  if (!o.Tsv.empty()) tsv.open(o.Tsv);

  std::printf("%-13s %7s", "file", "KB");
  for (const char* s : kStageNames) std::printf(" %8s", s);
  std::printf(" %8s %8s %6s %8s %8s %6s", "total", "fastest", "ratio", "peak MB", "goal MB", "mem");
  if (!base.empty()) std::printf(" %7s", "x base");
  std::printf("\n");
  int failures = 0;
  for (const std::string& file : o.Files) {
    TRow row;
    row.Name = Stem(file);
    struct stat st{};
    if (stat(file.c_str(), &st) == 0) row.Kb = static_cast<double>(st.st_size) / 1024;
    std::fflush(stdout);
    if (!Measure(o, file, row)) {
      std::printf("%-13s failed\n", row.Name.c_str());
      ++failures;
      continue;
    }
    const double total = row.Ms[Build] + row.Ms[Layout];
    const double goalMb = 2 * row.Kb / 1024 + 64;
    std::printf("%-13s %7.0f", row.Name.c_str(), row.Kb);
    for (double ms : row.Ms) std::printf(" %8.1f", ms);
    std::printf(" %8.1f", total);
    if (auto f = kFastest.find(row.Name); f != kFastest.end()) std::printf(" %8.0f %6.2f", f->second, total / f->second);
    else std::printf(" %8s %6s", "-", "-");
    std::printf(" %8.1f %8.1f %6.2f", row.PeakMb, goalMb, row.PeakMb / goalMb);
    if (auto b = base.find(row.Name); b != base.end() && b->second > 0) std::printf(" %7.2f", total / b->second);
    std::printf("\n");
    if (tsv) {
      tsv << row.Name << ' ' << row.Kb;
      for (double ms : row.Ms) tsv << ' ' << ms;
      tsv << ' ' << row.PeakMb << '\n';
    }
  }
  return failures ? 1 : 0;
}
