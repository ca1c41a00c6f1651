// The viewer's mouse: the cursor and hover events over links, text and images, link clicks and
// link following, selection by dragging, double-click and shift-click, the drag and
// middle-button scroll, visited links, and text search.

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/CodePage.h"
#include "reader/HtmlUtils.h"
#include "reader/TUrlTarget.h"
#include "viewer/THTMLViewer.h"

namespace engine {

namespace {

// The three scrolling cursors (armed, up only, down only), drawn once.
QCursor ScrollCursor(int kind) {
  // The pixmap is 21 by 21 and filled transparent, so only the arrows and the dot show. The hot
  // spot at (10, 10) puts the small circle under the pointer.
  QPixmap pm(21, 21);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  const QPolygon up({QPoint(10, 1), QPoint(4, 7), QPoint(16, 7)});
  const QPolygon down({QPoint(10, 19), QPoint(4, 13), QPoint(16, 13)});
  // Kind 10105 leaves out the upward triangle and kind 10104 the downward one. Any other kind,
  // 10103 included, draws both.
  if (kind != 10105) p.drawPolygon(up);
  if (kind != 10104) p.drawPolygon(down);
  p.drawEllipse(QPoint(10, 10), 2, 2);
  p.end();
  return QCursor(pm, 10, 10);
}

const QCursor& CursorOf(int number) {
  // Function-local statics build each cursor on first use. Any number other than 10104 or 10105
  // gets the two-arrow cursor.
  static const QCursor updown = ScrollCursor(10103), up = ScrollCursor(10104), down = ScrollCursor(10105);
  return number == 10104 ? up : number == 10105 ? down : updown;
}

// Word characters of double-click selection: digits, ASCII letters and codes from 192 up.
bool IsWordChar(char16_t ch) {
  // Every code from 192 up counts as a word character, so such characters join words whatever they
  // are. Apostrophes, hyphens and other ASCII punctuation end a word.
  return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch >= 192;
}

}  // namespace

unsigned THTMLViewer::GetURL(int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarget, TFormControlObj*& FormControl,
                             std::string& ATitle) {
  FormControl = nullptr;
  // Y arrives in panel coordinates. Adding YOff turns it into document coordinates, as every hit
  // test in this file does.
  return FSectionList->GetURL(MeasureCanvas(), X, Y + FSectionList->YOff, UrlTarget, FormControl, ATitle);
}

// ---------------------------------------------------------------------------------------------
// Buttons and moves

void THTMLViewer::HTMLMouseDown(TMouseButton Button, unsigned Shift, int X, int Y) {
  // The user's handler runs before the viewer's own handling, even when the press only ends
  // middle-button scrolling.
  if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
  setFocus(Qt::MouseFocusReason);
  HotSpotAction = false;
  // Any press while middle scrolling is armed only disarms it and restores the normal cursor. The
  // press does nothing else.
  if (FMiddleScrollOn) {
    FMiddleScrollOn = false;
    SetPanelCursor(FCursor);
    FMouseScrolling = false;
    FScrollTimer->stop();
    return;
  }
  // A middle press arms scrolling and records MiddleY as the reference. Later movement of more
  // than 20 pixels from it starts the scroll timer.
  if (Button == TMouseButton::mbMiddle && !HasOption(htNoWheelMouse)) {
    FMiddleScrollOn = true;
    MiddleY = Y;
    SetPanelCursor(CursorOf(10103));
    return;
  }
  if (Button != TMouseButton::mbLeft) return;
  LeftButtonDown = true;
  Hiliting = true;
  // With htNoLinkHilite, a press that lands on a link clears Hiliting, so DoHilite will not
  // drag-select from there.
  if (HasOption(htNoLinkHilite)) {
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    std::string title;
    if (GetURL(X, Y, url, control, title) & guUrl) Hiliting = false;
  }
  int xr = 0, yr = 0, caretHt = 0;
  bool inText = false;
  // Sel1 is the anchor of the drag. A negative result leaves the selection untouched and later
  // makes DoHilite do nothing.
  Sel1 = FSectionList->FindCursor(MeasureCanvas(), X, Y + FSectionList->YOff, xr, yr, caretHt, inText);
  if (Sel1 >= 0) {
    TSectionList& d = *FSectionList;
    // Repaints only when an existing selection is about to be replaced or a shift-click changes
    // it.
    if (d.SelB != d.SelE || (Shift & ssShift)) FPaintPanel->update();
    // Shift-click stretches from the caret to the point, ordered so SelB is not above SelE. For
    // example, caret 40 and a click at 12 select 12..40. The caret stays put, so further
    // shift-clicks extend from the same end.
    if (Shift & ssShift) {
      d.SelB = std::min(FCaretPos, Sel1);
      d.SelE = std::max(FCaretPos, Sel1);
    } else {
      d.SelB = d.SelE = Sel1;
      FCaretPos = Sel1;
    }
  }
  FSectionList->LButtonDown(true);
}

void THTMLViewer::HTMLMouseMove(unsigned Shift, int X, int Y, bool LeftHeld) {
  if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
  if (FMiddleScrollOn) {
    // Hover handling is skipped for as long as middle scrolling is armed.
    if (!FMouseScrolling && std::abs(Y - MiddleY) > 20) {
      FMouseScrolling = true;
      FScrollTimer->start();
    }
    return;
  }
  bool hand = false;
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  const unsigned gu = GetURL(X, Y, url, control, title);
  // SetTitleAttr fires OnTitleChange only when the title text changes.
  SetTitleAttr(gu & guTitle ? title : std::string());
  std::string newURL, newTarget;
  // A link shows the hand and records its attributes and display text, so handlers can read them
  // while hovering. A form control shows the hand without a URL.
  if ((gu & guUrl) && url) {
    hand = true;
    newURL = url->URL;
    newTarget = url->Target;
    FLinkAttributes = url->Attr;
    FLinkText = GetTextByIndices(url->GetStart(), url->GetLast());
  } else if (gu & guControl) {
    hand = true;
  }
  url.reset();
  bool arrow = true;
  TIDObject* obj = nullptr;
  int ix = 0, iy = 0;
  // The image hit test runs only when an image handler is set. PtInObject can report any object,
  // and only image objects count.
  auto* image = (OnImageClick || OnImageOver) && FSectionList->PtInObject(X, Y + FSectionList->YOff, obj, ix, iy)
                    ? dynamic_cast<TImageObj*>(obj)
                    : nullptr;
  if (image) {
    if (OnImageOver) OnImageOver(*this, *image, Shift, ix, iy);
  } else if (!hand) {
    int xr = 0, yr = 0, caretHt = 0;
    bool inText = false;
    if (FSectionList->FindCursor(MeasureCanvas(), X, Y + FSectionList->YOff, xr, yr, caretHt, inText) >= 0 && inText)
      arrow = false;
  }
  if (hand) SetPanelCursor(Qt::PointingHandCursor);
  else if (arrow) SetPanelCursor(Qt::ArrowCursor);
  else SetPanelCursor(FCursor);
  // The hover timer runs while over a link or an active image, so HTMLTimerTimer can clear the
  // hover once the pointer leaves the panel.
  if (hand || FSectionList->ActiveImage) FHTMLTimer->start();
  else FHTMLTimer->stop();
  // OnHotSpotCovered fires only on a change, with an empty URL when the pointer leaves a link.
  if (newURL != FURL || newTarget != FTarget) {
    FURL = newURL;
    FTarget = newTarget;
    if (OnHotSpotCovered) OnHotSpotCovered(*this, FURL);
  }
  if (LeftHeld) {
    // Dragging to or past the top or bottom edge starts auto-scroll, and MouseScrollStep then
    // moves the view on each tick.
    if (!FMouseScrolling && (Y <= 0 || Y >= FPaintPanel->height())) {
      FMouseScrolling = true;
      FScrollTimer->start();
    }
    if (!FNoSelect) DoHilite(X, Y);
  }
}

void THTMLViewer::DoHilite(int X, int Y) {
  // Nothing changes without an anchor from the press (Sel1 < 0), or after the release has cleared
  // Hiliting.
  if (!Hiliting || Sel1 < 0) return;
  // Clamping Y to the panel makes a pointer outside the panel during auto-scroll select up to the
  // visible edge.
  Y = std::clamp(Y, 0, FPaintPanel->height());
  int xr = 0, yr = 0, caretHt = 0;
  bool inText = false;
  const int curs = FSectionList->FindCursor(MeasureCanvas(), X, Y + FSectionList->YOff, xr, yr, caretHt, inText);
  if (curs >= 0 && !FNoSelect) {
    FSectionList->SelB = std::min(Sel1, curs);
    FSectionList->SelE = std::max(Sel1, curs);
    FPaintPanel->update();
  }
  // The caret follows the pointer even when FNoSelect blocks the selection.
  if (curs >= 0) FCaretPos = curs;
}

bool THTMLViewer::MouseScrollStep(int X, int Y) {
  const int h = FPaintPanel->height();
  // A left drag scrolls only while the pointer is vertically outside the panel. Middle scrolling
  // scrolls only beyond 20 pixels from MiddleY.
  const bool leftDrag = FMouseScrolling && LeftButtonDown && (Y <= 0 || Y > h);
  const bool middle = FMiddleScrollOn && std::abs(Y - MiddleY) > 20;
  // When neither case holds, scrolling pauses and false is returned. Middle scrolling stays armed,
  // with the two-way cursor back.
  if (!leftDrag && !middle) {
    FMouseScrolling = false;
    if (FMiddleScrollOn) SetPanelCursor(CursorOf(10103));
    return false;
  }
  const int v = ScrollPos(), s = 16;  // the vertical bar's small change
  int p = v;
  if (leftDrag) {
    // Beyond 15 pixels past an edge, the step is eight times the small change: 128 pixels instead
    // of 16.
    if (Y < -15) p = v - 8 * s;
    else if (Y <= 0) p = v - s;
    else if (Y > h + 15) p = v + 8 * s;
    else p = v + s;
  } else {
    // Middle scrolling moves 8 pixels per step when 21 to 60 pixels from MiddleY and 32 beyond
    // that. The cursor then shows the direction.
    const int d = Y - MiddleY;
    if (d < -60) p = v - 32;
    else if (d < -20) p = v - 8;
    else if (d > 60) p = v + 32;
    else if (d > 20) p = v + 8;
    if (p < v) SetPanelCursor(CursorOf(10104));
    else if (p > v) SetPanelCursor(CursorOf(10105));
  }
  // Clamps to 0..FMaxVertical - h so the last screenful stays in view. Max is applied last, so a
  // document shorter than the panel pins to 0.
  p = std::max(0, std::min(p, FMaxVertical - h));
  FSectionList->SetYOffset(p);
  {
    // The blocker keeps the scroll bar's change signal from reacting to this programmatic move.
    const QSignalBlocker block(FVScrollBar);
    FVScrollBar->setValue(p);
  }
  // While dragging, the selection extends into the newly scrolled-in area.
  DoHilite(X, Y);
  FPaintPanel->update();
  return true;
}

void THTMLViewer::HTMLMouseUp(TMouseButton Button, unsigned Shift, int X, int Y) {
  if (FMiddleScrollOn) {
    // A middle release at exactly the press Y keeps scrolling armed, so the next press disarms it.
    // Any other release ends it. Neither case reaches OnMouseUp.
    if (!(Button == TMouseButton::mbMiddle && Y == MiddleY)) {
      FMiddleScrollOn = false;
      FMouseScrolling = false;
      FScrollTimer->stop();
      SetPanelCursor(FCursor);
    }
    return;
  }
  if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
  if (OnImageClick || OnRightClick) {
    TIDObject* obj = nullptr;
    int ix = 0, iy = 0;
    auto* image = FSectionList->PtInObject(X, Y + FSectionList->YOff, obj, ix, iy) ? dynamic_cast<TImageObj*>(obj)
                                                                                    : nullptr;
    if (OnImageClick && image) OnImageClick(*this, *image, Button, Shift, ix, iy);
    if (Button == TMouseButton::mbRight && OnRightClick) {
      TRightClickParameters params;
      if (image) {
        params.Image = image;
        params.ImageX = ix;
        params.ImageY = iy;
      }
      std::unique_ptr<TUrlTarget> url;
      TFormControlObj* control = nullptr;
      std::string title;
      if ((GetURL(X, Y, url, control, title) & guUrl) && url) {
        params.URL = url->URL;
        params.Target = url->Target;
      }
      int st = 0, en = 0;
      std::u16string word;
      if (GetWordAtCursor(X, Y, st, en, word)) params.ClickWord = word;
      // The hover timer stays stopped while the right-click handler runs. TRestart's destructor
      // restarts it however the block is left.
      FHTMLTimer->stop();
      struct TRestart {
        QTimer* T;
        ~TRestart() { T->start(); }
      } restart{FHTMLTimer};
      OnRightClick(*this, params);
    }
  }
  // Non-left releases and shift releases end here. A shift release leaves the scroll timer and
  // LeftButtonDown as they are.
  if (Button != TMouseButton::mbLeft || (Shift & ssShift)) return;
  FMouseScrolling = false;
  FScrollTimer->stop();
  DoHilite(X, Y);
  Hiliting = false;
  FSectionList->LButtonDown(false);
  const bool wasDown = LeftButtonDown;
  LeftButtonDown = false;
  // A link is followed only if the press began in the panel and the release left no selection. A
  // drag that selected text does not follow a link.
  if (!wasDown || FSectionList->SelB < FSectionList->SelE) return;
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  const unsigned gu = GetURL(X, Y, url, control, title);
  if ((gu & guControl) && control) {
    control->ImageClick();
  } else if ((gu & guUrl) && url) {
    FURL = url->URL;
    FTarget = url->Target;
    FLinkAttributes = url->Attr;
    FLinkText = GetTextByIndices(url->GetStart(), url->GetLast());
    const int id = url->ID;
    // Only the first link entry with this ID is considered. Its tab control gets focus when it
    // can, with NoJump raised around SetFocus.
    for (TFontObj* link : FSectionList->LinkList) {
      if (link->UrlTarget->ID != id || !link->TabControl) continue;
      if (link->TabControl->CanFocus()) {
        NoJump = true;
        link->TabControl->SetFocus();
        NoJump = false;
      }
      break;
    }
    url.reset();
    // HotSpotAction makes a double click that follows this click do nothing, until the next press
    // clears it.
    HotSpotAction = true;
    URLAction();
  }
}

void THTMLViewer::HTMLMouseDblClk(unsigned Shift, int X, int Y) {
  FSectionList->LButtonDown(true);
  // The early return also skips OnMouseDouble.
  if (FProcessing || HotSpotAction) return;
  int st = 0, en = 0;
  std::u16string word;
  if (!FNoSelect && GetWordAtCursor(X, Y, st, en, word)) {
    // GetWordAtCursor leaves St one past the word and En one before it. For a word at 10..14 that
    // gives St 15 and En 9, so the selection becomes 10..15 with the caret at its start.
    FSectionList->SelB = en + 1;
    FSectionList->SelE = st;
    FCaretPos = en + 1;
    FPaintPanel->update();
  }
  if (OnMouseDouble) OnMouseDouble(*this, TMouseButton::mbLeft, Shift, X, Y);
}

void THTMLViewer::HTMLTimerTimer() {
  const QPoint p = FPaintPanel->mapFromGlobal(QCursor::pos());
  // The hover stays while the pointer is inside the panel and no other widget covers it. Otherwise
  // active items are cancelled and the URL is cleared.
  if (FPaintPanel->rect().contains(p) && QApplication::widgetAt(QCursor::pos()) == FPaintPanel) return;
  FSectionList->CancelActives();
  FHTMLTimer->stop();
  if (!FURL.empty()) {
    FURL.clear();
    FTarget.clear();
    if (OnHotSpotCovered) OnHotSpotCovered(*this, "");
  }
}

void THTMLViewer::SetTitleAttr(const std::string& Title) {
  if (Title == FTitleAttr) return;
  FTitleAttr = Title;
  if (OnTitleChange) OnTitleChange(*this, FTitleAttr);
}

void THTMLViewer::ControlMouseMove(int X, int Y, const std::string& Title) {
  // A control's own title wins; without one, the title of what holds the control (a block,
  // a link) shows.
  std::string title = Title;
  if (title.empty()) {
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    std::string found;
    if (GetURL(X, Y, url, control, found) & guTitle) title = found;
  }
  SetTitleAttr(title);
  if (OnMouseMove) OnMouseMove(*this, 0, X, Y);
}

// ---------------------------------------------------------------------------------------------
// Words and link text

bool THTMLViewer::GetWordAtCursor(int X, int Y, int& St, int& En, std::u16string& AWord) {
  AWord.clear();
  int xr = 0, yr = 0, caretHt = 0;
  bool inText = false;
  const int curs = FSectionList->FindCursor(MeasureCanvas(), X, Y + FSectionList->YOff, xr, yr, caretHt, inText);
  if (curs < 0 || !inText) return false;
  // The caret moves to the pointer even if no word is found.
  FCaretPos = curs;
  St = curs;
  // St walks forward from curs and En backward from curs - 1. Both stop at the edge of the section
  // holding curs, so a word never spans two sections.
  En = curs - 1;
  char16_t ch = 0;
  TSectionBase* obj = nullptr;
  // The character under the caret must itself be a word character, or the result is false with
  // AWord empty.
  if (!FSectionList->GetChAtPos(St, ch, obj) || !IsWordChar(ch)) return false;
  TSectionBase* const home = obj;
  // NB: a word is bounded by the document's length; each step moves by one character.
  while (FSectionList->GetChAtPos(St, ch, obj) && obj == home && IsWordChar(ch)) {
    AWord.push_back(ch);
    ++St;
  }
  while (En >= 0 && FSectionList->GetChAtPos(En, ch, obj) && obj == home && IsWordChar(ch)) {
    AWord.insert(AWord.begin(), ch);
    --En;
  }
  return true;
}

std::u16string THTMLViewer::GetTextByIndices(int AStart, int ALast) {
  // A negative index, or a range that is empty or reversed, gives empty text.
  if (AStart < 0 || ALast < 0 || AStart >= ALast) return {};
  TSectionList& d = *FSectionList;
  // The selection is borrowed to read the text and restored afterwards, without a repaint.
  const int saveB = d.SelB, saveE = d.SelE;
  // The link's indices are source positions.
  d.SelB = FindDisplayPos(AStart, false);
  d.SelE = FindDisplayPos(ALast, true);
  const std::u16string text = SelText();
  int x = 0, y = 0;
  // FLinkStart is the link's first character in panel coordinates, with the scroll position taken
  // off y.
  if (DisplayPosToXY(d.SelB, x, y)) FLinkStart = TPoint{x, y - ScrollPos()};
  d.SelB = saveB;
  d.SelE = saveE;
  return text;
}

// ---------------------------------------------------------------------------------------------
// Following links

bool THTMLViewer::HotSpotClickHandled() {
  bool handled = false;
  // handled starts false, so without a handler the viewer follows the link itself.
  if (OnHotSpotClick) OnHotSpotClick(*this, FURL, handled);
  return handled;
}

void THTMLViewer::URLAction() {
  if (HotSpotClickHandled()) return;
  // The position is saved before moving, so history records where the view was.
  const int pos = Position();
  // An anchor in the same document only scrolls. History and the visited list update only when the
  // anchor is found.
  if (FURL.starts_with("#")) {
    if (PositionTo(FURL.substr(1))) {
      BumpHistory(FCurrentFile, FTitle, pos, nullptr, FCurrentFileType);
      AddVisitedLink(FCurrentFile + FURL);
    }
    return;
  }
  std::string file, dest;
  const auto hash = FURL.find('#');
  file = FURL.substr(0, hash);
  if (hash != std::string::npos) dest = FURL.substr(hash);
  file = HTMLExpandFilename(file);
  const auto dot = file.find_last_of('.');
  const auto slash = file.find_last_of('/');
  // A dot counts only after the last slash, so "dir.v2/page" has no extension. The extension is
  // upper-cased and cut to five characters, so ".HTMLX" is treated as ".HTML".
  std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                              : UpperAscii(file.substr(dot));
  ext = ext.substr(0, 5);
  if (ext == ".HTM" || ext == ".HTML") {
    // A different file loads with its fragment, while the same file only scrolls to dest. Other
    // extensions do nothing.
    if (file != FCurrentFile) {
      LoadFromFile(file + dest);
      AddVisitedLink(file + dest);
    } else if (PositionTo(dest)) {
      BumpHistory(FCurrentFile, FTitle, pos, nullptr, THTMLFileType::HTMLType);
      AddVisitedLink(FCurrentFile + dest);
    }
  } else if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") {
    LoadImageFile(file);
  }
}

// ---------------------------------------------------------------------------------------------
// Visited links

std::string THTMLViewer::FullLinkAddress(const std::string& URL) {
  // Anchors get the current file prefixed, matching the form AddVisitedLink stores for them.
  return URL.starts_with("#") ? FCurrentFile + URL : HTMLExpandFilename(URL);
}

void THTMLViewer::AddVisitedLink(const std::string& S) {
  // A viewer with FrameOwner set, or a zero limit, keeps no list.
  if (FrameOwner || FVisitedMaxCount == 0) return;
  const std::string key = LowerAscii(S);
  auto same = [&](const std::string& v) { return LowerAscii(v) == key; };
  const auto it = std::find_if(Visited.begin(), Visited.end(), same);
  // Comparison ignores ASCII case, so "A.HTM" matches "a.htm". An entry already at the front
  // changes nothing, a known one moves to the front, and a new one first marks matching links on
  // the page.
  if (it == Visited.begin() && it != Visited.end()) return;
  if (it != Visited.end()) {
    Visited.erase(it);
  } else {
    for (TFontObj* link : FSectionList->LinkList)
      if (LowerAscii(FullLinkAddress(link->UrlTarget->URL)) == key) link->SetVisited(true);
  }
  Visited.insert(Visited.begin(), S);
  // The oldest entries drop once the list passes FVisitedMaxCount.
  if (static_cast<int>(Visited.size()) > FVisitedMaxCount) Visited.resize(static_cast<std::size_t>(FVisitedMaxCount));
}

void THTMLViewer::CheckVisitedLinks() {
  if (FVisitedMaxCount <= 0 || Visited.empty()) return;
  std::vector<std::string> keys;
  for (const std::string& v : Visited) keys.push_back(LowerAscii(v));
  for (TFontObj* link : FSectionList->LinkList) {
    const std::string full = LowerAscii(FullLinkAddress(link->UrlTarget->URL));
    if (std::find(keys.begin(), keys.end(), full) != keys.end()) link->SetVisited(true);
  }
}

void THTMLViewer::SetVisitedMaxCount(int Value) {
  // A negative count becomes 0, which clears the list and unmarks every link on the page. A
  // smaller count trims the oldest entries.
  Value = std::max(0, Value);
  if (Value == FVisitedMaxCount) return;
  FVisitedMaxCount = Value;
  if (Value == 0) {
    Visited.clear();
    for (TFontObj* link : FSectionList->LinkList) link->SetVisited(false);
    FPaintPanel->update();
  } else if (static_cast<int>(Visited.size()) > Value) {
    Visited.resize(static_cast<std::size_t>(Value));
  }
}

// ---------------------------------------------------------------------------------------------
// Selection and search

void THTMLViewer::SelectAll() {
  if (FSectionList->Count() == 0 || FNoSelect) return;
  FSectionList->SelB = 0;
  // The end of the last section: its start index plus its length.
  int end = 0;
  // The largest start plus length over all sections is used, so the order of PositionList does not
  // matter.
  for (TSectionBase* s : FSectionList->PositionList) end = std::max(end, s->StartCurs + s->Len);
  FSectionList->SelE = end;
  FPaintPanel->update();
}

int THTMLViewer::SelLength() {
  const TSectionList& d = *FSectionList;
  // The length is negative when the caret is not at SelB. For example, SelB 10, SelE 15 and caret
  // 15 give -5.
  return FCaretPos == d.SelB ? d.SelE - d.SelB : d.SelB - d.SelE;
}

int THTMLViewer::SelStart() { return FSectionList->SelB; }

void THTMLViewer::SetCaretPos(int Value) {
  // Negative values are ignored.
  if (Value >= 0) FCaretPos = Value;
}

std::u16string THTMLViewer::SelText() {
  const int len = FSectionList->GetSelLength();
  if (len <= 0) return {};
  // One extra slot holds the terminator. The result is cut to the count returned, kept within
  // 0..len.
  std::u16string buffer(static_cast<std::size_t>(len) + 1, u'\0');
  const int got = FSectionList->GetSelTextBuf(buffer.data(), len + 1);
  buffer.resize(static_cast<std::size_t>(std::clamp(got, 0, len)));
  return buffer;
}

bool THTMLViewer::FindEx(const std::u16string& S, bool MatchCase, bool Reverse) {
  if (S.empty()) return false;
  // Without MatchCase the pattern is lower-cased once. The search starts at the caret.
  const std::u16string what = MatchCase ? S : WideLowerCase1(S);
  const int i = Reverse ? FSectionList->FindStringR(FCaretPos, what, MatchCase)
                        : FSectionList->FindString(FCaretPos, what, MatchCase);
  if (i < 0) return false;
  FSectionList->SelB = i;
  FSectionList->SelE = i + static_cast<int>(S.size());
  // The caret goes to the far end in the search direction, so repeated calls find the next match
  // rather than the same one.
  FCaretPos = Reverse ? FSectionList->SelB : FSectionList->SelE;
  int x = 0, y = 0;
  if (FSectionList->CursorToXY(&MeasureCanvas(), i, x, y)) {
    const int ch = FPaintPanel->height(), cw = FPaintPanel->width();
    // The view scrolls only when the match is above it or within 20 pixels of its bottom, and then
    // centres the match. Horizontally the margin is 50 pixels.
    if (y < ScrollPos() || y > ScrollPos() + ch - 20) SetScrollPos(y - ch / 2);
    if (x < HScrollPos() || x > HScrollPos() + cw - 50) SetHScrollPos(x - cw / 2);
  }
  FPaintPanel->update();
  return true;
}

}  // namespace engine
