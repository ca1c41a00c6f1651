#pragma once
// Block boxes: an element with margins, borders, padding, a width and height, a background
// colour and image, a float or clear value, a positioning scheme with a z-index, and page-break
// properties; its content is a TBlockCell. And the special blocks: the body, list items with
// their markers, horizontal rules, page breaks.

#include <memory>
#include <string>
#include <vector>

#include "layout/Borders.h"
#include "layout/LayoutTypes.h"
#include "layout/TCellBasic.h"
#include "layout/TOptionalText.h"
#include "layout/TSectionBase.h"
#include "layout/TSharedBox.h"
#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"
#include "styles/TMyFont.h"

namespace engine {

class TAttributeList;
class TBitmap;
class TGraphic;
class TImageObj;
class TLayoutDump;
class TProperties;
enum class Symb : unsigned char;

// What a block is built as: its creation differs for the body (the document takes its
// background) and for the shells of tables (their margins are collapsed by the table block,
// and a caption wrapper has no background image of its own).
enum class TBlockKind { Plain, Body, Table, TableAndCaption };

class TBlock : public TSectionBase {
 public:
  // A block for the element whose properties are Prop, in the content list AnOwnerCell.
  TBlock(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, TAttributeList* Attributes,
         TBlockKind Kind = TBlockKind::Plain);
  TBlock(TSectionList* AMasterList, const TBlock& T);  // print copy
  ~TBlock() override;

  TMarginArray MargArray{};      // converted box: colours, margins, paddings, borders, sizes, offsets
  std::unique_ptr<TBlockCell> MyCell;
  int EmSize = 0, ExSize = 0;
  TColor FGColor = clBlack;
  BorderStyleType BorderStyle = BorderStyleType::bssNone;
  AlignmentType FloatLR = AlignmentType::ANone;  // ALeft, ARight or ANone
  ClearAttrType ClearAttr = ClearAttrType::clrNone;
  PtPositionRec PRec{};          // background position
  PositionType Positioning = PositionType::posStatic;
  VisibilityType Visibility = VisibilityType::viInherit;
  bool BottomAuto = false;
  bool BreakBefore = false, BreakAfter = false, KeepIntact = false;
  bool DisplayNone = false;
  bool HideOverflow = false;
  bool IsListBlock = false;
  bool Converted = false;
  JustifyType Justify = JustifyType::Left;
  TSharedBox MargArrayO;         // the specified values before conversion (Edit to change)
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
  TOptionalText BlockTitle;
  TRect MyRect;                  // border box at the last paint (canvas coordinates)
  IndentManager* RefIMgr = nullptr;
  // Painting far from the clip: what the last layout lets a paint touch, in document Y (the
  // block and everything in it), and whether a float or positioned block inside may paint
  // elsewhere. MyRectYOff is the scroll offset MyRect was taken at.
  int PaintTop = 0, PaintBot = 0;
  bool PaintMoves = true;
  int MyRectYOff = 0;
  // For a long DrawList: the highest PaintBot of DrawList[0..i] and the lowest PaintTop of
  // DrawList[i..], so that a paint finds the items near its clip by bisection. Made only for
  // a long list (a document has a block for every list item).
  struct TPaintIndex {
    std::vector<int> PaintBotUpTo, PaintTopFrom;
  };
  std::unique_ptr<TPaintIndex> PaintIndex;

  // Collapses the top margin with the bottom margin of the block above it (run at creation).
  void CollapseMargins();
  // Background, content and border at X (the content's X less Indent) and document Y.
  void DrawBlock(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int Y, int XRef, int YRef);
  // The content in painting order.
  void DrawTheList(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int XRef, int YRef);
  // Orders the content for painting: negative z-indexes first, then z 0, then positive.
  void DrawSort();
  // Finds PaintTop, PaintBot and PaintMoves after a layout.
  void FindPaintExtent();
  // Builds the tiled background for a padding box IW x IH.
  void DoImageStuff(int IW, int IH);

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
  // The block's line with " tag=NAME", then its content one level deeper.
  void Dump(TLayoutDump& D) const override;

  // --- Virtual operations after those of the base, in slot order ---
  // The border between the border box ORect and the padding box IRect (canvas coordinates).
  virtual void DrawBlockBorder(TCanvas& Canvas, const TRect& ORect, const TRect& IRect);
  // The content width for the available width AWidth; AutoCount is the number of automatic
  // values among width, margin-left and margin-right. Automatic margins are resolved in
  // MargArray.
  virtual int FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount);

 protected:
  // The space above the block that clears the floats named by ClearAttr.
  int ClearSpace(const IndentManager& IMgr, int Y) const;
  // The offsets of relative and absolute positioning for a layout at AWidth.
  void FindPositionOffsets(int AWidth, int AutoCount);
  // Left X of the content box relative to the layout's X.
  int FindIndent(const IndentManager& IMgr, int X, int YClear, int AWidth) const;
  // Where the content ends: the content's bottom, the given height, the floats of an
  // absolutely positioned block.
  int FindClientContentBot(int CellBot) const;
  // Takes the block out of the flow (floats, absolute positioning) or lets floats hang below.
  int FinishFlow(IndentManager& IMgr, int X, int Y);
  // The page-break rules of a printed block; true when the block is not to be drawn.
  bool PrintBreaks(const TRect& ARect);
  // Lays out and checks the background image.
  void LayoutBackgroundImage(TCanvas& Canvas);
  // The background colour of the padding box (none when printing without backgrounds).
  TColor PaintedBackground() const;
  // Paints the tiles of the background image into the visible part of the padding box.
  void DrawBackgroundImage(TCanvas& Canvas, const TRect& ARect, const TRect& PaddingBox);
  // The content's minimum and maximum width, measured once a layout cycle (every time where
  // FKeepContentWidths is false).
  void ContentWidths(TCanvas& Canvas, int& Min, int& Max);
  // The horizontal extras: margin + border + padding on the left and on the right.
  int LeftExtras() const;
  int RightExtras() const;
  // True when a background or marker picture could not be obtained (it shows the error
  // picture, or nothing): such a picture is dropped.
  static bool ImageBroken(const TImageObj& Image);

  TBlockKind FKind = TBlockKind::Plain;
  // False where the content's widths depend on more than the content (a table block's grid
  // on the width the block gives it): those are measured on every call.
  bool FKeepContentWidths = true;

 private:
  std::unique_ptr<IndentManager> FAbsIMgr;
  // The content's minimum and maximum width in the layout cycle Cycle. NB: every enclosing
  // block asks for them again; measuring anew each time costs the depth of the nesting times
  // the size of the content.
  struct TContentWidths {
    int Cycle = -1, Min = 0, Max = 0;
  } FContentWidths;  // the content's indent manager when absolutely positioned
};

// The document body.
// Its background image and colour become the document's; it is never positioned.
class TBodyBlock : public TBlock {
 public:
  TBodyBlock(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, TAttributeList* Attributes);
  TBodyBlock(TSectionList* AMasterList, const TBodyBlock& T);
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
  int FirstLineHt = 0;               // baseline of the first line (document Y); 0: no line

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TBlockLI"; }
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override;

 private:
  void DrawMarker(TCanvas& Canvas, int X, int Baseline);
};

// The text of a list marker without its "." (empty for bullets and for no marker): decimal,
// letters a, b, ... z, aa, ab, ... (upper case likewise) and roman numerals from 1 to 3999;
// numbers that letters or roman numerals cannot show (below 1, roman above 3999) as decimals.
std::u16string ListMarkerText(ListBulletType Style, int Number);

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

 private:
  int FLayoutX = 0;  // the X of the last layout (Indent is where the rule started then)
};

// A horizontal rule: a block holding one THorzLine.
class THRBlock : public TBlock {
 public:
  using TBlock::TBlock;
  THRBlock(TSectionList* AMasterList, const THRBlock& T);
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

}  // namespace engine
