/*
 * Simulates a print job. BeginDoc resets the recording canvas to the page size and starts the job,
 * Canvas hands out the recorder only while printing, and NewPage and EndDoc each move the recorded
 * lines into Pages as one finished page. DrawLines and Texts read finished pages back by index.
 */
#include "platform/fake/FakePrinter.h"

namespace engine {

TFakePrinter::TFakePrinter() { Recorder.Printer = true; }

void TFakePrinter::BeginDoc() {
  // The set failure is thrown before the busy check and before anything is logged, so a failing
  // printer leaves Log and Pages untouched.
  if (!FailToStart.empty()) throw std::runtime_error(FailToStart);
  if (FPrinting) throw std::logic_error("BeginDoc while a document is printing");
  Log.push_back("BeginDoc");
  Recorder.Lines.clear();
  // Each document starts from an empty recorder sized to the printable page.
  Recorder.Device = TRect{0, 0, Width, Height};
  FPrinting = true;
}

void TFakePrinter::FinishPage() {
  // After the move the recorder's lines are unspecified, hence the clear that follows.
  Pages.push_back(std::move(Recorder.Lines));
  Recorder.Lines.clear();
}

void TFakePrinter::NewPage() {
  if (!FPrinting) throw std::logic_error("NewPage without a document");
  Log.push_back("NewPage");
  FinishPage();
}

void TFakePrinter::EndDoc() {
  if (!FPrinting) throw std::logic_error("EndDoc without a document");
  Log.push_back("EndDoc");
  FinishPage();
  FPrinting = false;
}

void TFakePrinter::Abort() {
  Log.push_back("Abort");
  // An aborted document prints nothing, not even the pages already finished.
  Pages.clear();
  Recorder.Lines.clear();
  FPrinting = false;
}

TCanvas& TFakePrinter::Canvas() {
  if (!FPrinting) throw std::logic_error("the printer's canvas outside a document");
  return Recorder;
}

std::vector<std::string> TFakePrinter::DrawLines(std::size_t i) const {
  TFakeCanvas c;
  // A throwaway canvas filters the stored page's lines; at throws for a page index past the end.
  c.Lines = Pages.at(i);
  return c.DrawLines();
}

std::vector<std::string> TFakePrinter::Texts(std::size_t i) const {
  std::vector<std::string> result;
  for (const std::string& line : Pages.at(i)) {
    if (line.rfind("TextOut ", 0) != 0) continue;
    // "TextOut x,y "text" w=..." -> "x,y text"
    const std::size_t pos = line.find(' ', 8);
    const std::size_t open = line.find('"', pos);
    std::size_t close = open + 1;
    while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
    result.push_back(line.substr(8, pos - 8) + " " + line.substr(open + 1, close - open - 1));
  }
  return result;
}

}  // namespace engine
