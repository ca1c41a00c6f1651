/*
 * Starts the shop script as a child process with its own temporary state folder and takes the
 * shop's port from the first line the script prints. After that, the mode setters and the log
 * readers work only through files in that folder, so tests can call them while the shop runs. A
 * port of 0 means the start failed, and Started() then reports false. ReadFile and WriteFile are
 * the byte-exact helpers used for those files and by the tests themselves.
 */
#include "app/TestShop.h"

#include <QFile>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/AccessToken.h"

namespace apptest {

TTestShop::TTestShop(std::string user, std::string secret, bool demo)
    : User(std::move(user)), Secret(std::move(secret)) {
  FProcess.setProgram(Python());
  // The shop gets the program's own salts so it can check the tokens the program sends; fromLatin1
  // turns each byte into one character.
  QStringList args({VELLORIN_SOURCE_DIR "/tests/fixtures/shop/shop.py", "--user",
                         QString::fromStdString(User), "--secret", QString::fromStdString(Secret),
                         "--check-salt", QString::fromLatin1(app::CheckSalt.data(), app::CheckSalt.size()),
                         "--dashboard-salt",
                         QString::fromLatin1(app::DashboardSalt.data(), app::DashboardSalt.size()),
                         "--state-dir", FState.path()});
  if (demo) args << "--demo";
  FProcess.setArguments(args);
  FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FProcess.start();
  // If the script does not start, FPort stays 0 and Started() is false.
  if (!FProcess.waitForStarted(5000)) return;
  // Reads until the first complete line; 5000 ms with no output ends the loop with the port still
  // 0.
  while (FProcess.waitForReadyRead(5000)) {
    if (!FProcess.canReadLine()) continue;
    const QByteArray line = FProcess.readLine().trimmed();
    // Only the first line counts: "PORT 43125" gives mid(5) "43125", and any other first line
    // leaves the port at 0.
    if (line.startsWith("PORT ")) FPort = line.mid(5).toInt();
    break;
  }
}

TTestShop::~TTestShop() { Stop(); }

void TTestShop::Stop() {
  if (FProcess.state() == QProcess::NotRunning) return;
  FProcess.terminate();
  // terminate asks the script to stop; if it has not finished within 3 s, kill ends it.
  if (!FProcess.waitForFinished(3000)) {
    FProcess.kill();
    FProcess.waitForFinished(3000);
  }
}

std::string TTestShop::Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/"; }

void TTestShop::SetMode(const std::string& mode) {
  WriteFile(FState.filePath("mode").toStdString(), mode);
}

void TTestShop::SetDashboardMode(const std::string& mode) {
  WriteFile(FState.filePath("dashboard").toStdString(), mode);
}

std::vector<std::string> TTestShop::Requests() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(FState.filePath("requests.log").toStdString()));
  // One entry per log line, without the newline; a missing log gives an empty list.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int TTestShop::Connections() const {
  const std::string log = ReadFile(FState.filePath("connections.log").toStdString());
  // Each connection adds one line, so counting newlines counts connections; a last line without a
  // newline is not counted.
  return int(std::count(log.begin(), log.end(), '\n'));
}

QString Python() {
  // The absolute path is used when the file exists; otherwise PATH decides which python3 runs.
  return QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A missing file leaves the stream failed, and the empty range gives "".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  // Opening with trunc replaces any earlier content; a failed open or write is not reported.
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace apptest
