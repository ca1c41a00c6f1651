#pragma once
// The style stages as text, one line per item: what vellorin-tool css and styles print and
// what the tests compare. Texts are JSON strings in UTF-8; colours are 0xAABBGGRR.
//   "p.x" background-image "url(img/a.gif)"     a sheet's declaration, as handed to the list
//   COLOR "red"                                 a STYLE attribute's declaration
//   "p 110div " color=0x000000FF z-index=0      a style-list entry and the values it holds

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TProperties;
class TRuleProps;
class TStyleList;

// Every declaration the parser hands on for a linked sheet read from folder (the folder or
// base address its relative url() values are resolved against).
std::string DumpSheetDeclarations(std::string_view sheet, std::string_view folder);
// Every declaration the parser hands on for a STYLE attribute's text.
std::string DumpAttributeDeclarations(std::string_view text);

// Every value a set holds (as a merge would take it), in property order: name=value ...
std::string PropertyList(const TProperties& p);
std::string PropertyList(const TRuleProps& p);
// Every entry of the list in key order: its key and PropertyList.
std::string DumpStyleList(const TStyleList& styles);

// An element as written on a command line: tag[.class...][#id][:pseudo], lower-cased, the
// classes sorted and dot-separated as the reader hands an element's classes over.
struct TElementSpec {
  std::u16string Tag, Class, ID, Pseudo;
};
// False when there is no tag or a character other than letters, digits, "-", "_", ".", "#"
// and ":".
bool ParseElementSpec(std::string_view text, TElementSpec& element);
// The values (PropertyList) of the innermost of path, outermost first, each element pushed
// on a property stack over the list's default set.
std::string MatchElements(TStyleList& styles, const std::vector<TElementSpec>& path);

}  // namespace engine
