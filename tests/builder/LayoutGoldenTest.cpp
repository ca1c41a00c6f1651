// vellorin-tool layout on the HTML fixtures of each layout area: NAME.html, laid out at 800
// pixels with the fixed-advance fonts (and the options of NAME.args, if any), gives NAME.txt.
// An area is a folder tests/layout/AREA of fixtures; adding one is one line below.

#include "support/Golden.h"

namespace engine::test {
namespace {

std::string LayoutDump(const TGoldenCase& c) {
  std::vector<std::string> args{"layout", "--width", "800", "--fonts", "fixed"};
  args.insert(args.end(), c.Args.begin(), c.Args.end());
  args.push_back(c.Input.filename().string());
  return RunTool(args, c.Input.parent_path());
}

#define VELLORIN_LAYOUT_AREA(Suite, Area) \
  VELLORIN_GOLDEN_TEST(Suite, (TGoldenKind{"tests/layout/" Area, ".html", ".txt"}), LayoutDump)

VELLORIN_LAYOUT_AREA(BuilderLayoutGolden, "builder");
VELLORIN_LAYOUT_AREA(BlocksLayoutGolden, "blocks");
VELLORIN_LAYOUT_AREA(ObjectsLayoutGolden, "objects");
VELLORIN_LAYOUT_AREA(TablesLayoutGolden, "tables");
VELLORIN_LAYOUT_AREA(TextLayoutGolden, "text");

}  // namespace
}  // namespace engine::test
