#pragma once
// The reader's fixed tables: tag names with their start and end symbols, attribute names with
// their symbols, and the look-ups between names and symbols.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "reader/Symb.h"

namespace engine {

inline constexpr int MaxRes = 80;     // tag names
inline constexpr int MaxEndRes = 57;  // the first MaxRes names that have an end form
inline constexpr int MaxAttr = 84;    // attribute names

extern const std::array<std::string_view, MaxRes> ResWords;   // upper case
extern const std::array<Symb, MaxRes> ResSy;                  // start symbols
extern const std::array<Symb, MaxEndRes> EndResSy;            // end symbols of the first 57
extern const std::array<std::string_view, MaxAttr> Attrib;    // upper case
extern const std::array<Symb, MaxAttr> AttribSym;

// Index of an upper-case tag name in ResWords, or -1.
int FindResWord(std::string_view upperName);
// Symbol of an upper-case attribute name; OtherAttribute when the name is not known.
Symb FindAttribSym(std::string_view upperName);

// The lower-case tag name whose start symbol is sy, or empty.
std::string SymbToStr(Symb sy);
// The lower-case tag name whose end symbol is sy, or empty.
std::string EndSymbToStr(Symb sy);
// The end symbol of the tag whose start symbol is sy; HtmlSy when the tag has no end form.
Symb EndSymbFromSymb(Symb sy);

}  // namespace engine
