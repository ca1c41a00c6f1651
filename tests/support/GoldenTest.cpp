// The golden-file harness itself: finding cases, the diff it shows, rewriting on request.

#include <gtest/gtest-spi.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "support/Golden.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The messages of the failures f reports, without failing the running test.
std::string FailuresOf(const std::function<void()>& f) {
  testing::TestPartResultArray results;
  {
    // While this reporter lives, failures reported on this thread go into results instead of
    // failing the running test. The inner scope ends it before the results are read.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // A FAIL() inside f returns only from the function that raised it, and FailuresOf still
    // collects its message.
    f();
  }
  std::string text;
  // The messages are joined without separators, so tests search within the text.
  for (int i = 0; i < results.size(); ++i) text += results.GetTestPartResult(i).message();
  return text;
}

// An environment variable set for the life of the guard, then as it was.
class TScopedEnv {
 public:
  // Only the pointer to name is kept, so name must outlive the guard; string literals do.
  TScopedEnv(const char* name, const char* value) : FName(name) {
    const char* before = std::getenv(name);
    FHad = before != nullptr;
    // The old value is copied because setenv may change the string that getenv returned.
    if (FHad) FSaved = before;
    setenv(name, value, 1);
  }
  ~TScopedEnv() {
    // A variable that was unset before is removed again rather than left empty.
    if (FHad) setenv(FName, FSaved.c_str(), 1);
    else unsetenv(FName);
  }

 private:
  const char* FName;
  bool FHad = false;
  std::string FSaved;
};

TEST(GoldenDiff, UnifiedHunksWithContext) {
  EXPECT_EQ(UnifiedDiff("a\nb\n", "a\nb\n", "x", "y"), "");
  EXPECT_EQ(UnifiedDiff("1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n3\n4\nfive\n6\n7\n8\n", "want", "got"),
            "--- want\n+++ got\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n");
  // Changes more than six lines apart make two hunks; a line only added counts as such.
  std::string a, b;
  for (int i = 1; i <= 20; ++i) a += std::to_string(i) + "\n";
  b = a;
  b.replace(b.find("2\n"), 2, "two\n");
  b += "21\n";
  EXPECT_EQ(UnifiedDiff(a, b, "want", "got"),
            "--- want\n+++ got\n@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n@@ -18,3 +18,4 @@\n 18\n 19\n 20\n+21\n");
  // Differs only by the final line end, so no hunk is made.
  EXPECT_EQ(UnifiedDiff("a\n", "a", "want", "got"),
            "--- want\n+++ got\n(the texts differ only in the line end after their last line)\n");
}

class GoldenFolder : public testing::Test {
 protected:
  void SetUp() override {
    // An absolute folder stands for itself rather than for one below the source tree.
    FRoot = fs::temp_directory_path() / ("vellorin-golden-test-" + std::to_string(::getpid()));
    // An absolute path, which GoldenCases takes as it stands instead of joining it to the source
    // folder.
    FRelative = FRoot.string();
    fs::create_directories(FRoot / "area");
  }
  void TearDown() override { fs::remove_all(FRoot); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(FRoot / name) << text; }

  std::string FRelative;
  fs::path FRoot;
};

TEST_F(GoldenFolder, CasesArgumentsAndSkips) {
  Write("b.html", "");
  Write("area/a.html", "");
  Write("area/a.args", "--x 'two words'\n");
  // note.txt and skip.txt lack the ".html" extension and must not become cases.
  Write("note.txt", "");
  Write("skip.txt", "# known failures\nb not laid out yet\n");
  std::vector<TGoldenCase> cases = GoldenCases(TGoldenKind{FRelative, ".html", "-out.txt"});
  ASSERT_EQ(cases.size(), 2u);
  // "area/a" sorts before "b".
  EXPECT_EQ(cases[0].Name, "area/a");
  EXPECT_EQ(cases[0].Expected, FRoot / "area/a-out.txt");
  EXPECT_EQ(cases[0].Args, (std::vector<std::string>{"--x", "two words"}));
  EXPECT_EQ(cases[0].SkipReason, "");
  EXPECT_EQ(cases[1].Name, "b");
  EXPECT_EQ(cases[1].SkipReason, "not laid out yet");
  EXPECT_EQ(GoldenCaseName(testing::TestParamInfo<TGoldenCase>(cases[0], 0)), "area_a");
}

TEST_F(GoldenFolder, AFolderWithoutInputsFails) {
  std::vector<TGoldenCase> cases = GoldenCases(TGoldenKind{FRelative, ".html", ".txt"});
  ASSERT_EQ(cases.size(), 1u);
  // The empty folder yields only the placeholder case, which RunGolden must fail without calling
  // the producer.
  std::string failures = FailuresOf([&] { RunGolden(cases[0], [](const TGoldenCase&) { return std::string(); }); });
  EXPECT_NE(failures.find("no fixtures in " + FRelative), std::string::npos) << failures;
}

TEST_F(GoldenFolder, ADifferenceFailsAndUpdateRewrites) {
  Write("c.html", "");
  Write("c.txt", "old\n");
  const TGoldenCase c = GoldenCases(TGoldenKind{FRelative, ".html", ".txt"})[0];
  auto produce = [](const TGoldenCase&) { return std::string("new\n"); };
  // Set to "0" so that an UPDATE_EXPECTED=1 in the surrounding environment cannot rewrite the file
  // during the first check.
  TScopedEnv noUpdate("UPDATE_EXPECTED", "0");
  std::string failures = FailuresOf([&] { RunGolden(c, produce); });
  EXPECT_NE(failures.find("@@ -1,1 +1,1 @@\n-old\n+new\n"), std::string::npos) << failures;
  EXPECT_EQ(ReadWholeFile(c.Expected), "old\n");
  {
    TScopedEnv update("UPDATE_EXPECTED", "1");
    // With the update on, the differing output rewrites c.txt without any failure.
    EXPECT_EQ(FailuresOf([&] { RunGolden(c, produce); }), "");
  }
  EXPECT_EQ(ReadWholeFile(c.Expected), "new\n");
  // Back under "0", the rewritten file now matches.
  EXPECT_EQ(FailuresOf([&] { RunGolden(c, produce); }), "");
}

}  // namespace
}  // namespace engine::test
