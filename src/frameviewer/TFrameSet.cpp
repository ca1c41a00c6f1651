// Framesets and frames: building the panel tree from a frameset document, dividing the space,
// borders and dragging them, and frames loading their documents.

#include "frameviewer/TFrameSet.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <numeric>

#include "frameviewer/FrameDims.h"
#include "frameviewer/FrameNames.h"
#include "frameviewer/TFrameViewer.h"
#include "platform/MulDiv.h"
#include "reader/HtmlUtils.h"
#include "reader/TAttribute.h"
#include "reader/UrlSubs.h"

namespace engine {

using enum Symb;

namespace {

// Numbers the steps of all frames' histories in the order they happened.
int Sequence = 10;

// Returns the suffix from the last dot onward, dot included and lowercased, so "a/B.GIF" gives
// ".gif". It returns empty when there is no dot or when the last dot lies before the last '/', as
// in "dir.v2/readme". Only '/' counts as a separator here.
std::string Extension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerAscii(name.substr(dot));
}

// Resolves the sources of the frames a frameset document just described, against the
// document's base address.
void ResolveTree(TSubFrameSet& set, const std::string& base) {
  // Recurses only into sub-framesets nested in this document, so frames at any depth of the parsed
  // frameset resolve against the same base. A frame's own nested FrameSet is not visited, since it
  // is parsed later when that frame loads.
  for (TFrameBase* child : set.List) {
    if (auto* f = dynamic_cast<TfvFrame*>(child)) f->ResolveSource(base);
    else if (auto* s = dynamic_cast<TSubFrameSet*>(child)) ResolveTree(*s, base);
  }
}

}  // namespace

// Decides by extension alone and ignores case, so "PIC.JPEG" counts as an image whatever the file
// holds.
bool IsImageName(const std::string& Name) {
  const std::string e = Extension(Name);
  return e == ".gif" || e == ".jpg" || e == ".jpeg" || e == ".bmp" || e == ".png";
}

// Only a ".txt" suffix, in any case, makes a name plain text.
bool IsTextName(const std::string& Name) { return Extension(Name) == ".txt"; }

// ---------------------------------------------------------------------------------------------
// TFrameBase

TFrameBase::TFrameBase(QWidget* AOwner, TFrameSet* Master, TSubFrameSet* Owner)
    : QFrame(AOwner), MasterSet(Master), LOwner(Owner) {
  // Tracking delivers moves with no button held, which the sets need to show the split cursor
  // while the pointer hovers over a boundary.
  setMouseTracking(true);
  // A panel takes its owner's character set; the master takes its own from the viewer in
  // TFrameSet's constructor.
  if (Owner) LocalCharSet = Owner->LocalCharSet;
}

// Requires a non-null MasterSet whose FrameViewerOwner is set; every panel reaches the control
// through the master.
TFrameViewer& TFrameBase::FrameViewer() const { return *MasterSet->FrameViewerOwner; }

// A positive width gives a sunken panel of that line width; zero or less removes the frame, so
// contentsRect() becomes the whole widget.
void TFrameBase::SetBevel(int Width) {
  if (Width > 0) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Width);
  } else {
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
  }
}

// The base hooks ignore everything; TfvFrame and TSubFrameSet override them to pass events toward
// the set that owns the boundaries.
void TFrameBase::FVMouseDown(QWidget*, Qt::MouseButton, int, int) {}
void TFrameBase::FVMouseMove(QWidget*, int, int) {}
void TFrameBase::FVMouseUp(QWidget*, Qt::MouseButton, int, int) {}

// Qt events become FV* calls in this widget's own coordinates; each override that passes them
// upward converts them to the receiver's coordinates.
void TFrameBase::mousePressEvent(QMouseEvent* e) {
  FVMouseDown(this, e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}
void TFrameBase::mouseMoveEvent(QMouseEvent* e) {
  FVMouseMove(this, e->position().toPoint().x(), e->position().toPoint().y());
}
void TFrameBase::mouseReleaseEvent(QMouseEvent* e) {
  FVMouseUp(this, e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

// ---------------------------------------------------------------------------------------------
// TfvFrame

// The boundary handling comes first: the control's handler may load a document that
// replaces this frame.
void TfvFrame::mousePressEvent(QMouseEvent* e) {
  // Sampled before the boundary handling runs, so the control's handler is called only for a frame
  // that was empty when the button went down. It is called only when ButtonOf yields a button.
  const bool empty = IsEmpty();
  TFrameBase::mousePressEvent(e);
  TMouseButton b;
  if (empty && ButtonOf(e->button(), b)) {
    const QPoint p = e->position().toPoint();
    FrameViewer().DoMouseDown(*this, b, ShiftOf(e->modifiers()), p.x(), p.y());
  }
}
// Moves over an empty frame reach the control whatever button is held.
void TfvFrame::mouseMoveEvent(QMouseEvent* e) {
  const bool empty = IsEmpty();
  TFrameBase::mouseMoveEvent(e);
  if (empty) {
    const QPoint p = e->position().toPoint();
    FrameViewer().DoMouseMove(*this, ShiftOf(e->modifiers()), p.x(), p.y());
  }
}
// Same order as the press: boundary handling first, then the control's handler for a frame that
// was empty beforehand.
void TfvFrame::mouseReleaseEvent(QMouseEvent* e) {
  const bool empty = IsEmpty();
  TFrameBase::mouseReleaseEvent(e);
  TMouseButton b;
  if (empty && ButtonOf(e->button(), b)) {
    const QPoint p = e->position().toPoint();
    FrameViewer().DoMouseUp(*this, b, ShiftOf(e->modifiers()), p.x(), p.y());
  }
}

// The frame's widget parent and its logical owner are both the enclosing set. Margins start from
// the control's values and are overridden by MARGINWIDTH and MARGINHEIGHT. SourcePath is the
// folder that relative sources fall back to.
TfvFrame::TfvFrame(TSubFrameSet* Owner, TAttributeList* L, TFrameSet* Master, const std::string& Path)
    : TFrameBase(Owner, Master, Owner), SourcePath(Path) {
  SetBevel(Owner->BorderSize);
  frMarginWidth = FrameViewer().MarginWidth();
  frMarginHeight = FrameViewer().MarginHeight();
  // Filler frames and single-document frames are built without attributes and keep these defaults.
  if (!L) return;
  for (const auto& a : *L) {
    switch (a->Which) {
      case NameSy:
        WinName = a->Name;
        // Names are stored uppercased, and try_emplace keeps the first frame registered, so a
        // later frame with the same name cannot be found by that name.
        if (!WinName.empty()) Master->FrameNames.try_emplace(UpperAscii(WinName), this);
        break;
      case SrcSy: {
        // The fragment is split off with its '#': "page.htm#top" gives RawSource "page.htm" and
        // Destination "#top".
        std::string s = TrimmedName(a->Name);
        const auto h = s.find('#');
        if (h != std::string::npos) {
          Destination = s.substr(h);
          s.erase(h);
        }
        RawSource = s;
        break;
      }
      case NoResizeSy: NoResize = true; break;
      case ScrollingSy:
        // Only "NO", in any case, turns scrolling off; any other value leaves the viewer's scroll
        // bars alone.
        if (UpperAscii(a->Name) == "NO") NoScroll = true;
        break;
      case MarginWidthSy: frMarginWidth = a->Value; break;
      case MarginHeightSy: frMarginHeight = a->Value; break;
      default: break;
    }
  }
}

// The name entry is erased only when it maps to this frame, so an earlier frame holding the same
// name keeps its entry.
TfvFrame::~TfvFrame() {
  if (MasterSet) {
    const auto it = MasterSet->FrameNames.find(UpperAscii(WinName));
    if (it != MasterSet->FrameNames.end() && it->second == this) MasterSet->FrameNames.erase(it);
    MasterSet->RemoveFrame(this);
  }
  DropViewer();
  // The nested framesets (the shown one and those the history keeps) go while the master
  // can still take their frames off its lists.
  std::vector<TSubFrameSet*> sets = frHistoryFrameSets;
  sets.push_back(FrameSet);
  // Sorting and unique make a set that appears at several history steps, or is both shown and
  // remembered, get deleted once. Null entries for steps that showed a viewer are harmless to
  // delete. FrameSet is cleared first so this frame holds no pointer to a set being destroyed.
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  FrameSet = nullptr;
  for (TSubFrameSet* s : sets) delete s;
}

// Before deleting, the viewer is taken off the master's viewer list, its active slot and the
// control's busy list. It does nothing when there is no viewer.
void TfvFrame::DropViewer() {
  if (!Viewer) return;
  if (MasterSet) MasterSet->RemoveViewer(Viewer);
  delete Viewer;
  Viewer = nullptr;
}

// When the control answers requests itself, the raw source is kept as written. Otherwise
// server-root names are translated, and backslashes become slashes. A relative name, one with no
// leading '/' and no ':', is prefixed with SourcePath when there is no base, or with the base's
// folder unless the base is "DosPath". With SourcePath "/docs/", "menu.htm" becomes
// "/docs/menu.htm" before FullFileName.
void TfvFrame::ResolveSource(const std::string& Base) {
  if (RawSource.empty()) return;
  std::string s = RawSource;
  if (!FrameViewer().RequestEvent()) {
    s = HTMLServerToDos(s, FrameViewer().ServerRoot());
    std::replace(s.begin(), s.end(), '\\', '/');
    if (!s.starts_with("/") && s.find(':') == std::string::npos) {
      if (Base.empty()) {
        s = SourcePath + s;
      } else if (!SameName(Base, "DosPath")) {
        std::string b = HTMLToDos(Base);
        std::replace(b.begin(), b.end(), '\\', '/');
        s = FolderOf(b) + s;
      }
    }
    s = FullFileName(s);
  }
  // OrigSource keeps the frameset's own choice, so that reloading the same frameset can put
  // children that navigated elsewhere back to it.
  Source = OrigSource = s;
}

// The viewer and a nested set each fill the area inside the bevel.
void TfvFrame::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  if (Viewer) Viewer->setGeometry(contentsRect());
  if (FrameSet) FrameSet->setGeometry(contentsRect());
}

// Appends depth-first: this frame, then the frames of its nested set. TFrameSet::UpdateFrameList
// empties the list first.
void TfvFrame::UpdateFrameList() {
  MasterSet->Frames.push_back(this);
  if (FrameSet) FrameSet->UpdateFrameList();
}

// Adds this frame's position within its owner, so the owner receives coordinates in its own space.
void TfvFrame::FVMouseDown(QWidget* Sender, Qt::MouseButton Button, int X, int Y) {
  if (LOwner) LOwner->FVMouseDown(Sender, Button, X + x(), Y + y());
}

void TfvFrame::FVMouseMove(QWidget* Sender, int X, int Y) {
  // A NORESIZE frame offers no boundary, but a drag already under way goes on.
  if (NoResize && !MasterSet->HotSet) return;
  if (LOwner) LOwner->FVMouseMove(Sender, X + x(), Y + y());
}

void TfvFrame::FVMouseUp(QWidget* Sender, Qt::MouseButton Button, int X, int Y) {
  if (LOwner) LOwner->FVMouseUp(Sender, Button, X + x(), Y + y());
}

// A NORESIZE frame fixes both of its edges.
bool TfvFrame::CheckNoResize(bool& Lower, bool& Upper) {
  Lower = Upper = NoResize;
  return NoResize;
}

// A frame sizes nothing itself; only a nested set divides the given area.
void TfvFrame::InitializeDimensions(int X, int Y, int Wid, int Ht) {
  if (FrameSet) FrameSet->InitializeDimensions(X, Y, Wid, Ht);
}

// The control's settings are copied first, and the frame's own scrolling, charset and margins then
// override them. There is no border when the master's border size is zero or either option is set.
// The viewer joins the master's viewer list last.
void TfvFrame::CreateViewer() {
  TFrameViewer& fv = FrameViewer();
  Viewer = new THTMLViewer(this);
  fv.CopySettingsTo(*Viewer);
  Viewer->SetBorderStyle(MasterSet->BorderSize == 0 || fv.HasOption(fvNoFocusRect) || fv.HasOption(fvNoBorder)
                             ? THTMLBorderStyle::htNone
                             : THTMLBorderStyle::htFocused);
  if (NoScroll) Viewer->SetScrollBars(TScrollStyle::ssNone);
  Viewer->SetCharSet(LocalCharSet);
  Viewer->SetMarginWidth(frMarginWidth);
  Viewer->SetMarginHeight(frMarginHeight);
  Viewer->SetOnFormSubmit(fv.FOnFormSubmit);
  Viewer->OnProgress = fv.FOnProgress;
  // With a request handler, the viewer fetches its resources through the control's DoURLRequest.
  if (fv.RequestEvent())
    Viewer->OnhtStreamRequest = [&fv](const std::string& src, std::string& stream) { return fv.DoURLRequest(src, stream); };
  // Meta refresh: a document that asks for one is followed by this frame.
  Viewer->OnMetaRefresh = [this](THTMLViewer& v, int delay, const std::string& url) { RefreshEvent(v, delay, url); };
  Viewer->setGeometry(contentsRect());
  Viewer->setFocusPolicy(Qt::StrongFocus);
  Viewer->lower();
  Viewer->show();
  MasterSet->Viewers.push_back(Viewer);
}

// Replaces the viewer's document with a one-line notice naming the file; a viewer must already
// exist.
void TfvFrame::ShowErrorPage(const std::string& Name) {
  Viewer->LoadFromString("<p><img src=\"qw%&.bmp\" alt=\"Error\"> Can't load " + Name);
}

// Image and text names are tested before FromString, so they always load from file. A string
// document gets the base and then moves to Dest after loading. A file document has Dest appended
// to its name, as in "page.htm" followed by "#top".
void TfvFrame::LoadIntoViewer(const std::string& Name, const std::string& Dest, bool FromString,
                              const std::string& Text) {
  if (IsImageName(Name)) {
    Viewer->LoadImageFile(Name);
  } else if (IsTextName(Name)) {
    Viewer->LoadTextFile(Name);
  } else if (FromString) {
    Viewer->SetBase(MasterSet->FBase);
    Viewer->LoadFromString(Text, Name);
    Viewer->PositionTo(Dest);
  } else {
    Viewer->SetBase(MasterSet->FBase);
    Viewer->LoadFromFile(Name + Dest);
  }
}

// The new set is a widget child of this frame, but its logical owner is the frame's owner, so its
// boundary events skip the frame. Parsing, source resolution, loading, NORESIZE marks and sizing
// run in that order. On any exception the set is deleted and the exception passes on.
TSubFrameSet* TfvFrame::LoadNestedFrameSet(const std::string& Name, bool FromString, const std::string& Text) {
  auto* set = new TSubFrameSet(this, MasterSet, LOwner);
  set->setGeometry(contentsRect());
  set->lower();
  set->show();
  try {
    const THeadInfo head = FrameParseString(FrameViewer(), set, FromString ? LoadStyleType::lsString : LoadStyleType::lsFile,
                                            Name, Text, set->MetaHandler());
    ResolveTree(*set, head.Base);
    set->FBase = head.Base;
    set->FBaseTarget = head.BaseTarget;
    set->LoadFiles();
    bool lower = false, upper = false;
    // Fills Fixed so that dragging respects NORESIZE; the edge results are not needed here.
    set->CheckNoResize(lower, upper);
    set->InitializeDimensions(0, 0, set->width(), set->height());
    set->CalcSizes();
    // Meta refresh: the nested frameset document asked for one.
    if (set->FRefreshDelay > 0) set->SetRefreshTimer();
  } catch (...) {
    delete set;
    throw;
  }
  return set;
}

// Image and text names only get expanded. Otherwise an answer stored earlier in FEventRec is used
// and dropped, so the hook is not asked twice for the first document. Failing that, the control's
// hook is asked. With no answer the name is expanded as a file; an rkString answer supplies the
// text, and any other answer supplies a new file name.
void TfvFrame::Resolve(const std::string& Name, std::string& FileName, bool& FromString, std::string& Text) {
  TFrameViewer& fv = FrameViewer();
  FromString = false;
  Text.clear();
  FileName = Name;
  if (IsImageName(Name) || IsTextName(Name)) {
    FileName = fv.HTMLExpandFilename(Name);
    return;
  }
  EventRec rec;
  bool answered = false;
  if (FEventRec) {
    rec = std::move(*FEventRec);
    FEventRec.reset();
    answered = true;
  } else if (fv.RequestEvent()) {
    answered = fv.TriggerEvent(Name, rec);
  }
  if (!answered) {
    FileName = fv.HTMLExpandFilename(Name);
  } else if (rec.LStyle == TfvRequestKind::rkString) {
    FromString = true;
    Text = std::move(rec.AString);
  } else {
    FileName = rec.NewName;
  }
}

void TfvFrame::LoadFiles() {
  // An empty source leaves an empty frame. At four levels of nesting the source is not loaded,
  // which stops a frameset that contains itself.
  if (Source.empty() || MasterSet->NestLevel >= 4) return;  // an empty frame
  std::string name, text;
  bool fromString = false;
  Resolve(Source, name, fromString, text);
  const bool imageOrText = IsImageName(name) || IsTextName(name);
  // TDone restores the level on every exit, exceptions included. Nested framesets load while the
  // level is raised, so depth accumulates.
  ++MasterSet->NestLevel;
  struct TDone {
    TFrameSet* M;
    ~TDone() { --M->NestLevel; }
  } done{MasterSet};
  try {
    const bool isFrameSet =
        !imageOrText && IsFrameString(fromString ? LoadStyleType::lsString : LoadStyleType::lsFile, name, text,
                                      &FrameViewer());
    if (!isFrameSet) {
      CreateViewer();
      LoadIntoViewer(name, Destination, fromString, text);
      // The first history step records the position the viewer reached after loading.
      frBumpHistory1(Source, Viewer->Position());
    } else {
      FrameSet = LoadNestedFrameSet(name, fromString, text);
      SetBevel(0);
      FrameSet->setGeometry(contentsRect());
      frBumpHistory1(Source, 0);
    }
  } catch (const std::exception&) {
    // The frame shows what went wrong; the rest of the frameset loads normally.
    if (!Viewer) CreateViewer();
    ShowErrorPage(name);
  }
}

// Saves the position and form contents for ReloadFiles, and clears the viewer rather than deleting
// it. The sound handler comes back through CopySettingsTo in ReloadFiles.
void TfvFrame::UnloadFiles() {
  StopRefreshTimer();
  if (FrameSet) FrameSet->UnloadFiles();
  if (Viewer) {
    ViewerPosition = Viewer->Position();
    ViewerFormData = std::make_unique<TFormData>(Viewer->GetFormData());
    Viewer->Clear();
    if (MasterSet->FActive == Viewer) MasterSet->FActive = nullptr;
    Viewer->OnSoundRequest = nullptr;
  }
  Unloaded = true;
}

// A negative APosition restores the position saved by UnloadFiles. The file type comes from
// Source's extension. Saved form data is applied once and then dropped, even when loading fails.
void TfvFrame::ReloadFiles(int APosition) {
  if (FrameSet) {
    FrameSet->ReloadFiles(APosition);
    bool lower = false, upper = false;
    FrameSet->CheckNoResize(lower, upper);
  } else if (Viewer && !Source.empty()) {
    try {
      if (IsImageName(Source)) {
        Viewer->LoadFile(Source, THTMLFileType::ImgType);
      } else if (IsTextName(Source)) {
        Viewer->LoadFile(Source, THTMLFileType::TextType);
      } else {
        Viewer->LoadFile(Source, THTMLFileType::HTMLType);
      }
      Viewer->SetPosition(APosition >= 0 ? APosition : ViewerPosition);
      if (ViewerFormData) Viewer->SetFormData(*ViewerFormData);
    } catch (const std::exception&) {
      ShowErrorPage(Source);
    }
    ViewerFormData.reset();
    FrameViewer().CopySettingsTo(*Viewer);  // brings the sound handler back
  }
  Unloaded = false;
}

// An empty FName means the current source. The cases are: the same document in a viewer is
// reloaded or repositioned; the same frameset resets its children; a new ordinary document reuses
// the viewer; anything else builds a new viewer or nested set. Source is set at once and restored
// if anything throws.
void TfvFrame::frLoadFromFile(const std::string& FName, const std::string& Dest, bool Bump, bool Reload) {
  StopRefreshTimer();
  const std::string oldSource = Source;
  const std::string newName = FName.empty() ? oldSource : FName;
  Source = newName;
  try {
    const bool same = SameName(newName, oldSource);
    const bool imageOrText = IsImageName(newName) || IsTextName(newName);
    std::string fileName = newName, text;
    bool fromString = false;
    // The hook is asked only for a different document that is neither image nor text; otherwise
    // fileName is the name itself.
    if (!same && !imageOrText && FrameViewer().RequestEvent()) Resolve(newName, fileName, fromString, text);
    const bool isFrameSet =
        same ? Viewer == nullptr
             : !imageOrText && IsFrameString(fromString ? LoadStyleType::lsString : LoadStyleType::lsFile, fileName,
                                             text, &FrameViewer());
    TFrameViewer& fv = FrameViewer();
    if (same && Viewer) {
      const int oldPos = Viewer->Position();
      if (Reload) {
        Viewer->LoadFile(Source, THTMLFileType::HTMLType);
        Viewer->SetPosition(oldPos);
      } else {
        Viewer->PositionTo(Dest);
        // A move within the document becomes a history step only when the position actually
        // changed.
        if (Bump && Viewer->Position() != oldPos) frBumpHistory(newName, Viewer->Position(), oldPos, nullptr);
      }
      fv.AddVisitedLink(newName + Dest);
      return;
    }
    if (same && FrameSet) {
      // Only children showing something other than their original source are reloaded, each with
      // its own history step.
      for (TFrameBase* child : FrameSet->List)
        if (auto* f = dynamic_cast<TfvFrame*>(child); f && f->Source != f->OrigSource)
          f->frLoadFromFile(f->OrigSource, "", true, false);
      return;
    }
    if (Viewer && !isFrameSet) {
      const int oldPos = Viewer->Position();
      const std::string oldTitle = Viewer->Title();
      const THTMLFileType oldType = Viewer->CurrentFileType();
      auto formData = std::make_unique<TFormData>(Viewer->GetFormData());
      LoadIntoViewer(fileName, Dest, fromString, text);
      fv.AddVisitedLink(newName + Dest);
      // With several viewers the step goes into this frame's history, and formData is kept for
      // going back. With a single viewer the control's own history records the old document, and
      // the master takes its file, title and bases from the viewer.
      if (MasterSet->Viewers.size() > 1) {
        if (Bump) frBumpHistory(newName, Viewer->Position(), oldPos, std::move(formData));
      } else if (Bump) {
        // The only viewer: the whole control shows the new document.
        MasterSet->FCurrentFile = Viewer->CurrentFile();
        MasterSet->FTitle = Viewer->Title();
        MasterSet->FBase = Viewer->Base();
        MasterSet->FBaseTarget = Viewer->BaseTarget();
        fv.BumpHistory1(oldSource, oldTitle, oldPos, oldType);
      }
      return;
    }
    // A new viewer or a new nested frameset replaces what the frame showed.
    THTMLViewer* oldViewer = Viewer;
    TSubFrameSet* oldSet = FrameSet;
    const int oldPos = oldViewer ? oldViewer->Position() : 0;
    std::unique_ptr<TFormData> oldForm =
        oldViewer ? std::make_unique<TFormData>(oldViewer->GetFormData()) : nullptr;
    // The old set's names are cleared first so the new set's frames can register under the same
    // names, because try_emplace keeps the first entry. On failure the new viewer is dropped and
    // the old viewer, set and names are restored.
    if (oldSet) oldSet->ClearFrameNames();
    Viewer = nullptr;
    FrameSet = nullptr;
    try {
      if (isFrameSet) {
        FrameSet = LoadNestedFrameSet(fileName, fromString, text);
        SetBevel(0);
        FrameSet->setGeometry(contentsRect());
      } else {
        CreateViewer();
        SetBevel(MasterSet->BorderSize);
        Viewer->setGeometry(contentsRect());
        LoadIntoViewer(fileName, Dest, fromString, text);
      }
    } catch (...) {
      DropViewer();
      Viewer = oldViewer;
      FrameSet = oldSet;
      if (oldSet) oldSet->AddFrameNames();
      throw;
    }
    fv.AddVisitedLink(newName + Dest);
    // A nested set records position 0, and the step carries the old document's form contents.
    frBumpHistory(newName, Viewer ? Viewer->Position() : 0, oldPos, std::move(oldForm));
    if (oldViewer) {
      MasterSet->RemoveViewer(oldViewer);
      delete oldViewer;
    }
    // The old set is unloaded and hidden, and is deleted only when no history step of this frame
    // refers to it.
    if (oldSet) {
      oldSet->UnloadFiles();
      oldSet->hide();
      // The history still refers to it for going back.
      if (std::find(frHistoryFrameSets.begin(), frHistoryFrameSets.end(), oldSet) == frHistoryFrameSets.end())
        delete oldSet;
    }
    update();
  } catch (...) {
    Source = oldSource;
    throw;
  }
}

// The newest step is at the front, and index 0 is the current one. frHistory, frHistoryFrameSets
// and frPositionHistory grow together, so the same index describes the same step in each. Seq
// comes from a counter shared by all frames, so steps of different frames can be ordered. The
// master's frame list is rebuilt because nested sets may have changed.
void TfvFrame::frBumpHistory1(const std::string& NewName, int Pos) {
  frHistoryIndex = 0;
  frHistory.insert(frHistory.begin(), NewName);
  frHistoryFrameSets.insert(frHistoryFrameSets.begin(), FrameSet);
  auto p = std::make_unique<TfvPositionObj>();
  p->Pos = Pos;
  p->Seq = Sequence++;
  frPositionHistory.insert(frPositionHistory.begin(), std::move(p));
  MasterSet->UpdateFrameList();
  TFrameViewer& fv = FrameViewer();
  if (fv.OnHistoryChange) fv.OnHistoryChange(fv);
}

// Records the leaving position in the current step, then drops every frame's forward steps before
// pushing the new one. frHistoryIndex must index into frPositionHistory.
void TfvFrame::frBumpHistory(const std::string& NewName, int NewPos, int OldPos,
                             std::unique_ptr<TFormData> OldFormData) {
  if (!frHistory.empty()) {
    const auto i = static_cast<std::size_t>(frHistoryIndex);
    frPositionHistory[i]->Pos = OldPos;
    // Form contents come back only when going back to another document.
    if (frHistory[i] != NewName) frPositionHistory[i]->FormData = std::move(OldFormData);
  }
  MasterSet->ClearForwards();
  frBumpHistory1(NewName, NewPos);
}

// ---------------------------------------------------------------------------------------------
// TSubFrameSet

TSubFrameSet::TSubFrameSet(QWidget* AOwner, TFrameSet* Master, TSubFrameSet* Owner)
    : TFrameBase(AOwner, Master, Owner) {
  // A sub-set takes the master's border size; the master passes no master and keeps its default.
  // Each vector has a leading slot: Dim[1..DimCount] hold the given sizes, and Lines[k] is the
  // offset of the boundary after the k-th child. The drag line is a black child widget that stays
  // hidden until a drag starts.
  if (Master) BorderSize = Master->BorderSize;
  Dim.assign(1, 0);
  DimF.assign(1, 0);
  Lines.assign(1, 0);
  Fixed.assign(1, false);
  FDragLine = new QWidget(this);
  FDragLine->setAutoFillBackground(true);
  QPalette pal = FDragLine->palette();
  pal.setColor(QPalette::Window, Qt::black);
  FDragLine->setPalette(pal);
  FDragLine->hide();
}

// Deletes every child panel this set lists and resets its dimensions.
TSubFrameSet::~TSubFrameSet() { TSubFrameSet::Clear(); }

// The area left after OuterBorder pixels come off every side; children are laid out inside it.
QRect TSubFrameSet::Inner() const {
  return rect().adjusted(OuterBorder, OuterBorder, -OuterBorder, -OuterBorder);
}

// The frame's fallback folder is that of FName's full name. It fills the whole inner area until
// CalcSizes divides it.
TfvFrame* TSubFrameSet::AddFrame(TAttributeList* Attr, const std::string& FName) {
  auto* frame = new TfvFrame(this, Attr, MasterSet, FolderOf(FullFileName(FName)));
  List.push_back(frame);
  First = false;
  frame->setGeometry(Inner());
  frame->show();
  return frame;
}

// ROWS takes effect first, and COLS is read only when ROWS gave at most one entry. So rows="50%,*"
// cols="30%,*" divides rows, while rows="100%" lets COLS replace it. BORDER, or else FRAMEBORDER,
// applies only to the master and not under fvNoBorder. OuterBorder is max(2 - BorderSize, 0):
// BORDER=0 gives a 2-pixel outer bevel, and BORDER=2 or more gives none. Without the attribute,
// BorderSize becomes 2.
void TSubFrameSet::DoAttributes(TAttributeList& L) {
  if (TAttribute* rows = L.Find(RowsSy)) {
    Rows = true;
    const std::vector<int> d = GetDims(rows->Name);
    Dim.assign(1, 0);
    Dim.insert(Dim.end(), d.begin(), d.end());
    DimCount = static_cast<int>(d.size());
  }
  if (TAttribute* cols = L.Find(ColsSy); cols && DimCount <= 1) {
    Rows = false;
    const std::vector<int> d = GetDims(cols->Name);
    Dim.assign(1, 0);
    Dim.insert(Dim.end(), d.begin(), d.end());
    DimCount = static_cast<int>(d.size());
  }
  if (this == MasterSet && !FrameViewer().HasOption(fvNoBorder)) {
    TAttribute* border = L.Find(BorderSy);
    if (!border) border = L.Find(FrameBorderSy);
    if (border) {
      BorderSize = std::max(0, border->Value);
      OuterBorder = std::max(2 - BorderSize, 0);
      SetBevel(OuterBorder);
    } else {
      BorderSize = 2;
    }
  }
}

// Surplus frames get -1 entries, and missing frames are filled with empty frames. Two column sizes
// and three frames, for example, add a third entry of -1. The working vectors then get one slot
// per child plus the leading one.
void TSubFrameSet::EndFrameSet() {
  while (DimCount < static_cast<int>(List.size())) {
    Dim.push_back(-1);
    ++DimCount;
  }
  while (static_cast<int>(List.size()) < DimCount) AddFrame(nullptr, "");
  Dim.resize(static_cast<std::size_t>(DimCount) + 1, -1);
  DimF.assign(Dim.size(), 0);
  Lines.assign(Dim.size(), 0);
  Fixed.assign(Dim.size(), false);
}

// A drag in progress on this set is abandoned. Children are deleted from the back; a frame's
// destructor takes itself off the master's lists.
void TSubFrameSet::Clear() {
  if (MasterSet && MasterSet->HotSet == this) MasterSet->HotSet = nullptr;
  while (!List.empty()) {
    TFrameBase* child = List.back();
    List.pop_back();
    delete child;
  }
  DimCount = 0;
  DimFTot = 0;
  First = true;
  Rows = false;
  Dim.assign(1, 0);
  DimF.assign(1, 0);
  Lines.assign(1, 0);
  Fixed.assign(1, false);
  FBase.clear();
  FBaseTarget.clear();
}

// DivideDims splits the rows' height or the columns' width among the first List.size() sizes. DimF
// is padded with zeros to one entry per child, and DimFTot is their sum. Each child gets its slice
// along the dividing direction, though only nested sets act on it.
void TSubFrameSet::InitializeDimensions(int X, int Y, int Wid, int Ht) {
  if (List.empty()) return;
  const int total = Rows ? Ht : Wid;
  const std::vector<int> dimF =
      DivideDims(std::vector<int>(Dim.begin() + 1, Dim.begin() + 1 + std::min<std::size_t>(List.size(), Dim.size() - 1)),
                 total);
  DimF.assign(1, 0);
  DimF.insert(DimF.end(), dimF.begin(), dimF.end());
  DimF.resize(List.size() + 1, 0);
  DimFTot = std::accumulate(DimF.begin() + 1, DimF.end(), 0);
  int offset = 0;
  for (std::size_t i = 0; i < List.size(); ++i) {
    const int d = DimF[i + 1];
    if (Rows) List[i]->InitializeDimensions(X, Y + offset, Wid, d);
    else List[i]->InitializeDimensions(X + offset, Y, d, Ht);
    offset += d;
  }
}

// Each child's extent is its DimF share of the current inner size. With DimF 100 and 300 (DimFTot
// 400) and an inner width of 800, the extents are 200 and 600 and Lines becomes [0, 200, 800].
// DimF is not recomputed here, so a resize keeps the proportions.
void TSubFrameSet::CalcSizes() {
  if (List.empty()) return;
  const QRect inner = Inner();
  const int size = Rows ? inner.height() : inner.width();
  Lines.assign(List.size() + 1, 0);
  int offset = 0;
  for (std::size_t i = 0; i < List.size(); ++i) {
    const int dimF = i + 1 < DimF.size() ? DimF[i + 1] : 0;
    const int extent = DimFTot > 0 ? std::max(0, MulDiv(dimF, size, DimFTot)) : 0;
    if (Rows) List[i]->setGeometry(inner.left(), inner.top() + offset, inner.width(), extent);
    else List[i]->setGeometry(inner.left() + offset, inner.top(), extent, inner.height());
    offset += extent;
    Lines[i + 1] = offset;
  }
}

// A resize places the children again by the same proportions.
void TSubFrameSet::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  CalcSizes();
}

void TSubFrameSet::LoadFiles() {
  // Iterates over a copy, so changes to List during loading do not disturb the loop.
  for (TFrameBase* child : std::vector<TFrameBase*>(List)) child->LoadFiles();
}

void TSubFrameSet::ReloadFiles(int APosition) {
  for (TFrameBase* child : List) child->ReloadFiles(APosition);
  // Meta refresh: the document asked for one and had it running.
  if (FRefreshDelay > 0 && RefreshTimer) SetRefreshTimer();
  Unloaded = false;
}

// After the children unload, the sound handler is called with no viewer and an empty name.
void TSubFrameSet::UnloadFiles() {
  StopRefreshTimer();
  for (TFrameBase* child : List) child->UnloadFiles();
  TFrameViewer& fv = FrameViewer();
  if (fv.FOnSoundRequest) fv.FOnSoundRequest(nullptr, "", 0, true);
  Unloaded = true;
}

void TSubFrameSet::UpdateFrameList() {
  for (TFrameBase* child : List) child->UpdateFrameList();
}

// A NORESIZE child marks both of its edges, Fixed[i] and Fixed[i+1], which FVMouseMove tests by
// boundary index. Lower reports the first child's leading edge and Upper the last child's trailing
// edge.
bool TSubFrameSet::CheckNoResize(bool& Lower, bool& Upper) {
  bool result = false;
  Lower = Upper = false;
  Fixed.resize(List.size() + 1, false);
  for (std::size_t i = 0; i < List.size(); ++i) {
    bool lower = false, upper = false;
    if (List[i]->CheckNoResize(lower, upper)) {
      result = true;
      Fixed[i] = true;
      Fixed[i + 1] = true;
    }
    if (i == 0) Lower = lower;
    if (i + 1 == List.size()) Upper = upper;
  }
  return result;
}

// Recurses through nested sets and frames' own sets. An entry is erased only when it maps to that
// frame.
void TSubFrameSet::ClearFrameNames() {
  for (TFrameBase* child : List) {
    if (auto* f = dynamic_cast<TfvFrame*>(child)) {
      const auto it = MasterSet->FrameNames.find(UpperAscii(f->WinName));
      if (it != MasterSet->FrameNames.end() && it->second == f) MasterSet->FrameNames.erase(it);
      if (f->FrameSet) f->FrameSet->ClearFrameNames();
    } else if (auto* s = dynamic_cast<TSubFrameSet*>(child)) {
      s->ClearFrameNames();
    }
  }
}

// try_emplace leaves a name alone when another frame already holds it.
void TSubFrameSet::AddFrameNames() {
  for (TFrameBase* child : List) {
    if (auto* f = dynamic_cast<TfvFrame*>(child)) {
      if (!f->WinName.empty()) MasterSet->FrameNames.try_emplace(UpperAscii(f->WinName), f);
      if (f->FrameSet) f->FrameSet->AddFrameNames();
    } else if (auto* s = dynamic_cast<TSubFrameSet*>(child)) {
      s->AddFrameNames();
    }
  }
}

// Replaces the contents with one frame showing FName. The frame is placed before loading so its
// viewer or nested set gets the right size.
void TSubFrameSet::LoadFromFile(const std::string& FName, const std::string& Dest) {
  StopRefreshTimer();
  FRefreshDelay = 0;
  Clear();
  TfvFrame* frame = AddFrame(nullptr, "");
  frame->Source = frame->OrigSource = FName;
  frame->Destination = Dest;
  EndFrameSet();
  InitializeDimensions(0, 0, Inner().width(), Inner().height());
  CalcSizes();
  frame->LoadFiles();
  if (frame->FrameSet) {
    frame->FrameSet->InitializeDimensions(0, 0, frame->width(), frame->height());
    frame->FrameSet->CalcSizes();
  } else if (frame->Viewer) {
    frame->Viewer->PositionTo(Dest);
  }
  FrameViewer().AddVisitedLink(FName + Dest);
}

// --- Dragging a boundary ---

TSubFrameSet* TSubFrameSet::ParentSet() const {
  // The nearest ancestor widget that is a set; the master has none.
  if (this == MasterSet) return nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* s = dynamic_cast<TSubFrameSet*>(w)) return s;
  return nullptr;
}

// Within 3 pixels of the left or top, or 4 of the right or bottom: with a width of 200, X >= 196
// counts.
bool TSubFrameSet::NearOwnEdge(int X, int Y) const {
  return X <= 3 || Y <= 3 || X >= width() - 4 || Y >= height() - 4;
}

// Keeps the dragged boundary strictly between its neighbours. With Lines [0, 200, 800] and
// LineIndex 1, positions clamp to 1..799. The max keeps the range valid when the neighbours are
// adjacent. Index 0 or the last index leaves the position unchanged.
int TSubFrameSet::ClampToBand(int Pos) const {
  const auto k = static_cast<std::size_t>(LineIndex);
  if (k == 0 || k + 1 >= Lines.size()) return Pos;
  return std::clamp(Pos, Lines[k - 1] + 1, std::max(Lines[k - 1] + 1, Lines[k + 1] - 1));
}

// A 2-pixel bar centred on Pos across the inner area. OldRect holds its screen rectangle.
void TSubFrameSet::DrawDragLine(int Pos) {
  const QRect inner = Inner();
  if (Rows) FDragLine->setGeometry(inner.left(), inner.top() + Pos - 1, inner.width(), 2);
  else FDragLine->setGeometry(inner.left() + Pos - 1, inner.top(), 2, inner.height());
  OldRect = QRect(mapToGlobal(FDragLine->pos()), FDragLine->size());
  FDragLine->show();
  FDragLine->raise();
}

namespace {
// A point of one panel in another panel's coordinates.
QPoint Across(const QWidget* from, const QWidget* to, int X, int Y) {
  return to->mapFromGlobal(from->mapToGlobal(QPoint(X, Y)));
}
}  // namespace

// While any set drags, every move goes to the hot set in its coordinates. Near its own edge a set
// defers to its parent, whose boundary that is. Otherwise the nearest interior boundary among
// Lines[1..DimCount-1] is chosen, and a tie goes to the one before the pointer. With Lines [0,
// 200, 800], DimCount 2 and pos 203, boundary 1 is 3 away, so the split cursor shows unless that
// boundary is fixed.
void TSubFrameSet::FVMouseMove(QWidget* Sender, int X, int Y) {
  TSubFrameSet* hot = MasterSet->HotSet;
  if (hot && hot != this) {
    const QPoint p = Across(this, hot, X, Y);
    hot->FVMouseMove(Sender, p.x(), p.y());
    return;
  }
  const int pos = (Rows ? Y : X) - OuterBorder;
  if (hot == this) {
    DrawDragLine(ClampToBand(pos));
    return;
  }
  if (TSubFrameSet* parent = ParentSet(); parent && NearOwnEdge(X, Y)) {
    const QPoint p = Across(this, parent, X, Y);
    parent->FVMouseMove(Sender, p.x(), p.y());
    return;
  }
  int best = 0, bestAbs = 0;
  for (int k = 1; k < DimCount && k < static_cast<int>(Lines.size()); ++k) {
    const int d = pos - Lines[static_cast<std::size_t>(k)];
    const int a = std::abs(d);
    if (best == 0 || a < bestAbs || (a == bestAbs && d >= 0)) {
      best = k;
      bestAbs = a;
    }
  }
  LineIndex = best;
  const bool fixed = best > 0 && static_cast<std::size_t>(best) < Fixed.size() && Fixed[static_cast<std::size_t>(best)];
  if (best > 0 && bestAbs <= 4 && !fixed) {
    Sender->setCursor(Rows ? Qt::SplitVCursor : Qt::SplitHCursor);
  } else {
    Sender->setCursor(FrameViewer().Cursor());
    if (this == MasterSet) setCursor(FrameViewer().Cursor());
  }
}

// A drag starts only if the last move set a split cursor, so FVMouseMove must have chosen
// LineIndex first. HotSet then routes later moves and the release here.
void TSubFrameSet::FVMouseDown(QWidget* Sender, Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::LeftButton) return;
  if (TSubFrameSet* parent = ParentSet(); parent && NearOwnEdge(X, Y)) {
    const QPoint p = Across(this, parent, X, Y);
    parent->FVMouseDown(Sender, Button, p.x(), p.y());
    return;
  }
  const Qt::CursorShape shape = Sender->cursor().shape();
  if (shape != Qt::SplitVCursor && shape != Qt::SplitHCursor) return;
  if (LineIndex <= 0) return;
  MasterSet->HotSet = this;
  DrawDragLine(ClampToBand((Rows ? Y : X) - OuterBorder));
}

// A release that is not for this set goes to the hot set, or else up to the parent. The hot set
// ends the drag, stores the clamped boundary, and turns the new extents back into DimF so later
// resizes keep them. With Lines [0, 300, 800] and DimFTot 400, DimF becomes 150 and 250.
void TSubFrameSet::FVMouseUp(QWidget* Sender, Qt::MouseButton Button, int X, int Y) {
  TSubFrameSet* hot = MasterSet->HotSet;
  if (hot && hot != this) {
    const QPoint p = Across(this, hot, X, Y);
    hot->FVMouseUp(Sender, Button, p.x(), p.y());
    return;
  }
  if (hot != this) {
    if (TSubFrameSet* parent = ParentSet()) {
      const QPoint p = Across(this, parent, X, Y);
      parent->FVMouseUp(Sender, Button, p.x(), p.y());
    }
    return;
  }
  MasterSet->HotSet = nullptr;
  FDragLine->hide();
  OldRect = QRect();
  const auto k = static_cast<std::size_t>(LineIndex);
  if (k == 0 || k >= Lines.size()) return;
  Lines[k] = ClampToBand((Rows ? Y : X) - OuterBorder);
  const int total = Lines.back();
  if (total > 0) {
    for (std::size_t i = 1; i < Lines.size() && i < DimF.size(); ++i)
      DimF[i] = MulDiv(Lines[i] - Lines[i - 1], DimFTot, total);
  }
  CalcSizes();
  update();
}

// ---------------------------------------------------------------------------------------------
// TFrameSet

TFrameSet::TFrameSet(TFrameViewer* AOwner) : TSubFrameSet(AOwner, nullptr, nullptr), FrameViewerOwner(AOwner) {
  // The master is its own MasterSet; the base constructor got no master, so the inherited defaults
  // stand.
  MasterSet = this;
  LocalCharSet = AOwner->CharSet();
}

TFrameSet::~TFrameSet() { TFrameSet::Clear(); }

// The children are deleted first, while their destructors can still use the master's lists; the
// lists are emptied afterwards.
void TFrameSet::Clear() {
  TSubFrameSet::Clear();
  FrameNames.clear();
  Viewers.clear();
  Frames.clear();
  HotSet = nullptr;
  FTitle.clear();
  FCurrentFile.clear();
  OldWidth = OldHeight = 0;
  FActive = nullptr;
}

// The -1 sizes force CalcSizes to divide the space again.
void TFrameSet::EndFrameSet() {
  TSubFrameSet::EndFrameSet();
  OldWidth = OldHeight = -1;
  CalcSizes();
}

// Dimensions are divided again only when the inner size changed; otherwise DimF, possibly set by a
// drag, decides.
void TFrameSet::CalcSizes() {
  const QRect inner = Inner();
  if (inner.width() != OldWidth || inner.height() != OldHeight)
    InitializeDimensions(inner.left(), inner.top(), inner.width(), inner.height());
  // NB: placed even at an unchanged size, so that a dragged boundary takes effect.
  TSubFrameSet::CalcSizes();
  OldWidth = inner.width();
  OldHeight = inner.height();
}

// The hook is asked once. For a single document its answer goes to the frame through FEventRec, so
// Resolve does not ask again. Forward history is not touched here because Clear already deleted
// all frames.
void TFrameSet::LoadFromFile(const std::string& FName, const std::string& Dest) {
  Clear();
  NestLevel = 0;
  TFrameViewer& fv = FrameViewer();
  const bool imageOrText = IsImageName(FName) || IsTextName(FName);
  std::string name = FullFileName(FName), text;
  bool fromString = false;
  EventRec rec;
  const bool hooked = !imageOrText && fv.RequestEvent() && fv.TriggerEvent(FName, rec);
  if (hooked) {
    // The hook's document goes by the name as given.
    name = rec.LStyle == TfvRequestKind::rkString ? FName : rec.NewName;
    fromString = rec.LStyle == TfvRequestKind::rkString;
    text = rec.AString;
  }
  FCurrentFile = hooked ? FName : name;
  // Meta refresh: the previous document's request ends here.
  FRefreshDelay = 0;
  StopRefreshTimer();
  const LoadStyleType style = fromString ? LoadStyleType::lsString : LoadStyleType::lsFile;
  if (!imageOrText && IsFrameString(style, name, text, &fv)) {
    const THeadInfo head = FrameParseString(fv, this, style, name, text, MetaHandler());
    FTitle = head.Title;
    ResolveTree(*this, head.Base);
    FBase = head.Base;
    FBaseTarget = head.BaseTarget;
    LoadFiles();
    // Forces a full division even at an unchanged size. NORESIZE marks only affect dragging, so
    // they can come after placement.
    OldWidth = OldHeight = -1;
    CalcSizes();
    bool lower = false, upper = false;
    CheckNoResize(lower, upper);
    // Meta refresh: the frameset document asked for one.
    if (FRefreshDelay > 0) SetRefreshTimer();
  } else {
    // A non-frameset document fills one frame, and the control's title and base target come from
    // its viewer.
    TfvFrame* frame = AddFrame(nullptr, "");
    frame->Source = frame->OrigSource = hooked ? FName : name;
    frame->Destination = Dest;
    if (hooked) frame->FEventRec = std::make_unique<EventRec>(std::move(rec));
    EndFrameSet();
    frame->LoadFiles();
    if (frame->Viewer) {
      FTitle = frame->Viewer->Title();
      FBaseTarget = frame->Viewer->BaseTarget();
    }
  }
  FCurrentFile = hooked ? FName : name;
}

void TFrameSet::UpdateFrameList() {
  Frames.clear();
  TSubFrameSet::UpdateFrameList();
}

// Since index 0 is the newest step, frHistoryIndex steps from the front are the forward ones, and
// they are dropped in every frame. Their nested sets are deleted only when no frame shows or
// remembers them. The frame list is rebuilt before, to cover every current frame, and after,
// because deleted sets took their frames with them.
void TFrameSet::ClearForwards() {
  UpdateFrameList();
  std::vector<TSubFrameSet*> dropped;
  for (TfvFrame* f : Frames) {
    for (int n = f->frHistoryIndex; n > 0 && !f->frHistory.empty(); --n) {
      if (f->frHistoryFrameSets.front()) dropped.push_back(f->frHistoryFrameSets.front());
      f->frHistory.erase(f->frHistory.begin());
      f->frHistoryFrameSets.erase(f->frHistoryFrameSets.begin());
      f->frPositionHistory.erase(f->frPositionHistory.begin());
    }
    f->frHistoryIndex = 0;
  }
  for (TSubFrameSet* s : dropped) {
    bool referred = false;
    for (TfvFrame* f : Frames)
      if (f->FrameSet == s ||
          std::find(f->frHistoryFrameSets.begin(), f->frHistoryFrameSets.end(), s) != f->frHistoryFrameSets.end())
        referred = true;
    if (!referred) delete s;
  }
  UpdateFrameList();
}

// Viewers not on the master's list never become active.
void TFrameSet::CheckActive(THTMLViewer* Sender) {
  if (std::find(Viewers.begin(), Viewers.end(), Sender) != Viewers.end()) FActive = Sender;
}

// Also takes the viewer off the control's busy list, so nothing there refers to it after deletion.
void TFrameSet::RemoveViewer(THTMLViewer* V) {
  if (!V) return;
  Viewers.erase(std::remove(Viewers.begin(), Viewers.end(), V), Viewers.end());
  if (FActive == V) FActive = nullptr;
  auto& busy = FrameViewerOwner->ProcessList;
  busy.erase(std::remove(busy.begin(), busy.end(), V), busy.end());
}

void TFrameSet::RemoveFrame(TfvFrame* F) { Frames.erase(std::remove(Frames.begin(), Frames.end(), F), Frames.end()); }

// Drops are accepted only while the control has a drag-over or drop handler, so this must run
// after either changes.
void TFrameSet::HookDrag() {
  setAcceptDrops(FrameViewerOwner->DragOverHandler() || FrameViewerOwner->DragDropHandler());
}

// Entering is judged like moving.
void TFrameSet::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

// Whether p lies on a viewer: a drag a viewer refused comes here too, and stays refused.
bool TFrameSet::OverViewer(QPoint p) const {
  // Walks up from the deepest child at p until it reaches this set.
  for (QWidget* w = childAt(p); w && w != this; w = w->parentWidget())
    if (dynamic_cast<THTMLViewer*>(w)) return true;
  return false;
}

void TFrameSet::dragMoveEvent(QDragMoveEvent* e) {
  if (OverViewer(e->position().toPoint())) {
    e->ignore();
    return;
  }
  // As over a viewer: acceptable when there is a drop handler, unless OnDragOver refuses.
  bool accept = static_cast<bool>(FrameViewerOwner->DragDropHandler());
  if (FrameViewerOwner->DragOverHandler())
    FrameViewerOwner->DragOverHandler()(*this, DragDataOf(e->mimeData(), e->position().toPoint()), accept);
  if (accept) e->acceptProposedAction();
  else e->ignore();
}

void TFrameSet::dropEvent(QDropEvent* e) {
  if (OverViewer(e->position().toPoint())) {
    e->ignore();
    return;
  }
  // Both handlers are consulted again at the drop, and the drop goes ahead only with a drop
  // handler and an accepting answer.
  const TDragData data = DragDataOf(e->mimeData(), e->position().toPoint());
  bool accept = static_cast<bool>(FrameViewerOwner->DragDropHandler());
  if (FrameViewerOwner->DragOverHandler()) FrameViewerOwner->DragOverHandler()(*this, data, accept);
  if (!accept || !FrameViewerOwner->DragDropHandler()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  // A copy: the handler may change the control's handlers.
  const TfvDragDropEvent drop = FrameViewerOwner->DragDropHandler();
  drop(*this, data);
}

}  // namespace engine
