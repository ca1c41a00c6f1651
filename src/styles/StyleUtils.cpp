/*
 * Turns the text of style values into numbers, faces and enumerations for the property queries. A
 * property name is looked up by its position in PropWords. Lengths and font sizes share one path:
 * SplitNumber breaks a text into a number and a unit, using the locale-independent ParseReal, and
 * can cache that split on a shared TPropText. LengthInPixels or FontSizeInPoints then scales the
 * split by the context's pixels per inch and default point size. ReadFontName picks the first
 * installed face of a family list and keeps its last answer in the context's family memo.
 */
#include "styles/StyleUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/CaseMap.h"

namespace engine {

// The position of each name is its index: FindPropIndex maps position i through PropAt(i), so
// reordering this list changes what each name sets.
const std::array<std::u16string_view, PropCount> PropWords = {
    u"font-family", u"font-size", u"font-style", u"font-weight", u"text-align", u"text-decoration",
    u"letter-spacing", u"border-style", u"color", u"background-color", u"border-color",
    u"margin-top", u"margin-right", u"margin-bottom", u"margin-left",
    u"padding-top", u"padding-right", u"padding-bottom", u"padding-left",
    u"border-top-width", u"border-right-width", u"border-bottom-width", u"border-left-width",
    u"border-top-color", u"border-right-color", u"border-bottom-color", u"border-left-color",
    u"border-top-style", u"border-right-style", u"border-bottom-style", u"border-left-style",
    u"width", u"height", u"top", u"bottom", u"right", u"left",
    u"visibility", u"line-height", u"background-image", u"background-position",
    u"background-repeat", u"background-attachment", u"vertical-align", u"position", u"z-index",
    u"list-style-type", u"list-style-image", u"float", u"clear", u"text-indent",
    u"page-break-before", u"page-break-after", u"page-break-inside", u"text-transform",
    u"word-wrap", u"font-variant", u"border-collapse", u"overflow", u"display",
};

const std::u16string& TPropValue::Str() const {
  // A non-string value gives a reference to this shared empty string, so callers can compare or
  // read it without checking the kind first.
  static const std::u16string kEmpty;
  return IsString() ? FData.Text->Text : kEmpty;
}

// Values of different kinds are never equal. Kinds without an int, double or string payload are
// equal whenever the kinds match. Doubles compare as doubles, so NaN never equals itself.
bool operator==(const TPropValue& a, const TPropValue& b) {
  if (a.FKind != b.FKind) return false;
  switch (a.FKind) {
    case TPropValue::KInt: return a.FData.Int == b.FData.Int;
    case TPropValue::KDouble: return a.FData.Double == b.FData.Double;
    case TPropValue::KString: return a.Str() == b.Str();
    default: return true;
  }
}

// The match is exact and case-sensitive. When no name matches, propIndex is left untouched.
bool FindPropIndex(std::u16string_view propWord, PropIndices& propIndex) {
  for (int i = 0; i < PropCount; ++i)
    if (PropWords[i] == propWord) {
      propIndex = PropAt(i);
      return true;
    }
  return false;
}

// Every code unit at or below a space counts as blank, control characters included, so "  a\t"
// gives "a".
std::u16string_view Trim16(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

std::u16string ToLower16(std::u16string_view s) { return LowerCase16(s); }

// nearbyint uses the current rounding mode; under the default mode 2.5 gives 2. NaN gives 0, and
// results beyond the int range saturate at its ends.
int RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r >= 2147483647.0) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads s whole as a decimal real number: [sign] digits [. digits], at least one digit, and
// an exponent when allowExponent. Locale-independent.
bool ParseReal(std::u16string_view s, bool allowExponent, double& value) {
  std::size_t i = 0;
  bool negative = false;
  // The sign is consumed before the first digit is searched for, so "+" or "-" alone still fails
  // below for lack of digits.
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  const std::size_t from = i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  // "5." and ".5" both pass, since only the total digit count on either side of the dot must be
  // nonzero.
  const bool whole = i == s.size() || s[i] != u'.';
  if (!whole) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  bool exponent = false, negativeExponent = false;
  if (allowExponent && i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    exponent = true;
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativeExponent = s[i++] == u'-';
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Any leftover text, trailing spaces included, rejects the whole string.
  if (i != s.size()) return false;
  double v = 0;
  // Example: "1234" takes this integer path. "-1.5e3" goes to from_chars, which gives 1500, and
  // the sign then makes it -1500.
  if (whole && !exponent && digits <= 15) {
    // Up to fifteen digits are exact in a double: the conversion below would give the same.
    std::int64_t n = 0;
    for (std::size_t k = from; k < i; ++k) n = n * 10 + (s[k] - u'0');
    v = static_cast<double>(n);
  } else {
    // Everything from the first digit on is ASCII; a leading "." gets a "0" before it.
    std::string ascii;
    ascii.reserve(i - from + 1);
    if (s[from] == u'.') ascii += '0';
    for (std::size_t k = from; k < i; ++k) ascii += static_cast<char>(s[k]);
    auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // from_chars leaves v as it was on error, so it is set here: "1e-400" gives 0 and "1e400"
    // gives infinity. The sign is applied afterwards.
    if (ec == std::errc::result_out_of_range) v = negativeExponent ? 0.0 : HUGE_VAL;
    else if (ec != std::errc()) return false;
  }
  value = negative ? -v : v;
  return true;
}

// The units a length or font size may end in, in the order of kUnitNames; UnitNone when
// there is no unit, UnitOther for any other text.
enum TUnit : signed char {
  // These enumerators must follow the order of kUnitNames. UnitOf casts the name's index to TUnit,
  // and the static_assert checks only the count.
  UnitNone, UnitPx, UnitPercent, UnitEm, UnitEx, UnitRem, UnitPt, UnitIn, UnitCm, UnitMm, UnitPc,
  UnitSmaller, UnitLarger, UnitXXSmall, UnitXSmall, UnitSmall, UnitMedium, UnitLarge, UnitXLarge, UnitXXLarge,
  UnitOther,
};
constexpr std::u16string_view kUnitNames[] = {
    u"",        u"px",      u"%",        u"em",    u"ex",     u"rem",   u"pt",      u"in",      u"cm",    u"mm",
    u"pc",      u"smaller", u"larger",   u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large",
    u"xx-large",
};
static_assert(std::size(kUnitNames) == UnitOther);

// Matching is case-sensitive, so "PX" is UnitOther; an empty unit is UnitNone.
TUnit UnitOf(std::u16string_view unit) {
  for (std::size_t i = 0; i < std::size(kUnitNames); ++i)
    if (unit == kUnitNames[i]) return static_cast<TUnit>(i);
  return UnitOther;
}

struct TNumberAndUnit {
  double Number = 0;
  TUnit Unit = UnitNone;
};

// The leading decimal number of a length and its unit. An "e" ends the number, so "2em" is
// 2 and "em"; a text that is a number with an exponent and nothing else is read whole.
TNumberAndUnit SplitNumber(std::u16string_view str) {
  // Examples: "12.5px" gives 12.5 and px. "2em" fails the full read and leaves 2 and em. "1e3"
  // reads whole as 1000 with no unit. "2e3px" gives 2 and UnitOther.
  str = Trim16(str);
  TNumberAndUnit r;
  if (ParseReal(str, true, r.Number)) return r;
  // The longest leading part that reads as a number without an exponent: [sign] digits
  // [. digits] taken as far as it goes, when it holds a digit.
  std::size_t end = 0, digits = 0;
  if (end < str.size() && (str[end] == u'+' || str[end] == u'-')) ++end;
  while (end < str.size() && IsDigit(str[end])) ++end, ++digits;
  if (end < str.size() && str[end] == u'.') {
    ++end;
    while (end < str.size() && IsDigit(str[end])) ++end, ++digits;
  }
  if (digits == 0 || !ParseReal(str.substr(0, end), false, r.Number)) {
    // Text with no leading digits is read as 0 with its whole text as the unit, so "px" is 0 px
    // and "medium" is 0 with UnitMedium.
    end = 0;
    r.Number = 0;
  }
  r.Unit = UnitOf(Trim16(str.substr(end)));
  return r;
}

// As SplitNumber, read once per shared text and remembered with it.
TNumberAndUnit SplitNumber(const TPropText& text) {
  // A negative Unit marks a text not yet split. The result is stored on the shared text through
  // the const reference, so later conversions skip the parse.
  if (text.Unit < 0) {
    const TNumberAndUnit r = SplitNumber(std::u16string_view(text.Text));
    text.Number = r.Number;
    text.Unit = r.Unit;
  }
  return {text.Number, static_cast<TUnit>(text.Unit)};
}

// A unitless number is pixels, or a multiple of base when relative: 1.5 with base 20 gives 30. A
// percentage is of base. em and ex scale the given sizes. Font-size keywords and unknown units
// return deflt unrounded.
int LengthInPixels(const TDocContext& context, TNumberAndUnit length, bool relative, int base, int emSize,
                   int exSize, int deflt) {
  const double n = length.Number;
  auto Ppi = [&context] { return double(context.PixelsPerInch()); };
  double v;
  switch (length.Unit) {
    case UnitNone: v = relative ? n * base : n; break;
    case UnitPx: v = n; break;
    case UnitPercent: v = n * base / 100; break;
    case UnitEm: v = n * emSize; break;
    case UnitEx: v = n * exSize; break;
    // For example, 2rem with a DefPointSize of 12 at 96 pixels per inch gives 2*12*96/72 = 32
    // pixels.
    case UnitRem: v = n * context.DefPointSize * Ppi() / 72; break;  // the document's own font size
    case UnitPt: v = n * Ppi() / 72; break;
    case UnitIn: v = n * Ppi(); break;
    case UnitCm: v = n * Ppi() / 2.54; break;
    case UnitMm: v = n * Ppi() / 25.4; break;
    case UnitPc: v = n * Ppi() / 6; break;
    default: return deflt;
  }
  return RoundToInt32(v);
}

// Sizes come back in points. A bare number counts as pixels, so 16 at 96 pixels per inch is 12pt.
// An unknown unit gives the document size, not oldSize.
double FontSizeInPoints(const TDocContext& context, TNumberAndUnit size, double oldSize) {
  const double n = size.Number;
  auto Ppi = [&context] { return double(context.PixelsPerInch()); };
  const double DefPointSize = context.DefPointSize;
  switch (size.Unit) {
    case UnitNone: case UnitPx: return 72 * n / Ppi();
    case UnitPt: return n;
    case UnitEm: return oldSize * n;
    case UnitEx: return oldSize * n / 2;
    case UnitRem: return DefPointSize * n;
    case UnitPercent: return oldSize * n / 100;
    case UnitIn: return n * 72;
    case UnitCm: return n * 72 / 2.54;
    case UnitMm: return n * 72 / 25.4;
    case UnitPc: return n * 12;
    case UnitSmaller: return oldSize * 0.75;
    case UnitLarger: return oldSize * 1.25;
    // The keywords scale DefPointSize, with small equal to it: with 12, x-small is 10, medium 14.4
    // and large 18.
    case UnitXXSmall: return DefPointSize / 1.5;
    case UnitXSmall: return DefPointSize / 1.2;
    case UnitSmall: return DefPointSize;
    case UnitMedium: return DefPointSize * 1.2;
    case UnitLarge: return DefPointSize * 1.5;
    case UnitXLarge: return DefPointSize * 2;
    case UnitXXLarge: return DefPointSize * 3;
    default: return DefPointSize;
  }
}

// A negative size is no size (oldSize holds); sizes above MaxFontPointSize are cut to it.
double ClampedFontSize(double size, double oldSize) {
  // NaN fails size >= 0 and so falls back to oldSize, itself kept within 0 and MaxFontPointSize. A
  // size of -3 with oldSize 12 gives 12.
  if (!(size >= 0)) return std::clamp(oldSize, 0.0, MaxFontPointSize);  // also NaN
  return std::min(size, MaxFontPointSize);
}

}  // namespace

// The text is not trimmed and must be a number in full. On failure value is left unchanged, since
// ParseReal assigns it only on success.
bool ReadReal(std::u16string_view s, double& value) { return ParseReal(s, true, value); }

int LengthConv(const TDocContext& context, std::u16string_view str, bool relative, int base, int emSize, int exSize,
               int deflt) {
  return LengthInPixels(context, SplitNumber(str), relative, base, emSize, exSize, deflt);
}

// This overload caches the number-and-unit split on text, so repeated conversions of one shared
// value parse it once.
int LengthConv(const TDocContext& context, const TPropText& text, bool relative, int base, int emSize, int exSize,
               int deflt) {
  return LengthInPixels(context, SplitNumber(text), relative, base, emSize, exSize, deflt);
}

double FontSizeConv(const TDocContext& context, std::u16string_view str, double oldSize) {
  return ClampedFontSize(FontSizeInPoints(context, SplitNumber(str), oldSize), oldSize);
}

double FontSizeConv(const TDocContext& context, const TPropText& text, double oldSize) {
  return ClampedFontSize(FontSizeInPoints(context, SplitNumber(text), oldSize), oldSize);
}

namespace {

// Generic family names and the faces that stand for them.
struct TGeneric {
  std::u16string_view Name;  // lower case
  std::u16string_view Face;
};
// Names are compared in lower case, so "Serif" also maps; "helvetica" is treated as a generic
// here.
constexpr TGeneric kGenerics[] = {
    {u"serif", u"Times New Roman"}, {u"monospace", u"Courier New"}, {u"sans-serif", u"Arial"},
    {u"cursive", u"Lucida Handwriting"}, {u"helvetica", u"Arial"},
};

// Generic names are matched before quotes are stripped, so "'serif'" stays the literal name
// "serif". A quote is removed from each end independently, matched or not.
std::u16string FontListItem(std::u16string_view item) {
  item = Trim16(item);
  std::u16string lower = LowerCase16(item);
  for (const auto& g : kGenerics)
    if (lower == g.Name) return std::u16string(g.Face);
  if (!item.empty() && (item.front() == u'"' || item.front() == u'\'')) item.remove_prefix(1);
  if (!item.empty() && (item.back() == u'"' || item.back() == u'\'')) item.remove_suffix(1);
  return std::u16string(item);
}

}  // namespace

// Example: for "Foo, serif", with Foo not installed and Times New Roman installed, the result is
// "Times New Roman". If no item is installed, the first item is returned even when it is empty.
std::u16string ReadFontName(TDocContext& context, std::u16string_view s) {
  TDocContext::TFamilyMemo& memo = context.FamilyMemo();
  // The memo holds only the last text asked for, and its answer depends on the fonts installed
  // when it was made.
  if (memo.Valid && memo.Text == s) return memo.Result;
  const TFontSystem& fonts = context.Fonts();
  std::u16string first;
  std::u16string result;
  bool haveFirst = false, found = false;
  std::size_t start = 0;
  // start <= size lets a trailing comma yield one more, empty item. Setting start to comma + 1
  // past the end then stops the loop.
  while (start <= s.size() && !found) {
    std::size_t comma = s.find(u',', start);
    if (comma == std::u16string_view::npos) comma = s.size();
    std::u16string item = FontListItem(s.substr(start, comma - start));
    if (!haveFirst) {
      first = item;
      haveFirst = true;
    }
    if (!item.empty() && fonts.IsInstalled(item)) {
      result = std::move(item);
      found = true;
    }
    start = comma + 1;
  }
  if (!found) result = first;
  memo = {true, std::u16string(s), result};
  return result;
}

AlignmentType AlignmentFromString(std::u16string_view s) {
  using enum AlignmentType;
  // The comparison ignores case. "center" and "absmiddle" also mean AMiddle, and ASub and ASuper
  // are never returned here.
  std::u16string l = LowerCase16(s);
  if (l == u"top") return ATop;
  if (l == u"middle" || l == u"absmiddle" || l == u"center") return AMiddle;
  if (l == u"left") return ALeft;
  if (l == u"right") return ARight;
  if (l == u"bottom") return ABottom;
  if (l == u"baseline") return ABaseline;
  if (l == u"justify") return AJustify;
  return ANone;
}

// The match is case-sensitive, and a name's index is its enumerator, so this list must keep the
// enum's order. Unknown text gives bssNone, like "none".
BorderStyleType BorderStyleFromString(std::u16string_view s) {
  static constexpr std::u16string_view kNames[] = {u"none",   u"solid",  u"inset",  u"outset", u"groove",
                                                   u"ridge",  u"dashed", u"dotted", u"double"};
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (s == kNames[i]) return static_cast<BorderStyleType>(i);
  return BorderStyleType::bssNone;
}

// "url(" must open the text exactly, in lower case. The address runs to the first ")", or to the
// end if there is none. Matching quotes are stripped only when more than two characters remain:
// url('a.png') gives a.png.
std::u16string ReadURL(const TPropValue& item) {
  if (!item.IsString()) return {};
  std::u16string_view s = item.Str();
  if (!s.starts_with(u"url(")) return {};
  s.remove_prefix(4);
  std::size_t close = s.find(u')');
  if (close != std::u16string_view::npos) s = s.substr(0, close);
  if (s.size() > 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return std::u16string(s);
}

}  // namespace engine
