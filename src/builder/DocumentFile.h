#pragma once
// Loading a local file into a document as the viewer does: the file read whole (refused when
// larger than the reader takes), built as HTML, or as plain text when its name ends in ".txt";
// linked files (style sheets) found relative to the file's folder.

#include <string>

#include "builder/TBuilderHost.h"
#include "builder/THtmlBuilder.h"

namespace engine {

class TSectionList;

// A viewer stand-in for documents read from disk without a viewer (vellorin-tool, tests):
// relative names resolve against the document's folder; the code page and progress are kept.
class TFileBuilderHost : public TBuilderHost {
 public:
  explicit TFileBuilderHost(std::string ADocumentName);
  void SetReaderCodePage(int codePage) override { CodePage = codePage; }
  void htProgress(int percent) override { LastProgress = percent; }
  // Names with a scheme ("http://...") are returned as they are; "file:" names and relative
  // names become local file names, relative ones below the document's folder.
  std::string HTMLExpandFilename(const std::string& Name) override;

  std::string DocumentName;
  int CodePage = 0;
  int LastProgress = -1;
};

// True when a file of this name is read as plain text.
bool IsTextFileName(const std::string& FName);

// Reads FName and builds it into Document (empty, its fonts set). False when the file cannot
// be read; EParseError for a file too large or a document the reader gives up on.
bool LoadDocumentFile(const std::string& FName, TSectionList& Document, TBuilderHost* Host, THeadInfo& Head);

}  // namespace engine
