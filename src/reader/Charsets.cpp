/*
 * Finds a character set named in META content by substring search over a fixed key table, and
 * rewrites ISO-2022-JP and EUC-JP as Shift_JIS through one shared pair converter. IsISO2022JP
 * decides whether JISToShiftJIS applies. Both converters copy bytes they cannot pair unchanged.
 * CodePageOfCharset turns a font character set into a code page, keeping the caller's value for
 * sets it does not list.
 */
#include "reader/Charsets.h"

#include <array>
#include <utility>

#include "reader/HtmlUtils.h"

namespace engine {

namespace {

// Search order matters: the first key found in the content decides.
constexpr std::array<std::pair<std::string_view, int>, 47> CharsetKeys = {{
    {"1252", 0}, {"8859-1", 0}, {"1253", 161}, {"8859-7", 161}, {"1250", 238}, {"8859-2", 31},
    {"1251", 204}, {"8859-5", 204}, {"koi", 204}, {"866", 204}, {"1254", 162}, {"8859-3", 162},
    {"8859-9", 162}, {"1257", 186},
    {"8859-4", 186}, {"932", 128}, {"949", 129}, {"936", 134}, {"950", 136}, {"1255", 177},
    {"1256", 178}, {"1258", 163}, {"874", 222}, {"ansi", 0}, {"default", 1}, {"symbol", 2},
    {"shiftjis", 128},
    {"shift_jis", 128}, {"x-sjis", 128}, {"hangeul", 129}, {"gb2312", 134}, {"big5", 136}, {"oem", 255},
    {"johab", 130}, {"hebrew", 177}, {"arabic", 178}, {"greek", 161}, {"turkish", 162},
    {"vietnamese", 163}, {"thai", 222}, {"easteurope", 238},
    {"russian", 204}, {"euc-kr", 129}, {"5601", 129}, {"euc-jp", 30}, {"8859-15", 0}, {"tis-620", 222},
}};

// One JIS X 0208 pair (top bits already cleared, j1 in 0x21..0x7E) as Shift_JIS.
void AppendShiftJis(std::string& out, unsigned j1, unsigned j2) {
  // Two JIS rows share one lead byte: j1 0x21 and 0x22 both give 0x81. After row 0x5E the offset
  // jumps from 0x70 to 0xB0, so 0x5E gives 0x9F and 0x5F gives 0xE0.
  unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
  unsigned s2;
  // Odd rows take trail bytes from 0x40 and skip 0x7F (j2 0x5F gives 0x7E, 0x60 gives 0x80). Even
  // rows start at 0x9F. Example: pair 0x30 0x21 becomes 0x88 0x9F.
  if (j1 & 1) s2 = j2 + 0x1F + (j2 >= 0x60 ? 1 : 0);
  else s2 = j2 + 0x7E;
  out += static_cast<char>(s1 & 0xFF);
  out += static_cast<char>(s2 & 0xFF);
}

}  // namespace

bool FindCharsetKey(std::string_view content, int& charSet) {
  std::string lower = LowerAscii(content);
  // Keys are tried in table order, not by where they occur in content. So "iso-8859-15" is caught
  // by "8859-1" first (both give 0), and "windows-1251" passes six keys before "1251" gives 204.
  for (const auto& [key, set] : CharsetKeys) {
    if (lower.find(key) != std::string::npos) {
      charSet = set;
      return true;
    }
  }
  return false;
}

bool IsISO2022JP(std::string_view s) {
  std::size_t a = s.find("\x1B$@");
  std::size_t b = s.find("\x1B$B");
  std::size_t i;
  // When both escapes into the double-byte set occur, the later of their first occurrences is
  // used, and a return escape must come at or after it.
  if (a == std::string_view::npos && b == std::string_view::npos) return false;
  if (a == std::string_view::npos) i = b;
  else if (b == std::string_view::npos) i = a;
  else i = a > b ? a : b;
  return s.find("\x1B(J", i) != std::string_view::npos || s.find("\x1B(B", i) != std::string_view::npos;
}

std::string JISToShiftJIS(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool doubleByte = false;
  std::size_t i = 0;
  // Top bits are cleared on every byte read, and an escape is recognised only when all three of
  // its bytes are present.
  const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[k])) & 0x7F; };
  while (i < s.size()) {
    unsigned c = at(i);
    if (c == 0x1B && i + 2 < s.size()) {
      unsigned c1 = at(i + 1), c2 = at(i + 2);
      if (c1 == '(' && (c2 == 'B' || c2 == 'J')) {
        doubleByte = false;
        i += 3;
        continue;
      }
      if (c1 == '$' && (c2 == '@' || c2 == 'B')) {
        doubleByte = true;
        i += 3;
        continue;
      }
    }
    // A control byte such as a line end is copied inside double-byte mode without leaving the
    // mode. A lead byte with nothing after it falls through to the single copy.
    if (doubleByte && c >= 0x21 && c <= 0x7E && i + 1 < s.size()) {
      AppendShiftJis(out, c, at(i + 1));
      i += 2;
      continue;
    }
    // Single-byte mode, and bytes that cannot start a pair (line ends, a last odd byte).
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

std::string EUCToShiftJIS(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // Both bytes must be above 0xA0. Clearing their top bits gives the JIS pair, so 0xB0 0xA1
    // becomes 0x30 0x21 and then 0x88 0x9F.
    if (b > 0xA0 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) > 0xA0) {
      unsigned j1 = b & 0x7F, j2 = static_cast<unsigned char>(s[i + 1]) & 0x7F;
      if (j1 >= 0x21 && j1 <= 0x7E) {
        AppendShiftJis(out, j1, j2);
        i += 2;
        continue;
      }
    }
    // Any other byte, and a high byte whose pair was cut short, is copied unchanged.
    out += static_cast<char>(b);
    ++i;
  }
  return out;
}

}  // namespace engine

#include "reader/ReaderHost.h"

namespace engine {

// Set 31 is matched through its named constant and gives 28592. An unlisted set, such as 7,
// returns unchanged, so callers pass their current code page to keep it.
int CodePageOfCharset(int charSet, int unchanged) {
  switch (charSet) {
    case CharsetIso8859_2: return 28592;
    case 0: return 1252;
    case 1: return 0;
    case 2: return 0;
    case 77: return 2;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 1;
    default: return unchanged;
  }
}

}  // namespace engine
