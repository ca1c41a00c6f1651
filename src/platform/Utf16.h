#pragma once
// Surrogate pairs in 16-bit text.

#include <cstddef>
#include <string_view>

namespace engine {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether text[i] and text[i + 1] form one character.
inline bool StartsSurrogatePair(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// Whether text[i] is the second half of a pair begun at text[i - 1].
inline bool EndsSurrogatePair(std::u16string_view text, std::size_t i) {
  return i > 0 && i < text.size() && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
}

// The code point of the pair that starts at text[i].
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

}  // namespace engine
