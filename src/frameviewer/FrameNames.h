#pragma once
// Small helpers for the local file names the frame viewer handles.

#include <string>

namespace engine {

// The name as a full, normalised local path (unchanged when empty or not resolvable).
std::string FullFileName(const std::string& Name);
// The folder part of a name, with its final "/" (empty without one).
std::string FolderOf(const std::string& Name);
// The name without leading and trailing blanks.
std::string TrimmedName(const std::string& Name);
// Names compared as the design compares them: without regard to ASCII case.
bool SameName(const std::string& A, const std::string& B);
// "file#dest" split at the first "#"; the destination keeps its "#".
void SplitURL(const std::string& Src, std::string& File, std::string& Dest);

}  // namespace engine
