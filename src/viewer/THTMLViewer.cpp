/*
 * The viewer widget loads a document from a file, a string or a buffer into its section list, lays
 * it out and shows it through a paint panel that draws into an off-screen buffer. A load clears
 * the document with InitLoad, parses the source and then runs SetupAndLogic and DoLogic, which lay
 * the document out for the widget's width and then DoScrollBars to size the panel and both bars.
 * The document's YOff is the vertical scroll position, and ScrollTo, MoveTo and the bar's handler
 * keep it and the bar in step. FProcessing keeps a second load or layout from starting while one
 * runs, and DontDraw keeps painting out while the layout is inconsistent. History, positions
 * encoded as section index plus offset, key, wheel, drag and focus handling all work on that same
 * document and those bars.
 */
#include "viewer/THTMLViewer.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QStyle>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "builder/MetaRefresh.h"
#include "builder/THtmlBuilder.h"
#include "images/ImageDraw.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "images/TStringBitmapList.h"
#include "layout/TBlock.h"
#include "layout/TSectionList.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/DocContext.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"
#include "reader/HtmlUtils.h"
#include "reader/THtmlReader.h"
#include "reader/UrlSubs.h"
#include "viewer/Backgrounds.h"

namespace engine {

namespace {

// A system colour code for the button text; ResolveColor turns it into the palette's ButtonText
// colour.
constexpr TColor clBtnText = SystemColorBase + 18;
// Vertical single step, and the distance the Up and Down keys move; MoveTo shifts the pixels only
// for a move of exactly this size, and the page step is the panel height less this.
constexpr int VSmallChange = 16;
// Horizontal single step, and the distance the Left and Right keys move the horizontal bar.
constexpr int HSmallChange = 15;

// The system colours the viewer's defaults name, as the screen's palette has them (the
// document paints with real colours).
TColor ResolveColor(TColor c) {
  // A colour without the system bit, and clNone, is returned unchanged; only system colours are
  // looked up in the application palette.
  if ((c & SystemColorBase) == 0 || c == clNone) return c;
  const QPalette pal = QApplication::palette();
  QColor q;
  switch (c) {
    case clBtnFace: q = pal.color(QPalette::Button); break;
    case clBtnText: q = pal.color(QPalette::ButtonText); break;
    case clWindow: q = pal.color(QPalette::Base); break;
    // Any other system colour falls back to a fixed light grey.
    default: q = QColor(192, 192, 192); break;
  }
  return RGB(q.red(), q.green(), q.blue());
}

// Makes a name absolute against the working directory and drops "." and ".." parts lexically; an
// empty name or a filesystem error returns the name as given.
std::string ExpandedPath(const std::string& name) {
  if (name.empty()) return name;
  std::error_code ec;
  auto p = std::filesystem::absolute(name, ec);
  if (ec) return name;
  return p.lexically_normal().string();
}

// Splits "file#dest" at the first "#".
void SplitDest(const std::string& s, std::string& file, std::string& dest) {
  // Only the first "#" splits: "a.htm#x#y" gives file "a.htm" and dest "x#y"; with no "#" the
  // destination is emptied.
  const auto i = s.find('#');
  if (i == std::string::npos) {
    file = s;
    dest.clear();
  } else {
    file = s.substr(0, i);
    dest = s.substr(i + 1);
  }
}

// image as a display with the given palette realised shows it: each pixel the nearest entry,
// no dithering.
QImage MappedToPalette(const QImage& image, const TPalette& palette) {
  QList<QRgb> table;
  table.reserve(static_cast<qsizetype>(palette.size()));
  for (const TPaletteEntry& e : palette) table.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
  // An empty palette gives no colour table to map onto, so the image is returned unchanged.
  if (table.isEmpty()) return image;
  // Indexing with the palette as the fixed colour table and dithering off picks the nearest entry
  // for each pixel; converting back to RGB32 makes it drawable like the buffer.
  QImage mapped = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither)
                      .convertToFormat(QImage::Format_RGB32);
  // The conversions lose the device pixel ratio; restoring it keeps the image at the same logical
  // size on high-density screens.
  mapped.setDevicePixelRatio(image.devicePixelRatio());
  return mapped.isNull() ? image : mapped;
}

// Restores the screen cursor when a load ends, however it ends.
class THourGlass {
 public:
  // Override cursors stack, so nested loads each push and pop their own wait cursor and the screen
  // cursor comes back only when the outermost ends.
  THourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourGlass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

THTMLViewer::THTMLViewer(QWidget* parent) : QWidget(parent) {
  // SetScrollBars and resizeEvent test InCreate and run no layout while the constructor is still
  // building the document and bars.
  InCreate = true;
  // The 148 by 148 panel at (1, 1) leaves a one-pixel border inside the 150 by 150 widget,
  // matching the border DoScrollBars uses.
  resize(150, 150);
  setFocusPolicy(Qt::StrongFocus);
  FBorderPanel = new QWidget(this);
  FBorderPanel->hide();
  FPaintPanel = new TPaintPanel(this, this);
  FPaintPanel->move(1, 1);
  FPaintPanel->resize(148, 148);
  FPaintPanel->setCursor(FCursor);
  // The factory makes the document's form controls as children of the paint panel; the destructor
  // deletes it after the document has freed those controls.
  FFactory = new TQtControlFactory(FPaintPanel);

  FVScrollBar = new QScrollBar(Qt::Vertical, this);
  FVScrollBar->setSingleStep(VSmallChange);
  FVScrollBar->hide();
  FVScrollBar->setFocusPolicy(Qt::NoFocus);
  // The style's scroll-bar width, reserved out of the layout width whenever a vertical bar is
  // shown.
  SBWidth = QtScrollBarWidth();
  FHScrollBar = new QScrollBar(Qt::Horizontal, this);
  FHScrollBar->setSingleStep(HSmallChange);
  FHScrollBar->hide();
  FHScrollBar->setFocusPolicy(Qt::NoFocus);
  connect(FVScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
    // The bar moved by the user (or by ScrollTo, when the document is already there).
    if (!FSectionList || FSectionList->YOff == v) return;
    const int old = FSectionList->YOff;
    // Clamped to 0 through the document height less the panel height: with FMaxVertical 1000 and a
    // 400-pixel panel, a value of 700 becomes 600 and the bar is set back to 600, whose signal
    // then finds YOff already equal and returns.
    const int y = std::clamp(v, 0, std::max(0, FMaxVertical - FPaintPanel->height()));
    FSectionList->SetYOffset(y);
    if (y != v) FVScrollBar->setValue(y);
    // A fixed background does not move with the content, so the whole panel is repainted;
    // otherwise the panel's pixels are shifted by the difference and only the uncovered strip is
    // painted.
    if (BGFixed) FPaintPanel->update();
    else FPaintPanel->scroll(0, old - y);
  });
  // HTMLPaint reads the horizontal position straight from the bar, so any move repaints the whole
  // panel.
  connect(FHScrollBar, &QScrollBar::valueChanged, this, [this](int) { FPaintPanel->update(); });

  // The viewer owns its font system; SetFontSystem can point the context at another one, as header
  // and footer viewers do with the main viewer's fonts.
  FFonts = std::make_unique<TQtFontSystem>();
  FContext = std::make_unique<TDocContext>(FFonts.get());
  // A small off-screen image with its own painter serves as the canvas that layout measures text
  // on, so layout needs no visible widget; the destructor frees the canvas before the painter it
  // wraps.
  FMeasureImage = QImage(16, 16, QImage::Format_RGB32);
  FMeasurePainter = std::make_unique<QPainter>(&FMeasureImage);
  FMeasureCanvas = std::make_unique<TQtCanvas>(*FMeasurePainter);

  FSectionList = std::make_unique<TSectionList>(this, *FContext);
  FSectionList->OnBackgroundChange = [this] { BackgroundChange(); };
  FSectionList->ShowImages = true;
  // The document resolves picture and link names through HTMLExpandFilename, relative to the
  // current file or base.
  FSectionList->ExpandName = [this](const std::u16string& src) { return HTMLExpandFilename(src); };

  // The font colour is kept as a system colour and resolved against the palette when RefreshFonts
  // passes it to the document.
  FFontColor = clBtnText;
  FHotSpotColor = RGB(0, 0, 255);
  FOverColor = RGB(0, 0, 255);
  FVisitedColor = RGB(128, 0, 128);
  SetDefBackground(clBtnFace);
  // FOptions is assigned directly rather than through SethtOptions, so the document's print flags
  // are set here by hand to match it.
  FOptions = htOpt(htPrintTableBackground) | htOpt(htPrintMonochromeBlack);
  FSectionList->PrintTableBackground = true;
  FSectionList->PrintMonoBlack = true;

  FHTMLTimer = new QTimer(this);
  FHTMLTimer->setInterval(200);
  connect(FHTMLTimer, &QTimer::timeout, this, [this] { HTMLTimerTimer(); });
  // While the timer runs, each 100 ms tick scrolls toward the mouse position; it stops itself once
  // MouseScrollStep reports nothing left to do.
  FScrollTimer = new QTimer(this);
  FScrollTimer->setInterval(100);
  connect(FScrollTimer, &QTimer::timeout, this, [this] {
    const QPoint p = FPaintPanel->mapFromGlobal(QCursor::pos());
    if (!MouseScrollStep(p.x(), p.y())) FScrollTimer->stop();
  });
  RefreshFonts();
  // Focus is tracked only when an application object exists; the connection is kept so the
  // destructor can cut it first.
  if (qApp)
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusChanged(now); });
  InCreate = false;
}

THTMLViewer::~THTMLViewer() {
  // The focus leaving the children freed below must not reach this half-freed viewer.
  disconnect(FFocusConnection);
  // Timers stop first so no tick reaches the document while it is being freed.
  FHTMLTimer->stop();
  FScrollTimer->stop();
  // A control of the document with the focus would hand it on to the next control as it
  // goes, which would tell this viewer, half freed, to bring that control into view.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
  // The document goes first (it frees its controls and gives back its images), then the cache.
  FSectionList.reset();
  FBitmapList.reset();
  // The factory goes after the document, whose controls it made.
  delete FFactory;
  // The canvas wraps the painter and the painter paints on FMeasureImage, so they are released in
  // that order.
  FMeasureCanvas.reset();
  FMeasurePainter.reset();
}

TCanvas& THTMLViewer::MeasureCanvas() { return *FMeasureCanvas; }

// The local files and the text of a drag, at point p.
TDragData DragDataOf(const QMimeData* data, QPoint p) {
  // A null mime data gives only the point; of the URLs only local files are kept, and the text is
  // converted to UTF-8.
  TDragData d;
  d.X = p.x();
  d.Y = p.y();
  if (!data) return d;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) d.Files.push_back(url.toLocalFile().toStdString());
  if (data->hasText()) d.Text = data->text().toStdString();
  return d;
}

// ---------------------------------------------------------------------------------------------
// Properties

bool THTMLViewer::ViewImages() const { return FSectionList->ShowImages; }

void THTMLViewer::SetViewImages(bool Value) {
  // Ignored while a load or layout runs, and when nothing changes.
  if (Value == FSectionList->ShowImages || FProcessing) return;
  THourGlass wait;
  SetProcessing(true);
  try {
    FSectionList->ShowImages = Value;
    if (FSectionList->Count() > 0) {
      // The background picture is fetched again because whether it is used depends on ShowImages.
      FSectionList->GetBackgroundBitmap();
      // Position is a section index plus offset, so after heights change with images on or off the
      // view returns to the same content rather than the same pixel row.
      const int pos = Position();
      DoLogic();
      SetPosition(pos);
      FPaintPanel->update();
    }
  } catch (...) {
    // The processing flag is cleared before the error passes on, so the viewer does not stay busy.
    SetProcessing(false);
    throw;
  }
  SetProcessing(false);
}

void THTMLViewer::SetDefBackground(TColor Value) {
  // Ignored during processing; the viewer keeps the value as given, possibly a system colour, and
  // the document gets the resolved real colour.
  if (FProcessing) return;
  FBackground = Value;
  FSectionList->SetBackground(ResolveColor(Value));
  FPaintPanel->update();
}

void THTMLViewer::SetBorderStyle(THTMLBorderStyle Value) {
  FBorderStyle = Value;
  // The border is one pixel on each side or none; DoScrollBars moves the panel and resizes the
  // bars for it.
  const int b = Value == THTMLBorderStyle::htNone ? 0 : 1;
  FPaintPanel->move(b, b);
  DoScrollBars();
}

void THTMLViewer::SetHistoryMaxCount(int Value) {
  // Negative counts are ignored; lowering the limit clears the whole history (and the current file
  // name) rather than trimming it.
  if (Value < 0) return;
  const bool lower = Value < FHistoryMaxCount;
  FHistoryMaxCount = Value;
  if (lower) ClearHistory();
}

void THTMLViewer::SetDefPreFontName(const std::u16string& Value) {
  FPreFontName = Value;
  // Compared without regard to case; the document keeps at most 32 characters of the name while
  // the viewer keeps the full value.
  if (LowerCase16(Value) != LowerCase16(FSectionList->PreFontName)) FSectionList->PreFontName = Value.substr(0, 32);
}

// As with the other link colours, the viewer keeps the value as given and the document gets it
// resolved to a real colour.
void THTMLViewer::SetDefHotSpotColor(TColor Value) {
  FHotSpotColor = Value;
  FSectionList->HotSpotColor = ResolveColor(Value);
}
void THTMLViewer::SetDefVisitedLinkColor(TColor Value) {
  FVisitedColor = Value;
  FSectionList->LinkVisitedColor = ResolveColor(Value);
}
void THTMLViewer::SetDefOverLinkColor(TColor Value) {
  FOverColor = Value;
  FSectionList->LinkActiveColor = ResolveColor(Value);
}

void THTMLViewer::SetImageCacheCount(int Value) {
  // The count is kept within 0 through 20 and applied to whichever cache, shared or own, is in
  // use.
  FImageCacheCount = std::clamp(Value, 0, 20);
  if (TStringBitmapList* cache = BitmapList()) cache->SetCacheCount(FImageCacheCount);
}

TStringBitmapList* THTMLViewer::BitmapList() const {
  // A shared cache, when set, is used in place of the viewer's own.
  return FSharedBitmapList ? FSharedBitmapList : FBitmapList.get();
}

void THTMLViewer::SetSharedBitmapList(TStringBitmapList* List) {
  // Nothing happens for the same list or while processing, because Clear would return early during
  // processing and leave the document's pictures tied to the old cache.
  if (List == FSharedBitmapList || FProcessing) return;
  // The document gives its pictures back to the cache they came from before it changes.
  Clear();
  FSectionList->BitmapList = nullptr;
  FBitmapList.reset();
  FSharedBitmapList = List;
  // With a null list the viewer has no cache until the next InitLoad makes its own.
  if (List) {
    List->SetCacheCount(FImageCacheCount);
    FSectionList->BitmapList = List;
  }
}

void THTMLViewer::SetNoSelect(bool Value) {
  FNoSelect = Value;
  if (Value) {
    // -1 for both ends means no selection.
    FSectionList->SelB = -1;
    FSectionList->SelE = -1;
    FPaintPanel->update();
  }
}

void THTMLViewer::SetScrollBars(TScrollStyle Value) {
  FScrollBars = Value;
  // The value is stored even during creation or processing; the layout for it waits until the next
  // one runs.
  if (InCreate || FProcessing) return;
  SetProcessing(true);
  try {
    DoLogic();
  } catch (...) {
    SetProcessing(false);
    throw;
  }
  SetProcessing(false);
  update();
  FPaintPanel->update();
}

void THTMLViewer::SetServerRoot(const std::string& Value) {
  FServerRoot = TrimBytes(Value);
  // One trailing separator is removed: "/srv/" becomes "/srv", while "/srv//" becomes "/srv/".
  if (!FServerRoot.empty() && (FServerRoot.back() == '\\' || FServerRoot.back() == '/')) FServerRoot.pop_back();
}

// Keeps the print scale within a quarter and four times the screen size.
void THTMLViewer::SetPrintScale(double Value) { FPrintScale = std::clamp(Value, 0.25, 4.0); }

void THTMLViewer::SethtOptions(ThtmlViewerOptions Value) {
  // An equal value changes nothing, which is why the constructor sets the document's flags itself.
  if (Value == FOptions) return;
  FOptions = Value;
  TSectionList& d = *FSectionList;
  d.LinksActive = HasOption(htOverLinksActive);
  // Table backgrounds print when either option asks for them, since printing the page background
  // includes its tables.
  d.PrintTableBackground = HasOption(htPrintTableBackground) || HasOption(htPrintBackground);
  d.PrintBackground = HasOption(htPrintBackground);
  d.PrintMonoBlack = HasOption(htPrintMonochromeBlack);
  d.ShowDummyCaret = HasOption(htShowDummyCaret);
}

void THTMLViewer::SetBase(const std::string& Value) {
  // FBaseEx keeps the base the program set; SetupAndLogic falls back to it when a document names
  // no base of its own.
  FBaseEx = Value;
  FBase = Value;
}

void THTMLViewer::SetProcessing(bool Value) {
  // OnProcessing is raised only on an actual change, so nested set/clear pairs raise it once each
  // way.
  if (FProcessing == Value) return;
  FProcessing = Value;
  if (OnProcessing) OnProcessing(*this, Value);
}

void THTMLViewer::SetOnFormSubmit(TFormSubmitHandler handler) {
  FOnFormSubmit = std::move(handler);
  // The document gets a submit callback only while a handler is set; the callback checks the
  // handler again because it may be replaced later.
  FSectionList->SubmitForm = nullptr;
  if (FOnFormSubmit)
    FSectionList->SubmitForm = [this](const std::string& Action, const std::string& Target,
                                      const std::string& EncType, const std::string& Method,
                                      std::vector<std::string> Results) {
      if (FOnFormSubmit) FOnFormSubmit(*this, Action, Target, EncType, Method, std::move(Results));
    };
}

namespace {
// The document's handler for a viewer event: raises the event with the viewer as sender (none
// for an empty event).
template <class TDocEvent, class THandler>
TDocEvent BindToViewer(THTMLViewer* viewer, THandler handler) {
  // An empty handler gives the document a null event, so it can tell that nobody listens;
  // otherwise the handler is captured by value with the viewer as sender.
  if (!handler) return nullptr;
  return [viewer, handler](auto&&... args) { handler(*viewer, std::forward<decltype(args)>(args)...); };
}
}  // namespace

// Each of these setters replaces the document's event; passing an empty handler removes it.
void THTMLViewer::SetOnBitmapRequest(TBitmapRequestHandler handler) {
  FSectionList->GetBitmap = BindToViewer<TBitmapRequestEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnImageRequest(TImageRequestHandler handler) {
  FSectionList->GetImage = BindToViewer<TImageRequestEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnScript(TScriptHandlerEvent handler) {
  FSectionList->ScriptEvent = BindToViewer<TScriptEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnObjectClick(TObjectEvent handler) {
  FSectionList->ObjectClick = BindToViewer<TObjectClickEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnObjectFocus(TObjectEvent handler) {
  FSectionList->ObjectFocus = BindToViewer<TObjectClickEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnObjectBlur(TObjectEvent handler) {
  FSectionList->ObjectBlur = BindToViewer<TObjectClickEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnObjectChange(TObjectEvent handler) {
  FSectionList->ObjectChange = BindToViewer<TObjectClickEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnFileBrowse(TFileBrowseHandler handler) {
  FSectionList->FileBrowse = BindToViewer<TFileBrowseEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnPanelCreate(TPanelCreateHandler handler) {
  FSectionList->PanelCreateEvent = BindToViewer<TPanelCreateEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnPanelDestroy(TPanelEvent handler) {
  FSectionList->PanelDestroyEvent = BindToViewer<TPanelDestroyEvent>(this, std::move(handler));
}
void THTMLViewer::SetOnPanelPrint(TPanelPrintHandler handler) {
  FSectionList->PanelPrintEvent = BindToViewer<TPanelPrintEvent>(this, std::move(handler));
}

// ---------------------------------------------------------------------------------------------
// Loading

void THTMLViewer::RefreshFonts() {
  // Colours are resolved against the application palette on every call, so the document always
  // holds real colours.
  FSectionList->SetFonts(FFontName, FPreFontName, FFontSize, ResolveColor(FFontColor), ResolveColor(FHotSpotColor),
                         ResolveColor(FVisitedColor), ResolveColor(FOverColor), ResolveColor(FBackground),
                         HasOption(htOverLinksActive), !HasOption(htNoLinkUnderline), FCharset, FMarginHeight,
                         FMarginWidth);
}

void THTMLViewer::InitLoad() {
  // The viewer's own cache is made on the first load when no shared cache is set, and then kept
  // for later loads.
  if (!FSharedBitmapList && !FBitmapList) {
    FBitmapList = std::make_unique<TStringBitmapList>(*FContext);
    FBitmapList->SetCacheCount(FImageCacheCount);
    FSectionList->BitmapList = FBitmapList.get();
  }
  FSectionList->Clear();
  BitmapList()->BumpAndCheck();
  RefreshFonts();
  // The document's media blocks that test a width are decided for the window as it is now.
  if (FSectionList->Styles) FSectionList->Styles->SetMediaWidth(std::max(1, width()));
}

void THTMLViewer::StopSound() {
  // An empty source with the terminate flag asks the program to stop the current sound.
  if (OnSoundRequest) OnSoundRequest(*this, "", 0, true);
}

void THTMLViewer::MetaHandler(const std::string& HttpEq, const std::string& Name, const std::string& Content) {
  if (OnMeta) OnMeta(*this, HttpEq, Name, Content);
  // OnMeta sees every meta tag; a refresh is parsed only when OnMetaRefresh is set and http-equiv
  // is "refresh" in any case.
  if (!OnMetaRefresh || LowerAscii(HttpEq) != "refresh") return;
  int delay = 0;
  bool hasURL = false;
  std::string url;
  // The refresh is only recorded here; content that does not parse leaves the values the load
  // reset to zero, and the loaders raise OnMetaRefresh after the load ends.
  if (!ReadMetaRefresh(Content, delay, hasURL, url)) return;
  FRefreshURL = url;
  FRefreshDelay = delay;
}

void THTMLViewer::ParseSource(THTMLFileType FileType, const std::string& FileName) {
  THeadInfo head;
  switch (FileType) {
    case THTMLFileType::HTMLType: {
      // The previous document's sound is stopped before the new one is parsed, since its meta or
      // sound tags may start another.
      StopSound();
      auto sound = [this](const std::string& SRC, int Loop, bool Terminate) {
        if (OnSoundRequest) OnSoundRequest(*this, SRC, Loop, Terminate);
      };
      auto meta = [this](const std::string& a, const std::string& b, const std::string& c) { MetaHandler(a, b, c); };
      auto link = [this](const std::string& a, const std::string& b, const std::string& c) {
        if (OnLink) OnLink(*this, a, b, c);
      };
      TIncludeType include;
      // The include callback exists only when OnInclude is set, so the parser sees an empty one
      // otherwise.
      if (OnInclude)
        include = [this](TReaderHost*, const std::string& command, std::vector<std::string> params, std::string& s) {
          if (OnInclude) OnInclude(*this, command, params, s);
        };
      head = engine::ParseHTMLString(FDocumentSource, *FSectionList, this, include, sound, meta, link);
      break;
    }
    case THTMLFileType::TextType:
      // Plain text has no head, so title, base and target come out empty and the program's base is
      // used.
      engine::ParseTextString(FDocumentSource, *FSectionList, this);
      break;
    default:
      // Any other file type is shown as a one-image HTML document whose source is the file's name.
      head = engine::ParseHTMLString("<img src=\"" + FileName + "\">", *FSectionList, this);
      break;
  }
  SetupAndLogic(head);
}

void THTMLViewer::SetupAndLogic(const THeadInfo& Head) {
  FTitle = Head.Title;
  // A base named in the document wins over the one the program set.
  FBase = !Head.Base.empty() ? Head.Base : FBaseEx;
  FBaseTarget = Head.BaseTarget;
  if (OnParseEnd) OnParseEnd(*this);
  // Drawing stays off while the background is fetched and the document laid out; on failure it is
  // turned back on before the error passes on.
  DontDraw = true;
  try {
    FSectionList->GetBackgroundBitmap();
    DoLogic();
  } catch (...) {
    DontDraw = false;
    throw;
  }
  DontDraw = false;
}

void THTMLViewer::LoadFile(const std::string& FileNameIn, THTMLFileType FileType) {
  LoadFileSteps(FileNameIn, FileType);
  // Raised after LoadFileSteps has returned, so the handler sees the finished document with
  // processing already off.
  if (FRefreshDelay > 0 && OnMetaRefresh) OnMetaRefresh(*this, FRefreshDelay, FRefreshURL);
}

void THTMLViewer::LoadFileSteps(const std::string& FileNameIn, THTMLFileType FileType) {
  THourGlass wait;
  std::string fileName, dest;
  SplitDest(FileNameIn, fileName, dest);
  FRefreshDelay = 0;
  SetProcessing(true);
  struct TFinally {
    THTMLViewer* V;
    ~TFinally() {
      V->DontDraw = false;
      if (V->OnProgress) V->OnProgress(*V, TProgressStage::psEnding, 100);
      V->SetProcessing(false);
    }
  } finally{this};
  std::error_code ec;
  // The check comes before InitLoad, so a missing file leaves the current document shown.
  if (!std::filesystem::is_regular_file(fileName, ec)) throw EfvLoadError("Can't locate file: " + fileName);
  FSectionList->ProgressStart = 75;
  if (OnProgress) OnProgress(*this, TProgressStage::psStarting, 0);
  DontDraw = true;
  std::string source;
  if (FileType == THTMLFileType::HTMLType || FileType == THTMLFileType::TextType) {
    // NB: read before the old document is cleared, so that an unreadable file leaves it.
    if (!ReadDocumentFile(fileName, source)) throw EfvLoadError("Can't locate file: " + fileName);
  }
  // The old document and its selection go here, after every check that can fail before parsing.
  InitLoad();
  FCaretPos = 0;
  Sel1 = -1;
  const std::string oldFile = FCurrentFile;
  // Stored absolute, so history entries and visited links compare the same file by the same name.
  FCurrentFile = ExpandedPath(fileName);
  FCurrentFileType = FileType;
  FDocumentSource = std::move(source);
  FLoadedFromString = false;
  if (OnParseBegin) OnParseBegin(*this, FDocumentSource);
  ParseSource(FileType, FCurrentFile);
  CheckVisitedLinks();
  // A destination found scrolls there; otherwise the view returns to the top only when a different
  // file was loaded.
  if (dest.empty() || !PositionTo(dest)) {
    if (FCurrentFile != oldFile) {
      ScrollTo(0);
      FHScrollBar->setValue(0);
    }
  }
  DontDraw = false;
  FPaintPanel->update();
}

void THTMLViewer::LoadWithHistory(const std::string& FileName, THTMLFileType FileType) {
  // Ignored while processing and for an empty name.
  if (FProcessing || FileName.empty()) return;
  const std::string oldFile = FCurrentFile, oldTitle = FTitle;
  const int oldPos = Position();
  const THTMLFileType oldType = FCurrentFileType;
  // The old page's form entries are captured before the load replaces the controls, so history can
  // restore them.
  auto formData = std::make_unique<TFormData>(GetFormData());
  LoadFile(FileName, FileType);  // on error the remembered form data is freed with formData
  // History grows only when the file or its type changed; reloading the same file adds nothing.
  if (FCurrentFile != oldFile || FCurrentFileType != oldType)
    BumpHistory(oldFile, oldTitle, oldPos, std::move(formData), oldType);
}

void THTMLViewer::LoadFromFile(const std::string& FileName) { LoadWithHistory(FileName, THTMLFileType::HTMLType); }
void THTMLViewer::LoadTextFile(const std::string& FileName) { LoadWithHistory(FileName, THTMLFileType::TextType); }
void THTMLViewer::LoadImageFile(const std::string& FileName) { LoadWithHistory(FileName, THTMLFileType::ImgType); }

void THTMLViewer::LoadFromString(const std::string& Source, const std::string& Reference) {
  if (FProcessing) return;
  SetProcessing(true);
  {
    struct TFinally {
      THTMLViewer* V;
      ~TFinally() {
        if (V->OnProgress) V->OnProgress(*V, TProgressStage::psEnding, 100);
        V->SetProcessing(false);
        V->DontDraw = false;
      }
    } finally{this};
    FRefreshDelay = 0;
    std::string file, dest;
    SplitDest(Reference, file, dest);
    DontDraw = true;
    const std::string oldFile = FCurrentFile;
    // An empty reference leaves no current file, and the check below then always returns the view
    // to the top.
    FCurrentFile = file.empty() ? std::string() : ExpandedPath(file);
    FCurrentFileType = THTMLFileType::HTMLType;
    FSectionList->ProgressStart = 75;
    if (OnProgress) OnProgress(*this, TProgressStage::psStarting, 0);
    InitLoad();
    FCaretPos = 0;
    Sel1 = -1;
    FDocumentSource = Source;
    FLoadedFromString = true;
    if (OnParseBegin) OnParseBegin(*this, FDocumentSource);
    ParseSource(THTMLFileType::HTMLType, FCurrentFile);
    CheckVisitedLinks();
    if (dest.empty() || !PositionTo(dest)) {
      if (FCurrentFile.empty() || FCurrentFile != oldFile) {
        ScrollTo(0);
        FHScrollBar->setValue(0);
      }
    }
    FPaintPanel->update();
  }
  // Outside the block, so the finally part has already ended processing before the refresh handler
  // runs.
  if (FRefreshDelay > 0 && OnMetaRefresh) OnMetaRefresh(*this, FRefreshDelay, FRefreshURL);
}

void THTMLViewer::Reload() {
  if (FProcessing) return;
  // A document that came from neither a string nor a file has nothing to reload.
  if (!FLoadedFromString && FCurrentFile.empty()) return;
  const int pos = Position(), hpos = HScrollPos();
  // Form entries and both scroll positions are taken before the load and put back afterwards, so
  // the user keeps place and typed values.
  const TFormData form = GetFormData();
  if (FLoadedFromString) {
    const std::string source = FDocumentSource;
    LoadFromString(source, FCurrentFile);
  } else {
    // A file that has gone away raises "Can't locate file" and leaves the document shown.
    LoadFile(FCurrentFile, FCurrentFileType);
  }
  // SetFormData keeps the document's click event off while it fills the controls.
  SetFormData(form);
  SetPosition(pos);
  SetHScrollPos(hpos);
}

void THTMLViewer::SetOnDragOver(TDragOverEvent handler) {
  FOnDragOver = std::move(handler);
  HookDragEvents();
}

void THTMLViewer::SetOnDragDrop(TDragDropEvent handler) {
  FOnDragDrop = std::move(handler);
  HookDragEvents();
}

// The panel accepts drops only while either drag handler is set.
void THTMLViewer::HookDragEvents() { FPaintPanel->setAcceptDrops(FOnDragOver || FOnDragDrop); }

void THTMLViewer::LoadFromBuffer(const char* Buffer, int Length, const std::string& Reference) {
  // A null buffer or a length of zero or less loads an empty document.
  LoadFromString(Buffer && Length > 0 ? std::string(Buffer, static_cast<std::size_t>(Length)) : std::string(),
                 Reference);
}

void THTMLViewer::Clear() {
  // Ignored while processing, as a clear during a load would pull the document out from under it.
  if (FProcessing) return;
  FHTMLTimer->stop();
  FSectionList->Clear();
  // Only a cache of the viewer's own is emptied; a shared one keeps the others' pictures.
  if (FBitmapList) FBitmapList->Clear();
  RefreshFonts();
  FBase.clear();
  FBaseEx.clear();
  FBaseTarget.clear();
  FTitle.clear();
  FMaxVertical = 0;
  ScrollWidth = 0;
  // With no document the vertical range is empty and both bars are hidden until the next layout.
  FVScrollBar->setMaximum(0);
  FVScrollBar->hide();
  FVScrollBar->resize(SBWidth, FPaintPanel->height());
  FHScrollBar->hide();
  FCaretPos = 0;
  Sel1 = -1;
  StopSound();
  FPaintPanel->update();
}

std::string THTMLViewer::HTMLExpandFilename(const std::string& Name) {
  const std::string lower = LowerAscii(Name);
  const auto scheme = Name.find("://");
  if (scheme != std::string::npos && scheme > 0 && lower.find("file://") == std::string::npos) return Name;
  // NB: the engine's local names use "\" where addresses use "/"; here they are POSIX names
  // again, and a leading "/" plays the part of a drive letter.
  std::string result = HTMLServerToDos(TrimBytes(Name), FServerRoot);
  std::replace(result.begin(), result.end(), '\\', '/');
  // A "file:" name is always made absolute with a leading "/".
  if (lower.starts_with("file:") && !result.starts_with("/")) result = "/" + result;
  if (result.starts_with("/")) return ExpandedPath(result);
  // A base of "dospath", in any case, keeps relative names as they are.
  if (LowerAscii(FBase) == "dospath") return result;
  // The folder is everything up to the last "/" of the base or the current file:
  // "/docs/a/index.htm" gives "/docs/a/", and a name without "/" gives no folder, leaving the name
  // relative to the working directory.
  std::string folderOf = FBase.empty() ? FCurrentFile : HTMLToDos(FBase);
  std::replace(folderOf.begin(), folderOf.end(), '\\', '/');
  const auto slash = folderOf.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : folderOf.substr(0, slash + 1);
  return ExpandedPath(folder + result);
}

std::u16string THTMLViewer::HTMLExpandFilename(const std::u16string& name) const {
  // The byte version is not const, so the wide one converts through UTF-8 and calls it on a
  // non-const self.
  auto* self = const_cast<THTMLViewer*>(this);
  return MultiByteToWide(CP_UTF8, self->HTMLExpandFilename(WideToMultiByte(CP_UTF8, name)));
}

// ---------------------------------------------------------------------------------------------
// Layout and scroll bars

int THTMLViewer::LayoutAt(TCanvas& Canvas, int Width) {
  // DoLogic sets ScrollWidth to the widest content line; it is reset first so an earlier layout's
  // width does not remain.
  ScrollWidth = 0;
  int curs = 0;
  // A border takes one pixel on each side, so the height given to layout is two less.
  const int bw = FBorderStyle == THTMLBorderStyle::htNone ? 0 : 2;
  FMaxVertical = FSectionList->DoLogic(Canvas, 0, Width, height() - bw, 0, ScrollWidth, curs);
  return FMaxVertical;
}

bool THTMLViewer::HasVScrollbar(int W, int H, int BW) const {
  // The document taller than the area always needs the bar; with horizontal bars allowed, a
  // document that fits only when the horizontal bar takes no height needs the vertical bar when
  // the content is wider than the width left beside it.
  if (H - BW < FMaxVertical) return true;
  if (FScrollBars != TScrollStyle::ssHorizontal && FScrollBars != TScrollStyle::ssBoth) return false;
  if (H - BW - SBWidth > FMaxVertical) return false;
  return W - SBWidth - BW < ScrollWidth;
}

// The same test as HasVScrollbar, except the width compared is the full width; DoLogic uses it
// after laying out narrower.
bool THTMLViewer::HasVScrollbar1(int W, int H, int BW) const {
  if (H - BW < FMaxVertical) return true;
  if (FScrollBars != TScrollStyle::ssHorizontal && FScrollBars != TScrollStyle::ssBoth) return false;
  if (H - BW - SBWidth > FMaxVertical) return false;
  return W - BW < ScrollWidth;
}

void THTMLViewer::DoLogic() {
  DontDraw = true;
  try {
    TCanvas& canvas = MeasureCanvas();
    const int bw = FBorderStyle == THTMLBorderStyle::htNone ? 0 : 2;
    const int w = width(), h = height();
    const int wid = w - bw;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) {
      // With the bar forced or a source of 10000 bytes or more, the document is laid out once with
      // room for the bar, skipping the trial layout a long document would make costly.
      if (HasOption(htShowVScroll) || FDocumentSource.size() >= 10000) {
        LayoutAt(canvas, wid - SBWidth);
      } else {
        // A trial layout at full width; if that needs a bar it is laid out narrower, and if the
        // narrower layout no longer needs the bar, it goes back to full width.
        LayoutAt(canvas, wid);
        if (HasVScrollbar(w, h, bw)) {
          LayoutAt(canvas, wid - SBWidth);
          if (!HasVScrollbar1(w, h, bw)) LayoutAt(canvas, wid);
        }
      }
    } else {
      LayoutAt(canvas, wid);
    }
    DoScrollBars();
  } catch (...) {
    DontDraw = false;
    throw;
  }
  DontDraw = false;
}

void THTMLViewer::DoScrollBars() {
  // The width the horizontal bar scrolls over is capped at MaxScrollWidth.
  ScrollWidth = std::min(ScrollWidth, MaxScrollWidth);
  const int b = FBorderStyle == THTMLBorderStyle::htNone ? 0 : 1;
  FPaintPanel->move(b, b);
  const int bw2 = 2 * b;
  const int w = width(), h = height();
  const bool vertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  const bool horizontal = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  const bool showV = HasOption(htShowVScroll);
  bool vBar = false, vBar1 = false, hBar = false;
  // No bars when the document fits both ways and none is forced.
  if (!showV && h - bw2 >= FMaxVertical && w - bw2 >= ScrollWidth) {
    // no bars
  } else if (FScrollBars == TScrollStyle::ssNone) {
    // no bars
  } else if (vertical) {
    // The vertical bar is needed when the document is taller than the area, or when it would be
    // once the horizontal bar takes its height from the area.
    vBar1 = h - bw2 <= FMaxVertical;
    if (!vBar1 && horizontal)
      vBar1 = h - bw2 - SBWidth <= FMaxVertical && w - SBWidth - bw2 < ScrollWidth;
    // A horizontal bar appears when the content is wider than the area, or wider than the area
    // left beside a vertical bar.
    if (horizontal) hBar = w - bw2 < ScrollWidth || ((vBar1 || showV) && w - SBWidth - bw2 < ScrollWidth);
    vBar = vBar1 || showV;
  } else if (FScrollBars == TScrollStyle::ssHorizontal) {
    hBar = w - bw2 < ScrollWidth;
  }
  // A shown vertical bar narrows the panel by its width.
  const int wid = vBar || (showV && vertical) ? w - SBWidth : w;
  const int panelHt = std::max(0, hBar ? h - bw2 - SBWidth : h - bw2);
  FPaintPanel->resize(std::max(0, wid - bw2), panelHt);
  FHScrollBar->setVisible(hBar);
  // Qt page steps must stay within 1 through 32767.
  FHScrollBar->setPageStep(std::clamp(wid - 20, 1, 32767));
  FHScrollBar->setGeometry(b, h - SBWidth - b, std::max(0, wid - b), SBWidth);
  FVScrollBar->setGeometry(w - SBWidth - b, b, SBWidth, panelHt);
  FVScrollBar->setPageStep(std::max(1, FPaintPanel->height() - VSmallChange));
  // A forced bar is always shown when vertical bars are allowed but enabled only when the document
  // needs it.
  if (showV) {
    FVScrollBar->setVisible(vertical);
    FVScrollBar->setEnabled(vBar1);
  } else {
    FVScrollBar->setVisible(vBar);
    FVScrollBar->setEnabled(true);
  }
  // NB: a Qt scroll bar's maximum is the last position (its page is extra), so the bar runs to
  // the document height less the page, which is where ScrollTo stops too.
  const QSignalBlocker block(FVScrollBar);
  // Example: a 1000-pixel document in a 400-pixel panel gives a range of 0 through 600.
  FVScrollBar->setRange(0, std::max(0, FMaxVertical - FPaintPanel->height()));
  const QSignalBlocker blockH(FHScrollBar);
  // At least the visible width; the value is kept on the bar so DoBackground can tile a scrolling
  // background across the whole document width.
  const int hMax = std::max(0, std::max(ScrollWidth, wid - bw2));
  FHScrollBar->setRange(0, std::max(0, hMax - FPaintPanel->width()));
  FHScrollBar->setProperty("documentMaximum", hMax);
}

void THTMLViewer::Layout() {
  if (FProcessing) return;
  SetProcessing(true);
  struct TFinally {
    THTMLViewer* V;
    ~TFinally() {
      if (V->OnProgress) V->OnProgress(*V, TProgressStage::psEnding, 100);
      V->SetProcessing(false);
    }
  } finally{this};
  // Saved as section and offset and restored after the layout, so the same content stays at the
  // top.
  const int pos = Position();
  FSectionList->ProgressStart = 0;
  if (OnProgress) OnProgress(*this, TProgressStage::psStarting, 0);
  DoLogic();
  SetPosition(pos);
}

void THTMLViewer::PaintWindow() { FPaintPanel->repaint(); }

const std::vector<TFormControlObj*>& THTMLViewer::FormControlList() const { return FSectionList->FormControlList; }
const std::vector<TFontObj*>& THTMLViewer::LinkList() const { return FSectionList->LinkList; }

void THTMLViewer::Reformat() {
  Layout();
  update();
  FPaintPanel->update();
  // The cursor shape is worked out again where the mouse is.
  const QPoint p = FPaintPanel->mapFromGlobal(QCursor::pos());
  // A move with no buttons or keys recomputes the cursor shape over the new layout, but only while
  // the mouse is over the panel.
  if (FPaintPanel->rect().contains(p)) HTMLMouseMove(0, p.x(), p.y(), false);
}

void THTMLViewer::Repaint() {
  FSectionList->HideControls();
  update();
  FPaintPanel->update();
}

void THTMLViewer::SetViewerCursor(const QCursor& Value) {
  FCursor = Value;
  FPaintPanel->setCursor(Value);
}

void THTMLViewer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (InCreate) return;
  // During a load only the bars and panel are fitted to the new size; the next layout follows when
  // processing ends.
  if (FProcessing) {
    DoScrollBars();
  } else {
    Layout();
  }
  // A document shorter than the panel returns to the top; otherwise ScrollTo clamps the old
  // position to the new range.
  if (FMaxVertical < FPaintPanel->height()) SetPosition(0);
  else ScrollTo(FVScrollBar->value());
  // The horizontal position is kept within the new range.
  SetHScrollPos(std::min(FHScrollBar->value(), FHScrollBar->maximum()));
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void THTMLViewer::ScrollTo(int Y) {
  // The upper limit is applied first and the lower one last, so a document shorter than the panel
  // still scrolls to 0: height 300 in a 400-pixel panel gives -100, then 0.
  Y = std::min(Y, FMaxVertical - FPaintPanel->height());
  Y = std::max(Y, 0);
  FSectionList->SetYOffset(Y);
  {
    // The bar's own handler is blocked so it does not scroll the panel again; the whole panel
    // repaints instead.
    const QSignalBlocker block(FVScrollBar);
    FVScrollBar->setValue(Y);
  }
  FPaintPanel->update();
}

int THTMLViewer::ScrollPos() const { return FSectionList->YOff; }

void THTMLViewer::SetScrollPos(int Value) {
  const int y = std::max(0, std::min(Value, FMaxVertical - FPaintPanel->height()));
  // Scrolling to the current position does nothing.
  if (y == ScrollPos()) return;
  ScrollTo(y);
}

int THTMLViewer::HScrollPos() const { return FHScrollBar->value(); }

void THTMLViewer::SetHScrollPos(int Value) {
  // Clamped to the bar's range with its signal blocked, then repainted whole since painting reads
  // the bar's value.
  const QSignalBlocker block(FHScrollBar);
  FHScrollBar->setValue(std::clamp(Value, 0, FHScrollBar->maximum()));
  FPaintPanel->update();
}

// Moves the view to Y by a key; a move of exactly one small change shifts the pixels.
void THTMLViewer::MoveTo(int Y, bool LineStep, int) {
  const int old = ScrollPos();
  Y = std::max(0, std::min(Y, FMaxVertical - FPaintPanel->height()));
  FSectionList->SetYOffset(Y);
  {
    const QSignalBlocker block(FVScrollBar);
    FVScrollBar->setValue(Y);
  }
  // Only a line step of exactly VSmallChange shifts pixels: Up at position 10 moves to 0, a
  // difference of 10, so the whole panel repaints.
  if (BGFixed || !LineStep || std::abs(old - Y) != VSmallChange) FPaintPanel->update();
  else FPaintPanel->scroll(0, old - Y);
}

// A key event that reached the viewer from a control of its document that let it pass: the
// control has the focus, and those that hand keys on do so through the document (KeyDown).
bool THTMLViewer::FromDocumentControl() const {
  QWidget* focus = QApplication::focusWidget();
  // True when the focus is on a widget inside the viewer other than the viewer itself.
  return focus && focus != this && isAncestorOf(focus);
}

void THTMLViewer::keyPressEvent(QKeyEvent* e) {
  if (FromDocumentControl()) {
    QWidget::keyPressEvent(e);
    return;
  }
  TKeyEvent k = QtKeyEvent(*e);
  KeyDown(k);
  bool consumed = k.Handled;
  // The character the key typed, after the key itself (auto-repeat raises both again).
  if (OnKeyPress && !e->text().isEmpty()) {
    // Only the first UTF-16 unit of the typed text is passed on.
    char16_t ch = e->text().at(0).unicode();
    OnKeyPress(*this, ch);
    // With OnKeyPress set, any key that typed text counts as consumed, even when KeyDown left it.
    consumed = true;
  }
  if (consumed) e->accept();
  else QWidget::keyPressEvent(e);
}

void THTMLViewer::keyReleaseEvent(QKeyEvent* e) {
  if (FromDocumentControl()) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  TKeyEvent k = QtKeyEvent(*e);
  if (OnKeyUp) OnKeyUp(*this, k);
  if (k.Handled) e->accept();
  else QWidget::keyReleaseEvent(e);
}

void THTMLViewer::FocusChanged(QWidget* Now) {
  // No widget has the focus while the window is inactive: the viewer keeps its state then,
  // so switching to another window and back raises nothing.
  if (!Now) return;
  // The viewer itself or any widget inside it counts as inside.
  const bool inside = Now == this || isAncestorOf(Now);
  // Only a move across the viewer's edge raises OnEnter or OnExit.
  if (inside == FFocusInside) return;
  FFocusInside = inside;
  if (inside) {
    if (OnEnter) OnEnter(*this);
  } else if (OnExit) {
    OnExit(*this);
  }
}

void THTMLViewer::KeyDown(TKeyEvent& key) {
  // The program sees every key first and may keep it from the viewer.
  if (OnKeyDown) {
    OnKeyDown(*this, key);
    if (key.Handled) return;
  }
  // A key with any modifier is left to the program after OnKeyDown.
  if (key.Shift != 0) return;
  // During middle-button scrolling any unmodified key ends it, restores the cursor and is
  // consumed.
  if (FMiddleScrollOn) {
    FMiddleScrollOn = false;
    FMouseScrolling = false;
    SetPanelCursor(FCursor);
    key.Handled = true;
    return;
  }
  const int pos = ScrollPos();
  switch (key.Key) {
    case TKey::PageUp: MoveTo(pos - FVScrollBar->pageStep(), false, 0); break;
    case TKey::PageDown: MoveTo(pos + FVScrollBar->pageStep(), false, 0); break;
    case TKey::Up: MoveTo(pos - VSmallChange, true, 0); break;
    case TKey::Down: MoveTo(pos + VSmallChange, true, 0); break;
    case TKey::Home: MoveTo(0, false, 0); break;
    // End aims past the bottom and MoveTo clamps it to the last position.
    case TKey::End: MoveTo(FMaxVertical, false, 0); break;
    case TKey::Left: SetHScrollPos(HScrollPos() - HSmallChange); break;
    case TKey::Right: SetHScrollPos(HScrollPos() + HSmallChange); break;
    // Keys other than these are not marked handled and pass on.
    default: return;
  }
  key.Handled = true;
}

void THTMLViewer::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  bool handled = false;
  if (OnMouseWheel) {
    const QPoint p = FPaintPanel->mapFrom(this, e->position().toPoint());
    const Qt::KeyboardModifiers m = e->modifiers();
    const unsigned shift = ((m & Qt::ShiftModifier) ? ssShift : 0u) | ((m & Qt::ControlModifier) ? ssCtrl : 0u) |
                           ((m & Qt::AltModifier) ? ssAlt : 0u);
    OnMouseWheel(*this, shift, delta, p.x(), p.y(), handled);
  }
  // Unless wheel scrolling is turned off, the viewer scrolls even when the handler said it handled
  // the wheel.
  if (!HasOption(htNoWheelMouse)) {
    HTMLMouseWheel(delta);
    handled = true;
  }
  if (handled) e->accept();
  else QWidget::wheelEvent(e);
}

void THTMLViewer::HTMLMouseWheel(int WheelDelta) {
  const int lines = QApplication::wheelScrollLines();
  // With a line count set, each event scrolls 16 pixels per line whatever its size: 3 lines give
  // 48 pixels up or down; with a count of 0 half the delta is used, 120 scrolling 60 up.
  if (lines > 0) SetScrollPos(WheelDelta > 0 ? ScrollPos() - 16 * lines : ScrollPos() + 16 * lines);
  else SetScrollPos(ScrollPos() - WheelDelta / 2);
}

// ---------------------------------------------------------------------------------------------
// Positions

int THTMLViewer::Position() {
  const int y = ScrollPos();
  int top = 0, index = 0;
  TSectionBase* s = FSectionList->FindSectionAtPosition(y, top, index);
  if (!s) return y;
  // Encodes section index plus one in the high bits and the offset in the low 16: index 4, top
  // 1000 and scroll 1030 give (5 << 16) + 30 = 327710.
  return ((index + 1) << 16) + ((y - top) & 0xFFFF);
}

void THTMLViewer::SetPosition(int Value) {
  const int high = (Value >> 16) & 0xFFFF;
  // A high part of 0 marks a plain pixel position, as Position gives when no section is found.
  if (high == 0) {
    ScrollTo(Value & 0xFFFF);
    return;
  }
  const int index = high - 1;
  // An index past the current document's positions, such as one from an older document, is
  // ignored.
  if (index >= static_cast<int>(FSectionList->PositionList.size())) return;
  ScrollTo(FSectionList->PositionList[index]->GetYPosition() + (Value & 0xFFFF));
}

bool THTMLViewer::PositionTo(std::string Dest) {
  if (Dest.empty()) return false;
  // A leading "#" is dropped, and ids are looked up in upper case.
  if (Dest[0] == '#') Dest.erase(0, 1);
  TIDObject* obj = FSectionList->IDNameList.Find(UpperAscii(Dest));
  if (!obj) return false;
  ScrollTo(obj->GetYPosition());
  SetHScrollPos(0);
  // The destination counts as a visited link under the current file.
  AddVisitedLink(FCurrentFile + "#" + Dest);
  return true;
}

int THTMLViewer::FindSourcePos(int DisplayPos) { return FSectionList->FindSourcePos(DisplayPos); }
int THTMLViewer::FindDisplayPos(int SourcePos, bool Prev) { return FSectionList->FindDocPos(SourcePos, Prev); }
bool THTMLViewer::DisplayPosToXY(int DisplayPos, int& X, int& Y) {
  // Positions are measured on the layout canvas, not the screen.
  return FSectionList->CursorToXY(&MeasureCanvas(), DisplayPos, X, Y);
}

// ---------------------------------------------------------------------------------------------
// History

void THTMLViewer::BumpHistory(const std::string& OldFile, const std::string& OldTitle, int OldPos,
                              std::unique_ptr<TFormData> OldFormData, THTMLFileType OldType) {
  // Nothing is recorded when history is off, no file is loaded, or the same file, type and
  // position are still shown.
  if (FHistoryMaxCount <= 0 || FCurrentFile.empty() ||
      (FCurrentFile == OldFile && FCurrentFileType == OldType && Position() == OldPos))
    return;
  // The entry at the current index takes the old document's state, and the entries before it, the
  // ones gone back over, are dropped; on the first load the old file is not recorded at all.
  if (!FHistory.empty() && !OldFile.empty()) {
    const auto i = static_cast<std::size_t>(FHistoryIndex);
    FHistory[i] = OldFile;
    FTitleHistory[i] = OldTitle;
    FPositionHistory[i].Pos = OldPos;
    FPositionHistory[i].FileType = OldType;
    // Form data is kept only when the file changed, since returning to the same file keeps its
    // controls.
    FPositionHistory[i].FormData = OldFile != FCurrentFile ? std::move(OldFormData) : nullptr;
    FHistory.erase(FHistory.begin(), FHistory.begin() + FHistoryIndex);
    FTitleHistory.erase(FTitleHistory.begin(), FTitleHistory.begin() + FHistoryIndex);
    FPositionHistory.erase(FPositionHistory.begin(), FPositionHistory.begin() + FHistoryIndex);
  }
  FHistoryIndex = 0;
  // The new document goes to the front and becomes the current entry.
  FHistory.insert(FHistory.begin(), FCurrentFile);
  FTitleHistory.insert(FTitleHistory.begin(), FTitle);
  FPositionHistory.insert(FPositionHistory.begin(), PositionObj{Position(), FCurrentFileType, nullptr});
  // Trimmed to the limit from the back: with a limit of 3, [c, b, a] plus d becomes [d, c, b, a]
  // and then [d, c, b].
  if (static_cast<int>(FHistory.size()) > FHistoryMaxCount) {
    FHistory.erase(FHistory.begin() + FHistoryMaxCount);
    FTitleHistory.erase(FTitleHistory.begin() + FHistoryMaxCount);
    FPositionHistory.erase(FPositionHistory.begin() + FHistoryMaxCount);
  }
  if (OnHistoryChange) OnHistoryChange(*this);
}

void THTMLViewer::ClearHistory() {
  const bool had = !FHistory.empty();
  FHistory.clear();
  FTitleHistory.clear();
  FPositionHistory.clear();
  FHistoryIndex = 0;
  FCurrentFile.clear();
  // OnHistoryChange is raised only when there was history to clear.
  if (had && OnHistoryChange) OnHistoryChange(*this);
}

// ---------------------------------------------------------------------------------------------
// Form data and display of ids

TFormData THTMLViewer::GetFormData() { return FSectionList->GetFormControlData(); }

void THTMLViewer::SetFormData(const TFormData& List) {
  // The click event is detached while the controls are filled, so restored values raise no clicks,
  // and reattached even on failure.
  auto click = std::move(FSectionList->ObjectClick);
  FSectionList->ObjectClick = nullptr;
  try {
    FSectionList->SetFormControlData(List);
  } catch (...) {
    FSectionList->ObjectClick = std::move(click);
    throw;
  }
  FSectionList->ObjectClick = std::move(click);
}

bool THTMLViewer::IDDisplay(const std::string& ID) {
  // Only blocks can be shown or hidden by id; an unknown id, or an id of any other object, reads
  // as not shown.
  auto* block = dynamic_cast<TBlock*>(FSectionList->IDNameList.Find(UpperAscii(ID)));
  return block && !block->DisplayNone;
}

void THTMLViewer::SetIDDisplay(const std::string& ID, bool Value) {
  auto* block = dynamic_cast<TBlock*>(FSectionList->IDNameList.Find(UpperAscii(ID)));
  // Returns when the block is already in the requested state; no layout runs here.
  if (!block || block->DisplayNone != Value) return;
  FSectionList->HideControls();
  block->DisplayNone = !Value;
}

// ---------------------------------------------------------------------------------------------
// Painting

void THTMLViewer::HTMLPaint(TCanvas& Canvas) {
  if (DontDraw) return;
  // The document is drawn from row 1 and shifted left by the horizontal scroll position.
  FSectionList->Draw(Canvas, TRect{0, 1, FPaintPanel->width(), FPaintPanel->height()}, MaxScrollWidth,
                     -HScrollPos(), 0, 0, 0);
}

int THTMLViewer::ColorBits() const { return FContext->ColorBits(); }

void THTMLViewer::SetColorBits(int Bits) {
  // Zero, negative or unchanged depths are ignored; a new depth resets the panel background colour
  // and repaints.
  if (Bits <= 0 || Bits == FContext->ColorBits()) return;
  FContext->SetColorBits(Bits);
  BackgroundChange();
  FPaintPanel->update();
}

std::shared_ptr<const TPalette> THTMLViewer::GetPalette() {
  FPaintPanel->update();
  return SharedPalette();
}

std::shared_ptr<const TPalette> THTMLViewer::SharedPalette() const { return FContext->SharedPalette(); }

void THTMLViewer::BackgroundChange() {
  if (FPaintPanel) {
    QPalette pal = FPaintPanel->palette();
    // The panel's window colour follows the document background as the palette shows it.
    pal.setColor(QPalette::Window, ToQColor(FContext->PaletteRelative(FSectionList->Background)));
    FPaintPanel->setPalette(pal);
  }
}

void THTMLViewer::Invalidate(const TRect& r) { FPaintPanel->update(ToQRect(r)); }
void THTMLViewer::InvalidateAll() { FPaintPanel->update(); }

// Shapes other than the three named get the arrow.
void THTMLViewer::SetCursor(TCursorShape shape) {
  switch (shape) {
    case TCursorShape::crHandPoint: SetPanelCursor(Qt::PointingHandCursor); break;
    case TCursorShape::crIBeam: SetPanelCursor(Qt::IBeamCursor); break;
    case TCursorShape::crHourGlass: SetPanelCursor(Qt::WaitCursor); break;
    default: SetPanelCursor(Qt::ArrowCursor); break;
  }
}

void THTMLViewer::SetPanelCursor(const QCursor& c) { FPaintPanel->setCursor(c); }

std::unique_ptr<TTimer> THTMLViewer::CreateTimer() { return CreateQtTimer(); }
std::unique_ptr<TEditControl> THTMLViewer::CreateEdit() { return FFactory->CreateEdit(); }
std::unique_ptr<TMemoControl> THTMLViewer::CreateMemo() { return FFactory->CreateMemo(); }
std::unique_ptr<TButtonControl> THTMLViewer::CreateButton() { return FFactory->CreateButton(); }
std::unique_ptr<TCheckControl> THTMLViewer::CreateCheckBox() { return FFactory->CreateCheckBox(); }
std::unique_ptr<TCheckControl> THTMLViewer::CreateRadioButton() { return FFactory->CreateRadioButton(); }
std::unique_ptr<TListControl> THTMLViewer::CreateListBox() { return FFactory->CreateListBox(); }
std::unique_ptr<TListControl> THTMLViewer::CreateComboBox() { return FFactory->CreateComboBox(); }
std::unique_ptr<TPanelControl> THTMLViewer::CreatePanel() { return FFactory->CreatePanel(); }
std::unique_ptr<TControl> THTMLViewer::CreateTabControl() { return FFactory->CreateTabControl(); }
bool THTMLViewer::IsShowing() const { return FPaintPanel->isVisible(); }

void THTMLViewer::Progress(int percent) {
  if (OnProgress) OnProgress(*this, TProgressStage::psRunning, percent);
}

void THTMLViewer::ControlEnter(int documentY) {
  // A control out of view (or at the very bottom) is brought to the middle.
  if (documentY < ScrollPos() || documentY > ScrollPos() + FPaintPanel->height() - 20)
    SetScrollPos(documentY - FPaintPanel->height() / 2);
  FPaintPanel->update();
}

void THTMLViewer::LinkEnter(int documentY) {
  // A link given the focus by a click on it: the view stays where it is.
  if (NoJump) return;
  // A link above the view comes to the top edge, one below it (or near the bottom) to the
  // middle; a link in view stays where it is.
  const int top = ScrollPos(), height = FPaintPanel->height();
  if (documentY < top) SetScrollPos(documentY);
  else if (documentY > top + height - 30) SetScrollPos(documentY - height / 2);
  FPaintPanel->update();
}

void THTMLViewer::LinkActivated(const std::string& url, const std::string& target, const std::u16string& linkText) {
  FURL = url;
  FTarget = target;
  FLinkText = linkText;
  // URLAction reads the link's address, target and text from these fields.
  URLAction();
}

// ---------------------------------------------------------------------------------------------
// The paint panel

TPaintPanel::TPaintPanel(QWidget* Owner, THTMLViewer* Viewer) : QWidget(Owner), FViewer(Viewer) {
  // The whole panel is painted from the off-screen bitmap: no erasing before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setAutoFillBackground(false);
}

void TPaintPanel::DoBackground(TCanvas& Canvas, const TRect& r) {
  TSectionList& doc = FViewer->SectionList();
  // A document without its own background uses the viewer's default, resolved.
  const TColor color = doc.Background != clNone ? doc.Background : ResolveColor(FViewer->DefBackground());
  Canvas.FillRect(r, color);
  const TGraphic* image = doc.BackgroundBitmap;
  // When printing, with images off or without a picture, the background counts as scrolling, so
  // the bars shift pixels instead of repainting.
  if (doc.Printing || !doc.ShowImages || !image) {
    FViewer->BGFixed = false;
    return;
  }
  int bw = 0, bh = 0;
  const auto* bmp = dynamic_cast<const TBitmap*>(image);
  const auto* gp = dynamic_cast<const TgpImage*>(image);
  if (bmp) bw = bmp->Width(), bh = bmp->Height();
  else if (gp) bw = gp->Width(), bh = gp->Height();
  // A picture of zero size leaves the colour and leaves BGFixed as it was.
  if (bw <= 0 || bh <= 0) return;
  const PtPositionRec& prec = doc.BackgroundPRec;
  // Only the first position record decides whether the background stays fixed.
  FViewer->BGFixed = prec[0].Fixed;
  int xOff = 0, yOff = 0, iw = width(), ih = height();
  // A scrolling background tiles over the whole document: the offsets are the scroll positions and
  // the area is the document's width and height, at least the panel's.
  if (!FViewer->BGFixed) {
    xOff = FViewer->HScrollPos();
    yOff = doc.YOff;
    iw = FViewer->HScrollBar()->property("documentMaximum").toInt();
    ih = std::max(FViewer->MaxVertical(), height());
  }
  int x = 0, y = 0, x2 = 0, y2 = 0;
  CalcBackgroundLocationAndTiling(prec, r, xOff, yOff, iw, ih, bw, bh, x, y, x2, y2);
  // NB: a one-pixel image is drawn as one enlarged copy, not as thousands of tiles.
  std::unique_ptr<TBitmap> bigImage, bigMask;
  const TBitmap* mask = doc.BackgroundMask;
  if ((bw == 1 || bh == 1) && x2 > x && y2 > y) {
    bigImage = EnlargeImage(*image, x2 - x, y2 - y);
    if (mask) bigMask = EnlargeImage(*mask, x2 - x, y2 - y);
    if (bigImage) {
      bmp = bigImage.get();
      gp = nullptr;
      bw = bmp->Width(), bh = bmp->Height();
      mask = bigMask.get();
    }
  }
  try {
    for (int ty = y; ty < y2; ty += bh)
      for (int tx = x; tx < x2; tx += bw) {
        // An animated GIF draws itself unless an enlarged copy replaced it.
        if (doc.BackgroundAniGif && !bigImage) doc.BackgroundAniGif->Draw(Canvas, tx, ty, bw, bh);
        else if (bmp && mask) Canvas.StretchDrawMasked(TRect{tx, ty, tx + bw, ty + bh}, *bmp, TRect{0, 0, bw, bh}, *mask);
        else if (bmp) Canvas.StretchDraw(TRect{tx, ty, tx + bw, ty + bh}, *bmp, TRect{0, 0, bw, bh});
        else if (gp) StretchDrawGpImage(Canvas, *gp, tx, ty, bw, bh);
      }
  } catch (const std::exception&) {
    // A picture that cannot be drawn leaves the background colour.
  }
}

// Printing: the colour the page background is printed in.
TColor THTMLViewer::PanelColor() const {
  const TSectionList& doc = *FSectionList;
  return doc.Background != clNone ? doc.Background : ResolveColor(FBackground);
}

bool TPaintPanel::PaintIntoBuffer(const QRect& r, qreal dpr, QRect& Source) {
  // Refuses while drawing is off, during a paint already running, and for empty rectangles or ones
  // starting left of or above the panel.
  if (FViewer->DontDraw || FPainting || r.isEmpty() || r.left() < 0 || r.top() < 0) return false;
  FPainting = true;
  struct TDone {
    bool& F;
    ~TDone() { F = false; }
  } done{FPainting};
  // The panel, or more when asked for a rectangle beyond it.
  const QSize logical(std::max(width(), r.right() + 1), std::max(height(), r.bottom() + 1));
  // In device pixels: at a ratio of 2, a 300 by 200 area needs a 600 by 400 buffer.
  const QSize size = logical * dpr;
  if (FBuffer.size() != size || FBuffer.devicePixelRatio() != dpr) {
    FBuffer = QImage();  // the old one goes first, so that both are never held at once
    FBuffer = QImage(size, QImage::Format_RGB32);
    if (FBuffer.isNull()) throw std::runtime_error("Out of Resources");
    FBuffer.setDevicePixelRatio(dpr);
  }
  // Source is r in device pixels within the buffer.
  Source = QRect(r.topLeft() * dpr, r.size() * dpr);
  QPainter p(&FBuffer);
  TQtCanvas canvas(p);
  const TRect clip{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  // Only r is shown; the rest of the buffer is painted again before it is shown.
  if (logical != r.size()) canvas.IntersectClipRect(clip);
  DoBackground(canvas, clip);
  FViewer->HTMLPaint(canvas);
  return true;
}

QImage TPaintPanel::PaintArea(const QRect& r, qreal dpr) {
  QRect source;
  if (!PaintIntoBuffer(r, dpr, source)) return QImage();
  // Only the painted area is copied, with the ratio so it draws at logical size.
  QImage area = FBuffer.copy(source);
  area.setDevicePixelRatio(dpr);
  // A palette display shows every pixel as the nearest colour of the palette it has realised.
  if (const auto palette = FViewer->SharedPalette()) area = MappedToPalette(area, *palette);
  return area;
}

void TPaintPanel::paintEvent(QPaintEvent* e) {
  if (FViewer->DontDraw || FPainting) return;
  const QRect r = e->rect();
  // With a palette the area is mapped onto it before it is drawn; otherwise the buffer is drawn
  // directly.
  if (FViewer->SharedPalette()) {
    const QImage area = PaintArea(r, devicePixelRatioF());
    if (area.isNull()) return;
    QPainter p(this);
    p.drawImage(r.topLeft(), area);
    return;
  }
  QRect source;
  if (!PaintIntoBuffer(r, devicePixelRatioF(), source)) return;
  QPainter p(this);
  p.drawImage(QRectF(r), FBuffer, QRectF(source));
}

// Converts the toolkit's modifiers to the engine's shift flags.
unsigned ShiftOf(Qt::KeyboardModifiers m) {
  unsigned s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}
// Only left, right and middle map to engine buttons; presses and releases of any other button are
// ignored.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

void TPaintPanel::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!ButtonOf(e->button(), b)) return;
  const QPoint p = e->position().toPoint();
  FViewer->HTMLMouseDown(b, ShiftOf(e->modifiers()), p.x(), p.y());
}

void TPaintPanel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The left-button flag tells the document whether the move is a drag.
  FViewer->HTMLMouseMove(ShiftOf(e->modifiers()), p.x(), p.y(), (e->buttons() & Qt::LeftButton) != 0);
}

void TPaintPanel::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  if (!ButtonOf(e->button(), b)) return;
  const QPoint p = e->position().toPoint();
  FViewer->HTMLMouseUp(b, ShiftOf(e->modifiers()), p.x(), p.y());
}

void TPaintPanel::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void TPaintPanel::dragMoveEvent(QDragMoveEvent* e) {
  // Without OnDragOver a drag is accepted exactly when a drop handler exists; OnDragOver may
  // change that.
  bool accept = static_cast<bool>(FViewer->FOnDragDrop);
  if (FViewer->FOnDragOver)
    FViewer->FOnDragOver(*FViewer, DragDataOf(e->mimeData(), e->position().toPoint()), accept);
  if (accept) e->acceptProposedAction();
  else e->ignore();
}

void TPaintPanel::dropEvent(QDropEvent* e) {
  const TDragData data = DragDataOf(e->mimeData(), e->position().toPoint());
  bool accept = static_cast<bool>(FViewer->FOnDragDrop);
  if (FViewer->FOnDragOver) FViewer->FOnDragOver(*FViewer, data, accept);
  // OnDragOver alone may accept a drag; with no drop handler nothing is dropped.
  if (!accept || !FViewer->FOnDragDrop) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  FViewer->FOnDragDrop(*FViewer, data);
}

void TPaintPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  // Only left-button double clicks reach the document.
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  FViewer->HTMLMouseDblClk(ShiftOf(e->modifiers()), p.x(), p.y());
}

}  // namespace engine
