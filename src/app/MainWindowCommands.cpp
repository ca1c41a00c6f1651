// The main window's commands around the viewer: the Edit menu (find, copy, select all), the
// right-click menu with its image commands, clicks on form controls, include directives,
// form results and the about window.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTime>
#include <filesystem>

#include "app/AboutForm2.h"
#include "app/FindDialog.h"
#include "app/ImageForm.h"
#include "app/MainWindow.h"
#include "app/SubmitForm.h"
#include "forms/FormControls.h"
#include "frameviewer/TFrameViewer.h"
#include "layout/TFloatingObj.h"
#include "platform/CodePage.h"
#include "platform/FileInFolder.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtClipboard.h"
#include "reader/HtmlUtils.h"

namespace app {

namespace {

using engine::LowerAscii;

// The destination of a link keeps its "#" and at most this many characters after it.
constexpr std::size_t MaxDestinationLength = 255;
// The right-clicked word stands this far right of the mouse, its bottom this far above it.
constexpr int WordHintDX = 20, WordHintDY = 15;
// An included file is read up to the reader's allowance for all includes of a document.
constexpr qint64 MaxIncludeFileBytes = qint64(16) << 20;

bool FileExists(const std::string& name) {
  const QFileInfo info(QFile::decodeName(name.c_str()));
  return info.exists() && !info.isDir();
}

// A box with the text and an OK button, no icon.
void PlainMessage(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, owner);
  box.setObjectName("MessageBox");
  box.exec();
}

}  // namespace

void TForm1::CreateViewerCommands() {
  connect(Edit1, &QMenu::aboutToShow, this, [this] { Edit1Click(); });
  // NB: "&Copy" shows the selection's state while the menu is open; closed, it stays
  // enabled, so that Ctrl+C works whenever something is selected (copying an empty
  // selection does nothing).
  connect(Edit1, &QMenu::aboutToHide, this, [this] { Copy1->setEnabled(true); });
  connect(Find1, &QAction::triggered, this, [this] { Find1Click(); });
  connect(Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
  connect(SelectAll1, &QAction::triggered, this, [this] { SelectAll1Click(); });
  connect(About1, &QAction::triggered, this, [this] { About1Click(); });

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  ViewImage = PopupMenu->addAction("&View Image");
  CopyImagetoclipboard = PopupMenu->addAction("&Copy image to clipboard");
  PopupMenu->addSeparator();
  OpenInNewWindow = PopupMenu->addAction("&Open in new window");
  OpenInNewWindow->setEnabled(false);
  connect(ViewImage, &QAction::triggered, this, [this] { ViewImageClick(); });
  connect(CopyImagetoclipboard, &QAction::triggered, this, [this] { CopyImagetoclipboardClick(); });
  connect(OpenInNewWindow, &QAction::triggered, this, [this] { OpenInNewWindowClick(); });

  using namespace engine;
  FrameViewer->SetOnRightClick(
      [this](THTMLViewer& sender, TRightClickParameters& parameters) { FrameViewerRightClick(sender, parameters); });
  FrameViewer->SetOnObjectClick([this](THTMLViewer& sender, TFormControlObj& obj, const std::string& onClick) {
    FrameViewerObjectClick(sender, obj, onClick);
  });
  FrameViewer->SetOnInclude([this](THTMLViewer*, const std::string& command, const std::vector<std::string>& params,
                                   std::string& text) { FrameViewerInclude(command, params, text); });
  FrameViewer->SetOnFormSubmit([this](THTMLViewer&, const std::string& action, const std::string& target,
                                      const std::string& encType, const std::string& method,
                                      std::vector<std::string> results) {
    SubmitEvent(action, target, encType, method, results);
  });
}

// ---- Edit menu ----

void TForm1::Edit1Click() {
  Copy1->setEnabled(FrameViewer->GetSelLength() != 0);
  const bool document = FrameViewer->GetActiveViewer() != nullptr && !FrameViewer->GetCurrentFile().empty();
  SelectAll1->setEnabled(document);
  Find1->setEnabled(document);
}

void TForm1::Find1Click() {
  if (!FindDialog) {
    FindDialog = new TFindDialog(this);
    FindDialog->OnFind = [this](TFindDialog&) { FindDialogFind(); };
  }
  FindDialog->show();
  FindDialog->raise();
  FindDialog->activateWindow();
}

void TForm1::FindDialogFind() {
  const std::u16string text = FindDialog->FindText();
  if (FrameViewer->FindEx(text, FindDialog->MatchCase(), !FindDialog->Down())) return;
  QMessageBox box(QMessageBox::Information, "Information",
                  "No further occurances of \"" + QString::fromStdU16String(text) + "\"", QMessageBox::Ok,
                  FindDialog);
  box.setObjectName("NotFoundBox");
  box.exec();
}

void TForm1::Copy1Click() {
  if (FrameViewer->GetSelLength() != 0) FrameViewer->CopyToClipboard();
}

void TForm1::SelectAll1Click() { FrameViewer->SelectAll(); }

// ---- Right-click menu ----

void TForm1::FrameViewerRightClick(engine::THTMLViewer& Sender, engine::TRightClickParameters& Parameters) {
  FoundObject = Parameters.Image;
  FFoundPicture = engine::TBitmap();
  if (FoundObject)
    if (const engine::TBitmap* picture = FoundObject->GetBitmap()) FFoundPicture = *picture;
  ViewImage->setEnabled(!FFoundPicture.Empty());
  CopyImagetoclipboard->setEnabled(!FFoundPicture.Empty());

  if (!Parameters.URL.empty()) {
    std::string file = Parameters.URL, destination;
    if (const std::size_t hash = file.find('#'); hash != std::string::npos) {
      destination = file.substr(hash, MaxDestinationLength + 1);
      file.erase(hash);
    }
    file = file.empty() ? Sender.CurrentFile() : Sender.HTMLExpandFilename(file);
    NewWindowFile = file + destination;
    OpenInNewWindow->setEnabled(FileExists(file));
  } else {
    OpenInNewWindow->setEnabled(false);
  }

  const QPoint mouse = QCursor::pos();
  if (!Parameters.ClickWord.empty()) {
    auto* hint = new QLabel(QString::fromStdU16String(Parameters.ClickWord), this,
                            Qt::ToolTip | Qt::FramelessWindowHint);
    hint->setObjectName("ClickWordHint");
    hint->setAttribute(Qt::WA_DeleteOnClose);
    hint->setAutoFillBackground(true);
    QPalette p = hint->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 204));
    p.setColor(QPalette::WindowText, Qt::black);
    hint->setPalette(p);
    hint->setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(hint->font());
    const QSize size(metrics.horizontalAdvance(hint->text()) + 10, metrics.height() + 4);
    hint->setGeometry(QRect(QPoint(mouse.x() + WordHintDX, mouse.y() - WordHintDY - size.height()), size));
    hint->show();
    ClickWordHint = hint;
  }
  PopupMenu->exec(mouse);
  if (ClickWordHint) {
    ClickWordHint->close();
    ClickWordHint = nullptr;
  }
}

void TForm1::ViewImageClick() {
  if (FFoundPicture.Empty()) return;
  auto* form = new TImageForm(this);
  form->SetBitmap(engine::ToQImage(FFoundPicture));
  form->setWindowTitle(QString());
  form->show();
}

void TForm1::CopyImagetoclipboardClick() {
  if (!FFoundPicture.Empty()) engine::QtClipboard().Assign(FFoundPicture);
}

// ---- Events of the document ----

void TForm1::FrameViewerObjectClick(engine::THTMLViewer&, engine::TFormControlObj& Obj, const std::string& OnClick) {
  auto text = [&Obj](const std::string& bytes) {
    return QString::fromStdU16String(engine::MultiByteToWide(Obj.CodePage, bytes));
  };
  if (OnClick == "display") {
    if (auto* box = dynamic_cast<engine::TCheckBoxFormControlObj*>(&Obj))
      PlainMessage(this, text(Obj.Value) + " is " + (box->Checked() ? "checked" : "unchecked"));
    else if (dynamic_cast<engine::TRadioButtonFormControlObj*>(&Obj))
      PlainMessage(this, text(Obj.Value) + " is checked");
    return;
  }
  if (!OnClick.empty()) PlainMessage(this, text(OnClick));
}

void TForm1::FrameViewerInclude(const std::string& Command, const std::vector<std::string>& Params,
                                std::string& IString) {
  const std::string command = LowerAscii(Command);
  const QLocale locale = QLocale::system();
  if (command == "date") {
    IString = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  } else if (command == "time") {
    IString = locale.toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
  } else if (command == "include") {
    if (Params.empty() || LowerAscii(Params.front()).find("file=") == std::string::npos) return;
    // The parameter is expected to start with "file=": the name follows it. A page only
    // includes files of the program's folder: a name that is absolute, climbs out with ".."
    // or leads out through a link inserts nothing, so a downloaded page cannot show (and then
    // copy or print) any other file of the user.
    const std::string name = Params.front().size() > 5 ? Params.front().substr(5) : std::string();
    const std::filesystem::path path = engine::FileInFolder(FProgramDir, name);
    if (path.empty()) return;
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.read(MaxIncludeFileBytes);
    IString.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
}

TSubmitForm* TForm1::GetSubmitForm() {
  if (!SubmitForm) SubmitForm = new TSubmitForm(this);
  return SubmitForm;
}

void TForm1::SubmitEvent(const std::string& Action, const std::string&, const std::string&, const std::string& Method,
                         const std::vector<std::string>& Results) {
  TSubmitForm* form = GetSubmitForm();
  form->ShowResults(Action, Method, Results);
  form->show();
  form->raise();
}

void TForm1::About1Click() {
  auto* about = new TAboutForm2(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
}

}  // namespace app
