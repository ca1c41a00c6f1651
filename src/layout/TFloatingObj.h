#pragma once
// The objects behind the ImgPan characters of text sections: pictures (IMG elements, the
// picture of an image input, list-style and background images) and embedded panels (PANEL and
// OBJECT elements), with their size, alignment, spacing, ALT text and last drawn place.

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

class TAttributeList;
class TBitmap;
class TCanvas;
class TCellBasic;
class TFontObj;
class TFormControlObj;
class TGraphic;
class TMapItem;
class TProperties;
class TSectionList;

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

  void ProcessProperties(TProperties& Prop);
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
  std::string MapName;                // upper-cased, without a leading "#"
  TFormControlObj* MyFormControl = nullptr;  // the image input this picture belongs to
  TCellBasic* MyCell = nullptr;
  bool Missing = false;

  void DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                 int AvailableHeight) override;
  std::unique_ptr<TFloatingObj> CreateCopy(TSectionList* AMasterList) const override;
  // Draws at canvas X with the line's top and baseline in document coordinates.
  void Draw(TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO);
  void DoDraw(TCanvas& Canvas, int XX, int Y, TGraphic* ddImage, TBitmap* ddMask);
  TBitmap* GetBitmap();
  void SetHover(HoverType Value);
  // A picture that arrived after the document was laid out (or replaces the current one).
  void InsertImage(const std::u16string& UName, TGraphic* AnImage, TBitmap* AMask);
  void ReplaceImage(const std::string& NewImage);

 private:
  std::unique_ptr<TGraphic> FOwnGif;  // a GIF copied from the cache for this picture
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
  std::unique_ptr<ThvPanel> Panel;
  ThvPanel* OPanel = nullptr;           // print copy: the copied document's control
  std::function<void(TPanelControl& Panel, TBitmap& Bitmap)> PanelPrintEvent;
  std::string PanelName, PanelType, PanelSrc;

  void DrawLogic(TSectionList* SectionList, TCanvas& Canvas, TFontObj* FO, int AvailableWidth,
                 int AvailableHeight) override;
  std::unique_ptr<TFloatingObj> CreateCopy(TSectionList* AMasterList) const override;
  // Prints the panel at canvas coordinates.
  void Draw(TCanvas& Canvas, int X1, int Y1);
};

// The images and panels of a section, in position order; owned.
class TImageObjList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFloatingObj* operator[](int I) const { return Items[I].get(); }
  void Add(std::unique_ptr<TFloatingObj> Obj);
  TFloatingObj* FindImage(int Posn) const;
  int GetHeightAt(int Posn, AlignmentType& AAlign, TFloatingObj*& FlObj) const;
  int GetWidthAt(int Posn, AlignmentType& AAlign, int& HSpcL, int& HSpcR, TFloatingObj*& FlObj) const;
  int GetImageCountAt(int Posn) const;
  void Decrement(int N);
  bool PtInImage(int X, int Y, int& IX, int& IY, int& Posn, bool& AMap, bool& UMap, TMapItem*& MapItem,
                 TImageObj*& ImageObj) const;
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) const;
  void CopyFrom(TSectionList* AMasterList, const TImageObjList& T);
  std::vector<std::unique_ptr<TFloatingObj>> Items;
};

// Draws S word-wrapped into the rectangle (ALT texts).
void WrapTextW(TCanvas& Canvas, int X1, int Y1, int X2, int Y2, const std::u16string& S);

}  // namespace engine
