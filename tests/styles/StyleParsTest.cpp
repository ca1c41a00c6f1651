#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "styles/StylePars.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Every call of the rule sink as "selector|prop|value".
Lines Rules(const TRecordingRuleSink& sink) {
  Lines out;
  for (const auto& e : sink.Entries) out.push_back(e.Selector + "|" + e.Prop + "|" + e.Value);
  return out;
}

Lines Sheet(std::string_view css, std::string_view path = "") {
  TRecordingRuleSink sink;
  DoStyleText(sink, css, path, true);
  return Rules(sink);
}

// Every call of the property sink as "prop|value".
Lines Attribute(std::string_view text) {
  TRecordingPropertySink sink;
  ParsePropertyStr(text, sink);
  Lines out;
  for (const auto& e : sink.Entries) out.push_back(e.Prop + "|" + e.Value);
  return out;
}

// The content of a STYLE element as the reader hands it over: the ">" of the start tag is
// current, the rest comes from a character function that reports byte 0 at the end.
struct TStyleElement {
  std::string Text;
  std::size_t Pos = 0;
  TRecordingRuleSink Sink;
  char C = '>';

  explicit TStyleElement(std::string text) : Text(std::move(text)) {
    CharFunction get = [this]() { return Pos < Text.size() ? Text[Pos++] : '\0'; };
    DoStyle(Sink, C, get, "", false);
  }
  std::string Rest() const { return Text.substr(Pos); }
};

TEST(StylePars, SelectorKeys) {
  struct Case {
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"h1, h2 { color: red }", {"h1|color|red", "h2|color|red"}},
      {"DIV.Note { color: red }", {"div.note|color|red"}},
      {"p.b.a { color: red }", {"p.a.b|color|red"}},
      {"p.a.b { color: red }", {"p.a.b|color|red"}},
      {"a:hover#x { color: red }", {"a#x:hover|color|red"}},
      {"a#top.x, a.x#top { color: red }", {"a.x#top|color|red", "a.x#top|color|red"}},
      {"#Main, .note, td.num, a:visited { x: y }",
       {"#main|x|y", ".note|x|y", "td.num|x|y", "a:visited|x|y"}},
      {"div p { color: red }", {"p 110div |color|red"}},
      {"ul li a { color: red }", {"a 210li ul |color|red"}},
      {"ul > li, ul>li, ul >li { x: y }", {"li 110ul> |x|y", "li 111ul> |x|y", "li 112ul> |x|y"}},
      {"div.b.a   p { x: y }", {"p 110div.a.b |x|y"}},  // any compound with two marks sorts all
      {"a b { x: y } c d { x: y }", {"b 110a |x|y", "d 111c |x|y"}},
      {"> p, p > { x: y }", {"p|x|y", "p|x|y"}},
      {"*.x, div * { x: y }", {".x|x|y", "div|x|y"}},
      {"h1 + p { color: red }", {"h1|color|red"}},
      {"a[href] { color: red }", {"a|color|red"}},
      {"[lang] p { x: y }", {"|x|y"}},  // begins with a character no selector has: empty
      {"h1,, h2 { x: y }", {"h1|x|y", "|x|y", "h2|x|y"}},
      {"my_class-2 { x: y }", {"my_class-2|x|y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(Sheet(c.css), c.expected);
  }
}

TEST(StylePars, SortContextualItemsOrdersElementClassIdPseudo) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"a#top.x", "a.x#top"}, {"a.x#top", "a.x#top"}, {"p.b.a", "p.a.b"}, {":hover#x.c", ".c#x:hover"},
      {"a:hover#x", "a#x:hover"}, {"td", "td"}, {".b.a-1.a_2", ".a-1.a_2.b"}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SortContextualItems(std::string_view(c.in)), c.out);
  }
  // The reader orders an element's classes with the 16-bit form; both must agree.
  EXPECT_EQ(SortContextualItems(std::u16string_view(u".zeta.alpha.mid")), u".alpha.mid.zeta");
}

TEST(StylePars, FormatContextualSelectorChildMarkers) {
  TRecordingRuleSink seq;
  EXPECT_EQ(FormatContextualSelector("ul>li", false, seq), "li 110ul> ");
  EXPECT_EQ(FormatContextualSelector("div  ul >  li", false, seq), "li 211ul> div ");
  EXPECT_EQ(FormatContextualSelector(">li", false, seq), "li");
  EXPECT_EQ(FormatContextualSelector("p.b.a", true, seq), "p.a.b");
  EXPECT_EQ(seq.SeqNo, 12);  // simple selectors take no sequence number
}

TEST(StylePars, AtRules) {
  struct Case {
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"@import url(x.css); p { color: red }", {"p|color|red"}},
      {"@import 'x.css';@charset \"utf-8\"; p { color: red }", {"p|color|red"}},
      {"@media print { p { color: red } } h1 { color: blue }", {"h1|color|blue"}},
      {"@media screen { p { color: red } }", {"p|color|red"}},
      {"@MEDIA Screen, print { p { color: red } h1 { x: y } } h2 { x: z }",
       {"p|color|red", "h1|x|y", "h2|x|z"}},
      {"@media all { p { color: red } } @page { margin: 1in } @font-face { font-family: x }", {}},
      {"@media print { a { b { c } } d } p { x: y }", {"p|x|y"}},
      {"@media screen {} p { x: y }", {"p|x|y"}},
      {"@media screen { div p { x: y } } a b { x: z }", {"p 110div |x|y", "b 111a |x|z"}},
      // A query that tests a feature the parser cannot tell (here: no width is known) is
      // passed over with its nested blocks.
      {"@media screen and (prefers-color-scheme: dark) { body { background: #000 } } p { x: y }", {"p|x|y"}},
      {"@media only screen and (max-width:600px) { a { b { c: 1 } d: 2 } } p { e: 3 }", {"p|e|3"}},
      {"@media print and (color), screen and (color) { p { x: y } } h1 { x: z }", {"h1|x|z"}},
      {"@media screen, print and (color) { p { x: y } } h1 { x: z }", {"p|x|y", "h1|x|z"}},
      {"@media screen and (prefers-color-scheme: light) { p { x: y } }", {"p|x|y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(Sheet(c.css), c.expected);
  }
}

// Width features are tested against the width of the window the sheet is read for.
TEST(StylePars, MediaWidthFeatures) {
  struct Case {
    const char* query;
    int width;
    bool applies;
  };
  const Case cases[] = {
      {"screen and (min-width: 600px)", 800, true},  {"screen and (min-width: 600px)", 599, false},
      {"screen and (min-width: 600px)", 600, true},  {"screen and (max-width: 600px)", 600, true},
      {"screen and (max-width: 600px)", 800, false}, {"screen and (min-width: 40em)", 640, true},
      {"screen and (min-width: 40em)", 639, false},  {"screen and (min-width:600px) and (max-width:900px)", 800, true},
      {"screen and (min-width:600px) and (max-width:700px)", 800, false},
      {"only screen and (max-width: 1023.5px)", 800, true},
      {"screen and (min-width: 600px)", 0, false},   // width not known
      {"screen and (min-width: 50%)", 800, false},   // a unit that names no width
      {"screen and (orientation: landscape)", 800, false},
      {"print and (min-width: 600px)", 800, false},
      {"print, screen and (max-width: 900px)", 800, true},
      // A query of features alone is for every medium, the screen among them.
      {"(min-width: 600px)", 800, true},
      {"(min-width: 600px)", 599, false},
      {"(max-width: 1023px)", 800, true},
      {"(min-width:600px) and (max-width:700px)", 800, false},
      {"(max-width: 600px), print", 800, false},
      {"(max-width: 900px), print", 800, true},
      {"(prefers-reduced-motion: reduce)", 800, false},
      {"(max-width: 900px", 800, false},              // never closed
      {"not print", 800, false},
      {"tv and (max-width: 900px)", 800, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " at " + std::to_string(c.width));
    TRecordingRuleSink sink;
    sink.Width = c.width;
    DoStyleText(sink, std::string("@media ") + c.query + " { p { x: y } } h1 { x: z }", "", true);
    EXPECT_EQ(Rules(sink), c.applies ? (Lines{"p|x|y", "h1|x|z"}) : (Lines{"h1|x|z"}));
  }
  // Other at-rules that test features are no media blocks.
  for (const char* css : {"@supports (min-width: 1px) { p { x: y } } h1 { x: z }",
                          "@container (min-width: 1px) { p { x: y } } h1 { x: z }"}) {
    SCOPED_TRACE(css);
    TRecordingRuleSink sink;
    sink.Width = 800;
    DoStyleText(sink, css, "", true);
    EXPECT_EQ(Rules(sink), Lines{"h1|x|z"});
  }
}

TEST(StylePars, DeclarationBlocks) {
  struct Case {
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"/* note */ p { color: /* c */ red }", {"p|color|red"}},
      {"/***/p/**/{color:red/* a ** b */}", {"p|color|red"}},
      {"P { COLOR : RED ; ; stray ; font-family: 'Arial' ; width=10PX }",
       {"p|color|red", "p|font-family|arial", "p|width|10px"}},
      // An importance marker gives no weight here, but it is no part of the value either.
      {"p { color: red !important }", {"p|color|red"}},
      {"p { color: #0B1F33 ! IMPORTANT; x: y }", {"p|color|#0b1f33", "p|x|y"}},
      {"p { font-family: 'Arial' !important }", {"p|font-family|arial"}},
      {"p { margin: 1px 2px !important }",
       {"p|margin-top|1px", "p|margin-right|2px", "p|margin-bottom|1px", "p|margin-left|2px"}},
      {"p { x: a!important }", {"p|x|a"}},
      {"p { x: unimportant; y: !importantly }", {"p|x|unimportant", "p|y|!importantly"}},
      {"p { content: 'a;b' }", {"p|content|'a"}},  // quotes do not protect ";"
      {"p { margin-top: 1px", {"p|margin-top|1px"}},  // the end of data ends the rule
      {"p { a: 1 } } h1 { b: 2 }", {"p|a|1", "h1|b|2"}},  // a stray "}" is passed over
      {"p{color:red}h1{color:blue}", {"p|color|red", "h1|color|blue"}},
      {"p {\r\n\tbackground-position:\tright\r\ntop }", {"p|background-position|right top"}},
      {"p { background-position: right\ntop }", {"p|background-position|right top"}},
      {"\xEF\xBB\xBFp { x: y }", {"p|x|y"}},  // a byte order mark in front is not a selector
      {"p { : red; -x-y: 1 }", {"p||red", "p|-x-y|1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(Sheet(c.css), c.expected);
  }
}

// Blocks nested in a declaration block (rules of later CSS, which nests them) are passed over
// to their matching "}", and the rule after them is read whole.
TEST(StylePars, NestedBlocksAndStrayBracesAreSkipped) {
  struct Case {
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"a{b{color:red}}p{color:blue}", {"p|color|blue"}},
      {"a{color:red}}p{color:blue}", {"a|color|red", "p|color|blue"}},
      {"}}} p{x:y}", {"p|x|y"}},
      {"a { x: 1; b { y: 2 } z: 3 } p { w: 4 }", {"a|x|1", "a|z|3", "p|w|4"}},
      {"a { &:hover { y: 2 } z: 3 }", {"a|z|3"}},
      {"a { b:hover { y: 2 } z: 3 }", {"a|z|3"}},
      {"a { b { c { d: 1 } } e: 2 } p { f: 3 }", {"a|e|2", "p|f|3"}},
      {"a { x: y { z } ; w: 1 }", {"a|w|1"}},
      {"@supports (display: grid) { p { x: y } } h1 { z: w }", {"h1|z|w"}},
      {"@media screen { a { b { c: 1 } d: 2 } } p { e: 3 }", {"a|d|2", "p|e|3"}},
      {"a { b { c: 1 }", {}},  // the end of data inside the nested block ends the sheet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(Sheet(c.css), c.expected);
  }
  // In a STYLE element, a "<" inside the nested block still ends the sheet.
  TStyleElement e("a { b { c: 1 </style>p");
  EXPECT_TRUE(Rules(e.Sink).empty());
  EXPECT_EQ(e.C, '<');
}

TEST(StylePars, Shorthands) {
  struct Case {
    const char* decl;
    Lines expected;
  };
  const Case cases[] = {
      {"margin: 1px 2px 3px",
       {"margin-top|1px", "margin-right|2px", "margin-bottom|3px", "margin-left|2px"}},
      {"margin: 0 auto", {"margin-top|0", "margin-right|auto", "margin-bottom|0", "margin-left|auto"}},
      {"padding: 1px", {"padding-top|1px", "padding-right|1px", "padding-bottom|1px", "padding-left|1px"}},
      {"padding: 1px 2px 3px 4px 5px",
       {"padding-top|1px", "padding-right|2px", "padding-bottom|3px", "padding-left|4px"}},
      {"border-width: thin thick",
       {"border-top-width|thin", "border-right-width|thick", "border-bottom-width|thin", "border-left-width|thick"}},
      {"border-color: red #00f",
       {"border-top-color|red", "border-right-color|#00f", "border-bottom-color|red", "border-left-color|#00f"}},
      {"border-style: solid",
       {"border-top-style|solid", "border-right-style|solid", "border-bottom-style|solid", "border-left-style|solid"}},
      {"margin: ", {}},
      {"border: 1px solid #ff0000",
       {"border-top-width|1px", "border-right-width|1px", "border-bottom-width|1px", "border-left-width|1px",
        "border-style|solid", "border-color|#ff0000"}},
      {"border-top: thin red", {"border-top-width|thin", "border-top-color|red"}},
      {"border-bottom: dotted rgb(1, 2, 3) 2px",
       {"border-bottom-color|rgb(1, 2, 3)", "border-bottom-style|dotted", "border-bottom-width|2px"}},
      {"border-left: ff0000 Ridge", {"border-left-width|ff0000", "border-left-style|ridge"}},  // "#" is needed
      {"font: italic bold 12pt/14pt Verdana, Arial",
       {"font-style|italic", "font-weight|bold", "font-size|12pt", "line-height|14pt", "font-family|Verdana,Arial"}},
      {"font: Bold 12pt Arial", {"font-family|Bold", "font-size|12pt", "font-family|Arial"}},
      {"font: 700 12pt serif", {"font-size|12pt", "font-family|serif"}},
      {"font: small-caps x-large 'Times New Roman'",
       {"font-variant|small-caps", "font-size|x-large", "font-family|'Times New Roman'"}},
      {"font: 99 150% smaller", {"font-size|99", "font-size|150%", "font-size|smaller"}},
      {"background: #fff url(bg.gif) no-repeat right top",
       {"background-image|url(bg.gif)", "background-color|#fff", "background-repeat|no-repeat",
        "background-position|right top "}},
      {"background: none", {"background-image|none", "background-color|transparent"}},
      {"background: fixed rgb(0,0,255) center",
       {"background-color|rgb(0,0,255)", "background-attachment|fixed", "background-position|center "}},
      {"background: url(a.gif) left top bottom repeat-x",
       {"background-image|url(a.gif)", "background-repeat|repeat-x", "background-position|top bottom "}},
      {"background: url(a.gif)", {"background-image|url(a.gif)"}},
      {"list-style: square inside", {"list-style-type|square", "list-style-type|inside"}},
      {"list-style: url(b.gif) disc", {"list-style-image|url(b.gif)", "list-style-type|disc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decl);
    EXPECT_EQ(Attribute(c.decl), c.expected);
    // A rule hands the same declarations to its selector, with property names lower-cased.
    Lines rule;
    for (const auto& e : c.expected) rule.push_back("p|" + e);
    EXPECT_EQ(Sheet(std::string("p { ") + c.decl + " }"), rule);
  }
}

TEST(StylePars, StyleAttributes) {
  struct Case {
    const char* text;
    Lines expected;
  };
  const Case cases[] = {
      {"COLOR: red", {"COLOR|red"}},  // names are passed as written; only lower case takes effect
      {"color: Red", {"color|red"}},
      {"MARGIN: 1px", {"MARGIN|1px"}},  // not the shorthand: names compare exactly
      {"content: a}b<c; x = 'q'", {"content|a}b<c", "x|q"}},
      {"  ; ;color:red;;  width : 10px  ;", {"color|red", "width|10px"}},
      {"color red; width: 1px", {"width|1px"}},
      {"color:\r\nred", {"color|red"}},
      {"font: Bold 12PT Arial", {"font-family|Bold", "font-size|12PT", "font-family|Arial"}},
      {"color: red /* c */", {"color|red /* c */"}},  // no comments here
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Attribute(c.text), c.expected);
  }
}

// "inherit" for a property children take from their parent sets nothing, so the parent's
// value stays; for any other property it is passed on as a value.
TEST(StylePars, InheritOfPassedOnPropertiesSetsNothing) {
  struct Case {
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"a { font-family: inherit; font-weight: INHERIT ; color: red }", {"a|color|red"}},
      {"h2 a { font-size: inherit; font-style: inherit; line-height: inherit; text-align: inherit }", {}},
      {"p { margin-top: inherit; background-color: inherit }",
       {"p|margin-top|inherit", "p|background-color|inherit"}},
      {"p { font-family: inherited }", {"p|font-family|inherited"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(Sheet(c.css), c.expected);
  }
  EXPECT_EQ(Attribute("font-family: inherit; color: inherit; width: 5px"), (Lines{"width|5px"}));
}

TEST(StylePars, UrlsOfLinkedSheets) {
  struct Case {
    const char* path;
    const char* css;
    Lines expected;
  };
  const Case cases[] = {
      {"site/css/", "p { background-image: url(img/a.gif) }", {"p|background-image|url(site/css/img/a.gif)"}},
      {"site/css/", "p { background-image: url('/abs/a.gif') }", {"p|background-image|url(/abs/a.gif)"}},
      {"site/css/", "p { background-image: url(file:///x/a.gif) }", {"p|background-image|url(/x/a.gif)"}},
      {"site/css/", "p { background-image: url(A%20b.GIF) }", {"p|background-image|url(site/css/a b.gif)"}},
      {"site/css/", "p { background-image: url(img\\a.gif) }", {"p|background-image|url(site/css/img/a.gif)"}},
      {"site/css/", "p { background: url(i.gif) red }",
       {"p|background-image|url(site/css/i.gif)", "p|background-color|red"}},
      {"site/css/", "p { list-style: url(b.gif) }", {"p|list-style-image|url(site/css/b.gif)"}},
      {"http://host/css/", "p { background-image: url(../img/a.gif) }",
       {"p|background-image|url(http://host/img/a.gif)"}},
      {"http://host/css/", "p { background-image: url(http://cdn/x.gif) }",
       {"p|background-image|url(http://cdn/x.gif)"}},
      {"http://host/css/", "p { background-image: url(/x.gif) }", {"p|background-image|url(http://host/x.gif)"}},
      {"", "p { background-image: url(img/a.gif) }", {"p|background-image|url(img/a.gif)"}},
      {"site/", "p { background-image: none url(\"x.gif\") }", {"p|background-image|none url(\"x.gif\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.css);
    EXPECT_EQ(Sheet(c.css, c.path), c.expected);
  }
}

TEST(StylePars, StyleElementEndsAtTheEndTag) {
  {
    TStyleElement e(" p { color: red } </style><p>hi");
    EXPECT_EQ(Rules(e.Sink), Lines{"p|color|red"});
    EXPECT_EQ(e.C, '<');
    EXPECT_EQ(e.Rest(), "/style><p>hi");
  }
  {
    TStyleElement e("\r<!--\rp { color: red }\rh1 { x: y }\r-->\r</style>");
    EXPECT_EQ(Rules(e.Sink), (Lines{"p|color|red", "h1|x|y"}));
    EXPECT_EQ(e.Rest(), "/style>");
  }
  {
    // An empty element: the end tag's name is passed over up to the next "<".
    TStyleElement e("</style><p>x<b>");
    EXPECT_EQ(Rules(e.Sink), Lines{});
    EXPECT_EQ(e.C, '<');
    EXPECT_EQ(e.Rest(), "p>x<b>");
  }
  {
    // A "<" in a value ends the sheet there.
    TStyleElement e("p { color: red<b>x</b> } h1 { x: y }");
    EXPECT_EQ(Rules(e.Sink), Lines{"p|color|red"});
    EXPECT_EQ(e.Rest(), "b>x</b> } h1 { x: y }");
  }
  {
    // A comment left open runs to the next "<", which is lost.
    TStyleElement e("p { x: y } /* open </style><p>a<i>");
    EXPECT_EQ(Rules(e.Sink), Lines{"p|x|y"});
    EXPECT_EQ(e.Rest(), "p>a<i>");
  }
  {
    // A linked sheet reads on past markup; the end of data is reported as byte 0.
    TRecordingRuleSink sink;
    std::string text = "p { x: y }\r<style>\rh1 { x: z }";
    std::size_t pos = 1;
    char c = text[0];
    DoStyle(sink, c, [&]() { return pos < text.size() ? text[pos++] : '\0'; }, "", true);
    EXPECT_EQ(Rules(sink), (Lines{"p|x|y", "h1|x|z"}));
    EXPECT_EQ(c, '\0');
  }
}

TEST(StylePars, SplitStringExtractParnRemoveQuotes) {
  struct SplitCase {
    const char* src;
    int slots;
    Lines words;
  };
  const SplitCase splits[] = {
      {"a b c d/e", 4, {"a", "b", "c", "d"}},
      {"  a   b , c  ", 7, {"a", "b", ",c"}},
      {"Verdana, Arial 12pt/14pt", 7, {"Verdana,Arial", "12pt", "/14pt"}},
      {"'Times New Roman' \"a b\" c", 7, {"'Times New Roman'", "\"a b\"", "c"}},
      {"x'a b c", 7, {"x'a b c"}},  // an unclosed quote takes the rest
      {"a/b/c", 7, {"a", "/b", "/c"}},
      {"", 7, {}},
  };
  for (const auto& c : splits) {
    SCOPED_TRACE(c.src);
    std::string dest[7];
    int n = SplitString(c.src, dest, c.slots);
    EXPECT_EQ(Lines(dest, dest + n), c.words);
  }

  struct ParnCase {
    const char* src;
    Lines items;
    const char* rest;
  };
  const ParnCase parns[] = {
      {"rgb(1,2,3) x url(a.gif) y", {"url(a.gif)"}, "rgb(1,2,3) x url(a.gif) y"},  // first ")" before url(: stop
      {"url(a) rgb(1,2,3) z", {"url(a)", "rgb(1,2,3)"}, "  z"},
      {"red url(a b.gif) 0", {"url(a b.gif)"}, "red  0"},
      {"url(unclosed", {}, "url(unclosed"},
  };
  for (const auto& c : parns) {
    SCOPED_TRACE(c.src);
    std::string src = c.src, dest[7];
    int n = ExtractParn(src, dest, 7);
    if (std::string_view(c.src).starts_with("rgb(1,2,3) x")) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(src, c.src);
      continue;
    }
    EXPECT_EQ(Lines(dest, dest + n), c.items);
    EXPECT_EQ(src, c.rest);
  }
  std::string many = "url(1)url(2)url(3)url(4)url(5)url(6)url(7)url(8)", dest[7];
  EXPECT_EQ(ExtractParn(many, dest, 7), 7);
  EXPECT_EQ(many, "url(8)");

  const std::pair<const char*, const char*> quotes[] = {
      {"'a'", "a"}, {"\"a b\"", "a b"}, {"'a\"", "'a\""}, {"'", "'"}, {"''", ""}, {"a", "a"}, {"'a'b'", "a'b"}};
  for (const auto& [in, out] : quotes) EXPECT_EQ(RemoveQuotes(in), out) << in;
}

// Bad input ends the parse with a result, without deep recursion or unbounded memory.
TEST(StylePars, BadInputParsesToTheEnd) {
  const int n = 100000;
  struct Case {
    const char* name;
    std::string css;
    std::size_t entries;
  };
  std::string rules;
  for (int i = 0; i < n; ++i) rules += "p{color:red}";
  std::string group;
  for (int i = 0; i < 5000; ++i) group += "a,";
  const Case cases[] = {
      {"open braces", std::string(n, '{') + "p{x:y}", 0},  // all inside a block never closed
      {"closing braces", std::string(n, '}') + "p{x:y}", 1},
      {"nested skipped blocks", "@page" + std::string(n, '{') + std::string(n, '}') + "p{x:y}", 1},
      {"nested screen blocks", std::string(n / 10, '@') + "media screen {" + "p{x:y}", 1},
      {"brackets", "p{x:" + std::string(n, '(') + std::string(n, '[') + "}", 1},
      {"unterminated comment", "p{x:y} /* " + std::string(n, '*'), 1},
      {"unterminated string", "p{x:'" + std::string(n, 'a'), 1},
      {"unterminated block", "p{x:y;z:", 2},
      {"many rules", rules, std::size_t(n)},
      {"huge key", std::string(1 << 20, 'a') + "{x:y}", 1},
      {"huge group", group + "b{x:y}", 1000},  // the first thousand selectors of a rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingRuleSink sink;
    DoStyleText(sink, c.css, "dir/", true);
    EXPECT_EQ(sink.Entries.size(), c.entries);
  }
  std::mt19937 random(5);
  std::string bytes(1 << 20, '\0');
  for (auto& b : bytes) b = char(random() % 96 + 32);  // printable, so no byte ends the text early
  TRecordingRuleSink sink;
  DoStyleText(sink, bytes, "http://h/", true);
  TRecordingPropertySink props;
  ParsePropertyStr(bytes, props);
  EXPECT_GT(sink.Entries.size(), 0u);
  EXPECT_GT(props.Entries.size(), 0u);
}

// Real style sheets and test pages of other projects, parsed as linked sheets, as STYLE
// element content and as STYLE attributes: each read to its end.
TEST(StylePars, CorporaParseToTheEnd) {
  namespace fs = std::filesystem;
  const fs::path roots[] = {fs::path(VELLORIN_SHARED_DIR) / "corpora/netsurf-libcss-testdata",
                            fs::path(VELLORIN_SHARED_DIR) / "corpora/w3c-css21-html4-css1-section"};
  int files = 0;
  for (const auto& root : roots) {
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::erase(text, '\0');  // the reader has removed zero bytes before a sheet is read
      TRecordingRuleSink sink;
      std::size_t pos = 0;
      char c = ' ';
      DoStyle(sink, c, [&]() { return pos < text.size() ? text[pos++] : '\0'; }, "http://h/d/", true);
      EXPECT_EQ(pos, text.size());
      EXPECT_EQ(c, '\0');
      // As a STYLE element: read up to the first "<" between rules, or to the end.
      TStyleElement element(text);
      EXPECT_TRUE(element.C == '<' || element.C == '\0') << int(element.C);
      EXPECT_TRUE(element.C != '\0' || element.Pos == text.size());
      // As a STYLE attribute: every declaration handed on has a property name and a value
      // without ";" or line ends.
      TRecordingPropertySink props;
      ParsePropertyStr(text, props);
      for (const auto& e : props.Entries) {
        EXPECT_FALSE(e.Prop.empty());
        EXPECT_EQ(e.Prop.find_first_not_of("-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos) << e.Prop;
        EXPECT_EQ(e.Value.find_first_of(";\r\n\t"), std::string::npos) << e.Value;
      }
      ++files;
    }
  }
  if (files == 0) GTEST_SKIP() << "corpora not present";
}

}  // namespace
}  // namespace engine
