// Where the program keeps its configuration and cache: beside itself, or per user.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <map>

#include "app/ProgramFiles.h"
#include "app/TestShop.h"

namespace {

namespace fs = std::filesystem;
using app::ProgramFiles;
using app::TEnvironment;

// Turns a fixed map into an environment lookup. An absent name gives nullopt, while a name mapped
// to "" gives an empty string, so the cases can tell "not set" from "set but empty". The map is
// captured by value, so the lookup outlives the argument.
TEnvironment Env(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// Keeps only the bits in perms::mask, so the result compares directly with combinations such as
// owner_all.
fs::perms Perms(const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; }

class ProgramFilesTest : public ::testing::Test {
 protected:
  // A scratch root with an installed layout (usr/bin beside usr/share/vellorin) and a
  // program folder of its own (portable/), and the user's home.
  void SetUp() override {
    // Every path in these tests lies under the scratch folder, which QTemporaryDir removes at the
    // end.
    ASSERT_TRUE(FScratch.isValid());
    Root = FScratch.path().toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root + "/usr/bin")));
    // The shared cache folder exists, but no missing.html is written there; MissingPage is only
    // compared as a path.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root + "/usr/share/vellorin/cache")));
    // portable gets config/ but no cache/, so the first test can check that no cache folder is
    // made.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root + "/portable/config")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root + "/home")));
  }

  QTemporaryDir FScratch;
  std::string Root;
};

TEST_F(ProgramFilesTest, AProgramInAFolderOfItsOwnKeepsItsFilesThere) {
  const auto files = ProgramFiles(Root + "/portable", Env({{"HOME", Root + "/home"}}));
  EXPECT_FALSE(files.PerUser);
  EXPECT_EQ(files.ConfigFile(), Root + "/portable/config/configure.ini");
  EXPECT_EQ(files.DashboardFile(), Root + "/portable/cache/index.html");
  EXPECT_EQ(files.MissingPage(), Root + "/portable/cache/missing.html");
  // Nothing is made: not the missing cache folder beside it, not the user's folders.
  EXPECT_FALSE(fs::exists(Root + "/portable/cache"));
  EXPECT_FALSE(fs::exists(Root + "/home/.config"));
  EXPECT_FALSE(fs::exists(Root + "/home/.cache"));
}

TEST_F(ProgramFilesTest, TheBuildTreeKeepsItsFilesBesideTheProgram) {
  // VELLORIN_BIN_DIR is a string literal macro, so adjacent literals join into the expected paths;
  // that folder really holds cache/missing.html.
  const auto files = ProgramFiles(VELLORIN_BIN_DIR, Env({{"HOME", Root + "/home"}}));
  EXPECT_FALSE(files.PerUser);
  EXPECT_EQ(files.ConfigFile(), VELLORIN_BIN_DIR "/config/configure.ini");
  EXPECT_EQ(files.MissingPage(), VELLORIN_BIN_DIR "/cache/missing.html");
  EXPECT_TRUE(fs::is_regular_file(files.MissingPage()));
}

TEST_F(ProgramFilesTest, AnInstalledProgramKeepsEachUsersFilesInTheXdgFolders) {
  const std::string home = Root + "/home";
  struct Case { const char* name; std::map<std::string, std::string> env; std::string config, cache; };
  // Unset, empty and relative XDG folders all fall back to .config and .cache under HOME, and a
  // final slash on HOME does not double the separator.
  const Case kCases[] = {
      {"XDG folders set", {{"HOME", home}, {"XDG_CONFIG_HOME", Root + "/cfg"}, {"XDG_CACHE_HOME", Root + "/cch"}},
       Root + "/cfg/vellorin", Root + "/cch/vellorin"},
      {"XDG folders not set", {{"HOME", home}}, home + "/.config/vellorin", home + "/.cache/vellorin"},
      {"XDG folders empty", {{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"XDG_CACHE_HOME", ""}},
       home + "/.config/vellorin", home + "/.cache/vellorin"},
      {"relative XDG folders are ignored", {{"HOME", home}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_CACHE_HOME", "./cch"}},
       home + "/.config/vellorin", home + "/.cache/vellorin"},
      {"home with a final slash", {{"HOME", home + "/"}}, home + "/.config/vellorin", home + "/.cache/vellorin"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty home and no cfg or cch folder, so any folder found afterwards
    // was made by this case.
    fs::remove_all(home);
    fs::remove_all(Root + "/cfg");
    fs::remove_all(Root + "/cch");
    fs::create_directory(home);
    // usr/bin with usr/share/vellorin beside it is the installed layout.
    const auto files = ProgramFiles(Root + "/usr/bin", Env(c.env));
    EXPECT_TRUE(files.PerUser);
    EXPECT_EQ(files.ConfigDir, c.config);
    EXPECT_EQ(files.CacheDir, c.cache);
    EXPECT_EQ(files.ConfigFile(), c.config + "/configure.ini");
    EXPECT_EQ(files.DashboardFile(), c.cache + "/index.html");
    // The shipped page comes from the shared files, not from the user's cache.
    EXPECT_EQ(fs::weakly_canonical(files.MissingPage()), Root + "/usr/share/vellorin/cache/missing.html");
    // The user's folders are made, private to the user; nothing lands beside the program.
    for (const std::string& folder : {c.config, c.cache}) {
      EXPECT_TRUE(fs::is_directory(folder)) << folder;
      // Exactly owner_all, which is 0700.
      EXPECT_EQ(Perms(folder), fs::perms::owner_all) << folder;
    }
    EXPECT_FALSE(fs::exists(Root + "/usr/bin/config"));
    EXPECT_FALSE(fs::exists(Root + "/usr/bin/cache"));
  }
}

TEST_F(ProgramFilesTest, AProgramThatCannotWriteItsFolderUsesTheXdgFoldersAndItsOwnShippedFiles) {
  // A folder that is not there cannot be written, also by root (unlike a read-only one).
  const std::string gone = Root + "/gone";
  // Only XDG_CONFIG_HOME is given, so the config goes under cfg while the cache falls back to
  // home/.cache.
  const auto files = ProgramFiles(gone, Env({{"HOME", Root + "/home"}, {"XDG_CONFIG_HOME", Root + "/cfg"}}));
  EXPECT_TRUE(files.PerUser);
  EXPECT_EQ(files.ConfigFile(), Root + "/cfg/vellorin/configure.ini");
  EXPECT_EQ(files.DashboardFile(), Root + "/home/.cache/vellorin/index.html");
  // The shipped page is still looked for under the program's own folder, even though that folder
  // does not exist.
  EXPECT_EQ(files.MissingPage(), gone + "/cache/missing.html");
  EXPECT_FALSE(fs::exists(gone));
}

TEST_F(ProgramFilesTest, ExistingUserFoldersAreLeftAsTheyAre) {
  const std::string config = Root + "/cfg";
  fs::create_directories(config + "/vellorin");
  // The base folder is set to 0750 and vellorin to 0705; both must come through unchanged, and the
  // existing configure.ini keeps its content.
  fs::permissions(config, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  fs::permissions(config + "/vellorin", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  apptest::WriteFile(config + "/vellorin/configure.ini", "[brix]\n");
  const auto files = ProgramFiles(Root + "/usr/bin", Env({{"HOME", Root + "/home"}, {"XDG_CONFIG_HOME", config}}));
  EXPECT_EQ(Perms(config), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(Perms(config + "/vellorin"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(apptest::ReadFile(files.ConfigFile()), "[brix]\n");
}

TEST_F(ProgramFilesTest, AUserFolderThatCannotBeMadeIsNoCrash) {
  // The base folder is a file: the folders cannot be made; the save or download that needs
  // them reports it later.
  apptest::WriteFile(Root + "/blocked", "a file");
  // XDG_CONFIG_HOME names a regular file, so blocked/vellorin cannot be made. The path is still
  // returned, and the cache folder under home is still made.
  const auto files = ProgramFiles(Root + "/usr/bin", Env({{"HOME", Root + "/home"}, {"XDG_CONFIG_HOME", Root + "/blocked"}}));
  EXPECT_EQ(files.ConfigFile(), Root + "/blocked/vellorin/configure.ini");
  EXPECT_FALSE(fs::exists(files.ConfigDir));
  // A folder that cannot be made gives false instead of an exception.
  EXPECT_FALSE(app::MakeUserFolder(Root + "/blocked/vellorin"));
  EXPECT_TRUE(fs::is_directory(files.CacheDir));
}

}  // namespace
