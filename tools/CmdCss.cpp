// vellorin-tool css: the style-sheet parser on its own. Prints what the parser hands to the
// style list (one line per selector and declaration) or to an element's property set.

#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "styles/StyleDump.h"

namespace tool {
namespace {

// The folder part of a file name, with its final "/"; empty for a bare name.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int RunCss(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "--attribute") {
    Print(engine::DumpAttributeDeclarations(args[1]));
    return ExitOk;
  }
  if (args.size() != 1 || args[0] == "--attribute") return UsageError("usage: css FILE | css --attribute TEXT");
  std::string bytes;
  if (!ReadFileBytes(args[0], bytes)) return UsageError("cannot read " + args[0]);
  Print(engine::DumpSheetDeclarations(bytes, FolderOf(args[0])));
  return ExitOk;
}

const TToolCommandRegistration registration({
    "css",
    "FILE | --attribute TEXT",
    "parse a linked style sheet (or a STYLE attribute) and print each declaration handed on",
    RunCss,
});

}  // namespace
}  // namespace tool
