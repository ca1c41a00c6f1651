/*
 * Holds the parallel tag and attribute tables and answers look-ups in both directions. Names go to
 * symbols through a TNameHash built on first call over the upper-case names. Symbols go back to
 * names through TSymbIndex, a reverse index built once from the start and end tables. An index
 * into ResWords is the shared key: ResSy[i] and, for i below MaxEndRes, EndResSy[i] belong to the
 * same tag.
 */
#include "reader/ReaderTables.h"

#include "reader/NameHash.h"

#include <algorithm>
#include <cctype>

namespace engine {

using enum Symb;

std::string_view SymbName(Symb sy) {
  // The macro list expands into the names in enum order, and the static_assert stops the build if
  // the list and the enum count differ. A value out of range gives "?".
  static constexpr std::string_view Names[] = {
#define VELLORIN_SYMB_NAME(name) #name,
      VELLORIN_SYMB_LIST(VELLORIN_SYMB_NAME)
#undef VELLORIN_SYMB_NAME
  };
  static_assert(std::size(Names) == SymbCount);
  auto i = static_cast<std::size_t>(sy);
  return i < SymbCount ? Names[i] : std::string_view("?");
}

// ResWords[i] pairs with ResSy[i]. Names are upper case because FindResWord compares exactly.
const std::array<std::string_view, MaxRes> ResWords = {
    "HTML", "TITLE", "BODY", "HEAD", "B", "I", "H", "EM", "STRONG", "U",
    "CITE", "VAR", "TT", "CODE", "KBD", "SAMP", "OL", "UL", "DIR", "MENU",
    "DL", "A", "ADDRESS", "BLOCKQUOTE", "PRE", "CENTER", "TABLE", "TD", "TH", "CAPTION",
    "FORM", "TEXTAREA", "SELECT", "OPTION", "FONT", "SUB", "SUP", "BIG", "SMALL", "P",
    "MAP", "FRAMESET", "NOFRAMES", "SCRIPT", "DIV", "S", "STRIKE", "TR", "NOBR", "STYLE",
    "SPAN", "COLGROUP", "LABEL", "THEAD", "TBODY", "TFOOT", "OBJECT", "LI", "BR", "HR",
    "DD", "DT", "IMG", "BASE", "BUTTON", "INPUT", "SELECTED", "BASEFONT", "AREA", "FRAME",
    "PAGE", "BGSOUND", "WRAP", "META", "PANEL", "WBR", "LINK", "COL", "PARAM", "READONLY"};

const std::array<Symb, MaxRes> ResSy = {
    HtmlSy, TitleSy, BodySy, HeadSy, BSy, ISy, HeadingSy, EmSy, StrongSy, USy,
    CiteSy, VarSy, TTSy, CodeSy, KbdSy, SampSy, OLSy, ULSy, DirSy, MenuSy,
    DLSy, ASy, AddressSy, BlockQuoteSy, PreSy, CenterSy, TableSy, TDSy, THSy, CaptionSy,
    FormSy, TextAreaSy, SelectSy, OptionSy, FontSy, SubSy, SupSy, BigSy, SmallSy, PSy,
    MapSy, FrameSetSy, NoFramesSy, ScriptSy, DivSy, SSy, StrikeSy, TRSy, NoBrSy, StyleSy,
    SpanSy, ColGroupSy, LabelSy, THeadSy, TBodySy, TFootSy, ObjectSy, LISy, BRSy, HRSy,
    DDSy, DTSy, ImageSy, BaseSy, ButtonSy, InputSy, SelectedSy, BaseFontSy, AreaSy, FrameSy,
    PageSy, BGSoundSy, WrapSy, MetaSy, PanelSy, WBRSy, LinkSy, ColSy, ParamSy, ReadOnlySy};

// Parallel to the first 57 ResWords, ending at OBJECT; LI onwards have no end symbol.
const std::array<Symb, MaxEndRes> EndResSy = {
    HtmlEndSy, TitleEndSy, BodyEndSy, HeadEndSy, BEndSy, IEndSy, HeadingEndSy, EmEndSy, StrongEndSy, UEndSy,
    CiteEndSy, VarEndSy, TTEndSy, CodeEndSy, KbdEndSy, SampEndSy, OLEndSy, ULEndSy, DirEndSy, MenuEndSy,
    DLEndSy, AEndSy, AddressEndSy, BlockQuoteEndSy, PreEndSy, CenterEndSy, TableEndSy, TDEndSy, THEndSy, CaptionEndSy,
    FormEndSy, TextAreaEndSy, SelectEndSy, OptionEndSy, FontEndSy, SubEndSy, SupEndSy, BigEndSy, SmallEndSy, PEndSy,
    MapEndSy, FrameSetEndSy, NoFramesEndSy, ScriptEndSy, DivEndSy, SEndSy, StrikeEndSy, TREndSy, NoBrEndSy, StyleEndSy,
    SpanEndSy, ColGroupEndSy, LabelEndSy, THeadEndSy, TBodyEndSy, TFootEndSy, ObjectEndSy};

// "VALUE" stands at 17 and 29. Both map to ValueSy, and the hash keeps index 17.
const std::array<std::string_view, MaxAttr> Attrib = {
    "HREF", "NAME", "SRC", "ALT", "ALIGN", "TEXT", "BGCOLOR", "LINK", "BACKGROUND", "COLSPAN",
    "ROWSPAN", "BORDER", "CELLPADDING", "CELLSPACING", "VALIGN", "WIDTH", "START", "VALUE", "TYPE", "CHECKBOX",
    "RADIO", "METHOD", "ACTION", "CHECKED", "SIZE", "MAXLENGTH", "COLS", "ROWS", "MULTIPLE", "VALUE",
    "SELECTED", "FACE", "COLOR", "TRANSP", "CLEAR", "ISMAP", "BORDERCOLOR", "USEMAP", "SHAPE", "COORDS",
    "NOHREF", "HEIGHT", "PLAIN", "TARGET", "NORESIZE", "SCROLLING", "HSPACE", "LANGUAGE", "FRAMEBORDER", "MARGINWIDTH",
    "MARGINHEIGHT", "LOOP", "ONCLICK", "WRAP", "NOSHADE", "HTTP-EQUIV", "CONTENT", "ENCTYPE", "VLINK", "OLINK",
    "ACTIVE", "VSPACE", "CLASS", "ID", "STYLE", "REL", "REV", "NOWRAP", "BORDERCOLORLIGHT", "BORDERCOLORDARK",
    "CHARSET", "RATIO", "TITLE", "ONFOCUS", "ONBLUR", "ONCHANGE", "SPAN", "TABINDEX", "BGPROPERTIES", "DISABLED",
    "TOPMARGIN", "LEFTMARGIN", "LABEL", "READONLY"};

const std::array<Symb, MaxAttr> AttribSym = {
    HRefSy, NameSy, SrcSy, AltSy, AlignSy, TextSy, BGColorSy, LinkSy, BackgroundSy, ColSpanSy,
    RowSpanSy, BorderSy, CellPaddingSy, CellSpacingSy, VAlignSy, WidthSy, StartSy, ValueSy, TypeSy, CheckBoxSy,
    RadioSy, MethodSy, ActionSy, CheckedSy, SizeSy, MaxLengthSy, ColsSy, RowsSy, MultipleSy, ValueSy,
    SelectedSy, FaceSy, ColorSy, TranspSy, ClearSy, IsMapSy, BorderColorSy, UseMapSy, ShapeSy, CoordsSy,
    NoHRefSy, HeightSy, PlainSy, TargetSy, NoResizeSy, ScrollingSy, HSpaceSy, LanguageSy, FrameBorderSy, MarginWidthSy,
    MarginHeightSy, LoopSy, OnClickSy, WrapSy, NoShadeSy, HttpEqSy, ContentSy, EncTypeSy, VLinkSy, OLinkSy,
    ActiveSy, VSpaceSy, ClassSy, IDSy, StyleSy, RelSy, RevSy, NoWrapSy, BorderColorLightSy, BorderColorDarkSy,
    CharsetSy, RatioSy, TitleSy, OnFocusSy, OnBlurSy, OnChangeSy, SpanSy, TabIndexSy, BGPropertiesSy, DisabledSy,
    TopMarginSy, LeftMarginSy, LabelSy, ReadOnlySy};

namespace {

// Start and end symbols back to their table index, built once.
struct TSymbIndex {
  std::array<short, SymbCount> Start;
  std::array<short, SymbCount> End;
  // Filling from the top down lets a lower index overwrite a higher one, so a symbol listed twice
  // resolves to its first entry. Symbols absent from a table stay -1 in it.
  TSymbIndex() {
    Start.fill(-1);
    End.fill(-1);
    for (int i = MaxRes - 1; i >= 0; --i) Start[static_cast<std::size_t>(ResSy[i])] = static_cast<short>(i);
    for (int i = MaxEndRes - 1; i >= 0; --i) End[static_cast<std::size_t>(EndResSy[i])] = static_cast<short>(i);
  }
};

const TSymbIndex& SymbIndex() {
  // Function-local static: built on the first symbol-to-name call and shared after that.
  static const TSymbIndex index;
  return index;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

int FindResWord(std::string_view upperName) {
  // The comparison is exact, so "html" gives -1 and callers upper-case first. "H" at index 6 gives
  // HeadingSy.
  static const TNameHash index(ResWords, [](std::string_view n) { return n; });
  return index.Find(upperName);
}

Symb FindAttribSym(std::string_view upperName) {
  static const TNameHash index(Attrib, [](std::string_view n) { return n; });
  int i = index.Find(upperName);
  // An unknown name such as "ONLOAD" gives OtherAttribute instead of failing.
  return i >= 0 ? AttribSym[i] : OtherAttribute;
}

std::string SymbToStr(Symb sy) {
  int i = SymbIndex().Start[static_cast<std::size_t>(sy)];
  // HeadingSy gives "h". A symbol that starts no tag gives an empty string.
  return i >= 0 ? Lower(ResWords[i]) : std::string();
}

std::string EndSymbToStr(Symb sy) {
  int i = SymbIndex().End[static_cast<std::size_t>(sy)];
  // End indexes share ResWords, so TableEndSy at 26 gives "table".
  return i >= 0 ? Lower(ResWords[i]) : std::string();
}

Symb EndSymbFromSymb(Symb sy) {
  int i = SymbIndex().Start[static_cast<std::size_t>(sy)];
  // Tags at index MaxEndRes or above (BRSy at 58) and symbols that start no tag give HtmlSy.
  // TableSy at 26 gives TableEndSy.
  return i >= 0 && i < MaxEndRes ? EndResSy[i] : HtmlSy;
}

}  // namespace engine
