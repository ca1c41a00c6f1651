#pragma once
// The style-sheet parser: style-sheet text (a STYLE element's content or a linked sheet)
// into selector keys and declarations for the document's style list, and a STYLE
// attribute's text into declarations for one element.
//
// Text is bytes, as the reader hands it over. The parser never fails: what it cannot use is
// passed over. Keys and values other than the font shorthand's come out in lower case.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "styles/StyleSinks.h"

namespace engine {

// The character source of one sheet: the next byte on every call, and byte 0 at the end of
// data and on every call after it. Line ends arrive as one carriage return, tabs as spaces.
using CharFunction = std::function<char()>;

inline constexpr char EofChar = '\0';
// A hexadecimal colour inside a shorthand must be written with "#".
inline constexpr bool NeedPound = true;

// Parses one style sheet into styles. c is the character the caller has already read (the
// ">" ending a STYLE start tag, or a linked sheet's first character); gc delivers the rest.
// aPath is the folder or base address that relative url(...) values of a linked sheet are
// resolved against (empty for a STYLE element). A linked sheet (fromLink) is read to its
// end; a STYLE element's content ends at the first "<" between rules. On return c is the
// upper-case form of the character at which parsing stopped.
void DoStyle(TStyleRuleSink& styles, char& c, const CharFunction& gc, std::string_view aPath, bool fromLink);

// Parses a whole in-memory sheet, delivering it as the linked-sheet reader does (every line
// end as one carriage return, tabs as spaces, a leading UTF-8 byte order mark skipped).
// NB: the document reader's own character sources replace this once they exist.
void DoStyleText(TStyleRuleSink& styles, std::string_view text, std::string_view aPath, bool fromLink);

// Parses the declarations of a STYLE attribute into one element's values.
void ParsePropertyStr(std::string_view propertyStr, TPropertyNameSink& propty);

// The canonical order of one compound selector: element name (or ">" marker), classes, ids,
// pseudo-classes. "a#top.x" and "a.x#top" both give "a.x#top".
std::string SortContextualItems(std::string_view s);
std::u16string SortContextualItems(std::u16string_view s);

// The two sinks of finished declarations. A sheet's declaration goes to every selector of
// its rule, in order; a STYLE attribute's to the element's values.
void ProcessProperty(TStyleRuleSink& styles, std::span<const std::string> selectors, std::string_view prop,
                     std::string_view value);
void MyProcess(TPropertyNameSink& styles, std::string_view prop, std::string_view value);

// Helpers of the parser, published for tests.

// "a" or "'a'" or "\"a\"" to "a"; anything else unchanged.
std::string RemoveQuotes(std::string_view s);

// Splits a shorthand value into at most destSize words (see the shorthand rules): runs of
// spaces count as one, "a, b" is one word, quotes hold spaces, "12pt/14pt" is two words.
// Returns the number of words stored in dest.
int SplitString(std::string_view src, std::string* dest, int destSize);

// Moves the url(...) items, then the rgb(...) items, out of src into dest (at most destSize);
// returns how many were moved.
int ExtractParn(std::string& src, std::string* dest, int destSize);

// Formats one lower-cased selector into its key; contextual selectors take a sequence
// number from styles.
std::string FormatContextualSelector(std::string_view s, bool sort, TStyleRuleSink& styles);

}  // namespace engine
