// The document builder: which elements become which blocks (the dispatch of each routine and
// the implicit ends), the table builder's row parts and nesting, the head's values and events,
// the link count, failures, and hostile documents built in bounded depth.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "builder/BuilderSets.h"
#include "forms/FormControls.h"
#include "forms/ThtmlForm.h"
#include "images/TMapItem.h"
#include "reader/HtmlUtils.h"
#include "reader/Symb.h"

namespace engine::test {
namespace {

using enum Symb;

struct TStructureCase {
  const char* Name;
  const char* Html;
  const char* Expected;
};

const TStructureCase kStructureCases[] = {
    {"empty document", "", "TBodyBlock\n"},
    {"only end tags", "</p></div></table></ul></li></td></tr></html></h2></font>", "TBodyBlock\n"},
    {"text before BODY", "<html><head><title>t</title></head><body>x", "TBodyBlock\n"},
    {"paragraphs", "<p>one<p>two", "TBodyBlock\n  TBlock\n  TBlock\n"},
    {"empty paragraphs collapse", "<p><p class=x></p><p class=y>text", "TBodyBlock\n  TBlock\n"},
    {"paragraph ends at a list", "<p>a<ul><li>b<li>c</ul>d",
     "TBodyBlock\n  TBlock\n  TBlock\n    TBlockLI\n    TBlockLI\n"},
    {"lone item ended by P", "<li>x<p>y", "TBodyBlock\n  TBlockLI\n  TBlock\n"},
    {"paragraph inside a list item", "<ol><li><p>a</ol>", "TBodyBlock\n  TBlock\n    TBlockLI\n      TBlock\n"},
    {"nested lists", "<ul><li>a<ol><li>b</ol><li>c</ul>",
     "TBodyBlock\n  TBlock\n    TBlockLI\n      TBlock\n        TBlockLI\n    TBlockLI\n"},
    {"definition list", "<dl><dt>a<dd>b</dl>", "TBodyBlock\n  TBlock\n    TBlockLI\n    TBlockLI\n"},
    {"empty list", "<ul></ul>x", "TBodyBlock\n  TBlock\n"},
    {"heading, rule, paragraph", "<h1>t</h1><hr><p>x",
     "TBodyBlock\n  TBlock\n  THRBlock\n    THorzLine\n  TBlock\n"},
    {"heading of a bad level ignored", "<h7>t</h7>", "TBodyBlock\n"},
    {"heading end of another level", "<h1>a</h3>b", "TBodyBlock\n  TBlock\n"},
    {"CENTER right after a heading", "<h2><center>a</center></h2>", "TBodyBlock\n  TBlock\n"},
    {"CENTER makes no block", "<center><p>x</center>", "TBodyBlock\n  TBlock\n"},
    {"DIV holds a paragraph", "<div><p>a</div>b", "TBodyBlock\n  TBlock\n    TBlock\n"},
    {"BLOCKQUOTE and ADDRESS", "<blockquote><p>q</blockquote><address>a</address>",
     "TBodyBlock\n  TBlock\n    TBlock\n  TBlock\n"},
    {"FORM block, next FORM ends it", "<form><input name=a><form><input name=b></form>",
     "TBodyBlock\n  TBlock\n  TBlock\n"},
    {"PRE", "<pre>a\nb</pre>", "TBodyBlock\n  TBlock\n"},
    {"PRE with a paragraph", "<pre>a<p>b</p>c</pre>", "TBodyBlock\n  TBlock\n    TBlock\n"},
    {"TABLE ends a PRE", "<pre>a<table><td>x</table>",
     "TBodyBlock\n  TBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n"},
    {"page break", "a<br style=\"page-break-after: always\">b", "TBodyBlock\n  TPage\n"},
    {"cells without a row", "<table><td>1<td>2</table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n        cell\n"},
    {"rows without end tags", "<table><tr><td>1<tr><th>2<td>3</table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n      row body\n        cell\n"
     "        cell\n"},
    // Row-group tags end no cell (a cell's content ends at cells, rows, captions and columns),
    // so these close their cells before the group changes.
    {"footer first, last in the end", "<table><tfoot><tr><td>f</td></tr><tbody><tr><td>b</table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n      row foot\n        cell\n"},
    {"head after body rows is body", "<table><tr><td>a<thead><tr><td>b</table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n      row body\n        cell\n"},
    {"head first", "<table><thead><tr><td>a</td></tr></thead><tr><td>b</table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row head\n        cell\n      row body\n        cell\n"},
    {"caption on top", "<table><caption>c</caption><tr><td>1</table>",
     "TBodyBlock\n  TTableAndCaptionBlock\n    TBlock\n    TTableBlock\n      ThtmlTable\n        row body\n"
     "          cell\n"},
    {"caption at the bottom", "<table><caption align=bottom>c</caption><tr><td>1</table>",
     "TBodyBlock\n  TTableAndCaptionBlock\n    TTableBlock\n      ThtmlTable\n        row body\n          cell\n"
     "    TBlock\n"},
    {"content outside cells goes above", "<table><tr><p>above<td>x</table>",
     "TBodyBlock\n  TBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n"},
    {"a paragraph in a cell", "<table><tr><td><p>a</td></tr></table>",
     "TBodyBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n          TBlock\n"},
    {"table in a list item", "<ul><li><table><td>x</table></ul>",
     "TBodyBlock\n  TBlock\n    TBlockLI\n      TTableBlock\n        ThtmlTable\n          row body\n"
     "            cell\n"},
    {"a paragraph ends at a table", "<p>a<table><td>b</table>",
     "TBodyBlock\n  TBlock\n  TTableBlock\n    ThtmlTable\n      row body\n        cell\n"},
};

TEST(DocumentBuilder, BlocksOfEachElementFamily) {
  for (const auto& c : kStructureCases) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    d.Build(c.Html);
    EXPECT_EQ(Structure(d.Document), c.Expected);
  }
}

// Tables nest ten deep; an eleventh TABLE tag is passed over, and later tables nest ten deep
// again.
TEST(DocumentBuilder, TablesNestTenDeep) {
  std::string html;
  for (int i = 0; i < 11; ++i) html += "<table><tr><td>";
  html += "x";
  for (int i = 0; i < 11; ++i) html += "</td></tr></table>";
  html += "<p>after";
  for (int i = 0; i < 10; ++i) html += "<table><tr><td>";
  TTestDocument d;
  d.Build(html);
  ASSERT_GE(d.Document.Count(), 1);
  const auto* body = dynamic_cast<const TBlock*>(d.Document.Items(0));
  ASSERT_NE(body, nullptr);
  std::vector<int> tableDepths;
  for (const auto& item : *body->MyCell)
    if (dynamic_cast<const TTableBlock*>(item.get())) {
      // A table block holds its grid: two levels per table, one for its cell.
      tableDepths.push_back(BlockDepth(*static_cast<const TBlock*>(item.get())->MyCell));
    }
  ASSERT_EQ(tableDepths.size(), 2u);
  EXPECT_EQ(tableDepths[0], tableDepths[1]);
  EXPECT_EQ(tableDepths[0], 10 * 2 - 1);
}

struct TLimitCase {
  const char* Name;
  std::string Html;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Hostile documents: elements nested 100000 deep, 100000 unclosed inline or list elements,
// tables in lists in tables. They build, and blocks nest no deeper than the builder's limit
// (a table counts two levels: its block and its grid).
TEST(DocumentBuilder, DeepNestingIsCut) {
  const TLimitCase cases[] = {
      {"divs", Repeat("<div>", 100000) + "x"},
      {"blockquotes", Repeat("<blockquote>", 100000) + "x"},
      {"lists", Repeat("<ul><li>", 100000) + "x"},
      {"unclosed fonts", Repeat("<font size=+1>a", 100000)},
      {"unclosed bold spans", Repeat("<b><span>a", 100000)},
      {"tables in lists in tables", Repeat("<table><tr><td><ul><li>", 100000) + "x"},
      {"centers", Repeat("<center>", 100000) + "x"},
      {"forms", Repeat("<form><div>", 100000) + "x"},
      {"headings and paragraphs", Repeat("<h1><p><pre><dl><dd>", 100000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    d.Build(c.Html);
    EXPECT_LE(BlockDepth(d.Document), THtmlBuilder::MaxBlockDepth * 2 + 2);
    EXPECT_GE(BlockDepth(d.Document), 1);
  }
}

TEST(DocumentBuilder, LongParagraphAndManyTags) {
  TTestDocument d;
  std::string html = "<p>" + Repeat("word ", 2 * 1024 * 1024);
  d.Build(html);
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n");
}

// The counting pass: documents with more than 400 links get no tab stops for their links.
TEST(DocumentBuilder, LinkCountSetsStopTab) {
  const struct {
    int Links;
    bool StopTab;
  } cases[] = {{0, false}, {400, false}, {401, true}, {2000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Links);
    TTestDocument d;
    // Anchors without HREF are not counted.
    d.Build(Repeat("<a name=n>x</a>", 500) + Repeat("<a href=\"u.html\">x</a>", c.Links));
    EXPECT_EQ(d.Document.StopTab, c.StopTab);
  }
}

TEST(DocumentBuilder, HeadValues) {
  TTestDocument d;
  const THeadInfo head =
      d.Build("<title>First</title><title>Second &amp; last</title><base href=\"http://h/d/\" target=main><p>x");
  EXPECT_EQ(head.Title, "Second & last");
  EXPECT_EQ(head.Base, "http://h/d/");
  EXPECT_EQ(head.BaseTarget, "main");
}

TEST(DocumentBuilder, MetaEventsAndContentType) {
  struct TMeta {
    std::string HttpEq, Name, Content;
  };
  const struct {
    const char* Name;
    std::string Html;
    int CodePage;  // the viewer's code page after the read
  } cases[] = {
      {"windows-1251", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">x", 1251},
      {"utf-8 by name", "<meta http-equiv=content-type content=\"text/html; charset=utf-8\">x", 65001},
      {"unknown set", "<meta http-equiv=content-type content=\"text/html; charset=klingon\">x", 1252},
      {"document with a UTF-8 mark", "\xEF\xBB\xBF<meta http-equiv=content-type content=\"charset=windows-1251\">x",
       65001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    std::vector<TMeta> metas;
    d.Build(c.Html, {}, {}, [&](const std::string& h, const std::string& n, const std::string& v) {
      metas.push_back({h, n, v});
    });
    ASSERT_EQ(metas.size(), 1u);
    EXPECT_EQ(LowerAscii(metas[0].HttpEq), "content-type");
    EXPECT_EQ(d.Host.CodePage == 0 ? 1252 : d.Host.CodePage, c.CodePage);
  }
}

// <meta charset> names the code page of what follows, as a content type does; the title read
// after it is decoded with that code page.
TEST(DocumentBuilder, MetaCharsetAttribute) {
  const struct {
    const char* Name;
    std::string Html;
    int CodePage;
    std::string Title;  // in the system code page
  } cases[] = {
      {"utf-8", "<meta charset=\"utf-8\" /><title>caf\xC3\xA9</title>x", 65001, "caf\xE9"},
      {"upper case", "<META CHARSET=UTF-8><title>caf\xC3\xA9</title>x", 65001, "caf\xE9"},
      {"windows-1251", "<meta charset=windows-1251><title>\xE0</title>x", 1251, "?"},
      {"unknown set", "<meta charset=klingon><title>caf\xE9</title>x", 1252, "caf\xE9"},
      {"empty", "<meta charset=\"\"><title>caf\xE9</title>x", 1252, "caf\xE9"},
      {"http-equiv wins", "<meta http-equiv=content-type content=\"charset=windows-1251\" charset=utf-8>x", 1251,
       ""},
      {"UTF-8 mark wins", "\xEF\xBB\xBF<meta charset=windows-1251><title>caf\xC3\xA9</title>x", 65001,
       "caf\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDocument d;
    int metaCount = 0;
    const THeadInfo head =
        d.Build(c.Html, {}, {}, [&](const std::string&, const std::string&, const std::string&) { ++metaCount; });
    EXPECT_EQ(metaCount, 1);
    EXPECT_EQ(d.Host.CodePage == 0 ? 1252 : d.Host.CodePage, c.CodePage);
    EXPECT_EQ(head.Title, c.Title);
  }
}

// A linked sheet comes through the viewer's stream request, named by its expansion handler;
// a LINK that is not a style sheet only raises the LINK event.
TEST(DocumentBuilder, LinkedStyleSheets) {
  struct TLink {
    std::string Rel, Rev, Url;
  };
  TTestDocument d;
  std::vector<std::string> requests;
  std::vector<TLink> links;
  d.Host.OnExpandName = [](const std::string& src) { return "http://host/css/" + src; };
  d.Host.OnhtStreamRequest = [&](const std::string& src, std::string& stream) {
    requests.push_back(src);
    stream = "\xEF\xBB\xBFp.marked { color: red }\n";
    return true;
  };
  d.Build("<link rel=\"Stylesheet\" href=\"a.css\"><link rel=icon href=\"i.ico\" rev=made><p>x", {}, {}, {},
          [&](const std::string& rel, const std::string& rev, const std::string& url) {
            links.push_back({rel, rev, url});
          });
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "http://host/css/a.css");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].Url, "http://host/css/a.css");
  EXPECT_EQ(links[1].Rel, "icon");
  EXPECT_EQ(links[1].Rev, "made");
  EXPECT_EQ(links[1].Url, "i.ico");
  // The byte-order mark is not part of the first selector.
  EXPECT_NE(d.Document.Styles->FindProp(u"p.marked"), nullptr);
}

// A linked sheet for another medium is not fetched; one for the screen or for every medium is.
TEST(DocumentBuilder, LinkedSheetMedia) {
  struct Case {
    const char* Media;
    bool Fetched;
  };
  const Case cases[] = {
      {"", true},          {" media=screen", true},          {" media=\"all\"", true},
      {" media=\"\"", true}, {" media=\"Screen, Print\"", true}, {" media=print", false},
      {" media=\"handheld\"", false}, {" media=\"aural, braille\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Media);
    TTestDocument d;
    int requests = 0, links = 0;
    d.Host.OnhtStreamRequest = [&](const std::string&, std::string& stream) {
      ++requests;
      stream = "p.marked { color: red }";
      return true;
    };
    d.Build(std::string("<link rel=stylesheet href=a.css") + c.Media + "><p>x", {}, {}, {},
            [&](const std::string&, const std::string&, const std::string&) { ++links; });
    EXPECT_EQ(requests, c.Fetched ? 1 : 0);
    EXPECT_EQ(d.Document.Styles->FindProp(u"p.marked") != nullptr, c.Fetched);
    EXPECT_EQ(links, 1);  // the LINK event is raised either way
  }
}

// A sheet the handler cannot give is read from the file the viewer's expansion names; a
// missing file is passed over.
TEST(DocumentBuilder, LinkedSheetFromFileOrMissing) {
  TTestDocument d;
  int requests = 0;
  d.Host.OnhtStreamRequest = [&](const std::string&, std::string&) {
    ++requests;
    return false;
  };
  d.Build("<link rel=stylesheet href=\"no-such-sheet.css\"><p>x");
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n");
}

TEST(DocumentBuilder, ScriptsGoToTheDocumentsHandler) {
  struct TScript {
    std::string Name, Language, Text;
  };
  TTestDocument d;
  std::vector<TScript> scripts;
  d.Document.ScriptEvent = [&](const std::string& n, const std::string& l, const std::string& t) {
    scripts.push_back({n, l, t});
  };
  d.Build("<script language=JavaScript name=s1>if (a<b) x = \"</p>\";\n<!-- y -->\n</SCRIPT >"
          "<p>after<script>z</script>");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].Name, "s1");
  EXPECT_EQ(scripts[0].Language, "JavaScript");
  EXPECT_EQ(scripts[0].Text, "if (a<b) x = \"</p>\";\r\n<!-- y -->\r\n");
  EXPECT_EQ(scripts[1].Text, "z");
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n");
}

TEST(DocumentBuilder, BackgroundSound) {
  struct TSound {
    std::string Src;
    int Loop;
  };
  TTestDocument d;
  std::vector<TSound> sounds;
  d.Build("<bgsound src=\"a.wav\" loop=3><bgsound src=b.mid><bgsound loop=2>",
          {}, [&](const std::string& src, int loop, bool) { sounds.push_back({src, loop}); });
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].Src, "a.wav");
  EXPECT_EQ(sounds[0].Loop, 3);
  EXPECT_EQ(sounds[1].Loop, 1);
}

// OBJECT: without a handler the fallback content shows; with one, the handler gets the
// attributes and PARAMs and keeps the panel (skipping the content) or refuses it (the
// fallback shows).
TEST(DocumentBuilder, ObjectElements) {
  const std::string html =
      "<object type=\"x/y\" data=\"d\"><param name=a value=1> <param name=b><param value=orphan>"
      "<p>fallback</object><p>after";
  {
    TTestDocument d;
    d.Build(html);
    EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n  TBlock\n");
  }
  for (bool want : {false, true}) {
    SCOPED_TRACE(want);
    TTestDocument d;
    std::vector<std::string> attributes, params;
    d.Host.OnObjectTag = [&](TPanelControl*, const std::vector<std::string>& a, const std::vector<std::string>& p,
                             bool& wantPanel) {
      attributes = a;
      params = p;
      wantPanel = want;
    };
    d.Build(html);
    EXPECT_EQ(attributes, (std::vector<std::string>{"TYPE=x/y", "DATA=d"}));
    EXPECT_EQ(params, (std::vector<std::string>{"a=1", "b"}));
    EXPECT_EQ(Structure(d.Document), want ? "TBodyBlock\n  TBlock\n" : "TBodyBlock\n  TBlock\n  TBlock\n");
  }
}

TEST(DocumentBuilder, ImageMaps) {
  TTestDocument d;
  d.Build("<map name=\"#Nav\"><area shape=rect coords=\"0,0,10,10\" href=\"a.html\">text"
          "<area shape=rect coords=\"10,0,20,10\" nohref></map>"
          "<map name=bad><b><i><u><area coords=\"0,0,5,5\" href=x></map>");
  ASSERT_EQ(d.Document.MapList.size(), 1u);
  const TMapItem& map = *d.Document.MapList[0];
  EXPECT_EQ(map.MapName, u"#NAV");
  ASSERT_EQ(map.Areas.size(), 2u);
  std::u16string url, target, title;
  EXPECT_TRUE(map.GetURL(5, 5, url, target, title));
  EXPECT_EQ(url, u"a.html");
  EXPECT_FALSE(map.GetURL(15, 5, url, target, title));
}

// An error while building ends the read with the first error's message; what was built
// stays in the document.
TEST(DocumentBuilder, ErrorKeepsWhatWasBuilt) {
  TTestDocument d;
  try {
    d.Build("<p>a<p>b<br>c<!-- never closed");
    FAIL() << "no error";
  } catch (const EParseError& e) {
    EXPECT_EQ(std::string(e.what()), "Open Comment at End of HTML File");
  }
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n  TBlock\n");
}

// An error inside a table, or inside a table in a list in a table, drops the unfinished
// tables; the builder adds nothing more to their freed cells (the text being read when the
// error came goes after what came before the table, as it does outside tables).
TEST(DocumentBuilder, ErrorInsideTablesDropsThem) {
  for (const char* html : {"a<table><td>b<<!", "a<table><tr><td><ul><li><table><td>b<<!",
                           "a<table><caption>b<<!", "a<table><tr><td>b<!-- never closed"}) {
    SCOPED_TRACE(html);
    TTestDocument d;
    EXPECT_THROW(d.Build(html), EParseError);
    EXPECT_EQ(Structure(d.Document), "TBodyBlock\n");
    const auto& body = dynamic_cast<const TBlock&>(*d.Document.Items(0));
    std::u16string text;
    for (const auto& item : *body.MyCell)
      if (const auto* section = dynamic_cast<const TSection*>(item.get())) text += section->BuffS;
    EXPECT_EQ(text.substr(0, 1), u"a");
  }
}

// The items of a list in document order (the list is the body's first item).
std::vector<const TBlockLI*> ListItems(const TSectionList& document) {
  std::vector<const TBlockLI*> items;
  const auto& body = dynamic_cast<const TBlock&>(*document.Items(0));
  const auto& list = dynamic_cast<const TBlock&>(*body.MyCell->Items(0));
  for (const auto& item : *list.MyCell)
    if (const auto* li = dynamic_cast<const TBlockLI*>(item.get())) items.push_back(li);
  return items;
}

// Numbering: START 0 counts from 0, VALUE 5 continues from 5 (VALUE 0 is ignored); an empty
// item holds a no-break space so that its marker has a line.
TEST(DocumentBuilder, ListNumbersAndEmptyItems) {
  TTestDocument d;
  d.Build("<ol start=0><li>a<li value=5>b<li value=0>c<li></ol>");
  const auto items = ListItems(d.Document);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->ListNumb, 0);
  EXPECT_EQ(items[1]->ListNumb, 5);
  EXPECT_EQ(items[2]->ListNumb, 6);
  EXPECT_EQ(items[3]->ListNumb, 7);
  ASSERT_EQ(items[3]->MyCell->Count(), 1);
  const auto& last = dynamic_cast<const TSection&>(*items[3]->MyCell->Items(0));
  EXPECT_EQ(last.BuffS, u"\u00a0 ");  // a closed section ends in a space
}

// A TEXTAREA's lines end in CR LF but the last; its entities decode. A SELECT's options are
// trimmed; a P that cuts the option list off is lost with it.
TEST(DocumentBuilder, TextAreaAndOptions) {
  TTestDocument d;
  d.Build("<form><textarea name=t>one &amp; two\nthree</textarea>"
          "<select name=s><option> a <option selected>b<p>lost</select></form>");
  ASSERT_EQ(d.Document.HtmlFormList.size(), 1u);
  const auto& form = dynamic_cast<const ThtmlForm&>(*d.Document.HtmlFormList[0]);
  ASSERT_EQ(form.ControlList.size(), 2u);
  const auto* area = dynamic_cast<const TTextAreaFormControlObj*>(form.ControlList[0].get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->TheText, u"one & two\r\nthree");
  const auto* select = dynamic_cast<const TListBoxFormControlObj*>(form.ControlList[1].get());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->TheOptions.Texts(), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(select->TheOptions.Option(1)->Selected);
  // "lost" is text of the form's block, not a paragraph of its own.
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n");
}

// An A with HREF inside an open link ends that link first: two link runs, each with its URL.
TEST(DocumentBuilder, LinkInsideALinkEndsIt) {
  TTestDocument d;
  d.Build("<a href=\"one.html\">x<a href=\"two.html\" target=t>y</a>z");
  std::vector<std::string> urls;
  for (const TFontObj* f : d.Document.LinkList) urls.push_back(f->UrlTarget->URL + " " + f->UrlTarget->Target);
  EXPECT_EQ(urls, (std::vector<std::string>{"one.html ", "two.html t"}));
}

TEST(DocumentBuilder, PlainTextIsOnePreformattedBlock) {
  TTestDocument d;
  ParseTextString("line <b>one</b>\r\nline two\n\nlast", d.Document, &d.Host);
  EXPECT_EQ(Structure(d.Document), "TBodyBlock\n  TBlock\n");
}

TEST(DocumentBuilder, FontSizeTables) {
  const TFontSizes twelve = InitializeFontSizes(12);
  EXPECT_EQ(twelve.FontConv, FontConvBase);
  EXPECT_EQ(twelve.PreFontConv, PreFontConvBase);
  const TFontSizes ten = InitializeFontSizes(10);
  EXPECT_DOUBLE_EQ(ten.FontConv[6], 30.0);
  EXPECT_DOUBLE_EQ(ten.PreFontConv[0], 70.0 / 12);
}

// The paragraph's content set is the 61 symbols its routine takes; a few that end it.
TEST(DocumentBuilder, DispatchSets) {
  int n = 0;
  for (std::size_t i = 0; i < SymbCount; ++i) n += ParagraphSymbols().Contains(static_cast<Symb>(i));
  EXPECT_EQ(n, 61);
  for (Symb sy : {PSy, HeadingSy, HRSy, TableSy, ULSy, DivSy, PreSy, EofSy}) {
    SCOPED_TRACE(SymbName(sy));
    EXPECT_FALSE(ParagraphSymbols().Contains(sy));
  }
  EXPECT_TRUE(InlineEndSymbols().Contains(SmallEndSy));
  EXPECT_TRUE(InlineEndSymbols().Contains(BEndSy));
  EXPECT_FALSE(InlineEndSymbols().Contains(FontEndSy));
  EXPECT_TRUE(PreInlineStartSymbols().Contains(SpanSy));
  EXPECT_FALSE(PreInlineStartSymbols().Contains(TTSy));  // TT and CODE are dropped in PRE
}

}  // namespace
}  // namespace engine::test
