/*
 * Keeps clipboard writes in memory. While Open calls outnumber Close calls, writes go to a pending
 * copy that starts from Formats, and only the last matching Close publishes it, so nested opens
 * publish once. Outside an Open, writes land in Formats directly.
 */
#include "platform/fake/FakeClipboard.h"

#include "platform/CodePage.h"

namespace engine {

void TFakeClipboard::Open() {
  Log.push_back("Open");
  if (FOpenCount++ == 0) FPending = Formats;
}

void TFakeClipboard::Close() {
  Log.push_back("Close");
  // A Close without a matching Open is logged but changes nothing.
  if (FOpenCount == 0 || --FOpenCount > 0) return;
  Formats = FPending;
}

void TFakeClipboard::SetAsHandle(const std::string& Format, const std::string& Data) {
  Log.push_back("SetAsHandle " + Format);
  if (FOpenCount > 0) {
    FPending[Format] = Data;
    return;
  }
  Formats[Format] = Data;
}

void TFakeClipboard::SetTextBuf(std::u16string_view Text) {
  Log.push_back("SetTextBuf");
  // Setting text replaces every format held, not only the text one.
  std::map<std::string, std::string> content{{std::string(CF_TEXT), WideToMultiByte(CP_UTF8, Text)}};
  HasPicture = false;
  if (FOpenCount > 0) FPending = std::move(content);
  else Formats = std::move(content);
}

void TFakeClipboard::Assign(const TBitmap& Picture_) {
  Log.push_back("Assign");
  Picture = Picture_;
  HasPicture = true;
  if (FOpenCount > 0) FPending.clear();
  else Formats.clear();
}

}  // namespace engine
