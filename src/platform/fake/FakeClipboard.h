#pragma once
// A clipboard in memory for tests: it keeps the published content format by format and logs
// every call ("Open", "Close", "SetAsHandle text/html", "SetTextBuf", "Assign").

#include <map>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clipboard.h"

namespace engine {

class TFakeClipboard : public TClipboard {
 public:
  void Open() override;
  void Close() override;
  void SetAsHandle(const std::string& Format, const std::string& Data) override;
  void SetTextBuf(std::u16string_view Text) override;
  void Assign(const TBitmap& Picture) override;

  // The published content: format to bytes (plain text as UTF-8), and the picture.
  std::map<std::string, std::string> Formats;
  TBitmap Picture;
  bool HasPicture = false;
  std::vector<std::string> Log;
  int OpenCount() const { return FOpenCount; }

 private:
  int FOpenCount = 0;
  std::map<std::string, std::string> FPending;
};

}  // namespace engine
