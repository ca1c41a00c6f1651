#pragma once
// The computed style of one element: sixty loosely typed property values, the element's
// identity, its character set, em and ex sizes, and for links the fonts of the four states.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/DocContext.h"
#include "platform/Types.h"
#include "reader/Charsets.h"
#include "reader/ReaderHost.h"
#include "styles/PropValue.h"
#include "styles/StyleSinks.h"
#include "styles/StyleTypes.h"
#include "styles/TContextualRules.h"
#include "styles/TMyFont.h"

namespace engine {

class TAncestorFilter;
class TPropStack;
class TRuleProps;
class TStyleList;

inline constexpr int EASTEUROPE_CHARSET = 238;

// Also the sink of a STYLE attribute's declarations (ParsePropertyStr), and the set the
// reader's attribute list hands out for a STYLE attribute (TPropertiesBase).
class TProperties : public TPropertyNameSink, public TPropertiesBase {
 public:
  // Every slot empty except the box group (MarginTop..LeftPos, IntNull) and ZIndex (0); the
  // set belongs to the document of context (its screen, colour depth, default font size).
  explicit TProperties(TDocContext& context);
  ~TProperties() override;
  TProperties(const TProperties&) = delete;
  TProperties& operator=(const TProperties&) = delete;

  TDocContext& Context() const { return *FContext; }

  std::unique_ptr<TMyFont> TheFont;        // built by GetFont, dropped when inherited values change
  bool InLink = false;                     // inside a link: FIArray holds the link-state fonts
  std::u16string DefFontname;              // the font when no listed family resolves
  std::u16string PropTag, PropClass, PropID, PropPseudo, PropTitle;
  // The element's STYLE attribute, a copy of the set the reader handed over: the reader frees
  // its own at the next STYLE attribute, and a set may be combined again after that (an
  // element closed out of order re-derives the sets above it).
  std::unique_ptr<TProperties> PropStyle;
  TColor FontBG = clNone;                  // colour behind the text of this element
  int Charset = DEFAULT_CHARSET;           // font character set
  int CodePage = CP_ACP;                   // code page of the text
  int EmSize = 0;
  int ExSize = 0;                          // always EmSize div 2
  TPropArray Props;
  std::array<bool, PropCount> Originals{}; // set by the element itself, not inherited
  std::unique_ptr<TFontInfoArray> FIArray; // link fonts; none outside links
  int ID = 0;                              // serial number of the set

  // The sixty values only.
  void Copy(const TProperties& source);
  // The values, character set and default font of source, as the document's base set.
  void CopyDefault(const TProperties& source);
  // The values a new element tag takes from the set below it.
  void Inherit(std::u16string_view tag, const TProperties& source);
  // Re-derives the inherited values after the set below, source, changed; i is this set's
  // index on stack.
  void Update(TPropStack& stack, const TProperties& source, int i);
  // A value from a presentational attribute; ignored when the element set it already.
  void Assign(const TPropValue& item, PropIndices index);
  // A value from a style declaration, stored in the property's form.
  void AddPropertyByIndex(PropIndices index, std::u16string_view propValue);
  // As AddPropertyByIndex for a property name; unknown names are ignored.
  void AddPropertyByName(std::u16string_view propName, std::u16string_view propValue);
  // The parser's byte form, in the set's code page.
  void AddPropertyByName(std::string_view propName, std::string_view propValue) override;
  // Applies the matching rules of the stack's style list (and aProp, the STYLE attribute,
  // of which the set keeps a copy) to this set, which stands on stack, and records the
  // element's identity. Contextual rules are matched against the sets below it on stack.
  void Combine(TPropStack& stack, std::u16string_view tag, std::u16string_view aClass, std::u16string_view anID,
               std::u16string_view pseudo, std::u16string_view aTitle, const TProperties* aProp);
  // Merges the values a rule or a STYLE attribute sets, marking them as the element's own.
  void Merge(const TRuleProps& source);
  void Merge(const TProperties& source);

  // The font character set and the code page of the text; CharsetIso8859_2 (31) gives
  // Eastern European fonts and code page 28592.
  void AssignCharSet(int cs);
  void AssignUTF8();

  // A new font for this element (the caller owns it), built once per set.
  std::unique_ptr<TMyFont> GetFont();
  // The same font without a copy: valid until the set's inherited values change.
  const TMyFont& Font();
  void GetFontInfo(TFontInfoArray& afi) const;
  void GetSingleFontInfo(ThtFontInfo& font) const;
  // The link fonts of the four states for the set at index i of stack.
  void CalcLinkFontInfo(TPropStack& stack, int i);
  // The element's own background colour goes behind its text.
  void SetFontBG();
  // The box group, side border styles as BorderStyleType ordinals.
  void GetVMarginArray(TVMarginArray& mArray) const;

  bool GetBackgroundImage(std::u16string& image) const;
  void GetBackgroundPos(int emSize, int exSize, PtPositionRec& p) const;
  bool GetVertAlign(AlignmentType& align) const;
  bool IsOverflowHidden() const;
  bool GetFloat(AlignmentType& align) const;
  // Reports a clear once: the value is emptied when read.
  bool GetClear(ClearAttrType& clr);
  ListBulletType GetListStyleType() const;
  std::u16string GetListStyleImage() const;
  PositionType GetPosition() const;
  VisibilityType GetVisibility() const;
  int GetZIndex() const;
  bool DisplayNone() const;
  bool Collapse() const;
  // Line height in pixels for a font of newHeight; -1 when not given.
  int GetLineHeight(int newHeight) const;
  // First-line indent in pixels, or in percent when pc comes back true.
  int GetTextIndent(bool& pc) const;
  TextTransformType GetTextTransform() const;
  std::u16string GetFontVariant() const;
  void GetPageBreaks(bool& before, bool& after, bool& intact) const;
  TColor GetBackgroundColor() const;
  TColor GetOriginalForegroundColor() const;
  BorderStyleType GetBorderStyle() const;
  bool BorderStyleNotBlank() const;

 private:
  void SetCreatedState(int index);
  void UpdateLinkFonts(PropIndices index, const TPropValue& value);
  // The element being combined: its identity and where it stands.
  struct TElement {
    const TPropStack& Stack;
    int StackIndex;  // -1: not on the stack (its ancestors are then the whole stack)
    std::u16string_view Tag, Class, ID, Pseudo;
  };
  void CombineX(const TStyleList* styles, const TElement& e, const TProperties* aProp);
  void MergeContextual(std::span<const TContextualRules::TRule> rules, const TElement& e);
  static bool AncestorsFit(const TContextualRules::TRule& rule, const TElement& e, const TAncestorFilter& ancestors);
  void MergeValue(int index, const TPropValue& value);

  TDocContext* FContext;  // borrowed: the document's
};

// Converts a box (from GetVMarginArray) to pixels; AutoCount counts "auto" horizontal
// margins and an automatic width. The top and bottom margins (ConvVertMargins) and border
// widths of other than string or integer values keep M's values. NB: the side styles decide
// the border widths; bStyle, the box's own style, is not consulted.
void ConvMargArray(const TDocContext& context, const TVMarginArray& vm, int baseWidth, int baseHeight, int emSize,
                   int exSize, BorderStyleType bStyle, int& autoCount, TMarginArray& m);
// The top and bottom margins; an automatic paragraph margin becomes ParagraphSpace.
void ConvVertMargins(const TDocContext& context, const TVMarginArray& vm, int baseHeight, int emSize, int exSize,
                     TMarginArray& m, bool& topAuto, bool& bottomAuto);
// The four paddings of a cell: pixels, a negated percentage, or -1 when not given.
void ConvMargArrayForCellPadding(const TDocContext& context, const TVMarginArray& vm, int emSize, int exSize,
                                 TMarginArray& m);
// Margins, border widths, width and height of an inline box.
void ConvInlineMargArray(const TDocContext& context, const TVMarginArray& vm, int baseWidth, int baseHeight,
                         int emSize, int exSize, TMarginArray& m);

}  // namespace engine
