// The cursor positions of bordered inline elements, converted for the whole document at once,
// against the document's own search for each source position: the same answer wherever the
// element sits (blocks, hidden blocks, list items, tables with captions, empty elements, the
// end of the document).

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "platform/fake/FakeCanvas.h"

namespace engine::test {
namespace {

// What the conversion must give for one source position: the document's forward search.
int Expected(TSectionList& doc, int sourcePos) { return doc.FindDocPos(sourcePos, false); }

struct TCase {
  const char* Name;
  const char* Html;
};

constexpr const char* kStyle =
    "<style>span { border: 1px solid red } .hide { display: none }</style>";

const TCase kCases[] = {
    {"paragraphs", "<p>one <span>two</span> three</p><p><span>four five</span></p>"},
    {"across blocks", "<div>a <span>b<div>c</div>d</span> e</div>"},
    {"hidden block between", "<p><span>x</span></p><div class=hide><span>hidden</span> text</div><p><span>y</span></p>"},
    {"list items", "<ul><li><span>one</span><li>two <span>three</span><ul><li><span>deep</span></ul></ul>"},
    {"table with caption",
     "<p><span>before</span></p><table><caption><span>cap</span></caption><tr><td><span>c1</span>"
     "<td>c2 <span>c3</span><tr><td colspan=2><span>c4</span></table><p><span>after</span></p>"},
    {"empty elements", "<p><span></span>x<span></span></p><span></span>"},
    {"at the end", "<p>text</p><span>last"},
};

TEST(InlineBorderPositions, MatchTheDocumentsOwnSearch) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TTestDocument t;
    t.Build(std::string(kStyle) + c.Html);
    TFakeCanvas canvas;
    int scrollWidth = 0, curs = 0;
    t.Document.DoLogic(canvas, 0, 800, 0, 0, scrollWidth, curs);
    TInlineList& list = *t.Document.InlineList;
    ASSERT_GT(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i) {
      SCOPED_TRACE(i);
      const InlineRec& r = list.Items[static_cast<std::size_t>(i)];
      int start = Expected(t.Document, r.StartBDoc), end = Expected(t.Document, r.EndBDoc);
      if (start == end) --start;
      EXPECT_EQ(list.GetStartB(i), start);
      EXPECT_EQ(list.GetEndB(i), end);
    }
  }
}

// Positions follow the text: a span after a longer paragraph starts later.
TEST(InlineBorderPositions, FollowTheText) {
  const char* texts[] = {"<p>ab</p><p><span>x</span></p>", "<p>abcdefgh</p><p><span>x</span></p>"};
  int starts[2] = {};
  for (int k = 0; k < 2; ++k) {
    TTestDocument t;
    t.Build(std::string(kStyle) + texts[k]);
    TFakeCanvas canvas;
    int scrollWidth = 0, curs = 0;
    t.Document.DoLogic(canvas, 0, 800, 0, 0, scrollWidth, curs);
    ASSERT_EQ(t.Document.InlineList->Count(), 1);
    starts[k] = t.Document.InlineList->GetStartB(0);
  }
  EXPECT_EQ(starts[1] - starts[0], 6);
}

}  // namespace
}  // namespace engine::test
