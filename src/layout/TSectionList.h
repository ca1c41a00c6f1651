#pragma once
// The document: its layout items (a content list with its own indent manager) and everything
// that belongs to the document as a whole: default fonts and link colours, the background, the
// lists of links, forms, form controls, panels, image maps and animated images, the id list,
// the selection, the inline borders, the deferred drawing list, and the state of the current
// layout and paint. The viewer owns one, lays it out for its width (DoLogic), paints it (Draw)
// and forwards mouse, selection, find and copy requests to it. Printing lays out and paints a
// copy made with CreateCopy.
//
// All per-document state lives here (or in the objects it owns), so several documents can live
// side by side: the frames of a frameset, a document and its print copy.

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "images/ImageTypes.h"
#include "images/TStringBitmapList.h"
#include "layout/TCellBasic.h"
#include "layout/TSectionBase.h"
#include "layout/TSharedBox.h"
#include "platform/Types.h"
#include "reader/ReaderHost.h"
#include "reader/TIDNameList.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"
#include "styles/TStyleList.h"

namespace engine {

class IndentManager;
class TDocContext;
class TDocumentHost;
class TFontObj;
class TFormBase;
class TFormControlObj;
class TGIFImage;
class TImageObj;
class TMapItem;
class TPanelControl;
class TPanelObj;
class TSelTextCount;
class TStyleList;
class TTimer;
class ThtmlTable;
class TControl;
class TProperties;

// One inline element that has a border or a background: where it starts and ends, and its
// 28 margin, padding, border and colour values.
struct InlineRec {
  int StartB = 0, EndB = 0;        // cursor positions, valid after conversion
  int IDB = 0;                     // the element's property id
  int StartBDoc = 0, EndBDoc = 0;  // source positions
  TMarginArray MargArray{};
};

class TInlineList {
 public:
  explicit TInlineList(TSectionList* AnOwner) : Owner(AnOwner) {}
  bool NeedsConverting = true;
  TSectionList* Owner;  // borrowed
  std::vector<InlineRec> Items;

  int Count() const { return static_cast<int>(Items.size()); }
  // Converted cursor positions of entry I (all entries are converted on first use after a
  // layout started); 99999999 for an index outside the list.
  int GetStartB(int I);
  int GetEndB(int I);
  // The entries that may cross the cursor positions [Start, End): those outside [First, Last)
  // cannot, so that a line asks only the entries near it instead of the whole list.
  void Crossing(int Start, int End, int& First, int& Last);
  // Converts the source positions of every entry to cursor positions now (after a layout).
  void ConvertPositions() { Convert(); }
  void Clear();
  // Adds the record of an element whose inline box starts; the element's property id finds
  // it again at the element's end.
  void Open(const InlineRec& R);
  // The last record added for property id ID, or none.
  InlineRec* FindOpen(int ID);

 private:
  void Convert();
  // After a conversion: the highest EndB of entries 0..i and the lowest StartB of entries i..
  // (entries nest and may end in any order, so neither position alone is sorted).
  std::vector<int> FEndUpTo, FStartFrom;
  // NB: the last record of each property id, so that closing an element does not search the
  // list (blocks with borders close without a record, and searched the whole list each time).
  std::unordered_map<int, std::size_t> FLastOfID;
};

// One float waiting to be drawn after the flow.
struct TImageRec {
  TImageObj* AObj = nullptr;
  TCanvas* ACanvas = nullptr;
  int AX = 0, AY = 0, AYBaseLine = 0;
  TFontObj* AFO = nullptr;
};

class TDrawList {
 public:
  void AddImage(TImageObj* Obj, TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO);
  // Draws every record in order (drawing may add records; they are drawn too).
  void DrawImages();
  void Clear() { Items.clear(); }
  int Count() const { return static_cast<int>(Items.size()); }
  std::vector<TImageRec> Items;
};

// A tab-indexed focusable object, keyed "%.5d%.3d" from its tab index and the list's count
// when it was entered.
struct TTabOrderItem {
  std::string Key;
  int TabIndex = 0, Seq = 0;               // what the key is made of, for ordering
  TFormControlObj* FormControl = nullptr;  // a form control object (gives the order to its control)
  TControl* TabControl = nullptr;          // or a link's focus holder
};

// "Unexpected item in TabOrderList" and the like: a programming error inside the document.
class EDocumentError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An image that is not available yet, with the object that waits for it (an image, or the
// document itself for its background).
struct TMissingImage {
  std::u16string Name;  // the name's cache key (ImageCacheKey: upper-cased, trimmed)
  TImageObj* Image = nullptr;
};

// Events the document raises (the viewer binds itself as the sender).
using TExpandNameEvent = std::function<std::u16string(const std::u16string& SRC)>;
using TObjectClickEvent = std::function<void(TFormControlObj& Obj, const std::string& Message)>;
using TFileBrowseEvent = std::function<void(TFormControlObj& Edit, std::u16string& FileName)>;
using TFormSubmitEvent = std::function<void(const std::string& Action, const std::string& Target,
                                            const std::string& EncType, const std::string& Method,
                                            std::vector<std::string> Results)>;
using TScriptEvent = std::function<void(const std::string& Name, const std::string& Language,
                                        const std::string& Script)>;
using TPanelCreateEvent = std::function<void(const std::string& AName, const std::string& AType,
                                             const std::string& SRC, TPanelControl& Panel)>;
using TPanelDestroyEvent = std::function<void(TPanelControl& Panel)>;
using TPanelPrintEvent = std::function<void(TPanelControl& Panel, class TBitmap& Bitmap)>;
using TLinkDrawnEvent = std::function<void(int Page, const std::string& Url, const std::string& Target,
                                           const TRect& R)>;

// NB: the document is the style list's master: LinksActive (links change their look under the
// mouse) lives in TStyleListMaster, which a sheet that styles ":hover" switches on.
class TSectionList : public TCell, public TReaderDocument, public TStyleListMaster {
 public:
  // An empty document shown by host (nullptr: no controls, no timers, no repaints).
  TSectionList(TDocumentHost* AHost, TDocContext& AContext);
  // A print copy of T: shares T's image cache and inline list, copies every item.
  TSectionList(const TSectionList& T, TDocContext& AContext);
  ~TSectionList() override;

  // --- Fields, in the order the document declares them ---
  bool ShowImages = true;
  bool Printing = false;
  int YOff = 0;               // canvas Y = document Y - YOff
  bool YOffChange = false;
  bool NoPartialLine = false;
  int SelB = 0, SelE = 0;     // selection (cursor positions); equal: a caret
  std::u16string PreFontName; // at most 32 characters
  TColor LinkVisitedColor = clNone, LinkActiveColor = clNone, HotSpotColor = clNone;
  bool PrintTableBackground = false, PrintBackground = false, PrintMonoBlack = true;
  TDocumentHost* TheOwner = nullptr;  // the viewer (progress, repaints, controls); borrowed
  TBitmapRequestEvent GetBitmap;
  TImageRequestEvent GetImage;
  TExpandNameEvent ExpandName;
  TObjectClickEvent ObjectClick, ObjectFocus, ObjectBlur, ObjectChange;
  TFileBrowseEvent FileBrowse;
  TColor Background = clNone;
  std::function<void()> OnBackgroundChange;
  const TGraphic* BackgroundBitmap = nullptr;  // from the image cache or the animated background
  const TBitmap* BackgroundMask = nullptr;     // likewise
  TGIFImage* BackgroundAniGif = nullptr;       // the document's own copy (see FOwnBackgroundGif)
  PtPositionRec BackgroundPRec{};
  std::u16string BitmapName;
  bool BitmapLoaded = false;
  std::vector<std::unique_ptr<TFormBase>> HtmlFormList;  // forms, owned
  std::vector<TGIFImage*> AGifList;                      // animated images
  TFormSubmitEvent SubmitForm;
  TScriptEvent ScriptEvent;
  TPanelCreateEvent PanelCreateEvent;
  TPanelDestroyEvent PanelDestroyEvent;
  TPanelPrintEvent PanelPrintEvent;
  TSelTextCount* CB = nullptr;           // the selection collector while copying
  int PageBottom = 0;
  bool PageShortened = false;
  std::vector<std::unique_ptr<TMapItem>> MapList;
  std::unique_ptr<TTimer> Timer;         // animation timer
  std::vector<TFormControlObj*> FormControlList;
  std::vector<TPanelObj*> PanelList;
  std::vector<TMissingImage> MissingImages;
  std::vector<TFontObj*> LinkList;       // link font runs in document order
  TFontObj* ActiveLink = nullptr;
  // LinksActive: see TStyleListMaster.
  TImageObj* ActiveImage = nullptr;
  bool ShowDummyCaret = false;
  std::unique_ptr<TStyleList> Styles;
  TDrawList DrawList;
  int* FirstLineHtPtr = nullptr;         // receives the baseline of a list item's first line
  TIDNameList IDNameList;
  TBoxValuePool BoxValues;               // the blocks' specified boxes, shared where equal
  std::vector<TSectionBase*> PositionList;
  TStringBitmapList* BitmapList = nullptr;  // the viewer's image cache, shared
  int SectionCount = 0;
  int CycleNumber = 0;
  int ProgressStart = 0;
  bool IsCopy = false;
  bool NoOutput = false;
  std::vector<TTabOrderItem> TabOrderList;  // kept in key order, duplicates accepted
  bool FirstPageItem = false;
  bool StopTab = false;
  TInlineList* InlineList = nullptr;        // own, or the copied document's in a print copy
  int TableNestLevel = 0;
  bool InLogic2 = false;
  TLinkDrawnEvent LinkDrawnEvent;
  int LinkPage = 0;
  ThtmlTable* PrintingTable = nullptr;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  bool SkipDraw = false;

  // Point sizes of FONT sizes 1..7 (index 0..6) for normal and for preformatted text, for the
  // document's default size (the builder reads them; SetFonts sets them).
  std::array<double, 7> FontConv{}, PreFontConv{};

  // The document's fonts, colour depth, default point size and clock.
  TDocContext& Context() const { return *FContext; }

  // --- Operations ---
  // Empties the document for a new load (a print copy keeps what it shares).
  void Clear();
  // Empties the panel and form-control lists without freeing their objects (the builder at BODY).
  void ClearLists();
  void SetFonts(const std::u16string& Name, const std::u16string& PreName, int ASize, TColor AColor, TColor AHotSpot,
                TColor AVisitedColor, TColor AActiveColor, TColor ABackground, bool LnksActive, bool LinkUnderLine,
                int ACharSet, double MarginHeight, double MarginWidth);
  // FontConv and PreFontConv for a default size of Size points.
  void InitializeFontSizes(double Size);
  void SetBackground(TColor ABackground);
  void SetBackgroundBitmap(const std::u16string& Name, const PtPositionRec& APrec);
  // Requests the background image once (when images are shown and a name is set).
  void GetBackgroundBitmap();
  int DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) override;
  int Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) override;
  void SetYOffset(int Y);
  void HideControls();
  void AdjustFormControls();
  // A paint has just set Control's ShowIt: it counts as shown until the next HideControls.
  void ControlShown(TFormControlObj* Control);
  GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                      TFormControlObj*& FormControl, std::string& ATitle) override;
  void LButtonDown(bool Down);
  void CancelActives();
  void CheckGIFList();
  // The cursor position of a source position; the document length when no item claims it.
  int FindDocPos(int SourcePos, bool Prev);
  bool CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y);
  TSectionBase* FindSectionAtPosition(int Pos, int& TopPos, int& Index);
  int GetSelLength();
  void CopyToClipboardA(int Leng);
  int GetSelTextBuf(char16_t* Buffer, int BufSize);
  std::vector<std::vector<std::string>> GetFormControlData();
  void SetFormControlData(const std::vector<std::vector<std::string>>& T);
  // The image request of the document's pictures (through the cache and the viewer's events).
  TGraphic* GetTheBitmap(const std::u16string& BMName, Transparency& Transparent, TBitmap*& AMask, bool& FromCache,
                         bool& Delay);
  // An image that was answered with "wait" has arrived: it enters the cache under Src and
  // every picture waiting for it (and the background) gets it. Reformat: a picture whose
  // size depended on the image got it, so the document needs a new layout. False when no
  // picture was waiting for Src or the bytes are not an image.
  bool InsertImage(const std::u16string& Src, const std::string& Stream, bool& Reformat);
  void ProcessInlines(int SIndex, TProperties& Prop, bool Start);
  // The text of the cursor positions [I1, I2) (links' text for their events).
  std::u16string GetTextByIndices(int I1, int I2);
  // The items of Cell, a content list of this document, that may reach document Y: those
  // outside [First, Last) end at or above Y or start below it. A hit test of a long list
  // asks only these; the answer holds until the next layout.
  void ItemsAtY(const TCellBasic& Cell, int Y, int& First, int& Last);

  // --- The tab order ---
  // Enters a form control object or a link's focus holder with a positive tab index.
  void AddTabOrder(int TabIndex, TFormControlObj* FormControl, TControl* TabControl);
  // Takes a focus holder out of the tab-order list (its link run was merged away).
  void RemoveTabOrder(const TControl* TabControl);

  // --- What the reader asks of the document ---
  TIDNameList& ReaderIDNameList() override { return IDNameList; }
  int ReaderProgressStart() const override { return ProgressStart; }
  int ReaderFindDocPos(int sourcePos, bool prev) override { return FindDocPos(sourcePos, prev); }
  bool ReaderCursorToXY(int cursorPos, int& x, int& y) override { return CursorToXY(nullptr, cursorPos, x, y); }

 private:
  void StartTimer();
  void AssignTabOrder();
  void ForgetBackgroundImage();
  TImageRequestContext ImageRequestContext();
  template <class F>
  int CollectSelection(F& Collector);

  TDocContext* FContext;
  std::unique_ptr<TInlineList> FOwnInlineList;  // null in a print copy
  std::unique_ptr<TGIFImage> FOwnBackgroundGif;
  std::u16string FBackgroundKey;                // the name the background was requested with
  bool FBackgroundCounted = false;              // the request counted a use in the cache
  bool FLButtonDown = false;                    // the left button is down over the document
  // What ItemsAtY bisects, per long content list: the highest DrawBot of items 0..i and the
  // lowest DrawTop of items i.. (floats and positioned blocks keep either from being sorted
  // alone). Made on first use after a layout; CycleNumber tells which layout.
  struct TItemReach {
    std::vector<int> BotUpTo, TopFrom;
  };
  std::unordered_map<const TCellBasic*, TItemReach> FItemReach;
  int FItemReachCycle = -1;
  // Form controls by where they stand, so that a scroll moves only those it has to: the ones
  // drawn since the last HideControls, and those hidden since the last parking that may now
  // have to be parked. Every control placed on the panel and not parked is in one of them.
  // FParkAllControls: the next parking goes through every control (none was done yet, or the
  // lists grew past the controls).
  std::vector<TFormControlObj*> FShownControls, FControlsToPark;
  bool FParkAllControls = true;
  // Parks the controls of FControlsToPark that the last paint did not draw.
  void ParkHiddenControls();
};

}  // namespace engine
