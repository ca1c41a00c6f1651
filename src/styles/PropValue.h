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
};

// One property slot: empty (never set), a 32-bit integer, a double or a string.
// NB: strings are shared and immutable, so copying a property set never copies text.
class TPropValue {
 public:
  TPropValue() = default;
  TPropValue(int i) : FValue(i) {}
  TPropValue(double d) : FValue(d) {}
  TPropValue(std::u16string_view s) : FValue(std::make_shared<const TPropText>(TPropText{std::u16string(s)})) {}
  TPropValue(const char16_t* s) : TPropValue(std::u16string_view(s)) {}
  TPropValue(const std::u16string& s) : TPropValue(std::u16string_view(s)) {}

  bool IsEmpty() const { return FValue.index() == 0; }
  bool IsInt() const { return FValue.index() == 1; }
  bool IsDouble() const { return FValue.index() == 2; }
  bool IsNumber() const { return IsInt() || IsDouble(); }
  bool IsString() const { return FValue.index() == 3; }

  // The integer; 0 unless IsInt().
  int Int() const { return IsInt() ? std::get<1>(FValue) : 0; }
  // The number as a double (an integer converts); 0 unless IsNumber().
  double Number() const {
    if (IsInt()) return std::get<1>(FValue);
    if (IsDouble()) return std::get<2>(FValue);
    return 0;
  }
  // The text; empty unless IsString().
  const std::u16string& Str() const;
  // The shared text with its remembered reading; none unless IsString().
  const TPropText* Text() const { return IsString() ? std::get<3>(FValue).get() : nullptr; }
  // True when the slot holds exactly this string (case-sensitive).
  bool Is(std::u16string_view s) const { return IsString() && std::get<3>(FValue)->Text == s; }
  // True when the slot holds exactly this integer.
  bool Is(int i) const { return IsInt() && std::get<1>(FValue) == i; }

  friend bool operator==(const TPropValue& a, const TPropValue& b);

 private:
  std::variant<std::monostate, int, double, std::shared_ptr<const TPropText>> FValue;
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
