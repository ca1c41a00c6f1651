// Pictures: IMG elements, the picture of an image input, list-style and background images.
#include <algorithm>
#include <cstdlib>

#include "images/ImageDraw.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "images/TStringBitmapList.h"
#include "layout/TBlock.h"
#include "layout/TDocumentHost.h"
#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/CaseMap.h"
#include "platform/MulDiv.h"
#include "reader/HtmlUtils.h"
#include "reader/TAttribute.h"

namespace engine {

namespace {

// The largest picture or ALT box inside a frame of the widest kind (10 pixels a side).
constexpr int MaxInside = MaxObjectLength - 2 * 10;

bool HasPercent(const TAttribute& A) { return A.Name.find('%') != std::string::npos; }

// WIDTH or HEIGHT: a percentage from 0 to 100, or pixels; other percentages are ignored.
void ReadSize(const TAttribute& A, int& Spec, bool& Percent) {
  if (!HasPercent(A)) {
    Spec = A.Value;
  } else if (A.Value >= 0 && A.Value <= 100) {
    Spec = A.Value;
    Percent = true;
  }
}

}  // namespace

// ---- Creation ----

TImageObj::TImageObj(TSectionList* MasterList, int Position, TAttributeList* L) : ParentSectionList(MasterList) {
  Pos = Position;
  int pendingHSpace = -1;
  if (L) {
    for (const auto& a : *L) {
      const TAttribute& A = *a;
      switch (A.Which) {
        case Symb::NameSy:
          if (MasterList) MasterList->IDNameList.AddObject(A.Name, this);
          break;
        case Symb::SrcSy: Source = WideTrim(MultibyteToWideString(A.CodePage, A.Name)); break;
        case Symb::AltSy: ReadAlt(A); break;
        case Symb::AlignSy: ReadAlign(A); break;
        case Symb::BorderSy:
          NoBorder = A.Value == 0;
          BorderSize = std::clamp(A.Value, 0, 10);
          break;
        case Symb::WidthSy: ReadSize(A, SpecWidth, PercentWidth); break;
        case Symb::HeightSy: ReadSize(A, SpecHeight, PercentHeight); break;
        case Symb::TranspSy: Transparent = Transparency::LLCorner; break;
        case Symb::IsMapSy: IsMap = true; break;
        case Symb::UseMapSy: {
          UseMap = true;
          MapName = WideTrim(UpperCase16(MultibyteToWideString(A.CodePage, A.Name)));
          if (MapName.size() > 1 && MapName[0] == u'#') MapName.erase(0, 1);
          break;
        }
        case Symb::HSpaceSy: pendingHSpace = SpaceValue(A.Value); break;
        case Symb::VSpaceSy: VSpaceT = SpaceValue(A.Value); break;
        case Symb::ActiveSy: FHoverImage = true; break;
        default: break;
      }
    }
    if (const TAttribute* t = L->Find(Symb::TitleSy)) ImageTitle = MultibyteToWideString(t->CodePage, t->Name);
    if (MasterList && L->Find(Symb::IDSy)) MasterList->IDNameList.AddObject(L->GetID(), this);
  }
  FinishSpacing(pendingHSpace);
}

std::unique_ptr<TImageObj> TImageObj::SimpleCreate(TSectionList* MasterList, const std::u16string& AnURL) {
  auto image = std::make_unique<TImageObj>(MasterList, 0, nullptr);
  image->Source = AnURL;
  image->NoBorder = true;
  image->BorderSize = 0;
  return image;
}

// The copy shares T's images (T's document outlives its print copy) and never releases them.
TImageObj::TImageObj(TSectionList* AMasterList, const TImageObj& T)
    : TFloatingObj(T), ObjHeight(T.ObjHeight), ObjWidth(T.ObjWidth), Image(T.Image), Mask(T.Mask),
      ParentSectionList(AMasterList), Transparent(T.Transparent), IsMap(T.IsMap) {
  ImageKnown = T.ImageKnown;
  SpecHeight = T.SpecHeight;
  SpecWidth = T.SpecWidth;
  PercentWidth = T.PercentWidth;
  PercentHeight = T.PercentHeight;
}

std::unique_ptr<TFloatingObj> TImageObj::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TImageObj>(AMasterList, *this);
}

// NB: the document frees its items before its own lists, so the image cache is still there;
// the animation list is emptied by the document itself.
TImageObj::~TImageObj() {
  if (!FCacheUser || !ParentSectionList || !ParentSectionList->BitmapList) return;
  try {
    ParentSectionList->BitmapList->DecUsage(FCacheKey);
  } catch (const std::exception& e) {
    // A usage count gone wrong is a programming error; a destructor cannot pass it on.
    if (TBitmapItem::AssertionHandler) TBitmapItem::AssertionHandler(e.what());
  }
}

// ---- The image held ----

TGIFImage* TImageObj::Gif() const { return dynamic_cast<TGIFImage*>(Image); }

void TImageObj::ReleaseImage() {
  TSectionList* doc = ParentSectionList;
  if (TGIFImage* gif = Gif(); gif && doc) std::erase(doc->AGifList, gif);
  if (FCacheUser && doc && doc->BitmapList) doc->BitmapList->DecUsage(FCacheKey);
  FCacheUser = false;
  Image = OrigImage = nullptr;
  Mask = nullptr;
  FBitmap.reset();
  FOwnGif.reset();
  FOwnImage.reset();
  FOwnMask.reset();
}

void TImageObj::TakeImage(TGraphic* AnImage, TBitmap* AMask, bool Shared) {
  auto* gif = dynamic_cast<TGIFImage*>(AnImage);
  if (!gif) {
    Image = OrigImage = AnImage;
    Mask = AMask;
    return;
  }
  // Each use of a GIF animates on its own: a shared one is copied.
  if (Shared) {
    FOwnGif = TGIFImage::CreateCopy(*gif);
    gif = static_cast<TGIFImage*>(FOwnGif.get());
  }
  Image = OrigImage = gif;
  Mask = nullptr;
  if (FHoverImage) gif->SetAnimate(false);  // frames follow the hover state
  else if (ParentSectionList) ParentSectionList->AGifList.push_back(gif);
}

void TImageObj::ExpandSource() {
  TSectionList& doc = *ParentSectionList;
  if (doc.GetBitmap || doc.GetImage) {
    if (doc.ExpandName) Source = doc.ExpandName(Source);
  } else if (doc.TheOwner) {
    Source = doc.TheOwner->HTMLExpandFilename(Source);
  }
}

void TImageObj::FetchImage() {
  TSectionList& doc = *ParentSectionList;
  TGraphic* got = nullptr;
  TBitmap* mask = nullptr;
  bool fromCache = false;
  std::u16string key;  // the name as the cache and the waiting list know it
  if (!Source.empty()) {
    ExpandSource();
    key = ImageCacheKey(Source);
    bool waiting = std::any_of(doc.MissingImages.begin(), doc.MissingImages.end(),
                               [&](const TMissingImage& m) { return m.Name == key; });
    if (waiting) Missing = true;  // another picture asked already: one request per name
    else got = doc.GetTheBitmap(Source, Transparent, mask, fromCache, Missing);
  }
  if (got) {
    FCacheUser = doc.BitmapList != nullptr;
    FCacheKey = key;
    TakeImage(got, mask, fromCache);
  } else if (Missing) {
    Image = DefBitmap();
    doc.MissingImages.push_back(TMissingImage{key, this});
  } else {
    Image = ErrorBitmap();
    Mask = ErrorBitmapMask();
    Transparent = Transparency::LLCorner;
  }
}

// ---- Size ----

void TImageObj::WorkOutObjSize(int AvailableWidth, int AvailableHeight, int ImW, int ImH, bool SubstImage) {
  const int B = BorderSize;
  // NB: an image of no width or height scales the other side to 0; the space left for a
  // percentage (0 while measuring) never goes below 0.
  auto scale = [](int a, int b, int c) { return c == 0 ? 0 : std::max(0, MulDiv(a, b, c)); };
  auto percentOf = [](int space, int pct) { return std::max(0, MulDiv(space, pct, 100)); };
  if (PercentWidth) {
    ObjWidth = percentOf(AvailableWidth - 2 * B, SpecWidth);
    if (PercentHeight && SpecHeight >= 0) ObjHeight = percentOf(AvailableHeight - 2 * B, SpecHeight);
    else if (SpecHeight >= 0) ObjHeight = SpecHeight;
    else ObjHeight = scale(ObjWidth, ImH, ImW);
  } else if (PercentHeight) {
    ObjHeight = percentOf(AvailableHeight - 2 * B, SpecHeight);
    ObjWidth = SpecWidth >= 0 ? SpecWidth : scale(ObjHeight, ImW, ImH);
  } else if (SpecWidth >= 0 && SpecHeight >= 0) {
    ObjWidth = SpecWidth;
    ObjHeight = SpecHeight;
    ImageKnown = true;
  } else {
    if (SpecHeight >= 0) {
      ObjHeight = SpecHeight;
      ObjWidth = scale(SpecHeight, ImW, ImH);
    } else if (SpecWidth >= 0) {
      ObjWidth = SpecWidth;
      ObjHeight = scale(SpecWidth, ImH, ImW);
    } else {
      ObjWidth = ImW;
      ObjHeight = ImH;
    }
    // A size taken from a substitute is worked out again at the next layout.
    ImageKnown = !SubstImage;
  }
  ObjWidth = std::clamp(ObjWidth, 0, MaxInside);
  ObjHeight = std::clamp(ObjHeight, 0, MaxInside);
}

void TImageObj::WorkOutAltBox(TCanvas& Canvas) {
  if (SpecWidth >= 0 || SpecHeight >= 0) {
    AltWidth = ObjWidth;
    AltHeight = ObjHeight;
  } else if (!FAltW.empty()) {
    // The text's own lines, each one line of the ALT font high, the widest deciding.
    SelectAltFont(ParentSectionList, Canvas);
    int lineHeight = Canvas.GetTextMetrics().tmHeight;
    int right = 0, bottom = 0;
    std::u16string_view rest(FAltW);
    while (!rest.empty()) {
      std::size_t end = rest.find_first_of(u"\r\n");
      right = std::max(right, Canvas.TextWidth(rest.substr(0, end)));
      bottom += lineHeight;
      if (end == std::u16string_view::npos) break;
      std::size_t next = end + 1;
      if (rest[end] == u'\r' && next < rest.size() && rest[next] == u'\n') ++next;
      rest.remove_prefix(next);
    }
    AltWidth = right + 26;
    AltHeight = std::max(24, bottom);
  } else {
    AltWidth = std::max(ObjWidth, 24);
    AltHeight = std::max(ObjHeight, 24);
  }
  AltWidth = std::min(AltWidth, MaxInside);  // NB: an ALT text of millions of characters
  AltHeight = std::min(AltHeight, MaxInside);
}

void TImageObj::DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                          int AvailableHeight) {
  if (!ParentSectionList) ParentSectionList = SectionList;
  if (!ParentSectionList) return;
  const bool shown = ParentSectionList->ShowImages;
  if (shown && !Image) FetchImage();

  TGraphic* measured = shown && Image ? Image : DefBitmap();
  int imW = GetImageWidth(measured), imH = GetImageHeight(measured);
  bool substImage = Image == ErrorBitmap() || measured == DefBitmap();

  if (!ImageKnown || PercentWidth || PercentHeight)
    WorkOutObjSize(AvailableWidth, AvailableHeight, imW, imH, substImage);

  if (shown && !substImage) {
    ImageWidth = ObjWidth;
    ImageHeight = ObjHeight;
  } else {
    WorkOutAltBox(Canvas);
    ImageWidth = AltWidth;
    ImageHeight = AltHeight;
  }

  // A picture in a link gets a frame unless BORDER=0 was given.
  if (!NoBorder && FO && !FO->UrlTarget->URL.empty()) BorderSize = std::max(1, BorderSize);
  if (BorderSize > 0) {
    ImageWidth += 2 * BorderSize;
    ImageHeight += 2 * BorderSize;
  }
}

// ---- Drawing ----

// Alignments with no place of their own in the line (none, justify, sub, super) draw at the
// top of the line, where line layout expects them.
int TImageObj::BoxTop(int TopY, int YBaseline, int MiddleAlignTop, int H) const {
  switch (ObjAlign) {
    case AlignmentType::AMiddle: return MiddleAlignTop;
    case AlignmentType::ABaseline:
    case AlignmentType::ABottom: return YBaseline - H - VSpaceB;
    default: return TopY + VSpaceT;
  }
}

void TImageObj::Draw(TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO) {
  TSectionList* doc = ParentSectionList;
  if (!doc) return;
  TopY -= doc->YOff;
  YBaseline -= doc->YOff;
  // NB: the ALT text is written top-aligned; the line's text after the picture is written on
  // its baseline, so the alignment is given back when the picture is done.
  const TTextAlign savedAlign = Canvas.TextAlign();

  TGraphic* picture = DefBitmap();
  TBitmap* pictureMask = nullptr;
  if (doc->ShowImages && Image) {
    picture = Image;
    if (dynamic_cast<TBitmap*>(Image)) pictureMask = Mask;
  }
  const bool substImage = !doc->ShowImages || picture == ErrorBitmap() || picture == DefBitmap();

  // A clear brush: nothing behind the ALT text either.
  Canvas.SetBrush(TBrush{Canvas.Brush().Color, TBrushStyle::bsClear});
  Canvas.SetBkMode(TBkMode::bkTransparent);
  SelectAltFont(doc, Canvas);
  const int ofst = substImage ? 4 : 0;
  const TColor fontColor = FO ? FO->TheFont.Color : clBlack;

  int middleAlignTop = 0;
  if (ObjAlign == AlignmentType::AMiddle) {
    int descent = FO ? FO->Descent : 0, tmHeight = FO ? FO->tmHeight : 0;
    middleAlignTop = YBaseline + descent - tmHeight / 2 - (ImageHeight - VSpaceT + VSpaceB) / 2;
  }

  DrawXX = X;
  DrawYY = BoxTop(TopY, YBaseline, middleAlignTop, ImageHeight);
  if (BorderSize > 0) {
    DrawXX += BorderSize;
    DrawYY += BorderSize;
  }
  if (!substImage || (AltHeight >= 24 && AltWidth >= 24))
    DoDraw(Canvas, DrawXX + ofst, DrawYY + ofst, picture, pictureMask);
  const int yy = DrawYY;  // canvas coordinates
  DrawYY += doc->YOff;

  Canvas.SetTextAlign(TTextAlign::taTop);
  if (BorderSize == 0) {
    if (substImage) {
      Canvas.SetTextColor(fontColor);
      int t = BoxTop(TopY, YBaseline, middleAlignTop, AltHeight);
      if (!FAltW.empty()) WrapTextW(Canvas, X + 24, t + ofst, X + AltWidth - 2, t + AltHeight - 1, FAltW);
      RaisedRect(*doc, Canvas, X, t, X + AltWidth - 1, t + AltHeight - 1, false, 1);
    }
  } else {
    TPen saved = Canvas.Pen();
    try {
      Canvas.SetPen(TPen{fontColor, BorderSize, TPenStyle::psInsideFrame});
      Canvas.SetTextColor(fontColor);
      if (substImage && !FAltW.empty())
        WrapTextW(Canvas, DrawXX + 24, yy + ofst, DrawXX + AltWidth - 2, yy + AltHeight - 1, FAltW);
      int t = BoxTop(TopY, YBaseline, middleAlignTop, ImageHeight);
      Canvas.SetBrush(TBrush{Canvas.Brush().Color, TBrushStyle::bsClear});
      Canvas.Rectangle(TRect{X, t, X + ImageWidth, t + ImageHeight});
    } catch (...) {
      Canvas.SetPen(saved);
      throw;
    }
    Canvas.SetPen(saved);
  }
  DrawFocus(Canvas, X, BoxTop(TopY, YBaseline, middleAlignTop, ImageHeight), FO);
  Canvas.SetTextAlign(savedAlign);
}

// The focus of an image input or of the link the picture is in; a print copy reports the
// link's rectangle instead.
void TImageObj::DrawFocus(TCanvas& Canvas, int X, int T, TFontObj* FO) {
  TSectionList& doc = *ParentSectionList;
  bool inLink = FO && !FO->UrlTarget->URL.empty();
  bool reportLink = doc.IsCopy && doc.LinkDrawnEvent && inLink;
  bool active = (MyFormControl && MyFormControl->Active) || (FO && FO->Active);
  if (!active && !reportLink) return;
  TColor savedText = Canvas.TextColor();
  Canvas.SetTextColor(clBlack);
  Canvas.SetBrush(TBrush{clWhite, Canvas.Brush().Style});
  TRect r{X, T, X + ImageWidth, T + ImageHeight};
  if (!doc.IsCopy) Canvas.DrawFocusRect(r);
  else if (reportLink) doc.LinkDrawnEvent(doc.LinkPage, FO->UrlTarget->URL, FO->UrlTarget->Target, r);
  Canvas.SetTextColor(savedText);
}

void TImageObj::DoDraw(TCanvas& Canvas, int XX, int Y, TGraphic* ddImage, TBitmap* ddMask) {
  TSectionList* doc = ParentSectionList;
  const bool copy = doc && doc->IsCopy;
  if (auto* gp = dynamic_cast<TgpImage*>(ddImage)) {
    if (!copy && !(doc && doc->Printing)) StretchDrawGpImage(Canvas, *gp, XX, Y, ObjWidth, ObjHeight);
    else if (doc->PrintBackground || Positioning != PositionType::posStatic)
      StretchPrintGpImageDirect(Canvas, *gp, XX, Y, ObjWidth, ObjHeight, doc->ScaleX, doc->ScaleY);
    else StretchPrintGpImageOnColor(Canvas, *gp, XX, Y, ObjWidth, ObjHeight, clWhite);
    return;
  }
  auto* gif = dynamic_cast<TGIFImage*>(ddImage);
  if (gif && !copy) {
    gif->ShowIt = true;
    gif->SetVisible(true);
    gif->Draw(Canvas, XX, Y, ObjWidth, ObjHeight);
    return;
  }
  try {
    const TBitmap* bmp = dynamic_cast<const TBitmap*>(ddImage);
    const TBitmap* mask = ddMask;
    if (gif) {  // printing: the first frame
      bmp = gif->MaskedBitmap();
      mask = gif->Mask();
      if (mask) Transparent = Transparency::TGif;
    }
    if (!bmp) return;
    const bool builtin = bmp == DefBitmap() || bmp == ErrorBitmap();
    const bool masked = (Transparent != Transparency::NotTransp || bmp == ErrorBitmap()) && mask;
    if (copy) {
      int w = builtin ? bmp->Width() : ObjWidth, h = builtin ? bmp->Height() : ObjHeight;
      if (masked) PrintTransparentBitmap3(Canvas, XX, Y, w, h, *bmp, mask, 0, bmp->Height());
      else PrintBitmap(Canvas, XX, Y, w, h, *bmp);
    } else if (masked) {
      bool own = bmp == ErrorBitmap();
      FinishTransparentBitmap(Canvas, *bmp, *mask, XX, Y, own ? bmp->Width() : ObjWidth,
                              own ? bmp->Height() : ObjHeight);
    } else if (builtin) {
      Canvas.Draw(XX, Y, *bmp);
    } else {
      Canvas.SetStretchMode(TStretchMode::smColorOnColor);
      Canvas.StretchDraw(TRect{XX, Y, XX + ObjWidth, Y + ObjHeight}, *bmp);
    }
  } catch (const std::exception&) {
    // A picture that cannot be put on the canvas is left out; the rest is drawn.
  }
}

// ---- Copying and hover ----

// NB: for a GIF the bitmap is its current frame, made anew at each call.
TBitmap* TImageObj::GetBitmap() {
  if (!Image || Image == ErrorBitmap()) return nullptr;
  if (TGIFImage* gif = Gif()) {
    int w = gif->Width(), f = gif->CurrentFrame();
    FBitmap = std::make_unique<TBitmap>(gif->StripBitmap().Copy(TRect{(f - 1) * w, 0, f * w, gif->Height()}));
    return FBitmap.get();
  }
  if (FBitmap) return FBitmap.get();
  if (auto* gp = dynamic_cast<TgpImage*>(Image)) {
    FBitmap = std::make_unique<TBitmap>(gp->Bitmap());
  } else if (auto* bmp = dynamic_cast<TBitmap*>(Image)) {
    FBitmap = std::make_unique<TBitmap>(*bmp);
    if (ParentSectionList && ParentSectionList->Context().ColorBits() == 8)
      FBitmap->SetPalette(ParentSectionList->Context().SharedPalette());
  }
  return FBitmap.get();
}

void TImageObj::SetHover(HoverType Value) {
  TGIFImage* gif = Gif();
  if (Value == FHover || !FHoverImage || !gif) return;
  TSectionList* doc = ParentSectionList;
  const int frames = gif->NumFrames();
  if (Value != HoverType::hvOff) {
    if (frames == 3) {
      gif->SetCurrentFrame(Value == HoverType::hvOverDown ? 3 : 2);
    } else if (frames == 2) {
      gif->SetCurrentFrame(2);
    } else {
      gif->SetAnimate(true);
      if (doc && std::find(doc->AGifList.begin(), doc->AGifList.end(), gif) == doc->AGifList.end())
        doc->AGifList.push_back(gif);
    }
  } else {
    gif->SetAnimate(false);
    if (frames <= 3) gif->SetCurrentFrame(1);
    if (doc) std::erase(doc->AGifList, gif);
  }
  FHover = Value;
  if (doc && doc->TheOwner) doc->TheOwner->InvalidateAll();
}

void TImageObj::MouseAt(int IX, int IY) {
  if (MyFormControl) MyFormControl->SetImagePoint(IX, IY);
}

// ---- Images that arrive later ----

bool TImageObj::InsertImage(const std::u16string& UName, TGraphic* AnImage, TBitmap* AMask) {
  TSectionList* doc = ParentSectionList;
  if (!Missing || !doc || doc->IsCopy || ImageCacheKey(Source) != UName) return false;
  ReleaseImage();
  Missing = false;
  ImageKnown = false;  // the size was taken from the stand-in
  if (!AnImage) {
    Image = ErrorBitmap();
    Mask = ErrorBitmapMask();
    Transparent = Transparency::LLCorner;
    return true;
  }
  TStringBitmapList* cache = doc->BitmapList;
  int i = cache ? cache->IndexOf(UName) : -1;
  if (i >= 0 && cache->Objects(i).MImage.get() == AnImage) {
    // The image request that brought it took this picture's use of the entry.
    FCacheUser = true;
    FCacheKey = UName;
    Transparency tr = cache->Objects(i).Transp;
    if (tr == Transparency::TGif || tr == Transparency::TPng) Transparent = tr;
  } else if (AMask && Transparent == Transparency::NotTransp) {
    Transparent = Transparency::TGif;  // the caller's own image with its mask
  }
  TakeImage(AnImage, AMask, true);
  return true;
}

bool TImageObj::ReplaceImage(const std::string& NewImage) {
  TSectionList* doc = ParentSectionList;
  if (!doc || doc->IsCopy) return false;
  Transparency tr = Transparent;
  std::unique_ptr<TBitmap> mask;
  std::unique_ptr<TGraphic> image = LoadImageFromStream(doc->Context(), NewImage, tr, mask);
  ReleaseImage();
  Missing = false;
  ImageKnown = false;
  if (!image) {
    Image = ErrorBitmap();
    Mask = ErrorBitmapMask();
    Transparent = Transparency::LLCorner;
  } else {
    Transparent = mask ? tr : Transparency::NotTransp;
    FOwnImage = std::move(image);
    FOwnMask = std::move(mask);
    TakeImage(FOwnImage.get(), FOwnMask.get(), false);
  }
  // The box follows the image unless both sizes were asked for.
  return SpecWidth < 0 || SpecHeight < 0;
}

}  // namespace engine
