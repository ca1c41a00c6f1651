/*
 * Escapes text for the JSON dumps; the 16-bit overload converts to UTF-8 first and reuses the byte
 * escaper.
 */
#include "platform/JsonString.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace engine {

std::string JsonString(std::string_view utf8) { return "\"" + JsonEscape(utf8) + "\""; }

std::string JsonEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 32) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string JsonString(std::u16string_view text) { return JsonString(WideToMultiByte(CP_UTF8, text)); }

}  // namespace engine
