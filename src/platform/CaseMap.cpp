/*
 * Maps 16-bit text to upper or lower case one code unit at a time. ASCII letters shift by 32
 * directly, surrogates pass through unchanged, and other units go through the C library's wide
 * case functions in one shared locale. The string versions copy the input and map each unit, so
 * the output is always as long as the input.
 */
#include "platform/CaseMap.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "platform/Utf16.h"

namespace engine {
namespace {

// The C.UTF-8 locale gives Unicode simple case mapping independent of the user's locale.
locale_t UnicodeLocale() {
  // The locale is made once, on the first call, and kept for the process; where C.UTF-8 cannot be
  // created, the plain C locale is used instead.
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return loc;
}

}  // namespace

char16_t UpperChar16(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (IsSurrogate(c)) return c;
  wint_t u = towupper_l(static_cast<wint_t>(c), UnicodeLocale());
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

char16_t LowerChar16(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (IsSurrogate(c)) return c;
  wint_t u = towlower_l(static_cast<wint_t>(c), UnicodeLocale());
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

std::u16string UpperCase16(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = UpperChar16(c);
  return out;
}

std::u16string LowerCase16(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = LowerChar16(c);
  return out;
}

}  // namespace engine
