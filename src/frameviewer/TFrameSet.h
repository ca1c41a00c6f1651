#pragma once
// The panels a document is shown in. The top of the tree is a TFrameSet; a FRAMESET element
// becomes a TSubFrameSet that divides its area into rows or columns; each division is a
// TfvFrame (one document in its own THTMLViewer, or a document that is itself a frameset)
// or a nested TSubFrameSet. An ordinary page is a TFrameSet with exactly one frame.
//
// Panels are Qt widgets owned by their parent widget: a frameset owns its children, a frame
// its viewer or nested frameset, the frame viewer its top framesets.

#include <QFrame>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/FrameParse.h"
#include "frameviewer/TFrameViewer.h"
#include "viewer/THTMLViewer.h"

class QMouseEvent;
class QTimer;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace engine {

class TFrameViewer;
class TFrameSet;
class TSubFrameSet;
class TfvFrame;

// One step of a frame's history: the scroll position, the order of the step among all
// frames' steps, and the form contents when they were kept.
struct TfvPositionObj {
  int Pos = 0;
  int Seq = 0;
  std::unique_ptr<TFormData> FormData;
};

class TFrameBase : public QFrame {
 public:
  TFrameBase(QWidget* AOwner, TFrameSet* Master, TSubFrameSet* Owner);

  TFrameSet* MasterSet;          // the top frameset (this one for the top frameset itself)
  bool Unloaded = false;         // the documents are unloaded
  int LocalCharSet = 1;          // character set inherited from the owner
  TSubFrameSet* LOwner;          // the owning frameset (null for the top frameset)

  virtual void UpdateFrameList() = 0;
  // Mouse events of this panel or of a panel inside it (Sender), in this panel's coordinates.
  virtual void FVMouseDown(QWidget* Sender, Qt::MouseButton Button, int X, int Y);
  virtual void FVMouseMove(QWidget* Sender, int X, int Y);
  virtual void FVMouseUp(QWidget* Sender, Qt::MouseButton Button, int X, int Y);
  // Whether a NORESIZE frame is inside; Lower and Upper tell whether the lower and upper
  // edges are fixed.
  virtual bool CheckNoResize(bool& Lower, bool& Upper) = 0;
  virtual void LoadFiles() = 0;
  // Loads the unloaded documents again at APosition (negative: the saved positions).
  virtual void ReloadFiles(int APosition) = 0;
  virtual void UnloadFiles() = 0;
  // Computes the sizes of the children for the given space.
  virtual void InitializeDimensions(int X, int Y, int Wid, int Ht) = 0;

  TFrameViewer& FrameViewer() const;
  // A lowered bevel of Width pixels (0: none).
  void SetBevel(int Width);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class TfvFrame : public TFrameBase {
 public:
  // A FRAME of Owner with the tag's attributes; Path is the frameset document's folder.
  TfvFrame(TSubFrameSet* Owner, TAttributeList* L, TFrameSet* Master, const std::string& Path);
  ~TfvFrame() override;

  bool NoScroll = false;
  int frMarginHeight = 5, frMarginWidth = 10;
  std::vector<std::string> frHistory;
  std::vector<TSubFrameSet*> frHistoryFrameSets;  // the objects of frHistory's entries
  std::vector<std::unique_ptr<TfvPositionObj>> frPositionHistory;
  int frHistoryIndex = 0;
  std::string NextFile;
  THTMLViewer* Viewer = nullptr;     // a child widget
  int ViewerPosition = 0;
  std::unique_ptr<TFormData> ViewerFormData;
  TSubFrameSet* FrameSet = nullptr;  // a child widget
  std::string Source, OrigSource, Destination, WinName;
  bool NoResize = false;
  // The SRC as written, resolved once the document's base is known.
  std::string RawSource;
  std::string SourcePath;
  // What a request hook already supplied for Source (the next LoadFiles uses it).
  std::unique_ptr<EventRec> FEventRec;

  void UpdateFrameList() override;
  void FVMouseDown(QWidget* Sender, Qt::MouseButton Button, int X, int Y) override;
  void FVMouseMove(QWidget* Sender, int X, int Y) override;
  void FVMouseUp(QWidget* Sender, Qt::MouseButton Button, int X, int Y) override;
  bool CheckNoResize(bool& Lower, bool& Upper) override;
  void LoadFiles() override;
  void ReloadFiles(int APosition) override;
  void UnloadFiles() override;
  void InitializeDimensions(int X, int Y, int Wid, int Ht) override;
  // A frame without a viewer or nested frameset behaves like the control: its mouse events
  // are the frame viewer's too (besides dragging the boundaries next to it).
  bool IsEmpty() const { return !Viewer && !FrameSet; }

  // Makes RawSource a full local name against the document's base (empty: the document's
  // folder; "DosPath": the current folder).
  void ResolveSource(const std::string& Base);
  // Loads a new document into this frame (a link's target, the history, a refresh).
  void frLoadFromFile(const std::string& FName, const std::string& Dest, bool Bump, bool Reload);
  void CreateViewer();
  // Records a new document or position in this frame's history.
  void frBumpHistory(const std::string& NewName, int NewPos, int OldPos, std::unique_ptr<TFormData> OldFormData);
  void frBumpHistory1(const std::string& NewName, int Pos);

  // --- Meta refresh (FrameRefresh.cpp) ---
  QTimer* RefreshTimer = nullptr;  // one-shot, made on first use (a child of the frame)
  // The frame's viewer loaded a document that asks to be replaced by URL (empty: reloaded)
  // after Delay seconds: NextFile is loaded when the timer fires.
  void RefreshEvent(THTMLViewer& Sender, int Delay, const std::string& URL);
  void RefreshTimerTimer();
  // A pending refresh is dropped (a new load, a history move, unloading).
  void StopRefreshTimer();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Parses the frameset document Name into a new nested frameset and loads its frames.
  // Text is the document when a request hook supplied it (FromString).
  TSubFrameSet* LoadNestedFrameSet(const std::string& Name, bool FromString, const std::string& Text);
  void LoadIntoViewer(const std::string& Name, const std::string& Dest, bool FromString = false,
                      const std::string& Text = {});
  // The document for a name: from the request hooks when one answers, else the local file.
  void Resolve(const std::string& Name, std::string& FileName, bool& FromString, std::string& Text);
  void ShowErrorPage(const std::string& Name);
  void DropViewer();
};

class TSubFrameSet : public TFrameBase, public TFrameSetBase {
 public:
  TSubFrameSet(QWidget* AOwner, TFrameSet* Master, TSubFrameSet* Owner);
  ~TSubFrameSet() override;

  std::string FBase, FBaseTarget;
  int OuterBorder = 0;
  int BorderSize = 2;
  QRect OldRect;          // the drag line last drawn
  bool First = true;
  bool Rows = false;
  std::vector<TFrameBase*> List;  // children in document order (child widgets)
  // Sizes, 1-based as the boundaries are counted: entry 0 is unused (Lines[0] is 0).
  std::vector<int> Dim, DimF, Lines;
  std::vector<bool> Fixed;  // Fixed[k]: the boundary after child k may not be dragged
  int DimCount = 0;
  int DimFTot = 0;
  int LineIndex = 0;

  TfvFrame* AddFrame(TAttributeList* Attr, const std::string& FName);
  void DoAttributes(TAttributeList& L);
  virtual void EndFrameSet();
  // Removes and frees every child.
  virtual void Clear();
  // Places the children in the panel by their computed sizes.
  virtual void CalcSizes();
  // A link's document loaded into this nested frameset.
  void LoadFromFile(const std::string& FName, const std::string& Dest);
  void ClearFrameNames();
  void AddFrameNames();

  void UpdateFrameList() override;
  void FVMouseDown(QWidget* Sender, Qt::MouseButton Button, int X, int Y) override;
  void FVMouseMove(QWidget* Sender, int X, int Y) override;
  void FVMouseUp(QWidget* Sender, Qt::MouseButton Button, int X, int Y) override;
  bool CheckNoResize(bool& Lower, bool& Upper) override;
  void LoadFiles() override;
  void ReloadFiles(int APosition) override;
  void UnloadFiles() override;
  void InitializeDimensions(int X, int Y, int Wid, int Ht) override;

  // --- Meta refresh of a frameset document (FrameRefresh.cpp) ---
  std::string FRefreshURL;        // after "url=", or the owning frame's source, or empty
  int FRefreshDelay = 0;          // seconds; 0: no refresh asked for
  QTimer* RefreshTimer = nullptr;  // one-shot, made on first use (a child of the frameset)
  std::string NextFile;           // the local file loaded when the timer fires
  // The reader's META handler while a frameset document is read into this frameset.
  void HandleMeta(const std::string& HttpEq, const std::string& Name, const std::string& Content);
  TMetaType MetaHandler();
  // Starts the timer for FRefreshURL when that file exists.
  void SetRefreshTimer();
  virtual void RefreshTimerTimer();
  void StopRefreshTimer();

  // The inner area the children share.
  QRect Inner() const;
  // The drag line (a thin widget over the frameset), for tests.
  QWidget* DragLine() const { return FDragLine; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // The frameset a mouse event near this one's own edge goes to.
  TSubFrameSet* ParentSet() const;
  bool NearOwnEdge(int X, int Y) const;
  void DrawDragLine(int Pos);
  int ClampToBand(int Pos) const;

  QWidget* FDragLine = nullptr;
};

class TFrameSet : public TSubFrameSet {
 public:
  TFrameSet(TFrameViewer* AOwner);
  ~TFrameSet() override;

  std::string FTitle, FCurrentFile;
  std::map<std::string, TfvFrame*> FrameNames;  // upper-cased names; the first frame keeps a name
  std::vector<THTMLViewer*> Viewers;            // every viewer of the tree, in creation order
  std::vector<TfvFrame*> Frames;                // every frame, rebuilt by UpdateFrameList
  TSubFrameSet* HotSet = nullptr;               // the frameset whose boundary is dragged
  int OldWidth = 0, OldHeight = 0;
  int NestLevel = 0;
  THTMLViewer* FActive = nullptr;
  TFrameViewer* FrameViewerOwner;

  // Shows the document FName at Dest: a page in one frame, or a frameset document divided.
  void LoadFromFile(const std::string& FName, const std::string& Dest);
  void EndFrameSet() override;
  void Clear() override;
  void CalcSizes() override;
  // Meta refresh: loads NextFile as the frame viewer's new document.
  void RefreshTimerTimer() override;
  // Drops the forward entries of every frame's history.
  void ClearForwards();
  void UpdateFrameList() override;
  // Makes the viewer that took the focus the active one.
  void CheckActive(THTMLViewer* Sender);
  // A frame or viewer is gone: forget it.
  void RemoveViewer(THTMLViewer* V);
  void RemoveFrame(TfvFrame* F);
  // Drags over the frameset's own area (its borders) are the frame viewer's: accepted while
  // it has OnDragOver or OnDragDrop, and handed to them with the frameset as Sender.
  void HookDrag();

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool OverViewer(QPoint p) const;
};

// Whether a name is an image (".gif", ".jpg", ".jpeg", ".bmp", ".png") or a text file
// (".txt") by its extension; such files are never framesets.
bool IsImageName(const std::string& Name);
bool IsTextName(const std::string& Name);

}  // namespace engine
