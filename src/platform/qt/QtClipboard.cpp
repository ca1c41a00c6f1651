#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/Bitmap.h"
#include "platform/qt/QtCanvas.h"

namespace engine {

TQtClipboard::TQtClipboard() = default;
TQtClipboard::~TQtClipboard() = default;

void TQtClipboard::Open() {
  if (FOpenCount++ > 0) return;
  // Formats added now join the current content, as on a clipboard that is opened without
  // being emptied: the content is copied format by format into the new publication.
  FPending = std::make_unique<QMimeData>();
  if (const QMimeData* current = QGuiApplication::clipboard()->mimeData())
    for (const QString& format : current->formats()) FPending->setData(format, current->data(format));
}

void TQtClipboard::Close() {
  if (FOpenCount == 0 || --FOpenCount > 0) return;
  QGuiApplication::clipboard()->setMimeData(FPending.release());
}

void TQtClipboard::SetAsHandle(const std::string& Format, const std::string& Data) {
  TClipboardBracket bracket(*this);
  FPending->setData(QString::fromStdString(Format), QByteArray(Data.data(), qsizetype(Data.size())));
}

void TQtClipboard::SetTextBuf(std::u16string_view Text) {
  auto data = std::make_unique<QMimeData>();
  data->setText(QString::fromUtf16(Text.data(), qsizetype(Text.size())));
  if (FOpenCount > 0) FPending = std::move(data);  // emptied within a bracket
  else QGuiApplication::clipboard()->setMimeData(data.release());
}

void TQtClipboard::Assign(const TBitmap& Picture) {
  auto data = std::make_unique<QMimeData>();
  data->setImageData(ToQImage(Picture));
  if (FOpenCount > 0) FPending = std::move(data);
  else QGuiApplication::clipboard()->setMimeData(data.release());
}

TClipboard& QtClipboard() {
  static TQtClipboard clipboard;
  return clipboard;
}

}  // namespace engine
