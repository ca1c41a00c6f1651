// The layout dump: the document line, one line per item with its children deeper, and text
// quoted as JSON strings.

#include <gtest/gtest.h>

#include "CoreItems.h"
#include "TFakeHost.h"
#include "layout/LayoutDump.h"
#include "platform/DocContext.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {
namespace {

using namespace coretest;

// An item with one child line, as blocks write theirs.
class TParentItem : public TTestItem {
 public:
  using TTestItem::TTestItem;
  // The dump heads each item's line with this name, as the expected "TParentItem top=25 ..." line
  // shows.
  const char* ClassName() const override { return "TParentItem"; }
  // Writes the item's own line through the base, then one child line two spaces deeper, with the
  // position taken from the layout and the text put through Quote.
  void Dump(TLayoutDump& D) const override {
    TSectionBase::Dump(D);
    D.Indent();
    D.Line("line x=" + std::to_string(ContentLeft) + " y=" + std::to_string(ContentTop) + " h=16 " +
           TLayoutDump::Quote(Text));
    // Outdent undoes Indent, so the next item's line starts at the left edge again, as the last
    // expected line does.
    D.Outdent();
  }
};

TEST(LayoutDump, ItemsInDocumentOrderWithTheirChildrenDeeper) {
  TFakeFontSystem fonts;
  TDocContext context{&fonts};
  TFakeHost host;
  TSectionList doc{&host, context};
  doc.Add(std::make_unique<TTestItem>(&doc, u"ab", 20), 0);
  doc.Add(std::make_unique<TParentItem>(&doc, u"say \"hi\"", 16), 0);
  doc.Add(std::make_unique<TTestItem>(&doc, u"", 0), 0);
  TFakeCanvas canvas;
  int sw = 0, curs = 0;
  // Layout starts at y 5. Heights 20, 16 and 0 stack to 5..25, 25..41 and 41..41, so the returned
  // height is 41 - 5 = 36, and the document line reports that.
  int h = doc.DoLogic(canvas, 5, 640, 600, 0, sw, curs);
  EXPECT_EQ(DumpLayout(doc, 640, h),
            "document width=640 height=36\n"
            "TTestItem top=5 bot=25 left=0\n"
            "TParentItem top=25 bot=41 left=0\n"
            "  line x=0 y=25 h=16 \"say \\\"hi\\\"\"\n"
            "TTestItem top=41 bot=41 left=0\n");
}

TEST(LayoutDump, TextIsQuotedAsAJsonString) {
  struct Case { const char* name; std::u16string text; std::string quoted; };
  const Case cases[] = {
      {"plain", u"abc", "\"abc\""},
      {"quote and backslash", u"a\"b\\", "\"a\\\"b\\\\\""},
      {"line ends and tab", u"\r\n\t", "\"\\r\\n\\t\""},
      {"other controls", u"\u0004x\u001F", "\"\\u0004x\\u001F\""},
      {"accents and signs", u"\u00E9\u20AC", "\"\xC3\xA9\xE2\x82\xAC\""},
      {"surrogate pair", u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
      {"empty", u"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TLayoutDump::Quote(c.text), c.quoted);
  }
}

}  // namespace
}  // namespace engine
