/*
 * Builds documents as the viewer does, for the tool's commands. TScreen picks one of two setups:
 * with fixed, a fake context and a panel-less TToolHost whose controls are recording fakes;
 * otherwise the shared QApplication, Qt fonts, a context over them and an unshown panel for real
 * widgets. TToolDocument ties its pictures and name expansion to that screen and sets the viewer's
 * default fonts, colours and margins. The screen must outlive its documents, and Load comes before
 * Layout.
 */
#include "ToolDocument.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/fake/FakeWidgets.h"
#include "platform/qt/QtBitmapReader.h"
#include "styles/TStyleList.h"

namespace tool {

using namespace engine;

namespace {

// The viewer's defaults.
constexpr TColor DefFontColor = clBlack;  // button text
constexpr TColor DefHotSpotColor = RGB(0, 0, 255);
constexpr TColor DefVisitedLinkColor = RGB(128, 0, 128);
constexpr TColor DefOverLinkColor = RGB(0, 0, 255);
constexpr int DefFontSize = 12;
constexpr int DefMarginWidth = 10, DefMarginHeight = 5;

}  // namespace

// Made on the first call; the message handler and the platform variable are set before the
// QApplication exists, since Qt picks its platform when the QApplication is constructed.
QApplication& Application() {
  // Qt's note that it made a runtime folder of its own is no message of this tool: output
  // on stderr means an error to scripts.
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Other messages reach the previously installed handler, if any.
        if (type == QtWarningMsg && message.startsWith("QStandardPaths:")) return;
        if (previous) previous(type, context, message);
      });
  // Static because QApplication keeps using argc and argv while it lives.
  static int argc = 1;
  static char name[] = "vellorin-tool";
  static char* argv[] = {name, nullptr};
  // A platform already set in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never freed: its clean-up at exit would run after the font caches it cleans are gone.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TToolHost::TToolHost(QWidget* APanel) : Panel(APanel), Factory(APanel) {}

std::unique_ptr<TTimer> TToolHost::CreateTimer() { return std::make_unique<TFakeTimer>(); }
std::unique_ptr<TEditControl> TToolHost::CreateEdit() {
  // Each Create method follows one rule: a factory widget on the panel, or, without a panel, the
  // recording fake.
  return Panel ? Factory.CreateEdit() : std::make_unique<TFakeEdit>();
}
std::unique_ptr<TMemoControl> TToolHost::CreateMemo() {
  return Panel ? Factory.CreateMemo() : std::make_unique<TFakeMemo>();
}
std::unique_ptr<TButtonControl> TToolHost::CreateButton() {
  return Panel ? Factory.CreateButton() : std::make_unique<TFakeButton>();
}
std::unique_ptr<TCheckControl> TToolHost::CreateCheckBox() {
  return Panel ? Factory.CreateCheckBox() : std::make_unique<TFakeCheck>();
}
std::unique_ptr<TCheckControl> TToolHost::CreateRadioButton() {
  return Panel ? Factory.CreateRadioButton() : std::make_unique<TFakeCheck>();
}
std::unique_ptr<TListControl> TToolHost::CreateListBox() {
  return Panel ? Factory.CreateListBox() : std::make_unique<TFakeList>();
}
std::unique_ptr<TListControl> TToolHost::CreateComboBox() {
  return Panel ? Factory.CreateComboBox() : std::make_unique<TFakeList>();
}
std::unique_ptr<TPanelControl> TToolHost::CreatePanel() {
  return Panel ? Factory.CreatePanel() : std::make_unique<TFakePanel>();
}
std::unique_ptr<TControl> TToolHost::CreateTabControl() {
  return Panel ? Factory.CreateTabControl() : std::make_unique<TFakeControl>();
}
int TToolHost::ScrollBarWidth() const { return Panel ? QtScrollBarWidth() : 16; }
void TToolHost::ShowError(const std::string& message) { std::fprintf(stderr, "vellorin-tool: %s\n", message.c_str()); }
// Expand is set by TToolDocument and cleared in its destructor; while unset, the name comes back
// unchanged.
std::u16string TToolHost::HTMLExpandFilename(const std::u16string& name) const { return Expand ? Expand(name) : name; }

TScreen::TScreen(bool fixed, int width) {
  UseQtBitmapReader();  // BMP pictures are read as the program reads them
  if (fixed) {
    FFakeContext = std::make_unique<TFakeDocContext>();
    FHost = std::make_unique<TToolHost>(nullptr);
  } else {
    Application();
    FQtFonts = std::make_unique<TQtFontSystem>();
    FContext = std::make_unique<TDocContext>(FQtFonts.get());
    FPanel = std::make_unique<QWidget>();
    FPanel->setAttribute(Qt::WA_DontShowOnScreen);
    FPanel->resize(width, 100);
    FHost = std::make_unique<TToolHost>(FPanel.get());
  }
}

TScreen::~TScreen() {
  // Widgets made for documents are deleted from the event loop.
  if (FPanel) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TToolDocument::TToolDocument(TScreen& screen, const std::string& file)
    : Host(file), Images(screen.Context()), Document(&screen.Host(), screen.Context()) {
  Document.BitmapList = &Images;
  // The name is converted to UTF-8 for the builder host and back to UTF-16.
  Document.ExpandName = [this](const std::u16string& src) {
    return MultiByteToWide(CP_UTF8, Host.HTMLExpandFilename(WideToMultiByte(CP_UTF8, src)));
  };
  // The lambda captures this, so the destructor clears this copy before the document goes away.
  screen.Host().Expand = Document.ExpandName;
  FScreen = &screen;
  Document.SetFonts(u"Times New Roman", u"Courier New", DefFontSize, DefFontColor, DefHotSpotColor,
                    DefVisitedLinkColor, DefOverLinkColor, DefBackground, false, true, DEFAULT_CHARSET,
                    DefMarginHeight, DefMarginWidth);
}

TToolDocument::~TToolDocument() { FScreen->Host().Expand = nullptr; }

bool TToolDocument::Load(std::string& message, int width) {
  // Set before loading so the sheets' media blocks are tested against width; Styles may be null.
  if (Document.Styles) Document.Styles->SetMediaWidth(width);
  try {
    if (!LoadDocumentFile(Host.DocumentName, Document, &Host, Head)) {
      message = "cannot read " + Host.DocumentName;
      return false;
    }
  } catch (const std::exception& e) {
    message = Host.DocumentName + ": " + e.what();
    return false;
  }
  return true;
}

int TToolDocument::Layout(TCanvas& canvas, int width) {
  // The scroll width and cursor outputs are discarded.
  int scrollWidth = 0, curs = 0;
  return Document.DoLogic(canvas, 0, width, 0, 0, scrollWidth, curs);
}

}  // namespace tool
