// vellorin-tool tokens: the reader's symbol stream for a file, one line per symbol.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolCommands.h"
#include "platform/CodePage.h"
#include "reader/ReaderTables.h"
#include "reader/THtmlReader.h"

namespace tool {
namespace {

using engine::Symb;

std::string ToUtf8(int codePage, const std::string& bytes) {
  return engine::WideToMultiByte(engine::CP_UTF8, engine::MultiByteToWide(codePage, bytes));
}

// The file that name (relative to the folder dir) reaches, with every symbolic link resolved;
// empty when the name is absolute, has "..", does not exist, or leads out of the folder.
std::filesystem::path FileInFolder(const std::filesystem::path& dir, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path rel(name);
  if (rel.empty() || !rel.is_relative()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::error_code ec;
  fs::path root = fs::canonical(dir, ec);
  if (ec) return {};
  fs::path file = fs::canonical(root / rel, ec);
  if (ec) return {};
  // Inside when the folder's resolved path is a leading part of the file's.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (r != root.end() || f == file.end()) return {};
  return file;
}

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
        std::filesystem::path file = FileInFolder(dir, p.substr(eq + 1));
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

// Writes 16-bit text as the inside of a JSON string in UTF-8, a piece at a time, so that a
// long run of text is never held a second time.
void WriteJsonText(const std::u16string& text) {
  constexpr std::size_t Piece = 1 << 16;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = std::min(Piece, text.size() - at);
    // A surrogate pair stays in one piece.
    if (at + n < text.size() && n > 1 && text[at + n - 1] >= 0xD800 && text[at + n - 1] <= 0xDBFF) --n;
    std::string escaped = JsonEscape(engine::WideToMultiByte(engine::CP_UTF8, std::u16string_view(text).substr(at, n)));
    std::fwrite(escaped.data(), 1, escaped.size(), stdout);
    at += n;
  }
}

void PrintSymbol(engine::THtmlReader& r, bool positions) {
  if (r.Sy == Symb::TextSy) {
    std::fputs("TextSy \"", stdout);
    WriteJsonText(r.LCToken.GetString());
    std::fputs("\"", stdout);
    if (positions) {
      std::fputs(" @", stdout);
      for (std::size_t k = 0; k < r.LCToken.I.size(); ++k) std::printf(k > 0 ? ",%d" : "%d", r.LCToken.I[k]);
    }
    std::fputs("\n", stdout);
    return;
  }
  std::string line(engine::SymbName(r.Sy));
  if (r.Value != 0) line += " value=" + std::to_string(r.Value);
  for (const auto& a : r.Attributes) {
    line += " " + a->WhichName + "=" + JsonString(ToUtf8(a->CodePage, a->Name));
    if (a->Value != 0) line += "#" + std::to_string(a->Value);
  }
  std::printf("%s\n", line.c_str());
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
  try {
    std::string bytes;
    if (!engine::ReadDocumentFile(file, bytes)) return UsageError("cannot read " + file);
    reader.LoadDocument(std::move(bytes));
    reader.GetCh();
    do {
      reader.Next();
      if (reader.Sy != Symb::EofSy) PrintSymbol(reader, positions);
    } while (reader.Sy != Symb::EofSy);
  } catch (const engine::EParseError& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
    return ExitFailure;
  }
  std::printf("EofSy\n");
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
