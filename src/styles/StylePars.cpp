#include "styles/StylePars.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/CaseMap.h"
#include "reader/UrlSubs.h"
#include "styles/StyleUtils.h"

namespace engine {
namespace {

constexpr std::size_t npos = std::string::npos;

// NB: no limit of the design bounds the selectors of one rule, and every declaration of the
// rule goes to every selector: a group of a million selectors before a long block would
// cost their product. A rule keeps its first MaxSelectorsPerRule selectors; the rest are
// read and passed over.
constexpr std::size_t MaxSelectorsPerRule = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return c == '-' || IsDigit(c) || IsLetter(c); }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }

void LowerInPlace(std::string& s) {
  for (auto& c : s) c = LowerAscii(c);
}

// Removes control characters and spaces at both ends.
std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != npos; }

std::string_view RemoveQuotesView(std::string_view s) {
  if (s.size() > 1 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// --- Colour words --------------------------------------------------------------------------

// Whether a shorthand word is a colour, by the property model's colour rules (a name, an
// rgb(...) form, or hexadecimal digits after "#" when needPound). Colour words are ASCII, so
// widening each byte is enough.
bool IsColor(std::string_view word, bool needPound) {
  std::u16string wide(word.begin(), word.end());
  for (std::size_t i = 0; i < word.size(); ++i) wide[i] = static_cast<unsigned char>(word[i]);
  return IsColorString(wide, needPound);
}

bool IsBorderStyleWord(std::string_view w) {
  static constexpr std::string_view words[] = {"none",   "solid",  "dashed", "dotted", "double",
                                               "groove", "inset",  "outset", "ridge"};
  return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// --- Shorthands ----------------------------------------------------------------------------

enum ShortIndex {
  MarginX, PaddingX, BorderWidthX, BorderX, BorderTX, BorderRX, BorderBX, BorderLX,
  FontX, BackgroundX, ListStyleX, BorderColorX, BorderStyleX
};

constexpr std::string_view Shorthands[] = {
    "margin",      "padding",     "border-width", "border", "border-top",   "border-right",
    "border-bottom", "border-left", "font",       "background", "list-style", "border-color",
    "border-style"};

// The four sides (top, right, bottom, left) that a box shorthand sets.
using SideNames = std::array<std::string_view, 4>;
constexpr SideNames MarginSides = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
constexpr SideNames PaddingSides = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
constexpr SideNames BorderWidthSides = {"border-top-width", "border-right-width", "border-bottom-width",
                                        "border-left-width"};
constexpr SideNames BorderColorSides = {"border-top-color", "border-right-color", "border-bottom-color",
                                        "border-left-color"};
constexpr SideNames BorderStyleSides = {"border-top-style", "border-right-style", "border-bottom-style",
                                        "border-left-style"};

bool FindShorthand(std::string_view s, ShortIndex& index) {
  for (std::size_t i = 0; i < std::size(Shorthands); ++i)
    if (Shorthands[i] == s) {
      index = static_cast<ShortIndex>(i);
      return true;
    }
  return false;
}

struct TFontWord {
  std::string_view Word, Prop;
};
constexpr TFontWord FontWords[] = {
    {"italic", "font-style"},    {"oblique", "font-style"},  {"normal", "font-weight"},
    {"bolder", "font-weight"},   {"lighter", "font-weight"}, {"bold", "font-weight"},
    {"small-caps", "font-variant"}, {"larger", "font-size"}, {"smaller", "font-size"},
    {"xx-small", "font-size"},   {"x-small", "font-size"},   {"small", "font-size"},
    {"medium", "font-size"},     {"large", "font-size"},     {"x-large", "font-size"},
    {"xx-large", "font-size"}};

// A word written as a whole decimal integer above 99 (a numeric font weight).
bool IsIntegerAbove99(std::string_view w) {
  if (w.empty() || w.size() > 10 || !std::all_of(w.begin(), w.end(), IsDigit)) return false;
  long long v = std::stoll(std::string(w));
  return v > 99 && v <= 2147483647LL;
}

// The address of a value that starts with "url(": the text up to ")", without one pair of
// enclosing quotes; empty for any other value.
// NB: the same rule as the property model's ReadURL, kept on bytes here.
std::string ReadURL(std::string_view item) {
  if (!item.starts_with("url(")) return {};
  std::string_view s = item.substr(4);
  if (std::size_t close = s.find(')'); close != npos) s = s.substr(0, close);
  if (s.size() > 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// --- Canonical compound order -------------------------------------------------------------

template <class C>
bool IsItemTail(C c) {
  return c == C('-') || c == C('_') || (c >= C('0') && c <= C('9')) || (c >= C('a') && c <= C('z'));
}

inline char16_t FoldCase(char16_t c) { return LowerChar16(c); }
inline char FoldCase(char c) { return LowerAscii(c); }

template <class C>
std::basic_string<C> SortContextualItemsT(std::basic_string_view<C> s) {
  struct TItem {
    std::basic_string_view<C> Text;
    int Digit;
  };
  std::vector<TItem> items;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t b = i++;
    while (i < s.size() && IsItemTail(s[i])) ++i;
    C first = s[b];
    int digit = first == C('.') ? 1 : first == C('#') ? 2 : first == C(':') ? 3 : 0;
    items.push_back({s.substr(b, i - b), digit});
  }
  // Compared as the digit followed by the item, without regard to case.
  std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
    if (a.Digit != b.Digit) return a.Digit < b.Digit;
    return std::lexicographical_compare(a.Text.begin(), a.Text.end(), b.Text.begin(), b.Text.end(),
                                        [](C x, C y) { return FoldCase(x) < FoldCase(y); });
  });
  std::basic_string<C> out;
  out.reserve(s.size());
  for (const auto& item : items) out.append(item.Text);
  return out;
}

// The key of one selector (see FormatContextualSelector) written into out.
void FormatSelectorInto(std::string_view s, bool sort, TStyleRuleSink& styles, std::string& out,
                        std::string& work) {
  // Child markers: none at either end; "a > b", "a>b" and "a >b" all become "a> b".
  if (!s.empty() && s.front() == '>') s.remove_prefix(1);
  if (!s.empty() && s.back() == '>') s.remove_suffix(1);
  std::string_view t = s;
  if (s.find('>') != npos) {
    work.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '>') {
        work.push_back(s[i]);
        continue;
      }
      while (!work.empty() && work.back() == ' ') work.pop_back();
      work.push_back('>');
      if (i + 1 >= s.size() || s[i + 1] != ' ') work.push_back(' ');
    }
    t = work;
  }
  t = Trim(t);
  if (t.find(' ') == npos) {
    if (sort)
      out = SortContextualItemsT<char>(t);
    else
      out.assign(t);
    return;
  }
  std::vector<std::string_view> compounds;
  for (std::size_t i = 0; i < t.size();) {
    while (i < t.size() && t[i] == ' ') ++i;
    std::size_t b = i;
    while (i < t.size() && t[i] != ' ') ++i;
    if (i > b) compounds.push_back(t.substr(b, i - b));
  }
  auto put = [&](std::string_view compound) {
    if (sort)
      out += SortContextualItemsT<char>(compound);
    else
      out += compound;
  };
  out.clear();
  put(compounds.back());
  out += ' ';
  out += std::to_string(compounds.size() - 1);
  out += styles.GetSeqNo();
  for (std::size_t k = compounds.size() - 1; k-- > 0;) {
    put(compounds[k]);
    out += ' ';
  }
}

// --- The parser ----------------------------------------------------------------------------

// The parser's state for one sheet or one STYLE attribute.
class TStyleParser {
 public:
  // A sheet from a character function.
  TStyleParser(TStyleRuleSink& rules, const CharFunction* get) : FRules(&rules), FGet(get) {}
  // A sheet from text in memory.
  TStyleParser(TStyleRuleSink& rules, std::string_view text)
      : FRules(&rules), FCur(text.data()), FEnd(text.data() + text.size()) {}
  // A STYLE attribute.
  explicit TStyleParser(TPropertyNameSink& props) : FProps(&props) {}

  // The first character of an in-memory sheet.
  char FirstTextChar() { return ReadText(); }
  void DoStyle(char& c, std::string_view aPath, bool fromLink);
  void ParsePropertyStr(std::string_view propertyStr);

 private:
  char ReadText();
  char GetC();
  // The next character outside comments; plain characters of in-memory text take the
  // short way.
  void GetCh() {
    if (Back == 0 && FCur < FEnd) {
      char c = *FCur;
      if (c != '/' && c != '\r' && c != '\n' && c != '\t' && c != 0) {
        ++FCur;
        FAfterCR = false;
        LCh = c;
        return;
      }
    }
    GetChSlow();
  }
  void GetChSlow();
  void SkipWhiteSpace() {
    while (LCh == ' ') GetCh();
  }
  void ReadAt();
  void SkipBlock();
  bool SkipNestedBlock();
  void GetSelectors();
  void GetCollection();
  void ProcessDeclaration(std::string_view name, std::string_view value1, std::string_view value);
  void Emit(std::string_view prop, std::string_view value);
  std::string AddPath(std::string_view s) const;
  void DoMarginItems(const SideNames& sides, std::string_view value);
  void DoBorder(std::string_view prop, std::string_view value);
  void DoFont(std::string_view value);
  void DoBackground(std::string_view value);
  void DoListStyle(std::string_view value);

  TStyleRuleSink* FRules = nullptr;
  TPropertyNameSink* FProps = nullptr;
  const CharFunction* FGet = nullptr;
  const char* FCur = nullptr;
  const char* FEnd = nullptr;
  bool FAfterCR = false;

  char LCh = ' ';
  char Back = 0;
  std::string LinkPath;

  // The selector keys of the rule being read; only the first FSelCount are in use, the
  // strings behind them are kept for their capacity.
  std::vector<std::string> FSelectors;
  std::size_t FSelCount = 0;
  std::string FSelText, FWork, FName, FValue, FLower;
};

// In-memory text delivered as the linked-sheet reader does: one carriage return per line
// end, a tab as a space, and the end at the first zero byte.
char TStyleParser::ReadText() {
  while (FCur < FEnd) {
    char c = *FCur++;
    if (c == '\n') {
      if (FAfterCR) {
        FAfterCR = false;
        continue;
      }
      return '\r';
    }
    FAfterCR = c == '\r';
    if (c == '\t') return ' ';
    if (c == 0) {
      FCur = FEnd;
      return 0;
    }
    return c;
  }
  return 0;
}

char TStyleParser::GetC() {
  char c;
  if (Back != 0) {
    c = Back;
    Back = 0;
  } else if (FGet != nullptr) {
    c = (*FGet)();
  } else {
    c = ReadText();
  }
  return c == '\r' ? ' ' : c;
}

// The next character outside comments. A comment runs to "*/", or to a "<" (which it eats)
// or the end of data.
void TStyleParser::GetChSlow() {
  LCh = GetC();
  while (LCh == '/') {
    char next = GetC();
    if (next != '*') {
      Back = next;
      return;
    }
    char prev = 0;
    for (;;) {
      char c = GetC();
      if (c == EofChar || c == '<' || (prev == '*' && c == '/')) break;
      prev = c;
    }
    LCh = GetC();
  }
}

void TStyleParser::DoStyle(char& c, std::string_view aPath, bool fromLink) {
  LinkPath.assign(aPath);
  Back = c == '\r' ? ' ' : c;
  LCh = ' ';
  FSelCount = 0;
  // Passes the end of the start tag and an opening "<!--".
  while (LCh == ' ' || LCh == '!' || LCh == '-' || LCh == '<' || LCh == '>') GetCh();
  do {
    if (LCh == '@') {
      ReadAt();
    } else if (LCh == '<') {
      // Stray markup in a linked sheet.
      do GetCh();
      while (LCh != ' ' && LCh != EofChar);
      SkipWhiteSpace();
    } else if (LCh == '}') {
      // A stray "}" closes nothing; the next rule is read whole.
      GetCh();
    } else {
      FSelCount = 0;
      GetSelectors();
      GetCollection();
    }
    while (LCh == ' ' || LCh == '-' || LCh == '>') GetCh();  // a closing "-->"
  } while (!(LCh == EofChar || (LCh == '<' && !fromLink)));
  c = UpperAscii(LCh);
}

// Whether one media feature, "(min-width: 600px)" without its parentheses, holds for the
// window the document is read for: a light screen of the list's media width. A feature it
// cannot tell (an unknown width, another feature) does not hold.
bool FeatureHolds(std::string_view feature, int width) {
  const std::size_t colon = feature.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view name = Trim(feature.substr(0, colon)), value = Trim(feature.substr(colon + 1));
  if (name == "prefers-color-scheme") return value == "light";
  if ((name != "min-width" && name != "max-width") || width <= 0) return false;
  double number = 0;
  std::size_t i = 0;
  bool digits = false;
  for (; i < value.size() && IsDigit(value[i]); ++i, digits = true) number = number * 10 + (value[i] - '0');
  if (i < value.size() && value[i] == '.') {
    for (double scale = 0.1; ++i < value.size() && IsDigit(value[i]); scale /= 10, digits = true)
      number += (value[i] - '0') * scale;
  }
  const std::string_view unit = Trim(value.substr(i));
  if (!digits || number > 1e6) return false;
  if (unit == "em" || unit == "rem") number *= 16;
  else if (unit != "px" && !(unit.empty() && number == 0)) return false;
  return name == "min-width" ? width >= number : width <= number;
}

// Whether one media query names no media type, only features: "(max-width: 600px)" or
// "only (min-width: 40em) and (max-width: 60em)". Such a query is for every medium.
bool OnlyFeatures(std::string_view one) {
  bool feature = false;
  std::string word;
  const auto typeWord = [&word] {
    const bool other = !word.empty() && word != "only" && word != "and";
    word.clear();
    return other;
  };
  for (std::size_t i = 0; i < one.size(); ++i) {
    const char c = one[i];
    if (c == '(') {
      if (typeWord()) return false;
      const std::size_t close = one.find(')', i);
      if (close == std::string_view::npos) return false;
      feature = true;
      i = close;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (typeWord()) return false;
    } else {
      word.push_back(c);
    }
  }
  return !typeWord() && feature;
}

// Whether a media query list, lower case, is for the screen: one of its queries names the
// screen (or, when typeless is set, names no media type at all) and every feature it tests
// holds.
bool MediaForScreen(std::string_view query, int width, bool typeless) {
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t comma = query.find(',', start);
    if (comma == std::string_view::npos) comma = query.size();
    const std::string_view one = query.substr(start, comma - start);
    bool holds = one.find("screen") != std::string_view::npos || (typeless && OnlyFeatures(one));
    for (std::size_t open = one.find('('); holds && open != std::string_view::npos; open = one.find('(', open + 1)) {
      const std::size_t close = one.find(')', open);
      holds = close != std::string_view::npos && FeatureHolds(one.substr(open + 1, close - open - 1), width);
    }
    if (holds) return true;
    start = comma + 1;
  }
  return false;
}

// An at-rule: blocks for the screen (and media blocks that name features but no media type)
// take effect, every other at-rule is passed over. A block whose query also tests features ("screen and (min-width: 600px)", "(prefers-color-scheme:
// dark)") takes effect only when they hold for the window the document is read for; applying
// it regardless would paint a page with its phone or dark-theme rules over its ordinary ones.
void TStyleParser::ReadAt() {
  constexpr std::size_t kLongestQuery = 512;
  FWork.clear();
  do {
    GetCh();
    FWork.push_back(LowerAscii(LCh));
    if (FWork.size() >= 2 * kLongestQuery) FWork.erase(0, FWork.size() - kLongestQuery);
  } while (LCh != EofChar && LCh != ';' && LCh != '<' && LCh != '{');
  if (LCh == ';') {
    GetCh();
    return;
  }
  if (LCh != '{') return;
  if (!FWork.empty() && FWork.back() == '{') FWork.pop_back();
  // Of a query that runs on and on only its end is read.
  std::string_view query = std::string_view(FWork).substr(FWork.size() > kLongestQuery ? FWork.size() - kLongestQuery : 0);
  // Only a media block may name no media type; "@supports (display: grid)" is no such block.
  const bool media = query.size() == FWork.size() && query.starts_with("media") &&
                     (query.size() == 5 || query[5] == ' ' || query[5] == '(');
  if (media) query.remove_prefix(5);
  if (MediaForScreen(query, FRules ? FRules->MediaWidth() : 0, media)) {
    GetCh();
    SkipWhiteSpace();
    while (LCh != EofChar && LCh != '<' && LCh != '}') {
      FSelCount = 0;
      GetSelectors();
      GetCollection();
      SkipWhiteSpace();
    }
  } else {
    SkipBlock();
  }
  if (LCh == '}') GetCh();
}

// Passes over a block up to its matching "}" (left current), a "<" or the end of data.
// Nested blocks are counted, not recursed into, so no depth of braces exhausts the stack.
void TStyleParser::SkipBlock() {
  std::size_t depth = 0;
  for (;;) {
    GetCh();
    if (LCh == EofChar || LCh == '<') return;
    if (LCh == '{') {
      ++depth;
    } else if (LCh == '}') {
      if (depth == 0) return;
      --depth;
    }
  }
}

void TStyleParser::GetSelectors() {
  do {
    if (LCh == ',') GetCh();
    SkipWhiteSpace();
    FSelText.clear();
    bool sort = false;
    int marks = 0;  // "#", "." and ":" in the current compound
    for (;;) {
      char c = LCh;
      if (c == ' ' || c == '*') {
        FSelText.push_back(' ');
        marks = 0;
      } else if (c == '#' || c == '.' || c == ':') {
        FSelText.push_back(c);
        if (++marks == 2) sort = true;
      } else if (IsLetter(c)) {
        FSelText.push_back(LowerAscii(c));
      } else if (c == '-' || c == '>' || c == '_' || IsDigit(c)) {
        FSelText.push_back(c);
      } else {
        break;
      }
      GetCh();
    }
    if (FSelCount < MaxSelectorsPerRule) {
      if (FSelCount == FSelectors.size()) FSelectors.emplace_back();
      FormatSelectorInto(Trim(FSelText), sort, *FRules, FSelectors[FSelCount], FWork);
      ++FSelCount;
    }
  } while (LCh == ',');
  // Anything that cannot stand in a selector: the rest up to "{" is passed over.
  while (LCh != EofChar && LCh != '<' && LCh != '{') GetCh();
}

void TStyleParser::GetCollection() {
  if (LCh != '{') return;
  GetCh();
  for (;;) {
    SkipWhiteSpace();
    FName.clear();
    while (IsNameChar(LCh)) {
      FName.push_back(LowerAscii(LCh));
      GetCh();
    }
    SkipWhiteSpace();
    if (LCh == ':' || LCh == '=') {
      GetCh();
      FValue.clear();
      bool nested = false;
      while (LCh != EofChar && LCh != ';' && LCh != '<' && LCh != '}') {
        if (LCh == '{') {
          // A block after a name and ":" is a nested rule ("b:hover { ... }"), not a value:
          // passed over whole, and the declarations go on after it.
          nested = true;
          SkipNestedBlock();
          break;
        }
        FValue.push_back(LCh);
        GetCh();
      }
      if (!nested) {
        std::string_view value1 = Trim(FValue);
        FLower.assign(value1);
        LowerInPlace(FLower);
        ProcessDeclaration(FName, value1, RemoveQuotesView(FLower));
      }
    }
    SkipWhiteSpace();
    if (LCh == ';') GetCh();
    while (LCh != EofChar && LCh != '-' && !IsDigit(LCh) && LCh != '<' && !IsLetter(LCh) && LCh != '}') {
      // A block nested in the declarations (a rule of later CSS, "b { ... }") is passed over
      // to its matching "}", so that its "}" does not end the outer block.
      if (LCh == '{') {
        if (!SkipNestedBlock()) break;
        continue;
      }
      GetCh();
    }
    if (LCh == EofChar || LCh == '<' || LCh == '}') break;
  }
  if (LCh == '}') GetCh();
}

// With "{" current: passes over the block through its matching "}". False when a "<" or the
// end of data came first (it is left current).
bool TStyleParser::SkipNestedBlock() {
  SkipBlock();
  if (LCh != '}') return false;
  GetCh();
  return true;
}

void TStyleParser::ParsePropertyStr(std::string_view propertyStr) {
  LinkPath.clear();
  // The text up to its end (or a zero byte), line ends and tabs as spaces.
  std::string s(propertyStr.substr(0, std::min(propertyStr.find('\0'), propertyStr.size())));
  for (auto& c : s)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && s[i] == ' ') ++i;
    std::size_t b = i;
    while (i < n && IsNameChar(s[i])) ++i;
    std::string_view name(s.data() + b, i - b);
    while (i < n && s[i] == ' ') ++i;
    if (i < n && (s[i] == ':' || s[i] == '=')) {
      std::size_t v = ++i;
      while (i < n && s[i] != ';') ++i;
      std::string_view value1 = Trim(std::string_view(s.data() + v, i - v));
      FLower.assign(value1);
      LowerInPlace(FLower);
      ProcessDeclaration(name, value1, RemoveQuotesView(FLower));
    }
    while (i < n && s[i] == ' ') ++i;
    if (i < n && s[i] == ';') ++i;
    while (i < n && !IsNameChar(s[i])) ++i;
  }
}

// The value without a closing "! important" marker. The marker gives the declaration no
// extra weight here, but left in the value it spoils it: "color: #036 !important" would name
// no colour at all, and the rule it should have overridden would stay in force.
std::string_view WithoutImportant(std::string_view value) {
  std::string_view v = Trim(value);
  constexpr std::string_view kWord = "important";
  if (v.size() <= kWord.size()) return value;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (LowerAscii(v[v.size() - kWord.size() + i]) != kWord[i]) return value;
  v.remove_suffix(kWord.size());
  v = Trim(v);
  if (v.empty() || v.back() != '!') return value;
  v.remove_suffix(1);
  return Trim(v);
}

// One declaration: a shorthand is expanded into its longhands, anything else goes to the
// sink as it stands (with url(...) made absolute in a linked sheet).
void TStyleParser::ProcessDeclaration(std::string_view name, std::string_view value1, std::string_view value) {
  value1 = WithoutImportant(value1);
  if (const std::string_view bare = WithoutImportant(value); bare.size() != value.size()) value = RemoveQuotesView(bare);
  ShortIndex index;
  if (!FindShorthand(name, index)) {
    if (!LinkPath.empty() && Contains(value, "url("))
      Emit(name, AddPath(value));
    else
      Emit(name, value);
    return;
  }
  switch (index) {
    case MarginX: DoMarginItems(MarginSides, value); break;
    case PaddingX: DoMarginItems(PaddingSides, value); break;
    case BorderWidthX: DoMarginItems(BorderWidthSides, value); break;
    case BorderColorX: DoMarginItems(BorderColorSides, value); break;
    case BorderStyleX: DoMarginItems(BorderStyleSides, value); break;
    case BorderX:
    case BorderTX:
    case BorderRX:
    case BorderBX:
    case BorderLX: DoBorder(Shorthands[index], value); break;
    case FontX: DoFont(value1); break;
    case BackgroundX: DoBackground(value); break;
    case ListStyleX: DoListStyle(value); break;
  }
}

// Properties an element takes from its parent when nothing sets them.
bool PassedToChildren(std::string_view prop) {
  static constexpr std::string_view kInherited[] = {
      "font-family", "font-size",  "font-style",     "font-weight",     "font-variant", "color",
      "text-align",  "text-indent", "text-transform", "letter-spacing", "line-height",  "word-wrap",
      "visibility",  "list-style-type", "list-style-image", "text-decoration", "vertical-align",
  };
  return std::find(std::begin(kInherited), std::end(kInherited), prop) != std::end(kInherited);
}

// ProcessProperty for a sheet (every selector of the rule, in order), MyProcess for a
// STYLE attribute.
// NB: "inherit" for a property that children take from their parent anyway sets nothing, so
// the parent's value stays; kept as a value it would name a font "inherit" (the platform's
// fallback face) or a weight that is not bold under a bold heading.
void TStyleParser::Emit(std::string_view prop, std::string_view value) {
  if (PassedToChildren(prop)) {
    std::string word(Trim(value));
    LowerInPlace(word);
    if (word == "inherit") return;
  }
  if (FProps != nullptr)
    MyProcess(*FProps, prop, value);
  else
    ProcessProperty(*FRules, std::span<const std::string>(FSelectors.data(), FSelCount), prop, value);
}

// A url(...) value of a linked sheet made to name the file or address it means: relative to
// the sheet's folder, or combined with the sheet's base address.
// A value with "url(" elsewhere than at its start names no address and is passed on as it
// stands, so that it cannot become the address of the sheet's folder.
std::string TStyleParser::AddPath(std::string_view s) const {
  if (!s.starts_with("url(")) return std::string(s);
  std::string address = ReadURL(s);
  if (!Contains(LinkPath, "://")) {
    address = HTMLToDos(address);
    if (address.empty() || address[0] != '/') address.insert(0, LinkPath);
  } else if (!IsFullURL(address)) {
    address = Combine(LinkPath, address);
  }
  return "url(" + address + ")";
}

// margin, padding, border-width, border-color, border-style: one to four words for the top,
// right, bottom and left sides.
void TStyleParser::DoMarginItems(const SideNames& sides, std::string_view value) {
  if (value.empty()) return;
  std::string w[4];
  int count = SplitString(value, w, 4);
  if (count == 0) return;
  // Word for top, right, bottom, left by the number of words given.
  static constexpr int pick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  for (int side = 0; side < 4; ++side) Emit(sides[side], w[pick[count - 1][side]]);
}

// border and border-top/-right/-bottom/-left: colours, style words and widths in any order.
void TStyleParser::DoBorder(std::string_view prop, std::string_view value) {
  const std::string color = std::string(prop) + "-color";
  const std::string style = std::string(prop) + "-style";
  const std::string width = std::string(prop) + "-width";
  const bool all = prop == "border";
  std::string rest(value);
  std::string items[7];
  int n = ExtractParn(rest, items, 7);
  for (int i = 0; i < n; ++i)
    if (IsColor(items[i], NeedPound)) Emit(color, items[i]);
  std::string words[7];
  n = SplitString(rest, words, 7);
  for (int i = 0; i < n; ++i) {
    if (IsColor(words[i], NeedPound)) {
      Emit(color, words[i]);
    } else if (IsBorderStyleWord(words[i])) {
      Emit(style, words[i]);
    } else if (all) {
      for (auto side : BorderWidthSides) Emit(side, words[i]);
    } else {
      Emit(width, words[i]);
    }
  }
}

// font, with the value as written: style, weight, variant and size words, "/line-height",
// and family names (the last one wins).
void TStyleParser::DoFont(std::string_view value) {
  std::string words[7];
  int n = SplitString(value, words, 7);
  for (int i = 0; i < n; ++i) {
    std::string_view w = words[i];
    if (w[0] == '/') {
      Emit("line-height", w.substr(1));
      continue;
    }
    auto word = std::find_if(std::begin(FontWords), std::end(FontWords), [&](const TFontWord& f) { return f.Word == w; });
    if (word != std::end(FontWords))
      Emit(word->Prop, w);
    else if (!IsDigit(w[0]))
      Emit("font-family", w);
    else if (!IsIntegerAbove99(w))  // numeric weights such as 700 are dropped
      Emit("font-size", w);
  }
}

// background: url and rgb items first, then colour, repeat, attachment, and what is left as
// the position.
void TStyleParser::DoBackground(std::string_view value) {
  std::string rest(value);
  std::string items[7];
  int n = ExtractParn(rest, items, 7);
  for (int i = 0; i < n; ++i) {
    if (Contains(items[i], "rgb("))
      Emit("background-color", items[i]);
    else if (Contains(items[i], "url("))
      Emit("background-image", LinkPath.empty() ? items[i] : AddPath(items[i]));
  }
  std::string words[7];
  bool taken[7] = {};
  n = SplitString(rest, words, 7);
  for (int i = 0; i < n; ++i) {
    if (IsColor(words[i], NeedPound)) {
      Emit("background-color", words[i]);
      taken[i] = true;
    } else if (words[i] == "none") {
      Emit("background-image", "none");
      Emit("background-color", "transparent");
      taken[i] = true;
    }
  }
  for (int i = 0; i < n; ++i)
    if (!taken[i] && Contains(words[i], "repeat")) {
      Emit("background-repeat", words[i]);
      taken[i] = true;
    }
  for (int i = 0; i < n; ++i)
    if (!taken[i] && (words[i] == "fixed" || words[i] == "scroll")) {
      Emit("background-attachment", words[i]);
      taken[i] = true;
    }
  int left[7];
  int leftCount = 0;
  for (int i = 0; i < n; ++i)
    if (!taken[i]) left[leftCount++] = i;
  if (leftCount == 0) return;
  std::string position;
  for (int k = std::max(0, leftCount - 2); k < leftCount; ++k) {
    position += words[left[k]];
    position += ' ';
  }
  Emit("background-position", position);
}

// list-style: a url(...) word is the image, any other word the type (the last one wins).
void TStyleParser::DoListStyle(std::string_view value) {
  std::string words[7];
  int n = SplitString(value, words, 7);
  for (int i = 0; i < n; ++i) {
    if (Contains(words[i], "url("))
      Emit("list-style-image", LinkPath.empty() ? words[i] : AddPath(words[i]));
    else
      Emit("list-style-type", words[i]);
  }
}

}  // namespace

void ProcessProperty(TStyleRuleSink& styles, std::span<const std::string> selectors, std::string_view prop,
                     std::string_view value) {
  for (const auto& selector : selectors) styles.AddModifyProp(selector, prop, value);
}

void MyProcess(TPropertyNameSink& styles, std::string_view prop, std::string_view value) {
  styles.AddPropertyByName(prop, value);
}

void DoStyle(TStyleRuleSink& styles, char& c, const CharFunction& gc, std::string_view aPath, bool fromLink) {
  TStyleParser parser(styles, &gc);
  parser.DoStyle(c, aPath, fromLink);
}

void DoStyleText(TStyleRuleSink& styles, std::string_view text, std::string_view aPath, bool fromLink) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TStyleParser parser(styles, text);
  char c = parser.FirstTextChar();
  parser.DoStyle(c, aPath, fromLink);
}

void ParsePropertyStr(std::string_view propertyStr, TPropertyNameSink& propty) {
  TStyleParser parser(propty);
  parser.ParsePropertyStr(propertyStr);
}

std::string SortContextualItems(std::string_view s) { return SortContextualItemsT<char>(s); }
std::u16string SortContextualItems(std::u16string_view s) { return SortContextualItemsT<char16_t>(s); }

std::string RemoveQuotes(std::string_view s) { return std::string(RemoveQuotesView(s)); }

int SplitString(std::string_view src, std::string* dest, int destSize) {
  // Runs of spaces become one space, and none stays after a comma.
  std::string s;
  std::string_view t = Trim(src);
  s.reserve(t.size());
  for (char c : t) {
    if (c == ' ' && !s.empty() && (s.back() == ' ' || s.back() == ',')) continue;
    s.push_back(c);
  }
  int count = 0;
  std::size_t i = 0;
  while (i < s.size() && count < destSize) {
    std::size_t j = i;
    char quote = 0;
    for (; j < s.size(); ++j) {
      char c = s[j];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ' ') {
        break;
      }
    }
    std::string_view word(s.data() + i, j - i);
    std::size_t slash = word.find('/', 1);
    if (slash != npos) {
      dest[count++].assign(word.substr(0, slash));
      i += slash;
    } else {
      dest[count++].assign(word);
      i = j + 1;
    }
  }
  return count;
}

int ExtractParn(std::string& src, std::string* dest, int destSize) {
  int count = 0;
  while (count < destSize && !src.empty()) {
    std::size_t open = src.find("url(");
    if (open == npos) open = src.find("rgb(");
    std::size_t close = src.find(')');
    if (open == npos || close == npos || close < open) break;
    dest[count++] = src.substr(open, close - open + 1);
    src.erase(open, close - open + 1);
  }
  return count;
}

std::string FormatContextualSelector(std::string_view s, bool sort, TStyleRuleSink& styles) {
  std::string out, work;
  FormatSelectorInto(s, sort, styles, out, work);
  return out;
}

}  // namespace engine
