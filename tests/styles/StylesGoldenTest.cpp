// vellorin-tool css and styles on their fixtures:
//   tests/styles/css    NAME.css, a linked sheet, and NAME.attr, the text of a STYLE
//                       attribute: the declarations handed on, in NAME.txt
//   tests/styles/match  NAME.css read into a style list: its entries, in NAME-list.txt;
//                       NAME.cases, one element path a line ("#" lines are comments),
//                       matched against NAME.css: "> path" and the values, in NAME.txt

#include <sstream>

#include "support/Golden.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A sheet is named by its path from tests/styles, so that its url() values show the folder.
std::string Sheet(const TGoldenCase& c) {
  const fs::path styles = c.Input.parent_path().parent_path();
  return RunTool({"css", fs::relative(c.Input, styles).generic_string()}, styles);
}

std::string Attribute(const TGoldenCase& c) {
  std::string text = ReadWholeFile(c.Input);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return RunTool({"css", "--attribute", text}, c.Input.parent_path());
}

std::string StyleList(const TGoldenCase& c) {
  return RunTool({"styles", c.Input.filename().string()}, c.Input.parent_path());
}

std::string Match(const TGoldenCase& c) {
  const std::string sheet = fs::path(c.Input).replace_extension(".css").filename().string();
  std::istringstream lines(ReadWholeFile(c.Input));
  std::string line, out;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> args{"styles", "--match", sheet};
    std::istringstream words(line);
    for (std::string w; words >> w;) args.push_back(w);
    out += "> " + line + "\n" + RunTool(args, c.Input.parent_path());
  }
  return out;
}

VELLORIN_GOLDEN_TEST(CssSheetGolden, (TGoldenKind{"tests/styles/css", ".css", ".txt"}), Sheet);
VELLORIN_GOLDEN_TEST(CssAttributeGolden, (TGoldenKind{"tests/styles/css", ".attr", ".txt"}), Attribute);
VELLORIN_GOLDEN_TEST(StyleListGolden, (TGoldenKind{"tests/styles/match", ".css", "-list.txt"}), StyleList);
VELLORIN_GOLDEN_TEST(MatchGolden, (TGoldenKind{"tests/styles/match", ".cases", ".txt"}), Match);

}  // namespace
}  // namespace engine::test
