#pragma once
// Helpers for tests of the real windows under Xvfb: a program folder of the test's own,
// clicks through xdotool, and a watcher that reads and closes error boxes.

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace apptest {

// A temporary program folder laid out as the build lays out the program's: a config
// folder, and a cache folder holding the shipped missing-configuration page (each unless
// told otherwise).
class TProgramDir {
 public:
  explicit TProgramDir(bool withConfigFolder = true, bool withCacheFolder = true);
  const std::string& Path() const { return FPath; }
  std::string ConfigFile() const;
  std::string DashboardFile() const;
  std::string MissingPage() const;
  void WriteConfig(const std::string& bytes) const;

 private:
  QTemporaryDir FDir;
  std::string FPath;
};

// Runs xdotool with args, handling events meanwhile; returns its standard output.
std::string XDo(const QStringList& args);
// Moves the pointer to global and clicks the left button count times.
void XClick(QPoint global, int count = 1);
// Clicks the middle of widget (which must be shown).
void XClickWidget(QWidget* widget, QPoint local = QPoint(-1, -1));

// While alive, closes every error box that opens and keeps its text.
class TErrorBoxWatcher {
 public:
  TErrorBoxWatcher();
  std::vector<std::string> Messages;

 private:
  QTimer FTimer;
};

// Minimises widget's window the way a window manager does (the test display has none).
void WmIconify(QWidget* widget);

// True when the test runs without a tray host (the no-tray run of the window tests).
bool NoTrayRun();

// Sets an environment variable while alive, then restores it.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const std::string& value);
  ~TScopedEnv();
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

// The id of the first visible window whose title matches titleRegex, "" when none.
std::string VisibleWindow(const char* titleRegex);
// Ends a running program the way its user does: its main window's File menu, then "E&xit"
// by its mnemonic. window: the main window's id.
void ExitFromFileMenu(const std::string& window);

}  // namespace apptest
