// vellorin-tool tokens: the reader's symbol stream for a file, one line per symbol.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "platform/FileInFolder.h"
#include "reader/THtmlReader.h"
#include "reader/TokenDump.h"

namespace tool {
namespace {

// Include handler for --include-dir: "include" with file= reads a file below the folder;
// "date" and "time" give fixed texts. A name that leaves the folder (also through a symbolic
// link), that is not a plain file, or whose file is larger than the document's include
// allowance inserts nothing, and the file is not read.
engine::TIncludeType MakeIncludeHandler(const std::string& dir, const engine::THtmlReader& reader) {
  return [dir, &reader](engine::TReaderHost*, const std::string& command, std::vector<std::string> params,
                        std::string& s) {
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
        std::filesystem::path file = engine::FileInFolder(dir, p.substr(eq + 1));
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) break;
        std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec || size > reader.IncludeBytesLeft()) break;
        if (!ReadFileBytes(file.string(), s)) s.clear();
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

  engine::THtmlReader reader;
  // Without --positions the text alone is printed, so the reader need not keep positions.
  reader.LCToken.SetKeepPositions(positions);
  if (!includeDir.empty()) reader.IncludeEvent = MakeIncludeHandler(includeDir, reader);
  std::string bytes;
  try {
    if (!engine::ReadDocumentFile(file, bytes)) return UsageError("cannot read " + file);
  } catch (const engine::EParseError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return ExitFailure;
  }
  engine::TTokenDumpOptions options;
  options.Positions = positions;
  std::string error = engine::StreamTokens(reader, std::move(bytes), options, [](std::string_view piece) {
    std::fwrite(piece.data(), 1, piece.size(), stdout);
  });
  std::fflush(stdout);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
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
