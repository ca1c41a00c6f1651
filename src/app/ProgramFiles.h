#pragma once
// Where the program keeps its files: the configuration, the downloaded dashboard and the
// pages it ships.
//
// A program in a folder of its own (the build tree, a copied folder) keeps config/ and
// cache/ beside the executable, as long as it can write there. An installed program (its
// shipped files under <prefix>/share/vellorin beside <prefix>/bin), or one whose folder it
// cannot write, keeps them per user: $XDG_CONFIG_HOME/vellorin and $XDG_CACHE_HOME/vellorin.

#include <functional>
#include <optional>
#include <string>

namespace app {

// Looks up an environment variable: nothing when it is not set.
using TEnvironment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
TEnvironment ProcessEnvironment();

struct TProgramFiles {
  std::string ConfigDir;   // holds configure.ini
  std::string CacheDir;    // holds the downloaded dashboard
  std::string ShippedDir;  // the program's shipped files, laid out as beside the executable
  bool PerUser = false;    // ConfigDir and CacheDir are the user's XDG folders

  std::string ConfigFile() const { return ConfigDir + "/configure.ini"; }
  std::string DashboardFile() const { return CacheDir + "/index.html"; }
  // The page shown while no server address is configured.
  std::string MissingPage() const { return ShippedDir + "/cache/missing.html"; }
};

// The files of the program whose executable lies in programDir. Every path to the
// configuration or the cache is made from this. The per-user folders do not ship with the
// program, so they are created (private to the user) when they are missing; the folders
// beside the executable are never created here.
TProgramFiles ProgramFiles(const std::string& programDir, const TEnvironment& env);
TProgramFiles ProgramFiles(const std::string& programDir);

// The user's base folders: $XDG_CONFIG_HOME and $XDG_CACHE_HOME when they hold an absolute
// path, else ~/.config and ~/.cache.
std::string XdgConfigHome(const TEnvironment& env);
std::string XdgCacheHome(const TEnvironment& env);

// Creates folder and its missing parents, each new one readable by the user only; an
// existing folder is left as it is. False when it is not a folder afterwards.
bool MakeUserFolder(const std::string& folder);

}  // namespace app
