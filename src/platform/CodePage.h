#pragma once
// Conversion between multibyte text in a Windows code page and 16-bit text, and the code
// page's next-character step. Supported: 874, 932 (Shift_JIS), 936, 949, 950, 1250..1258,
// 1361 (Johab), 28592 (ISO-8859-2) and 65001 (UTF-8); any other number converts as the ANSI
// code page.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int CP_ACP = 0;            // the system's ANSI code page
inline constexpr int CP_UTF8 = 65001;
inline constexpr int CP_SHIFT_JIS = 932;
inline constexpr int AnsiCodePage = 1252;   // what CP_ACP means on this system

// True for the code pages listed above (and CP_ACP).
bool IsSupportedCodePage(int codePage);

// Bytes to 16-bit text. A byte sequence the code page does not define becomes U+FFFD,
// one per undecodable byte; nothing is dropped silently.
std::u16string MultiByteToWide(int codePage, std::string_view bytes);
// The same, appended to out (no string of its own on the way).
void AppendMultiByteAsWide(int codePage, std::string_view bytes, std::u16string& out);

// 16-bit text to bytes; characters the code page cannot hold become '?'.
std::string WideToMultiByte(int codePage, std::u16string_view text);

// Index of the character after the one that starts at pos (pos itself at the end).
// For double-byte code pages a lead byte takes its trail byte along when there is one.
std::size_t CharNextEx(int codePage, std::string_view bytes, std::size_t pos);

// True when b starts a two-byte character in the code page.
bool IsDBCSLeadByteEx(int codePage, unsigned char b);

// The platform flag of the old Windows 9x family; never set here.
inline constexpr bool IsWin9x = false;

}  // namespace engine
