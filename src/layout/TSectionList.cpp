#include "layout/TSectionList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "images/TGIFImage.h"
#include "images/TMapItem.h"
#include "layout/IndentManager.h"
#include "layout/TDocumentHost.h"
#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSelTextCount.h"
#include "layout/ThtmlTable.h"
#include "layout/TBlock.h"
#include "platform/Canvas.h"
#include "platform/Widgets.h"
#include "reader/TUrlTarget.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {

void TDocumentHost::ShowError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

namespace {

// Point sizes of FONT sizes 1..7 for a default size of 12 points.
constexpr std::array<double, 7> FontConvBase = {8.0, 10.0, 12.0, 14.0, 18.0, 24.0, 36.0};
constexpr std::array<double, 7> PreFontConvBase = {7.0, 8.0, 10.0, 12.0, 15.0, 20.0, 30.0};

// The animation timer's first interval, and the interval once it has ticked.
constexpr int FirstAnimationInterval = 50;
constexpr int AnimationInterval = 40;

// Where form controls that were not drawn are parked: off the panel, yet focusable.
constexpr int ParkedX = -4000;

// The caret after the last character stands this far right of the last character's position.
constexpr int CaretPastEnd = 15;

// Collects the selected text into a buffer of its own and hands it to the clipboard.
class TClipBuffer : public TSelTextBuf {
 public:
  TClipBuffer(int ALeng, std::function<void(const std::u16string&)> Put)
      : TSelTextBuf(nullptr, 0), FOwn(static_cast<std::size_t>(std::max(ALeng, 0))), FPut(std::move(Put)) {
    Buffer = FOwn.data();
    BufferLeng = static_cast<int>(FOwn.size());
  }
  int Terminate() override {
    int result = TSelTextBuf::Terminate();
    if (FPut && !FOwn.empty()) FPut(std::u16string(FOwn.data(), static_cast<std::size_t>(Leng)));
    return result;
  }

 private:
  std::vector<char16_t> FOwn;
  std::function<void(const std::u16string&)> FPut;
};

}  // namespace

// ---- TInlineList ----

namespace {

// The items that answer a forward FindDocPos themselves, in the order the document asks
// them: blocks (not hidden ones), a table's caption before it, cells row by row are looked
// into, everything else answers for itself.
void AddDocPosItems(const TCellBasic& cell, std::vector<TSectionBase*>& items);

void AddDocPosItem(TSectionBase* item, std::vector<TSectionBase*>& items) {
  // Most items are text sections: they answer for themselves, without the three casts below.
  if (typeid(*item) == typeid(TSection)) {
    items.push_back(item);
  } else if (auto* both = dynamic_cast<TTableAndCaptionBlock*>(item)) {
    for (TSectionBase* part : {static_cast<TSectionBase*>(both->FCaptionBlock), static_cast<TSectionBase*>(both->TableBlock)})
      if (part) AddDocPosItem(part, items);
  } else if (auto* block = dynamic_cast<TBlock*>(item)) {
    if (!block->DisplayNone && block->MyCell) AddDocPosItems(*block->MyCell, items);
  } else if (auto* table = dynamic_cast<ThtmlTable*>(item)) {
    for (const auto& row : table->Rows)
      for (const auto& c : row->Cells)
        if (c && c->Cell) AddDocPosItems(*c->Cell, items);
  } else {
    items.push_back(item);
  }
}

void AddDocPosItems(const TCellBasic& cell, std::vector<TSectionBase*>& items) {
  for (const auto& item : cell) AddDocPosItem(item.get(), items);
}

}  // namespace

void TInlineList::Convert() {
  NeedsConverting = false;
  // The document answers a source position from the first item that holds it or a later
  // one; an item that does not hold a position holds no later one either. So the positions
  // are taken in rising order and the items gone through once, where asking the document for
  // each entry made a page of many bordered inlines quadratic.
  std::vector<TSectionBase*> items;
  AddDocPosItems(*Owner, items);
  // Asks of the same position get the same answer, so their order among themselves does not
  // matter. The starts come in the order the elements opened (already rising); the ends are
  // sorted on their own and the two merged.
  struct TAsk { int SourcePos; int* Result; };
  const auto bySource = [](const TAsk& a, const TAsk& b) { return a.SourcePos < b.SourcePos; };
  std::vector<TAsk> starts, ends, asks;
  starts.reserve(Items.size());
  ends.reserve(Items.size());
  for (InlineRec& r : Items) {
    starts.push_back({r.StartBDoc, &r.StartB});
    ends.push_back({r.EndBDoc, &r.EndB});
  }
  if (!std::is_sorted(starts.begin(), starts.end(), bySource)) std::sort(starts.begin(), starts.end(), bySource);
  std::sort(ends.begin(), ends.end(), bySource);
  asks.resize(Items.size() * 2);
  std::merge(starts.begin(), starts.end(), ends.begin(), ends.end(), asks.begin(), bySource);
  std::size_t next = 0;
  for (const TAsk& a : asks) {
    int pos = -1;
    while (next < items.size() && (pos = items[next]->FindDocPos(a.SourcePos, false)) < 0) ++next;
    *a.Result = next < items.size() ? pos : Owner->Len;
  }
  // An element without text still gets a border one position wide.
  for (InlineRec& r : Items)
    if (r.StartB == r.EndB) --r.StartB;
  FEndUpTo.resize(Items.size());
  FStartFrom.resize(Items.size());
  int highestEnd = INT_MIN, lowestStart = INT_MAX;
  for (std::size_t i = 0; i < Items.size(); ++i) FEndUpTo[i] = highestEnd = std::max(highestEnd, Items[i].EndB);
  for (std::size_t i = Items.size(); i-- > 0;) FStartFrom[i] = lowestStart = std::min(lowestStart, Items[i].StartB);
}

void TInlineList::Crossing(int Start, int End, int& First, int& Last) {
  if (NeedsConverting || FEndUpTo.size() != Items.size()) Convert();
  // An entry before First ends at or before Start; one from Last on starts at or after End.
  First = static_cast<int>(std::upper_bound(FEndUpTo.begin(), FEndUpTo.end(), Start) - FEndUpTo.begin());
  Last = static_cast<int>(std::lower_bound(FStartFrom.begin(), FStartFrom.end(), End) - FStartFrom.begin());
}

int TInlineList::GetStartB(int I) {
  if (I < 0 || I >= Count()) return 99999999;
  if (NeedsConverting) Convert();
  return Items[I].StartB;
}

int TInlineList::GetEndB(int I) {
  if (I < 0 || I >= Count()) return 99999999;
  if (NeedsConverting) Convert();
  return Items[I].EndB;
}

void TInlineList::Clear() {
  Items.clear();
  FEndUpTo.clear();
  FStartFrom.clear();
  FLastOfID.clear();
  NeedsConverting = true;
}

void TInlineList::Open(const InlineRec& R) {
  FLastOfID[R.IDB] = Items.size();
  Items.push_back(R);
}

InlineRec* TInlineList::FindOpen(int ID) {
  auto it = FLastOfID.find(ID);
  return it != FLastOfID.end() && it->second < Items.size() && Items[it->second].IDB == ID ? &Items[it->second] : nullptr;
}

// ---- TDrawList ----

void TDrawList::AddImage(TImageObj* Obj, TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO) {
  Items.push_back(TImageRec{Obj, &Canvas, X, TopY, YBaseline, FO});
}

void TDrawList::DrawImages() {
  // The count is read again on every round: drawing may add records.
  for (std::size_t i = 0; i < Items.size(); ++i) {
    TImageRec r = Items[i];  // a copy: adding a record may move the others
    if (r.AObj && r.ACanvas) r.AObj->Draw(*r.ACanvas, r.AX, r.AY, r.AYBaseLine, r.AFO);
  }
}

// ---- Creation ----

TSectionList::TSectionList(TDocumentHost* AHost, TDocContext& AContext)
    : TCell(this), TheOwner(AHost), Styles(std::make_unique<TStyleList>(AContext, this)), IDNameList(this),
      FContext(&AContext), FOwnInlineList(std::make_unique<TInlineList>(this)) {
  InlineList = FOwnInlineList.get();
}

TSectionList::TSectionList(const TSectionList& T, TDocContext& AContext)
    : TCell(this), Styles(std::make_unique<TStyleList>(AContext, this)), IDNameList(this), FContext(&AContext) {
  IsCopy = true;
  // Shared with the document copied: the image cache and the inline borders.
  BitmapList = T.BitmapList;
  InlineList = T.InlineList;
  TheOwner = T.TheOwner;
  // The options, colours, background, events, selection and layout state.
  ShowImages = T.ShowImages;
  Printing = T.Printing;
  YOff = T.YOff;
  NoPartialLine = T.NoPartialLine;
  SelB = T.SelB;
  SelE = T.SelE;
  PreFontName = T.PreFontName;
  LinkVisitedColor = T.LinkVisitedColor;
  LinkActiveColor = T.LinkActiveColor;
  HotSpotColor = T.HotSpotColor;
  PrintTableBackground = T.PrintTableBackground;
  PrintBackground = T.PrintBackground;
  PrintMonoBlack = T.PrintMonoBlack;
  GetBitmap = T.GetBitmap;
  GetImage = T.GetImage;
  ExpandName = T.ExpandName;
  ObjectClick = T.ObjectClick;
  ObjectFocus = T.ObjectFocus;
  ObjectBlur = T.ObjectBlur;
  ObjectChange = T.ObjectChange;
  FileBrowse = T.FileBrowse;
  Background = T.Background;
  BackgroundPRec = T.BackgroundPRec;
  BitmapName = T.BitmapName;  // requested again when the copy is painted
  SubmitForm = T.SubmitForm;
  ScriptEvent = T.ScriptEvent;
  PanelCreateEvent = T.PanelCreateEvent;
  PanelDestroyEvent = T.PanelDestroyEvent;
  PanelPrintEvent = T.PanelPrintEvent;
  LinksActive = T.LinksActive;
  ShowDummyCaret = T.ShowDummyCaret;
  SectionCount = T.SectionCount;
  CycleNumber = T.CycleNumber;
  ProgressStart = T.ProgressStart;
  NoOutput = T.NoOutput;
  StopTab = T.StopTab;
  LinkDrawnEvent = T.LinkDrawnEvent;
  FontConv = T.FontConv;
  PreFontConv = T.PreFontConv;
  StartCurs = T.StartCurs;
  Len = T.Len;
  CopyItemsFrom(this, T);
}

TSectionList::~TSectionList() {
  try {
    Clear();
  } catch (const std::exception& e) {
    // NB: a usage count gone wrong in the image cache is a programming error; a destructor
    // can only report it.
    std::fprintf(stderr, "%s\n", e.what());
  }
}

// ---- Clearing ----

void TSectionList::Clear() {
  if (!IsCopy) {
    IDNameList.Clear();
    PositionList.clear();
    InlineList->Clear();
  }
  ForgetBackgroundImage();
  BitmapName.clear();
  AGifList.clear();
  Timer.reset();
  SelB = SelE = 0;
  MapList.clear();
  MissingImages.clear();
  LinkList.clear();
  ActiveLink = nullptr;
  ActiveImage = nullptr;
  PanelList.clear();
  if (!IsCopy) Styles->Clear();
  TabOrderList.clear();
  TCellBasic::Clear();
  FItemReach.clear();
  BoxValues.Clear();
  HtmlFormList.clear();
  FormControlList.clear();
  FShownControls.clear();
  FControlsToPark.clear();
  FParkAllControls = true;
}

void TSectionList::ClearLists() {
  PanelList.clear();
  FormControlList.clear();
}

void TSectionList::ForgetBackgroundImage() {
  if (BackgroundAniGif) std::erase(AGifList, BackgroundAniGif);
  BackgroundAniGif = nullptr;
  BackgroundBitmap = nullptr;
  BackgroundMask = nullptr;
  FOwnBackgroundGif.reset();
  if (FBackgroundCounted && BitmapList) {
    FBackgroundCounted = false;
    BitmapList->DecUsage(ImageCacheKey(FBackgroundKey));
  }
  FBackgroundCounted = false;
}

// ---- Fonts and background ----

void TSectionList::InitializeFontSizes(double Size) {
  for (std::size_t i = 0; i < FontConv.size(); ++i) {
    FontConv[i] = Size * FontConvBase[i] / 12.0;
    PreFontConv[i] = Size * PreFontConvBase[i] / 12.0;
  }
}

void TSectionList::SetFonts(const std::u16string& Name, const std::u16string& PreName, int ASize, TColor AColor,
                            TColor AHotSpot, TColor AVisitedColor, TColor AActiveColor, TColor ABackground,
                            bool LnksActive, bool LinkUnderLine, int ACharSet, double MarginHeight,
                            double MarginWidth) {
  Styles->Initialize(Name, PreName, ASize, AColor, AHotSpot, AVisitedColor, AActiveColor, LinkUnderLine, ACharSet,
                     static_cast<int>(std::lround(MarginHeight)), static_cast<int>(std::lround(MarginWidth)));
  InitializeFontSizes(ASize);
  PreFontName = PreName.substr(0, 32);
  HotSpotColor = AHotSpot;
  LinkVisitedColor = AVisitedColor;
  LinkActiveColor = AActiveColor;
  LinksActive = LnksActive;
  SetBackground(ABackground);
}

void TSectionList::SetBackground(TColor ABackground) {
  Background = ABackground;
  if (OnBackgroundChange) OnBackgroundChange();
}

void TSectionList::SetBackgroundBitmap(const std::u16string& Name, const PtPositionRec& APrec) {
  ForgetBackgroundImage();
  BitmapName = Name;
  BackgroundPRec = APrec;
  BitmapLoaded = false;
}

void TSectionList::GetBackgroundBitmap() {
  if (!ShowImages || BitmapLoaded || BitmapName.empty() || BackgroundBitmap) return;
  std::u16string name = BitmapName;
  if (GetBitmap || GetImage) {
    if (ExpandName) name = ExpandName(name);
  } else if (TheOwner) {
    name = TheOwner->HTMLExpandFilename(name);
  }
  Transparency transparent = Transparency::LLCorner;
  TBitmap* mask = nullptr;
  bool fromCache = false, delay = false;
  TGraphic* image = GetTheBitmap(name, transparent, mask, fromCache, delay);
  if (image) {
    FBackgroundKey = name;
    FBackgroundCounted = true;
    if (auto* gif = dynamic_cast<TGIFImage*>(image)) {
      // Animated with a frame position of its own: the cache's image may be shown elsewhere.
      FOwnBackgroundGif = TGIFImage::CreateCopy(*gif);
      BackgroundBitmap = FOwnBackgroundGif->MaskedBitmap();
      BackgroundMask = FOwnBackgroundGif->Mask();
      if (FOwnBackgroundGif->IsAnimated() && !IsCopy) {
        BackgroundAniGif = FOwnBackgroundGif.get();
        AGifList.push_back(BackgroundAniGif);
        BackgroundAniGif->SetAnimate(true);
      }
    } else {
      BackgroundBitmap = image;
      BackgroundMask = mask;
    }
  } else if (delay) {
    MissingImages.push_back(TMissingImage{ImageCacheKey(name), nullptr});
  }
  BitmapLoaded = true;
}

// ---- Images ----

TImageRequestContext TSectionList::ImageRequestContext() {
  TImageRequestContext context;
  context.BitmapList = BitmapList;
  context.OnBitmapRequest = GetBitmap;
  context.OnImageRequest = GetImage;
  if (TheOwner) {
    context.WaitStream = TheOwner->ImageWaitStream();
    TDocumentHost* host = TheOwner;
    context.HTMLExpandFilename = [host](const std::u16string& name) { return host->HTMLExpandFilename(name); };
  }
  return context;
}

TGraphic* TSectionList::GetTheBitmap(const std::u16string& BMName, Transparency& Transparent, TBitmap*& AMask,
                                     bool& FromCache, bool& Delay) {
  TImageRequestContext context = ImageRequestContext();
  return engine::GetTheBitmap(context, BMName, Transparent, AMask, FromCache, Delay);
}

bool TSectionList::InsertImage(const std::u16string& Src, const std::string& Stream, bool& Reformat) {
  Reformat = false;
  std::u16string key = ImageCacheKey(Src);
  auto waiting = [&key](const TMissingImage& m) { return m.Name == key; };
  if (std::none_of(MissingImages.begin(), MissingImages.end(), waiting)) return false;

  // The bytes answer the request this time; every waiting picture takes one use of the entry.
  TImageRequestContext context = ImageRequestContext();
  context.OnBitmapRequest = nullptr;
  context.OnImageRequest = [&Stream](const std::u16string&, const std::string*& answer) { answer = &Stream; };
  context.WaitStream = nullptr;

  std::vector<TMissingImage> delivered;
  std::vector<TMissingImage> still;
  for (const TMissingImage& m : MissingImages) (waiting(m) ? delivered : still).push_back(m);

  bool background = false;
  for (const TMissingImage& m : delivered) {
    if (!m.Image) {
      background = true;
      continue;
    }
    Transparency transparent = Transparency::LLCorner;
    TBitmap* mask = nullptr;
    bool fromCache = false, delay = false;
    TGraphic* image = engine::GetTheBitmap(context, Src, transparent, mask, fromCache, delay);
    if (!image) return false;  // not an image: the pictures keep waiting (nothing was delivered)
    if (!m.Image->ImageKnown) Reformat = true;
    m.Image->InsertImage(key, image, mask);
  }
  MissingImages = std::move(still);
  if (background) {
    // The bytes enter the cache, and the background finds them there when it asks again.
    Transparency transparent = Transparency::LLCorner;
    TBitmap* mask = nullptr;
    bool fromCache = false, delay = false;
    if (!engine::GetTheBitmap(context, Src, transparent, mask, fromCache, delay)) {
      MissingImages.push_back(TMissingImage{key, nullptr});
      return false;
    }
    BitmapLoaded = false;
    GetBackgroundBitmap();
    BitmapList->DecUsage(key);  // the entering request is nobody's use
  }
  if (TheOwner) TheOwner->InvalidateAll();
  return true;
}

// ---- Layout ----

void TSectionList::AssignTabOrder() {
  if (TabOrderList.empty()) return;
  // Once per load: the list is emptied whatever happens.
  std::vector<TTabOrderItem> items = std::move(TabOrderList);
  TabOrderList.clear();
  int order = 0;
  for (const TTabOrderItem& item : items) {
    if (item.FormControl) {
      if (TControl* control = item.FormControl->GetControl()) control->SetTabOrder(order);
    } else if (item.TabControl) {
      item.TabControl->SetTabOrder(order);
    } else {
      throw EDocumentError("Unexpected item in TabOrderList");
    }
    ++order;
  }
}

void TSectionList::AddTabOrder(int TabIndex, TFormControlObj* FormControl, TControl* TabControl) {
  TTabOrderItem item;
  item.TabIndex = TabIndex;
  item.Seq = static_cast<int>(TabOrderList.size());
  char key[32];
  std::snprintf(key, sizeof key, "%.5d%.3d", TabIndex, item.Seq);
  item.Key = key;
  item.FormControl = FormControl;
  item.TabControl = TabControl;
  // NB: ordered by the numbers the key is made of: the key's text sorts wrongly once a tab
  // index passes 99999 or the list passes 999 entries.
  auto at = std::upper_bound(TabOrderList.begin(), TabOrderList.end(), item, [](const auto& a, const auto& b) {
    return a.TabIndex != b.TabIndex ? a.TabIndex < b.TabIndex : a.Seq < b.Seq;
  });
  TabOrderList.insert(at, std::move(item));
}

void TSectionList::RemoveTabOrder(const TControl* TabControl) {
  std::erase_if(TabOrderList, [TabControl](const TTabOrderItem& i) { return i.TabControl == TabControl; });
}

void TSectionList::StartTimer() {
  if (Timer) Timer->SetEnabled(!AGifList.empty());
}

int TSectionList::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  ++CycleNumber;
  TableNestLevel = 0;
  InLogic2 = false;
  if (Timer) Timer->SetEnabled(false);

  for (const auto& form : HtmlFormList) form->SetSizes(Canvas);
  Canvas.SetTextJustification(0, 0);
  InlineList->NeedsConverting = true;
  AssignTabOrder();

  int result = TCell::DoLogic(Canvas, Y, Width, AHeight, BlHt, ScrollWidth, Curs);
  // The inline borders' positions change with the layout: they are converted here, once,
  // so that the first paint after a layout costs what is on the screen like any other.
  if (!InlineList->Items.empty()) InlineList->ConvertPositions();

  for (TGIFImage* gif : AGifList) {
    gif->SetAnimate(false);
    if (!IsCopy) gif->SetAnimate(true);
  }
  if (!IsCopy && !Timer && TheOwner) {
    Timer = TheOwner->CreateTimer();
    if (Timer) {
      Timer->SetInterval(FirstAnimationInterval);
      Timer->OnTimer = [this] { CheckGIFList(); };
    }
  }
  StartTimer();
  AdjustFormControls();
  if (!IsCopy && PositionList.empty()) AddSectionsToList();
  return result;
}

// ---- Painting ----

int TSectionList::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  PageBottom = ARect.Bottom + YOff;
  PageShortened = false;
  FirstPageItem = true;
  TableNestLevel = 0;
  SkipDraw = false;
  if (Timer) Timer->SetEnabled(false);

  // Drawing marks the animated images it shows.
  for (TGIFImage* gif : AGifList) gif->ShowIt = false;
  if (BackgroundAniGif && !IsCopy) BackgroundAniGif->ShowIt = true;

  // NB: the canvas has no palettes; images are reduced to the display's colours when loaded.
  DrawList.Clear();
  int result = TCell::Draw(Canvas, ARect, ClipWidth, X, Y, XRef, YRef);
  // Floats are painted over the flow.
  DrawList.DrawImages();

  if (YOffChange) {
    if (FParkAllControls) AdjustFormControls();
    else ParkHiddenControls();
    for (TPanelObj* panel : PanelList)
      if (!panel->ShowIt && panel->Panel) panel->Panel->Show(false);
    YOffChange = false;
  }
  StartTimer();
  return result;
}

void TSectionList::SetYOffset(int Y) {
  YOff = Y;
  YOffChange = true;
  HideControls();
}

void TSectionList::HideControls() {
  // NB: every control's mark is cleared (a flag each, cheap); only the parking that follows
  // the next paint is kept to the controls drawn before.
  for (const auto& form : HtmlFormList)
    for (int i = 0; i < form->ControlCount(); ++i) form->ControlAt(i)->ShowIt = false;
  FControlsToPark.insert(FControlsToPark.end(), FShownControls.begin(), FShownControls.end());
  FShownControls.clear();
  if (FControlsToPark.size() > FormControlList.size()) {
    // Hidden again and again without a paint in between: one walk over all is cheaper.
    FControlsToPark.clear();
    FParkAllControls = true;
  }
  for (TPanelObj* panel : PanelList) panel->ShowIt = false;
}

void TSectionList::ControlShown(TFormControlObj* Control) { FShownControls.push_back(Control); }

namespace {

// Off the panel but shown, so that tabbing still reaches it.
void Park(TFormControlObj& Control) {
  if (TControl* c = Control.GetControl()) {
    c->Show(true);
    c->SetLeftTop(ParkedX, c->Top());
  }
}

}  // namespace

void TSectionList::AdjustFormControls() {
  if (IsCopy || FormControlList.empty() || !TheOwner || !TheOwner->IsShowing()) {
    FParkAllControls = true;
    return;
  }
  for (TFormControlObj* control : FormControlList)
    if (!control->ShowIt) Park(*control);
  FControlsToPark.clear();
  FParkAllControls = false;
}

void TSectionList::ParkHiddenControls() {
  if (IsCopy || FormControlList.empty() || !TheOwner || !TheOwner->IsShowing()) {
    FParkAllControls = true;
    return;
  }
  for (TFormControlObj* control : FControlsToPark)
    if (!control->ShowIt) Park(*control);
  FControlsToPark.clear();
}

// ---- The mouse ----

GuResultType TSectionList::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                                  TFormControlObj*& FormControl, std::string& ATitle) {
  TFontObj* oldLink = ActiveLink;
  TImageObj* oldImage = ActiveImage;
  ActiveLink = nullptr;
  ActiveImage = nullptr;
  // The items record the link or image under the point in ActiveLink and ActiveImage.
  GuResultType result = TCellBasic::GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
  if (LinksActive && ActiveLink != oldLink) {
    if (oldLink) oldLink->SetAllHovers(LinkList, false);
    if (ActiveLink) ActiveLink->SetAllHovers(LinkList, true);
    if (TheOwner) TheOwner->InvalidateAll();
  }
  if (oldImage && oldImage != ActiveImage) oldImage->SetHover(HoverType::hvOff);
  if (ActiveImage) ActiveImage->SetHover(FLButtonDown ? HoverType::hvOverDown : HoverType::hvOverUp);
  return result;
}

void TSectionList::LButtonDown(bool Down) {
  FLButtonDown = Down;
  if (ActiveImage) {
    ActiveImage->SetHover(Down ? HoverType::hvOverDown : HoverType::hvOverUp);
    if (TheOwner) TheOwner->InvalidateAll();
  }
}

void TSectionList::CancelActives() {
  if (ActiveLink) {
    ActiveLink->SetAllHovers(LinkList, false);
    ActiveLink = nullptr;
    if (TheOwner) TheOwner->InvalidateAll();
  }
  if (ActiveImage) {
    ActiveImage->SetHover(HoverType::hvOff);
    ActiveImage = nullptr;
  }
}

// ---- Animation ----

void TSectionList::CheckGIFList() {
  if (IsCopy) return;
  int backgroundFrame = BackgroundAniGif ? BackgroundAniGif->CurrentFrame() : 0;
  TDocumentHost* host = TheOwner;
  auto invalidate = [host](const TRect& r) {
    if (host) host->Invalidate(r);
  };
  for (TGIFImage* gif : AGifList)
    if (gif->ShowIt) gif->CheckTime(invalidate);
  if (BackgroundAniGif && BackgroundAniGif->CurrentFrame() != backgroundFrame && host) host->InvalidateAll();
  if (Timer) Timer->SetInterval(AnimationInterval);
}

// ---- Positions ----

int TSectionList::FindDocPos(int SourcePos, bool Prev) {
  int pos = TCellBasic::FindDocPos(SourcePos, Prev);
  return pos >= 0 ? pos : Len;
}

bool TSectionList::CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) {
  int end = StartCurs + Len;
  bool pastEnd = Cursor >= end;
  if (pastEnd) Cursor = end - 1;
  if (!TCellBasic::CursorToXY(Canvas, Cursor, X, Y)) return false;
  if (pastEnd) X += CaretPastEnd;
  return true;
}

TSectionBase* TSectionList::FindSectionAtPosition(int Pos, int& TopPos, int& Index) {
  for (int i = static_cast<int>(PositionList.size()) - 1; i >= 0; --i) {
    int top = PositionList[i]->GetYPosition();
    if (top <= Pos) {
      TopPos = top;
      Index = i;
      return PositionList[i];
    }
  }
  return nullptr;
}

std::u16string TSectionList::GetTextByIndices(int I1, int I2) {
  std::u16string text;
  I1 = std::max(I1, StartCurs);
  I2 = std::min(I2, StartCurs + Len);
  for (int i = I1; i < I2; ++i) {
    char16_t ch = 0;
    TSectionBase* obj = nullptr;
    if (GetChAtPos(i, ch, obj)) text.push_back(ch);
  }
  return text;
}

// ---- Hit tests of long content lists ----

void TSectionList::ItemsAtY(const TCellBasic& Cell, int Y, int& First, int& Last) {
  // Lists shorter than this are walked whole.
  constexpr int BisectFrom = 32;
  const int n = Cell.Count();
  First = 0;
  Last = n;
  if (n < BisectFrom) return;
  if (FItemReachCycle != CycleNumber) {
    FItemReach.clear();
    FItemReachCycle = CycleNumber;
  }
  TItemReach& reach = FItemReach[&Cell];
  if (reach.BotUpTo.size() != static_cast<std::size_t>(n)) {
    reach.BotUpTo.resize(n);
    reach.TopFrom.resize(n);
    int highestBot = INT_MIN, lowestTop = INT_MAX;
    for (int i = 0; i < n; ++i) reach.BotUpTo[i] = highestBot = std::max(highestBot, Cell.Items(i)->DrawBot);
    for (int i = n; i-- > 0;) reach.TopFrom[i] = lowestTop = std::min(lowestTop, Cell.Items(i)->DrawTop);
  }
  // An item before First has DrawBot <= Y; one from Last on has DrawTop > Y.
  First = static_cast<int>(std::upper_bound(reach.BotUpTo.begin(), reach.BotUpTo.end(), Y) - reach.BotUpTo.begin());
  Last = static_cast<int>(std::upper_bound(reach.TopFrom.begin(), reach.TopFrom.end(), Y) - reach.TopFrom.begin());
  Last = std::max(Last, First);
}

// ---- The selection ----

template <class F>
int TSectionList::CollectSelection(F& Collector) {
  CB = &Collector;
  try {
    CopyToClipboard();
  } catch (...) {
    CB = nullptr;
    throw;
  }
  CB = nullptr;
  return Collector.Terminate();
}

int TSectionList::GetSelLength() {
  if (SelB >= SelE) return 0;
  TSelTextCount counter;
  return CollectSelection(counter);
}

void TSectionList::CopyToClipboardA(int Leng) {
  if (SelB >= SelE) return;
  TDocumentHost* host = TheOwner;
  TClipBuffer buffer(Leng, [host](const std::u16string& text) {
    if (host) host->CopyTextToClipboard(text);
  });
  CollectSelection(buffer);
}

int TSectionList::GetSelTextBuf(char16_t* Buffer, int BufSize) {
  if (BufSize <= 0 || !Buffer) return 0;
  if (SelB >= SelE) {
    Buffer[0] = 0;
    return 1;
  }
  TSelTextBuf collector(Buffer, BufSize);
  return CollectSelection(collector);
}

// ---- Forms ----

std::vector<std::vector<std::string>> TSectionList::GetFormControlData() {
  std::vector<std::vector<std::string>> data;
  for (const auto& form : HtmlFormList) data.push_back(form->GetFormSubmission());
  return data;
}

void TSectionList::SetFormControlData(const std::vector<std::vector<std::string>>& T) {
  std::size_t n = std::min(T.size(), HtmlFormList.size());
  for (std::size_t i = 0; i < n; ++i) HtmlFormList[i]->SetFormData(T[i]);
}

// ---- Inline borders ----

void TSectionList::ProcessInlines(int SIndex, TProperties& Prop, bool Start) {
  if (Start) {
    InlineRec r;
    r.StartBDoc = SIndex;
    r.IDB = Prop.ID;
    r.EndB = 999999;
    TVMarginArray vm;
    Prop.GetVMarginArray(vm);
    int autoCount = 0;
    ConvMargArray(Context(), vm, 200, 200, Prop.EmSize, Prop.ExSize, Prop.GetBorderStyle(), autoCount, r.MargArray);
    InlineList->Open(r);
    return;
  }
  if (InlineRec* r = InlineList->FindOpen(Prop.ID)) r->EndBDoc = SIndex;
}

}  // namespace engine
