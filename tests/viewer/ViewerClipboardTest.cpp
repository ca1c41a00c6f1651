// Copying the selection: the plain text from the document's items and the HTML fragment cut
// out of the source, with its description header, on a clipboard in memory.

#include <cstdlib>

#include "platform/fake/FakeClipboard.h"
#include "viewer/ClipboardHTML.h"

#include "ViewerFixture.h"

namespace engine {
namespace {

// The document type line that starts every copied HTML, 64 bytes with its CRLF.
const std::string DocType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n";
// The style head added when the document has no head of its own, with the default 12pt Times New
// Roman.
const std::string DefaultFontHead =
    "<head><style> body {font-size: 12pt; font-family: \"Times New Roman\"; }</style></head>";

// The four offsets of a description header, and where the HTML after it begins.
struct THeader {
  // -1 marks a field that is not found.
  long StartHTML = -1, EndHTML = -1, StartFragment = -1, EndFragment = -1;
  std::string SourceURL;
};

// The label is searched after a CRLF, so the first line can't be read this way. The zero-padded
// digits parse as decimal: "00000135" gives 135.
long Field(const std::string& bytes, const std::string& label) {
  const std::size_t at = bytes.find("\r\n" + label);
  if (at == std::string::npos) return -1;
  return std::strtol(bytes.c_str() + at + 2 + label.size(), nullptr, 10);
}

THeader ReadHeader(const std::string& bytes) {
  THeader h;
  h.StartHTML = Field(bytes, "StartHTML:");
  h.EndHTML = Field(bytes, "EndHTML:");
  h.StartFragment = Field(bytes, "StartFragment:");
  h.EndFragment = Field(bytes, "EndFragment:");
  const std::size_t at = bytes.find("\r\nSourceURL:");
  if (at != std::string::npos) h.SourceURL = bytes.substr(at + 2, bytes.find("\r\n", at + 2) - at - 2);
  return h;
}

class ViewerClipboardTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    Viewer->SetClipboard(&Clip);
  }
  // Writes the document's selection bounds directly, as character positions in its text.
  void Select(int b, int e) {
    Doc().SelB = b;
    Doc().SelE = e;
  }
  // Empty when the copy set no HTML format.
  std::string Html() const {
    auto it = Clip.Formats.find("text/html");
    return it == Clip.Formats.end() ? std::string() : it->second;
  }
  std::string Text() const {
    auto it = Clip.Formats.find("text/plain");
    return it == Clip.Formats.end() ? std::string() : it->second;
  }
  // The HTML after the header; checks that the header's offsets describe it.
  std::string Body(const std::string& selectedStart, const std::string& selectedEnd) {
    const std::string bytes = Html();
    const THeader h = ReadHeader(bytes);
    EXPECT_EQ(bytes.compare(0, 13, "Version:1.0\r\n"), 0) << bytes;
    // The header before the SourceURL line is fixed in size: 13 + 20 + 18 + 24 + 22 = 97 bytes,
    // plus 2 for the CRLF after the URL line, so 99 plus the URL line itself.
    EXPECT_EQ(h.StartHTML, static_cast<long>(99 + h.SourceURL.size()));
    EXPECT_EQ(h.EndHTML, static_cast<long>(bytes.size()));
    EXPECT_EQ(bytes.compare(h.StartHTML, DocType.size(), DocType), 0) << bytes;
    // The fragment must begin with the first selected word and end with the last one, right before
    // "<!--EndFragment-->".
    EXPECT_EQ(bytes.compare(h.StartFragment, selectedStart.size(), selectedStart), 0) << bytes;
    EXPECT_EQ(bytes.compare(h.EndFragment - selectedEnd.size(), selectedEnd.size(), selectedEnd), 0) << bytes;
    EXPECT_EQ(bytes.substr(h.EndFragment), "<!--EndFragment-->");
    return h.StartHTML < 0 ? std::string() : bytes.substr(h.StartHTML);
  }

  TFakeClipboard Clip;
};

TEST_F(ViewerClipboardTest, TwoWordsOfAParagraphGiveTheWholeClipboardContent) {
  Viewer->LoadFromString("<html><head><title>T</title></head><body><p>Hello world</p></body></html>");
  Select(0, 11);
  Viewer->CopyToClipboard();
  // The plain text is set first, then the HTML between one Open and one Close.
  EXPECT_EQ(Clip.Log, (std::vector<std::string>{"SetTextBuf", "Open", "SetAsHandle text/html", "Close"}));
  EXPECT_EQ(Clip.OpenCount(), 0);
  EXPECT_EQ(Text(), "Hello world");
  // Header: 99 + 36 bytes. The HTML: the document type line (64 bytes), the source up to the
  // paragraph's start with the style in front of the head (6 + 72 + 38 = 116), the start
  // comment (20), the text (11) and the end comment (18): 229 bytes.
  const std::string expected =
      "Version:1.0\r\n"
      "StartHTML:00000135\r\n"
      "EndHTML:00000364\r\n"
      "StartFragment:00000335\r\n"
      "EndFragment:00000346\r\n"
      "SourceURL:unsaved:///ThtmlViewer.htm\r\n" +
      DocType +
      "<html><style> body {font-size: 12pt; font-family: \"Times New Roman\"; }</style><head><title>T</title>"
      "</head><body><p><!--StartFragment-->Hello world<!--EndFragment-->";
  // StartHTML = 99 + 36 = 135. StartFragment = 135 + 64 + 116 + 20 = 335. EndFragment = 335 + 11 =
  // 346. EndHTML = 135 + 229 = 364.
  EXPECT_EQ(Html(), expected);
}

TEST_F(ViewerClipboardTest, SelectionsGiveTheirTextAndTheirFragment) {
  struct Case {
    const char* name;
    std::string source;
    int selB, selE;  // -1: select all
    std::u16string text;
    std::string fragment;  // the HTML after the document type line
    std::string first, last;
  };
  // Each case pairs the selected text with the fragment. Paragraphs and table cells are joined by
  // CRLF in the text. Trailing spaces stay in the text, but the fragment ends at the last selected
  // word. Windows-1252 bytes are copied as UTF-8.
  const Case cases[] = {
      {"across paragraphs", "<p>One two</p>\n<p>Three four</p>", 4, 13, u"two\r\nThree",
       DefaultFontHead + "<p>One <!--StartFragment-->two</p>\n<p>Three", "two", "Three"},
      {"table cells", "<table><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td><td>B2</td></tr></table>", -1, -1,
       u"A1\r\nB1\r\nA2\r\nB2",
       DefaultFontHead + "<table><tr><td><!--StartFragment-->A1</td><td>B1</td></tr><tr><td>A2</td><td>B2", "A1",
       "B2"},
      {"link text", "<p>See <a href=\"x.htm\">the shop</a> now</p>", 4, 12, u"the shop",
       DefaultFontHead + "<p>See <a href=\"x.htm\"><!--StartFragment-->the shop", "the", "shop"},
      {"entity", "<p>Fish &amp; chips</p>", 0, 12, u"Fish & chips",
       DefaultFontHead + "<p><!--StartFragment-->Fish &amp; chips", "Fish", "chips"},
      {"spaces and tags after the selection", "<p>Tea <b>time</b>   \n <i>now</i></p>", 0, 9, u"Tea time ",
       DefaultFontHead + "<p><!--StartFragment-->Tea <b>time", "Tea", "time"},
      {"one character", "<p>x<b>y</b></p>", 0, 1, u"x", DefaultFontHead + "<p><!--StartFragment-->x", "x", "x"},
      {"windows-1252 text", "<p>Caf\xE9 cr\xE8me</p>", -1, -1, u"Caf\u00E9 cr\u00E8me",
       DefaultFontHead + "<p><!--StartFragment-->Caf\xC3\xA9 cr\xC3\xA8me", "Caf\xC3\xA9", "cr\xC3\xA8me"},
      {"text to the end of a source without tags", "abc def", -1, -1, u"abc def",
       DefaultFontHead + "<!--StartFragment-->abc def", "abc", "def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so a format left from an earlier case cannot satisfy this one.
    Clip.Formats.clear();
    Viewer->LoadFromString(c.source);
    if (c.selB < 0) Viewer->SelectAll();
    else Select(c.selB, c.selE);
    EXPECT_EQ(Viewer->SelText(), c.text);
    Viewer->CopyToClipboard();
    // The plain text on the clipboard is the UTF-8 form of SelText.
    EXPECT_EQ(Text(), WideToMultiByte(CP_UTF8, c.text));
    EXPECT_EQ(Body(c.first, c.last), DocType + c.fragment + "<!--EndFragment-->");
  }
}

TEST_F(ViewerClipboardTest, MetaDocTypeAndPageBreaksAreTakenOut) {
  Viewer->LoadFromString(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML><HEAD><META name=\"author\" content=\"me\">"
      "<title>T</title></HEAD><BODY><p style=\"PAGE-BREAK-after: always; page-break-before: auto\">Text</p>"
      "</BODY></HTML>");
  Viewer->SelectAll();
  Viewer->CopyToClipboard();
  // The source's own doctype and META element are absent from the copy. The newline after the
  // doctype stays, and the style goes in front of HEAD.
  EXPECT_EQ(Body("Text", "Text"),
            DocType +
                "\n<HTML><style> body {font-size: 12pt; font-family: \"Times New Roman\"; }</style><HEAD>"
                "<title>T</title></HEAD><BODY><p style=\"AGE-BREAK-after: always; age-break-before: auto\">"
                "<!--StartFragment-->Text<!--EndFragment-->");
}

TEST_F(ViewerClipboardTest, AUtf8DocumentKeepsItsCharactersAndTheDefaultFontFollowsTheViewer) {
  // The default font name and size set on the viewer appear in the added style, as 10pt
  // "Liberation Sans".
  Viewer->SetDefFontName(u"Liberation Sans");
  Viewer->SetDefFontSize(10);
  Viewer->LoadFromString(
      "<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><p>\xE2\x82\xAC 5 "
      "\xC3\xBC</p></html>");
  Viewer->SelectAll();
  EXPECT_EQ(Viewer->SelText(), u"\u20AC 5 \u00FC");
  Viewer->CopyToClipboard();
  // The UTF-8 document's bytes pass through unchanged, and the style head goes before <html>
  // because the source has no head.
  EXPECT_EQ(Body("\xE2\x82\xAC", "\xC3\xBC"),
            DocType +
                "<head><style> body {font-size: 10pt; font-family: \"Liberation Sans\"; }</style></head><html>"
                "<p><!--StartFragment-->\xE2\x82\xAC 5 \xC3\xBC<!--EndFragment-->");
}

TEST_F(ViewerClipboardTest, TheSourceLineNamesTheDocument) {
  const std::string file = WriteFile("page.htm", "<p>Saved page</p>");
  struct Case {
    const char* name;
    std::function<void()> load;
    std::string url;
  };
  const Case cases[] = {
      {"string", [&] { Viewer->LoadFromString("<p>Saved page</p>"); }, "SourceURL:unsaved:///ThtmlViewer.htm"},
      {"local file", [&] { Viewer->LoadFromFile(file); }, "SourceURL:file://" + file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.load();
    Select(0, 5);
    Viewer->CopyToClipboard();
    EXPECT_EQ(ReadHeader(Html()).SourceURL, c.url);
    EXPECT_EQ(Body("Saved", "Saved"), DocType + DefaultFontHead + "<p><!--StartFragment-->Saved<!--EndFragment-->");
  }
}

TEST(ClipboardHTMLTest, TheHeaderCountsBytesAndNamesTheSource) {
  // 4 bytes, the start comment (20), the fragment (one character of 2 bytes) and the end
  // comment (18): 44 bytes.
  const std::string html = "<p>x<!--StartFragment-->\xC3\xA9<!--EndFragment-->";
  struct Case {
    const char* name;
    std::string file, url;
  };
  const Case cases[] = {
      {"none", "", "SourceURL:unsaved:///ThtmlViewer.htm"},
      {"local file", "/home/shop/page.htm", "SourceURL:file:///home/shop/page.htm"},
      {"address", "http://shop.example/page.htm", "SourceURL:http://shop.example/page.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = 99 + static_cast<int>(c.url.size());
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "Version:1.0\r\nStartHTML:%08d\r\nEndHTML:%08d\r\nStartFragment:%08d\r\nEndFragment:%08d\r\n%s\r\n",
                  start, start + 44, start + 24, start + 26, c.url.c_str());
    EXPECT_EQ(ClipboardHTMLHeader(html, c.file), expected);
  }
}

TEST_F(ViewerClipboardTest, PlaceholdersAddNoCharacters) {
  Viewer->LoadFromString(
      "<p>ab<br>cd <img src=\"missing.gif\" width=\"8\" height=\"8\"> <input type=\"text\" value=\"x\"> ef</p>");
  Viewer->SelectAll();
  const std::u16string text = Viewer->SelText();
  // The selected text holds none of these three control characters, and its length equals the
  // document's selection length.
  EXPECT_EQ(text.find_first_of(u"\u0002\u0004\u0008"), std::u16string::npos);
  EXPECT_EQ(Doc().GetSelLength(), static_cast<int>(text.size()));
  Viewer->CopyToClipboard();
  EXPECT_EQ(Text(), WideToMultiByte(CP_UTF8, text));
  // The break ends its line with a line end of the text; the picture and the control leave
  // only the spaces around them.
  EXPECT_EQ(Text(), "ab\r\ncd   ef");
}

TEST_F(ViewerClipboardTest, AnEmptySelectionLeavesTheClipboardAlone) {
  Clip.Formats["text/plain"] = "before";
  Viewer->LoadFromString("<p>Nothing chosen</p>");
  Select(3, 3);
  Viewer->CopyToClipboard();
  // Nothing at all is done to the clipboard, so the earlier text stays.
  EXPECT_TRUE(Clip.Log.empty());
  EXPECT_EQ(Text(), "before");
}

// The fragment maker on its own, for selections whose positions the document cannot give.
TEST(ClipboardHTMLTest, PositionsOutsideTheSourceStayInside) {
  struct Case {
    const char* name;
    int start, end;
    std::string fragment;
  };
  const std::string source = "<p>abc</p>";
  // Out-of-range positions are brought inside the source. A start of -1 acts as 0, and positions
  // past the end act as the end. An end before the start puts the start comment at the end
  // position, with nothing selected.
  const Case cases[] = {
      {"no start", -1, 5, "<!--StartFragment--><p>ab"},
      {"end before start", 5, 2, "<p<!--StartFragment-->"},
      {"both past the end", 40, 50, "<p>abc</p><!--StartFragment-->"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClipboardHTMLInput in;
    in.Source = source;
    in.SelStartSource = c.start;
    in.SelEndSource = c.end;
    in.FontName = u"Times New Roman";
    const std::string html = MakeClipboardHTML(in);
    // The header comes first, so the document type line marks where the HTML begins.
    const std::size_t body = html.find(DocType);
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(html.substr(body), DocType + DefaultFontHead + c.fragment + "<!--EndFragment-->");
    const THeader h = ReadHeader(html);
    EXPECT_EQ(h.EndHTML, static_cast<long>(html.size()));
    EXPECT_EQ(html.substr(h.EndFragment), "<!--EndFragment-->");
  }
}

}  // namespace
}  // namespace engine
