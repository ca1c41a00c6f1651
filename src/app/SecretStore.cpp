#include "app/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace app {

const char* const TSecretStore::ServiceName = "Brindlewick Vellorin";

namespace {

// Keychain jobs answer through the event loop; wait for the answer in a local loop that
// leaves user input queued. A store that never answers is given up on after a while.
// NB: the job (made with new) deletes itself once it has answered. The wait can end before
// that (the time-out, or the program quitting every event loop while the settings are read),
// and a late answer must then reach a job that still exists; it reaches no caller, since
// the connection ends with the local loop. answer sees the finished job.
bool RunJob(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& answer) {
  QEventLoop loop;
  bool done = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
    done = true;
    answer(*finished);
    loop.quit();
  });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->start();
  if (!done) {
    giveUp.start(30000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return done;
}

}  // namespace

TSecretStore::TSecretStore(std::string configFile) : FKey(std::move(configFile)) {}

std::optional<std::string> TSecretStore::Read() const {
  auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(ServiceName));
  job->setKey(QString::fromStdString(FKey));
  std::optional<std::string> secret;
  RunJob(job, [&](QKeychain::Job& finished) {
    if (finished.error() == QKeychain::NoError)
      secret = static_cast<QKeychain::ReadPasswordJob&>(finished).binaryData().toStdString();
  });
  return secret;
}

void TSecretStore::Write(const std::string& secret) const {
  auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(ServiceName));
  job->setKey(QString::fromStdString(FKey));
  job->setBinaryData(QByteArray::fromStdString(secret));
  QKeychain::Error error = QKeychain::NoError;
  std::string reason;
  const bool answered = RunJob(job, [&](QKeychain::Job& finished) {
    error = finished.error();
    reason = finished.errorString().toStdString();
  });
  if (!answered || error != QKeychain::NoError)
    throw ESecretStoreError("The secret could not be saved: the protected secret store cannot be reached (" +
                            (answered ? reason : std::string("no answer")) +
                            "). Nothing was stored; start the desktop's keyring and save again.");
}

}  // namespace app
