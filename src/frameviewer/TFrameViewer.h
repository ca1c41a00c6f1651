#pragma once
// The frame viewer: the control the main window shows. It shows one local HTML document,
// which may be a frameset: it decides which, divides itself into frames (TFrameSet.h), gives
// every frame its own THTMLViewer, routes clicked links to the frame their target names,
// records loads in its history and keeps the visited links, and hands its settings and
// events on to every viewer it created.
//
// Failures: LoadFromFile raises EfvLoadError (viewer/THTMLViewer.h) with the message
// "Can't locate file: " followed by the file part of the name when the file does not exist;
// a frameset document that cannot be read raises EParseError (or EfvLoadError) with its
// message. Every failure derives from std::runtime_error: the host shows what() in an error
// box. Nothing changes on a failure: the previous document stays displayed and current.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/FrameParse.h"
#include "viewer/THTMLViewer.h"

namespace engine {

class TFrameSet;
class TSubFrameSet;
class TfvFrame;
class TFrameBase;
class TFVBase;
class TFrameViewer;

// The options, bit n of TFrameViewerOptions for member n.
enum fvOptionEnum {
  fvMetaRefresh = 0,
  fvNoBorder,
  fvNoLinkUnderline,
  fvOverLinksActive,
  fvPrintMonochromeBlack,
  fvPrintTableBackground,
  fvPrintBackground,
  fvShowVScroll,
  fvNoFocusRect,
  fvShowDummyCaret,
  fvNoWheelMouse,
  fvNoLinkHilite,
};
using TFrameViewerOptions = unsigned;
constexpr TFrameViewerOptions fvOpt(fvOptionEnum o) { return 1u << static_cast<unsigned>(o); }
// The viewer options the frame-viewer options stand for (fvMetaRefresh, fvNoBorder and
// fvNoFocusRect have none).
ThtmlViewerOptions MapFrameViewerOptions(TFrameViewerOptions Value);

// What a request hook hands back for a name: a file to read, or the document itself.
enum class TfvRequestKind { rkFile, rkString };
struct EventRec {
  TfvRequestKind LStyle = TfvRequestKind::rkFile;
  std::string NewName;
  std::string AString;
};

// Events the frame viewer raises itself (Sender: the frame viewer unless noted).
using TfvHotSpotTargetEvent =
    std::function<void(TFVBase& Sender, const std::string& Target, const std::string& URL, bool& Handled)>;
// Sender: the viewer whose link the mouse entered or left (URL empty when leaving).
using TfvHotSpotTargetCoveredEvent =
    std::function<void(THTMLViewer& Sender, const std::string& Target, const std::string& URL)>;
using TWindowRequestEvent =
    std::function<void(TFVBase& Sender, const std::string& Target, const std::string& URL)>;
using TfvNotifyEvent = std::function<void(TFVBase& Sender)>;
// Sender: the frame viewer while it loads, the viewer whose busy state changed otherwise.
using TfvProcessingEvent = std::function<void(QWidget& Sender, bool ProcessingOn)>;
// Request hooks: a host supplies documents by name instead of files.
using TStreamRequestedEvent = std::function<void(TFVBase& Sender, const std::string& SRC, std::string& Stream)>;
using TBufferRequestedEvent = std::function<void(TFVBase& Sender, const std::string& SRC, std::string& Buffer)>;
using TStringsRequestedEvent = std::function<void(TFVBase& Sender, const std::string& SRC, std::string& Strings)>;
using TFileRequestedEvent = std::function<void(TFVBase& Sender, const std::string& SRC, std::string& NewName)>;
// Raised by the viewers and, with no viewer (null Sender), by frameset documents as they are read.
using TfvMetaEvent = std::function<void(THTMLViewer* Sender, const std::string& HttpEq, const std::string& Name,
                                        const std::string& Content)>;
// Raised by the viewers and, with no viewer (null Sender), by frameset documents as they are read.
using TfvLinkEvent =
    std::function<void(THTMLViewer* Sender, const std::string& Rel, const std::string& Rev, const std::string& Href)>;
using TfvSoundEvent = std::function<void(THTMLViewer* Sender, const std::string& SRC, int Loop, bool Terminate)>;
using TfvScriptEvent = std::function<void(THTMLViewer* Sender, const std::string& Name, const std::string& Language,
                                          const std::string& Script)>;
using TfvIncludeEvent = std::function<void(THTMLViewer* Sender, const std::string& Command,
                                           const std::vector<std::string>& Params, std::string& IString)>;
using TfvProgressEvent = std::function<void(THTMLViewer&, TProgressStage Stage, int PercentDone)>;
using TfvImageClickEvent =
    std::function<void(THTMLViewer&, TImageObj& Image, TMouseButton Button, unsigned Shift, int X, int Y)>;
using TfvImageOverEvent = std::function<void(THTMLViewer&, TImageObj& Image, unsigned Shift, int X, int Y)>;
using TfvRightClickEvent = std::function<void(THTMLViewer&, TRightClickParameters& Parameters)>;
using TfvMouseDoubleEvent = std::function<void(THTMLViewer&, TMouseButton Button, unsigned Shift, int X, int Y)>;
using TfvParseBeginEvent = std::function<void(THTMLViewer&, std::string& Source)>;
using TfvParseEndEvent = std::function<void(THTMLViewer&)>;
// Page header and footer of a printout: the viewer, the page number and whether it is the last.
using TfvPrintPageEvent = std::function<void(THTMLViewer&, int NumPage, bool LastPage)>;
using TfvObjectTagEvent = TObjectTagEvent;
// Sender: the viewer or the top frameset the drag is over (coordinates are the Sender's).
using TfvDragDropEvent = std::function<void(QWidget& Sender, const TDragData& Data)>;
using TfvDragOverEvent = std::function<void(QWidget& Sender, const TDragData& Data, bool& Accept)>;
// The control's own mouse and key events, raised by every viewer and by every frame without
// a viewer (Sender: that viewer or frame, coordinates in its own area). Keys come from the
// focused viewer.
using TfvMouseEvent = std::function<void(QWidget& Sender, TMouseButton Button, unsigned Shift, int X, int Y)>;
using TfvMouseMoveEvent = std::function<void(QWidget& Sender, unsigned Shift, int X, int Y)>;
using TfvKeyEvent = std::function<void(QWidget& Sender, TKeyEvent& Key)>;
using TfvKeyPressEvent = std::function<void(QWidget& Sender, char16_t& Key)>;

// What every frame viewer shares: the settings its viewers get, the events it forwards to
// them, the busy state and the visited links.
class TFVBase : public QWidget, public TFrameViewerBase {
 public:
  explicit TFVBase(QWidget* parent = nullptr);
  ~TFVBase() override;

  // --- Viewers ---
  virtual int GetCurViewerCount() const = 0;
  // The viewers of the current document, in creation order.
  virtual THTMLViewer* GetCurViewer(int I) const = 0;
  // The viewer that works for commands: the only one, or the one that last took the focus.
  virtual THTMLViewer* GetActiveViewer() const = 0;
  THTMLViewer* ActiveViewer() const { return GetActiveViewer(); }
  // One entry per viewer with a document: the viewer and the edges of this control it
  // touches ("l", "t", "r", "b").
  virtual const std::vector<std::pair<std::string, THTMLViewer*>>& GetViewers() = 0;
  virtual void ClearHistory() = 0;
  // Focuses the active viewer when it can take the focus, otherwise the control.
  virtual void SetFocus();

  // Whether a host supplies documents by name (then names are used as written).
  virtual bool RequestEvent() const { return false; }

  // --- Busy state: the control loads or any viewer is busy ---
  bool Processing() const { return FProcessing || FViewerProcessing; }

  // --- Properties (each setting is handed to every current viewer and copied into new ones) ---
  bool ViewImages() const { return FViewImages; }
  void SetViewImages(bool Value);
  int ImageCacheCount() const { return FImageCacheCount; }
  void SetImageCacheCount(int Value);
  bool NoSelect() const { return FNoSelect; }
  void SetNoSelect(bool Value);
  const std::string& ServerRoot() const { return FServerRoot; }
  void SetServerRoot(const std::string& Value);
  double PrintMarginLeft() const { return FPrintMarginLeft; }
  double PrintMarginRight() const { return FPrintMarginRight; }
  double PrintMarginTop() const { return FPrintMarginTop; }
  double PrintMarginBottom() const { return FPrintMarginBottom; }
  void SetPrintMarginLeft(double Value);
  void SetPrintMarginRight(double Value);
  void SetPrintMarginTop(double Value);
  void SetPrintMarginBottom(double Value);
  double PrintScale() const { return FPrintScale; }
  void SetPrintScale(double Value);
  // Default document margins of new frames.
  int MarginWidth() const { return FMarginWidth; }
  int MarginHeight() const { return FMarginHeight; }
  void SetMarginWidth(int Value);
  void SetMarginHeight(int Value);
  int VisitedMaxCount() const { return FVisitedMaxCount; }
  void SetVisitedMaxCount(int Value);
  TColor DefBackground() const { return FBackground; }
  void SetDefBackground(TColor Value);
  const std::u16string& DefFontName() const { return FFontName; }
  void SetDefFontName(const std::u16string& Value);
  const std::u16string& DefPreFontName() const { return FPreFontName; }
  void SetDefPreFontName(const std::u16string& Value);
  TColor DefFontColor() const { return FFontColor; }
  void SetDefFontColor(TColor Value);
  TColor DefHotSpotColor() const { return FHotSpotColor; }
  void SetDefHotSpotColor(TColor Value);
  TColor DefVisitedLinkColor() const { return FVisitedColor; }
  void SetDefVisitedLinkColor(TColor Value);
  TColor DefOverLinkColor() const { return FOverColor; }
  void SetDefOverLinkColor(TColor Value);
  int DefFontSize() const { return FFontSize; }
  void SetDefFontSize(int Value);
  // The cursor over text; Qt::CursorShape value 2 stands for the I-beam.
  const QCursor& Cursor() const { return FCursor; }
  void SetViewerCursor(const QCursor& Value);
  int HistoryMaxCount() const { return FHistoryMaxCount; }
  void SetHistoryMaxCount(int Value);
  int CharSet() const { return FCharset; }
  void SetCharSet(int Value) { FCharset = Value; }
  bool Dither() const { return FDither; }
  void SetDither(bool Value) { FDither = Value; }
  // --- Colour depth (FrameViewerDepth.cpp) ---
  // Bits per pixel of the display, for every viewer and the shared image cache (8 or fewer:
  // the palette path). Set it before loading: pictures already decoded keep their depth.
  int ColorBits() const;
  void SetColorBits(int Bits);

  // --- Events forwarded to every viewer (setters install them in every current viewer) ---
  void SetOnBitmapRequest(THTMLViewer::TBitmapRequestHandler Value);
  void SetOnImageRequest(THTMLViewer::TImageRequestHandler Value);
  void SetOnMeta(TfvMetaEvent Value);
  void SetOnScript(TfvScriptEvent Value);
  void SetOnImageClick(TfvImageClickEvent Value);
  void SetOnImageOver(TfvImageOverEvent Value);
  void SetOnFileBrowse(THTMLViewer::TFileBrowseHandler Value);
  void SetOnObjectClick(THTMLViewer::TObjectEvent Value);
  void SetOnObjectFocus(THTMLViewer::TObjectEvent Value);
  void SetOnObjectBlur(THTMLViewer::TObjectEvent Value);
  void SetOnObjectChange(THTMLViewer::TObjectEvent Value);
  void SetOnRightClick(TfvRightClickEvent Value);
  void SetOnMouseDouble(TfvMouseDoubleEvent Value);
  // Include directives, sounds, LINK elements and scripts also reach these handlers while a
  // frameset document is read (with no viewer as Sender).
  void SetOnInclude(TfvIncludeEvent Value);
  void SetOnSoundRequest(TfvSoundEvent Value);
  void SetOnLink(TfvLinkEvent Value);
  void SetOnPrintHeader(TfvPrintPageEvent Value);
  void SetOnPrintFooter(TfvPrintPageEvent Value);
  void SetOnPrintHTMLHeader(TfvPrintPageEvent Value);
  void SetOnPrintHTMLFooter(TfvPrintPageEvent Value);
  void SetOnPanelCreate(THTMLViewer::TPanelCreateHandler Value);
  void SetOnPanelDestroy(THTMLViewer::TPanelEvent Value);
  void SetOnPanelPrint(THTMLViewer::TPanelPrintHandler Value);
  void SetOnParseBegin(TfvParseBeginEvent Value);
  void SetOnParseEnd(TfvParseEndEvent Value);
  void SetOnObjectTag(TfvObjectTagEvent Value);
  void SetOnDragDrop(TfvDragDropEvent Value);
  void SetOnDragOver(TfvDragOverEvent Value);

  // --- Events of the frame viewer itself (empty: nobody listens) ---
  TfvHotSpotTargetEvent OnHotSpotTargetClick;
  TfvHotSpotTargetCoveredEvent OnHotSpotTargetCovered;
  TWindowRequestEvent OnBlankWindowRequest;
  TfvNotifyEvent OnHistoryChange;
  TfvProcessingEvent OnProcessing;
  TfvMouseEvent OnMouseDown, OnMouseUp;
  TfvMouseMoveEvent OnMouseMove;
  // A handler that sets Key.Handled keeps the viewer from acting on the key.
  TfvKeyEvent OnKeyDown, OnKeyUp;
  TfvKeyPressEvent OnKeyPress;

  // The image cache every viewer of this control takes its pictures from, so that frames
  // showing the same picture share one decoded copy.
  TStringBitmapList& BitmapList() const { return *FBitmapList; }

  // --- The last link clicked or covered ---
  const std::string& URL() const { return FURL; }
  const std::string& Target() const { return FTarget; }
  const std::u16string& LinkText() const { return FLinkText; }
  const std::vector<std::string>& LinkAttributes() const { return FLinkAttributes; }

  // --- History and visited links ---
  const std::vector<std::string>& History() const { return FHistory; }
  const std::vector<std::string>& TitleHistory() const { return FTitleHistory; }
  const std::vector<std::string>& VisitedLinks() const { return Visited; }
  // Records a visited name first in the list (names compare without case).
  void AddVisitedLink(const std::string& S);
  // Marks the links of every current viewer that lead to a visited name.
  void CheckVisitedLinks();

  // Copies this control's settings and events into a viewer a frame just created.
  void CopySettingsTo(THTMLViewer& Viewer);
  // The viewer handlers every frame connects (link clicks, link covering, busy state).
  virtual void HotSpotClick(THTMLViewer& Sender, const std::string& URL, bool& Handled) = 0;
  virtual void HotSpotCovered(THTMLViewer& Sender, const std::string& URL) = 0;
  void CheckProcessing(QWidget& Sender, bool ProcessingOn);
  // Raise the control's own mouse events for Sender (a viewer or a frame without one).
  void DoMouseDown(QWidget& Sender, TMouseButton Button, unsigned Shift, int X, int Y);
  void DoMouseMove(QWidget& Sender, unsigned Shift, int X, int Y);
  void DoMouseUp(QWidget& Sender, TMouseButton Button, unsigned Shift, int X, int Y);
  // Connects (or, with no handler, disconnects) W's drag events to OnDragOver/OnDragDrop.
  void HookDrag(THTMLViewer& W);

 protected:
  // OnDragDrop or OnDragOver changed: the framesets' drag events follow.
  virtual void DragHandlersChanged() {}
  // Stores both busy flags and reports a change of their combination.
  void SetProcessing(bool Local, bool Viewer);
  // Applies F to every current viewer.
  template <class F>
  void ForEachViewer(F f) const {
    for (int i = 0; i < GetCurViewerCount(); ++i)
      if (THTMLViewer* v = GetCurViewer(i)) f(*v);
  }

  std::string FURL, FTarget;
  std::u16string FLinkText;
  std::vector<std::string> FLinkAttributes;
  std::vector<QWidget*> ProcessList;
  bool FViewImages = true;
  int FImageCacheCount = 5;
  bool FProcessing = false, FViewerProcessing = false, FNoSelect = false;
  std::string FServerRoot;
  double FPrintMarginLeft = 2.0, FPrintMarginRight = 2.0, FPrintMarginTop = 2.0, FPrintMarginBottom = 2.0;
  int FMarginWidth = 10, FMarginHeight = 5;
  int FVisitedMaxCount = 50;
  TColor FBackground, FFontColor, FHotSpotColor, FVisitedColor, FOverColor;
  std::u16string FFontName = u"Times New Roman", FPreFontName = u"Courier New";
  int FFontSize = 12;
  QCursor FCursor{Qt::IBeamCursor};
  int FHistoryMaxCount = 0;
  int FCharset = 1;
  std::vector<std::string> FHistory, FTitleHistory;
  bool FDither = true;
  std::vector<std::string> Visited;
  std::vector<std::pair<std::string, THTMLViewer*>> FViewerList;
  double FPrintScale = 1.0;
  TFrameViewerOptions FOptions = fvOpt(fvPrintMonochromeBlack) | fvOpt(fvPrintTableBackground);

  THTMLViewer::TBitmapRequestHandler FOnBitmapRequest;
  THTMLViewer::TImageRequestHandler FOnImageRequest;
  TfvMetaEvent FOnMeta;
  TfvScriptEvent FOnScript;
  TfvImageClickEvent FOnImageClick;
  TfvImageOverEvent FOnImageOver;
  THTMLViewer::TFileBrowseHandler FOnFileBrowse;
  THTMLViewer::TObjectEvent FOnObjectClick, FOnObjectFocus, FOnObjectBlur, FOnObjectChange;
  TfvRightClickEvent FOnRightClick;
  TfvMouseDoubleEvent FOnMouseDouble;
  TfvIncludeEvent FOnInclude;
  TfvSoundEvent FOnSoundRequest;
  TfvLinkEvent FOnLink;
  TfvPrintPageEvent FOnPrintHeader, FOnPrintFooter, FOnPrintHTMLHeader, FOnPrintHTMLFooter;
  THTMLViewer::TPanelCreateHandler FOnPanelCreate;
  THTMLViewer::TPanelEvent FOnPanelDestroy;
  THTMLViewer::TPanelPrintHandler FOnPanelPrint;
  TfvParseBeginEvent FOnParseBegin;
  TfvParseEndEvent FOnParseEnd;
  TfvObjectTagEvent FOnObjectTag;
  TfvDragDropEvent FOnDragDrop;
  TfvDragOverEvent FOnDragOver;

 public:
  // For the top frameset, whose drag events are the control's.
  const TfvDragDropEvent& DragDropHandler() const { return FOnDragDrop; }
  const TfvDragOverEvent& DragOverHandler() const { return FOnDragOver; }

 protected:
  // The shared image cache decodes for a context of its own, which outlives every viewer.
  std::unique_ptr<TDocContext> FImageContext;
  std::unique_ptr<TStringBitmapList> FBitmapList;
};

class TFrameViewer : public TFVBase {
 public:
  explicit TFrameViewer(QWidget* parent = nullptr);
  ~TFrameViewer() override;

  // --- Loading and navigation ---
  // Shows the local document Name ("file#dest" positions at dest). Nothing happens while the
  // control is busy. Raises EfvLoadError "Can't locate file: FILE" for a missing file.
  void LoadFromFile(const std::string& Name);
  // Loads every frame's document again, keeping the scroll positions.
  void Reload();
  // The top document's title and file name.
  std::string GetTitle() const;
  std::string GetCurrentFile() const;
  // A link or frame name as a local file name, against the active frame's base.
  std::string HTMLExpandFilename(const std::string& Name) const;
  int HistoryIndex() const { return FHistoryIndex; }

  // --- Viewers ---
  int GetCurViewerCount() const override;
  THTMLViewer* GetCurViewer(int I) const override;
  THTMLViewer* GetActiveViewer() const override;
  const std::vector<std::pair<std::string, THTMLViewer*>>& GetViewers() override;
  void ClearHistory() override;
  // The frameset showing the current document.
  TFrameSet* CurFrameSet() const { return FCurFrameSet; }

  // --- Commands on the active viewer (nothing happens without one) ---
  void Print(int FromPage, int ToPage);
  void CopyToClipboard();
  void SelectAll();
  bool FindEx(const std::u16string& S, bool MatchCase, bool Reverse);
  int GetSelLength() const;

  // --- Options ---
  TFrameViewerOptions fvOptions() const { return FOptions; }
  void SetfvOptions(TFrameViewerOptions Value);
  bool HasOption(fvOptionEnum o) const { return (FOptions & fvOpt(o)) != 0; }

  // --- Events installed in every viewer ---
  void SetOnFormSubmit(THTMLViewer::TFormSubmitHandler Value);
  void SetOnProgress(TfvProgressEvent Value);

  // --- Request hooks (documents by name instead of files) ---
  TStreamRequestedEvent OnStreamRequest;
  TBufferRequestedEvent OnBufferRequest;
  TStringsRequestedEvent OnStringsRequest;
  TFileRequestedEvent OnFileRequest;
  bool RequestEvent() const override {
    return OnStreamRequest || OnBufferRequest || OnStringsRequest || OnFileRequest;
  }
  // Asks the hooks (strings, stream, buffer, file) for Name; false when none answers.
  bool TriggerEvent(const std::string& Name, EventRec& Rec);
  // A viewer's request for a linked file, answered from the hooks.
  bool DoURLRequest(const std::string& Name, std::string& Stream);

  // --- TFrameViewerBase: the reader describes a frameset document through these ---
  void AddFrame(TFrameSetBase* FrameSet, TAttributeList& Attributes, const std::string& FName) override;
  TFrameSetBase* CreateSubFrameSet(TFrameSetBase* FrameSet) override;
  void DoAttributes(TFrameSetBase* FrameSet, TAttributeList& Attributes) override;
  void EndFrameSet(TFrameSetBase* FrameSet) override;

  // --- Link routing ---
  void HotSpotClick(THTMLViewer& Sender, const std::string& URL, bool& Handled) override;
  void HotSpotCovered(THTMLViewer& Sender, const std::string& URL) override;
  // The target of the active viewer's link, else the base targets from its frame outward.
  std::string GetActiveTarget() const;
  std::string GetActiveBase() const;

  // --- History: the seams where loads are recorded ---
  // A new top document replaced OldFrameSet (kept in the history for going back, or freed).
  void BumpHistory(TFrameSet* OldFrameSet, int OldPos);
  // The only viewer changed its document from FileName.
  void BumpHistory1(const std::string& FileName, const std::string& Title, int OldPos, THTMLFileType Ft);
  // The same top document was loaded again.
  void BumpHistory2(int OldPos);
  // The frameset of history entry I (null when none).
  TFrameSet* HistoryFrameSet(int I) const;
  const std::vector<int>& PositionHistory() const { return FPosition; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TfvFrame;
  friend class TSubFrameSet;
  friend class TFrameSet;
  void LoadFromFileInternal(const std::string& Name);
  // The frameset of a history entry is freed unless another entry still refers to it.
  void ChkFree(TFrameSet* Obj);
  void RaiseHistoryChange();
  TFrameSet* NewFrameSet();
  void DragHandlersChanged() override;
  // The position of the only viewer of Set (0 with several).
  static int SingleViewerPosition(TFrameSet* Set);

  std::vector<int> FPosition;
  std::vector<TFrameSet*> FHistoryFrameSets;  // the objects of FHistory's entries (owned as children)
  int FHistoryIndex = 0;
  THTMLViewer::TFormSubmitHandler FOnFormSubmit;
  TfvProgressEvent FOnProgress;
  TFrameSet* FCurFrameSet = nullptr;  // a child control
  std::string URLRequestStream;
};

}  // namespace engine
