#include "app/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// The shipped files of an installed program, relative to its bin folder (set by the
// build from the install folders, "../share/vellorin" with the usual ones).
constexpr const char* kShippedFromBin = VELLORIN_SHIPPED_FROM_BIN;
constexpr const char* kFolderName = "vellorin";

QString FromLocal(const std::string& path) { return QFile::decodeName(path.c_str()); }

bool IsFolder(const std::string& path) { return QFileInfo(FromLocal(path)).isDir(); }

bool IsWritableFolder(const std::string& path) {
  const QFileInfo info(FromLocal(path));
  return info.isDir() && info.isWritable();
}

std::string XdgHome(const TEnvironment& env, const char* variable, const char* fallback) {
  // Only an absolute path counts; a relative one is ignored as the base-folder rules ask.
  if (auto value = env(variable); value && !value->empty() && value->front() == '/') return *value;
  std::string home;
  if (auto value = env("HOME"); value && !value->empty()) home = *value;
  else home = QFile::encodeName(QDir::homePath()).toStdString();
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/" + fallback;
}

}  // namespace

TEnvironment ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
  };
}

std::string XdgConfigHome(const TEnvironment& env) { return XdgHome(env, "XDG_CONFIG_HOME", ".config"); }

std::string XdgCacheHome(const TEnvironment& env) { return XdgHome(env, "XDG_CACHE_HOME", ".cache"); }

bool MakeUserFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(folder);
  // Made one level at a time, so that every folder this creates is private to the user.
  fs::path made;
  for (const fs::path& part : target) {
    made /= part;
    if (fs::is_directory(made, ec)) continue;
    if (fs::create_directory(made, ec))
      fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace, ec);
    else if (!fs::is_directory(made, ec))
      return false;
  }
  return fs::is_directory(target, ec);
}

TProgramFiles ProgramFiles(const std::string& programDir, const TEnvironment& env) {
  const std::string shipped = programDir + "/" + kShippedFromBin;
  const bool installed = IsFolder(shipped);
  if (!installed && IsWritableFolder(programDir))
    return {programDir + "/config", programDir + "/cache", programDir, false};

  TProgramFiles files{XdgConfigHome(env) + "/" + kFolderName, XdgCacheHome(env) + "/" + kFolderName,
                      installed ? shipped : programDir, true};
  // NB: a folder that cannot be made shows up later, as the error of the save or download
  // that needs it.
  MakeUserFolder(files.ConfigDir);
  MakeUserFolder(files.CacheDir);
  return files;
}

TProgramFiles ProgramFiles(const std::string& programDir) {
  return ProgramFiles(programDir, ProcessEnvironment());
}

}  // namespace app
