// Colour texts of style sheets and attributes: names, hexadecimal and rgb() forms.

#include <algorithm>
#include <charconv>
#include <vector>

#include "styles/StyleUtils.h"

namespace engine {
namespace {

// Names must be lower case because ReadColor lower-cases its text before the lookup.
struct TNamedColor {
  std::u16string_view Name;  // lower case
  TColor Color;
};

// Shifts each channel into the low byte of its argument to RGB. For example, 0xF0F8FF passes
// 0xF0F8, 0xF0F8FF and 0xF0F8FF, whose low bytes are F0, F8 and FF.
constexpr TColor Hex(std::uint32_t rrggbb) { return RGB(rrggbb >> 16, rrggbb >> 8, rrggbb); }
// System colours are offsets from SystemColorBase, not RGB values, so several names can share one
// index, as buttonface and threedface do.
constexpr TColor Sys(int index) { return SystemColorBase + index; }

// "transparent", the colour keywords of CSS 3 (the SVG names with their grey variants) and
// the CSS 2 system colour names.
constexpr TNamedColor kNamedColors[] = {
    {u"transparent", clNone},
    {u"aliceblue", Hex(0xF0F8FF)}, {u"antiquewhite", Hex(0xFAEBD7)}, {u"aqua", Hex(0x00FFFF)},
    {u"aquamarine", Hex(0x7FFFD4)}, {u"azure", Hex(0xF0FFFF)}, {u"beige", Hex(0xF5F5DC)},
    {u"bisque", Hex(0xFFE4C4)}, {u"black", Hex(0x000000)}, {u"blanchedalmond", Hex(0xFFEBCD)},
    {u"blue", Hex(0x0000FF)}, {u"blueviolet", Hex(0x8A2BE2)}, {u"brown", Hex(0xA52A2A)},
    {u"burlywood", Hex(0xDEB887)}, {u"cadetblue", Hex(0x5F9EA0)}, {u"chartreuse", Hex(0x7FFF00)},
    {u"chocolate", Hex(0xD2691E)}, {u"coral", Hex(0xFF7F50)}, {u"cornflowerblue", Hex(0x6495ED)},
    {u"cornsilk", Hex(0xFFF8DC)}, {u"crimson", Hex(0xDC143C)}, {u"cyan", Hex(0x00FFFF)},
    {u"darkblue", Hex(0x00008B)}, {u"darkcyan", Hex(0x008B8B)}, {u"darkgoldenrod", Hex(0xB8860B)},
    {u"darkgray", Hex(0xA9A9A9)}, {u"darkgreen", Hex(0x006400)}, {u"darkgrey", Hex(0xA9A9A9)},
    {u"darkkhaki", Hex(0xBDB76B)}, {u"darkmagenta", Hex(0x8B008B)}, {u"darkolivegreen", Hex(0x556B2F)},
    {u"darkorange", Hex(0xFF8C00)}, {u"darkorchid", Hex(0x9932CC)}, {u"darkred", Hex(0x8B0000)},
    {u"darksalmon", Hex(0xE9967A)}, {u"darkseagreen", Hex(0x8FBC8F)}, {u"darkslateblue", Hex(0x483D8B)},
    {u"darkslategray", Hex(0x2F4F4F)}, {u"darkslategrey", Hex(0x2F4F4F)}, {u"darkturquoise", Hex(0x00CED1)},
    {u"darkviolet", Hex(0x9400D3)}, {u"deeppink", Hex(0xFF1493)}, {u"deepskyblue", Hex(0x00BFFF)},
    {u"dimgray", Hex(0x696969)}, {u"dimgrey", Hex(0x696969)}, {u"dodgerblue", Hex(0x1E90FF)},
    {u"firebrick", Hex(0xB22222)}, {u"floralwhite", Hex(0xFFFAF0)}, {u"forestgreen", Hex(0x228B22)},
    {u"fuchsia", Hex(0xFF00FF)}, {u"gainsboro", Hex(0xDCDCDC)}, {u"ghostwhite", Hex(0xF8F8FF)},
    {u"gold", Hex(0xFFD700)}, {u"goldenrod", Hex(0xDAA520)}, {u"gray", Hex(0x808080)},
    {u"grey", Hex(0x808080)}, {u"green", Hex(0x008000)}, {u"greenyellow", Hex(0xADFF2F)},
    {u"honeydew", Hex(0xF0FFF0)}, {u"hotpink", Hex(0xFF69B4)}, {u"indianred", Hex(0xCD5C5C)},
    {u"indigo", Hex(0x4B0082)}, {u"ivory", Hex(0xFFFFF0)}, {u"khaki", Hex(0xF0E68C)},
    {u"lavender", Hex(0xE6E6FA)}, {u"lavenderblush", Hex(0xFFF0F5)}, {u"lawngreen", Hex(0x7CFC00)},
    {u"lemonchiffon", Hex(0xFFFACD)}, {u"lightblue", Hex(0xADD8E6)}, {u"lightcoral", Hex(0xF08080)},
    {u"lightcyan", Hex(0xE0FFFF)}, {u"lightgoldenrodyellow", Hex(0xFAFAD2)}, {u"lightgray", Hex(0xD3D3D3)},
    {u"lightgreen", Hex(0x90EE90)}, {u"lightgrey", Hex(0xD3D3D3)}, {u"lightpink", Hex(0xFFB6C1)},
    {u"lightsalmon", Hex(0xFFA07A)}, {u"lightseagreen", Hex(0x20B2AA)}, {u"lightskyblue", Hex(0x87CEFA)},
    {u"lightslategray", Hex(0x778899)}, {u"lightslategrey", Hex(0x778899)}, {u"lightsteelblue", Hex(0xB0C4DE)},
    {u"lightyellow", Hex(0xFFFFE0)}, {u"lime", Hex(0x00FF00)}, {u"limegreen", Hex(0x32CD32)},
    {u"linen", Hex(0xFAF0E6)}, {u"magenta", Hex(0xFF00FF)}, {u"maroon", Hex(0x800000)},
    {u"mediumaquamarine", Hex(0x66CDAA)}, {u"mediumblue", Hex(0x0000CD)}, {u"mediumorchid", Hex(0xBA55D3)},
    {u"mediumpurple", Hex(0x9370DB)}, {u"mediumseagreen", Hex(0x3CB371)}, {u"mediumslateblue", Hex(0x7B68EE)},
    {u"mediumspringgreen", Hex(0x00FA9A)}, {u"mediumturquoise", Hex(0x48D1CC)}, {u"mediumvioletred", Hex(0xC71585)},
    {u"midnightblue", Hex(0x191970)}, {u"mintcream", Hex(0xF5FFFA)}, {u"mistyrose", Hex(0xFFE4E1)},
    {u"moccasin", Hex(0xFFE4B5)}, {u"navajowhite", Hex(0xFFDEAD)}, {u"navy", Hex(0x000080)},
    {u"oldlace", Hex(0xFDF5E6)}, {u"olive", Hex(0x808000)}, {u"olivedrab", Hex(0x6B8E23)},
    {u"orange", Hex(0xFFA500)}, {u"orangered", Hex(0xFF4500)}, {u"orchid", Hex(0xDA70D6)},
    {u"palegoldenrod", Hex(0xEEE8AA)}, {u"palegreen", Hex(0x98FB98)}, {u"paleturquoise", Hex(0xAFEEEE)},
    {u"palevioletred", Hex(0xDB7093)}, {u"papayawhip", Hex(0xFFEFD5)}, {u"peachpuff", Hex(0xFFDAB9)},
    {u"peru", Hex(0xCD853F)}, {u"pink", Hex(0xFFC0CB)}, {u"plum", Hex(0xDDA0DD)},
    {u"powderblue", Hex(0xB0E0E6)}, {u"purple", Hex(0x800080)}, {u"red", Hex(0xFF0000)},
    {u"rosybrown", Hex(0xBC8F8F)}, {u"royalblue", Hex(0x4169E1)}, {u"saddlebrown", Hex(0x8B4513)},
    {u"salmon", Hex(0xFA8072)}, {u"sandybrown", Hex(0xF4A460)}, {u"seagreen", Hex(0x2E8B57)},
    {u"seashell", Hex(0xFFF5EE)}, {u"sienna", Hex(0xA0522D)}, {u"silver", Hex(0xC0C0C0)},
    {u"skyblue", Hex(0x87CEEB)}, {u"slateblue", Hex(0x6A5ACD)}, {u"slategray", Hex(0x708090)},
    {u"slategrey", Hex(0x708090)}, {u"snow", Hex(0xFFFAFA)}, {u"springgreen", Hex(0x00FF7F)},
    {u"steelblue", Hex(0x4682B4)}, {u"tan", Hex(0xD2B48C)}, {u"teal", Hex(0x008080)},
    {u"thistle", Hex(0xD8BFD8)}, {u"tomato", Hex(0xFF6347)}, {u"turquoise", Hex(0x40E0D0)},
    {u"violet", Hex(0xEE82EE)}, {u"wheat", Hex(0xF5DEB3)}, {u"white", Hex(0xFFFFFF)},
    {u"whitesmoke", Hex(0xF5F5F5)}, {u"yellow", Hex(0xFFFF00)}, {u"yellowgreen", Hex(0x9ACD32)},
    // System colours, as indices of the desktop's colour scheme.
    {u"background", Sys(1)}, {u"activecaption", Sys(2)}, {u"inactivecaption", Sys(3)},
    {u"menu", Sys(4)}, {u"window", Sys(5)}, {u"windowframe", Sys(6)}, {u"menutext", Sys(7)},
    {u"windowtext", Sys(8)}, {u"captiontext", Sys(9)}, {u"activeborder", Sys(10)},
    {u"inactiveborder", Sys(11)}, {u"appworkspace", Sys(12)}, {u"highlight", Sys(13)},
    {u"highlighttext", Sys(14)}, {u"buttonface", Sys(15)}, {u"buttonshadow", Sys(16)},
    {u"graytext", Sys(17)}, {u"buttontext", Sys(18)}, {u"inactivecaptiontext", Sys(19)},
    {u"buttonhighlight", Sys(20)}, {u"threeddarkshadow", Sys(21)}, {u"threedlightshadow", Sys(20)},
    {u"infotext", Sys(23)}, {u"infobackground", Sys(24)}, {u"scrollbar", Sys(0)},
    {u"threedface", Sys(15)}, {u"threedhighlight", Sys(22)}, {u"threedshadow", Sys(16)},
};
// The assertion keeps the table size in step with the names; adding or removing an entry means
// changing this count too.
static_assert(std::size(kNamedColors) == 176);

// The names in sorted order, sorted once.
const std::vector<TNamedColor>& SortedColorNames() {
  // The copy is sorted only on the first call; a function-local static is initialised once, even
  // with several threads.
  static const std::vector<TNamedColor> sorted = [] {
    std::vector<TNamedColor> v(std::begin(kNamedColors), std::end(kNamedColors));
    // This order must be the same code-unit comparison that FindColorName passes to lower_bound,
    // or the binary search misses names.
    std::sort(v.begin(), v.end(), [](const TNamedColor& a, const TNamedColor& b) { return a.Name < b.Name; });
    return v;
  }();
  return sorted;
}

bool FindColorName(std::u16string_view lowerName, TColor& color) {
  const auto& names = SortedColorNames();
  auto it = std::lower_bound(names.begin(), names.end(), lowerName,
                             [](const TNamedColor& a, std::u16string_view n) { return a.Name < n; });
  // lower_bound only gives the first name not less than the text, so an exact comparison is still
  // needed. For example, "re" lands on "rebeccapurple" or "red" but matches neither.
  if (it == names.end() || it->Name != lowerName) return false;
  color = it->Color;
  return true;
}

// Reads an integer in decimal (or hexadecimal when base is 16); false unless the whole text is one.
bool ReadInteger(std::u16string_view s, int base, long long& value) {
  // Eighteen decimal digits always fit in a long long. A hexadecimal text too large for it makes
  // from_chars report out_of_range, and the function then returns false.
  if (s.empty() || s.size() > 18) return false;
  std::string ascii;
  for (char16_t c : s) {
    // Non-ASCII characters are rejected before narrowing, so a 16-bit character cannot be cut down
    // to a byte that happens to be a digit.
    if (c > 0x7F) return false;
    ascii += char(c);
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  // from_chars rejects a leading "+", so it is skipped here, but only in base 10. A "-" is
  // accepted by from_chars for signed types, which is why ReadHex checks for signs itself.
  if (base == 10 && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value, base);
  return ec == std::errc() && ptr == last;
}

// One part of rgb(): a percentage of 255 or an integer, clamped to 0..255.
int RgbPart(std::u16string_view part) {
  // Text after "%" is ignored. A percentage that ReadReal cannot read gives 0, as does an
  // unreadable integer. For example, "300" clamps to 255 and "-5" to 0.
  part = Trim16(part);
  long long v = 0;
  std::size_t pct = part.find(u'%');
  if (pct != std::u16string_view::npos) {
    double n = 0;
    // NB: n × 255 / 100 rather than n × 2.55, which is not exact in binary (50 % is 127.5).
    if (ReadReal(Trim16(part.substr(0, pct)), n)) v = RoundToInt32(n * 255 / 100);
  } else if (!ReadInteger(part, 10, v)) {
    v = 0;
  }
  return static_cast<int>(std::clamp<long long>(v, 0, 255));
}

bool ReadRgb(std::u16string_view s, TColor& color) {
  // ReadColor calls this only when "rgb" occurs in the text, so the find succeeds. Everything up
  // to and including that "rgb" is dropped before the brackets are searched.
  s = s.substr(s.find(u"rgb") + 3);
  std::size_t open = s.find(u'(');
  std::size_t close = s.find(u')');
  if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open) return false;
  std::u16string_view inside = s.substr(open + 1, close - open - 1);
  int parts[3] = {0, 0, 0};
  // Up to three comma-separated parts are read. A missing part is read from empty text and gives
  // 0, and parts after the third are ignored. For example, "rgb(10,20)" gives 10, 20 and 0.
  for (int& p : parts) {
    std::size_t comma = inside.find(u',');
    p = RgbPart(inside.substr(0, comma));
    inside = comma == std::u16string_view::npos ? std::u16string_view() : inside.substr(comma + 1);
  }
  color = RGB(parts[0], parts[1], parts[2]);
  return true;
}

bool ReadHex(std::u16string_view s, bool needPound, TColor& color) {
  // Only the text after the last "#" is read. Without a "#", the whole text is read unless
  // needPound is set, in which case the function fails.
  std::size_t pound = s.rfind(u'#');
  if (pound != std::u16string_view::npos) s = s.substr(pound + 1);
  else if (needPound) return false;
  s = Trim16(s);
  std::u16string digits;
  // One to three digits are each doubled, so "#f0c" becomes "ff00cc" and "#12" becomes "1122",
  // which is red 0, green 0x11 and blue 0x22. Four or more digits are taken as they are, so
  // "12345" gives red 0x01, green 0x23 and blue 0x45.
  if (s.size() <= 3) {
    for (char16_t c : s) digits.append(2, c);
  } else {
    digits = s;
  }
  long long v = 0;
  // A lone "#" leaves no digits and fails. A leading "+" or "-" is refused here because from_chars
  // would accept "-" in a signed read.
  if (digits.empty() || digits.size() > 8 || digits[0] == u'-' || digits[0] == u'+' || !ReadInteger(digits, 16, v))
    return false;
  color = RGB(static_cast<unsigned>(v >> 16), static_cast<unsigned>(v >> 8), static_cast<unsigned>(v));
  return true;
}

// The last text converted successfully and its colour (without the palette flag).
// NB: program-wide on purpose: a text names the same colour in every document; the
// palette flag, which depends on the document's display, is added per call.
struct TColorCache {
  // Valid stays false until the first successful conversion, so an empty cache never matches.
  bool Valid = false;
  std::u16string Text;
  bool NeedPound = false;
  TColor Color = 0;
  bool FromHex = false;
};
// The cache holds a single entry. Each successful conversion replaces it, and a failed one leaves
// it unchanged.
TColorCache GColorCache;

// The colour of str without the palette flag; fromHex: it was read from hexadecimal text.
bool ReadColor(std::u16string_view str, bool needPound, TColor& color, bool& fromHex) {
  if (str.empty()) return false;
  // The text is trimmed and lower-cased before both the name lookup and the cache key, so "  Red "
  // and "red" share one cache entry.
  std::u16string s = ToLower16(Trim16(str));
  // needPound is part of the key because the same text, such as "ff0000", succeeds without it and
  // fails with it.
  if (GColorCache.Valid && GColorCache.Text == s && GColorCache.NeedPound == needPound) {
    color = GColorCache.Color;
    fromHex = GColorCache.FromHex;
    return true;
  }
  TColor c = 0;
  fromHex = false;
  bool ok = false;
  bool rgbForm = s.find(u"rgb(") != std::u16string::npos;
  // Names are tried first, so any text that is a colour name is read as that name and not as
  // hexadecimal. A leading "#" or an "rgb(" skips the name lookup.
  if (!s.starts_with(u'#') && !rgbForm) ok = FindColorName(s, c);
  if (!ok) {
    // Any "rgb", even one without brackets, goes only to ReadRgb, so hexadecimal is never tried
    // for such text.
    if (s.find(u"rgb") != std::u16string::npos) {
      ok = ReadRgb(s, c);
    } else {
      ok = ReadHex(s, needPound, c);
      fromHex = ok;
    }
  }
  if (!ok) return false;
  // The cached colour has no palette flag. That flag is applied per document by ColorFromString
  // after this call.
  GColorCache = {true, s, needPound, c, fromHex};
  color = c;
  return true;
}

}  // namespace

bool ColorFromString(const TDocContext& context, std::u16string_view str, bool needPound, TColor& color) {
  bool fromHex = false;
  if (!ReadColor(str, needPound, color, fromHex)) return false;
  // Colours read from hexadecimal text are palette-relative where the display has a palette.
  if (fromHex) color = context.PaletteRelative(color);
  return true;
}

// IsColorString runs the same check as ColorFromString without a document, and a success also
// replaces the cache entry.
bool IsColorString(std::u16string_view str, bool needPound) {
  TColor color = 0;
  bool fromHex = false;
  return ReadColor(str, needPound, color, fromHex);
}

}  // namespace engine
