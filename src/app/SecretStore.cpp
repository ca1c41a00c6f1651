#include "app/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace app {

const char* const TSecretStore::ServiceName = "Brindlewick Vellorin";

namespace {

// Keychain jobs answer through the event loop; wait for the answer in a local loop that
// leaves user input queued. A store that never answers is given up on after a while.
bool RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  bool done = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] { done = true; loop.quit(); });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.start();
  if (!done) {
    giveUp.start(30000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return done;
}

}  // namespace

TSecretStore::TSecretStore(std::string configFile) : FKey(std::move(configFile)) {}

std::optional<std::string> TSecretStore::Read() const {
  QKeychain::ReadPasswordJob job(QString::fromLatin1(ServiceName));
  job.setKey(QString::fromStdString(FKey));
  if (!RunJob(job) || job.error() != QKeychain::NoError) return std::nullopt;
  QByteArray data = job.binaryData();
  return data.toStdString();
}

void TSecretStore::Write(const std::string& secret) const {
  QKeychain::WritePasswordJob job(QString::fromLatin1(ServiceName));
  job.setKey(QString::fromStdString(FKey));
  job.setBinaryData(QByteArray::fromStdString(secret));
  const bool answered = RunJob(job);
  if (!answered || job.error() != QKeychain::NoError)
    throw ESecretStoreError("The secret could not be saved: the protected secret store cannot be reached (" +
                            (answered ? job.errorString().toStdString() : std::string("no answer")) +
                            "). Nothing was stored; start the desktop's keyring and save again.");
}

}  // namespace app
