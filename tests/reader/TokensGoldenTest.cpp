// vellorin-tool tokens on the documents of tests/reader/tokens: each NAME.html read with the
// options of NAME.args (if any) gives NAME.txt.

#include "support/Golden.h"

namespace engine::test {
namespace {

std::string Tokens(const TGoldenCase& c) {
  std::vector<std::string> args{"tokens"};
  args.insert(args.end(), c.Args.begin(), c.Args.end());
  args.push_back(c.Input.filename().string());
  return RunTool(args, c.Input.parent_path());
}

VELLORIN_GOLDEN_TEST(TokensGolden, (TGoldenKind{"tests/reader/tokens", ".html", ".txt"}), Tokens);

}  // namespace
}  // namespace engine::test
