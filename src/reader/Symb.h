/*
 * Defines the reader's symbol enumeration from one X-macro list, so each symbol's ordinal is its
 * place in that list, and a fixed-size bit set over those symbols. Each list entry becomes one
 * enumerator of a one-byte enum. SymbCount is counted through EolSy and checked at compile time.
 * SymbSet keeps one bit per ordinal. Its operators build new sets by union, difference and
 * intersection and leave both operands unchanged.
 */
#pragma once
// The reader's single symbol enumeration: tags, end tags, attribute names and token kinds
// share it, so an attribute and a tag of the same name share a symbol (TITLE, STYLE, ...).

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace engine {

// Every symbol in declared order; the order is part of the interface (ordinals are stable).
#define VELLORIN_SYMB_LIST(X) \
  X(HtmlSy) X(TitleSy) X(BodySy) X(HeadSy) X(PSy) X(PEndSy) \
  X(BSy) X(BEndSy) X(ISy) X(IEndSy) X(HtmlEndSy) X(TitleEndSy) \
  X(BodyEndSy) X(HeadEndSy) X(BRSy) X(HeadingSy) X(HeadingEndSy) X(EmSy) \
  X(EmEndSy) X(StrongSy) X(StrongEndSy) X(USy) X(UEndSy) X(HRSy) \
  X(CiteSy) X(VarSy) X(CiteEndSy) X(VarEndSy) X(BaseSy) X(TTSy) \
  X(CodeSy) X(KbdSy) X(SampSy) X(TTEndSy) X(CodeEndSy) X(KbdEndSy) \
  X(SampEndSy) X(OLSy) X(OLEndSy) X(LISy) X(ULSy) X(ULEndSy) \
  X(DirSy) X(DirEndSy) X(MenuSy) X(MenuEndSy) X(DLSy) X(DLEndSy) \
  X(DDSy) X(DTSy) X(AddressSy) X(AddressEndSy) X(BlockQuoteSy) X(BlockQuoteEndSy) \
  X(PreSy) X(PreEndSy) X(ImageSy) X(CenterSy) X(CenterEndSy) X(OtherAttribute) \
  X(ASy) X(AEndSy) X(HRefSy) X(NameSy) X(SrcSy) X(AltSy) \
  X(AlignSy) X(OtherChar) X(OtherSy) X(CommandSy) X(TextSy) X(EofSy) \
  X(LinkSy) X(BGColorSy) X(BackgroundSy) X(TableSy) X(TableEndSy) X(TDSy) \
  X(TDEndSy) X(TRSy) X(TREndSy) X(THSy) X(THEndSy) X(ColSpanSy) \
  X(RowSpanSy) X(BorderSy) X(CellPaddingSy) X(CellSpacingSy) X(VAlignSy) X(WidthSy) \
  X(CaptionSy) X(CaptionEndSy) X(StartSy) X(ButtonSy) X(InputSy) X(ValueSy) \
  X(TypeSy) X(CheckBoxSy) X(RadioSy) X(FormSy) X(FormEndSy) X(MethodSy) \
  X(ActionSy) X(CheckedSy) X(SizeSy) X(MaxLengthSy) X(TextAreaSy) X(TextAreaEndSy) \
  X(ColsSy) X(RowsSy) X(SelectSy) X(SelectEndSy) X(OptionSy) X(OptionEndSy) \
  X(SelectedSy) X(MultipleSy) X(FontSy) X(FontEndSy) X(ColorSy) X(FaceSy) \
  X(BaseFontSy) X(TranspSy) X(SubSy) X(SubEndSy) X(SupSy) X(SupEndSy) \
  X(ClearSy) X(IsMapSy) X(BigSy) X(BigEndSy) X(SmallSy) X(SmallEndSy) \
  X(BorderColorSy) X(MapSy) X(MapEndSy) X(AreaSy) X(ShapeSy) X(CoordsSy) \
  X(NoHRefSy) X(UseMapSy) X(HeightSy) X(PlainSy) X(FrameSetSy) X(FrameSetEndSy) \
  X(FrameSy) X(TargetSy) X(NoFramesSy) X(NoFramesEndSy) X(NoResizeSy) X(ScrollingSy) \
  X(PageSy) X(HSpaceSy) X(VSpaceSy) X(ScriptSy) X(ScriptEndSy) X(LanguageSy) \
  X(DivSy) X(DivEndSy) X(SSy) X(SEndSy) X(StrikeSy) X(StrikeEndSy) \
  X(FrameBorderSy) X(MarginWidthSy) X(MarginHeightSy) X(BGSoundSy) X(LoopSy) X(OnClickSy) \
  X(WrapSy) X(NoShadeSy) X(MetaSy) X(HttpEqSy) X(ContentSy) X(EncTypeSy) \
  X(VLinkSy) X(OLinkSy) X(ActiveSy) X(PanelSy) X(NoBrSy) X(NoBrEndSy) \
  X(WBRSy) X(ClassSy) X(IDSy) X(StyleSy) X(StyleEndSy) X(SpanSy) \
  X(SpanEndSy) X(LIAloneSy) X(RelSy) X(RevSy) X(NoWrapSy) X(BorderColorLightSy) \
  X(BorderColorDarkSy) X(CharsetSy) X(RatioSy) X(OnFocusSy) X(OnBlurSy) X(OnChangeSy) \
  X(ColSy) X(ColGroupSy) X(ColGroupEndSy) X(TabIndexSy) X(BGPropertiesSy) X(DisabledSy) \
  X(TopMarginSy) X(LeftMarginSy) X(LabelSy) X(LabelEndSy) X(THeadSy) X(TBodySy) \
  X(TFootSy) X(THeadEndSy) X(TBodyEndSy) X(TFootEndSy) X(ObjectSy) X(ObjectEndSy) \
  X(ParamSy) X(ReadOnlySy) X(EolSy) \

enum class Symb : unsigned char {
// Each entry expands to "name," with no explicit value, so HtmlSy is 0, TitleSy 1, and so on down
// the list.
#define VELLORIN_SYMB_ENUM(name) name,
  VELLORIN_SYMB_LIST(VELLORIN_SYMB_ENUM)
#undef VELLORIN_SYMB_ENUM
};

// EolSy is the last entry, with ordinal 218, so the count is 219. A symbol listed after EolSy
// would lie outside SymbSet's bits.
inline constexpr std::size_t SymbCount = static_cast<std::size_t>(Symb::EolSy) + 1;
// Fails the build when entries are added or removed, so that the count and the list cannot drift
// apart.
static_assert(SymbCount == 219);

// The symbol's name as written in code ("TableSy"), for dumps and messages.
std::string_view SymbName(Symb sy);

// A set of symbols (the builders' stop sets).
class SymbSet {
 public:
  // A default-built set has no bits set, so Empty is true.
  constexpr SymbSet() = default;
  // Repeating a symbol in the list sets the same bit again and is harmless.
  SymbSet(std::initializer_list<Symb> symbols) {
    for (Symb s : symbols) Include(s);
  }
  // The ordinal indexes the bitset directly. std::bitset::test throws std::out_of_range for an
  // index of SymbCount or more.
  bool Contains(Symb s) const { return FBits.test(static_cast<std::size_t>(s)); }
  void Include(Symb s) { FBits.set(static_cast<std::size_t>(s)); }
  void Exclude(Symb s) { FBits.reset(static_cast<std::size_t>(s)); }
  bool Empty() const { return FBits.none(); }
  // Union: {PSy} + {BSy} gives {PSy, BSy}.
  SymbSet operator+(const SymbSet& other) const {
    SymbSet r = *this;
    r.FBits |= other.FBits;
    return r;
  }
  // Difference: {PSy, BSy} - {BSy, ISy} gives {PSy}, since the other set's bits are masked out.
  SymbSet operator-(const SymbSet& other) const {
    SymbSet r = *this;
    r.FBits &= ~other.FBits;
    return r;
  }
  // Intersection: {PSy, BSy} * {BSy, ISy} gives {BSy}.
  SymbSet operator*(const SymbSet& other) const {
    SymbSet r = *this;
    r.FBits &= other.FBits;
    return r;
  }
  // Compares the bits only, so sets built in different orders are equal when they hold the same
  // symbols.
  bool operator==(const SymbSet& other) const = default;

 private:
  // Bit n is set exactly when the symbol with ordinal n is a member.
  std::bitset<SymbCount> FBits;
};

}  // namespace engine
