// Feeds every file of the folders (or files) named on the command line through the fuzz
// target once. Every name must be a readable file or a folder holding at least one file: a
// missing or empty seed folder fails the run, so that a replay never passes having replayed
// nothing.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int count = 0;
  int failures = 0;
  auto fail = [&failures](const std::string& message) {
    std::fprintf(stderr, "replay: %s\n", message.c_str());
    ++failures;
  };
  if (argc < 2) fail("no seed folder given");
  for (int i = 1; i < argc; ++i) {
    fs::path p(argv[i]);
    std::error_code ec;
    int here = 0;
    if (fs::is_regular_file(p, ec)) {
      if (RunFile(p)) ++here;
      else fail("cannot read " + p.string());
    } else if (fs::is_directory(p, ec)) {
      for (const auto& e : fs::recursive_directory_iterator(p, fs::directory_options::skip_permission_denied, ec)) {
        if (!e.is_regular_file()) continue;
        if (RunFile(e.path())) ++here;
        else fail("cannot read " + e.path().string());
      }
      if (ec) fail("cannot list " + p.string() + ": " + ec.message());
      if (here == 0) fail("no seeds in " + p.string());
    } else {
      fail("missing seed folder " + p.string());
    }
    count += here;
  }
  std::printf("replayed %d inputs\n", count);
  return failures == 0 ? 0 : 1;
}
