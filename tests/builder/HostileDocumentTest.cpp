// Hostile documents through the whole engine: built, laid out at 800 and 200 pixels and
// painted. Deep nesting of every container, huge and negative sizes, giant and many-framed
// pictures, huge documents, many floats, forms, rules and entities. Each must come out whole
// and sensible (the text after the hostile part is painted, sizes stay within the limits),
// and the work on the innermost content must not grow with the depth around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "builder/DocumentFile.h"
#include "builder/THtmlBuilder.h"
#include "forms/ThtmlForm.h"
#include "images/ImageCodecs.h"
#include "images/ImageTestSupport.h"
#include "images/TGIFImage.h"
#include "images/TStringBitmapList.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "layout/support/TFakeHost.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TStyleList.h"

namespace engine::test {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A folder of its own for the pictures a page links to, removed afterwards.
class TPageFolder {
 public:
  TPageFolder() {
    Path = std::filesystem::temp_directory_path() /
           ("vellorin-hostile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Path);
  }
  ~TPageFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path / name, std::ios::binary) << bytes;
  }
  std::filesystem::path Path;
};

// A document built from a string as the viewer builds a page of the folder: fixed-advance
// fonts, the fake host, an image cache, pictures found beside the page.
class THostileDocument {
 public:
  explicit THostileDocument(const std::filesystem::path& folder = std::filesystem::temp_directory_path())
      : Builder((folder / "page.html").string()), Document(&Host, Context) {
    SetViewerDefaults(Document, Context);
    Host.ExpandPrefix = (folder / "").u16string();  // pictures are found beside the page
    Document.BitmapList = &Images;
  }
  void Build(std::string html) { ParseHTMLString(std::move(html), Document, &Builder); }
  // The document's height at this width.
  int Layout(TCanvas& canvas, int width) {
    int scrollWidth = 0, curs = 0;
    return Document.DoLogic(canvas, 0, width, 0, 0, scrollWidth, curs);
  }
  // Lays out at width and paints the whole height on a fresh recording canvas.
  int LayoutAndPaint(TFakeCanvas& canvas, int width) {
    const int height = Layout(canvas, width);
    canvas.Lines.clear();
    Document.SetYOffset(0);
    Document.Draw(canvas, TRect{0, 0, width, std::max(height, 1)}, width, 0, 0, 0, 0);
    return height;
  }

  TFakeDocContext Context;
  TFakeHost Host;
  TStringBitmapList Images{Context};
  TFileBuilderHost Builder;
  TSectionList Document;
};

// The painted text lines holding needle.
int TextsPainted(const TFakeCanvas& canvas, const std::string& needle) {
  return static_cast<int>(std::count_if(canvas.Lines.begin(), canvas.Lines.end(), [&](const std::string& l) {
    return l.starts_with("TextOut") && l.find(needle) != std::string::npos;
  }));
}

int LinesStarting(const TFakeCanvas& canvas, const std::string& start) {
  return static_cast<int>(std::count_if(canvas.Lines.begin(), canvas.Lines.end(),
                                        [&](const std::string& l) { return l.starts_with(start); }));
}

// A grey PNG of the size.
std::string GreyPng(int w, int h) {
  TBitmap bmp;
  bmp.SetSize(w, h, TPixelFormat::pf24bit);
  std::string png;
  EXPECT_TRUE(EncodePng(bmp, nullptr, png));
  return png;
}

// The text after the hostile part is painted once at each width, and the page has a height.
void ExpectWholePage(THostileDocument& d, const std::string& last) {
  for (int width : {800, 200}) {
    SCOPED_TRACE("width " + std::to_string(width));
    TFakeCanvas canvas;
    const int height = d.LayoutAndPaint(canvas, width);
    EXPECT_GT(height, 0);
    EXPECT_EQ(TextsPainted(canvas, last), 1);
  }
}

struct TNestCase {
  const char* Name;
  const char* Open;  // the container, opened and never closed
};

// Every container nested 100000 deep: the nesting is cut by the builder's limits, the page
// lays out and paints, and the text inside the innermost container is shown. (One test a
// container: each is a few seconds of work.)
class DeepNesting : public ::testing::TestWithParam<TNestCase> {};

TEST_P(DeepNesting, LaysOutAndPaintsTheInnermostText) {
  THostileDocument d;
  d.Build(Repeat(GetParam().Open, 100000) + "innermost");
  ExpectWholePage(d, "innermost");
}

const TNestCase kDeepNestingCases[] = {
    {"DIV", "<div>"},
    {"TABLE", "<table><tr><td>"},
    {"UL", "<ul><li>"},
    {"BLOCKQUOTE", "<blockquote>"},
    {"FONT", "<font size=+1>"},
    {"A", "<a href=x>"},
    {"TablesInListsInTables", "<table><tr><td><ul><li>"},
};

INSTANTIATE_TEST_SUITE_P(HostileDocument, DeepNesting, ::testing::ValuesIn(kDeepNestingCases),
                         [](const ::testing::TestParamInfo<TNestCase>& info) { return std::string(info.param.Name); });

// An item that counts how often its widths are asked for.
class TCountingItem : public TSectionBase {
 public:
  TCountingItem(TSectionList* doc, int& count) : TSectionBase(doc), FCount(count) {}
  void MinMaxWidth(TCanvas&, int& Min, int& Max) override {
    ++FCount;
    Min = Max = 30;
  }

 private:
  int& FCount;
};

// The innermost content list of a document of nested blocks and tables.
TCellBasic* Innermost(TCellBasic& cell) {
  for (const auto& item : cell) {
    if (auto* block = dynamic_cast<TBlock*>(item.get())) return Innermost(*block->MyCell);
    if (auto* table = dynamic_cast<ThtmlTable*>(item.get()))
      for (const auto& row : table->Rows)
        for (const auto& c : row->Cells)
          if (c && c->Cell) return Innermost(*c->Cell);
  }
  return &cell;
}

// Each enclosing table and block wants the widths of its content; asking the innermost
// content again for each of them made a page of tables in lists in tables cost its depth
// times its size (and 100000 levels of it minutes). The innermost content is measured as
// often at depth 9 as at depth 1.
TEST(HostileDocument, InnermostContentMeasuredIndependentlyOfDepth) {
  const TNestCase cases[] = {
      {"tables in lists in tables", "<table><tr><td><ul><li>"},
      {"lists", "<ul><li>"},
      {"divs", "<div>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<int> counts;
    for (int depth : {1, 9}) {
      THostileDocument d;
      d.Build(Repeat(c.Open, depth) + "x");
      int count = 0;
      Innermost(d.Document)->Add(std::make_unique<TCountingItem>(&d.Document, count), 0);
      TFakeCanvas canvas;
      d.Layout(canvas, 800);
      counts.push_back(count);
    }
    EXPECT_GE(counts[0], 1);
    EXPECT_EQ(counts[1], counts[0]);
  }
}

// Sizes far out of range, positive and negative, on every element that takes one: the page
// lays out and paints, and what follows the hostile element is shown. Huge sizes are cut to
// the layout's limits, negative ones ignored, so that the page stays far inside 32 bits (a
// font or line height of 2^31 pixels once wrapped the page's bottom round to below its top).
TEST(HostileDocument, HugeAndNegativeSizes) {
  const char* values[] = {"2147483647", "99999999999", "-2147483647", "-1"};
  const std::string elements[] = {
      "<table width=V height=V cellpadding=V cellspacing=V border=V hspace=V vspace=V><tr>"
      "<td colspan=V rowspan=V width=V height=V>cell</td><td>b</td></tr></table>",
      "<img src=pic.png width=V height=V hspace=V vspace=V border=V>",
      "<hr size=V width=V>",
      "<font size=V>font</font><basefont size=V>x",
      "<form><input size=V maxlength=V><textarea rows=V cols=V></textarea><select size=V><option>o</select></form>",
      "<div style=\"width:Vpx;height:Vpx;padding:Vpx;font-size:Vpx;line-height:Vpx\">div</div>",
      "<ul style=\"margin-left:Vpx\"><li value=V>item</ul><ol start=V><li>item</ol>",
      "<pre width=V>pre</pre><p style=\"text-indent:Vpx;letter-spacing:Vpx;word-spacing:Vpx\">text",
  };
  TPageFolder folder;
  folder.Write("pic.png", GreyPng(4, 4));
  for (const std::string& element : elements) {
    for (const char* v : values) {
      std::string html = element;
      for (std::size_t at; (at = html.find('V')) != std::string::npos;) html.replace(at, 1, v);
      SCOPED_TRACE(html);
      THostileDocument d(folder.Path);
      d.Build(html + "<p>after");
      for (int width : {800, 200}) {
        TFakeCanvas canvas;
        const int height = d.LayoutAndPaint(canvas, width);
        EXPECT_GT(height, 0);
        EXPECT_LT(height, 1 << 30);  // far from the end of 32 bits
        EXPECT_EQ(TextsPainted(canvas, "after"), 1);
      }
    }
  }
}

// The first table grid of a content list, searched in document order.
ThtmlTable* FirstTable(TCellBasic& cell) {
  for (const auto& item : cell) {
    if (auto* table = dynamic_cast<ThtmlTable*>(item.get())) return table;
    if (auto* block = dynamic_cast<TBlock*>(item.get()))
      if (ThtmlTable* t = FirstTable(*block->MyCell)) return t;
  }
  return nullptr;
}

// A COLSPAN beyond the limit is read as the limit: the grid has that many columns, not
// billions.
TEST(HostileDocument, HugeColspanIsCut) {
  THostileDocument d;
  d.Build("<table><tr><td colspan=2147483647>a</td><td>b</td></tr><tr><td>c</table><p>after");
  ExpectWholePage(d, "after");
  ThtmlTable* table = FirstTable(d.Document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->NumCols, TableMaxColSpan + 1);
}

struct TPictureCase {
  const char* Name;
  int W, H;
};

// Pictures 100000 pixels wide or high keep their size on the page: the wide one makes the
// page scroll sideways, the tall one makes it that high, and both are painted.
TEST(HostileDocument, GiantPictures) {
  const TPictureCase cases[] = {{"100000 x 1", 100000, 1}, {"1 x 100000", 1, 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPageFolder folder;
    folder.Write("pic.png", GreyPng(c.W, c.H));
    THostileDocument d(folder.Path);
    d.Build("<p>before<img src=pic.png>after");
    for (int width : {800, 200}) {
      TFakeCanvas canvas;
      int scrollWidth = 0, curs = 0;
      const int height = d.Document.DoLogic(canvas, 0, width, 0, 0, scrollWidth, curs);
      EXPECT_GE(height, c.H);
      EXPECT_GE(scrollWidth, c.W);
      d.LayoutAndPaint(canvas, width);
      EXPECT_EQ(LinesStarting(canvas, "StretchDraw"), 1);
      EXPECT_EQ(TextsPainted(canvas, "after"), 1);
    }
  }
}

// A GIF of 10000 frames (the decoder's limit) in a page: all frames are read, it animates,
// and the page around it is whole.
TEST(HostileDocument, AnimatedGifOfTenThousandFrames) {
  imagetest::TGifWriter g;
  g.Header(2, 2, 1);
  g.Colors({0xFF0000, 0x0000FF}, 2);
  g.Loop(0);
  for (int i = 0; i < 10000; ++i) {
    g.Graphic(1, 10, -1);
    g.Image(0, 0, 2, 2);
    g.Literals(2, {i % 2, i % 2, i % 2, i % 2});
  }
  g.Trailer();
  TPageFolder folder;
  folder.Write("frames.gif", g.Bytes);
  THostileDocument d(folder.Path);
  d.Build("<p>before<img src=frames.gif>after");
  ExpectWholePage(d, "after");
  ASSERT_EQ(d.Document.AGifList.size(), 1u);
  EXPECT_EQ(d.Document.AGifList[0]->NumFrames(), 10000);
}

// 10000 forms of two controls each: every form and control is made.
TEST(HostileDocument, TenThousandForms) {
  THostileDocument d;
  d.Build(Repeat("<form action=x><input name=a value=1><input type=submit></form>", 10000) + "after");
  ExpectWholePage(d, "after");
  EXPECT_EQ(d.Document.HtmlFormList.size(), 10000u);
  EXPECT_EQ(d.Host.Edits.size(), 10000u);
  EXPECT_EQ(d.Host.Buttons.size(), 10000u);
}

// The text a paint put inside the canvas rows [Top, Bottom), as "x,y text" with y moved by
// Shift (document rows).
std::vector<std::string> TextsIn(const TFakeCanvas& canvas, int Top, int Bottom, int Shift) {
  std::vector<std::string> out;
  for (const std::string& l : canvas.Lines) {
    if (!l.starts_with("TextOut ")) continue;
    int x = 0, y = 0;
    if (std::sscanf(l.c_str(), "TextOut %d,%d", &x, &y) != 2 || y < Top || y >= Bottom) continue;
    out.push_back(std::to_string(x) + "," + std::to_string(y + Shift) + l.substr(l.find(' ', 8)));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// One screen of a long document, scrolled to the middle, paints the same text as the whole
// document painted at once shows there: the blocks and items a screen passes over are only
// those that paint nothing on it, content pulled up by negative margins or moved by
// positioning included.
TEST(HostileDocument, OneScreenOfALongDocumentPaintsWhatTheWholeDocumentShowsThere) {
  struct Case {
    const char* name;
    std::string html;
    std::string needle;  // the screen is centred on this text (else on the document's middle)
  };
  const std::string paragraphs = Repeat("<p>plain words in a paragraph</p>", 400);
  const Case cases[] = {
      {"nested lists", Repeat("<ul><li>outer<ul><li>inner one<li>inner two<ol><li>deep</ol></ul><li>outer two</ul>", 300), ""},
      {"paragraphs", paragraphs, ""},
      {"table rows", "<table border=1>" + Repeat("<tr><td>cell a<td>cell b", 800) + "</table>", ""},
      {"pulled up three levels",
       paragraphs + paragraphs + Repeat("<div style=\"border:1px solid\">", 3) + "<p style=\"margin-top:-6000px\">pulled up</p>" +
           Repeat("</div>", 3) + paragraphs,
       "pulled up"},
      {"moved by position",
       paragraphs + paragraphs + "<div><div style=\"position:relative; top:-6000px\">moved up</div></div>" + paragraphs,
       "moved up"},
      {"float", paragraphs + "<div><img src=none.gif width=20 height=9000 align=left>beside</div>" + paragraphs, "beside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THostileDocument d;
    d.Build(c.html);
    TFakeCanvas whole;
    const int height = d.LayoutAndPaint(whole, 800);
    ASSERT_GT(height, 3000);
    int y = height / 2;
    if (!c.needle.empty()) {
      auto at = std::find_if(whole.Lines.begin(), whole.Lines.end(), [&](const std::string& l) {
        return l.starts_with("TextOut ") && l.find(c.needle) != std::string::npos;
      });
      ASSERT_NE(at, whole.Lines.end());
      int x = 0;
      ASSERT_EQ(std::sscanf(at->c_str(), "TextOut %d,%d", &x, &y), 2);
      y = std::max(0, y - 300);
      EXPECT_GT(y, 3000);  // far from the top, as the case means it
    }
    TFakeCanvas screen;
    d.Document.SetYOffset(y);
    d.Document.Draw(screen, TRect{0, 0, 800, 600}, 800, 0, 0, 0, 0);
    const std::vector<std::string> expected = TextsIn(whole, y, y + 600, 0);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(TextsIn(screen, 0, 600, y), expected);
    if (!c.needle.empty()) {
      EXPECT_EQ(TextsPainted(screen, c.needle), 1);
    }
  }
}

// A style sheet of N class rules over N elements, each of its own class: each element gets
// the colour of its own rule.
TEST(HostileDocument, ManyRulesOverManyElements) {
  const int n = 30000;
  std::string html = "<style>";
  char rule[48];
  for (int i = 0; i < n; ++i) {
    std::snprintf(rule, sizeof rule, ".c%d{color:#%06x}\n", i, i);
    html += rule;
  }
  html += "</style>";
  for (int i = 0; i < n; ++i) html += "<p class=c" + std::to_string(i) + ">p" + std::to_string(i);
  THostileDocument d;
  d.Build(html);
  TFakeCanvas canvas;
  d.LayoutAndPaint(canvas, 800);
  const std::pair<const char*, const char*> samples[] = {
      {"\"p0\"", "color=#000000"}, {"\"p12345\"", "color=#003039"}, {"\"p29999\"", "color=#00752F"}};
  for (const auto& [text, color] : samples) {
    SCOPED_TRACE(text);
    auto line = std::find_if(canvas.Lines.begin(), canvas.Lines.end(),
                             [&](const std::string& l) { return l.starts_with("TextOut") && l.find(text) != std::string::npos; });
    ASSERT_NE(line, canvas.Lines.end());
    EXPECT_NE(line->find(color), std::string::npos) << *line;
  }
}

// Millions of entities: each is one character of the text, so the word after them starts
// where their count says.
TEST(HostileDocument, MillionsOfEntities) {
  const int n = 1000000;
  THostileDocument d;
  d.Build(Repeat("&amp;&lt;&#233;&#x263a; ", n) + "after");
  ExpectWholePage(d, "after");
  EXPECT_EQ(d.Document.FindString(0, u"after", true), 5 * n);
}

// Floats by the many: every one is placed, none over another, and the text after them is
// shown below the rows they fill. Ten pictures of 10 x 10 and a space of 5 on each side fill
// a row of 200 pixels less the margins.
TEST(HostileDocument, ManyFloats) {
  const int n = 5000;
  TPageFolder folder;
  folder.Write("pic.png", GreyPng(1, 1));
  THostileDocument d(folder.Path);
  d.Build(Repeat("<img src=pic.png width=10 height=10 hspace=0 vspace=0 align=left>", n) + "after");
  for (int width : {800, 200}) {
    SCOPED_TRACE("width " + std::to_string(width));
    TFakeCanvas canvas;
    const int height = d.LayoutAndPaint(canvas, width);
    const int perRow = (width - 20) / 10;
    EXPECT_GE(height, (n + perRow - 1) / perRow * 10);
    EXPECT_EQ(LinesStarting(canvas, "StretchDraw"), n);
    EXPECT_EQ(TextsPainted(canvas, "after"), 1);
  }
}

// A document of tens of megabytes: the last paragraph is laid out and painted, and twice the
// paragraphs make twice the height.
TEST(HostileDocument, HugeDocument) {
  const std::string paragraph = "<p>" + Repeat("word ", 100) + "</p>\n";
  std::vector<int> heights;
  for (int n : {20000, 40000}) {  // 10 and 20 MB
    THostileDocument d;
    d.Build(Repeat(paragraph, n) + "<p>after");
    TFakeCanvas canvas;
    heights.push_back(d.LayoutAndPaint(canvas, 800));
    EXPECT_EQ(TextsPainted(canvas, "after"), 1);
  }
  EXPECT_GT(heights[0], 20000 * 16);
  EXPECT_NEAR(heights[1], 2 * heights[0], 100);
}

}  // namespace
}  // namespace engine::test
