#pragma once
// The test shop (tests/fixtures/shop/shop.py) on 127.0.0.1 on a free port, with its own
// state folder: set its answer mode, read back what it received.

#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace apptest {

class TTestShop {
 public:
  // user and secret: the settings whose tokens the shop accepts. demo: the demo shop of
  // scripts/run (a sale now and then) instead of the answer modes.
  TTestShop(std::string user = "key-1", std::string secret = "secret-1", bool demo = false);
  ~TTestShop();

  bool Started() const { return FPort != 0; }
  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>/": the Uri setting that reaches this shop.
  std::string Url() const;
  // The answer of check.php from now on (see shop.py for the modes).
  void SetMode(const std::string& mode);
  // The answer of brixda.php from now on: "page" (the dashboard), "empty", "error500",
  // "text:ANY TEXT".
  void SetDashboardMode(const std::string& mode);
  // Requests received so far: "METHOD\tPATH\tCONTENT-TYPE\tBODY".
  std::vector<std::string> Requests() const;
  // Connections accepted so far, HTTP or not.
  int Connections() const;
  void Stop();

  const std::string User;
  const std::string Secret;

 private:
  QTemporaryDir FState;
  QProcess FProcess;
  int FPort = 0;
};

// Waits, handling events, until pred holds or ms pass; returns pred().
template <class Pred>
bool WaitFor(Pred pred, int ms = 5000);

// The Python interpreter for the helper scripts: the system's own when there is one (a
// version manager's wrapper in PATH can take a second to start).
QString Python();

// Reads a whole file as bytes ("" when missing).
std::string ReadFile(const std::string& name);
// Writes bytes to a file, creating or truncating it.
void WriteFile(const std::string& name, const std::string& bytes);

}  // namespace apptest

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class Pred>
bool apptest::WaitFor(Pred pred, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!pred()) {
    if (clock.elapsed() > ms) return pred();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}
