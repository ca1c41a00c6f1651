#pragma once
// The HTML viewer control: one document shown in a window. It owns the document, the paint
// panel it draws on through an off-screen bitmap, the two scroll bars, the mouse-left watchdog
// timer, a small history of positions and the visited links. It loads documents (HTML files,
// plain-text files, single images, strings), lays them out for its client width, decides
// which scroll bars to show, scrolls with the keyboard, the wheel and the bars, follows links,
// selects text with the mouse and finds text.
//
// The viewer is the document's host (repaints, timers, cursors, the Qt widgets of form
// controls) and the builders' host (margins, file-name expansion, progress).

#include <QCursor>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/TBuilderHost.h"
#include "layout/TDocumentHost.h"
#include "platform/Bitmap.h"
#include "platform/Types.h"
#include "platform/qt/QtWidgets.h"

class QMimeData;

namespace engine {

class TCanvas;
class TDocContext;
class TFontSystem;
class TPrinter;
struct TTablePartRec;
class TImageObj;
class TFormControlObj;
class TBitmap;
class TQtFontSystem;
class TSectionList;
class TStringBitmapList;
class THTMLViewer;
class TClipboard;

enum class THTMLFileType { HTMLType = 0, TextType = 1, ImgType = 2, OtherType = 3 };
enum class THTMLBorderStyle { htFocused = 0, htNone = 1, htSingle = 2 };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TProgressStage { psStarting, psRunning, psEnding };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// The options, bit n of ThtmlViewerOptions for member n.
enum htOptionEnum {
  htOverLinksActive = 0,
  htNoLinkUnderline,
  htPrintTableBackground,
  htPrintBackground,
  htPrintMonochromeBlack,
  htShowDummyCaret,
  htShowVScroll,
  htNoWheelMouse,
  htNoLinkHilite,
};
using ThtmlViewerOptions = unsigned;
constexpr ThtmlViewerOptions htOpt(htOptionEnum o) { return 1u << static_cast<unsigned>(o); }

// Saved values of every form control of a document (one list per control).
using TFormData = std::vector<std::vector<std::string>>;

// One place in the history.
struct PositionObj {
  int Pos = 0;
  THTMLFileType FileType = THTMLFileType::HTMLType;
  std::unique_ptr<TFormData> FormData;  // may be null
};

// What OnRightClick is told about the point clicked; valid only during the event.
struct TRightClickParameters {
  std::string URL, Target;
  TImageObj* Image = nullptr;
  int ImageX = 0, ImageY = 0;
  std::u16string ClickWord;
};

// What is dragged over or dropped on the paint panel: the local files among its URLs (in
// their order), its plain text, and the point in paint-panel coordinates.
struct TDragData {
  std::vector<std::string> Files;
  std::string Text;
  int X = 0, Y = 0;
};
// The shift state (ssShift, ssCtrl, ssAlt) of toolkit modifiers, and the button of a toolkit
// mouse button (false for buttons the viewer does not know).
unsigned ShiftOf(Qt::KeyboardModifiers m);
bool ButtonOf(Qt::MouseButton b, TMouseButton& out);
// The drag data of a toolkit drag at point P of the widget it is over.
TDragData DragDataOf(const QMimeData* Data, QPoint P);

// "Can't locate file: NAME" and the other failed loads.
class EfvLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The drawing surface: paints the invalid rectangle through an off-screen bitmap the size of
// the panel (at the screen's device pixel ratio, so text and lines stay sharp) and hands its
// mouse events to the viewer.
class TPaintPanel : public QWidget {
 public:
  TPaintPanel(QWidget* Owner, THTMLViewer* Viewer);
  // Paints the part r of the panel into an image of r's size at device pixel ratio dpr, as a
  // paint event does; a null image while the viewer does not draw.
  QImage PaintArea(const QRect& r, qreal dpr);
  bool Painting() const { return FPainting; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // Drags are offered to the viewer's OnDragOver and OnDragDrop (hooked only while one is
  // set, see THTMLViewer::SetOnDragOver).
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The screen background for the clip rectangle r (panel coordinates).
  void DoBackground(TCanvas& Canvas, const TRect& r);
  // Paints the part r of the panel into FBuffer at its place; false while the viewer does not
  // draw. Where on FBuffer r lies, in the buffer's pixels, goes to Source.
  bool PaintIntoBuffer(const QRect& r, qreal dpr, QRect& Source);
  THTMLViewer* FViewer;
  bool FPainting = false;  // a paint is in progress (the off-screen canvas exists)
  // The off-screen image, the size of the panel at the device pixel ratio, kept from paint
  // to paint while both hold: a new image for every paint made the first paint after the
  // layout of a long document pay for the allocator merging what the layout freed.
  QImage FBuffer;
};

class THTMLViewer : public QWidget, public TDocumentHost, public TBuilderHost {
 public:
  explicit THTMLViewer(QWidget* parent = nullptr);
  ~THTMLViewer() override;

  // --- Events (sender first; empty: nobody listens) ---
  std::function<void(THTMLViewer&, const std::string& SRC)> OnHotSpotCovered;
  std::function<void(THTMLViewer&, const std::string& SRC, bool& Handled)> OnHotSpotClick;
  std::function<void(THTMLViewer&)> OnHistoryChange;
  std::function<void(THTMLViewer&, TProgressStage Stage, int PercentDone)> OnProgress;
  std::function<void(THTMLViewer&, bool ProcessingOn)> OnProcessing;
  std::function<void(THTMLViewer&, const std::string& SRC, int Loop, bool Terminate)> OnSoundRequest;
  std::function<void(THTMLViewer&, const std::string& HttpEq, const std::string& Name, const std::string& Content)>
      OnMeta;
  std::function<void(THTMLViewer&, const std::string& Rel, const std::string& Rev, const std::string& Href)> OnLink;
  std::function<void(THTMLViewer&, int Delay, const std::string& URL)> OnMetaRefresh;
  std::function<void(THTMLViewer&, TImageObj& Image, TMouseButton Button, unsigned Shift, int X, int Y)> OnImageClick;
  std::function<void(THTMLViewer&, TImageObj& Image, unsigned Shift, int X, int Y)> OnImageOver;
  std::function<void(THTMLViewer&, TRightClickParameters& Parameters)> OnRightClick;
  std::function<void(THTMLViewer&, TMouseButton Button, unsigned Shift, int X, int Y)> OnMouseDouble;
  std::function<void(THTMLViewer&, std::string& Source)> OnParseBegin;
  std::function<void(THTMLViewer&)> OnParseEnd;
  // The title attribute under the mouse changed (FTitleAttr; the program shows it as a hint).
  std::function<void(THTMLViewer&, const std::string& Title)> OnTitleChange;
  // The mouse moved over the paint panel or over a control of the document (panel
  // coordinates); raised before the viewer's own handling of the move, as the toolkit does.
  std::function<void(THTMLViewer&, unsigned Shift, int X, int Y)> OnMouseMove;
  // A button went down or came up over the paint panel (panel coordinates), raised before
  // the viewer's own handling; releases while middle-button scrolling is on raise nothing.
  std::function<void(THTMLViewer&, TMouseButton Button, unsigned Shift, int X, int Y)> OnMouseDown, OnMouseUp;
  // A key went down while the viewer (or a control of its document) has the keyboard focus,
  // raised before the viewer's own key handling; a handler that sets Key.Handled keeps the
  // viewer from acting on the key (scrolling, ending middle-button scrolling).
  std::function<void(THTMLViewer&, TKeyEvent& Key)> OnKeyDown;
  // A key came up while the viewer has the focus.
  std::function<void(THTMLViewer&, TKeyEvent& Key)> OnKeyUp;
  // A character was typed while the viewer has the focus (after OnKeyDown); the handler may
  // change it or set it to 0.
  std::function<void(THTMLViewer&, char16_t& Key)> OnKeyPress;
  // The keyboard focus came into the viewer (itself or a control of its document) from
  // outside it, or left it for a widget outside it. A window losing and regaining activation
  // raises neither.
  std::function<void(THTMLViewer&)> OnEnter, OnExit;
  // The wheel turned over the viewer (X, Y in paint-panel coordinates), raised before the
  // viewer scrolls. The viewer scrolls unless htNoWheelMouse is set, whatever the handler
  // does; Handled (false on entry) keeps the turn from going on to the parent widget when
  // the viewer does not scroll.
  std::function<void(THTMLViewer&, unsigned Shift, int WheelDelta, int X, int Y, bool& Handled)> OnMouseWheel;
  // Something is dragged over the paint panel: Accept starts true when OnDragDrop is set and
  // the handler may refuse; only an accepted drag can be dropped.
  using TDragOverEvent = std::function<void(THTMLViewer&, const TDragData& Data, bool& Accept)>;
  using TDragDropEvent = std::function<void(THTMLViewer&, const TDragData& Data)>;
  // The setters hook the paint panel's drag events while either handler is set and unhook
  // them when both are empty.
  void SetOnDragOver(TDragOverEvent handler);
  void SetOnDragDrop(TDragDropEvent handler);
  // Form submission: installed in the document only while a handler is set.
  using TFormSubmitHandler = std::function<void(THTMLViewer&, const std::string& Action, const std::string& Target,
                                                const std::string& EncType, const std::string& Method,
                                                std::vector<std::string> Results)>;
  void SetOnFormSubmit(TFormSubmitHandler handler);
  // The events the document raises itself: each setter gives the document a handler of the
  // viewer's own that raises the viewer's event (or none for an empty handler).
  using TBitmapRequestHandler =
      std::function<void(THTMLViewer&, const std::u16string& SRC, std::unique_ptr<TBitmap>& Bitmap, TColor& Color)>;
  using TImageRequestHandler =
      std::function<void(THTMLViewer&, const std::u16string& SRC, const std::string*& Stream)>;
  using TScriptHandlerEvent = std::function<void(THTMLViewer&, const std::string& Name, const std::string& Language,
                                                 const std::string& Script)>;
  using TObjectEvent = std::function<void(THTMLViewer&, TFormControlObj& Obj, const std::string& Message)>;
  using TFileBrowseHandler = std::function<void(THTMLViewer&, TFormControlObj& Edit, std::u16string& FileName)>;
  using TPanelEvent = std::function<void(THTMLViewer&, TPanelControl& Panel)>;
  using TPanelCreateHandler = std::function<void(THTMLViewer&, const std::string& AName, const std::string& AType,
                                                 const std::string& SRC, TPanelControl& Panel)>;
  using TPanelPrintHandler = std::function<void(THTMLViewer&, TPanelControl& Panel, TBitmap& Bitmap)>;
  using TIncludeHandler = std::function<void(THTMLViewer&, const std::string& Command,
                                             const std::vector<std::string>& Params, std::string& IString)>;
  void SetOnBitmapRequest(TBitmapRequestHandler handler);
  void SetOnImageRequest(TImageRequestHandler handler);
  void SetOnScript(TScriptHandlerEvent handler);
  void SetOnObjectClick(TObjectEvent handler);
  void SetOnObjectFocus(TObjectEvent handler);
  void SetOnObjectBlur(TObjectEvent handler);
  void SetOnObjectChange(TObjectEvent handler);
  void SetOnFileBrowse(TFileBrowseHandler handler);
  void SetOnPanelCreate(TPanelCreateHandler handler);
  void SetOnPanelDestroy(TPanelEvent handler);
  void SetOnPanelPrint(TPanelPrintHandler handler);
  // Include directives (<!--#command ...-->) while reading HTML.
  TIncludeHandler OnInclude;
  // OnObjectTag and OnhtStreamRequest are the builder host's own (TBuilderHost).

  // --- Printing (HTMLViewerPrint.cpp) ---
  // A page's plain decoration: the printer canvas, the page number, the page width and the
  // height of the top (header) or bottom (footer) margin band, in logical units.
  using TPagePrinted =
      std::function<void(THTMLViewer&, TCanvas& Canvas, int NumPage, int W, int H, bool& StopPrinting)>;
  // A page's HTML decoration: the handler loads the header or footer into HFViewer; XL and XR
  // are the band's left and right limits in logical units.
  using ThtmlPagePrinted = std::function<void(THTMLViewer&, THTMLViewer& HFViewer, int NumPage, bool LastPage,
                                              int& XL, int& XR, bool& StopPrinting)>;
  // Progress of a print job: 0 once at the start, then each page's number.
  using TPageEvent = std::function<void(THTMLViewer&, int NumPage, bool& StopPrinting)>;
  TPagePrinted OnPrintHeader, OnPrintFooter;
  ThtmlPagePrinted OnPrintHTMLHeader, OnPrintHTMLFooter;
  TPageEvent OnPageEvent;
  // Prints pages FromPage..ToPage (1-based) of the document on the current printer (the
  // program asks for 1..9999 for all pages). Nothing while the viewer is busy or empty.
  void Print(int FromPage, int ToPage);
  // Cancels a running print job; the print loop stops at the next page boundary.
  void AbortPrint();
  // A hidden viewer that renders an HTML page header or footer in this viewer's defaults.
  std::unique_ptr<THTMLViewer> CreateHeaderFooter();
  // The page being printed; after Print, the number of the last page laid out.
  int PrintPage() const { return FPage; }
  // The printer of a running job (null otherwise).
  TPrinter* PrintJob() const { return VWP; }
  // Paints this document's background on a printer area (logical units).
  void DoBackground2(TCanvas& Canvas, int ALeft, int ATop, int AWidth, int AHeight, TColor AColor);
  // The colour the paint panel is filled with: the document's background, else DefBackground.
  TColor PanelColor() const;
  // Lays documents out with Fonts (borrowed; null: the screen's fonts again) from the next
  // load on: tests print with the fixed-advance fonts.
  void SetFontSystem(TFontSystem* Fonts);

  // --- Properties ---
  bool ViewImages() const;
  void SetViewImages(bool Value);
  TColor DefBackground() const { return FBackground; }
  void SetDefBackground(TColor Value);
  THTMLBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(THTMLBorderStyle Value);
  int HistoryMaxCount() const { return FHistoryMaxCount; }
  void SetHistoryMaxCount(int Value);
  std::u16string DefFontName() const { return FFontName; }
  void SetDefFontName(const std::u16string& Value) { FFontName = Value; }
  std::u16string DefPreFontName() const { return FPreFontName; }
  void SetDefPreFontName(const std::u16string& Value);
  int DefFontSize() const { return FFontSize; }
  void SetDefFontSize(int Value) { FFontSize = Value; }
  TColor DefFontColor() const { return FFontColor; }
  void SetDefFontColor(TColor Value) { FFontColor = Value; }
  TColor DefHotSpotColor() const { return FHotSpotColor; }
  void SetDefHotSpotColor(TColor Value);
  TColor DefVisitedLinkColor() const { return FVisitedColor; }
  void SetDefVisitedLinkColor(TColor Value);
  TColor DefOverLinkColor() const { return FOverColor; }
  void SetDefOverLinkColor(TColor Value);
  int VisitedMaxCount() const { return FVisitedMaxCount; }
  void SetVisitedMaxCount(int Value);
  int ImageCacheCount() const { return FImageCacheCount; }
  void SetImageCacheCount(int Value);
  bool NoSelect() const { return FNoSelect; }
  void SetNoSelect(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  int CharSet() const { return FCharset; }
  void SetCharSet(int Value) { FCharset = Value; }
  int MarginHeightPx() const { return FMarginHeight; }
  void SetMarginHeight(int Value) { FMarginHeight = Value; }
  int MarginWidthPx() const { return FMarginWidth; }
  void SetMarginWidth(int Value) { FMarginWidth = Value; }
  std::string ServerRoot() const { return FServerRoot; }
  void SetServerRoot(const std::string& Value);
  // Print margins in centimetres (the printing of the document reads them).
  double PrintMarginLeft() const { return FPrintMarginLeft; }
  double PrintMarginRight() const { return FPrintMarginRight; }
  double PrintMarginTop() const { return FPrintMarginTop; }
  double PrintMarginBottom() const { return FPrintMarginBottom; }
  void SetPrintMarginLeft(double Value) { FPrintMarginLeft = Value; }
  void SetPrintMarginRight(double Value) { FPrintMarginRight = Value; }
  void SetPrintMarginTop(double Value) { FPrintMarginTop = Value; }
  void SetPrintMarginBottom(double Value) { FPrintMarginBottom = Value; }
  double PrintScale() const { return FPrintScale; }
  void SetPrintScale(double Value);
  ThtmlViewerOptions htOptions() const { return FOptions; }
  void SethtOptions(ThtmlViewerOptions Value);
  bool HasOption(htOptionEnum o) const { return (FOptions & htOpt(o)) != 0; }
  const std::string& Title() const { return FTitle; }
  const std::string& Base() const { return FBase; }
  void SetBase(const std::string& Value);
  const std::string& BaseTarget() const { return FBaseTarget; }
  const std::string& CurrentFile() const { return FCurrentFile; }
  THTMLFileType CurrentFileType() const { return FCurrentFileType; }
  const std::string& DocumentSource() const { return FDocumentSource; }
  const std::string& TitleAttr() const { return FTitleAttr; }
  const std::string& LinkURL() const { return FURL; }
  const std::string& LinkTarget() const { return FTarget; }
  const std::u16string& LinkText() const { return FLinkText; }
  TPoint LinkStart() const { return FLinkStart; }
  const std::vector<std::string>& LinkAttributes() const { return FLinkAttributes; }
  bool Processing() const { return FProcessing; }
  int MaxVertical() const { return FMaxVertical; }
  // Bits per pixel of the display the viewer paints for. Screens are true colour; 8 or fewer
  // turns on the palette path: colours read from the document become palette-relative (from
  // the next load on) and every paint is mapped to the shared palette, as a palette display
  // shows it.
  int ColorBits() const;
  void SetColorBits(int Bits);
  // The shared palette of a palette display (null on true colour). The display asks for it
  // when its palette may have changed, so the call invalidates the paint panel: the next
  // paint maps to the palette again.
  std::shared_ptr<const TPalette> GetPalette();
  // The same palette without invalidating (what painting uses).
  std::shared_ptr<const TPalette> SharedPalette() const;
  int DocumentWidth() const { return ScrollWidth; }

  // --- Loading ---
  void LoadFromFile(const std::string& FileName);
  void LoadTextFile(const std::string& FileName);
  void LoadImageFile(const std::string& FileName);
  void LoadFromString(const std::string& Source, const std::string& Reference = {});
  void LoadFromBuffer(const char* Buffer, int Length, const std::string& Reference = {});
  virtual void LoadFile(const std::string& FileName, THTMLFileType FileType);
  void Clear();
  // The image cache the documents take their pictures from: the viewer's own, or one it
  // shares with other viewers (the frames of a frame viewer).
  TStringBitmapList* BitmapList() const;
  // Takes pictures from List from now on (borrowed: it must outlive the viewer; null: a cache
  // of the viewer's own again). The current document is cleared first, as its pictures belong
  // to the old cache. Clear leaves a shared cache alone: other viewers still show its pictures.
  void SetSharedBitmapList(TStringBitmapList* List);
  // Loads the current document again in place: the same file (or, for a document loaded from
  // a string, the same source), the same scroll position and form contents, no history entry.
  void Reload();
  // Resolves a link target or linked file name to a file name (web addresses unchanged).
  std::string HTMLExpandFilename(const std::string& Name) override;

  // --- Layout and scrolling ---
  void Layout();
  void Reformat();
  // Hides every form control of the document (the next paint shows them again), then
  // repaints.
  void Repaint();
  // Repaints the paint panel at once.
  void PaintWindow();
  // The cursor over text (the I-beam by default).
  QCursor Cursor() const { return FCursor; }
  void SetViewerCursor(const QCursor& Value);
  bool PositionTo(std::string Dest);
  int Position();
  void SetPosition(int Value);
  int ScrollPos() const;
  void SetScrollPos(int Value);
  int HScrollPos() const;
  void SetHScrollPos(int Value);
  int FindSourcePos(int DisplayPos);
  int FindDisplayPos(int SourcePos, bool Prev);
  bool DisplayPosToXY(int DisplayPos, int& X, int& Y);

  // --- History and visited links ---
  const std::vector<std::string>& History() const { return FHistory; }
  const std::vector<std::string>& TitleHistory() const { return FTitleHistory; }
  int HistoryIndex() const { return FHistoryIndex; }
  void ClearHistory();
  const std::vector<std::string>& VisitedLinks() const { return Visited; }
  void AddVisitedLink(const std::string& S);
  void CheckVisitedLinks();
  // The frame viewer that keeps the visited links instead (null: this viewer keeps them).
  QObject* FrameOwner = nullptr;

  // --- Selection and search ---
  void SelectAll();
  std::u16string SelText();
  int SelLength();
  int SelStart();
  int CaretPos() const { return FCaretPos; }
  void SetCaretPos(int Value);
  bool FindEx(const std::u16string& S, bool MatchCase, bool Reverse);
  bool Find(const std::u16string& S, bool MatchCase) { return FindEx(S, MatchCase, false); }
  bool GetWordAtCursor(int X, int Y, int& St, int& En, std::u16string& AWord);
  std::u16string GetTextByIndices(int AStart, int ALast);

  // --- Clipboard ---
  // Puts the selection on the clipboard as plain text and as an HTML fragment of the source;
  // nothing without a selection.
  void CopyToClipboard();
  // Where copies go: the system clipboard unless another one was set (borrowed; null: the
  // system clipboard again).
  TClipboard& Clipboard() const;
  void SetClipboard(TClipboard* Value) { FClipboard = Value; }

  TFormData GetFormData();
  void SetFormData(const TFormData& List);
  bool IDDisplay(const std::string& ID);
  void SetIDDisplay(const std::string& ID, bool Value);

  // --- Mouse (paint-panel coordinates) ---
  void HTMLMouseDown(TMouseButton Button, unsigned Shift, int X, int Y);
  void HTMLMouseMove(unsigned Shift, int X, int Y, bool LeftHeld);
  void HTMLMouseUp(TMouseButton Button, unsigned Shift, int X, int Y);
  void HTMLMouseDblClk(unsigned Shift, int X, int Y);
  void HTMLMouseWheel(int WheelDelta);
  void HTMLTimerTimer();
  // One 100 ms step of the drag or middle-button scroll at panel point Y; false when the
  // scroll has ended.
  bool MouseScrollStep(int X, int Y);
  void URLAction();

  // The document's form controls and its links (one font run per piece of link text), in
  // document order.
  const std::vector<TFormControlObj*>& FormControlList() const;
  const std::vector<class TFontObj*>& LinkList() const;

  // --- Parts, for the program and for tests ---
  TSectionList& SectionList() { return *FSectionList; }
  TPaintPanel* PaintPanel() const { return FPaintPanel; }
  QScrollBar* VScrollBar() const { return FVScrollBar; }
  QScrollBar* HScrollBar() const { return FHScrollBar; }
  QTimer* HTMLTimer() const { return FHTMLTimer; }
  bool MiddleScrollOn() const { return FMiddleScrollOn; }
  bool MouseScrolling() const { return FMouseScrolling; }
  bool BGFixed = false;
  int SBWidth = 16;
  static constexpr int MaxScrollWidth = 6000;

  // --- TDocumentHost ---
  void Invalidate(const TRect& r) override;
  void InvalidateAll() override;
  void SetCursor(TCursorShape shape) override;
  std::unique_ptr<TTimer> CreateTimer() override;
  std::unique_ptr<TEditControl> CreateEdit() override;
  std::unique_ptr<TMemoControl> CreateMemo() override;
  std::unique_ptr<TButtonControl> CreateButton() override;
  std::unique_ptr<TCheckControl> CreateCheckBox() override;
  std::unique_ptr<TCheckControl> CreateRadioButton() override;
  std::unique_ptr<TListControl> CreateListBox() override;
  std::unique_ptr<TListControl> CreateComboBox() override;
  std::unique_ptr<TPanelControl> CreatePanel() override;
  std::unique_ptr<TControl> CreateTabControl() override;
  bool IsShowing() const override;
  int ScrollBarWidth() const override { return SBWidth; }
  void Progress(int percent) override;
  void KeyDown(TKeyEvent& key) override;
  void ControlMouseMove(int X, int Y, const std::string& Title) override;
  void LinkActivated(const std::string& url, const std::string& target, const std::u16string& linkText) override;
  void ControlEnter(int documentY) override;
  void LinkEnter(int documentY) override;
  std::u16string HTMLExpandFilename(const std::u16string& name) const override;
  void CopyTextToClipboard(const std::u16string& text) override;

  // --- TBuilderHost ---
  void SetReaderCodePage(int codePage) override { FCodePage = codePage; }
  void htProgress(int percent) override { Progress(percent); }
  int MarginWidth() const override { return FMarginWidth; }
  int MarginHeight() const override { return FMarginHeight; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  friend class TPaintPanel;
  void SetProcessing(bool Value);
  void InitLoad();
  void SetupAndLogic(const class THeadInfo& Head);
  void DoLogic();
  int LayoutAt(TCanvas& Canvas, int Width);
  bool HasVScrollbar(int W, int H, int BW) const;
  bool HasVScrollbar1(int W, int H, int BW) const;
  void DoScrollBars();
  void ScrollTo(int Y);
  void MoveTo(int Y, bool LineStep, int Distance);
  void HTMLPaint(TCanvas& Canvas);
  void BackgroundChange();
  void ParseSource(THTMLFileType FileType, const std::string& FileName);
  void MetaHandler(const std::string& HttpEq, const std::string& Name, const std::string& Content);
  void StopSound();
  void BumpHistory(const std::string& OldFile, const std::string& OldTitle, int OldPos,
                   std::unique_ptr<TFormData> OldFormData, THTMLFileType OldType);
  // Steps 1 to 13 of a load (the META refresh event comes after them).
  void LoadFileSteps(const std::string& FileName, THTMLFileType FileType);
  void LoadWithHistory(const std::string& FileName, THTMLFileType FileType);
  void DoHilite(int X, int Y);
  unsigned GetURL(int X, int Y, std::unique_ptr<class TUrlTarget>& UrlTarget, class TFormControlObj*& FormControl,
                  std::string& ATitle);
  bool HotSpotClickHandled();
  std::string FullLinkAddress(const std::string& URL);
  void SetPanelCursor(const QCursor& c);
  void HookDragEvents();
  void SetTitleAttr(const std::string& Title);
  void RefreshFonts();

  // Canvas of the paint panel for measuring (layout and hit tests).
  TCanvas& MeasureCanvas();

  std::unique_ptr<TQtFontSystem> FFonts;
  std::unique_ptr<TDocContext> FContext;
  std::unique_ptr<TStringBitmapList> FBitmapList;  // the image cache (LocalBitmapList)
  TStringBitmapList* FSharedBitmapList = nullptr;  // borrowed; used instead of FBitmapList
  std::unique_ptr<TSectionList> FSectionList;
  TQtControlFactory* FFactory = nullptr;
  QImage FMeasureImage;
  std::unique_ptr<class QPainter> FMeasurePainter;
  std::unique_ptr<TCanvas> FMeasureCanvas;

  QWidget* FBorderPanel = nullptr;
  TPaintPanel* FPaintPanel = nullptr;
  QScrollBar* FVScrollBar = nullptr;
  QScrollBar* FHScrollBar = nullptr;
  QTimer* FHTMLTimer = nullptr;
  QTimer* FScrollTimer = nullptr;  // drives the drag and middle-button scroll steps

  bool InCreate = true;
  bool DontDraw = false;
  bool FProcessing = false;
  std::string FTitle, FURL, FTarget, FBase, FBaseEx, FBaseTarget, FCurrentFile, FTitleAttr, FServerRoot;
  std::string FDocumentSource, FRefreshURL;
  THTMLFileType FCurrentFileType = THTMLFileType::HTMLType;
  int FRefreshDelay = 0;
  std::vector<std::string> FHistory, FTitleHistory;
  std::vector<PositionObj> FPositionHistory;
  int FHistoryIndex = 0, FHistoryMaxCount = 0;
  std::u16string FFontName = u"Times New Roman", FPreFontName = u"Courier New";
  TColor FFontColor, FHotSpotColor, FVisitedColor, FOverColor, FBackground;
  int FVisitedMaxCount = 50, FFontSize = 12, FImageCacheCount = 5;
  bool FNoSelect = false;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  THTMLBorderStyle FBorderStyle = THTMLBorderStyle::htFocused;
  int FCaretPos = 0;
  ThtmlViewerOptions FOptions = 0;
  int ScrollWidth = 0, FMaxVertical = 0;
  bool FMouseScrolling = false, LeftButtonDown = false, FMiddleScrollOn = false, Hiliting = false;
  int MiddleY = 0;
  bool HotSpotAction = false, NoJump = false;
  int FCharset = 1, FMarginHeight = 5, FMarginWidth = 10, FCodePage = 0;
  double FPrintScale = 1.0;
  double FPrintMarginLeft = 2.0, FPrintMarginRight = 2.0, FPrintMarginTop = 2.0, FPrintMarginBottom = 2.0;
  int Sel1 = -1;
  std::vector<std::string> FLinkAttributes;
  std::u16string FLinkText;
  TPoint FLinkStart{};
  std::vector<std::string> Visited;
  TFormSubmitHandler FOnFormSubmit;
  bool FLoadedFromString = false;  // the document came from LoadFromString (Reload reuses it)
  TDragOverEvent FOnDragOver;
  TDragDropEvent FOnDragDrop;
  QCursor FCursor{Qt::IBeamCursor};
  bool FFocusInside = false;  // the focus is on the viewer or on a widget inside it
  // Follows the application's focus to raise OnEnter and OnExit.
  void FocusChanged(QWidget* Now);
  bool FromDocumentControl() const;
  QMetaObject::Connection FFocusConnection;
  // Printing (HTMLViewerPrint.cpp).
  class TPrintRun;
  friend class TPrintRun;
  TPrinter* VWP = nullptr;                // the job's printer while Print runs
  int FPage = 0;
  float FScaleX = 1.0f, FScaleY = 1.0f;
  TTablePartRec* TablePartRec = nullptr;  // the table being printed across pages (borrowed)
  // Clipboard
  TClipboard* FClipboard = nullptr;  // borrowed; null: the system clipboard
};

}  // namespace engine
