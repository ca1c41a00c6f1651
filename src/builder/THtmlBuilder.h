#pragma once
// The document builder: turns the reader's symbols into the layout items of one document - text
// sections, blocks, list items, rules, page breaks, images, panels, form controls, image maps
// and tables - and reads the document head (title, base, META, LINK, style sheets).
//
// It is a recursive-descent builder without a tree: each routine starts with the symbol of
// its element current, creates that element's items, pushes its property set, hands the
// content to the routines of inner elements, and returns with the first symbol it did not use
// still current. An element ends at its own end tag or at a symbol it cannot contain (the
// dispatch sets of BuilderSets.h).
//
// One builder object holds everything one document read needs (the reader, the property
// stack, the open section, the open form, ...), so that several documents can be built one
// after the other or side by side. ParseHTMLString and ParseTextString below are the entry
// points the viewer calls.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "builder/TBuilderHost.h"
#include "reader/THtmlReader.h"
#include "styles/StyleParserHooks.h"
#include "styles/TPropStack.h"

namespace engine {

class TBlock;
class TBodyBlock;
class TDocContext;
class TFrameSetBase;
class TFrameViewerBase;
class TCellBasic;
class TFormControlObj;
class TPreFormated;
class TSection;
class TSectionList;
class TTextAreaFormControlObj;
class TListBoxFormControlObj;
class ThtmlForm;
class TUrlTarget;

// Point sizes of FONT sizes 1..7 (index 0..6) for a default size of 12 points, for normal and
// for preformatted text.
inline constexpr std::array<double, 7> FontConvBase = {8.0, 10.0, 12.0, 14.0, 18.0, 24.0, 36.0};
inline constexpr std::array<double, 7> PreFontConvBase = {7.0, 8.0, 10.0, 12.0, 15.0, 20.0, 30.0};

struct TFontSizes {
  std::array<double, 7> FontConv = FontConvBase;
  std::array<double, 7> PreFontConv = PreFontConvBase;
};
// The FONT sizes for a default size of Size points.
TFontSizes InitializeFontSizes(double Size);

// What a read leaves for the viewer besides the document: the head's title, base address and
// base target.
struct THeadInfo {
  std::string Title, Base, BaseTarget;
};

class THtmlBuilder {
 public:
  // Builds into ADocument (borrowed), on behalf of AHost (borrowed; may be null: no viewer,
  // no OBJECT handler, no linked sheets through it).
  THtmlBuilder(TSectionList& ADocument, TBuilderHost* AHost);
  // A builder without a document, for the frameset routines (FrameParse.h).
  explicit THtmlBuilder(TDocContext& AContext);
  ~THtmlBuilder();
  THtmlBuilder(const THtmlBuilder&) = delete;
  THtmlBuilder& operator=(const THtmlBuilder&) = delete;

  // Builds the HTML document S into the (empty) document. An error while building ends the
  // read with EParseError carrying the first error's message; what was built stays.
  void ParseHTMLString(std::string S, TIncludeType AIncludeEvent = {}, TSoundType ASoundEvent = {},
                       TMetaType AMetaEvent = {}, TLinkType ALinkEvent = {});
  // Builds plain text S as one preformatted block.
  void ParseTextString(std::string S);

  // The frameset routines (FrameParse.h).
  bool IsFrameDocument(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S);
  void FrameParse(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, LoadStyleType ALoadStyle,
                  const std::string& FName, const std::string& S, TMetaType AMetaEvent);

  // The head's values after a read.
  const std::string& Title() const { return FTitle; }
  const std::string& Base() const { return FBase; }
  const std::string& BaseTarget() const { return FBaseTarget; }
  THeadInfo Head() const { return {FTitle, FBase, FBaseTarget}; }

  // --- Limits on hostile documents ---
  // Documents with more links than this get no tab stops for their links.
  static constexpr int MaxTabbedLinks = 400;
  // Tables nest at most this deep; deeper TABLE tags are ignored.
  static constexpr int MaxTableLevel = 10;
  // Block elements (lists, items, DIV, BLOCKQUOTE, FORM, headings, paragraphs, PRE, tables)
  // nest at most this deep; deeper start tags are ignored, so that building, layout and
  // painting recurse a bounded number of levels.
  static constexpr int MaxBlockDepth = 64;
  // Inline elements (B, FONT, SPAN, A, ...) open inside each other push no more sets once
  // the property stack holds this many, so that one element's set stays cheap to make.
  static constexpr int MaxPropDepth = 1000;

 private:
  friend class TTableBuilder;
  friend class THeadBuilder;

  // --- Starting and ending a read ---
  void ParseInit(std::string S);
  void CountLinks();
  void ParseDone();

  // --- The routines, each entered with its element's symbol current ---
  void DoBody(const SymbSet& TermSet);
  void DoBodyElement();
  void DoCommonSy();
  void DoInlineStart();
  void DoInlineEnd();
  void ChangeTheFont(Symb Sy, bool Pre);
  void DoAnchor(bool InPre);
  void DoAEnd();
  void DoHeading();
  void DoRule();
  void DoBr(const SymbSet& TermSet);
  void DoP(const SymbSet& TermSet);
  void DoLists(Symb Sym, const SymbSet& TermSet);
  void DoListItem(Symb BlockType, Symb Sym, int LineCount, char16_t Index, bool Plain, const SymbSet& TermSet);
  void DoDivEtc(Symb Sym, const SymbSet& TermSet);
  void DoImageOrPanel();
  TFormControlObj* AddControl(Symb Which);
  void DoInputOrSelect(bool InPre);
  void DoTextAreaElement();
  void DoTextArea(TTextAreaFormControlObj* TxtArea);
  void GetOptions(TListBoxFormControlObj* Select);
  void DoMap();
  void DoScript(const TScriptHandler& AScript);
  struct TRewind {
    unsigned char C = 0;
    std::size_t N = 0;
    int IX = 0;
    bool InMain = false;  // read from the document itself (not from include text)
  };
  bool DoObjectTag(TRewind& Rewind);
  void DoSound();
  void DoText();
  void DoPreSy();
  void DoPage();
  void DoTable();

  // --- Frameset documents ---
  bool StartFrameText(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S, bool ConvertJis);
  void EndFrameText();
  void DoFrameSet(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, const std::string& FName);
  void SkipNoFrames();

  // --- Head elements ---
  void DoTitle();
  void DoBase();
  void DoMeta(bool SenderIsViewer);
  void DoStyleLink();
  bool LinkIsForScreen() const;
  void DoStyleElement();
  bool FetchStyleSheet(std::string& Url, std::string& Buffer, std::string& BasePath);
  char SLGet();

  // --- Helpers ---
  // The element's property set, with the class, id, title and style of the current tag.
  void PushElement(const std::string& Tag, std::u16string_view Pseudo = {});
  void PushPlain(std::u16string_view Tag);
  void PopAProp(const std::string& Tag);
  // An inline element's set: pushed only while the stack has room (MaxPropDepth).
  bool PushInline(const std::string& Tag, std::u16string_view Pseudo = {});
  void InlineBorderStart();
  void ChangeSectionFont();
  std::unique_ptr<TSection> NewSection(TAttributeList* L, TUrlTarget* AnURL, bool FirstItem);
  std::unique_ptr<TSection> NewPreFormated(bool FirstItem);
  void CloseSection();
  void OpenSection();
  bool SectionHasContent() const;
  // A new block (or a descendant), added to SectionList and entered.
  template <class TBlockKind, class... TArgs>
  TBlockKind* EnterBlock(TArgs&&... Args);
  void LeaveBlock(TBlock* Block);
  std::string FindAlignment();
  void CheckForAlign();
  std::string AttrValue(Symb Which) const;
  bool HasAttr(Symb Which) const;
  TProperties& Top() const;

  // Counts the block routines entered (MaxBlockDepth).
  class TDepthGuard {
   public:
    explicit TDepthGuard(THtmlBuilder& b) : FB(b) { ++FB.FBlockDepth; }
    ~TDepthGuard() { --FB.FBlockDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

   private:
    THtmlBuilder& FB;
  };
  bool BlockDepthExceeded() const { return FBlockDepth >= MaxBlockDepth; }

  // --- State ---
  TSectionList* MasterList;       // the document being built; borrowed
  TBuilderHost* CallingObject;    // the viewer; borrowed, may be null
  TPropStack PropStack;
  TStyleParserServices FStyleServices;
  THtmlReader R;                  // reads the document: R.Sy, R.Next() ...
  TCellBasic* SectionList = nullptr;
  std::unique_ptr<TSection> Section;
  TBodyBlock* BodyBlock = nullptr;
  std::unique_ptr<TUrlTarget> CurrentUrlTarget;
  bool InHref = false;
  int BaseFontSize = 3;
  bool NoBreak = false;
  int ListLevel = 0;
  int TableLevel = 0;
  ThtmlForm* CurrentForm = nullptr;
  std::string FTitle, FBase, FBaseTarget;
  TSoundType SoundEvent;
  TMetaType MetaEvent;
  TLinkType LinkEvent;
  TFontSizes FFontSizes;
  int FBlockDepth = 0;
  // A linked style sheet being read (SLGet).
  std::string SLS;
  std::size_t SLI = 0;
};

// The entry points as the viewer calls them: one builder per read.
THeadInfo ParseHTMLString(std::string S, TSectionList& ASectionList, TBuilderHost* AHost,
                          TIncludeType AIncludeEvent = {}, TSoundType ASoundEvent = {}, TMetaType AMetaEvent = {},
                          TLinkType ALinkEvent = {});
void ParseTextString(std::string S, TSectionList& ASectionList, TBuilderHost* AHost);

}  // namespace engine
