// The program's entry: command-line options that need no display, then the GUI.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/AboutForm2.h"
#include "app/Application.h"
#include "app/Artwork.h"
#include "app/Autostart.h"
#include "app/MainWindow.h"
#include "app/SettingsForm.h"
#include "app/StoreSettings.h"
#include "app/SubmitForm.h"
#include "platform/qt/QtBitmapReader.h"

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
  app::TApplication::setApplicationName("Brindlewick Vellorin");
  app::TApplication::setApplicationDisplayName("Brindlewick Vellorin");
  // Ties the windows to the menu entry (and its icon) on desktops that ask.
  app::TApplication::setDesktopFileName(app::DesktopId);
  app::TApplication application(argc, argv);
  // Only closing the main window ends the program; the tray keeps it alive otherwise.
  app::TApplication::setQuitOnLastWindowClosed(false);
  app::TApplication::setWindowIcon(app::ProgramIcon());

  // The platform's BMP reader serves every document of the program.
  // FIXME: the frame viewer will own the screen's font system (engine::TQtFontSystem), which
  // the context of each document it shows borrows.
  engine::UseQtBitmapReader();

  const std::string programDir = app::ProgramDir();
  app::TForm1 form1(programDir);
  // Qt has taken its own options out of argv by now.
  form1.SetParams(std::vector<std::string>(argv + 1, argv + argc));
  // The about and form-results windows are made hidden at start; every "&About" makes an
  // about window of its own.
  app::TAboutForm2 aboutForm2(&form1);
  app::TSubmitForm submitForm(&form1);
  form1.SetSubmitForm(&submitForm);
  app::TFormSettings formSettings(programDir, &form1);
  form1.SetFormSettings(&formSettings);
  form1.show();
  return application.exec();
}
