/*
 * Computes and holds one element's style values. A new set starts with reset slots, takes what the
 * set below passes on (Inherit), and is then combined with rules; Update later re-derives the
 * values the element did not set itself. Font builds a font from the values once and caches it in
 * TheFont until Update drops it. Inside links, FIArray holds one font info per link state.
 * CalcLinkFontInfo fills it by pushing temporary sets onto the stack just above this set and
 * removing them again. AssignCharSet and AssignUTF8 change the character set and the code page
 * together.
 */
#include "styles/TProperties.h"

#include <algorithm>

#include "platform/Font.h"
#include "styles/StoreDeclaration.h"
#include "styles/StyleUtils.h"
#include "styles/TPropStack.h"

namespace engine {

using enum PropIndices;

namespace {

// NB: program-wide on purpose: a serial number tells sets apart, and numbers unique across
// documents do that as well as numbers unique in one.
int GPropertySerial = 0;

// The box group is the contiguous index range MarginTop..LeftPos; its unset slots hold IntNull
// rather than an empty value.
constexpr bool InBoxGroup(int i) { return i >= Ord(MarginTop) && i <= Ord(LeftPos); }

// Whether a child takes the value from its parent (the box group is reset instead).
constexpr std::array<bool, PropCount> kInherited = [] {
  std::array<bool, PropCount> a{};
  // Any index not listed here is emptied for the child of an ordinary element.
  for (PropIndices i : {FontFamily, FontSize, FontStyle, FontWeight, TextAlign, TextDecoration, LetterSpacing, Color,
                        Visibility, LineHeight, VerticalAlign, ZIndex, ListStyleType, ListStyleImage, TextIndent,
                        TextTransform, WordWrap, FontVariant})
    a[Ord(i)] = true;
  return a;
}();

// A function-local static, built on first use.
const TPropValue& Normal() {
  static const TPropValue v(u"normal");
  return v;
}

bool IsTableSection(std::u16string_view tag) { return tag == u"thead" || tag == u"tbody" || tag == u"tfoot"; }

// What a parent passes on: a span everything but its border style, a table section
// everything, any other element the inherited properties only.
enum class TParentKind { Span, TableSection, Other };

// The tag is compared exactly, so a tag spelt "SPAN" counts as Other.
TParentKind KindOf(const TProperties& parent) {
  if (parent.PropTag == u"span") return TParentKind::Span;
  if (IsTableSection(parent.PropTag)) return TParentKind::TableSection;
  return TParentKind::Other;
}

// The value a child takes for index from the set below it; isTable: the child is a table.
TPropValue InheritedValue(int i, TParentKind kind, bool isTable, const TProperties& source) {
  switch (kind) {
    case TParentKind::Span:
      // A child of a span gets an empty BorderStyle; every other slot, margins and borders
      // included, is taken from the span.
      return i == Ord(BorderStyle) ? TPropValue() : source.Props.V[i];
    case TParentKind::TableSection:
      return source.Props.V[i];
    case TParentKind::Other:
      break;
  }
  if (InBoxGroup(i)) return TPropValue(IntNull);
  if (!kInherited[i]) return TPropValue();
  // A table does not take its parent's WordWrap; it starts from "normal".
  if (i == Ord(WordWrap) && isTable) return Normal();
  return source.Props.V[i];
}

bool ReadInt(std::u16string_view s, int& value) {
  double d = 0;
  // Texts with a dot or exponent are rejected even though ReadReal reads them: "600" gives 600,
  // while "600.0" and "6e2" give false.
  if (!ReadReal(s, d) || s.find_first_of(u".eE") != std::u16string_view::npos) return false;
  value = RoundToInt32(d);
  return true;
}

// Bold means a number of at least 600, any text containing "bold" (so "bolder" too), or a trimmed
// whole number of at least 600: " 700 " is bold, "500" is not.
bool IsBold(const TPropValue& weight) {
  if (!weight.IsString()) return weight.IsNumber() && weight.Number() >= 600;
  if (weight.Str().find(u"bold") != std::u16string::npos) return true;
  int n = 0;
  return ReadInt(Trim16(weight.Str()), n) && n >= 600;
}

TColor AsColor(const TPropValue& v, TColor otherwise) { return v.IsInt() ? static_cast<TColor>(v.Int()) : otherwise; }

}  // namespace

// Each set takes the next serial number. The box group and ZIndex are given their reset values
// here, which Inherit's fast path relies on.
TProperties::TProperties(TDocContext& context) : ID(GPropertySerial++), FContext(&context) {
  for (int i = Ord(MarginTop); i <= Ord(LeftPos); ++i) Props.V[i] = IntNull;
  Props[ZIndex] = 0;
}

TProperties::~TProperties() = default;

// Puts one slot back to what the constructor gives it.
void TProperties::SetCreatedState(int i) {
  if (InBoxGroup(i)) Props.V[i] = IntNull;
  else if (i == Ord(ZIndex)) Props.V[i] = 0;
  else Props.V[i] = TPropValue();
}

void TProperties::Copy(const TProperties& source) { Props = source.Props; }

void TProperties::CopyDefault(const TProperties& source) {
  Props = source.Props;
  // The character set is re-derived through AssignCharSet, not copied, so the code page follows
  // the font this context reports.
  AssignCharSet(source.Charset);
  DefFontname = source.DefFontname;
  PropTag = u"default";
}

void TProperties::Inherit(std::u16string_view tag, const TProperties& source) {
  TParentKind kind = KindOf(source);
  bool isTable = tag == u"table";
  // The ordinary-element case, skipping writes to slots that already hold their reset value.
  if (kind == TParentKind::Other) {
    // As InheritedValue has it, without making a value for every slot: a new set already
    // holds the reset values.
    for (int i = 0; i < PropCount; ++i) {
      TPropValue& v = Props.V[i];
      if (InBoxGroup(i)) {
        if (!v.Is(IntNull)) v = IntNull;
      } else if (!kInherited[i]) {
        if (!v.IsEmpty()) v = TPropValue();
      } else {
        v = i == Ord(WordWrap) && isTable ? Normal() : source.Props.V[i];
      }
    }
  } else {
    for (int i = 0; i < PropCount; ++i) Props.V[i] = InheritedValue(i, kind, isTable, source);
  }
  // A table section also passes on its Originals flags, so its values count as the child's own and
  // Update leaves them alone.
  if (kind == TParentKind::TableSection) Originals = source.Originals;
  DefFontname = source.DefFontname;
  FontBG = source.FontBG;
  Charset = source.Charset;
  CodePage = source.CodePage;
  PropTitle = source.PropTitle;
  InLink = source.InLink;
  if (InLink) {
    // Inside a link, the child starts from the parent's link-state fonts.
    if (!FIArray) FIArray = std::make_unique<TFontInfoArray>();
    if (source.FIArray) FIArray->Assign(*source.FIArray);
  }
  EmSize = source.EmSize;
  // Integer halving: an EmSize of 15 gives an ExSize of 7.
  ExSize = EmSize / 2;
}

// NB: a value the element did not set itself is derived again by the rule Inherit uses, so a
// child of a block does not pick up the block's margins, borders or background here either.
void TProperties::Update(TPropStack& stack, const TProperties& source, int i) {
  TParentKind kind = KindOf(source);
  bool isTable = PropTag == u"table";
  for (int k = 0; k < PropCount; ++k)
    if (!Originals[k]) Props.V[k] = InheritedValue(k, kind, isTable, source);
  // Dropping the cached font makes the next Font call rebuild it from the new values.
  TheFont.reset();
  if (FIArray) {
    // The parent is a link: copy its state fonts. The element is itself the link: stop being one.
    // Otherwise: compute the state fonts afresh at index i.
    if (source.InLink) {
      if (source.FIArray) FIArray->Assign(*source.FIArray);
    } else if (PropPseudo == u"link") {
      FIArray.reset();
      InLink = false;
    } else {
      CalcLinkFontInfo(stack, i);
    }
  }
}

void TProperties::Assign(const TPropValue& item, PropIndices index) {
  // The first assignment wins: a presentational attribute never overrides a slot already marked as
  // the element's own.
  if (Originals[Ord(index)]) return;
  Props[index] = item;
  Originals[Ord(index)] = true;
  if (!InLink || !FIArray) return;
  for (auto& f : FIArray->Ar) {
    switch (index) {
      case FontFamily:
        if (item.IsString() && !item.Str().empty()) f.iName = ReadFontName(*FContext, item.Str());
        break;
      case FontSize:
        f.iSize = item.IsNumber() ? item.Number() : FontSizeConv(*FContext, item.Str(), f.iSize);
        break;
      case Color:
        f.iColor = AsColor(item, f.iColor);
        break;
      default:
        break;
    }
  }
}

void TProperties::AddPropertyByIndex(PropIndices index, std::u16string_view propValue) {
  // The value is stored without marking Originals; Merge does that when this set is merged into an
  // element's set.
  StoreDeclaration(*FContext, index, propValue, [this](PropIndices i, const TPropValue& v) { Props[i] = v; });
}

void TProperties::AddPropertyByName(std::u16string_view propName, std::u16string_view propValue) {
  PropIndices index;
  if (FindPropIndex(propName, index)) AddPropertyByIndex(index, propValue);
}

void TProperties::AddPropertyByName(std::string_view propName, std::string_view propValue) {
  auto text = [this](std::string_view bytes) {
    // Pure ASCII bytes are widened one by one; anything else is decoded with this set's CodePage.
    bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? std::u16string(bytes.begin(), bytes.end()) : MultiByteToWide(CodePage, bytes);
  };
  AddPropertyByName(text(propName), text(propValue));
}

void TProperties::AssignCharSet(int cs) {
  if (cs == CharsetIso8859_2) {
    Charset = EASTEUROPE_CHARSET;
    CodePage = CodePageOfCharset(CharsetIso8859_2, CodePage);
  } else {
    // A probe font of DefFontname at height -16 is created in the requested set. The character set
    // it reports decides the code page; a request for DEFAULT_CHARSET keeps that value as Charset.
    TMyFont probe(*FContext, TFontSpec{DefFontname, -16, 0, cs});
    int metricsCharset = probe.tmCharset;
    Charset = cs == DEFAULT_CHARSET ? DEFAULT_CHARSET : metricsCharset;
    CodePage = CodePageOfCharset(metricsCharset, CodePage);
  }
  // The link-state fonts follow the new character set.
  if (FIArray)
    for (auto& f : FIArray->Ar) f.iCharset = Charset;
}

void TProperties::AssignUTF8() {
  CodePage = CP_UTF8;
  Charset = ANSI_CHARSET;
}

void TProperties::GetSingleFontInfo(ThtFontInfo& font) const {
  font.iBgColor = FontBG;
  font.iColor = AsColor(Props[Color], clBlack);
  font.iStyle = 0;
  if (IsBold(Props[FontWeight])) font.iStyle |= fsBold;
  if (Props[FontStyle].Is(u"italic") || Props[FontStyle].Is(u"oblique")) font.iStyle |= fsItalic;
  if (Props[TextDecoration].Is(u"underline")) font.iStyle |= fsUnderline;
  else if (Props[TextDecoration].Is(u"line-through")) font.iStyle |= fsStrikeOut;
  const TPropValue& size = Props[FontSize];
  const double defPointSize = FContext->DefPointSize;
  // A number is used as points, a text is converted relative to the document's default point size,
  // and anything else falls back to that default.
  font.iSize = size.IsNumber()   ? size.Number()
               : size.IsString() ? FontSizeConv(*FContext, *size.Text(), defPointSize)
                                 : defPointSize;
  font.iCharset = Charset;
  font.iCharExtra = Props[LetterSpacing];
  font.iName = ReadFontName(*FContext, Props[FontFamily].Str());
  if (font.iName.empty()) font.iName = DefFontname;
}

// The returned font is built from the cached one, so the values are read only once.
std::unique_ptr<TMyFont> TProperties::GetFont() { return std::make_unique<TMyFont>(Font()); }

const TMyFont& TProperties::Font() {
  if (!TheFont) {
    ThtFontInfo fi;
    GetSingleFontInfo(fi);
    // A character height in pixels; kept off the one 32-bit value that cannot be negated.
    int height = std::max(RoundToInt32(-(fi.iSize * FContext->PixelsPerInch() / 72)), -2147483647);
    TFontSpec request{std::move(fi.iName), height, fi.iStyle, DEFAULT_CHARSET};
    auto font = std::make_unique<TMyFont>(*FContext, request);
    // Read with the default character set first, so that a symbol font keeps its own.
    if (font->tmCharset != SYMBOL_CHARSET && fi.iCharset != DEFAULT_CHARSET) {
      request.CharSet = fi.iCharset;
      font->SetSpec(*FContext, request);
    }
    TTextMetric m = font->Metrics();
    // Example: a tmHeight of 19 with an internal leading of 3 gives an EmSize of 16 and an ExSize
    // of 8.
    EmSize = m.tmHeight - m.tmInternalLeading;
    ExSize = EmSize / 2;
    font->Color = fi.iColor;
    font->BGColor = fi.iBgColor;
    if (fi.iCharExtra.IsInt()) font->CharExtra = fi.iCharExtra.Int();
    else if (fi.iCharExtra.IsString() && fi.iCharExtra.Str() != u"normal")
      font->CharExtra = LengthConv(*FContext, *fi.iCharExtra.Text(), false, EmSize, EmSize, ExSize, 0);
    else font->CharExtra = 0;
    TheFont = std::move(font);
  }
  return *TheFont;
}

void TProperties::GetFontInfo(TFontInfoArray& afi) const {
  if (FIArray) afi.Assign(*FIArray);
}

namespace {

// Removes the temporary sets of CalcLinkFontInfo from the stack however it ends.
struct TTemporarySets {
  TPropStack& Stack;
  int At;
  int Count = 0;
  TProperties* Push(std::unique_ptr<TProperties> p) {
    TProperties* raw = p.get();
    // The temporary sets lie at At, At+1 and so on, contiguous and directly above this set.
    Stack.Insert(At + Count++, std::move(p));
    return raw;
  }
  void Remove() {
    while (Count > 0) Stack.Delete(At + --Count);
  }
  ~TTemporarySets() { Remove(); }
};

}  // namespace

void TProperties::CalcLinkFontInfo(TPropStack& stack, int i) {
  if (!FIArray) FIArray = std::make_unique<TFontInfoArray>();
  GetSingleFontInfo((*FIArray)[FIIndex::LFont]);
  // i is used only if the stack really holds this set there; otherwise the set is searched for.
  // When the set is absent, the temporary sets go on top of the stack.
  int own = (i >= 0 && i < stack.Count() && stack.GetProp(i) == this) ? i : stack.IndexOf(this);
  TTemporarySets temp{stack, own >= 0 ? own + 1 : stack.Count()};

  // Each state set inherits from below and stands on the stack so that Combine matches contextual
  // rules against this element's ancestors. It is combined with this element's identity under the
  // state's pseudo-class, and its font info is recorded.
  auto stateSet = [&](const TProperties& below, std::u16string_view pseudo, FIIndex into) {
    auto set = std::make_unique<TProperties>(*FContext);
    set->Inherit(PropTag, below);
    TProperties* p = temp.Push(std::move(set));
    p->Combine(stack, PropTag, PropClass, PropID, pseudo, PropTitle, PropStyle.get());
    p->SetFontBG();
    p->GetSingleFontInfo((*FIArray)[into]);
    return p;
  };
  TProperties* visited = stateSet(*this, u"visited", FIIndex::VFont);
  // Hover-over-visited inherits from the visited set, one position above it.
  stateSet(*visited, u"hover", FIIndex::HVFont);
  // The visited sets are removed first, so hover-link inherits from this set and stands just above
  // it. The destructor then removes that last set.
  temp.Remove();
  stateSet(*this, u"hover", FIIndex::HLFont);
}

void TProperties::SetFontBG() {
  // Only a background colour the element set itself goes behind its text.
  if (Props[BackgroundColor].IsInt() && Originals[Ord(BackgroundColor)])
    FontBG = static_cast<TColor>(Props[BackgroundColor].Int());
}

void TProperties::GetVMarginArray(TVMarginArray& mArray) const {
  // The side border styles are stored as ordinals, and 0 when the slot is not a text.
  for (int i = TVMarginArray::First; i <= TVMarginArray::Last; ++i) mArray[PropAt(i)] = Props.V[i];
  for (PropIndices side : {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle})
    mArray[side] = Props[side].IsString() ? static_cast<int>(BorderStyleFromString(Props[side].Str())) : 0;
}

}  // namespace engine
