#pragma once

// Names that a document gives for files to read (include directives) stay inside one folder.

#include <filesystem>
#include <string>

namespace engine {

// The file that name (relative to the folder dir) reaches, with every symbolic link resolved;
// empty when the name is absolute, has "..", does not exist, or leads out of the folder.
std::filesystem::path FileInFolder(const std::filesystem::path& dir, const std::string& name);

}  // namespace engine
