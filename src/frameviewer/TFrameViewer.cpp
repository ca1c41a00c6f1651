// The frame viewer: settings and events handed to every viewer, loading, link routing and
// the recording of loads in the history.

#include "frameviewer/TFrameViewer.h"

#include <QApplication>
#include <QResizeEvent>
#include <algorithm>
#include <filesystem>

#include "frameviewer/FrameNames.h"
#include "frameviewer/TFrameSet.h"
#include "images/TStringBitmapList.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/CaseMap.h"
#include "platform/DocContext.h"
#include "reader/HtmlUtils.h"
#include "reader/UrlSubs.h"

namespace engine {

// Translates the frame viewer's option set into the viewer's by walking the pair table: each fv
// flag set in Value turns on its ht partner. Options without an entry, such as fvNoBorder and
// fvNoFocusRect, are left out, because SetfvOptions applies them itself. For example,
// fvShowVScroll together with fvNoBorder maps to htShowVScroll alone.
ThtmlViewerOptions MapFrameViewerOptions(TFrameViewerOptions Value) {
  static constexpr std::pair<fvOptionEnum, htOptionEnum> kMap[] = {
      {fvOverLinksActive, htOverLinksActive},     {fvNoLinkUnderline, htNoLinkUnderline},
      {fvPrintTableBackground, htPrintTableBackground}, {fvPrintBackground, htPrintBackground},
      {fvPrintMonochromeBlack, htPrintMonochromeBlack}, {fvShowVScroll, htShowVScroll},
      {fvNoWheelMouse, htNoWheelMouse},           {fvShowDummyCaret, htShowDummyCaret},
      {fvNoLinkHilite, htNoLinkHilite},
  };
  ThtmlViewerOptions out = 0;
  for (const auto& [fv, ht] : kMap)
    if (Value & fvOpt(fv)) out |= htOpt(ht);
  return out;
}

// ---------------------------------------------------------------------------------------------
// TFVBase: settings and events

namespace {
// The viewers' events raising the frame viewer's handlers, which also hear frameset documents
// (then without a viewer); empty when nobody listens, as the viewer expects.
std::function<void(THTMLViewer&, const std::string&, int, bool)> ViewerSound(const TfvSoundEvent& h) {
  // Returns an empty function when the frame viewer has no handler, so the viewer sees no handler
  // rather than a wrapper around an empty one. Otherwise the wrapper passes the viewer's address
  // as the sender. The four helpers below follow the same pattern.
  if (!h) return nullptr;
  return [h](THTMLViewer& s, const std::string& src, int loop, bool terminate) { h(&s, src, loop, terminate); };
}
THTMLViewer::TScriptHandlerEvent ViewerScript(const TfvScriptEvent& h) {
  if (!h) return nullptr;
  return [h](THTMLViewer& s, const std::string& n, const std::string& l, const std::string& t) { h(&s, n, l, t); };
}
THTMLViewer::TIncludeHandler ViewerInclude(const TfvIncludeEvent& h) {
  if (!h) return nullptr;
  return [h](THTMLViewer& s, const std::string& c, const std::vector<std::string>& p, std::string& i) {
    h(&s, c, p, i);
  };
}
std::function<void(THTMLViewer&, const std::string&, const std::string&, const std::string&)> ViewerLink(
    const TfvLinkEvent& h) {
  if (!h) return nullptr;
  return [h](THTMLViewer& s, const std::string& rel, const std::string& rev, const std::string& href) {
    h(&s, rel, rev, href);
  };
}
std::function<void(THTMLViewer&, const std::string&, const std::string&, const std::string&)> ViewerMeta(
    const TfvMetaEvent& h) {
  if (!h) return nullptr;
  return [h](THTMLViewer& s, const std::string& eq, const std::string& name, const std::string& content) {
    h(&s, eq, name, content);
  };
}
}  // namespace

// Sets the default colours. The image context is made before the bitmap list because the list is
// built from it. The cache count starts at FImageCacheCount's initial value, so the shared list
// and later viewers agree from the start.
TFVBase::TFVBase(QWidget* parent) : QWidget(parent) {
  FBackground = clBtnFace;
  FFontColor = SystemColorBase + 18;  // button text
  FHotSpotColor = RGB(0, 0, 255);
  FVisitedColor = RGB(128, 0, 128);
  FOverColor = RGB(0, 0, 255);
  FImageContext = std::make_unique<TDocContext>();
  FBitmapList = std::make_unique<TStringBitmapList>(*FImageContext);
  FBitmapList->SetCacheCount(FImageCacheCount);
}

// NB: TFrameViewer frees its framesets (and with them every viewer) first, so the shared
// image cache goes after every viewer that used it.
TFVBase::~TFVBase() = default;

// Tries the active viewer first. The focus check accepts the viewer itself or any widget inside
// it, since the viewer may hand focus to a child. If there is no usable viewer, or focus did not
// land in it, the frame viewer takes the focus itself.
void TFVBase::SetFocus() {
  if (THTMLViewer* v = GetActiveViewer(); v && v->isVisible() && v->isEnabled()) {
    v->setFocus();
    if (v->hasFocus() || v->isAncestorOf(QApplication::focusWidget())) return;
  }
  setFocus();
}

// Ignored while a load is in progress, so a running load keeps the setting it began with. An
// unchanged value does nothing; otherwise the value is stored and pushed to every viewer.
void TFVBase::SetViewImages(bool Value) {
  if (Value == FViewImages || Processing()) return;
  FViewImages = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetViewImages(Value); });
}

// The shared cache is clamped to 0..20, but the stored value and the viewers get the value
// unclamped. For example, 50 gives the shared list 20 while FImageCacheCount and each viewer hold
// 50.
void TFVBase::SetImageCacheCount(int Value) {
  if (Value == FImageCacheCount || Processing()) return;
  FImageCacheCount = Value;
  FBitmapList->SetCacheCount(std::clamp(Value, 0, 20));
  ForEachViewer([&](THTMLViewer& v) { v.SetImageCacheCount(Value); });
}

// Unlike the image settings, this is applied even while a load is running.
void TFVBase::SetNoSelect(bool Value) {
  if (Value == FNoSelect) return;
  FNoSelect = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetNoSelect(Value); });
}

// Trims the value and removes one trailing slash or backslash, so "root\" and "root" compare equal
// and cause no viewer update. Only one separator is removed: "root//" is stored as "root/".
void TFVBase::SetServerRoot(const std::string& Value) {
  std::string s = TrimmedName(Value);
  if (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  if (s == FServerRoot) return;
  FServerRoot = s;
  ForEachViewer([&](THTMLViewer& v) { v.SetServerRoot(s); });
}

// The print margins have no equality check, so every call reaches every viewer.
void TFVBase::SetPrintMarginLeft(double Value) {
  FPrintMarginLeft = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetPrintMarginLeft(Value); });
}
void TFVBase::SetPrintMarginRight(double Value) {
  FPrintMarginRight = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetPrintMarginRight(Value); });
}
void TFVBase::SetPrintMarginTop(double Value) {
  FPrintMarginTop = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetPrintMarginTop(Value); });
}
void TFVBase::SetPrintMarginBottom(double Value) {
  FPrintMarginBottom = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetPrintMarginBottom(Value); });
}
// An unchanged scale is ignored, unlike the margins above.
void TFVBase::SetPrintScale(double Value) {
  if (Value == FPrintScale) return;
  FPrintScale = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetPrintScale(Value); });
}
void TFVBase::SetMarginWidth(int Value) {
  FMarginWidth = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetMarginWidth(Value); });
}
void TFVBase::SetMarginHeight(int Value) {
  FMarginHeight = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetMarginHeight(Value); });
}

// A negative count is treated as 0. Zero empties the visited list, unmarks every link in every
// viewer and repaints them. A smaller positive count keeps the front of the list, which holds the
// most recent links (see AddVisitedLink); links already marked in the viewers stay marked in that
// case.
void TFVBase::SetVisitedMaxCount(int Value) {
  Value = std::max(0, Value);
  if (Value == FVisitedMaxCount) return;
  FVisitedMaxCount = Value;
  if (Value == 0) {
    Visited.clear();
    ForEachViewer([](THTMLViewer& v) {
      for (TFontObj* link : v.SectionList().LinkList) link->SetVisited(false);
      v.PaintPanel()->update();
    });
  } else if (static_cast<int>(Visited.size()) > Value) {
    Visited.resize(static_cast<std::size_t>(Value));
  }
}

void TFVBase::SetDefBackground(TColor Value) {
  if (Value == FBackground) return;
  FBackground = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefBackground(Value); });
}
// Font names are compared without regard to case, so changing "Arial" to "ARIAL" does not update
// the viewers.
void TFVBase::SetDefFontName(const std::u16string& Value) {
  if (LowerCase16(Value) == LowerCase16(FFontName)) return;
  FFontName = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefFontName(Value); });
}
void TFVBase::SetDefPreFontName(const std::u16string& Value) {
  if (LowerCase16(Value) == LowerCase16(FPreFontName)) return;
  FPreFontName = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefPreFontName(Value); });
}
void TFVBase::SetDefFontColor(TColor Value) {
  if (Value == FFontColor) return;
  FFontColor = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefFontColor(Value); });
}
void TFVBase::SetDefHotSpotColor(TColor Value) {
  if (Value == FHotSpotColor) return;
  FHotSpotColor = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefHotSpotColor(Value); });
}
void TFVBase::SetDefVisitedLinkColor(TColor Value) {
  if (Value == FVisitedColor) return;
  FVisitedColor = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefVisitedLinkColor(Value); });
}
void TFVBase::SetDefOverLinkColor(TColor Value) {
  if (Value == FOverColor) return;
  FOverColor = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefOverLinkColor(Value); });
}
void TFVBase::SetDefFontSize(int Value) {
  if (Value == FFontSize) return;
  FFontSize = Value;
  ForEachViewer([&](THTMLViewer& v) { v.SetDefFontSize(Value); });
}
void TFVBase::SetViewerCursor(const QCursor& Value) {
  // One shape value is replaced by the I-beam before the comparison. Bitmap cursors are always
  // pushed, because two bitmap cursors have the same shape even when their images differ.
  const QCursor c = Value.shape() == Qt::CursorShape(2) ? QCursor(Qt::IBeamCursor) : Value;
  if (c.shape() == FCursor.shape() && c.shape() != Qt::BitmapCursor) return;
  FCursor = c;
  ForEachViewer([&](THTMLViewer& v) { v.SetViewerCursor(c); });
}

// A negative limit is ignored. Any change empties the frame viewer's history and every viewer's
// history before the new limit is set on them, so history is lost even when the limit is raised.
void TFVBase::SetHistoryMaxCount(int Value) {
  if (Value < 0 || Value == FHistoryMaxCount) return;
  FHistoryMaxCount = Value;
  ClearHistory();
  ForEachViewer([&](THTMLViewer& v) {
    v.ClearHistory();
    v.SetHistoryMaxCount(Value);
  });
}

// --- Forwarded events: stored, then installed in every current viewer ---

void TFVBase::SetOnBitmapRequest(THTMLViewer::TBitmapRequestHandler Value) {
  // Each event setter stores the handler first, so viewers made later receive it through
  // CopySettingsTo, and then installs it in every existing viewer.
  FOnBitmapRequest = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnBitmapRequest(FOnBitmapRequest); });
}
void TFVBase::SetOnImageRequest(THTMLViewer::TImageRequestHandler Value) {
  FOnImageRequest = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnImageRequest(FOnImageRequest); });
}
void TFVBase::SetOnMeta(TfvMetaEvent Value) {
  FOnMeta = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnMeta = ViewerMeta(FOnMeta); });
}
void TFVBase::SetOnScript(TfvScriptEvent Value) {
  FOnScript = std::move(Value);
  // OnScript is the reader-side handler, used for frameset documents that have no viewer. It calls
  // the frame viewer's handler with a null sender.
  OnScript = FOnScript ? TScriptHandler([h = FOnScript](const std::string& n, const std::string& l,
                                                         const std::string& t) { h(nullptr, n, l, t); })
                       : TScriptHandler();
  ForEachViewer([&](THTMLViewer& v) { v.SetOnScript(ViewerScript(FOnScript)); });
}
void TFVBase::SetOnImageClick(TfvImageClickEvent Value) {
  FOnImageClick = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnImageClick = FOnImageClick; });
}
void TFVBase::SetOnImageOver(TfvImageOverEvent Value) {
  FOnImageOver = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnImageOver = FOnImageOver; });
}
void TFVBase::SetOnFileBrowse(THTMLViewer::TFileBrowseHandler Value) {
  FOnFileBrowse = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnFileBrowse(FOnFileBrowse); });
}
void TFVBase::SetOnObjectClick(THTMLViewer::TObjectEvent Value) {
  FOnObjectClick = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnObjectClick(FOnObjectClick); });
}
void TFVBase::SetOnObjectFocus(THTMLViewer::TObjectEvent Value) {
  FOnObjectFocus = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnObjectFocus(FOnObjectFocus); });
}
void TFVBase::SetOnObjectBlur(THTMLViewer::TObjectEvent Value) {
  FOnObjectBlur = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnObjectBlur(FOnObjectBlur); });
}
void TFVBase::SetOnObjectChange(THTMLViewer::TObjectEvent Value) {
  FOnObjectChange = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnObjectChange(FOnObjectChange); });
}
void TFVBase::SetOnRightClick(TfvRightClickEvent Value) {
  FOnRightClick = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnRightClick = FOnRightClick; });
}
void TFVBase::SetOnMouseDouble(TfvMouseDoubleEvent Value) {
  FOnMouseDouble = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnMouseDouble = FOnMouseDouble; });
}
void TFVBase::SetOnInclude(TfvIncludeEvent Value) {
  FOnInclude = std::move(Value);
  // The include hook is wrapped the same way: the reader's host is dropped and the handler
  // receives a null sender.
  OnInclude = FOnInclude ? TIncludeType([h = FOnInclude](TReaderHost*, const std::string& c,
                                                         std::vector<std::string> p, std::string& s) { h(nullptr, c, p, s); })
                         : TIncludeType();
  ForEachViewer([&](THTMLViewer& v) { v.OnInclude = ViewerInclude(FOnInclude); });
}

void TFVBase::SetOnSoundRequest(TfvSoundEvent Value) {
  FOnSoundRequest = std::move(Value);
  // Frameset documents have no viewer: their BGSOUND reaches the handler without one.
  OnSoundRequest = FOnSoundRequest ? TSoundType([h = FOnSoundRequest](const std::string& src, int loop, bool t) {
                     h(nullptr, src, loop, t);
                   })
                                   : TSoundType();
  ForEachViewer([&](THTMLViewer& v) { v.OnSoundRequest = ViewerSound(FOnSoundRequest); });
}
void TFVBase::SetOnLink(TfvLinkEvent Value) {
  FOnLink = std::move(Value);
  // LINK tags of frameset documents reach the handler through OnLink with a null sender; viewers
  // get their own wrapper through ViewerLink.
  OnLink = FOnLink ? TLinkType([h = FOnLink](const std::string& rel, const std::string& rev, const std::string& href) {
             h(nullptr, rel, rev, href);
           })
                   : TLinkType();
  ForEachViewer([&](THTMLViewer& v) { v.OnLink = ViewerLink(FOnLink); });
}
// FIXME: the viewer has no page header and footer events yet; these are kept for it.
// Printing: the page decorations go to every viewer, as the other events do.
void TFVBase::SetOnPrintHeader(TfvPagePrinted Value) {
  FOnPrintHeader = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnPrintHeader = FOnPrintHeader; });
}
void TFVBase::SetOnPrintFooter(TfvPagePrinted Value) {
  FOnPrintFooter = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnPrintFooter = FOnPrintFooter; });
}
void TFVBase::SetOnPrintHTMLHeader(TfvHtmlPagePrinted Value) {
  FOnPrintHTMLHeader = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnPrintHTMLHeader = FOnPrintHTMLHeader; });
}
void TFVBase::SetOnPrintHTMLFooter(TfvHtmlPagePrinted Value) {
  FOnPrintHTMLFooter = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnPrintHTMLFooter = FOnPrintHTMLFooter; });
}
void TFVBase::SetOnPanelCreate(THTMLViewer::TPanelCreateHandler Value) {
  FOnPanelCreate = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnPanelCreate(FOnPanelCreate); });
}
void TFVBase::SetOnPanelDestroy(THTMLViewer::TPanelEvent Value) {
  FOnPanelDestroy = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnPanelDestroy(FOnPanelDestroy); });
}
void TFVBase::SetOnPanelPrint(THTMLViewer::TPanelPrintHandler Value) {
  FOnPanelPrint = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnPanelPrint(FOnPanelPrint); });
}
void TFVBase::SetOnParseBegin(TfvParseBeginEvent Value) {
  FOnParseBegin = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnParseBegin = FOnParseBegin; });
}
void TFVBase::SetOnParseEnd(TfvParseEndEvent Value) {
  FOnParseEnd = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnParseEnd = FOnParseEnd; });
}
void TFVBase::SetOnObjectTag(TfvObjectTagEvent Value) {
  FOnObjectTag = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnObjectTag = FOnObjectTag; });
}
void TFVBase::SetOnDragDrop(TfvDragDropEvent Value) {
  FOnDragDrop = std::move(Value);
  // Each viewer is hooked again so it starts or stops accepting drops. DragHandlersChanged then
  // lets the top framesets update the drag handling of their own border areas.
  ForEachViewer([&](THTMLViewer& v) { HookDrag(v); });
  DragHandlersChanged();
}
void TFVBase::SetOnDragOver(TfvDragOverEvent Value) {
  FOnDragOver = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { HookDrag(v); });
  DragHandlersChanged();
}

// A forwarder is installed only while the matching handler exists, so a viewer with no handler is
// given none. Passing nullptr clears any forwarder from an earlier call.
void TFVBase::HookDrag(THTMLViewer& v) {
  // The forwarders read the handlers when the drag comes, so a handler set later is heard.
  if (FOnDragOver)
    v.SetOnDragOver([this](THTMLViewer& s, const TDragData& d, bool& accept) {
      if (FOnDragOver) FOnDragOver(s, d, accept);
    });
  else
    v.SetOnDragOver(nullptr);
  if (FOnDragDrop)
    v.SetOnDragDrop([this](THTMLViewer& s, const TDragData& d) {
      if (FOnDragDrop) FOnDragDrop(s, d);
    });
  else
    v.SetOnDragDrop(nullptr);
}

void TFVBase::DoMouseDown(QWidget& Sender, TMouseButton Button, unsigned Shift, int X, int Y) {
  // Sender is the viewer the event came from; the coordinates are left as the viewer reported
  // them.
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}
void TFVBase::DoMouseMove(QWidget& Sender, unsigned Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
}
void TFVBase::DoMouseUp(QWidget& Sender, TMouseButton Button, unsigned Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

// Gives a newly made viewer every stored setting and handler; it is expected to run before the
// viewer loads anything. The handlers that need a viewer sender are wrapped separately for each
// viewer.
void TFVBase::CopySettingsTo(THTMLViewer& v) {
  // Before anything is loaded: the viewer's pictures come from this control's cache.
  v.SetSharedBitmapList(FBitmapList.get());
  v.SetViewImages(FViewImages);
  v.SetImageCacheCount(FImageCacheCount);
  v.SetNoSelect(FNoSelect);
  v.SetDefFontColor(FFontColor);
  v.SetDefHotSpotColor(FHotSpotColor);
  v.SetDefVisitedLinkColor(FVisitedColor);
  v.SetDefOverLinkColor(FOverColor);
  v.SetDefFontSize(FFontSize);
  v.SetDefFontName(FFontName);
  v.SetDefPreFontName(FPreFontName);
  v.SetDefBackground(FBackground);
  v.SethtOptions(MapFrameViewerOptions(FOptions));
  v.SetViewerCursor(FCursor);
  v.SetHistoryMaxCount(FHistoryMaxCount);
  v.SetPrintMarginLeft(FPrintMarginLeft);
  v.SetPrintMarginRight(FPrintMarginRight);
  v.SetPrintMarginTop(FPrintMarginTop);
  v.SetPrintMarginBottom(FPrintMarginBottom);
  v.SetPrintScale(FPrintScale);
  v.SetServerRoot(FServerRoot);
  v.SetColorBits(ColorBits());
  // The frame viewer keeps the visited links of all its viewers.
  v.FrameOwner = this;
  // Link clicks, link hovering and busy state always pass through the frame viewer, which routes
  // link targets and tracks which viewers are busy.
  v.OnHotSpotClick = [this](THTMLViewer& s, const std::string& url, bool& handled) { HotSpotClick(s, url, handled); };
  v.OnHotSpotCovered = [this](THTMLViewer& s, const std::string& url) { HotSpotCovered(s, url); };
  v.OnProcessing = [this](THTMLViewer& s, bool on) { CheckProcessing(s, on); };
  v.SetOnBitmapRequest(FOnBitmapRequest);
  v.SetOnImageRequest(FOnImageRequest);
  v.OnLink = ViewerLink(FOnLink);
  v.OnMeta = ViewerMeta(FOnMeta);
  v.OnRightClick = FOnRightClick;
  v.SetOnScript(ViewerScript(FOnScript));
  v.OnInclude = ViewerInclude(FOnInclude);
  v.OnSoundRequest = ViewerSound(FOnSoundRequest);
  v.OnImageOver = FOnImageOver;
  v.OnImageClick = FOnImageClick;
  v.SetOnFileBrowse(FOnFileBrowse);
  v.SetOnObjectClick(FOnObjectClick);
  v.SetOnObjectFocus(FOnObjectFocus);
  v.SetOnObjectBlur(FOnObjectBlur);
  v.SetOnObjectChange(FOnObjectChange);
  v.OnMouseDouble = FOnMouseDouble;
  v.SetOnPanelCreate(FOnPanelCreate);
  v.SetOnPanelDestroy(FOnPanelDestroy);
  v.SetOnPanelPrint(FOnPanelPrint);
  // Printing: the page decorations.
  v.OnPrintHeader = FOnPrintHeader;
  v.OnPrintFooter = FOnPrintFooter;
  v.OnPrintHTMLHeader = FOnPrintHTMLHeader;
  v.OnPrintHTMLFooter = FOnPrintHTMLFooter;
  v.OnParseBegin = FOnParseBegin;
  v.OnParseEnd = FOnParseEnd;
  v.OnObjectTag = FOnObjectTag;
  // The control's own mouse and key events; the handlers are read when the event comes.
  v.OnMouseDown = [this](THTMLViewer& s, TMouseButton b, unsigned sh, int x, int y) { DoMouseDown(s, b, sh, x, y); };
  v.OnMouseMove = [this](THTMLViewer& s, unsigned sh, int x, int y) { DoMouseMove(s, sh, x, y); };
  v.OnMouseUp = [this](THTMLViewer& s, TMouseButton b, unsigned sh, int x, int y) { DoMouseUp(s, b, sh, x, y); };
  v.OnKeyDown = [this](THTMLViewer& s, TKeyEvent& k) {
    if (OnKeyDown) OnKeyDown(s, k);
  };
  v.OnKeyPress = [this](THTMLViewer& s, char16_t& c) {
    if (OnKeyPress) OnKeyPress(s, c);
  };
  v.OnKeyUp = [this](THTMLViewer& s, TKeyEvent& k) {
    if (OnKeyUp) OnKeyUp(s, k);
  };
  // Installed last so the new viewer's drag handling matches the handlers stored at this moment.
  HookDrag(v);
}

// Keeps a list of busy viewers: an on-notice adds a viewer once even if repeated, and an
// off-notice removes it if present. OnProcessing fires only when Processing() differs from its
// value before the list changed, so viewers that become busy and finish one after another do not
// raise an event each.
void TFVBase::CheckProcessing(QWidget& Sender, bool ProcessingOn) {
  const auto it = std::find(ProcessList.begin(), ProcessList.end(), &Sender);
  if (ProcessingOn) {
    if (it == ProcessList.end()) ProcessList.push_back(&Sender);
  } else if (it != ProcessList.end()) {
    ProcessList.erase(it);
  }
  const bool was = Processing();
  FViewerProcessing = !ProcessList.empty();
  if (Processing() != was && OnProcessing) OnProcessing(Sender, Processing());
}

// Sets both flags together and reports a change of Processing() with the frame viewer as the
// sender. The load guards call it with the current viewer flag so that only the local flag
// changes.
void TFVBase::SetProcessing(bool Local, bool Viewer) {
  const bool was = Processing();
  FProcessing = Local;
  FViewerProcessing = Viewer;
  if (Processing() != was && OnProcessing) OnProcessing(*this, Processing());
}

// --- Visited links ---

void TFVBase::AddVisitedLink(const std::string& S) {
  // The list holds the newest link first, and names are compared with SameName. A link that is
  // already first changes nothing; a link found further down moves to the front; past the limit,
  // the oldest links are dropped. For example, with limit 3 and [b,c,d], adding c gives [c,b,d],
  // and adding e then gives [e,c,b].
  if (FVisitedMaxCount == 0) return;
  const auto it = std::find_if(Visited.begin(), Visited.end(), [&](const std::string& v) { return SameName(v, S); });
  if (it == Visited.begin() && it != Visited.end()) return;
  if (it != Visited.end()) Visited.erase(it);
  Visited.insert(Visited.begin(), S);
  if (static_cast<int>(Visited.size()) > FVisitedMaxCount) Visited.resize(static_cast<std::size_t>(FVisitedMaxCount));
}

void TFVBase::CheckVisitedLinks() {
  // The keys are lower-cased once, and each link's full name is built the way loads name
  // documents. Matching links are only ever marked as visited, never unmarked. For example, with
  // current file "/docs/a.htm", the link "#top" becomes "/docs/a.htm#top".
  if (FVisitedMaxCount == 0 || Visited.empty()) return;
  std::vector<std::string> keys;
  for (const std::string& v : Visited) keys.push_back(LowerAscii(v));
  ForEachViewer([&](THTMLViewer& v) {
    for (TFontObj* link : v.SectionList().LinkList) {
      const std::string& url = link->UrlTarget->URL;
      std::string full;
      if (RequestEvent()) {
        // Names are used as written; "#" links belong to the frame's source.
        auto* frame = dynamic_cast<TfvFrame*>(v.parentWidget());
        full = url.starts_with("#") ? (frame ? frame->Source : v.CurrentFile()) + url : url;
      } else {
        full = url.starts_with("#") ? v.CurrentFile() + url : v.HTMLExpandFilename(url);
      }
      if (std::find(keys.begin(), keys.end(), LowerAscii(full)) != keys.end()) link->SetVisited(true);
    }
    v.PaintPanel()->update();
  });
}

// ---------------------------------------------------------------------------------------------
// TFrameViewer

TFrameViewer::TFrameViewer(QWidget* parent) : TFVBase(parent) {
  // Starts with an empty top frameset. The control takes no focus itself, so the keyboard goes to
  // the viewers.
  resize(150, 150);
  setFocusPolicy(Qt::NoFocus);
  FCurFrameSet = NewFrameSet();
  FCurFrameSet->show();
  // The viewer that takes the focus becomes the active one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!FCurFrameSet) return;
    for (QWidget* w = now; w; w = w->parentWidget())
      if (auto* v = dynamic_cast<THTMLViewer*>(w)) {
        FCurFrameSet->CheckActive(v);
        return;
      }
  });
}

TFrameViewer::~TFrameViewer() {
  // Disconnects first so focus changes during teardown do not reach a control that is half
  // destroyed.
  disconnect(qApp, nullptr, this, nullptr);
  // The framesets go while this control's lists still exist: their frames deregister.
  std::vector<TFrameSet*> sets = FHistoryFrameSets;
  sets.push_back(FCurFrameSet);
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  FCurFrameSet = nullptr;
  FHistoryFrameSets.clear();
  for (TFrameSet* s : sets) delete s;
}

// A top frameset fills the control. With fvNoBorder both border widths and the bevel are 0;
// otherwise all three are 2.
TFrameSet* TFrameViewer::NewFrameSet() {
  auto* fs = new TFrameSet(this);
  fs->setGeometry(rect());
  if (HasOption(fvNoBorder)) {
    fs->OuterBorder = 0;
    fs->BorderSize = 0;
    fs->SetBevel(0);
  } else {
    fs->OuterBorder = 2;
    fs->BorderSize = 2;
    fs->SetBevel(2);
  }
  fs->HookDrag();
  return fs;
}

void TFrameViewer::DragHandlersChanged() {
  // Only the direct children are visited: the top framesets, including hidden ones still kept in
  // the history.
  for (TFrameSet* fs : findChildren<TFrameSet*>(Qt::FindDirectChildrenOnly)) fs->HookDrag();
}

void TFrameViewer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only the current frameset follows the control's size.
  if (FCurFrameSet) FCurFrameSet->setGeometry(rect());
}

void TFrameViewer::LoadFromFile(const std::string& Name) {
  // Ignored while busy. Only the file part, without its destination, must be an existing regular
  // file, or EfvLoadError is thrown. The error_code overload stops filesystem errors from
  // throwing, so they are treated as a missing file.
  if (Processing()) return;
  std::string file, dest;
  SplitURL(Name, file, dest);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw EfvLoadError("Can't locate file: " + file);
  LoadFromFileInternal(Name);
}

int TFrameViewer::SingleViewerPosition(TFrameSet* Set) {
  // Gives a position only for a frameset showing exactly one viewer, which is an ordinary page;
  // for framesets it returns 0, since their frames keep their own positions.
  return Set && Set->Viewers.size() == 1 ? Set->Viewers[0]->Position() : 0;
}

void TFrameViewer::LoadFromFileInternal(const std::string& Name) {
  // The guard clears the busy state on every way out, including exceptions.
  SetProcessing(true, FViewerProcessing);
  struct TDone {
    TFrameViewer* F;
    ~TDone() { F->SetProcessing(false, F->FViewerProcessing); }
  } done{this};
  std::string file, dest;
  SplitURL(Name, file, dest);
  const std::string oldFile = FCurFrameSet->FCurrentFile;
  ProcessList.clear();
  FViewerProcessing = false;
  // A terminate request stops any sound the previous document started.
  if (FOnSoundRequest) FOnSoundRequest(nullptr, "", 0, true);
  const bool imageOrText = IsImageName(file) || IsTextName(file);
  // When a request hook is in use, names other than images and text files are passed unchanged for
  // the hook to resolve; otherwise they are made full local names so they can be compared with
  // FCurrentFile.
  const std::string full = RequestEvent() && !imageOrText ? file : FullFileName(file);
  // Loading the document already shown refreshes the current frameset in place. When nothing has
  // been loaded yet, oldFile is empty and the new-frameset branch is taken.
  if (!oldFile.empty() && SameName(full, oldFile)) {
    const int pos = SingleViewerPosition(FCurFrameSet);
    // Updates are off during the in-place load so a half-built layout is not painted. The catch
    // turns them back on before rethrowing.
    setUpdatesEnabled(false);
    try {
      FCurFrameSet->LoadFromFile(file, dest);
    } catch (...) {
      setUpdatesEnabled(true);
      throw;
    }
    setUpdatesEnabled(true);
    update();
    // The same frameset stays current, so BumpHistory2 rewrites the entry being left using the
    // position saved before the load.
    BumpHistory2(pos);
  } else {
    TFrameSet* old = FCurFrameSet;
    TFrameSet* fs = NewFrameSet();
    // The new frameset is built underneath the one still shown. If the load throws, it is deleted
    // and the old frameset stays current and visible.
    fs->lower();
    fs->show();
    try {
      fs->LoadFromFile(file, dest);
    } catch (...) {
      delete fs;
      FCurFrameSet = old;
      throw;
    }
    const int oldPos = SingleViewerPosition(old);
    // The old frameset is unloaded and hidden but not deleted; BumpHistory decides whether the
    // history keeps it or ChkFree frees it.
    old->UnloadFiles();
    FCurFrameSet = fs;
    setUpdatesEnabled(false);
    fs->raise();
    old->hide();
    setUpdatesEnabled(true);
    update();
    BumpHistory(old, oldPos);
  }
  // The visited key is the requested file with its destination, in the form the caller gave.
  AddVisitedLink(file + dest);
  CheckVisitedLinks();
}

void TFrameViewer::Reload() {
  // Clearing ProcessList first stops viewers still listed as busy from holding the busy state
  // through the reload.
  SetProcessing(true, false);
  ProcessList.clear();
  struct TDone {
    TFrameViewer* F;
    ~TDone() { F->SetProcessing(false, F->FViewerProcessing); }
  } done{this};
  FCurFrameSet->UnloadFiles();
  // -1 reloads each document at its saved position.
  FCurFrameSet->ReloadFiles(-1);
  CheckVisitedLinks();
}

std::string TFrameViewer::GetTitle() const { return FCurFrameSet->FTitle; }
std::string TFrameViewer::GetCurrentFile() const { return FCurFrameSet->FCurrentFile; }

int TFrameViewer::GetCurViewerCount() const {
  return FCurFrameSet ? static_cast<int>(FCurFrameSet->Viewers.size()) : 0;
}

THTMLViewer* TFrameViewer::GetCurViewer(int I) const {
  if (!FCurFrameSet || I < 0 || I >= GetCurViewerCount()) return nullptr;
  return FCurFrameSet->Viewers[static_cast<std::size_t>(I)];
}

// With exactly one viewer, that viewer is returned whatever FActive holds. Otherwise FActive is
// returned only while it is still in the current viewer list, so a viewer from another frameset,
// or one already removed, gives null.
THTMLViewer* TFrameViewer::GetActiveViewer() const {
  if (!FCurFrameSet) return nullptr;
  if (FCurFrameSet->Viewers.size() == 1) return FCurFrameSet->Viewers[0];
  THTMLViewer* a = FCurFrameSet->FActive;
  const auto& vs = FCurFrameSet->Viewers;
  return std::find(vs.begin(), vs.end(), a) != vs.end() ? a : nullptr;
}

const std::vector<std::pair<std::string, THTMLViewer*>>& TFrameViewer::GetViewers() {
  // The list is rebuilt on every call, so the returned reference stays valid only until the next
  // call. Viewers with no sections, meaning unloaded or empty ones, are skipped.
  FViewerList.clear();
  const QRect me(mapToGlobal(QPoint(0, 0)), size());
  for (THTMLViewer* v : FCurFrameSet->Viewers) {
    if (v->SectionList().Count() == 0) continue;  // an unloaded or empty viewer
    QWidget* frame = v->parentWidget();
    const QRect r(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    std::string edges;
    // Each letter marks a side of the viewer's frame that lies within 2 pixels of the same side of
    // the control, in screen coordinates. For example, the left column of a two-column frameset
    // gets "ltb".
    if (std::abs(r.left() - me.left()) <= 2) edges += 'l';
    if (std::abs(r.top() - me.top()) <= 2) edges += 't';
    if (std::abs(r.x() + r.width() - (me.x() + me.width())) <= 2) edges += 'r';
    if (std::abs(r.y() + r.height() - (me.y() + me.height())) <= 2) edges += 'b';
    FViewerList.emplace_back(edges, v);
  }
  return FViewerList;
}

void TFrameViewer::Print(int FromPage, int ToPage) {
  if (THTMLViewer* v = GetActiveViewer()) v->Print(FromPage, ToPage);
}

void TFrameViewer::CopyToClipboard() {
  THTMLViewer* v = GetActiveViewer();
  // Copies only when there is a selection.
  if (v && v->SelLength() != 0) v->CopyToClipboard();
}

void TFrameViewer::SelectAll() {
  if (THTMLViewer* v = GetActiveViewer()) v->SelectAll();
}

bool TFrameViewer::FindEx(const std::u16string& S, bool MatchCase, bool Reverse) {
  THTMLViewer* v = GetActiveViewer();
  return v && v->FindEx(S, MatchCase, Reverse);
}

int TFrameViewer::GetSelLength() const {
  THTMLViewer* v = GetActiveViewer();
  return v ? v->SelLength() : 0;
}

void TFrameViewer::SetfvOptions(TFrameViewerOptions Value) {
  // HasOption still reads the old options here, so this compares the new fvNoBorder against the
  // old. The border change is applied to the current frameset only. OldWidth and OldHeight are set
  // to -1, a size no widget has, before CalcSizes places the children again.
  const bool noBorder = (Value & fvOpt(fvNoBorder)) != 0;
  if (noBorder != HasOption(fvNoBorder)) {
    FCurFrameSet->OuterBorder = noBorder ? 0 : 2;
    FCurFrameSet->BorderSize = noBorder ? 0 : 2;
    FCurFrameSet->SetBevel(FCurFrameSet->OuterBorder);
    FCurFrameSet->OldWidth = FCurFrameSet->OldHeight = -1;
    FCurFrameSet->CalcSizes();
  }
  FOptions = Value;
  const ThtmlViewerOptions mapped = MapFrameViewerOptions(Value);
  // FOptions already holds the new value, so the border style follows the new options: no focus
  // border when either fvNoFocusRect or fvNoBorder is set.
  const bool none = HasOption(fvNoFocusRect) || HasOption(fvNoBorder);
  ForEachViewer([&](THTMLViewer& v) {
    v.SethtOptions(mapped);
    v.SetBorderStyle(none ? THTMLBorderStyle::htNone : THTMLBorderStyle::htFocused);
  });
}

void TFrameViewer::SetOnFormSubmit(THTMLViewer::TFormSubmitHandler Value) {
  FOnFormSubmit = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.SetOnFormSubmit(FOnFormSubmit); });
}

void TFrameViewer::SetOnProgress(TfvProgressEvent Value) {
  FOnProgress = std::move(Value);
  ForEachViewer([&](THTMLViewer& v) { v.OnProgress = FOnProgress; });
}

bool TFrameViewer::TriggerEvent(const std::string& Name, EventRec& Rec) {
  // Rec is reset so a failed request leaves nothing from an earlier one.
  Rec = EventRec{};
  // The hooks that give the document itself, in the order they are asked.
  const std::function<void(TFVBase&, const std::string&, std::string&)> textHooks[] = {
      OnStringsRequest, OnStreamRequest, OnBufferRequest};
  // The first text hook that returns non-empty text wins, and the document's name stays unchanged.
  // An empty answer counts as no answer, so a hook cannot supply an empty document.
  for (const auto& hook : textHooks) {
    if (!hook) continue;
    std::string text;
    hook(*this, Name, text);
    if (text.empty()) continue;
    Rec.LStyle = TfvRequestKind::rkString;
    Rec.AString = std::move(text);
    Rec.NewName = Name;
    return true;
  }
  // OnFileRequest is asked only when no text hook answered. It supplies a different file name to
  // read, and an empty name again means no answer.
  if (OnFileRequest) {
    std::string newName;
    OnFileRequest(*this, Name, newName);
    if (!newName.empty()) {
      Rec.LStyle = TfvRequestKind::rkFile;
      Rec.NewName = std::move(newName);
      return true;
    }
  }
  return false;
}

// String answers are kept in URLRequestStream and copied to Stream. A file answer is read from
// disk, and a failed read returns false, the same as no answer at all.
bool TFrameViewer::DoURLRequest(const std::string& Name, std::string& Stream) {
  EventRec rec;
  if (!TriggerEvent(Name, rec)) return false;
  if (rec.LStyle == TfvRequestKind::rkString) {
    URLRequestStream = std::move(rec.AString);
  } else if (!ReadDocumentFile(rec.NewName, URLRequestStream)) {
    return false;
  }
  Stream = URLRequestStream;
  return true;
}

// --- The reader's callbacks while a frameset document is read ---

void TFrameViewer::AddFrame(TFrameSetBase* FrameSet, TAttributeList& Attributes, const std::string& FName) {
  // These reader callbacks cast the reader's frameset pointers back. This relies on the reader
  // passing back only framesets made here: a top TFrameSet, or a TSubFrameSet from
  // CreateSubFrameSet.
  static_cast<TSubFrameSet*>(FrameSet)->AddFrame(&Attributes, FName);
}

TFrameSetBase* TFrameViewer::CreateSubFrameSet(TFrameSetBase* FrameSet) {
  auto* parent = static_cast<TSubFrameSet*>(FrameSet);
  // The nested frameset is a child widget of its parent, shares the parent's top frameset, and is
  // appended to List so that children stay in document order.
  auto* sub = new TSubFrameSet(parent, parent->MasterSet, parent);
  parent->List.push_back(sub);
  parent->First = false;
  sub->show();
  return sub;
}

void TFrameViewer::DoAttributes(TFrameSetBase* FrameSet, TAttributeList& Attributes) {
  static_cast<TSubFrameSet*>(FrameSet)->DoAttributes(Attributes);
}

void TFrameViewer::EndFrameSet(TFrameSetBase* FrameSet) { static_cast<TSubFrameSet*>(FrameSet)->EndFrameSet(); }

// ---------------------------------------------------------------------------------------------
// Links

void TFrameViewer::HotSpotCovered(THTMLViewer& Sender, const std::string& URL) {
  // Does nothing unless a handler is set. The link's text and attributes are stored in the members
  // first so the handler can read them while it runs.
  if (!OnHotSpotTargetCovered) return;
  FLinkText = Sender.LinkText();
  FLinkAttributes = Sender.LinkAttributes();
  OnHotSpotTargetCovered(Sender, Sender.LinkTarget(), URL);
}

namespace {
// The frameset or frame a widget sits in, looking outward.
template <class T>
T* Enclosing(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* t = dynamic_cast<T*>(w)) return t;
  return nullptr;
}
}  // namespace

std::string TFrameViewer::GetActiveTarget() const {
  // Target order: the link's own target, then the viewer's base target, then the FBaseTarget of
  // the enclosing framesets from innermost outward, ending at the top frameset. An empty result
  // means the link's own frame.
  THTMLViewer* v = GetActiveViewer();
  if (!v) return {};
  if (!v->LinkTarget().empty()) return v->LinkTarget();
  if (!v->BaseTarget().empty()) return v->BaseTarget();
  for (QWidget* w = v->parentWidget(); w; w = w->parentWidget()) {
    auto* set = dynamic_cast<TSubFrameSet*>(w);
    if (!set) continue;
    if (!set->FBaseTarget.empty()) return set->FBaseTarget;
    if (dynamic_cast<TFrameSet*>(set)) break;
  }
  return {};
}

std::string TFrameViewer::GetActiveBase() const {
  // The base is found in the same order as the target: the viewer's base first, then the enclosing
  // framesets up to the top one.
  THTMLViewer* v = GetActiveViewer();
  if (!v) return {};
  if (!v->Base().empty()) return v->Base();
  for (QWidget* w = v->parentWidget(); w; w = w->parentWidget()) {
    auto* set = dynamic_cast<TSubFrameSet*>(w);
    if (!set) continue;
    if (!set->FBase.empty()) return set->FBase;
    if (dynamic_cast<TFrameSet*>(set)) break;
  }
  return {};
}

std::string TFrameViewer::HTMLExpandFilename(const std::string& Name) const {
  // The name is converted from server form and its backslashes become slashes. A name starting
  // with "/" is made a full name directly. The base "DosPath" leaves the name relative to the
  // current folder. Any other base is joined without adding a separator, so "C:/site/" with
  // "img/a.gif" gives "C:/site/img/a.gif". With no base, the active viewer expands the name; with
  // no active viewer, it is taken relative to the current file's folder.
  std::string result = HTMLServerToDos(TrimmedName(Name), FServerRoot);
  std::replace(result.begin(), result.end(), '\\', '/');
  if (result.starts_with("/")) return FullFileName(result);
  const std::string base = GetActiveBase();
  if (SameName(base, "DosPath")) return result;
  if (!base.empty()) {
    std::string b = HTMLToDos(base);
    std::replace(b.begin(), b.end(), '\\', '/');
    return FullFileName(b + result);
  }
  if (THTMLViewer* v = GetActiveViewer()) return v->HTMLExpandFilename(result);
  return FullFileName(FolderOf(FCurFrameSet->FCurrentFile) + result);
}

void TFrameViewer::HotSpotClick(THTMLViewer& Sender, const std::string& URL, bool& Handled) {
  // A click while busy is marked handled and dropped.
  if (Processing()) {
    Handled = true;
    return;
  }
  // The clicked viewer is the one the user works in.
  FCurFrameSet->CheckActive(&Sender);
  FURL = URL;
  FTarget = GetActiveTarget();
  FLinkAttributes = Sender.LinkAttributes();
  FLinkText = Sender.LinkText();
  Handled = false;
  // The application's handler may take the click; if it sets Handled, nothing is loaded here.
  if (OnHotSpotTargetClick) OnHotSpotTargetClick(*this, FTarget, FURL, Handled);
  if (Handled) return;
  Handled = true;

  std::string file = URL, dest, query;
  // The destination is split off before the query. For example, "a.htm?x=1#s" gives file "a.htm",
  // query "?x=1" and dest "#s". The query is not passed to the load.
  if (const auto h = file.find('#'); h != std::string::npos) {
    dest = file.substr(h);
    file.erase(h);
  }
  if (const auto q = file.find('?'); q != std::string::npos) {
    query = file.substr(q);
    file.erase(q);
  }
  // Without a request hook, the file is expanded against the sender's own base. An empty file
  // means a link to a place in the same document.
  if (!file.empty() && !RequestEvent()) file = Sender.HTMLExpandFilename(file);

  auto* senderFrame = dynamic_cast<TfvFrame*>(Sender.parentWidget());
  TFrameBase* target = nullptr;
  // FrameNames keys are upper case, so target names match without regard to case.
  const std::string upper = UpperAscii(FTarget);
  if (FTarget.empty() || upper == "_SELF") {
    // A viewer that is not inside a frame has no _self frame, so the click does nothing.
    if (!senderFrame) return;
    target = senderFrame;
  } else if (auto it = FCurFrameSet->FrameNames.find(upper); it != FCurFrameSet->FrameNames.end()) {
    target = it->second;
  } else if (upper == "_TOP") {
    target = FCurFrameSet;
  } else if (upper == "_PARENT") {
    if (!senderFrame) return;
    // Up from the frame's owner to the nearest frame or the top frameset; nested framesets
    // of the same document are passed over.
    QWidget* w = senderFrame->LOwner;
    while (w && !dynamic_cast<TfvFrame*>(w) && !dynamic_cast<TFrameSet*>(w)) w = w->parentWidget();
    target = dynamic_cast<TFrameBase*>(w);
    if (!target) return;
  } else {
    if (OnBlankWindowRequest) {
      AddVisitedLink(file + query + dest);
      CheckVisitedLinks();
      OnBlankWindowRequest(*this, FTarget, URL);
    }
    return;
  }

  SetProcessing(true, FViewerProcessing);
  struct TDone {
    TFrameViewer* F;
    ~TDone() { F->SetProcessing(false, F->FViewerProcessing); }
  } done{this};
  if (dynamic_cast<TfvFrame*>(target) && FCurFrameSet->Viewers.size() == 1 && !file.empty() &&
      !SameName(file, FCurFrameSet->FCurrentFile))
    target = FCurFrameSet;  // an ordinary page: the new document may itself be a frameset
  // A frame loads the document and records it in its own history. The top frameset goes through
  // the full load, which records control-level history and swaps framesets. A nested frameset
  // loads the document directly.
  if (auto* frame = dynamic_cast<TfvFrame*>(target)) {
    frame->frLoadFromFile(file, dest, true, false);
  } else if (target == FCurFrameSet) {
    LoadFromFileInternal(file + dest);
  } else if (auto* set = dynamic_cast<TSubFrameSet*>(target)) {
    set->LoadFromFile(file, dest);
  }
  // Links with a query are also recorded with the query, because the loads above do not carry it.
  if (!query.empty()) AddVisitedLink(file + query + dest);
  CheckVisitedLinks();
}

// ---------------------------------------------------------------------------------------------
// History: where loads are recorded (going back and forward builds on these entries)

void TFrameViewer::RaiseHistoryChange() {
  if (OnHistoryChange) OnHistoryChange(*this);
}

TFrameSet* TFrameViewer::HistoryFrameSet(int I) const {
  // Out of range gives null.
  if (I < 0 || I >= static_cast<int>(FHistoryFrameSets.size())) return nullptr;
  return FHistoryFrameSets[static_cast<std::size_t>(I)];
}

void TFrameViewer::ChkFree(TFrameSet* Obj) {
  // Null is ignored. A frameset is deleted only when it is neither current nor referenced by any
  // history entry, so calling this after removing an entry frees only the framesets nobody uses
  // any more.
  if (!Obj || Obj == FCurFrameSet) return;
  if (std::find(FHistoryFrameSets.begin(), FHistoryFrameSets.end(), Obj) != FHistoryFrameSets.end()) return;
  delete Obj;
}

namespace {
template <class V>
void EraseAt(V& v, std::size_t i) {
  // An index out of range is ignored, so the parallel lists can be trimmed with the same index
  // without checks.
  if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}
}  // namespace

// Steps shared by the three ways a load is recorded, after the entry being left was updated:
// forward entries dropped, the new entry first, the oldest dropped past the limit.
void TFrameViewer::BumpHistory2(int OldPos) {
  // Used when a document reloads in place. Nothing is recorded when the limit is 0 or no file is
  // current. The current frameset is the one being left, so the entry at the index is rewritten
  // from it with the position saved before the load.
  if (FHistoryMaxCount == 0 || FCurFrameSet->FCurrentFile.empty()) return;
  if (!FHistory.empty()) {
    const auto i = static_cast<std::size_t>(FHistoryIndex);
    FHistory[i] = FCurFrameSet->FCurrentFile;
    FTitleHistory[i] = FCurFrameSet->FTitle;
    FHistoryFrameSets[i] = FCurFrameSet;
    FPosition[i] = OldPos;
  }
  BumpHistory(nullptr, -1);
}

void TFrameViewer::BumpHistory1(const std::string& FileName, const std::string& Title, int OldPos, THTMLFileType) {
  // The caller supplies the name and title of the entry being left, rather than reading them from
  // a frameset.
  if (FHistoryMaxCount == 0 || FileName.empty()) return;
  if (!FHistory.empty()) {
    const auto i = static_cast<std::size_t>(FHistoryIndex);
    FHistory[i] = FileName;
    FTitleHistory[i] = Title;
    FHistoryFrameSets[i] = FCurFrameSet;
    FPosition[i] = OldPos;
  }
  BumpHistory(nullptr, -1);
}

void TFrameViewer::BumpHistory(TFrameSet* OldFrameSet, int OldPos) {
  // OldFrameSet null: the entry being left was already updated by BumpHistory1 or 2.
  if (OldFrameSet) {
    // Even when nothing is recorded, the frameset that was left is freed unless the history still
    // uses it.
    if (FHistoryMaxCount == 0 || FCurFrameSet->FCurrentFile.empty()) {
      ChkFree(OldFrameSet);
      return;
    }
    if (!FHistory.empty()) {
      const auto i = static_cast<std::size_t>(FHistoryIndex);
      // The entry being left is rewritten to name the frameset that was actually shown. The
      // frameset it named before is freed unless another entry still uses it. ClearForwards drops
      // the forward steps of that frameset's frames, since the new load starts a new path.
      TFrameSet* left = FHistoryFrameSets[i];
      FHistory[i] = OldFrameSet->FCurrentFile;
      FTitleHistory[i] = OldFrameSet->FTitle;
      FHistoryFrameSets[i] = OldFrameSet;
      FPosition[i] = OldPos;
      if (left != OldFrameSet) ChkFree(left);
      OldFrameSet->ClearForwards();
    } else {
      ChkFree(OldFrameSet);
    }
  }
  // Entries in front of the index are forward steps left after going back, and they are dropped.
  // For example, with [c,b,a] and index 1 showing b, c is removed and loading d gives [d,b,a].
  for (int n = FHistoryIndex; n > 0 && !FHistory.empty(); --n) {
    TFrameSet* gone = FHistoryFrameSets.front();
    EraseAt(FHistory, 0);
    EraseAt(FTitleHistory, 0);
    EraseAt(FHistoryFrameSets, 0);
    EraseAt(FPosition, 0);
    ChkFree(gone);
  }
  FHistoryIndex = 0;
  FHistory.insert(FHistory.begin(), FCurFrameSet->FCurrentFile);
  FTitleHistory.insert(FTitleHistory.begin(), FCurFrameSet->FTitle);
  FHistoryFrameSets.insert(FHistoryFrameSets.begin(), FCurFrameSet);
  // The new entry's position starts at 0; its real position is written when the entry is later
  // left.
  FPosition.insert(FPosition.begin(), 0);
  // Past the limit, the oldest entry is dropped and its frameset freed if nothing else uses it.
  // For example, with limit 3, [d,c,b,a] becomes [d,c,b].
  if (static_cast<int>(FHistory.size()) > FHistoryMaxCount) {
    const auto last = static_cast<std::size_t>(FHistoryMaxCount);
    TFrameSet* gone = FHistoryFrameSets[last];
    EraseAt(FHistory, last);
    EraseAt(FTitleHistory, last);
    EraseAt(FHistoryFrameSets, last);
    EraseAt(FPosition, last);
    ChkFree(gone);
  }
  RaiseHistoryChange();
}

void TFrameViewer::ClearHistory() {
  // Every entry is dropped, and each frameset is freed unless it is the current one.
  bool changed = !FHistory.empty();
  while (!FHistory.empty()) {
    TFrameSet* gone = FHistoryFrameSets.back();
    FHistory.pop_back();
    FHistoryFrameSets.pop_back();
    ChkFree(gone);
  }
  if (FCurFrameSet) {
    // The frame list is rebuilt first so every frame of the current tree has its own history
    // cleared. OnHistoryChange fires only if some history existed.
    FCurFrameSet->UpdateFrameList();
    for (TfvFrame* f : FCurFrameSet->Frames) {
      if (!f->frHistory.empty()) changed = true;
      f->frHistoryIndex = 0;
      f->frHistory.clear();
      f->frHistoryFrameSets.clear();
      f->frPositionHistory.clear();
    }
  }
  FTitleHistory.clear();
  FPosition.clear();
  FHistoryIndex = 0;
  if (changed) RaiseHistoryChange();
}

}  // namespace engine
