// vellorin-tool styles: a document's style list on its own. Prints the list after a linked
// sheet was read into it (one line per entry), or the values an element gets from it.
//
// Fonts: a fixed reference screen (96 pixels per inch, "Times New Roman", "Arial" and
// "Courier New" installed), so that the output is the same on every machine.

#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/StyleDump.h"
#include "styles/StylePars.h"
#include "styles/TStyleList.h"

namespace tool {
namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int RunStyles(const std::vector<std::string>& args) {
  const bool match = !args.empty() && args[0] == "--match";
  if (match ? args.size() < 3 : args.size() != 1 || args[0].starts_with("--"))
    return UsageError("usage: styles FILE | styles --match FILE ELEMENT...");
  const std::string& file = args[match ? 1 : 0];
  std::vector<engine::TElementSpec> specs;
  for (std::size_t i = 2; match && i < args.size(); ++i) {
    engine::TElementSpec element;
    if (!engine::ParseElementSpec(args[i], element))
      return UsageError("bad element (want tag[.class...][#id][:pseudo]): " + args[i]);
    specs.push_back(std::move(element));
  }
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) return UsageError("cannot read " + file);

  engine::TFakeDocContext context;
  engine::TStyleListMaster document;
  engine::TStyleList styles(context, &document);
  styles.Initialize(u"Times New Roman", u"Courier New", 12, engine::clBlack, engine::RGB(0, 0, 255),
                    engine::RGB(128, 0, 128), engine::RGB(0, 0, 255), true, engine::DEFAULT_CHARSET, 5, 10);
  engine::DoStyleText(styles, bytes, FolderOf(file), true);

  if (match) Print(engine::MatchElements(styles, specs) + "\n");
  else Print(engine::DumpStyleList(styles));
  return ExitOk;
}

const TToolCommandRegistration registration({
    "styles",
    "FILE | --match FILE ELEMENT...",
    "read a linked sheet into a style list with the default sheet and print its entries, or the\n"
    "             values of the innermost of the ELEMENTs (tag[.class...][#id][:pseudo], outermost first)",
    RunStyles,
});

}  // namespace
}  // namespace tool
