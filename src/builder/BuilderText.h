#pragma once
// Text conversions of the builders: attribute and tag bytes to 16-bit text.

#include <string>
#include <string_view>

#include "reader/HtmlUtils.h"

namespace engine {

// Bytes in codePage (0: the ANSI code page) as 16-bit text.
inline std::u16string Widen(std::string_view bytes, int codePage) {
  if (bytes.empty()) return {};
  return MultibyteToWideString(codePage, bytes);
}

// 16-bit text as bytes of the ANSI code page.
inline std::string ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  return WideStringToMultibyte(0, text);
}

}  // namespace engine
