// vellorin-tool: the engine's stages on the command line, for tests, benchmarks and debugging.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ToolCommands.h"

namespace tool {

// A function-local static, so registrations in other files' static initializers find it built
// whatever the order of initialization.
std::vector<TToolCommand>& ToolCommands() {
  static std::vector<TToolCommand> commands;
  return commands;
}

// Binary mode keeps the bytes as they are; an empty file gives an empty string and true.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // A read error while copying makes it false and leaves bytes unchanged.
  if (in.bad()) return false;
  bytes = std::move(buffer).str();
  return true;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vellorin-tool: %s\n", message.c_str());
  return ExitUsage;
}

}  // namespace tool

namespace {

void PrintHelp() {
  std::printf("Usage: vellorin-tool SUBCOMMAND [ARGUMENTS]\n");
  std::printf("Runs one stage of the Vellorin HTML engine on the command line.\n\nSubcommands:\n");
  // Commands are listed in registration order, which follows static initialization across files.
  for (const auto& c : tool::ToolCommands())
    std::printf("  %-10s %s\n             %s\n", c.Name.c_str(), c.Synopsis.c_str(), c.Summary.c_str());
  std::printf("\nOptions:\n  --help     show this text and exit\n  --version  show the version and exit\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return tool::UsageError("missing subcommand (try --help)");
  std::string first = argv[1];
  // Help is recognised only as the first argument.
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp();
    return tool::ExitOk;
  }
  if (first == "--version") {
    std::printf("vellorin-tool %s\n", VELLORIN_VERSION);
    return tool::ExitOk;
  }
  for (const auto& c : tool::ToolCommands())
    if (c.Name == first) return c.Run(std::vector<std::string>(argv + 2, argv + argc));
  return tool::UsageError("unknown subcommand: " + first);
}
