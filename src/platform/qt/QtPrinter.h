#pragma once
// The printer on a QPrinter: a CUPS queue, or a PDF file when the QPrinter's output format
// is PDF. The painter (and the canvas on it) exists from BeginDoc to EndDoc or Abort; its
// origin is the printable page's top-left, in device pixels.

#include <memory>

#include "platform/Printer.h"

class QPainter;
class QPrinter;

namespace engine {

class TQtCanvas;

class TQtPrinter : public TPrinter {
 public:
  // Prints on printer (borrowed: it must outlive this object).
  explicit TQtPrinter(QPrinter& Printer);
  ~TQtPrinter() override;

  QPrinter& Printer() { return FPrinter; }

  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override;
  TCanvas& Canvas() override;
  void SetTitle(const std::string& Title) override;

  int PageWidth() const override;
  int PageHeight() const override;
  int PhysicalWidth() const override;
  int PhysicalHeight() const override;
  int OffsetLeft() const override;
  int OffsetTop() const override;
  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;

 private:
  void Finish();
  QPrinter& FPrinter;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TQtCanvas> FCanvas;
};

}  // namespace engine
