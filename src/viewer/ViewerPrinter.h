#pragma once
// The program's printer: the toolkit's default printer, which the print and printer set-up
// dialogs change and which every viewer's Print uses, unless another printer was put in its
// place (a PDF file, a recording printer in tests).

class QPrinter;

namespace engine {

class TPrinter;

// The printer Print uses when no job is running.
TPrinter& CurrentPrinter();
// The toolkit's printer behind the default (what the dialogs show and change).
QPrinter& ToolkitPrinter();
// Prints on Printer from now on (borrowed: it must outlive its use; null: the toolkit's
// printer again).
void SetCurrentPrinter(TPrinter* Printer);

}  // namespace engine
