/*
 * Finds the golden cases of one kind in a folder, produces each case's output, and either compares
 * it with the expected file or rewrites that file. GoldenCases walks the folder, reads skip.txt
 * through SkipList and each NAME.args through SplitWords, and returns the cases sorted by name.
 * RunGolden calls the producer and checks the result against the expected file read by
 * ReadWholeFile. On a difference it reports UnifiedDiff, which splits both texts with Lines, pairs
 * the lines with EditScript and groups the changes into hunks. RunTool runs the tool in a child
 * process and returns its standard output, plus its exit code and standard error when there is
 * reason to show them.
 */
#include "support/Golden.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace engine::test {

namespace fs = std::filesystem;

namespace {

// Words separated by white space; single or double quotes hold a word together.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    std::string word;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
      char c = text[i++];
      // A quote runs to the next quote of the same kind, so the other kind stays inside the word,
      // and an unclosed quote runs to the end of the text. Quotes may sit inside a word: --x 'two
      // words' gives {"--x", "two words"}, and a'b c'd gives the single word "ab cd".
      if (c == '"' || c == '\'') {
        while (i < text.size() && text[i] != c) word += text[i++];
        if (i < text.size()) ++i;
      } else {
        word += c;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// "NAME reason" lines of skip.txt; "#" starts a comment line.
std::map<std::string, std::string> SkipList(const fs::path& file) {
  std::map<std::string, std::string> skips;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The name ends at the first space or tab and the reason is the rest of the line. "b not laid
    // out yet" gives b -> "not laid out yet". A later line for the same name replaces an earlier
    // one. A line that starts with white space has an empty name and is dropped. A missing file
    // gives an empty map.
    std::size_t space = line.find_first_of(" \t");
    std::string name = line.substr(0, space);
    std::string reason = space == std::string::npos ? "listed in skip.txt" : line.substr(space + 1);
    if (!name.empty()) skips[name] = reason;
  }
  return skips;
}

// A final '\n' adds no empty line, so "a\n" and "a" both give {"a"} and "" gives no lines. The
// views point into text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One line of the edit script: ' ' means it is in both texts, '-' only in a, '+' only in b.
struct TEdit {
  char Kind;  // ' ', '-' or '+'
  std::string_view Line;
};

// The shortest edit from a to b by longest common subsequence, after the common head and
// tail are set aside; a middle too large for that is shown as replaced whole.
std::vector<TEdit> EditScript(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
  std::vector<TEdit> edits;
  for (std::size_t i = 0; i < head; ++i) edits.push_back({' ', a[i]});
  // The table has (n+1)(m+1) cells of 4 bytes, so this caps it at about 16 MB.
  if (n * m <= 4'000'000) {
    // lcs[i][j]: the longest common subsequence of a's middle from i and b's from j.
    std::vector<std::vector<std::uint32_t>> lcs(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    // The table is filled from the bottom right so that lcs[i+1][*] and lcs[*][j+1] are ready. The
    // form i-- > 0 runs i from n-1 down to 0 without unsigned wrap-around.
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        edits.push_back({' ', a[head + i]});
        ++i;
        ++j;
      } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
        edits.push_back({'-', a[head + i++]});
      } else {
        edits.push_back({'+', b[head + j++]});
      }
    }
  } else {
    // The middle is too large for the table: all of a's middle is removed, then all of b's is
    // added.
    for (std::size_t i = 0; i < n; ++i) edits.push_back({'-', a[head + i]});
    for (std::size_t j = 0; j < m; ++j) edits.push_back({'+', b[head + j]});
  }
  // The tail lines are equal in both texts, so a's copies stand for them.
  for (std::size_t i = a.size() - tail; i < a.size(); ++i) edits.push_back({' ', a[i]});
  return edits;
}

}  // namespace

std::string UnifiedDiff(std::string_view expected, std::string_view actual, std::string_view expectedName,
                        std::string_view actualName) {
  // Equal texts give an empty string without the two name lines.
  if (expected == actual) return {};
  const std::vector<std::string_view> a = Lines(expected), b = Lines(actual);
  const std::vector<TEdit> edits = EditScript(a, b);
  constexpr std::size_t kContext = 3;
  std::string out = "--- " + std::string(expectedName) + "\n+++ " + std::string(actualName) + "\n";
  bool any = false;
  std::size_t k = 0;
  // Line numbers (1-based) in a and b of edits[k].
  std::vector<std::size_t> lineA(edits.size() + 1), lineB(edits.size() + 1);
  for (std::size_t e = 0, la = 1, lb = 1; e <= edits.size(); ++e) {
    lineA[e] = la;
    lineB[e] = lb;
    if (e < edits.size()) {
      // An added line takes no line of a, and a removed line takes none of b.
      if (edits[e].Kind != '+') ++la;
      if (edits[e].Kind != '-') ++lb;
    }
  }
  while (k < edits.size()) {
    while (k < edits.size() && edits[k].Kind == ' ') ++k;
    if (k == edits.size()) break;
    // A hunk: context before, changes joined while no more than twice the context apart.
    std::size_t begin = k > kContext ? k - kContext : 0;
    std::size_t end = k;
    while (end < edits.size()) {
      std::size_t same = 0;
      while (end + same < edits.size() && edits[end + same].Kind == ' ') ++same;
      if (end + same == edits.size() || same > 2 * kContext) {
        end += std::min(same, kContext);
        break;
      }
      end += same;
      while (end < edits.size() && edits[end].Kind != ' ') ++end;
    }
    std::size_t countA = 0, countB = 0;
    for (std::size_t e = begin; e < end; ++e) {
      if (edits[e].Kind != '+') ++countA;
      if (edits[e].Kind != '-') ++countB;
    }
    // A side with no lines in the hunk names the line before it, as the unified format does. An
    // empty expected text against "x" gives "@@ -0,0 +1,1 @@".
    out += "@@ -" + std::to_string(countA ? lineA[begin] : lineA[begin] - 1) + "," + std::to_string(countA) + " +" +
           std::to_string(countB ? lineB[begin] : lineB[begin] - 1) + "," + std::to_string(countB) + " @@\n";
    for (std::size_t e = begin; e < end; ++e) {
      out += edits[e].Kind;
      out.append(edits[e].Line);
      out += '\n';
    }
    any = true;
    k = end;
  }
  // Both texts split into the same lines although they differ, e.g. "a\n" and "a".
  if (!any) out += "(the texts differ only in the line end after their last line)\n";
  return out;
}

std::string ReadWholeFile(const fs::path& path) {
  // Binary mode keeps line ends byte for byte. A file that cannot be opened yields an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses make this a variable definition rather than a function declaration.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<TGoldenCase> GoldenCases(const TGoldenKind& kind) {
  // Joining with an absolute Folder gives that folder itself, as std::filesystem defines for
  // operator/.
  const fs::path root = fs::path(VELLORIN_SOURCE_DIR) / kind.Folder;
  const std::map<std::string, std::string> skips = SkipList(root / "skip.txt");
  std::vector<TGoldenCase> cases;
  // With an error code, a missing folder ends the walk without throwing, and the empty result then
  // turns into the no_fixtures case.
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
    // Only files with exactly the input extension become cases, so skip.txt, .args files and
    // expected files are passed over.
    if (!entry.is_regular_file() || entry.path().extension() != kind.InputExtension) continue;
    TGoldenCase c;
    c.Folder = kind.Folder;
    c.Input = entry.path();
    // root/area/a.html gives "area/a": the path below root, without its extension, with '/' as
    // separator.
    c.Name = fs::relative(entry.path(), root).replace_extension().generic_string();
    // For Name "area/a" and ending "-out.txt", this is root/area/a-out.txt.
    c.Expected = root / (c.Name + kind.ExpectedEnding);
    fs::path args = root / (c.Name + ".args");
    if (fs::exists(args)) c.Args = SplitWords(ReadWholeFile(args));
    // skip.txt names cases by the full Name, subfolder included.
    if (auto skip = skips.find(c.Name); skip != skips.end()) c.SkipReason = skip->second;
    cases.push_back(std::move(c));
  }
  // Directory order is unspecified, so sorting keeps the case order and indexes stable.
  std::sort(cases.begin(), cases.end(), [](const TGoldenCase& x, const TGoldenCase& y) { return x.Name < y.Name; });
  // The placeholder has an empty Input, which RunGolden reports as a failure.
  if (cases.empty()) {
    TGoldenCase none;
    none.Name = "no_fixtures";
    none.Folder = kind.Folder;
    cases.push_back(std::move(none));
  }
  return cases;
}

void PrintTo(const TGoldenCase& c, std::ostream* os) { *os << c.Folder << "/" << c.Name; }

// Test names may hold only letters, digits and '_', so "area/a" becomes "area_a".
std::string GoldenCaseName(const testing::TestParamInfo<TGoldenCase>& info) {
  std::string name = info.param.Name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

void RunGolden(const TGoldenCase& c, const std::function<std::string(const TGoldenCase&)>& produce) {
  // FAIL() and GTEST_SKIP() return from this function, so the producer is not called for a
  // placeholder or skipped case. A missing folder fails even when it is skipped.
  if (c.Input.empty()) FAIL() << "no fixtures in " << c.Folder;
  if (!c.SkipReason.empty()) GTEST_SKIP() << c.SkipReason;
  const std::string actual = produce(c);
  const char* update = std::getenv("UPDATE_EXPECTED");
  // The expected file's path relative to the input's folder, so a subfolder of the case does not
  // appear in the label.
  const std::string label = c.Folder + "/" + fs::relative(c.Expected, c.Input.parent_path()).generic_string();
  // Only the exact value "1" rewrites. "0", any other value or no variable compares.
  if (update && std::string(update) == "1") {
    // An expected file that already holds the output is left untouched and nothing is printed.
    if (fs::exists(c.Expected) && ReadWholeFile(c.Expected) == actual) return;
    std::ofstream out(c.Expected, std::ios::binary | std::ios::trunc);
    out << actual;
    ASSERT_TRUE(out.good()) << "cannot write " << c.Expected;
    std::printf("rewrote %s\n", label.c_str());
    return;
  }
  if (!fs::exists(c.Expected)) FAIL() << "no expected file " << label << " (UPDATE_EXPECTED=1 writes it)";
  const std::string expected = ReadWholeFile(c.Expected);
  // In the diff, '-' lines are the expected file and '+' lines the produced output.
  if (expected != actual)
    ADD_FAILURE() << "output differs from " << label << " (UPDATE_EXPECTED=1 rewrites it):\n"
                  << UnifiedDiff(expected, actual, label, "actual");
}

std::string RunTool(const std::vector<std::string>& args, const fs::path& workDir) {
  const std::string tool = std::string(VELLORIN_BIN_DIR) + "/vellorin-tool";
  // Temporary files rather than pipes let the child write any amount without the parent reading
  // while it waits.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err) {
    ADD_FAILURE() << "cannot make temporary files";
    return {};
  }
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // execv takes a null-terminated array of char*. These point into argv, which lives until the
  // call.
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  // Flushes every stdio stream before fork so no buffered output is held in both processes.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // A failed chdir or execv exits with 127, which shows in the result as "--- exit 127".
    if (chdir(workDir.c_str()) != 0) _exit(127);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    execv(tool.c_str(), pointers.data());
    _exit(127);
  }
  int status = 0;
  // If fork fails, status stays 0, so the result is the empty output with code 0 besides the
  // failure.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "cannot run " << tool;
  auto readAll = [](std::FILE* f) {
    std::string text;
    // The child wrote through a shared file offset, which now stands at the end, so reading starts
    // over from the beginning. Closing the file afterwards removes it.
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  };
  std::string result = readAll(out);
  std::string errors = readAll(err);
  // A death by signal N is reported as 128 + N.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Anything on standard error is appended even with exit code 0, so warnings become part of the
  // compared output.
  if (code != 0 || !errors.empty()) result += "--- exit " + std::to_string(code) + "\n" + errors;
  return result;
}

}  // namespace engine::test
