// Meta refresh: documents that ask to be reloaded, or replaced by another document, after a
// delay. A frame follows what its viewer reports after a load; a frameset document reports
// to the frameset it is read into. Each keeps a one-shot timer of its own, so frames refresh
// independently; unloading, a new load and destruction end a pending refresh.

#include <QTimer>
#include <filesystem>
#include <functional>

#include "builder/MetaRefresh.h"
#include "frameviewer/FrameNames.h"
#include "frameviewer/TFrameSet.h"
#include "frameviewer/TFrameViewer.h"
#include "reader/Charsets.h"
#include "reader/HtmlUtils.h"
#include "reader/UrlSubs.h"

namespace engine {

namespace {

// Whether the file part of a name (without "#dest") is an existing file.
bool FileExists(const std::string& name) {
  std::string file, dest;
  SplitURL(name, file, dest);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// Starts (or restarts) a one-shot timer owned by w that calls tick after Delay seconds; false,
// leaving no timer running, when the delay does not fit a timer.
bool StartTimer(QWidget* w, QTimer*& timer, int Delay, std::function<void()> tick) {
  int ms = 0;
  if (!RefreshInterval(Delay, ms)) {
    if (timer) timer->stop();
    return false;
  }
  if (!timer) {
    timer = new QTimer(w);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, w, std::move(tick));
  }
  timer->setInterval(ms);
  timer->start();
  return true;
}

// NB: a load asked for while the control is busy (printing, or a load that lets events in)
// would be refused; the refresh tries again a second later instead of being lost.
constexpr int BusyRetryMs = 1000;

}  // namespace

// ---------------------------------------------------------------------------------------------
// A frame's document

void TfvFrame::RefreshEvent(THTMLViewer& Sender, int Delay, const std::string& URL) {
  TFrameViewer& fv = FrameViewer();
  if (!fv.HasOption(fvMetaRefresh)) return;
  // NB: the address is the reporting document's: during a load the frame viewer's active
  // viewer may still be the previous document's, in another folder.
  NextFile = URL.empty() ? Source : Sender.HTMLExpandFilename(URL);
  if (!FileExists(NextFile) && !fv.RequestEvent()) return;
  StartTimer(this, RefreshTimer, Delay, [this] { RefreshTimerTimer(); });
}

void TfvFrame::RefreshTimerTimer() {
  if (RefreshTimer) RefreshTimer->stop();
  if (Unloaded) return;
  TFrameViewer& fv = FrameViewer();
  if (fv.Processing()) {
    RefreshTimer->start(BusyRetryMs);
    return;
  }
  // NB: the load may free this frame (its frameset leaves the history): nothing of it is used
  // afterwards, and the name is a copy.
  const std::string next = NextFile;
  if (MasterSet->Viewers.size() == 1) {
    // An ordinary page: the same document is reloaded in place (position kept, no history);
    // another becomes the control's new document, which may be a frameset.
    if (SameName(next, MasterSet->FCurrentFile)) fv.Reload();
    else fv.LoadFromFileInternal(next);
  } else {
    std::string file, dest;
    SplitURL(next, file, dest);
    frLoadFromFile(file, dest, true, true);
  }
}

void TfvFrame::StopRefreshTimer() {
  if (RefreshTimer) RefreshTimer->stop();
}

// ---------------------------------------------------------------------------------------------
// A frameset document

TMetaType TSubFrameSet::MetaHandler() {
  return [this](const std::string& HttpEq, const std::string& Name, const std::string& Content) {
    HandleMeta(HttpEq, Name, Content);
  };
}

void TSubFrameSet::HandleMeta(const std::string& HttpEq, const std::string& Name, const std::string& Content) {
  const std::string eq = LowerAscii(HttpEq);
  if (eq == "content-type") {
    int charSet = 0;
    if (FindCharsetKey(Content, charSet)) LocalCharSet = charSet == CharsetEucJp ? CharsetShiftJis : charSet;
  }
  TFrameViewer& fv = FrameViewer();
  if (fv.FOnMeta) fv.FOnMeta(nullptr, HttpEq, Name, Content);
  if (!fv.HasOption(fvMetaRefresh) || eq != "refresh") return;
  int delay = 0;
  bool hasURL = false;
  std::string url;
  if (!ReadMetaRefresh(Content, delay, hasURL, url)) return;
  if (!hasURL) {
    auto* frame = dynamic_cast<TfvFrame*>(parentWidget());
    url = frame ? frame->Source : std::string();
  }
  FRefreshURL = url;
  FRefreshDelay = delay;
}

void TSubFrameSet::SetRefreshTimer() {
  std::string name = HTMLToDos(FRefreshURL);
  // NB: a relative address is the frameset document's neighbour (as its frames' sources are),
  // not a name in whatever folder the program runs in.
  if (!name.empty() && !name.starts_with("/") && !FrameViewer().RequestEvent()) {
    auto* frame = dynamic_cast<TfvFrame*>(parentWidget());
    const std::string document = frame ? frame->Source : MasterSet->FCurrentFile;
    if (FBase.empty()) name = FolderOf(document) + name;
    else if (!SameName(FBase, "DosPath")) name = FolderOf(HTMLToDos(FBase)) + name;
    name = FullFileName(name);
  }
  NextFile = name;
  if (!FileExists(NextFile)) return;
  StartTimer(this, RefreshTimer, FRefreshDelay, [this] { RefreshTimerTimer(); });
}

void TSubFrameSet::RefreshTimerTimer() {
  if (RefreshTimer) RefreshTimer->stop();
  if (Unloaded) return;
  if (FrameViewer().Processing()) {
    RefreshTimer->start(BusyRetryMs);
    return;
  }
  auto* frame = dynamic_cast<TfvFrame*>(parentWidget());
  if (!frame) return;
  std::string file, dest;
  SplitURL(NextFile, file, dest);
  frame->frLoadFromFile(file, dest, true, true);
}

void TSubFrameSet::StopRefreshTimer() {
  if (RefreshTimer) RefreshTimer->stop();
}

void TFrameSet::RefreshTimerTimer() {
  if (RefreshTimer) RefreshTimer->stop();
  TFrameViewer& fv = FrameViewer();
  if (fv.CurFrameSet() != this) return;
  if (fv.Processing()) {
    RefreshTimer->start(BusyRetryMs);
    return;
  }
  const std::string next = NextFile;
  fv.LoadFromFileInternal(next);
}

}  // namespace engine
