#pragma once
// Loosely typed property values, the sixty property indices and the length markers.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A length or number that was not given.
inline constexpr int IntNull = -12345678;
// The length "auto".
inline constexpr int Auto = -12348765;
// A paragraph's automatic vertical margin, drawn as ParagraphSpace pixels.
inline constexpr int AutoParagraph = -12348766;
inline constexpr int ParagraphSpace = 14;

// The text of a string value. A length or font size is read from it once, on first use
// (LengthConv, FontSizeConv): every element a rule applies to shares the rule's text, so the
// rule's value is not parsed again for each of them.
struct TPropText {
  std::u16string Text;
  mutable signed char Unit = -1;  // the unit read (StyleUtils' numbering); -1: not read yet
  mutable double Number = 0;      // the number before the unit
  mutable int Refs = 1;           // the values holding the text
};

// One property slot: empty (never set), a 32-bit integer, a double or a string.
// NB: strings are shared and immutable, so copying a property set never copies text. The
// count of the values sharing a text is a plain integer (no atomic operation per copy): the
// sets of a document are made, copied and freed on the one thread that reads and shows it.
class TPropValue {
 public:
  TPropValue() = default;
  TPropValue(int i) : FKind(KInt) { FData.Int = i; }
  TPropValue(double d) : FKind(KDouble) { FData.Double = d; }
  TPropValue(std::u16string_view s) : FKind(KString) { FData.Text = new TPropText{std::u16string(s)}; }
  TPropValue(const char16_t* s) : TPropValue(std::u16string_view(s)) {}
  TPropValue(const std::u16string& s) : TPropValue(std::u16string_view(s)) {}
  TPropValue(const TPropValue& v) : FKind(v.FKind), FData(v.FData) {
    if (FKind == KString) ++FData.Text->Refs;
  }
  TPropValue(TPropValue&& v) noexcept : FKind(v.FKind), FData(v.FData) { v.FKind = KEmpty; }
  TPropValue& operator=(const TPropValue& v) {
    if (v.FKind == KString) ++v.FData.Text->Refs;  // first, so that assigning a value to itself keeps it
    Release();
    FKind = v.FKind;
    FData = v.FData;
    return *this;
  }
  TPropValue& operator=(TPropValue&& v) noexcept {
    if (this != &v) {
      Release();
      FKind = v.FKind;
      FData = v.FData;
      v.FKind = KEmpty;
    }
    return *this;
  }
  // Set to a number in place (no temporary value to move from).
  TPropValue& operator=(int i) {
    Release();
    FKind = KInt;
    FData.Int = i;
    return *this;
  }
  TPropValue& operator=(double d) {
    Release();
    FKind = KDouble;
    FData.Double = d;
    return *this;
  }
  ~TPropValue() { Release(); }

  bool IsEmpty() const { return FKind == KEmpty; }
  bool IsInt() const { return FKind == KInt; }
  bool IsDouble() const { return FKind == KDouble; }
  bool IsNumber() const { return IsInt() || IsDouble(); }
  bool IsString() const { return FKind == KString; }

  // The integer; 0 unless IsInt().
  int Int() const { return IsInt() ? FData.Int : 0; }
  // The number as a double (an integer converts); 0 unless IsNumber().
  double Number() const {
    if (IsInt()) return FData.Int;
    if (IsDouble()) return FData.Double;
    return 0;
  }
  // The text; empty unless IsString().
  const std::u16string& Str() const;
  // The shared text with its remembered reading; none unless IsString().
  const TPropText* Text() const { return IsString() ? FData.Text : nullptr; }
  // True when the slot holds exactly this string (case-sensitive).
  bool Is(std::u16string_view s) const { return IsString() && FData.Text->Text == s; }
  // True when the slot holds exactly this integer.
  bool Is(int i) const { return IsInt() && FData.Int == i; }

  friend bool operator==(const TPropValue& a, const TPropValue& b);

 private:
  enum TKind : unsigned char { KEmpty, KInt, KDouble, KString };
  union TData {
    int Int;
    double Double;
    const TPropText* Text;  // shared: freed by the last value that holds it
  };
  // The text is freed with the last value that holds it; the kind is set again by the caller.
  void Release() {
    if (FKind == KString && --FData.Text->Refs == 0) delete FData.Text;
  }

  TKind FKind = KEmpty;
  TData FData{};
};

enum class PropIndices {
  FontFamily, FontSize, FontStyle, FontWeight, TextAlign, TextDecoration, LetterSpacing,
  BorderStyle, Color, BackgroundColor, BorderColor,
  MarginTop, MarginRight, MarginBottom, MarginLeft,
  PaddingTop, PaddingRight, PaddingBottom, PaddingLeft,
  BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth,
  BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
  BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle,
  Width, Height, TopPos, BottomPos, RightPos, LeftPos,
  Visibility, LineHeight, BackgroundImage, BackgroundPosition, BackgroundRepeat,
  BackgroundAttachment, VerticalAlign, Position, ZIndex, ListStyleType, ListStyleImage,
  Float, Clear, TextIndent, PageBreakBefore, PageBreakAfter, PageBreakInside, TextTransform,
  WordWrap, FontVariant, BorderCollapse, Overflow, Display,
};
inline constexpr int PropCount = 60;
constexpr int Ord(PropIndices i) { return static_cast<int>(i); }
constexpr PropIndices PropAt(int i) { return static_cast<PropIndices>(i); }

// The style-sheet name of every property, in index order.
extern const std::array<std::u16string_view, PropCount> PropWords;

// Finds a property name (exact, case-sensitive).
bool FindPropIndex(std::u16string_view propWord, PropIndices& propIndex);

// The sixty values of a property set, indexed by property.
struct TPropArray {
  std::array<TPropValue, PropCount> V;
  TPropValue& operator[](PropIndices i) { return V[Ord(i)]; }
  const TPropValue& operator[](PropIndices i) const { return V[Ord(i)]; }
};

// Arrays indexed BackgroundColor through LeftPos: the colours, margins, paddings, border
// widths, colours and styles, width, height and offsets of one box.
template <class T>
struct TBoxArray {
  static constexpr int First = Ord(PropIndices::BackgroundColor);
  static constexpr int Last = Ord(PropIndices::LeftPos);
  std::array<T, Last - First + 1> A{};
  T& operator[](PropIndices i) { return A[Ord(i) - First]; }
  const T& operator[](PropIndices i) const { return A[Ord(i) - First]; }
};
using TMarginArray = TBoxArray<int>;
using TVMarginArray = TBoxArray<TPropValue>;

}  // namespace engine
