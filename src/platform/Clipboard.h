#pragma once
// The system clipboard as the engine uses it. Formats are named by MIME type ("text/plain",
// "text/html"); a format's data is bytes. Putting text empties the clipboard first; formats
// added between Open and Close join what the clipboard holds, and the whole content is
// published when the outermost Close comes, so a receiving program sees every format at once.

#include <string>
#include <string_view>

namespace engine {

class TBitmap;

class TClipboard {
 public:
  virtual ~TClipboard() = default;

  // The plain-text format.
  static constexpr std::string_view CF_TEXT = "text/plain";
  // The format registered under Name: the clipboard names formats by their MIME type.
  static std::string RegisterClipboardFormat(std::string_view Name) { return std::string(Name); }

  // Opens the clipboard for adding formats; brackets nest.
  virtual void Open() = 0;
  // Closes it; the outermost Close publishes what was added.
  virtual void Close() = 0;
  // Adds Data in Format to the content (replacing earlier data of that format). Outside an
  // Open/Close bracket it is a bracket of its own.
  virtual void SetAsHandle(const std::string& Format, const std::string& Data) = 0;
  // Empties the clipboard and puts Text on it as plain text.
  virtual void SetTextBuf(std::u16string_view Text) = 0;
  // Empties the clipboard and puts a picture on it.
  virtual void Assign(const TBitmap& Picture) = 0;
};

// Closes an opened clipboard when it goes out of scope, also when an error leaves early.
class TClipboardBracket {
 public:
  explicit TClipboardBracket(TClipboard& Clipboard) : FClipboard(Clipboard) { FClipboard.Open(); }
  ~TClipboardBracket() { FClipboard.Close(); }
  TClipboardBracket(const TClipboardBracket&) = delete;
  TClipboardBracket& operator=(const TClipboardBracket&) = delete;

 private:
  TClipboard& FClipboard;
};

}  // namespace engine
