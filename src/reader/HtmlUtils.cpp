/*
 * Wraps the platform's code-page conversion and case mapping, and adds 1-based searches, trimming
 * and ASCII-only case mapping that byte-level callers such as FindCharsetKey rely on.
 */
#include "reader/HtmlUtils.h"

#include "platform/CaseMap.h"
#include "platform/CodePage.h"

namespace engine {

std::u16string MultibyteToWideString(int codePage, std::string_view s) {
  std::u16string w = MultiByteToWide(codePage, s);
  // The fall-back runs only when non-empty input converted to nothing. An empty input stays empty
  // without a second call.
  if (w.empty() && !s.empty()) w = MultiByteToWide(CP_ACP, s);
  return w;
}

std::string WideStringToMultibyte(int codePage, std::u16string_view w) {
  std::string s = WideToMultiByte(codePage, w);
  if (s.empty() && !w.empty()) s = WideToMultiByte(CP_ACP, w);
  return s;
}

int ByteNum(int codePage, std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  if (codePage == CP_UTF8) {
    auto b = static_cast<unsigned char>(s[pos]);
    if (b == 0) return 0;
    if (b >= 0xC0 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF7) return 4;
    // Continuation bytes 0x80..0xBF and bytes F8..FF count as one, so a scan over damaged UTF-8
    // still moves past them.
    return 1;
  }
  // CharNextEx returns the position of the next character, so the difference is the width.
  return static_cast<int>(CharNextEx(codePage, s, pos) - pos);
}

int PosX(std::string_view subStr, std::string_view s, int offset) {
  // Offsets 0 and 1 both start at the front. Offset 3 starts at index 2, so PosX("b", "abcb", 3)
  // returns 4. An offset past the end gives 0.
  std::size_t from = offset <= 1 ? 0 : static_cast<std::size_t>(offset - 1);
  if (from > s.size()) return 0;
  std::size_t p = s.find(subStr, from);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int WidePos(std::u16string_view subStr, std::u16string_view s) {
  std::size_t p = s.find(subStr);
  return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::u16string WideTrim(std::u16string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] <= 32) ++a;
  while (b > a && s[b - 1] <= 32) --b;
  return std::u16string(s.substr(a, b - a));
}

std::u16string WideUpperCase1(std::u16string_view s) { return UpperCase16(s); }
std::u16string WideLowerCase1(std::u16string_view s) { return LowerCase16(s); }

const char16_t* StrPosW(const char16_t* str, const char16_t* subStr) {
  if (!str || !subStr) return nullptr;
  std::u16string_view hay(str), needle(subStr);
  std::size_t p = hay.find(needle);
  return p == std::u16string_view::npos ? nullptr : str + p;
}

const char16_t* StrScanW(const char16_t* str, char16_t ch) {
  if (!str) return nullptr;
  for (const char16_t* p = str;; ++p) {
    // The match is tested before the terminator, so searching for 0 returns the terminator itself.
    // StrRScanW behaves the same way.
    if (*p == ch) return p;
    if (*p == 0) return nullptr;
  }
}

const char16_t* StrRScanW(const char16_t* str, char16_t ch) {
  if (!str) return nullptr;
  const char16_t* found = nullptr;
  for (const char16_t* p = str;; ++p) {
    if (*p == ch) found = p;
    if (*p == 0) return found;
  }
}

std::string TrimBytes(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
  return std::string(s.substr(a, b - a));
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  // Only A..Z change. Bytes of 0x80 and up are kept, so multi-byte text is never altered.
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

}  // namespace engine
