#pragma once
// Upper and lower case of 16-bit text, one code unit at a time (surrogates stay as they are).

#include <string>
#include <string_view>

namespace engine {

char16_t UpperChar16(char16_t c);
char16_t LowerChar16(char16_t c);
std::u16string UpperCase16(std::u16string_view text);
std::u16string LowerCase16(std::u16string_view text);

}  // namespace engine
