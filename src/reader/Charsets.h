#pragma once
// Character-set names in META content, and the two Japanese encodings the reader turns into
// Shift_JIS before reading.

#include <string>
#include <string_view>

namespace engine {

// Font character set values with a special meaning to the reader.
inline constexpr int CharsetIso8859_2 = 31;  // handled by the property model
inline constexpr int CharsetEucJp = 30;      // the document is converted to Shift_JIS
inline constexpr int CharsetShiftJis = 128;

// The font character set named anywhere in content (case-insensitive), by the first of the
// 47 known keys that occurs in it; false when none does. Pure look-up: the reader's
// TranslateCharset adds the EUC-JP conversion of the document.
bool FindCharsetKey(std::string_view content, int& charSet);

// True when s switches to JIS X 0208 and later back to a single-byte set.
bool IsISO2022JP(std::string_view s);
// ISO-2022-JP to Shift_JIS; escapes are dropped, lengths of two-byte characters are kept.
std::string JISToShiftJIS(std::string_view s);
// EUC-JP to Shift_JIS; the result has the same length as s.
std::string EUCToShiftJIS(std::string_view s);

}  // namespace engine
