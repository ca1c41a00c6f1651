#pragma once
// Text sections: one run of inline content (a paragraph, or any stretch of flow content between
// two block boundaries) with its font runs, links, images, panels and form controls. The builder
// feeds a section characters and objects in source order and closes it with ProcessText; layout
// (DrawLogic) breaks it into lines around the floats of the indent manager; drawing, hit testing,
// find, copy and the position conversions work on the lines the last layout left.
//
// Positions inside a section are 0-based indexes into its buffer; Lines[i].Start is an index.

#include <memory>
#include <string>
#include <vector>

#include "layout/LayoutTypes.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionBase.h"
#include "platform/Types.h"
#include "reader/TUrlTarget.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"
#include "styles/TMyFont.h"

namespace engine {

class TAttributeList;
class TCellBasic;
class TControl;
class TFloatingObj;
class TImageObj;
class TPanelObj;
class TPropStack;
class TProperties;
class TSection;
class TokenObj;
enum class Symb : unsigned char;

// One run of consecutive source positions: character Pos of the section came from Index.
struct IndexObj {
  int Pos = 0;
  int Index = 0;
};

// An inline border piece on one line.
struct BorderRec {
  int BStart = 0, BEnd = 0;           // character indexes where the piece begins and ends
  bool OpenStart = false, OpenEnd = false;  // the element began earlier / ends on a later line
  TRect BRect;                        // document coordinates of the text the border surrounds
  TMarginArray MargArray{};
};

// One laid-out line.
struct LineRec {
  int Start = 0;          // index of the line's first character
  int SpaceBefore = 0, SpaceAfter = 0;
  int LineHt = 0;         // text height (largest font height)
  int LineImgHt = 0;      // height with the images and floats that begin on the line
  int Ln = 0;             // characters on the line (0 for a spacer line)
  int Descent = 0;
  int LineIndent = 0;     // start of the text relative to the section's X
  int DrawXX = 0;         // X where the line was last drawn (hit testing)
  int DrawWidth = 0;      // width between the left indent and the right side at the line's Y
  int DrawY = 0;          // document Y of the top of the text area at the last paint
  int Spaces = 0;         // spaces over which Extra is spread (full justification)
  int Extra = 0;
  std::unique_ptr<std::vector<BorderRec>> BorderList;  // inline borders crossing the line
  bool FirstDraw = false; // not drawn yet since inline borders were registered
  int FirstX = 0;
  bool Shy = false;       // ends at a soft hyphen: a "-" is drawn after it
};

// One font run of a section.
class TFontObj {
 public:
  TFontObj(TSection* ASection, const TMyFont& F, int Position);
  TFontObj(TSection* ASection, const TFontObj& T);  // print copy
  ~TFontObj();

  TSection* Section = nullptr;
  bool FVisited = false;
  bool FHover = false;
  std::u16string Title;
  int FYValue = 0;            // document Y of the line holding the link
  bool Active = false;        // the link has the keyboard focus
  int Pos = 0;                // index of the run's first character
  TMyFont TheFont;
  std::unique_ptr<TFontInfoArray> FIArray;  // a link's four fonts
  int FontHeight = 0;         // tmHeight + external leading
  int tmHeight = 0;
  int tmMaxCharWidth = 0;
  int Overhang = 0;           // tmHeight div 10 for italic fonts
  int Descent = 0;
  AlignmentType SScript = AlignmentType::ANone;  // ANone, ASub or ASuper
  TUrlTarget UrlTarget;       // empty URL: no link
  std::unique_ptr<TControl> TabControl;  // focus holder giving the link a tab stop

  void FontChanged();
  void GetHeight(int& Height, int& ADescent) const;
  void ConvertFont(const ThtFontInfo& FI);
  void ReplaceFont(const TMyFont& F);
  void SetVisited(bool Value);
  void SetHover(bool Value);
  void SetAllHovers(std::vector<TFontObj*>& List, bool Value);
  std::string GetURL() const;
  void AssignY(int Y);
  void CreateTabControl(int TabIndex);
};

class TFontList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFontObj* operator[](int I) const { return Items[I].get(); }
  TFontObj* Add(std::unique_ptr<TFontObj> F);
  // The font of the last run starting at or before Posn.
  const TMyFont& GetFontAt(int Posn, int& OHang) const;
  TFontObj* GetFontObjAt(int Posn, int& Index) const;
  // Characters from Posn to the next run (or to Leng in the last run).
  int GetFontCountAt(int Posn, int Leng) const;
  // A character before position N was removed.
  void Decrement(int N, TSectionList* ParentSectionList);
  std::vector<std::unique_ptr<TFontObj>> Items;
};

class TFormControlList;

class TSection : public TSectionBase {
 public:
  TSection(TSectionList* AMasterList, TAttributeList* L, TProperties& Prop, TUrlTarget* AnURL, TCellBasic* ACell,
           bool FirstItem);
  TSection(TSectionList* AMasterList, const TSection& T);  // print copy
  ~TSection() override;

  int SectionNumber = 0;
  int ThisCycle = 0;
  std::u16string BuffS;          // the text; Buff of the classic design is BuffS.data()
  std::string Brk;               // break flags, one per character plus a trailing 'y'
  std::vector<int> XP;           // while building: the source position of every character
  TFontList Fonts;
  TImageObjList Images;
  std::unique_ptr<TFormControlList> FormControls;  // not owning the controls
  std::vector<IndexObj> SIndexList;
  std::vector<LineRec> Lines;
  JustifyType Justify = JustifyType::Left;
  ClearAttrType ClearAttr = ClearAttrType::clrNone;
  int LineHeight = -1;           // demanded by line-height; negative: normal
  int DrawWidth = 0;
  bool AnchorName = false;       // carries a named anchor: kept even when empty
  int StoredMin = 0, StoredMax = 0;
  int FirstLineIndent = 0;
  int FLPercent = 0;
  bool BreakWord = false;

  // --- Building ---
  // The builder's property stack (text transforms, small caps) and no-break state; set by the
  // builder for the section it fills.
  TPropStack* BuildStack = nullptr;
  const bool* BuildNoBreak = nullptr;

  void AddOpBrk();
  void ChangeFont(TProperties& Prop);
  void HRef(Symb Sy, TSectionList* List, TUrlTarget* AnURL, TAttributeList* Attributes, TProperties& Prop);
  TImageObj* AddImage(TAttributeList* L, TCellBasic* ACell, int Index);
  TPanelObj* AddPanel(TAttributeList* L, TCellBasic* ACell, int Index);
  std::unique_ptr<TPanelObj> CreatePanel(TAttributeList* L, TCellBasic* ACell);
  void AddPanel1(std::unique_ptr<TPanelObj> PO, int Index);
  // Enters a form control at the end of the text: an FmCtl character with the control in
  // FormControls; NoBreak makes the character's break flag "n" (the two halves of a file
  // input). The forms library decides the kind of control from the element and calls this.
  void AddFormControlChar(TFormControlObj* Control, int Index, bool NoBreak);
  void CheckFree();

  // --- Virtual operations after those of the base, in slot order ---
  virtual void AddChar(char16_t C, int Index);
  virtual void AddTokenObj(const TokenObj& T);
  virtual void ProcessText(int TagIndex);

  // --- Layout, drawing, positions (overrides) ---
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TSection"; }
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

  // --- Measuring ---
  int FindTextWidth(TCanvas& Canvas, int Start, int N, bool RemoveSpaces);
  int FindTextWidthA(TCanvas& Canvas, int Start, int N);
  int FindCountThatFits(TCanvas& Canvas, int Width, int Start, int Max);
  int FindCountThatFits1(TCanvas& Canvas, int Start, int Max, int X, int Y, IndentManager& IMgr, int& ImgHt,
                         std::vector<TFloatingObj*>& NxImages);

 protected:
  void Finish();
};

// Preformatted text: no collapsing of spaces and no wrapping unless BreakWord is set.
class TPreFormated : public TSection {
 public:
  using TSection::TSection;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const override;
  const char* ClassName() const override { return "TPreFormated"; }
  void ProcessText(int TagIndex) override;
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
};

// The largest count N <= Max of leading characters of Text whose drawn width in the canvas's
// font does not exceed Width, and that width.
int FitText(TCanvas& Canvas, const char16_t* Text, int Max, int Width, int& Extent);
// The drawn width of the first N characters of Text in the canvas's font.
int GetXExtent(TCanvas& Canvas, const char16_t* Text, int N);

}  // namespace engine
