// The main window around its frame viewer: which clicked links it handles itself, the link
// under the mouse in the status panel, documents for a new window, dropped files, the
// history buttons and menu states, the progress bar and the title tool-tip.

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "app/LinkLauncher.h"
#include "app/MainWindow.h"
#include "frameviewer/TFrameViewer.h"
#include "viewer/TTitleHint.h"

namespace app {

namespace {

// Link texts longer than this are cut before they are looked at.
constexpr std::size_t kMaxLink = 255;
// The link form that swaps the display of two elements instead of loading anything.
constexpr char kExpandPrefix[] = "IDEXPAND_";

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool FileExists(const std::string& name) {
  const QFileInfo info(QFile::decodeName(name.c_str()));
  return info.exists() && !info.isDir();
}

// A link that names a local file: no scheme, a drive letter, or a "file:" address.
bool IsFileLink(const std::string& url) {
  const auto colon = url.find(':');
  return colon == std::string::npos || colon <= 1 || Upper(url).find("FILE:") != std::string::npos;
}

// The extension of a file name, upper-cased, with its dot, at most five characters.
std::string UpperExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Upper(name.substr(dot, 5));
}

}  // namespace

void TForm1::ConnectFrameViewer() {
  FLauncher = std::make_unique<TLinkLauncher>();
  FHintWindow = std::make_unique<engine::TTitleHint>();
  using namespace engine;
  FrameViewer->OnHotSpotTargetClick = [this](TFVBase& s, const std::string& t, const std::string& u, bool& h) {
    HotSpotTargetClick(s, t, u, h);
  };
  FrameViewer->OnHotSpotTargetCovered = [this](THTMLViewer& s, const std::string& t, const std::string& u) {
    HotspotTargetChange(s, t, u);
  };
  FrameViewer->OnBlankWindowRequest = [this](TFVBase& s, const std::string& t, const std::string& u) {
    WindowRequest(s, t, u);
  };
  FrameViewer->OnHistoryChange = [this](TFVBase& s) { HistoryChange(s); };
  FrameViewer->OnProcessing = [this](QWidget& s, bool on) { ProcessingHandler(s, on); };
  FrameViewer->SetOnProgress([this](THTMLViewer& s, TProgressStage st, int p) { FrameViewerProgress(s, st, p); });
  FrameViewer->OnMouseMove = [this](QWidget& s, unsigned sh, int x, int y) { FrameViewerMouseMove(s, sh, x, y); };
  FrameViewer->SetOnSoundRequest(
      [this](THTMLViewer* s, const std::string& src, int loop, bool t) { SoundRequest(s, src, loop, t); });
  connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
  connect(FwdButton, &QPushButton::clicked, this, [this] { FwdButtonClick(); });
  connect(ReloadButton, &QPushButton::clicked, this, [this] { ReloadClick(); });
  BackButton->setEnabled(false);
  FwdButton->setEnabled(false);
}

void TForm1::DisconnectFrameViewer() {
  if (!FrameViewer) return;
  FrameViewer->OnHotSpotTargetClick = nullptr;
  FrameViewer->OnHotSpotTargetCovered = nullptr;
  FrameViewer->OnBlankWindowRequest = nullptr;
  FrameViewer->OnHistoryChange = nullptr;
  FrameViewer->OnProcessing = nullptr;
  FrameViewer->SetOnProgress(nullptr);
  FrameViewer->OnMouseMove = nullptr;
  FrameViewer->SetOnSoundRequest(nullptr);
}

void TForm1::SetLauncher(std::unique_ptr<TLinkLauncher> launcher) {
  if (launcher) FLauncher = std::move(launcher);
}

// ---------------------------------------------------------------------------------------------
// Clicked links

void TForm1::HotSpotTargetClick(engine::TFVBase&, const std::string&, const std::string& URL, bool& Handled) {
  Handled = false;
  const std::string upper = Upper(URL);

  if (upper.starts_with(kExpandPrefix)) {
    // Swaps which of base + "Plus" and base + "Minus" is shown.
    if (engine::THTMLViewer* v = FrameViewer->GetActiveViewer()) {
      const std::string base = URL.substr(sizeof kExpandPrefix - 1);
      for (const std::string& id : {base + "Plus", base + "Minus"}) v->SetIDDisplay(id, !v->IDDisplay(id));
      v->Reformat();
    }
    Handled = true;
    return;
  }

  if (IsFileLink(URL)) {
    const std::string s = URL.substr(0, kMaxLink);
    std::string name = s, params;
    if (const auto space = s.find(' '); space != std::string::npos) {
      name = s.substr(0, space);
      params = s.substr(space + 1);
    } else if (const auto query = s.find('?'); query != std::string::npos) {
      name = s.substr(0, query);
      params = s.substr(query + 1);
    }
    const std::string file = FrameViewer->HTMLExpandFilename(name);
    const std::string ext = UpperExtension(file);
    if (ext == ".WAV") {
      Handled = true;  // sounds are not played
    } else if (ext == ".EXE") {
      Handled = true;
      // NB: a page never starts a program on its own: the user is asked first, and a program
      // that is not there is not asked about.
      if (FileExists(file) && FLauncher->ConfirmProgram(this, file, params))
        FLauncher->StartProgram(file, QProcess::splitCommand(QString::fromLocal8Bit(params.c_str())));
    } else if (ext == ".MID" || ext == ".AVI") {
      Handled = true;
      if (FileExists(file)) FLauncher->OpenFile(file);
    }
    Edit2->setText(QString::fromStdString(URL));
    return;
  }

  if (upper.find("MAILTO:") != std::string::npos || upper.find("HTTP://") != std::string::npos) {
    // NB: only a real web or mail address leaves the program; a local link that merely
    // mentions one (in its query) stays with the frame viewer.
    const QUrl url(QString::fromStdString(URL));
    if (TLinkLauncher::IsWebOrMail(url)) {
      FLauncher->OpenUrl(url);
      Handled = true;
      return;
    }
  }
  Edit2->setText(QString::fromStdString(URL));
}

void TForm1::HotspotTargetChange(engine::THTMLViewer&, const std::string& Target, const std::string& URL) {
  if (URL.empty()) SetPanel2Caption("");
  else if (!Target.empty())
    SetPanel2Caption(QString::fromStdString("Target: " + Target + "  URL: " + URL));
  else
    SetPanel2Caption(QString::fromStdString("URL: " + URL));
}

void TForm1::WindowRequest(engine::TFVBase&, const std::string&, const std::string& URL) {
  const std::string s = URL.substr(0, kMaxLink);
  const auto hash = s.find('#');
  const std::string dest = hash == std::string::npos ? std::string() : s.substr(hash);
  const std::string file = FrameViewer->HTMLExpandFilename(s.substr(0, hash));
  if (FileExists(file)) StartNewInstance(file + dest);
}

void TForm1::OpenInNewWindowClick() { StartNewInstance(NewWindowFile); }

void TForm1::StartNewInstance(const std::string& Param) {
  const QString self = QCoreApplication::applicationFilePath();
  FLauncher->StartProgram(QFile::encodeName(self).toStdString(), {QString::fromLocal8Bit(Param.c_str())});
}

// ---------------------------------------------------------------------------------------------
// Dropped files

void TForm1::DropFiles(const std::vector<std::string>& Files) {
  if (!Files.empty()) FrameViewer->LoadFromFile(Files.front());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  else QMainWindow::dragEnterEvent(event);
}

void TForm1::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  if (files.empty()) {
    QMainWindow::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  DropFiles(files);
}

// ---------------------------------------------------------------------------------------------
// History buttons and the busy state

void TForm1::HistoryChange(engine::TFVBase&) {
  FwdButton->setEnabled(FrameViewer->GetFwdButtonEnabled());
  BackButton->setEnabled(FrameViewer->GetBackButtonEnabled());
  FrameViewer->SetFocus();
}

void TForm1::BackButtonClick() { FrameViewer->GoBack(); }

void TForm1::FwdButtonClick() { FrameViewer->GoFwd(); }

void TForm1::ReloadClick() {
  ReloadButton->setEnabled(false);
  FrameViewer->Reload();
  ReloadButton->setEnabled(!FrameViewer->GetCurrentFile().empty());
  FrameViewer->SetFocus();
}

void TForm1::ProcessingHandler(QWidget&, bool ProcessingOn) {
  if (ProcessingOn) {
    for (QPushButton* b : {FwdButton, BackButton, ReloadButton}) b->setEnabled(false);
    for (QAction* a : {Print1, Find1, SelectAll1}) a->setEnabled(false);
    CloseAll();
    return;
  }
  FwdButton->setEnabled(FrameViewer->GetFwdButtonEnabled());
  BackButton->setEnabled(FrameViewer->GetBackButtonEnabled());
  const bool hasFile = !FrameViewer->GetCurrentFile().empty();
  ReloadButton->setEnabled(hasFile);
  const bool commands = hasFile && FrameViewer->GetActiveViewer() != nullptr;
  for (QAction* a : {Print1, Find1, SelectAll1}) a->setEnabled(commands);
}

void TForm1::FrameViewerProgress(engine::THTMLViewer&, engine::TProgressStage Stage, int PercentDone) {
  ProgressBar->setValue(PercentDone);
  if (Stage == engine::TProgressStage::psStarting) ProgressBar->show();
  else if (Stage == engine::TProgressStage::psEnding) ProgressBar->hide();
  ProgressBar->repaint();
}

// ---------------------------------------------------------------------------------------------
// Title tool-tips

void TForm1::FrameViewerMouseMove(QWidget& Sender, unsigned, int, int) {
  // Only while this window really has the focus, and only over a viewer.
  const QWidget* focused = focusWidget();
  if (!focused || !focused->hasFocus()) return;
  auto* viewer = dynamic_cast<engine::THTMLViewer*>(&Sender);
  if (!viewer) return;
  FHintWindow->MouseMove(*viewer);
}

void TForm1::Timer1Timer() { FHintWindow->TimerTick(); }

void TForm1::CloseAll() { FHintWindow->CloseAll(); }

}  // namespace app
