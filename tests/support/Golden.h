#pragma once
// Golden files: a folder of inputs, each with its expected output beside it, checked by one
// parameterised test per kind of output. A kind names its folder (below the source tree), the
// extension of its inputs and the ending of their expected files, and a function that
// produces the output of one input:
//
//   VELLORIN_GOLDEN_TEST(TokensGolden, (TGoldenKind{"tests/reader/tokens", ".html", ".txt"}),
//                        [](const TGoldenCase& c) { return RunTool({"tokens", ...}, c.Input.parent_path()); });
//
// Every input found (in subfolders too) is one test case, named by its path below the folder.
// Beside an input, NAME.args may hold extra arguments (words; quotes group them). A file
// skip.txt in the folder lists known failures, "NAME reason" per line.
//   UPDATE_EXPECTED=1 ctest -R Golden    rewrites the expected files from the outputs
// Otherwise a difference fails the test with a unified diff (expected first).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

struct TGoldenKind {
  std::string Folder;          // below the source tree (an absolute folder as it stands)
  std::string InputExtension;  // ".html"
  std::string ExpectedEnding;  // takes the place of the input's extension: ".txt", "-list.txt"
};

struct TGoldenCase {
  std::string Name;                // the input's path below the folder, without its extension
  std::filesystem::path Input;     // absent when the folder holds no input at all
  std::filesystem::path Expected;
  std::vector<std::string> Args;   // from NAME.args
  std::string SkipReason;          // from skip.txt
  std::string Folder;              // the kind's folder, for messages
};

// The cases of a kind, sorted by name; a single case without input when there are none, so
// that an empty or missing folder fails instead of passing with nothing checked.
std::vector<TGoldenCase> GoldenCases(const TGoldenKind& kind);
std::string GoldenCaseName(const testing::TestParamInfo<TGoldenCase>& info);

// Produces the output of c and compares it with the expected file (or rewrites that file).
void RunGolden(const TGoldenCase& c, const std::function<std::string(const TGoldenCase&)>& produce);

// The lines of actual that differ from expected, in the unified format with three lines of
// context; empty when the two are equal.
std::string UnifiedDiff(std::string_view expected, std::string_view actual, std::string_view expectedName,
                        std::string_view actualName);

// Runs vellorin-tool with args in folder workDir: its standard output, followed, when it did
// not exit with 0 or wrote to standard error, by "--- exit N" and what it wrote there.
std::string RunTool(const std::vector<std::string>& args, const std::filesystem::path& workDir);

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// How GoogleTest shows a case: its name.
void PrintTo(const TGoldenCase& c, std::ostream* os);

}  // namespace engine::test

#define VELLORIN_GOLDEN_TEST(Suite, Kind, Produce)                                                              \
  class Suite : public ::testing::TestWithParam<::engine::test::TGoldenCase> {};                                \
  TEST_P(Suite, MatchesExpected) { ::engine::test::RunGolden(GetParam(), Produce); }                            \
  INSTANTIATE_TEST_SUITE_P(Fixtures, Suite, ::testing::ValuesIn(::engine::test::GoldenCases(Kind)),             \
                           ::engine::test::GoldenCaseName)
