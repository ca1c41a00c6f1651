/*
 * Gives window tests a temporary program folder, drives the X display by running xdotool as a
 * child process, closes modal message boxes on a timer, iconifies windows through a Python script,
 * and sets environment variables for a scope. Pointer clicks, window lookup and the menu exit all
 * go through XDo, which passes a 10000 ms limit to WaitFor for xdotool to stop.
 */
#include "app/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "app/TestShop.h"

namespace apptest {

// FDir is declared before FPath, so the temporary folder exists before its path is read here.
TProgramDir::TProgramDir(bool withConfigFolder, bool withCacheFolder) : FPath(FDir.path().toStdString()) {
  if (withConfigFolder) QDir(FDir.path()).mkdir("config");
  if (withCacheFolder) {
    QDir(FDir.path()).mkdir("cache");
    // The cache folder must be made first, or there is no folder to copy into.
    QFile::copy(VELLORIN_SOURCE_DIR "/resources/missing.html", QString::fromStdString(MissingPage()));
  }
}

std::string TProgramDir::ConfigFile() const { return FPath + "/config/configure.ini"; }

std::string TProgramDir::DashboardFile() const { return FPath + "/cache/index.html"; }

std::string TProgramDir::MissingPage() const { return FPath + "/cache/missing.html"; }

void TProgramDir::WriteConfig(const std::string& bytes) const { WriteFile(ConfigFile(), bytes); }

std::string XDo(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  p.waitForStarted(5000);
  // Output is read only after the process has stopped, so it is complete.
  WaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
  return p.readAllStandardOutput().toStdString();
}

void XClick(QPoint global, int count) {
  // Repeated clicks are 60 ms apart; the last argument is button 1, the left.
  XDo({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "--repeat",
       QString::number(count), "--delay", "60", "1"});
  QApplication::processEvents();
}

void XClickWidget(QWidget* widget, QPoint local) {
  // A negative x is the default's mark for clicking the centre.
  if (local.x() < 0) local = widget->rect().center();
  XClick(widget->mapToGlobal(local));
}

TErrorBoxWatcher::TErrorBoxWatcher() {
  FTimer.setInterval(20);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    // Polled every 20 ms, so a box is noticed soon after it becomes the active modal widget.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Messages.push_back(box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    }
  });
  FTimer.start();
}

void WmIconify(QWidget* widget) {
  // Normal first, as a window manager marks a window it maps, so that the program sees a
  // change to iconic also after a restore.
  for (const char* state : {"normal", "iconic"}) {
    QProcess p;
    p.start(Python(), {VELLORIN_SOURCE_DIR "/tests/app/iconify.py", QString::number(widget->winId()), state});
    p.waitForFinished(10000);
    QTest::qWait(100);
  }
}

bool NoTrayRun() { return std::getenv("VELLORIN_TEST_NO_TRAY") != nullptr; }

TScopedEnv::TScopedEnv(const char* name, const std::string& value) : FName(name) {
  // FOld stays empty when the variable was unset, so the destructor unsets it.
  if (const char* old = std::getenv(name)) FOld = old;
  setenv(name, value.c_str(), 1);
}

TScopedEnv::~TScopedEnv() {
  if (FOld) setenv(FName.c_str(), FOld->c_str(), 1);
  else unsetenv(FName.c_str());
}

std::string VisibleWindow(const char* titleRegex) {
  std::string ids = XDo({"search", "--onlyvisible", "--name", titleRegex});
  // One id per line: "123\n456\n" gives "123"; empty output gives "".
  return ids.substr(0, ids.find('\n'));
}

void ExitFromFileMenu(const std::string& window) {
  const std::string geometry = XDo({"getwindowgeometry", "--shell", QString::fromStdString(window)});
  int x = 0, y = 0;
  // For "X=100\nY=50" this clicks at (114, 60).
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d", &x, &y);
  XClick(QPoint(x + 14, y + 10));
  // The pause lets the File menu open before x is pressed.
  QThread::msleep(300);
  XDo({"key", "x"});
}

}  // namespace apptest
