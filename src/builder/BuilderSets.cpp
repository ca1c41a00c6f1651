/*
 * Holds the symbol sets that the builder's routines test the current symbol against. Each accessor
 * builds its set once, on its first call, as a function-local static, so every caller shares one
 * instance and may keep the returned reference. The end-tag sets for inline elements are derived
 * from their start sets by EndsOf rather than listed, so a start symbol added to a start set
 * brings its end symbol with it. The flow, heading, paragraph and list-item sets are close but
 * differ in a few members, and each difference decides which tags end that element instead of
 * being handed to DoCommonSy.
 */
#include "builder/BuilderSets.h"

#include "reader/ReaderTables.h"

namespace engine {

using enum Symb;

namespace {

// The inline elements that push a set under their tag name.
const SymbSet kInlineStarts{BSy,   ISy,    EmSy,   StrongSy, USy,     CiteSy, VarSy, SSy,    StrikeSy, TTSy,
                            CodeSy, KbdSy, SampSy, SpanSy,   LabelSy, SubSy,  SupSy, BigSy, SmallSy};

// Builds the set of end symbols for a set of start symbols by mapping each member through
// EndSymbFromSymb. It runs one pass over every symbol value, and only once for each static that
// uses it.
SymbSet EndsOf(const SymbSet& starts) {
  SymbSet ends;
  for (std::size_t i = 0; i < SymbCount; ++i) {
    // Each index below SymbCount is cast back to a Symb, so every symbol value is tested for
    // membership.
    const auto sy = static_cast<Symb>(i);
    if (starts.Contains(sy)) ends.Include(EndSymbFromSymb(sy));
  }
  return ends;
}

}  // namespace

// DoBody and DoLists pass any member not handled by their own switch to DoCommonSy, which throws
// logic_error for a symbol it has no case for. So every member here has to be either a case of
// DoCommonSy or an inline start or end symbol.
const SymbSet& FlowSymbols() {
  static const SymbSet set{
      BSy,      BEndSy,    ISy,       IEndSy,      BRSy,       HeadingSy,  HeadingEndSy, EmSy,      EmEndSy,
      StrongSy, StrongEndSy, USy,     UEndSy,      HRSy,       CiteSy,     VarSy,        CiteEndSy, VarEndSy,
      TTSy,     CodeSy,    KbdSy,     SampSy,      TTEndSy,    CodeEndSy,  KbdEndSy,     SampEndSy, PreSy,
      PreEndSy, ImageSy,   ASy,       AEndSy,      TextSy,     TableSy,    InputSy,      TextAreaSy,
      TextAreaEndSy, SelectSy, FontSy, FontEndSy,  BaseFontSy, SubSy,      SubEndSy,     SupSy,     SupEndSy,
      BigSy,    BigEndSy,  SmallSy,   SmallEndSy,  MapSy,      PageSy,     ScriptSy,     SSy,       SEndSy,
      StrikeSy, StrikeEndSy, PanelSy, NoBrSy,      NoBrEndSy,  WBRSy,      SpanSy,       SpanEndSy, LabelSy,
      LabelEndSy, ObjectSy, ObjectEndSy};
  return set;
}

// DoHeading hands these to DoCommonSy after it has handled PSy, DivSy and CommandSy itself.
// TableSy and PreSy are not members, so either one ends the heading.
const SymbSet& HeadingSymbols() {
  static const SymbSet set{
      BSy,       BEndSy,    ISy,        IEndSy,     BRSy,       EmSy,          EmEndSy,   StrongSy,   StrongEndSy,
      USy,       UEndSy,    HRSy,       CiteSy,     VarSy,      CiteEndSy,     VarEndSy,  TTSy,       CodeSy,
      KbdSy,     SampSy,    TTEndSy,    CodeEndSy,  KbdEndSy,   SampEndSy,     ImageSy,   ASy,        AEndSy,
      TextSy,    InputSy,   TextAreaSy, TextAreaEndSy, SelectSy, FontSy,       FontEndSy, BaseFontSy, SubSy,
      SubEndSy,  SupSy,     SupEndSy,   BigSy,      BigEndSy,   SmallSy,       SmallEndSy, ScriptSy,  ScriptEndSy,
      SSy,       SEndSy,    StrikeSy,   StrikeEndSy, PanelSy,   NoBrSy,        NoBrEndSy, WBRSy,      SpanSy,
      SpanEndSy, LabelSy,   LabelEndSy, ObjectSy,   ObjectEndSy};
  return set;
}

// DoP skips CommandSy and hands the other members to DoCommonSy. HRSy and TableSy are not members,
// so a rule or a table ends the paragraph, and DoP sets the bottom margin to zero when a TABLE is
// what ended it.
const SymbSet& ParagraphSymbols() {
  static const SymbSet set{
      BSy,       BEndSy,    ISy,        IEndSy,     BRSy,       EmSy,       EmEndSy,    StrongSy,   StrongEndSy,
      USy,       UEndSy,    CiteSy,     VarSy,      CiteEndSy,  VarEndSy,   TTSy,       CodeSy,     KbdSy,
      SampSy,    TTEndSy,   CodeEndSy,  KbdEndSy,   SampEndSy,  ImageSy,    ASy,        AEndSy,     CommandSy,
      TextSy,    InputSy,   TextAreaSy, TextAreaEndSy, SelectSy, FontSy,    FontEndSy,  BaseFontSy, SubSy,
      SubEndSy,  SupSy,     SupEndSy,   BigSy,      BigEndSy,   SmallSy,    SmallEndSy, MapSy,      PageSy,
      ScriptSy,  ScriptEndSy, SSy,      SEndSy,     StrikeSy,   StrikeEndSy, PanelSy,   NoBrSy,     NoBrEndSy,
      WBRSy,     SpanSy,    SpanEndSy,  LabelSy,    LabelEndSy, ObjectSy,   ObjectEndSy};
  return set;
}

// DoListItem uses this only in its default branch, after its switch has handled PSy, nested lists,
// the DIV-like blocks and TableSy.
const SymbSet& ListItemSymbols() {
  static const SymbSet set{
      BSy,       BEndSy,    ISy,        IEndSy,     BRSy,       HeadingSy,  EmSy,       EmEndSy,    StrongSy,
      StrongEndSy, USy,     UEndSy,     CiteSy,     VarSy,      CiteEndSy,  VarEndSy,   TTSy,       CodeSy,
      KbdSy,     SampSy,    TTEndSy,    CodeEndSy,  KbdEndSy,   SampEndSy,  ImageSy,    ASy,        AEndSy,
      TextSy,    InputSy,   TextAreaSy, TextAreaEndSy, SelectSy, FontSy,    FontEndSy,  BaseFontSy, SubSy,
      SubEndSy,  SupSy,     SupEndSy,   BigSy,      BigEndSy,   SmallSy,    SmallEndSy, MapSy,      PageSy,
      ScriptSy,  ScriptEndSy, SSy,      SEndSy,     StrikeSy,   StrikeEndSy, PanelSy,   NoBrSy,     NoBrEndSy,
      WBRSy,     SpanSy,    SpanEndSy,  LabelSy,    LabelEndSy, ObjectSy,   ObjectEndSy};
  return set;
}

// This set is the file-scope constant itself and is not a static built on first call.
const SymbSet& InlineStartSymbols() { return kInlineStarts; }

const SymbSet& InlineEndSymbols() {
  // Built on the first call from kInlineStarts, so it always matches that set member for member.
  static const SymbSet set = EndsOf(kInlineStarts);
  return set;
}

const SymbSet& TablePartSymbols() {
  static const SymbSet set{TableEndSy, TDSy,         TDEndSy, TRSy,  TREndSy,   THSy,
                           THEndSy,    CaptionSy,    CaptionEndSy,   ColSy, ColGroupSy};
  return set;
}

// Besides the table-part symbols, a P, an INPUT, a SELECT end tag or the end of the document also
// ends a SELECT's option list.
const SymbSet& OptionsEndSymbols() {
  static const SymbSet set{PSy,     EofSy,   TableEndSy, TDSy,         TDEndSy, TRSy,        TREndSy, THSy,
                           THEndSy, CaptionSy, CaptionEndSy, InputSy,  SelectEndSy, ColSy,   ColGroupSy};
  return set;
}

// IsFrameDocument answers false at the first of these, and FrameParse's head loop stops at the
// first of these.
const SymbSet& BodyContentSymbols() {
  static const SymbSet set{BodySy, PSy,       HeadingSy,    HRSy,  OLSy,    ULSy,     DirSy,  MenuSy,
                           DLSy,   AddressSy, BlockQuoteSy, PreSy, ImageSy, TableSy,  FormSy};
  return set;
}

const SymbSet& PreInlineStartSymbols() {
  // This set is kInlineStarts without TTSy, CodeSy, KbdSy and SampSy.
  static const SymbSet set{BSy,   ISy,   EmSy, StrongSy, USy,  CiteSy,   VarSy,  SubSy,
                           SupSy, BigSy, SmallSy, SSy,   StrikeSy, SpanSy, LabelSy};
  return set;
}

const SymbSet& PreInlineEndSymbols() {
  // Derived the same way as InlineEndSymbols, so it follows the start set above.
  static const SymbSet set = EndsOf(PreInlineStartSymbols());
  return set;
}

}  // namespace engine
