#pragma once
// A printer that records what is printed: each finished page keeps the lines its recording
// canvas wrote (see FakeCanvas.h), and the job's steps are logged ("BeginDoc", "NewPage",
// "EndDoc", "Abort", "Title NAME"). The page and resolution are plain fields, so a test
// chooses a sheet it can work out by hand.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {

class TFakePrinter : public TPrinter {
 public:
  TFakePrinter();

  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return FPrinting; }
  TCanvas& Canvas() override;
  void SetTitle(const std::string& Title) override { Log.push_back("Title " + Title); }

  int PageWidth() const override { return Width; }
  int PageHeight() const override { return Height; }
  int PhysicalWidth() const override { return PaperWidth; }
  int PhysicalHeight() const override { return PaperHeight; }
  int OffsetLeft() const override { return Left; }
  int OffsetTop() const override { return Top; }
  int PixelsPerInchX() const override { return PpiX; }
  int PixelsPerInchY() const override { return PpiY; }

  // The paint lines (FakeCanvas::DrawLines) of finished page i.
  std::vector<std::string> DrawLines(std::size_t i) const;
  // The text of each TextOut of finished page i with its position: "x,y text".
  std::vector<std::string> Texts(std::size_t i) const;

  // A Letter-like sheet at 96 pixels per inch with no unprintable edge.
  int Width = 816, Height = 1056;
  int PaperWidth = 816, PaperHeight = 1056;
  int Left = 0, Top = 0;
  int PpiX = 96, PpiY = 96;
  // The recording canvas; its lines are moved into Pages at each page's end.
  TFakeCanvas Recorder;
  // Every line of each finished page (state changes included).
  std::vector<std::vector<std::string>> Pages;
  std::vector<std::string> Log;
  // BeginDoc throws this message when set (a printer that cannot be started).
  std::string FailToStart;

 private:
  void FinishPage();
  bool FPrinting = false;
};

}  // namespace engine
