#pragma once
// The system clipboard through QClipboard: each publication is one QMimeData holding every
// format of the content.

#include <memory>

#include "platform/Clipboard.h"

class QMimeData;

namespace engine {

class TQtClipboard : public TClipboard {
 public:
  TQtClipboard();
  ~TQtClipboard() override;
  void Open() override;
  void Close() override;
  void SetAsHandle(const std::string& Format, const std::string& Data) override;
  void SetTextBuf(std::u16string_view Text) override;
  void Assign(const TBitmap& Picture) override;

 private:
  int FOpenCount = 0;
  std::unique_ptr<QMimeData> FPending;  // the content being put together while open
};

// The program's one system clipboard.
TClipboard& QtClipboard();

}  // namespace engine
