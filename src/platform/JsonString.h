#pragma once
// Text as a JSON string literal, for the engine's line-by-line dumps (tokens, style sheets,
// style lists) that vellorin-tool prints and the tests compare.

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text as a JSON string literal: \" \\ \r \n \t escaped, other characters below 32 as
// \u00XX, everything else as it stands.
std::string JsonString(std::string_view utf8);
// 16-bit text the same way, in UTF-8 (a lone surrogate becomes U+FFFD).
std::string JsonString(std::u16string_view text);
// The inside of such a literal, without the quotes (for text written in pieces).
std::string JsonEscape(std::string_view utf8);

}  // namespace engine
