#pragma once
// Block boxes: an element with margins, borders, padding, a width and height, a background
// colour and image, a float or clear value, a positioning scheme with a z-index, and page-break
// properties; its content is a TBlockCell. And the special blocks: the body, list items with
// their markers, horizontal rules, page breaks.

#include <memory>
#include <string>
#include <vector>

#include "layout/LayoutTypes.h"
#include "layout/TCellBasic.h"
#include "layout/TSectionBase.h"
#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"
#include "styles/TMyFont.h"

namespace engine {

class TAttributeList;
class TBitmap;
class TImageObj;
class TProperties;
enum class Symb : unsigned char;

class TBlock : public TSectionBase {
 public:
  TBlock(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, TAttributeList* Attributes);
  TBlock(TSectionList* AMasterList, const TBlock& T);  // print copy
  ~TBlock() override;

  TMarginArray MargArray{};      // converted box: colours, margins, paddings, borders, sizes, offsets
  std::unique_ptr<TBlockCell> MyCell;
  int EmSize = 0, ExSize = 0;
  TColor FGColor = clBlack;
  BorderStyleType BorderStyle = BorderStyleType::bssNone;
  AlignmentType FloatLR = AlignmentType::ANone;  // ALeft, ARight or ANone
  ClearAttrType ClearAttr = ClearAttrType::clrNone;
  bool IsListBlock = false;
  PtPositionRec PRec{};          // background position
  PositionType Positioning = PositionType::posStatic;
  VisibilityType Visibility = VisibilityType::viInherit;
  bool BottomAuto = false;
  bool BreakBefore = false, BreakAfter = false, KeepIntact = false;
  bool DisplayNone = false;
  bool HideOverflow = false;
  JustifyType Justify = JustifyType::Left;
  bool Converted = false;
  TVMarginArray MargArrayO{};    // the specified values before conversion
  TCellBasic* OwnerCell = nullptr;
  std::u16string TagClass;       // tag + "." + class
  int NewWidth = 0;
  int ClearAddon = 0;
  int Indent = 0;
  bool NeedDoImageStuff = false;
  std::unique_ptr<TImageObj> BGImage;
  std::unique_ptr<TBitmap> TiledImage, TiledMask, FullBG;
  int TopP = 0, LeftP = 0;
  std::vector<TSectionBase*> DrawList;  // content in painting order
  bool NoMask = false;
  int ClientContentBot = 0;
  std::u16string BlockTitle;
  TRect MyRect;                  // border box at the last paint (canvas coordinates)
  IndentManager* RefIMgr = nullptr;

  void CollapseMargins();
  void DrawBlock(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int Y, int XRef, int YRef);
  void DrawTheList(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int XRef, int YRef);
  void DrawSort();

  // --- Overrides of the base ---
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TBlock"; }
  void CopyToClipboard() override;
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
  GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                      TFormControlObj*& FormControl, std::string& ATitle) override;
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) override;
  int FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) override;
  int FindString(int From, const std::u16string& ToFind, bool MatchCase) override;
  int FindStringR(int From, const std::u16string& ToFind, bool MatchCase) override;
  int FindSourcePos(int DocPos) override;
  int FindDocPos(int SourcePos, bool Prev) override;
  bool CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) override;
  bool GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  void AddSectionsToList() override;

  // --- Virtual operations after those of the base, in slot order ---
  virtual void DrawBlockBorder(TCanvas& Canvas, const TRect& ORect, const TRect& IRect);
  virtual int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount);
};

// The document body.
class TBodyBlock : public TBlock {
 public:
  using TBlock::TBlock;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TBodyBlock"; }
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
};

enum class ListTypeType { None, Ordered, Unordered, Definition, liAlone };

// A list item with its marker.
class TBlockLI : public TBlock {
 public:
  TBlockLI(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, Symb Sy, bool APlain,
           char16_t IndexType, int AListNumb, int ListLevel, TAttributeList* Attributes);
  TBlockLI(TSectionList* AMasterList, const TBlockLI& T);
  ~TBlockLI() override;

  ListTypeType ListType = ListTypeType::None;
  int ListNumb = 0;
  ListBulletType ListStyleType = ListBulletType::lbBlank;
  TMyFont ListFont;
  std::unique_ptr<TImageObj> Image;  // list-style-image
  int FirstLineHt = 0;               // baseline of the first line (document Y)

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TBlockLI"; }
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
};

// The rule drawn by a horizontal-rule block.
class THorzLine : public TSectionBase {
 public:
  THorzLine(TSectionList* AMasterList, TAttributeList* L, TProperties& Prop);
  THorzLine(TSectionList* AMasterList, const THorzLine& T);

  int VSize = 2;
  TColor Color = clNone;
  JustifyType Align = JustifyType::Centered;
  bool NoShade = false;
  bool BkGnd = false;
  int Width = 0;
  int Indent = 0;

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "THorzLine"; }
  void CopyToClipboard() override;
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
};

class THRBlock : public TBlock {
 public:
  using TBlock::TBlock;
  JustifyType Align = JustifyType::Centered;
  THorzLine* MyHRule = nullptr;  // in MyCell

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "THRBlock"; }
  int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) override;
};

// A forced page break.
class TPage : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TPage"; }
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;
};

// Paints a box border: the ring between ORect and IRect, each side in its colour and style.
void DrawBorder(TCanvas& Canvas, TRect ORect, TRect IRect, const TColor (&C)[4], const BorderStyleType (&S)[4],
                TColor BGround, bool Print);
// 3-D rectangles of tables and form controls.
void RaisedRect(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, bool Raised, int W);
void RaisedRectColor(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, TColor Light,
                     TColor Dark, bool Raised, int W);

}  // namespace engine
