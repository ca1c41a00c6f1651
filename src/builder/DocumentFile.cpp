/*
 * Resolves names for a host that reads files from disk, and loads a file into a document.
 * LoadDocumentFile reads the whole file, picks the plain-text or the HTML build by the name's
 * extension, and copies back the head values the builder gathered.
 */
#include "builder/DocumentFile.h"

#include <algorithm>

#include "reader/HtmlUtils.h"
#include "reader/UrlSubs.h"

namespace engine {

TFileBuilderHost::TFileBuilderHost(std::string ADocumentName) : DocumentName(std::move(ADocumentName)) {}

std::string TFileBuilderHost::HTMLExpandFilename(const std::string& Name) {
  std::string name = TrimBytes(Name);
  const std::string lower = LowerAscii(name);
  if (name.find("://") != std::string::npos && !lower.starts_with("file:")) return name;
  // NB: the engine's local names use "\" where the documents' addresses use "/" (HTMLToDos);
  // here they are POSIX names again.
  std::string local = HTMLToDos(name);
  std::replace(local.begin(), local.end(), '\\', '/');
  // A "file:" name is made rooted with a leading "/", so the next line returns it without joining
  // it to the document's folder.
  if (lower.starts_with("file:") && !local.starts_with("/")) local.insert(0, "/");
  if (local.starts_with("/")) return local;
  const std::size_t slash = DocumentName.find_last_of('/');
  // A relative name is joined to the document's folder: DocumentName "/d/page.htm" and Name
  // "s.css" give "/d/s.css". When DocumentName has no "/", the name stays relative.
  return slash == std::string::npos ? local : DocumentName.substr(0, slash + 1) + local;
}

bool IsTextFileName(const std::string& FName) {
  // The test ignores case on the last four bytes: "A.TXT" matches, while the three-byte name "txt"
  // does not.
  return FName.size() >= 4 && LowerAscii(FName.substr(FName.size() - 4)) == ".txt";
}

bool LoadDocumentFile(const std::string& FName, TSectionList& Document, TBuilderHost* Host, THeadInfo& Head) {
  std::string bytes;
  if (!ReadDocumentFile(FName, bytes)) return false;
  THtmlBuilder builder(Document, Host);
  if (IsTextFileName(FName)) builder.ParseTextString(std::move(bytes));
  else builder.ParseHTMLString(std::move(bytes));
  Head = builder.Head();
  return true;
}

}  // namespace engine
