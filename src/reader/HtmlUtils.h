#pragma once
// Small text helpers shared by the reader's builders: code-page conversion with the ANSI
// fall-back, character widths, searching and trimming.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes in codePage to 16-bit text; when that yields nothing, the ANSI code page is tried.
std::u16string MultibyteToWideString(int codePage, std::string_view s);
// 16-bit text to bytes in codePage (65001 gives UTF-8); the ANSI code page when that yields nothing.
std::string WideStringToMultibyte(int codePage, std::u16string_view w);
// Bytes of the character that starts at s[pos]. For UTF-8: 0 for a zero byte, 2 for C0..DF,
// 3 for E0..EF, 4 for F0..F7, else 1; other code pages step as the platform does.
int ByteNum(int codePage, std::string_view s, std::size_t pos);

// 1-based position of subStr in s at or after 1-based offset (plain search when offset <= 1);
// 0 when absent.
int PosX(std::string_view subStr, std::string_view s, int offset = 0);
// 1-based position of subStr in s, 0 when absent.
int WidePos(std::u16string_view subStr, std::u16string_view s);
// Strips characters up to code 32 at both ends.
std::u16string WideTrim(std::u16string_view s);
std::u16string WideUpperCase1(std::u16string_view s);
std::u16string WideLowerCase1(std::u16string_view s);

// Searches in zero-terminated 16-bit text; nullptr when not found.
const char16_t* StrPosW(const char16_t* str, const char16_t* subStr);
const char16_t* StrScanW(const char16_t* str, char16_t ch);
const char16_t* StrRScanW(const char16_t* str, char16_t ch);

// Byte-string helpers: strips bytes up to code 32 at both ends; ASCII case mapping.
std::string TrimBytes(std::string_view s);
std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);

}  // namespace engine
