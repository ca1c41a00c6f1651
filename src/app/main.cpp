// The program's entry: command-line options that need no display, then the GUI.

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: vellorin [FILE]\n"
    "A desktop companion for a Brindlewick shop: checks the shop for news from the tray\n"
    "and shows its sales dashboard.\n"
    "\n"
    "  FILE       a local HTML document to show after the dashboard\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vellorin %s\n", VELLORIN_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Brindlewick");
  QLabel window("Brindlewick");
  window.show();
  return app.exec();
}
