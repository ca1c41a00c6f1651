// Small helpers for local file names.

#include "frameviewer/FrameNames.h"

#include <filesystem>

#include "reader/HtmlUtils.h"

namespace engine {

std::string FullFileName(const std::string& Name) {
  if (Name.empty()) return Name;
  std::error_code ec;
  // The error_code overload reports failure instead of throwing; then Name comes back unchanged.
  auto p = std::filesystem::absolute(Name, ec);
  if (ec) return Name;
  // Normalising is purely textual: "." and ".." are folded without touching the disk.
  return p.lexically_normal().string();
}

std::string FolderOf(const std::string& Name) {
  // Only "/" counts as a separator.
  const auto slash = Name.find_last_of('/');
  return slash == std::string::npos ? std::string() : Name.substr(0, slash + 1);
}

std::string TrimmedName(const std::string& Name) {
  const auto b = Name.find_first_not_of(" \t\r\n");
  // A name of blanks only gives an empty string.
  if (b == std::string::npos) return {};
  return Name.substr(b, Name.find_last_not_of(" \t\r\n") - b + 1);
}

bool SameName(const std::string& A, const std::string& B) { return LowerAscii(A) == LowerAscii(B); }

void SplitURL(const std::string& Src, std::string& File, std::string& Dest) {
  const auto i = Src.find('#');
  File = Src.substr(0, i);
  // Without "#", File is the whole Src and Dest is empty.
  Dest = i == std::string::npos ? std::string() : Src.substr(i);
}

}  // namespace engine
