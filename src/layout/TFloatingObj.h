#pragma once
// The objects behind the ImgPan characters of text sections: pictures (IMG elements, the
// picture of an image input, list-style and background images) and embedded panels (PANEL and
// OBJECT elements), with their size, alignment, spacing, ALT text and last drawn place.
//   TFloatingObj.cpp - the common base, the per-section list, the built-in pictures
//   TImageObj.cpp    - pictures: attributes, fetching and sizing, drawing, hover frames
//   TPanelObj.cpp    - panels: the host's control, its size, printing

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "images/ImageTypes.h"
#include "layout/IndentManager.h"
#include "platform/Types.h"
#include "platform/Widgets.h"
#include "reader/TIDNameList.h"
#include "styles/StyleTypes.h"

namespace engine {

class TAttribute;
class TAttributeList;
class TBitmap;
class TCanvas;
class TCellBasic;
class TFontObj;
class TFormControlObj;
class TGIFImage;
class TGraphic;
class TMapItem;
class TProperties;
class TSectionList;

// The built-in pictures, made once for the program and never freed by their users: DefBitmap
// stands in for a picture that is not shown (images off, or still awaited), ErrorBitmap with
// its mask for one that could not be obtained.
TBitmap* DefBitmap();
TBitmap* ErrorBitmap();
TBitmap* ErrorBitmapMask();

// NB: a picture or panel is at most this many pixels wide or high (frame included), so that
// its box, frame, spacing and place in a line add up without leaving 32 bits whatever size a
// document asks for.
inline constexpr int MaxObjectLength = 1 << 24;

// NB: a floating object is the box the indent manager enters for a float (TFloatingBox).
class TFloatingObj : public TIDObject, public TFloatingBox {
 public:
  TFloatingObj() = default;
  TFloatingObj(const TFloatingObj& T);  // the base of print copies
  ~TFloatingObj() override = default;

  int Pos = 0;                        // index of the ImgPan character in the section
  int ImageHeight = 0, ImageWidth = 0;  // laid-out box, frame included, spacing not
  AlignmentType ObjAlign = AlignmentType::ABottom;
  int Indent = 0;                     // a float's left edge relative to the indent manager's LfEdge
  int HSpaceL = 0, HSpaceR = 0, VSpaceT = 0, VSpaceB = 0;
  int SpecWidth = -1, SpecHeight = -1;  // requested size (pixels or percent); none: -1 (panels 0)
  bool PercentWidth = false, PercentHeight = false;
  std::u16string ImageTitle;
  std::string FAlt;
  std::u16string FAltW;
  bool ImageKnown = false;            // the size no longer depends on the image or the space
  int DrawYY = 0, DrawXX = 0;         // where last placed (document Y of the picture area, X)
  bool NoBorder = false;
  int BorderSize = 0;                 // frame width, 0..10

  bool Floats() const { return ObjAlign == AlignmentType::ALeft || ObjAlign == AlignmentType::ARight; }

  // The box as the indent manager sees it.
  int FloatWidth() const override { return ImageWidth; }
  int FloatHeight() const override { return ImageHeight; }
  int HSpaceLeft() const override { return HSpaceL; }
  int HSpaceRight() const override { return HSpaceR; }
  int VSpaceTop() const override { return VSpaceT; }
  int VSpaceBottom() const override { return VSpaceB; }
  AlignmentType FloatAlign() const override { return ObjAlign; }
  void SetFloatIndent(int indent) override { Indent = indent; }

  // --- Virtual operations, in slot order ---
  int GetYPosition() override { return DrawYY; }
  // Works out the box for the available space; FO is the font run at the object's position.
  virtual void DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                         int AvailableHeight) = 0;
  virtual std::unique_ptr<TFloatingObj> CreateCopy(TSectionList* AMasterList) const = 0;

  // The element's style: alignment and float, title, margins and borders as spacing, the
  // requested size.
  void ProcessProperties(TProperties& Prop);

 protected:
  // SpecWidth and SpecHeight when no size was requested.
  virtual int NoSpec() const { return -1; }
  // ALT: the text without trailing line ends, as the title too.
  void ReadAlt(const TAttribute& A);
  // ALIGN: top, middle, left and right; other values keep the alignment.
  void ReadAlign(const TAttribute& A);
  // The spacing after the attributes: HSPACE (PendingHSpace, -1 when not given) on both sides,
  // else 3 pixels beside a float; VSPACE above and below.
  void FinishSpacing(int PendingHSpace);
  // HSPACE and VSPACE: the size of the value, at most 40.
  static int SpaceValue(int Value);
};

enum class HoverType { hvOff, hvOverUp, hvOverDown };

class TImageObj : public TFloatingObj {
 public:
  TImageObj(TSectionList* MasterList, int Position, TAttributeList* L);
  TImageObj(TSectionList* AMasterList, const TImageObj& T);  // print copy
  // A background or list-style picture.
  static std::unique_ptr<TImageObj> SimpleCreate(TSectionList* MasterList, const std::u16string& AnURL);
  ~TImageObj() override;

  std::unique_ptr<TBitmap> FBitmap;   // plain rendition for copying, made on first request
  HoverType FHover = HoverType::hvOff;
  bool FHoverImage = false;           // ACTIVE: a GIF whose frames show the hover states
  int AltHeight = 0, AltWidth = 0;
  PositionType Positioning = PositionType::posStatic;
  int ObjHeight = 0, ObjWidth = 0;    // size the picture is drawn at, frame not included
  std::u16string Source;
  TGraphic* Image = nullptr;          // what is drawn (cache entry, own GIF copy, or a built-in bitmap)
  TGraphic* OrigImage = nullptr;      // as obtained; used for releasing
  TBitmap* Mask = nullptr;
  TSectionList* ParentSectionList = nullptr;
  Transparency Transparent = Transparency::NotTransp;
  bool IsMap = false;
  bool UseMap = false;
  std::u16string MapName;             // upper-cased, without a leading "#"
  TFormControlObj* MyFormControl = nullptr;  // the image input this picture belongs to
  TCellBasic* MyCell = nullptr;
  bool Missing = false;

  void DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                 int AvailableHeight) override;
  std::unique_ptr<TFloatingObj> CreateCopy(TSectionList* AMasterList) const override;
  // Draws at canvas X with the line's top and baseline in document coordinates (virtual: the
  // document's drawing list draws floats through it).
  virtual void Draw(TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO);
  void DoDraw(TCanvas& Canvas, int XX, int Y, TGraphic* ddImage, TBitmap* ddMask);
  TBitmap* GetBitmap();
  void SetHover(HoverType Value);
  // The mouse is at (IX, IY) inside the picture: an image input is told the point.
  void MouseAt(int IX, int IY);

  // The picture UName (its cache key, as MissingImages lists it) has arrived: a picture
  // waiting for it shows AnImage with AMask from now on (null: it could not be obtained after
  // all, the error picture shows). When AnImage is the cache's entry for UName, the request
  // that brought it took one use of the entry for this picture, which gives it back when it
  // goes; otherwise the caller keeps AnImage alive as long as the document. True when this
  // picture took it (its size may change: the document lays out again). The caller keeps
  // MissingImages.
  bool InsertImage(const std::u16string& UName, TGraphic* AnImage, TBitmap* AMask);
  // Shows the image encoded in NewImage (the bytes of a BMP, GIF, PNG or JPEG file) instead of
  // the current one; undecodable bytes give the error picture. The picture owns the new image.
  // True when the box may change size (lay out again). Nothing in a print copy.
  bool ReplaceImage(const std::string& NewImage);

 private:
  // The image of a GIF to animate or to show by hover (nullptr for other images).
  TGIFImage* Gif() const;
  // Gives up the current image: the cache usage, an own copy, the animation list.
  void ReleaseImage();
  // Takes AnImage (a copy of a GIF when Shared) as the picture's image.
  void TakeImage(TGraphic* AnImage, TBitmap* AMask, bool Shared);
  // The name the image is requested under: Source expanded by the document's handlers.
  void ExpandSource();
  // Fetches the image once (the first step of DrawLogic).
  void FetchImage();
  // The picture size from the request and the image (ImW x ImH).
  void WorkOutObjSize(int AvailableWidth, int AvailableHeight, int ImW, int ImH, bool SubstImage);
  // The ALT box of a substitute picture.
  void WorkOutAltBox(TCanvas& Canvas);
  // Top of the box in canvas coordinates for the alignment (H the box height).
  int BoxTop(int TopY, int YBaseline, int MiddleAlignTop, int H) const;
  void DrawFocus(TCanvas& Canvas, int X, int T, TFontObj* FO);

  std::unique_ptr<TGraphic> FOwnGif;    // a GIF copied from the cache for this picture
  std::unique_ptr<TGraphic> FOwnImage;  // an image given by ReplaceImage
  std::unique_ptr<TBitmap> FOwnMask;    // its mask
  bool FCacheUser = false;              // holds one usage of the cache entry for FCacheKey
  std::u16string FCacheKey;
};

class TPanelObj : public TFloatingObj {
 public:
  TPanelObj(TSectionList* AMasterList, int Position, TAttributeList* L, TCellBasic* ACell, bool ObjectTag);
  TPanelObj(TSectionList* AMasterList, const TPanelObj& T);  // print copy
  ~TPanelObj() override;

  TSectionList* FMasterList = nullptr;  // null in a print copy
  int SetWidth = 0, SetHeight = 0;
  bool IsCopy = false;
  bool ShowIt = false;
  // The control: from the document's host; null without a host. A print copy has no control
  // of its own (see OPanel).
  std::unique_ptr<ThvPanel> Panel;
  ThvPanel* OPanel = nullptr;           // print copy: the copied document's control
  // Print copy: the copied document's panel print handler.
  std::function<void(TPanelControl& Panel, TBitmap& Bitmap)> PanelPrintEvent;
  std::string PanelName, PanelType, PanelSrc;
  // The control's colour (what a print without a handler fills the placeholder with); the
  // host that changes the control's colour sets it too.
  TColor PanelColor = clWhite;

  void DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                 int AvailableHeight) override;
  std::unique_ptr<TFloatingObj> CreateCopy(TSectionList* AMasterList) const override;
  // Prints the panel at canvas coordinates.
  void Draw(TCanvas& Canvas, int X1, int Y1);
  // Whether the host wants the control shown (a print copy: as the copied control did).
  bool WantsVisible() const;

 protected:
  int NoSpec() const override { return 0; }

 private:
  void PrintThroughHandler(TCanvas& Canvas, int X1, int Y1);
  void PrintPlaceholder(TCanvas& Canvas, int X1, int Y1);

  TSectionList* FDocument = nullptr;  // the document, also in a print copy (its fonts)
  bool FCopyVisible = true;          // print copy: FVisible of the copied control
};

// The images and panels of a section, in position order; owned.
class TImageObjList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFloatingObj* operator[](int I) const { return Items[I].get(); }
  void Add(std::unique_ptr<TFloatingObj> Obj);
  // The first object at Posn, or null.
  TFloatingObj* FindImage(int Posn) const;
  // Height with vertical spacing and the alignment of the object at Posn; -1 when none.
  int GetHeightAt(int Posn, AlignmentType& AAlign, TFloatingObj*& FlObj) const;
  // Width, alignment and horizontal spacing of the object at Posn; -1 when none.
  int GetWidthAt(int Posn, AlignmentType& AAlign, int& HSpcL, int& HSpcR, TFloatingObj*& FlObj) const;
  // Characters from Posn to the next object at or after it; 99999999 when none.
  int GetImageCountAt(int Posn) const;
  // A character before position N was removed.
  void Decrement(int N);
  // Hit test over the pictures (document coordinates): the point inside the picture area, its
  // position and ISMAP flag, and its client-side map when it has one (UMap).
  bool PtInImage(int X, int Y, int& IX, int& IY, int& Posn, bool& AMap, bool& UMap, TMapItem*& MapItem,
                 TImageObj*& ImageObj) const;
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) const;
  // Print copies of T's objects, for the document AMasterList.
  void CopyFrom(TSectionList* AMasterList, const TImageObjList& T);
  std::vector<std::unique_ptr<TFloatingObj>> Items;

 private:
  // The picture under the point and the point inside it, or null.
  TImageObj* PictureAt(int X, int Y, int& IX, int& IY) const;
};

// Puts the font of ALT texts (Arial at 8 points on the document's screen) into the canvas.
void SelectAltFont(TSectionList* Document, TCanvas& Canvas);
// Draws S word-wrapped into the rectangle (ALT texts).
void WrapTextW(TCanvas& Canvas, int X1, int Y1, int X2, int Y2, const std::u16string& S);

}  // namespace engine
