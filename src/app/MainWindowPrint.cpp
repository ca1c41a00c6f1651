// The File menu's print commands: the print dialog, the printer set-up dialog and the print
// scale prompt, and the HTML header and footer of every printed page.

#include <QAction>
#include <QDate>
#include <QInputDialog>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <climits>

#include "app/MainWindow.h"
#include "frameviewer/TFrameViewer.h"
#include "viewer/THTMLViewer.h"
#include "viewer/ViewerPrinter.h"

namespace app {

// The page header and footer: one table row of two cells, the second right-aligned, across
// the whole width; "#left" and "#right" are replaced for each page.
const char TForm1::HFText[] =
    "<html><head><style>body  {font: Arial 8pt;}</style></head><body marginwidth=\"0\">"
    "<table border=\"0\" cellspacing=\"2\" cellpadding=\"1\" width=\"100%\"><tr><td>#left</td>"
    "<td align=\"right\">#right</td></tr></table></body></html>";

namespace {

// Text as HTML text: a page title or file name shows as written, never as markup.
std::string HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The header and footer template with its two places filled. Both places are found in the
// template itself, so a title that holds "#right" stays as it is.
std::string FillHFText(const std::string& Left, const std::string& Right) {
  const std::string text = TForm1::HFText;
  const std::size_t left = text.find("#left"), right = text.find("#right");
  return text.substr(0, left) + HtmlText(Left) + text.substr(left + 5, right - left - 5) + HtmlText(Right) +
         text.substr(right + 6);
}

}  // namespace

void TForm1::CreatePrintCommands() {
  // Pages are chosen by number only; the range offered starts at page 1 and has no end.
  PrintDialog = new QPrintDialog(&engine::ToolkitPrinter(), this);
  PrintDialog->setObjectName("PrintDialog");
  PrintDialog->setOptions(QAbstractPrintDialog::PrintPageRange);
  PrintDialog->setMinMax(1, INT_MAX);
  PrintDialog->setFromTo(1, 1);
  ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
  InputQuery = [this](const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
  };

  SetPrintScale->setObjectName("SetPrintScale");
  PrinterSetup->setObjectName("PrinterSetup");
  Print1->setObjectName("Print1");
  connect(SetPrintScale, &QAction::triggered, this, [this] { SetPrintScaleClick(); });
  connect(PrinterSetup, &QAction::triggered, this, [this] { PrinterSetupClick(); });
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });

  FrameViewer->SetPrintMarginLeft(2.0);
  FrameViewer->SetPrintMarginRight(2.0);
  FrameViewer->SetPrintMarginTop(2.0);
  FrameViewer->SetPrintMarginBottom(3.0);
  FrameViewer->SetPrintScale(1.0);
  using engine::THTMLViewer;
  FrameViewer->SetOnPrintHTMLHeader(
      [this](THTMLViewer& s, THTMLViewer& hf, int page, bool last, int& xl, int& xr, bool& stop) {
        ViewerPrintHTMLHeader(s, hf, page, last, xl, xr, stop);
      });
  FrameViewer->SetOnPrintHTMLFooter(
      [this](THTMLViewer& s, THTMLViewer& hf, int page, bool last, int& xl, int& xr, bool& stop) {
        ViewerPrintHTMLFooter(s, hf, page, last, xl, xr, stop);
      });
}

void TForm1::Print1Click() {
  if (ExecDialog(*PrintDialog) != QDialog::Accepted) return;
  if (PrintDialog->printRange() == QAbstractPrintDialog::AllPages) FrameViewer->Print(1, 9999);
  else FrameViewer->Print(PrintDialog->fromPage(), PrintDialog->toPage());
}

void TForm1::PrinterSetupClick() {
  // NB: made on first use: the dialog asks the print system about the printer as it is made.
  if (!PrinterSetupDialog) {
    PrinterSetupDialog = new QPageSetupDialog(&engine::ToolkitPrinter(), this);
    PrinterSetupDialog->setObjectName("PrinterSetupDialog");
  }
  // The printer and page chosen there are the toolkit printer's, which the next print uses.
  ExecDialog(*PrinterSetupDialog);
}

void TForm1::SetPrintScaleClick() {
  const QLocale locale;
  QString text = locale.toString(FrameViewer->PrintScale(), 'g', QLocale::FloatingPointShortest);
  if (!InputQuery("PrintScale", "Enter desired print scale value", text)) return;
  bool ok = false;
  const double value = locale.toDouble(text.trimmed(), &ok);
  // Text that is not a number changes nothing, and says nothing.
  if (ok) FrameViewer->SetPrintScale(value);
}

void TForm1::ViewerPrintHTMLHeader(engine::THTMLViewer&, engine::THTMLViewer& HFViewer, int, bool, int&, int&,
                                   bool&) {
  HFViewer.LoadFromString(FillHFText(FrameViewer->GetTitle(), FrameViewer->GetCurrentFile()), "");
}

void TForm1::ViewerPrintHTMLFooter(engine::THTMLViewer&, engine::THTMLViewer& HFViewer, int NumPage, bool, int&,
                                   int&, bool&) {
  const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  HFViewer.LoadFromString(FillHFText(today.toStdString(), "Page " + std::to_string(NumPage)), "");
}

}  // namespace app
