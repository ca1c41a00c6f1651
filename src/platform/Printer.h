#pragma once
// The printer a document is printed on: its printable page in device pixels, its resolution,
// where the printable page lies on the paper, and the job (begin, new page, end, abort).
// The canvas draws in logical units; the print code maps them onto device pixels with the
// canvas's scale (device pixels per logical unit).
//
// qt/ implements it on a QPrinter (a CUPS queue or a PDF file); fake/ records every page.

#include <string>

namespace engine {

class TCanvas;

class TPrinter {
 public:
  virtual ~TPrinter() = default;

  // ---- The job ----
  // Starts a document; the canvas is valid until EndDoc or Abort. Throws std::runtime_error
  // when the printer cannot be started.
  virtual void BeginDoc() = 0;
  // Ends the page printed so far and starts the next one.
  virtual void NewPage() = 0;
  // Ends the document: every page goes to the printer.
  virtual void EndDoc() = 0;
  // Cancels the document: nothing of it is printed.
  virtual void Abort() = 0;
  // A document has been begun and neither ended nor aborted.
  virtual bool Printing() const = 0;
  // The canvas of the page being printed (only while Printing).
  virtual TCanvas& Canvas() = 0;
  // The job's name as the print queue shows it.
  virtual void SetTitle(const std::string& Title) = 0;

  // ---- The page ----
  // The printable page, in device pixels.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // The whole sheet, in device pixels.
  virtual int PhysicalWidth() const = 0;
  virtual int PhysicalHeight() const = 0;
  // Where the printable page starts on the sheet, in device pixels.
  virtual int OffsetLeft() const = 0;
  virtual int OffsetTop() const = 0;
  // Device pixels per inch across and down.
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
};

}  // namespace engine
