/*
 * Finds, reads and writes the three shop settings. ConfigFileName leaves the choice of location to
 * ProgramFiles. LoadStoreSettings reads section "brix" through TIniFile and takes the secret from
 * TSecretStore under the same file name, using brixPass only when the store has nothing.
 * SaveStoreConfig writes only brixUser and brixURI and leaves the secret to the store.
 */
#include "app/StoreSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include "app/IniFile.h"
#include "app/ProgramFiles.h"
#include "app/SecretStore.h"

namespace app {

std::string ProgramDir() {
  // encodeName gives the directory in the local 8-bit file-name encoding, which decodeName turns
  // back when the file is opened.
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

std::string ConfigFileName(const std::string& programDir) {
  return ProgramFiles(programDir).ConfigFile();
}

StoreSettings LoadStoreSettings(const std::string& programDir) {
  const std::string fileName = ConfigFileName(programDir);
  const TIniFile ini(fileName);
  StoreSettings s;
  s.ApiKey = ini.ReadString("brix", "brixUser");
  s.Uri = ini.ReadString("brix", "brixURI");
  // A secret from the store is trimmed here, so it matches the trimmed values read from the file.
  if (auto secret = TSecretStore(fileName).Read())
    s.Secret = std::string(TIniFile::Trim(*secret));
  else
    s.Secret = ini.ReadString("brix", "brixPass");
  return s;
}

StoreSettings LoadStoreSettings() { return LoadStoreSettings(ProgramDir()); }

void SaveStoreConfig(const std::string& fileName, const std::string& apiKey, const std::string& uri) {
  QFile file(QFile::decodeName(fileName.c_str()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EStoreError("Cannot create file \"" + fileName + "\". " + file.errorString().toStdString());
  // Values go in unescaped, so a line break inside a value would split the entry.
  const std::string text = "[brix]\r\nbrixUser=" + apiKey + "\r\nbrixURI=" + uri + "\r\n";
  // A short write counts as failure, and so does a failed flush; the error text is read before
  // close().
  const bool written = file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.flush();
  const QString reason = file.errorString();
  file.close();
  if (!written)
    throw EStoreError("Cannot write file \"" + fileName + "\". " + reason.toStdString());
}

}  // namespace app
