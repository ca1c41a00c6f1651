#pragma once
// Text sections: one run of inline content (a paragraph, or any stretch of flow content between
// two block boundaries) with its font runs, links, images, panels and form controls. The builder
// feeds a section characters and objects in source order and closes it with ProcessText; layout
// (DrawLogic) breaks it into lines around the floats of the indent manager; drawing, hit testing,
// find, copy and the position conversions work on the lines the last layout left.
//
// Positions inside a section are 0-based indexes into its buffer; Lines[i].Start is an index.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/LayoutTypes.h"
#include "layout/TFloatingObj.h"
#include "layout/TOptionalText.h"
#include "layout/TSectionBase.h"
#include "platform/Types.h"
#include "reader/TUrlTarget.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"
#include "styles/TMyFont.h"

namespace engine {

class TAttributeList;
class TCellBasic;
class TLayoutDump;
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
  int FirstX = 0;
  std::unique_ptr<std::vector<BorderRec>> BorderList;  // inline borders crossing the line
  bool FirstDraw = false; // not drawn yet since inline borders were registered
  bool Shy = false;       // ends at a soft hyphen: a "-" is drawn after it
};

// The link of a font run, held only by the runs of a link (a document has a run for every
// change of font, and few of them are links). Reading a run without one sees an empty target;
// Edit makes one. Copies share the target (the runs a change of font makes inside one link)
// until one of them is edited.
class TRunLink {
 public:
  TRunLink() = default;
  TRunLink(const TRunLink& other) = default;
  TRunLink& operator=(const TRunLink& other) = default;
  TRunLink& operator=(const TUrlTarget& target);
  const TUrlTarget& operator*() const;
  const TUrlTarget* operator->() const { return &**this; }
  TUrlTarget& Edit();
  // The target as every run sharing it sees it: for a change that holds for all the runs of
  // the link (where the link ends).
  TUrlTarget& EditShared();
  // No link.
  void Clear() { FTarget.reset(); }

 private:
  // Shared by the runs copied from one another; single-threaded, as the whole document.
  std::shared_ptr<TUrlTarget> FTarget;
};

// One font run of a section.
class TFontObj {
 public:
  TFontObj(TSection* ASection, const TMyFont& F, int Position);
  TFontObj(TSection* ASection, const TFontObj& T);  // print copy
  ~TFontObj();

  // NB: in an order that leaves no padding between the fields: a document holds one run for
  // every change of font.
  TSection* Section = nullptr;
  TOptionalText Title;        // few elements carry a title
  TMyFont TheFont;
  // A link's four fonts; shared by the runs of links that look alike (never changed once made).
  std::shared_ptr<const TFontInfoArray> FIArray;
  TRunLink UrlTarget;         // empty URL: no link
  std::unique_ptr<TControl> TabControl;  // focus holder giving the link a tab stop
  int FYValue = 0;            // document Y of the line holding the link
  int Pos = 0;                // index of the run's first character
  int FontHeight = 0;         // tmHeight + external leading
  int tmHeight = 0;
  int tmMaxCharWidth = 0;
  int Overhang = 0;           // tmHeight div 10 for italic fonts
  int Descent = 0;
  AlignmentType SScript = AlignmentType::ANone;  // ANone, ASub or ASuper
  bool FVisited = false;
  bool FHover = false;
  bool Active = false;        // the link has the keyboard focus

  // Reads the metrics of TheFont into the fields above.
  void FontChanged();
  void GetHeight(int& Height, int& ADescent) const;
  // Takes the font a font description asks for (a link's state fonts).
  void ConvertFont(const ThtFontInfo& FI);
  void ReplaceFont(const TMyFont& F);
  // The link's visited and hover states; the run takes the font of the new state.
  void SetVisited(bool Value);
  void SetHover(bool Value);
  // Sets the hover state of this run and of its neighbours in List that belong to the same link.
  void SetAllHovers(std::vector<TFontObj*>& List, bool Value);
  std::string GetURL() const;
  // The link's line is at document Y (kept by the run that holds the link's tab stop).
  void AssignY(int Y);
  // Gives the link a tab stop: a 1 x 1 focus holder on the host's paint panel, unless an
  // earlier run of the same link has one. A positive TabIndex enters it in the tab order.
  void CreateTabControl(int TabIndex);
  // Connects the tab stop's focus and key handlers to this run.
  void BindTabControl();
  bool HasLink() const { return !UrlTarget->URL.empty(); }

 private:
  void ApplyLinkState();
  // Sets Active on this run and the following runs of the same link.
  void SetActiveRuns(bool Value);
};

class TFontList {
 public:
  int Count() const { return static_cast<int>(Items.size()); }
  TFontObj* operator[](int I) const { return Items[I].get(); }
  TFontObj* Add(std::unique_ptr<TFontObj> F);
  // The font of the last run starting at or before Posn.
  const TMyFont& GetFontAt(int Posn, int& OHang) const;
  TFontObj* GetFontObjAt(int Posn, int& Index) const;
  TFontObj* GetFontObjAt(int Posn) const;
  // Characters from Posn to the next run (or to Leng in the last run).
  int GetFontCountAt(int Posn, int Leng) const;
  // A character at position N was removed: runs after it move one to the left; a run left
  // with no characters gives way to the run after it.
  void Decrement(int N, TSectionList* ParentSectionList);
  // Characters were removed: a run at P moves to P - RemovedBefore[P] (the count of removed
  // characters before P), as Decrement once per removed character would move it.
  void Renumber(const std::vector<int>& RemovedBefore, TSectionList* ParentSectionList);
  std::vector<std::unique_ptr<TFontObj>> Items;

 private:
  // Run I starts where run I + 1 starts: it is discarded, its tab stop passing on.
  void MergeIntoNext(int I, TSectionList* ParentSectionList);
};

class TFormControlList;
class TFormControlObj;

// The form controls of a section (not owned), held only by the sections that have some: reading
// a section without any sees an empty list; Edit makes one.
class TSectionControls {
 public:
  TSectionControls();
  TSectionControls(const TSectionControls& other);
  TSectionControls& operator=(const TSectionControls&) = delete;
  ~TSectionControls();
  const TFormControlList& operator*() const;
  const TFormControlList* operator->() const { return &**this; }
  TFormControlList& Edit();

 private:
  std::unique_ptr<TFormControlList> FList;
};

// Where layout put an object of the section (document coordinates of its box, spacing not
// included), for the layout dump.
struct TObjectPlace {
  int Pos = 0;
  int X = 0, Y = 0;
};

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
  TSectionControls FormControls;  // not owning the controls
  std::vector<IndexObj> SIndexList;
  std::vector<LineRec> Lines;
  JustifyType Justify = JustifyType::Left;
  ClearAttrType ClearAttr = ClearAttrType::clrNone;
  int LineHeight = -1;           // demanded by line-height; negative: normal
  int DrawWidth = 0;
  bool AnchorName = false;       // carries a named anchor: kept even when empty
  bool BreakWord = false;
  int StoredMin = 0, StoredMax = 0;
  int FirstLineIndent = 0;
  int FLPercent = 0;

  // --- Building ---
  // The builder's property stack (text transforms, small caps) and no-break state; set by the
  // builder for the section it fills. Without them text is taken as it comes, breakable.
  TPropStack* BuildStack = nullptr;
  const bool* BuildNoBreak = nullptr;

  // A break is allowed after the last character (WBR).
  void AddOpBrk();
  // A new font run from here on (or the font of a run that has no characters yet).
  void ChangeFont(TProperties& Prop);
  // A new font run that starts a link (Sy = HRefSy) or ends one.
  void HRef(Symb Sy, TSectionList* List, TUrlTarget* AnURL, TAttributeList* Attributes, TProperties& Prop);
  TImageObj* AddImage(TAttributeList* L, TCellBasic* ACell, int Index);
  TPanelObj* AddPanel(TAttributeList* L, TCellBasic* ACell, int Index);
  // A panel for an OBJECT element, not yet in the text (AddPanel1 enters it).
  std::unique_ptr<TPanelObj> CreatePanel(TAttributeList* L, TCellBasic* ACell);
  void AddPanel1(std::unique_ptr<TPanelObj> PO, int Index);
  // Enters a form control at the end of the text: an FmCtl character with the control in
  // FormControls; NoBreak makes the character's break flag "n" (the two halves of a file
  // input). The forms library decides the kind of control from the element and calls this.
  void AddFormControlChar(TFormControlObj* Control, int Index, bool NoBreak);
  // Before the section is discarded: its links leave the document's link list and tab order,
  // its id leaves the id list.
  void CheckFree();

  // --- Virtual operations after those of the base, in slot order ---
  virtual void AddChar(char16_t C, int Index);
  virtual void AddTokenObj(const TokenObj& T);
  // Closes the section: collapses spaces, removes soft hyphens, ends it with a space.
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
  // "line", "image" and "control" lines of the laid-out section.
  void Dump(TLayoutDump& D) const override;

  // --- Measuring (Start and N count characters of the buffer) ---
  // Width of N characters from Start with the overhang of italic runs; RemoveSpaces drops
  // trailing spaces and line breaks first. Leaves the last font in the canvas.
  int FindTextWidth(TCanvas& Canvas, int Start, int N, bool RemoveSpaces);
  // The same without removing spaces, the overhang subtracted.
  int FindTextWidthA(TCanvas& Canvas, int Start, int N);
  // Characters from Start (at most Max) that fit in Width, for hit testing.
  int FindCountThatFits(TCanvas& Canvas, int Width, int Start, int Max);
  // Characters from Start (at most Max) that fit on the line at Y, placing the floats met at
  // its start in IMgr; floats met later go to NxImages. ImgHt: height of the floats placed.
  int FindCountThatFits1(TCanvas& Canvas, int Start, int Max, int X, int Y, IndentManager& IMgr, int& ImgHt,
                         std::vector<TFloatingObj*>& NxImages);

  // The object or control at a character position, or null.
  TFloatingObj* ObjectAt(int Posn) const;
  TFormControlObj* ControlAt(int Posn) const;
  // Index of the first object (control) at or after a character position; Count() when none.
  // The lists are in position order, so a line finds its own without walking the others.
  int FirstObjectFrom(int Posn) const;
  int FirstControlFrom(int Posn) const;
  // The places layout gave the section's objects (layout dump).
  const std::vector<TObjectPlace>& ObjectPlaces() const;

 protected:
  void Finish();
  // Appends a space at the end (ProcessText), keeping the font of the text before it.
  void AppendClosingSpace(int SourcePos, char Flag);
  bool IsPreformatted() const;

 private:
  struct TLineState;
  struct TDrawState;

  // Building.
  void AppendText(const std::u16string& Text);
  void AppendSmallCaps(const std::u16string& Text);
  TFontObj* StartRun(TProperties& Prop, bool CopyLink);
  void TakeLinkFonts(TFontObj& Run, TProperties& Prop);
  void DropLink(TFontObj& Run);
  // Removes the characters marked in Gone (none before First), moving every position after
  // them.
  void RemoveMarked(const std::vector<unsigned char>& Gone, int First);

  // Measuring.
  // End of the text run that starts at I: the next font change, object, control or line
  // break, and at most Limit.
  int TextRunEnd(int I, int Limit) const;
  const std::vector<int>& Placeholders() const;
  // Characters of the text run [I, RunEnd) that fit in Width, and their width.
  int FitRun(TCanvas& Canvas, int I, int RunEnd, int Width, int& Extent);
  int ObjectWidth(int Posn) const;  // with spacing; floats and line breaks 0
  void SelectRunFont(TCanvas& Canvas, const TFontObj& F) const;
  // Width of the first N characters of the text run [I, RunEnd) as drawn in one piece.
  int RunPrefixWidth(TCanvas& Canvas, int I, int RunEnd, int N);
  // The advances of [I, End) (one text run) as the canvas measures them, from the section's
  // store, measuring the whole run first if need be; null when they cannot come from there
  // (another canvas, justification on, a run the canvas shapes as a whole).
  const std::uint8_t* StoredAdvances(TCanvas& Canvas, int I, int End);
  void MeasureRunAt(TCanvas& Canvas, int I);
  // A layout with Canvas begins: advances stored for another canvas are dropped.
  void MeasureWith(TCanvas& Canvas);
  // The text or a font changed: the stored advances no longer hold.
  void DropAdvances();
  // Width of N characters from Start as drawn (no overhang); the text runs are measured up to
  // Limit (the line's end), so that a word cut by N measures as it is drawn.
  int DrawnWidth(TCanvas& Canvas, int Start, int N, int Limit);
  int SumWidths(TCanvas& Canvas, int Start, int End, int Limit, int OverhangSign);
  // The cluster (or object) at Posn on the line [LineStart, LineEnd): its width and units.
  int ClusterAt(TCanvas& Canvas, int Posn, int LineStart, int LineEnd, int& Units);
  int HyphenWidth(TCanvas& Canvas, int Posn);
  // The first-line indent applied to a width measured from the section's start.
  int IndentedWidth(int W) const;

  // Layout.
  // Takes the lines of the last layout again, placed at Y, when nothing they depend on
  // changed; false when the section must be laid out anew. Left and Right are the span's sides
  // at Y relative to the section's X; AccumImgBot as LayOutLines leaves it.
  bool LayOutAsBefore(IndentManager& IMgr, int Left, int Right, int Y, int AWidth, int& MaxWidth, int& AccumImgBot);
  // Keeps what LayOutAsBefore compares, when the layout just made can be taken again.
  void KeepLayout(IndentManager& IMgr, int Left, int Right, int Y, int AWidth, int MaxWidth);
  int ClearSpace(IndentManager& IMgr, int Y) const;
  void LayOutLines(TCanvas& Canvas, TLineState& S);
  void AddSpacerLine(TLineState& S, int Height);
  int LineLength(TCanvas& Canvas, TLineState& S, int N);
  bool IsBreakPoint(int P) const;
  void CompleteLine(TCanvas& Canvas, TLineState& S, int NN, int ImgHt);
  void LineExtents(TLineState& S, int End, bool NoChar, int& DHt, int& Desc, int& SB, int& SA);
  void PlaceLineObjects(TCanvas& Canvas, const LineRec& LR, int X, int LineTop);
  bool NewLineRecFirstDraw() const;

  // Drawing.
  void DrawLine(TCanvas& Canvas, TDrawState& D, LineRec& LR);
  void CollectInlineBorders(LineRec& LR);
  void DrawTheText(TCanvas& Canvas, TDrawState& D, LineRec& LR, bool Paint);
  int DrawPiece(TCanvas& Canvas, TDrawState& D, LineRec& LR, int Pos, int N, int CPx, TFontObj& FO, bool Inverted,
                bool EndsLine, bool Pre, bool Paint);
  int DrawObjectAt(TCanvas& Canvas, TDrawState& D, LineRec& LR, int Pos, int CPx, TFontObj& FO, bool& OnlyFloats,
                   bool Paint);
  void DrawCaret(TCanvas& Canvas, int X, int Baseline, const TFontObj& FO);
  void DrawTheBorder(TCanvas& Canvas, const BorderRec& BR, int XOff, int YOff, bool Print);
  void SetLineJustification(TCanvas& Canvas, const LineRec& LR) const;
  // Tops of a control and of a picture's box in their line (document coordinates); Yb is the
  // bottom of the line's text, TextTop its top.
  static int ControlTop(const LineRec& LR, int Yb, const TFormControlObj& C);
  static int ImageTop(const LineRec& LR, int TextTop, const TFloatingObj& Obj, const TFontObj& FO);

  // Positions.
  int LineOf(int Index) const;

  // Made by the first object placed: most sections have none.
  class TPlaceList {
   public:
    void clear() { FList.reset(); }
    void push_back(const TObjectPlace& P) {
      if (!FList) FList = std::make_unique<std::vector<TObjectPlace>>();
      FList->push_back(P);
    }
    const TObjectPlace* begin() const { return FList ? FList->data() : nullptr; }
    const TObjectPlace* end() const { return FList ? FList->data() + FList->size() : nullptr; }
    const std::vector<TObjectPlace>* List() const { return FList.get(); }

   private:
    std::unique_ptr<std::vector<TObjectPlace>> FList;
  } FPlaces;
  // Positions of the ImgPan, FmCtl and BrkCh characters; made again when the text changed
  // (FPlaceholdersLen -1).
  mutable std::vector<int> FPlaceholders;
  mutable int FPlaceholdersLen = -1;
  // The last hit-test fit: (start, width, max) -> count; cleared when a font changes.
  struct {
    bool Valid = false;
    int Start = 0, Width = 0, Max = 0, Result = 0;
  } FFitCache;

  // Advances stored per character, one byte each (kAdvUnknown: not measured yet; kAdvNone:
  // measured through the canvas each time), so that a run is measured once for fitting its
  // lines, for the section's widths and for layouts at other widths. FAdvLen is the Len they
  // were made for; FAdvCanvas the canvas that measured them (compared, never used).
  std::unique_ptr<std::uint8_t[]> FAdv;
  const TCanvas* FAdvCanvas = nullptr;
  int FAdvLen = -1;
  // The last layout as far as a layout again depends on it (a table lays its cells out twice
  // at the same widths): the span's sides relative to X, the width given, the settings of the
  // section and the widest line found. Valid while the stored advances are (the text, the fonts
  // and the canvas stay), for a section without objects or controls that met no float.
  struct {
    int Left = 0, Right = 0, Width = 0, MaxWidth = 0;
    int FirstLineIndent = 0, LineHeight = 0;
    JustifyType Justify = JustifyType::Left;
    bool Valid = false;
    bool BreakWord = false;
  } FLastLayout;

  friend class TFontObj;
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
// font does not exceed Width (a count that ends on a cluster boundary), and that width; 0 when
// Width <= 0 or Max <= 0.
int FitText(TCanvas& Canvas, const char16_t* Text, int Max, int Width, int& Extent);
// The drawn width of the first N characters of Text in the canvas's font.
int GetXExtent(TCanvas& Canvas, const char16_t* Text, int N);

}  // namespace engine
