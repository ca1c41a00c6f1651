#pragma once
// Subcommands of vellorin-tool. Each one lives in its own file and registers itself with a
// static TToolCommandRegistration; the tool's main dispatches on the first argument.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// Exit statuses shared by all subcommands.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;  // the stage itself failed (a parse error, say)
inline constexpr int ExitUsage = 2;    // unknown subcommand, missing argument, unreadable file

struct TToolCommand {
  std::string Name;
  std::string Synopsis;  // arguments, as shown by --help
  std::string Summary;   // one line
  std::function<int(const std::vector<std::string>& args)> Run;
};

std::vector<TToolCommand>& ToolCommands();

struct TToolCommandRegistration {
  explicit TToolCommandRegistration(TToolCommand command) { ToolCommands().push_back(std::move(command)); }
};

// Reads a whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Prints "vellorin-tool: message" on stderr and returns ExitUsage.
int UsageError(const std::string& message);

}  // namespace tool
