#pragma once
// The HTML half of a copy: the part of a document's source that a selection covers, made
// into the clipboard's HTML description ("Version:1.0" header with the byte offsets of the
// HTML and of the fragment, then a document whose fragment is marked by the StartFragment
// and EndFragment comments), in UTF-8.

#include <string>
#include <string_view>

namespace engine {

struct TClipboardHTMLInput {
  std::string Source;       // the document's source as it was read
  int SelStartSource = -1;  // 0-based source index of the selection's first character (-1: none)
  int SelEndSource = -1;    // 0-based source index of the first character after it (-1: none)
  int CodePage = 0;         // what the source is written in
  int FontSize = 12;        // the viewer's default font, in points
  std::u16string FontName;
  std::string CurrentFile;  // the document's file name or address (empty: none)
};

// The bytes put on the clipboard in the "text/html" format.
std::string MakeClipboardHTML(const TClipboardHTMLInput& In);

// The description header for the finished HTML (everything after the header).
std::string ClipboardHTMLHeader(const std::string& HTML, std::string_view CurrentFile);

}  // namespace engine
