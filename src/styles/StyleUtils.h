#pragma once
// Conversions of style-sheet texts: lengths and font sizes to pixels and points, colours,
// font family lists, alignments, border styles and url() values.

#include <string>
#include <string_view>

#include "platform/Types.h"
#include "styles/PropValue.h"
#include "styles/StyleTypes.h"

namespace engine {

// The document's default font size in points; set by the style list when it builds the
// default sheet.
extern double DefPointSize;

// A length in pixels. Base is the reference of percentages (and of bare numbers when
// Relative); an unknown unit gives Default. Rounded halves to even, clamped to 32 bits.
int LengthConv(std::u16string_view str, bool relative, int base, int emSize, int exSize, int deflt);

// A font size in points; oldSize is the parent's size in points.
double FontSizeConv(std::u16string_view str, double oldSize);

// A colour from a name, "#rgb", "#rrggbb", "rrggbb" (when needPound is false) or
// "rgb(r, g, b)" with numbers or percentages. False when str is not a colour.
bool ColorFromString(std::u16string_view str, bool needPound, TColor& color);

// The first installed family of a comma-separated list, generic names mapped to faces;
// the first item when none is installed; empty for an empty list.
std::u16string ReadFontName(std::u16string_view s);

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

// Forgets the remembered result of ReadFontName; call after the installed fonts change.
// NB: ReadFontName remembers its last answer per font system and text, since every element
// asks for the same family list again.
void ClearFontNameCache();

// 16-bit text helpers shared by the property model.
std::u16string_view Trim16(std::u16string_view s);
std::u16string ToLower16(std::u16string_view s);

}  // namespace engine
