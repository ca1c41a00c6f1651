#include "layout/TFloatingObj.h"

#include <algorithm>
#include <cstdlib>

#include "images/BuiltinImages.h"
#include "images/TMapItem.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/DocContext.h"
#include "platform/MulDiv.h"
#include "reader/HtmlUtils.h"
#include "reader/TAttribute.h"
#include "styles/TProperties.h"

namespace engine {

// ---- The built-in pictures ----

// Each made on first use and kept for the life of the program.
TBitmap* DefBitmap() {
  static const std::unique_ptr<TBitmap> bitmap = LoadBuiltinBitmap("DefaultBitmap");
  return bitmap.get();
}
TBitmap* ErrorBitmap() {
  static const std::unique_ptr<TBitmap> bitmap = LoadBuiltinBitmap("ErrBitmap");
  return bitmap.get();
}
TBitmap* ErrorBitmapMask() {
  static const std::unique_ptr<TBitmap> bitmap = LoadBuiltinBitmap("ErrBitmapMask");
  return bitmap.get();
}

// ---- TFloatingObj ----

TFloatingObj::TFloatingObj(const TFloatingObj& T)
    : TIDObject(), TFloatingBox(), Pos(T.Pos), ImageHeight(T.ImageHeight), ImageWidth(T.ImageWidth),
      ObjAlign(T.ObjAlign), Indent(T.Indent), HSpaceL(T.HSpaceL), HSpaceR(T.HSpaceR), VSpaceT(T.VSpaceT),
      VSpaceB(T.VSpaceB), FAlt(T.FAlt), FAltW(T.FAltW), NoBorder(T.NoBorder), BorderSize(T.BorderSize) {}

void TFloatingObj::ReadAlt(const TAttribute& A) {
  FAlt = A.Name;
  while (!FAlt.empty() && (FAlt.back() == '\r' || FAlt.back() == '\n')) FAlt.pop_back();
  FAltW = MultibyteToWideString(A.CodePage, FAlt);
  ImageTitle = FAltW;
}

void TFloatingObj::ReadAlign(const TAttribute& A) {
  std::string s = UpperAscii(A.Name);
  if (s == "TOP") ObjAlign = AlignmentType::ATop;
  else if (s == "MIDDLE" || s == "ABSMIDDLE") ObjAlign = AlignmentType::AMiddle;
  else if (s == "LEFT") ObjAlign = AlignmentType::ALeft;
  else if (s == "RIGHT") ObjAlign = AlignmentType::ARight;
}

int TFloatingObj::SpaceValue(int Value) {
  long long v = std::llabs(static_cast<long long>(Value));  // NB: |INT_MIN| does not fit an int
  return static_cast<int>(std::min<long long>(40, v));
}

void TFloatingObj::FinishSpacing(int PendingHSpace) {
  if (PendingHSpace >= 0) HSpaceL = PendingHSpace;
  else HSpaceL = Floats() ? 3 : 0;
  HSpaceR = HSpaceL;
  VSpaceB = VSpaceT;
}

namespace {

// A requested size from the style: clears the percentage flag; auto asks for nothing; a
// percentage (the width converted against a base of 200) becomes the percentage itself.
void StyleSize(const TPropValue& Written, int Converted, int None, int& Spec, bool& Percent) {
  if (Converted == IntNull) return;
  Percent = false;
  if (Converted == Auto) {
    Spec = None;
  } else if (Written.IsString() && Written.Str().find(u'%') != std::u16string::npos) {
    Percent = true;
    Spec = MulDiv(Converted, 100, 200);
  } else {
    Spec = Converted;
  }
}

// A margin and a border width added without leaving 32 bits (a border of IntNull adds nothing).
int AddSpace(int Margin, int Border) {
  if (Border == IntNull) return Margin;
  long long sum = static_cast<long long>(Margin) + Border;
  return static_cast<int>(std::clamp<long long>(sum, -MaxObjectLength, MaxObjectLength));
}

}  // namespace

void TFloatingObj::ProcessProperties(TProperties& Prop) {
  using enum PropIndices;
  auto applyAlignment = [&](bool threePixelRule) {
    AlignmentType a;
    if (Prop.GetVertAlign(a)) ObjAlign = a;
    if (Prop.GetFloat(a) && a != AlignmentType::ANone) {
      ObjAlign = a;
      if (threePixelRule && HSpaceR == 0) HSpaceL = HSpaceR = 3;
    }
  };
  applyAlignment(true);
  if (ImageTitle.empty()) ImageTitle = Prop.PropTitle;

  TVMarginArray vm;
  Prop.GetVMarginArray(vm);
  TMarginArray m{};
  ConvInlineMargArray(Prop.Context(), vm, 200, 200, Prop.EmSize, Prop.ExSize, m);
  if (m[MarginLeft] != IntNull) HSpaceL = m[MarginLeft];
  if (m[MarginRight] != IntNull) HSpaceR = m[MarginRight];
  if (m[MarginTop] != IntNull) VSpaceT = m[MarginTop];
  if (m[MarginBottom] != IntNull) VSpaceB = m[MarginBottom];
  if (Prop.GetBorderStyle() != BorderStyleType::bssNone) {
    HSpaceL = AddSpace(HSpaceL, m[BorderLeftWidth]);
    HSpaceR = AddSpace(HSpaceR, m[BorderRightWidth]);
    VSpaceT = AddSpace(VSpaceT, m[BorderTopWidth]);
    VSpaceB = AddSpace(VSpaceB, m[BorderBottomWidth]);
  }
  // NB: margins and borders of any size from a style sheet: the spacing is kept within
  // +-MaxObjectLength, like the box, so that box and spacing add up within 32 bits.
  for (int* space : {&HSpaceL, &HSpaceR, &VSpaceT, &VSpaceB})
    *space = std::clamp(*space, -MaxObjectLength, MaxObjectLength);
  // NB: "auto" asks for no size, which is 0 for a panel: -1 would be taken as a size there.
  StyleSize(vm[Width], m[Width], NoSpec(), SpecWidth, PercentWidth);
  StyleSize(vm[Height], m[Height], NoSpec(), SpecHeight, PercentHeight);

  applyAlignment(false);
  // A box border is drawn around the inline box by the section, not as a picture frame.
  if (Prop.BorderStyleNotBlank()) {
    NoBorder = true;
    BorderSize = 0;
  }
}

// ---- TImageObjList ----

void TImageObjList::Add(std::unique_ptr<TFloatingObj> Obj) {
  if (Obj) Items.push_back(std::move(Obj));
}

namespace {

// The first entry at or after Posn (the entries stand in increasing Pos).
auto FirstAtOrAfter(const std::vector<std::unique_ptr<TFloatingObj>>& items, int Posn) {
  return std::lower_bound(items.begin(), items.end(), Posn,
                          [](const std::unique_ptr<TFloatingObj>& o, int p) { return o->Pos < p; });
}

}  // namespace

TFloatingObj* TImageObjList::FindImage(int Posn) const {
  auto it = FirstAtOrAfter(Items, Posn);
  return it != Items.end() && (*it)->Pos == Posn ? it->get() : nullptr;
}

int TImageObjList::GetHeightAt(int Posn, AlignmentType& AAlign, TFloatingObj*& FlObj) const {
  FlObj = FindImage(Posn);
  if (!FlObj) return -1;
  AAlign = FlObj->ObjAlign;
  return FlObj->ImageHeight + FlObj->VSpaceT + FlObj->VSpaceB;
}

int TImageObjList::GetWidthAt(int Posn, AlignmentType& AAlign, int& HSpcL, int& HSpcR, TFloatingObj*& FlObj) const {
  FlObj = FindImage(Posn);
  if (!FlObj) return -1;
  AAlign = FlObj->ObjAlign;
  HSpcL = FlObj->HSpaceL;
  HSpcR = FlObj->HSpaceR;
  return FlObj->ImageWidth;
}

int TImageObjList::GetImageCountAt(int Posn) const {
  auto it = FirstAtOrAfter(Items, Posn);
  return it == Items.end() ? 99999999 : (*it)->Pos - Posn;
}

void TImageObjList::Decrement(int N) {
  for (auto& o : Items)
    if (o->Pos > N) --o->Pos;
}

TImageObj* TImageObjList::PictureAt(int X, int Y, int& IX, int& IY) const {
  for (const auto& o : Items) {
    auto* pic = dynamic_cast<TImageObj*>(o.get());
    if (!pic) continue;  // panels are windows of their own
    int ix = X - pic->DrawXX, iy = Y - pic->DrawYY;
    int b2 = 2 * pic->BorderSize;
    if (ix >= 0 && ix < pic->ImageWidth - b2 && iy >= 0 && iy < pic->ImageHeight - b2) {
      IX = ix;
      IY = iy;
      return pic;
    }
  }
  return nullptr;
}

bool TImageObjList::PtInImage(int X, int Y, int& IX, int& IY, int& Posn, bool& AMap, bool& UMap, TMapItem*& MapItem,
                              TImageObj*& ImageObj) const {
  TImageObj* pic = PictureAt(X, Y, IX, IY);
  if (!pic) return false;
  Posn = pic->Pos;
  AMap = pic->IsMap;
  ImageObj = pic;
  UMap = false;
  MapItem = nullptr;
  if (pic->UseMap && pic->ParentSectionList) {
    for (const auto& map : pic->ParentSectionList->MapList) {
      if (map->MapName == pic->MapName) {
        UMap = true;
        MapItem = map.get();
        break;
      }
    }
  }
  return true;
}

bool TImageObjList::PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) const {
  TImageObj* pic = PictureAt(X, Y, IX, IY);
  if (!pic) return false;
  Obj = pic;
  return true;
}

void TImageObjList::CopyFrom(TSectionList* AMasterList, const TImageObjList& T) {
  Items.clear();
  for (const auto& o : T.Items) Items.push_back(o->CreateCopy(AMasterList));
}

// ---- ALT texts ----

void SelectAltFont(TSectionList* Document, TCanvas& Canvas) {
  if (!Document || !Document->Context().HasFonts()) return;
  TDocContext& context = Document->Context();
  TFontSpec spec{u"Arial", -MulDiv(8, context.PixelsPerInch(), 72), 0, DEFAULT_CHARSET};
  Canvas.SelectFont(context.SharedFont(spec));
}

void WrapTextW(TCanvas& Canvas, int X1, int Y1, int X2, int Y2, const std::u16string& S) {
  TTextAlign saved = Canvas.TextAlign();
  Canvas.SetTextAlign(TTextAlign::taTop);
  Canvas.WrapText(TRect{X1, Y1, X2, Y2}, S);
  Canvas.SetTextAlign(saved);
}

}  // namespace engine
