// vellorin-tool tokens: the reader's symbol stream for a file, one line per symbol.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "reader/THtmlReader.h"
#include "reader/TokenDump.h"

namespace tool {
namespace {

// Include handler for --include-dir: "include" with file= reads a file below the folder;
// "date" and "time" give fixed texts. A name that leaves the folder inserts nothing.
engine::TIncludeType MakeIncludeHandler(const std::string& dir) {
  return [dir](engine::TReaderHost*, const std::string& command, std::vector<std::string> params, std::string& s) {
    std::string cmd = command;
    for (char& c : cmd) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cmd == "date") {
      s = "DATE";
    } else if (cmd == "time") {
      s = "TIME";
    } else if (cmd == "include") {
      for (const std::string& p : params) {
        std::size_t eq = p.find('=');
        std::string name = p.substr(0, eq);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "file") continue;
        std::filesystem::path rel(p.substr(eq + 1));
        bool inside = !rel.empty() && rel.is_relative();
        for (const auto& part : rel)
          if (part == "..") inside = false;
        if (inside && !ReadFileBytes((std::filesystem::path(dir) / rel).string(), s)) s.clear();
        break;
      }
    }
  };
}

int RunTokens(const std::vector<std::string>& args) {
  bool positions = false;
  std::string includeDir, file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--positions") {
      positions = true;
    } else if (args[i] == "--include-dir") {
      if (i + 1 >= args.size()) return UsageError("tokens: --include-dir needs a folder");
      includeDir = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      return UsageError("tokens: unknown option " + args[i]);
    } else if (file.empty()) {
      file = args[i];
    } else {
      return UsageError("tokens: more than one file given");
    }
  }
  if (file.empty()) return UsageError("tokens: missing FILE");
  std::string bytes;
  if (!ReadFileBytes(file, bytes) || std::filesystem::is_directory(file)) return UsageError("cannot read " + file);

  engine::THtmlReader reader;
  if (!includeDir.empty()) reader.IncludeEvent = MakeIncludeHandler(includeDir);
  engine::TTokenDumpOptions options;
  options.Positions = positions;
  engine::TTokenDump dump = engine::DumpTokens(reader, std::move(bytes), options);
  std::fwrite(dump.Text.data(), 1, dump.Text.size(), stdout);
  std::fflush(stdout);
  if (!dump.Error.empty()) {
    std::fprintf(stderr, "%s\n", dump.Error.c_str());
    return ExitFailure;
  }
  return ExitOk;
}

const TToolCommandRegistration registration({
    "tokens",
    "[--positions] [--include-dir DIR] FILE",
    "read FILE as an HTML document and print one line per symbol",
    RunTokens,
});

}  // namespace
}  // namespace tool
