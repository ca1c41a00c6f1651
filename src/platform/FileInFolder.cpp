#include "platform/FileInFolder.h"

#include <algorithm>

namespace engine {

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

}  // namespace engine
