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

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "builder/DocumentFile.h"
#include "images/TStringBitmapList.h"
#include "layout/LayoutDump.h"
#include "layout/TDocumentHost.h"
#include "layout/TSectionList.h"
#include "platform/CodePage.h"
#include "platform/DocContext.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "platform/fake/FakeWidgets.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"
#include "platform/qt/QtWidgets.h"
#include "styles/TStyleList.h"

namespace tool {
namespace {

using namespace engine;

// The viewer's defaults.
constexpr TColor DefBackground = RGB(240, 240, 240);  // button face
constexpr TColor DefFontColor = clBlack;              // button text
constexpr TColor DefHotSpotColor = RGB(0, 0, 255);
constexpr TColor DefVisitedLinkColor = RGB(128, 0, 128);
constexpr TColor DefOverLinkColor = RGB(0, 0, 255);
constexpr int DefFontSize = 12;
constexpr int DefMarginWidth = 10, DefMarginHeight = 5;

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

// Qt for the system fonts, the form controls and painting: off screen unless a display is
// given.
QApplication& Application() {
  // Qt's note that it made a runtime folder of its own is no message of this tool: output
  // on stderr means an error to scripts.
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.startsWith("QStandardPaths:")) return;
        if (previous) previous(type, context, message);
      });
  static int argc = 1;
  static char name[] = "vellorin-tool";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never freed: its clean-up at exit would run after the font caches it cleans are gone.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The viewer's side of a document read by the tool: form controls and panels are Qt widgets
// on an unshown panel as wide as the page (render paints them from there), or, with the
// fixed fonts, the recording controls of tests, so that the dump is the same on every
// machine. Nothing is shown, no timer fires, links and keys go nowhere.
class TToolHost : public TDocumentHost {
 public:
  // Panel null: the recording controls.
  explicit TToolHost(QWidget* APanel) : Panel(APanel), Factory(APanel) {}
  void Invalidate(const TRect&) override {}
  void InvalidateAll() override {}
  void SetCursor(TCursorShape) override {}
  std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<TFakeTimer>(); }
  std::unique_ptr<TEditControl> CreateEdit() override {
    return Panel ? Factory.CreateEdit() : std::make_unique<TFakeEdit>();
  }
  std::unique_ptr<TMemoControl> CreateMemo() override {
    return Panel ? Factory.CreateMemo() : std::make_unique<TFakeMemo>();
  }
  std::unique_ptr<TButtonControl> CreateButton() override {
    return Panel ? Factory.CreateButton() : std::make_unique<TFakeButton>();
  }
  std::unique_ptr<TCheckControl> CreateCheckBox() override {
    return Panel ? Factory.CreateCheckBox() : std::make_unique<TFakeCheck>();
  }
  std::unique_ptr<TCheckControl> CreateRadioButton() override {
    return Panel ? Factory.CreateRadioButton() : std::make_unique<TFakeCheck>();
  }
  std::unique_ptr<TListControl> CreateListBox() override {
    return Panel ? Factory.CreateListBox() : std::make_unique<TFakeList>();
  }
  std::unique_ptr<TListControl> CreateComboBox() override {
    return Panel ? Factory.CreateComboBox() : std::make_unique<TFakeList>();
  }
  std::unique_ptr<TPanelControl> CreatePanel() override {
    return Panel ? Factory.CreatePanel() : std::make_unique<TFakePanel>();
  }
  std::unique_ptr<TControl> CreateTabControl() override {
    return Panel ? Factory.CreateTabControl() : std::make_unique<TFakeControl>();
  }
  bool IsShowing() const override { return false; }
  int ScrollBarWidth() const override { return Panel ? QtScrollBarWidth() : 16; }
  void Progress(int) override {}
  void KeyDown(TKeyEvent&) override {}
  void ControlMouseMove(int, int, const std::string&) override {}
  void LinkActivated(const std::string&, const std::string&, const std::u16string&) override {}
  void ControlEnter(int) override {}
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "vellorin-tool: %s\n", message.c_str());
  }
  // Pictures are found as the document's own links are (relative to its folder).
  std::u16string HTMLExpandFilename(const std::u16string& name) const override {
    return Expand ? Expand(name) : name;
  }

  std::function<std::u16string(const std::u16string&)> Expand;

 private:
  QWidget* Panel;
  TQtControlFactory Factory;
};

// The screen a document is built for: its fonts and its context.
class TScreen {
 public:
  // Fixed: the fixed-advance fonts and recording controls; else the platform's fonts and
  // Qt widgets on an unshown panel Width pixels wide.
  TScreen(bool fixed, int width) {
    UseQtBitmapReader();  // BMP pictures are read as the program reads them
    if (fixed) {
      FFakeContext = std::make_unique<TFakeDocContext>();
      FHost = std::make_unique<TToolHost>(nullptr);
    } else {
      Application();
      FQtFonts = std::make_unique<TQtFontSystem>();
      FContext = std::make_unique<TDocContext>(FQtFonts.get());
      FPanel = std::make_unique<QWidget>();
      FPanel->setAttribute(Qt::WA_DontShowOnScreen);
      FPanel->resize(width, 100);
      FHost = std::make_unique<TToolHost>(FPanel.get());
    }
  }
  ~TScreen() {
    // Widgets made for documents are deleted from the event loop.
    if (FPanel) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TDocContext& Context() { return FFakeContext ? *FFakeContext : *FContext; }
  TToolHost& Host() { return *FHost; }
  QWidget* Panel() { return FPanel.get(); }

 private:
  // Each context is freed as what it is (TDocContext has no virtual destructor).
  std::unique_ptr<TFakeDocContext> FFakeContext;
  std::unique_ptr<TQtFontSystem> FQtFonts;
  std::unique_ptr<TDocContext> FContext;
  std::unique_ptr<QWidget> FPanel;
  std::unique_ptr<TToolHost> FHost;
};

// One document read from FILE as the viewer reads it.
class TToolDocument {
 public:
  TToolDocument(TScreen& screen, const std::string& file)
      : Host(file), Images(screen.Context()), Document(&screen.Host(), screen.Context()) {
    Document.BitmapList = &Images;
    Document.ExpandName = [this](const std::u16string& src) {
      return MultiByteToWide(CP_UTF8, Host.HTMLExpandFilename(WideToMultiByte(CP_UTF8, src)));
    };
    screen.Host().Expand = Document.ExpandName;
    FScreen = &screen;
    Document.SetFonts(u"Times New Roman", u"Courier New", DefFontSize, DefFontColor, DefHotSpotColor,
                      DefVisitedLinkColor, DefOverLinkColor, DefBackground, false, true, DEFAULT_CHARSET,
                      DefMarginHeight, DefMarginWidth);
  }
  // False with a message when the file cannot be read or built.
  bool Load(std::string& message) {
    try {
      if (!LoadDocumentFile(Host.DocumentName, Document, &Host, Head)) {
        message = "cannot read " + Host.DocumentName;
        return false;
      }
    } catch (const std::exception& e) {
      message = Host.DocumentName + ": " + e.what();
      return false;
    }
    return true;
  }
  int Layout(TCanvas& canvas, int width) {
    int scrollWidth = 0, curs = 0;
    return Document.DoLogic(canvas, 0, width, 0, 0, scrollWidth, curs);
  }

  ~TToolDocument() { FScreen->Host().Expand = nullptr; }

  TFileBuilderHost Host;
  TStringBitmapList Images;
  TSectionList Document;
  THeadInfo Head;

 private:
  TScreen* FScreen = nullptr;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "vellorin-tool: %s\n", message.c_str());
  return ExitFailure;
}

// Reads, builds and lays out once; the milliseconds it took.
double TimedRun(TScreen& screen, const TOptions& o, TCanvas& canvas, std::string& message) {
  const auto start = std::chrono::steady_clock::now();
  TToolDocument doc(screen, o.File);
  if (!doc.Load(message)) return -1;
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
  if (!doc.Load(message)) return Fail(message);
  const int height = doc.Layout(*canvas, o.Width);
  const std::string dump = DumpLayout(doc.Document, o.Width, height);
  std::fwrite(dump.data(), 1, dump.size(), stdout);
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
  if (!doc.Load(message)) return Fail(message);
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
//   ok MS FILE        ms: the whole page at all widths
//   fail FILE: MESSAGE
//   timeout FILE      the page took more than S seconds (5); the sweep stops there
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
  for (const std::string& file : files) {
    std::printf("begin %s\n", file.c_str());
    std::fflush(stdout);
    SweepCurrent = file.c_str();
    alarm(static_cast<unsigned>(SweepLimit));
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    bool good = true;
    for (const int width : widths) {
      TScreen screen(false, width);
      TToolDocument doc(screen, file);
      if (!doc.Load(message)) {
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
    alarm(0);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (good)
      std::printf("ok %.1f %s\n", took.count(), file.c_str());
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
    "             prints \"ok MS FILE\", \"fail FILE: MESSAGE\" or \"timeout FILE\" (after S seconds, 5)",
    RunSweep,
});

}  // namespace
}  // namespace tool
