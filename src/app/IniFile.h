#pragma once
// A small INI reader of our own. Section and key names match case-sensitively; values are
// byte strings used as read, trimmed of bytes up to and including the space at both ends.
// (QSettings is no use here: it rewrites hand-edited files, splits values at commas and
// eats backslashes.)

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace app {

class TIniFile {
 public:
  // Files larger than this are not read: a configuration file never comes near it.
  static constexpr std::size_t MaxFileSize = 64u << 20;

  // Reads the file at once; a missing, unreadable or oversized file reads as empty.
  explicit TIniFile(const std::string& fileName);
  // Parses text already in memory.
  static TIniFile FromText(std::string_view text);

  // The value of key in section, or def when either is missing. The first occurrence of a
  // key in a section counts.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;

  // Bytes up to and including the space (32) removed from both ends.
  static std::string_view Trim(std::string_view s);

 private:
  TIniFile() = default;
  void Parse(std::string_view text);
  std::map<std::pair<std::string, std::string>, std::string> FValues;
};

}  // namespace app
