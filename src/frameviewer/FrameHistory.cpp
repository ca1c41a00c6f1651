// Going back and forward: the whole control's history of documents, each frame's own history
// of the documents its links loaded, and the order in which the user took those steps.

#include <exception>

#include "frameviewer/TFrameSet.h"
#include "frameviewer/TFrameViewer.h"

namespace engine {

namespace {

int Count(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }

// The position of a frameset's first child when it is a viewer (0 otherwise).
int FirstViewerPosition(TFrameSet& Set) {
  if (Set.List.empty()) return 0;
  auto* frame = dynamic_cast<TfvFrame*>(Set.List.front());
  return frame && frame->Viewer ? frame->Viewer->Position() : 0;
}

// The frame whose viewer is the frameset's first viewer.
TfvFrame* FrameOfFirstViewer(TFrameSet& Set) {
  if (Set.Viewers.empty()) return nullptr;
  return dynamic_cast<TfvFrame*>(Set.Viewers.front()->parentWidget());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The whole control

void TFrameViewer::SetHistoryIndex(int Value) {
  if (Value == FHistoryIndex || Value < 0 || Value >= Count(FHistory) || Processing()) return;
  const auto cur = static_cast<std::size_t>(FHistoryIndex);
  // The entry being left remembers the title and where its reader was.
  if (!FCurFrameSet->FCurrentFile.empty() && cur < FHistory.size()) {
    FTitleHistory[cur] = FCurFrameSet->FTitle;
    FPosition[cur] = FirstViewerPosition(*FCurFrameSet);
  }
  const auto i = static_cast<std::size_t>(Value);
  TFrameSet* fs = FHistoryFrameSets[i];
  if (fs && fs != FCurFrameSet) {
    TFrameSet* old = FCurFrameSet;
    FCurFrameSet = fs;
    // A new size makes the frameset divide itself again: this control may have been resized.
    fs->OldWidth = fs->OldHeight = -1;
    fs->setGeometry(rect());
    fs->lower();
    fs->ReloadFiles(fs->Viewers.size() == 1 ? FPosition[i] : -1);
    setUpdatesEnabled(false);
    fs->show();
    fs->raise();
    fs->CalcSizes();
    setUpdatesEnabled(true);
    fs->update();
    old->UnloadFiles();
    // NB: the frameset left stays alive, hidden: the history still refers to it.
    old->hide();
    fs->UpdateFrameList();
  } else if (fs == FCurFrameSet) {
    if (TfvFrame* frame = FrameOfFirstViewer(*fs)) frame->ReloadFile(FHistory[i], FPosition[i]);
  }
  FHistoryIndex = Value;
  RaiseHistoryChange();
  CheckVisitedLinks();
}

bool TFrameViewer::GetBackButtonEnabled() const {
  if (FHistoryIndex <= Count(FHistory) - 2) return true;
  for (TfvFrame* f : FCurFrameSet->Frames)
    if (f->frHistoryIndex <= Count(f->frHistory) - 2) return true;
  return false;
}

bool TFrameViewer::GetFwdButtonEnabled() const {
  if (FHistoryIndex > 0) return true;
  for (TfvFrame* f : FCurFrameSet->Frames)
    if (f->frHistoryIndex > 0) return true;
  return false;
}

void TFrameViewer::GoBack() {
  // The frame whose current step is the latest the user took goes back first.
  TfvFrame* chosen = nullptr;
  int latest = 0;
  for (TfvFrame* f : FCurFrameSet->Frames) {
    if (f->frHistoryIndex > Count(f->frHistory) - 2) continue;
    const int seq = f->frPositionHistory[static_cast<std::size_t>(f->frHistoryIndex)]->Seq;
    if (!chosen || seq > latest) {
      chosen = f;
      latest = seq;
    }
  }
  if (chosen) chosen->frSetHistoryIndex(chosen->frHistoryIndex + 1);
  else SetHistoryIndex(FHistoryIndex + 1);
  if (FOnSoundRequest) FOnSoundRequest(nullptr, "", 0, true);
}

void TFrameViewer::GoFwd() {
  // The frame whose next step is the earliest the user took goes forward first.
  // NB: no sequence number is too large to count: the steps keep their order however many
  // pages a long session went through.
  TfvFrame* chosen = nullptr;
  int oldest = 0;
  for (TfvFrame* f : FCurFrameSet->Frames) {
    if (f->frHistoryIndex < 1) continue;
    const int seq = f->frPositionHistory[static_cast<std::size_t>(f->frHistoryIndex - 1)]->Seq;
    if (!chosen || seq < oldest) {
      chosen = f;
      oldest = seq;
    }
  }
  if (chosen) chosen->frSetHistoryIndex(chosen->frHistoryIndex - 1);
  else SetHistoryIndex(FHistoryIndex - 1);
  if (FOnSoundRequest) FOnSoundRequest(nullptr, "", 0, true);
}

// ---------------------------------------------------------------------------------------------
// One frame

void TfvFrame::frSetHistoryIndex(int Value) {
  if (Value == frHistoryIndex || Value < 0 || Value >= static_cast<int>(frHistory.size())) return;
  TFrameViewer& fv = FrameViewer();
  // A refresh the page left asked for does not follow the user back or forward.
  StopRefreshTimer();
  TfvPositionObj& leaving = *frPositionHistory[static_cast<std::size_t>(frHistoryIndex)];
  if (Viewer) {
    leaving.Pos = Viewer->Position();
    leaving.FormData = std::make_unique<TFormData>(Viewer->GetFormData());
  } else if (FrameSet) {
    // The nested frameset is put away, not destroyed: the history refers to it.
    FrameSet->UnloadFiles();
    FrameSet->ClearFrameNames();
    FrameSet->hide();
    FrameSet = nullptr;
  }
  const auto i = static_cast<std::size_t>(Value);
  TfvPositionObj& entry = *frPositionHistory[i];
  if (TSubFrameSet* set = frHistoryFrameSets[i]) {
    FrameSet = set;
    SetBevel(0);
    set->setGeometry(contentsRect());
    set->show();
    set->ReloadFiles(-1);
    set->AddFrameNames();
    DropViewer();
  } else {
    const bool fresh = Viewer == nullptr;
    if (fresh) {
      CreateViewer();
      SetBevel(MasterSet->BorderSize);
      Viewer->setGeometry(contentsRect());
    }
    // NB: a viewer just created is empty, so it loads even when Source names its document.
    if (fresh || Source != frHistory[i]) {
      try {
        if (fresh) Source.clear();  // the frame's last source was the nested frameset's document
        frLoadFromFile(frHistory[i], "", false, false);
      } catch (const std::exception&) {
        ShowErrorPage(frHistory[i]);
      }
      if (entry.FormData) Viewer->SetFormData(*entry.FormData);
      entry.FormData.reset();
    }
    Viewer->SetPosition(entry.Pos);
  }
  Source = frHistory[i];
  frHistoryIndex = Value;
  MasterSet->UpdateFrameList();
  if (fv.OnHistoryChange) fv.OnHistoryChange(fv);
  fv.CheckVisitedLinks();
}

void TfvFrame::ReloadFile(const std::string& FName, int APosition) {
  if (!Viewer) return;
  if (!FName.empty() && FName != Source) {
    // The entry names the document the only viewer showed before a link replaced it there.
    try {
      frLoadFromFile(FName, "", false, false);
    } catch (const std::exception&) {
      ShowErrorPage(FName);
    }
    MasterSet->FCurrentFile = Source;
    MasterSet->FTitle = Viewer->Title();
    MasterSet->FBase = Viewer->Base();
    MasterSet->FBaseTarget = Viewer->BaseTarget();
  }
  Viewer->SetPosition(APosition);
}

}  // namespace engine
