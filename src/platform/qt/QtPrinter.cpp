#include "platform/qt/QtPrinter.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

#include "platform/qt/QtCanvas.h"

namespace engine {

TQtPrinter::TQtPrinter(QPrinter& Printer) : FPrinter(Printer) {}

TQtPrinter::~TQtPrinter() {
  // A job left open (an exception past the print loop) is cancelled, not half printed.
  if (Printing()) Abort();
}

void TQtPrinter::BeginDoc() {
  if (Printing()) throw std::logic_error("BeginDoc while a document is printing");
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&FPrinter)) {
    const QString where = FPrinter.outputFileName().isEmpty() ? FPrinter.printerName() : FPrinter.outputFileName();
    throw std::runtime_error("The printer could not be started: " + where.toStdString());
  }
  FPainter = std::move(painter);
  // NB: a grey-scale job is still a true-colour device here; the print system makes it grey.
  FCanvas = std::make_unique<TQtCanvas>(*FPainter, true, 24);
}

void TQtPrinter::NewPage() {
  if (!Printing()) throw std::logic_error("NewPage without a document");
  FPrinter.newPage();
}

void TQtPrinter::Finish() {
  FCanvas.reset();
  if (FPainter && FPainter->isActive()) FPainter->end();
  FPainter.reset();
}

void TQtPrinter::EndDoc() {
  if (!Printing()) throw std::logic_error("EndDoc without a document");
  Finish();
}

void TQtPrinter::Abort() {
  if (!FPainter) return;
  FPrinter.abort();
  Finish();
  // NB: the PDF writer has no way to take back what it wrote; the unfinished file goes.
  if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty())
    QFile::remove(FPrinter.outputFileName());
}

bool TQtPrinter::Printing() const { return FPainter && FPainter->isActive(); }

TCanvas& TQtPrinter::Canvas() {
  if (!Printing()) throw std::logic_error("the printer's canvas outside a document");
  return *FCanvas;
}

void TQtPrinter::SetTitle(const std::string& Title) { FPrinter.setDocName(QString::fromStdString(Title)); }

namespace {
int Px(double v) { return static_cast<int>(std::lround(v)); }
}  // namespace

int TQtPrinter::PageWidth() const { return Px(FPrinter.pageRect(QPrinter::DevicePixel).width()); }
int TQtPrinter::PageHeight() const { return Px(FPrinter.pageRect(QPrinter::DevicePixel).height()); }
int TQtPrinter::PhysicalWidth() const { return Px(FPrinter.paperRect(QPrinter::DevicePixel).width()); }
int TQtPrinter::PhysicalHeight() const { return Px(FPrinter.paperRect(QPrinter::DevicePixel).height()); }
int TQtPrinter::OffsetLeft() const { return Px(FPrinter.pageRect(QPrinter::DevicePixel).left()); }
int TQtPrinter::OffsetTop() const { return Px(FPrinter.pageRect(QPrinter::DevicePixel).top()); }
int TQtPrinter::PixelsPerInchX() const { return FPrinter.logicalDpiX(); }
int TQtPrinter::PixelsPerInchY() const { return FPrinter.logicalDpiY(); }

}  // namespace engine
