/*
 * Parses INI text into a map keyed by section and key, read whole from a file or taken from
 * memory. Lines are split at LF and trimmed. A line is kept only as "key=value" inside a bracketed
 * section. The first value for each section and key pair wins, and ReadString looks it up.
 */
#include "app/IniFile.h"

#include <cstdio>
#include <memory>

namespace app {

std::string_view TIniFile::Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

TIniFile::TIniFile(const std::string& fileName) {
  std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (!f) return;
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    // Stops before the text would exceed MaxFileSize, leaving FValues empty.
    if (text.size() + n > MaxFileSize) return;  // not a configuration file: read as empty
    text.append(buffer, n);
  }
  if (std::ferror(f.get())) return;  // e.g. a folder of that name
  Parse(text);
}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile ini;
  ini.Parse(text);
  return ini;
}

void TIniFile::Parse(std::string_view text) {
  // Editors that save UTF-8 may put a byte-order mark in front of the first section.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string section;
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));  // also drops the CR of CR LF
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      std::size_t close = line.find(']');
      // A "[" line without "]" ends the current section, so the keys after it are skipped until a
      // proper header.
      inSection = close != std::string_view::npos;
      // "[ Main ]" gives the section "Main". "[]" gives an empty name, which still counts as a
      // section.
      if (inSection) section = std::string(Trim(line.substr(1, close - 1)));
      continue;
    }
    std::size_t eq = line.find('=');
    if (!inSection || eq == std::string_view::npos) continue;
    std::string key(Trim(line.substr(0, eq)));
    if (key.empty()) continue;
    // try_emplace leaves an existing entry untouched, so a repeated key keeps its first value. The
    // value may hold further "=" signs.
    FValues.try_emplace({section, std::move(key)}, Trim(line.substr(eq + 1)));
  }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  auto it = FValues.find({std::string(section), std::string(key)});
  return std::string(it == FValues.end() ? def : std::string_view(it->second));
}

}  // namespace app
