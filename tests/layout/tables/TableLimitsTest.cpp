// Hostile tables lay out with a shortened result: spans stop where the table's placeholders run
// out, tables nested too deeply take no space, lengths stay within 32 bits. (Their times are
// measured by the table benchmarks, not here.)
#include <algorithm>

#include "TableFixture.h"
#include "layout/LayoutDump.h"

namespace engine::tabletest {
namespace {

class TableLimits : public TTableTest {};

int Placeholders(const ThtmlTable& t) {
  int n = 0;
  for (const auto& row : t.Rows)
    for (const auto& c : row->Cells) n += c && c->IsPlaceholder();
  return n;
}

// 200 cells of COLSPAN 1000 in one row would need 199800 placeholders. A row is filled from its
// last cell: the last ones get their spans while placeholders last, the one before them what
// is left, the rest none. The last cell's span then lies past every other cell and is dropped.
TEST_F(TableLimits, ColumnSpansShareThePlaceholders) {
  constexpr int each = TableMaxColSpan - 1;
  constexpr int full = TableMaxPlaceholders / each, left = TableMaxPlaceholders % each;
  static_assert(full >= 2 && full < 199);
  std::vector<TCellSpec> row;
  for (int i = 0; i < 200; ++i) row.push_back(C(u"x", TableMaxColSpan));
  auto t = Make({row});
  t->AddDummyCells();
  const auto& cells = t->Rows[0]->Cells;
  auto spanOf = [&](int realIndex) {
    int seen = -1;
    for (const auto& c : cells)
      if (!c->IsPlaceholder() && ++seen == realIndex) return c->ColSpan;
    return -1;
  };
  EXPECT_EQ(spanOf(0), 1);
  EXPECT_EQ(spanOf(199 - full - 1), 1);
  EXPECT_EQ(spanOf(199 - full), left + 1);
  EXPECT_EQ(spanOf(199 - full + 1), TableMaxColSpan);
  EXPECT_EQ(spanOf(198), TableMaxColSpan);
  EXPECT_EQ(spanOf(199), 1);
  EXPECT_EQ(Placeholders(*t), TableMaxPlaceholders - each);
  EXPECT_EQ(t->NumCols, 200 + TableMaxPlaceholders - each);

  LayOut(*t, 800);
  EXPECT_EQ(t->TableWidth, 2 + 200 * 20);  // each cell's 20 pixels, wherever its span lies
}

// 100 cells spanning all 2000 rows would need 199900 placeholders: the first columns get their
// spans, the next reaches as far as the rest allow, the others span one row.
TEST_F(TableLimits, RowSpansShareThePlaceholders) {
  constexpr int each = 2000 - 1;
  constexpr int full = TableMaxPlaceholders / each, left = TableMaxPlaceholders % each;
  static_assert(full >= 1 && full < 99);
  std::vector<std::vector<TCellSpec>> rows(2000, std::vector<TCellSpec>{C(u"y")});
  rows[0].clear();
  for (int i = 0; i < 100; ++i) rows[0].push_back(C(u"x", 1, 100000));
  auto t = Make(rows);
  t->AddDummyCells();
  const auto& first = t->Rows[0]->Cells;
  EXPECT_EQ(first[0]->RowSpan, 2000);
  EXPECT_EQ(first[full - 1]->RowSpan, 2000);
  EXPECT_EQ(first[full]->RowSpan, 1 + left);
  EXPECT_EQ(first[full + 1]->RowSpan, 1);
  EXPECT_EQ(first[99]->RowSpan, 1);
  EXPECT_EQ(Placeholders(*t), TableMaxPlaceholders);
  EXPECT_EQ(t->NumCols, 100);

  LayOut(*t, 800);
  EXPECT_EQ(t->Heights.size(), 2000u);
  EXPECT_GT(t->SectionHeight, 2000 * 20);
}

// Tables nested 1000 deep: those below the 32nd level are not laid out or painted.
TEST_F(TableLimits, DeepNesting) {
  auto outer = MakeNested(Doc, Prop, 1000, u"deep");
  std::vector<ThtmlTable*> level(1001, nullptr);  // level[k]: the table at nesting level k
  level[1] = outer.get();
  for (int k = 1; k < 1000; ++k) level[k + 1] = Content(*level[k], 0, 0).Nested;
  ASSERT_NE(level[1000], nullptr);

  int mn = -1, mx = -1;
  outer->MinMaxWidth(Canvas, mn, mx);
  EXPECT_EQ(Doc.TableNestLevel, 0);
  LayOut(*outer, 800);
  EXPECT_EQ(Doc.TableNestLevel, 0);
  EXPECT_FALSE(Doc.InLogic2);

  const ThtmlTable& tooDeep = *level[TableMaxNestLevel + 1];
  EXPECT_EQ(tooDeep.SectionHeight, 0);
  EXPECT_EQ(tooDeep.ContentBot, tooDeep.ContentTop);
  // The deepest table laid out holds an empty one: its row is padding (2) and spacing (2).
  EXPECT_EQ(level[TableMaxNestLevel]->SectionHeight, 6);
  EXPECT_TRUE(Content(*level[1000], 0, 0).Layouts.empty());
  EXPECT_GT(outer->SectionHeight, level[2]->SectionHeight);

  Paint(*outer, TRect{0, 0, 800, 100000});
  EXPECT_FALSE(Content(*level[TableMaxNestLevel], 0, 0).Draws.empty());
  EXPECT_TRUE(Content(*level[TableMaxNestLevel + 1], 0, 0).Draws.empty());
  EXPECT_EQ(Doc.TableNestLevel, 0);

  TLayoutDump dump;
  tooDeep.Dump(dump);
  EXPECT_EQ(dump.Text(), "ThtmlTable top=" + std::to_string(tooDeep.ContentTop) + " bot=" +
                             std::to_string(tooDeep.ContentBot) + " left=" + std::to_string(tooDeep.ContentLeft) + "\n");
}

TEST_F(TableLimits, TenThousandColumns) {
  auto t = Make({std::vector<TCellSpec>(10000, C(u"x"))});
  LayOut(*t, 800);
  EXPECT_EQ(t->NumCols, 10000);
  EXPECT_EQ(t->TableWidth, 2 + 10000 * 20);
  EXPECT_EQ(t->SectionHeight, 22);
}

// A cell of a million characters: 100000 words of 144 pixels, five to a line of 794.
TEST_F(TableLimits, MegabyteCell) {
  std::u16string text;
  text.reserve(1000000);
  while (text.size() + 10 < 1000000) text += u"abcdefghi ";
  text += u"abcdefghi";
  auto t = Make({{C(text)}});
  LayOut(*t, 800);
  EXPECT_EQ(t->Widths, (std::vector<int>{798}));
  EXPECT_EQ(t->SectionHeight, 20000 * LineHt + 2 + 2 + 2);
}

// Widths and heights near the 32-bit limit add up without overflow: they stop at the limit.
TEST_F(TableLimits, HugeLengths) {
  std::vector<TCellSpec> wide;
  for (int i = 0; i < 10; ++i) {
    TCellSpec c = C(u"x");
    c.Width = 2000000000;
    c.Height = 2000000000;
    wide.push_back(c);
  }
  auto t = Make({wide, wide});
  LayOut(*t, 800);
  EXPECT_EQ(t->TableWidth, TableMaxLength);
  for (int w : t->Widths) EXPECT_EQ(w, TableMaxLength);
  EXPECT_EQ(t->SectionHeight, TableMaxLength);
  EXPECT_EQ(t->ContentBot, TableMaxLength);
}

}  // namespace
}  // namespace engine::tabletest
