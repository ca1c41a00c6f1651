#pragma once
// Conversions of style-sheet texts: lengths and font sizes to pixels and points, colours,
// font family lists, alignments, border styles and url() values.

#include <string>
#include <string_view>

#include "platform/DocContext.h"
#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"

namespace engine {

// The document's screen (context) gives the pixels per inch of absolute units, the default
// font size (DefPointSize) of the named sizes, the installed fonts and the colour depth.

// A length in pixels. Base is the reference of percentages (and of bare numbers when
// Relative); an unknown unit gives Default. Rounded halves to even, clamped to 32 bits.
int LengthConv(const TDocContext& context, std::u16string_view str, bool relative, int base, int emSize, int exSize,
               int deflt);
// As above for a property's text, which keeps what it was read as for the next call.
int LengthConv(const TDocContext& context, const TPropText& text, bool relative, int base, int emSize, int exSize,
               int deflt);

// The largest font size in points (10000 pixels at 96 per inch): a line of such text and a
// few of them together stay far inside 32-bit lengths.
inline constexpr double MaxFontPointSize = 7500;

// A font size in points; oldSize is the parent's size in points. A negative size is no size
// (oldSize holds); sizes above MaxFontPointSize are cut to it.
double FontSizeConv(const TDocContext& context, std::u16string_view str, double oldSize);
// As above for a property's text, which keeps what it was read as for the next call.
double FontSizeConv(const TDocContext& context, const TPropText& text, double oldSize);

// A colour from a name, "#rgb", "#rrggbb", "rrggbb" (when needPound is false) or
// "rgb(r, g, b)" with numbers or percentages. False when str is not a colour. Colours read
// from hexadecimal text are palette-relative where the context's display has a palette.
bool ColorFromString(const TDocContext& context, std::u16string_view str, bool needPound, TColor& color);
// Whether str is a colour by the rules of ColorFromString.
bool IsColorString(std::u16string_view str, bool needPound);

// The first installed family of a comma-separated list, generic names mapped to faces;
// the first item when none is installed; empty for an empty list.
// NB: the context remembers the last answer, since every element asks for the same list again.
std::u16string ReadFontName(TDocContext& context, std::u16string_view s);

// Alignment of an HTML ALIGN or VALIGN attribute value.
AlignmentType AlignmentFromString(std::u16string_view s);

BorderStyleType BorderStyleFromString(std::u16string_view s);

// The address of a value that starts with "url(": the text up to ")", one pair of enclosing
// quotes removed; empty for any other value.
std::u16string ReadURL(const TPropValue& item);

// Rounds to the nearest integer, halves to even, clamped to the 32-bit range (NaN gives 0).
int RoundToInt32(double v);

// Reads the whole of s as a decimal real number (sign, decimals and exponent allowed).
bool ReadReal(std::u16string_view s, double& value);

// 16-bit text helpers shared by the property model.
std::u16string_view Trim16(std::u16string_view s);
std::u16string ToLower16(std::u16string_view s);

}  // namespace engine
