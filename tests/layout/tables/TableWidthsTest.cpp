// Column widths worked out by hand. Every cell has the table's padding of 1 on each side and
// the spacing of 2 on its left, so a column needs its content plus 4: "ab" needs 36, "abc"
// 52, "abc de" 52 at least (its longest word) and 100 on one line. The table's width is its
// columns plus the spacing of 2 right of the last one.
#include "TableFixture.h"

namespace engine::tabletest {
namespace {

class TableWidths : public TTableTest {};

TCellSpec Wide(std::u16string text, int width, bool percent = false) {
  TCellSpec c = C(std::move(text));
  c.Width = width;
  c.Percent = percent;
  return c;
}

TEST_F(TableWidths, CasesWorkedOutByHand) {
  const std::vector<std::vector<TCellSpec>> twoCols = {{C(u"ab"), C(u"abc de")}};  // min 36+52, max 36+100
  struct Case {
    const char* name;
    std::vector<std::vector<TCellSpec>> rows;
    int tableWidthAttr;  // what the table block imposes (0: none)
    int ownerWidth;      // the table block's content width
    std::vector<int> widths;
    int tableWidth;
  };
  const Case cases[] = {
      // Without WIDTH the block gives the table its natural width when it has the room.
      {"no width: the maxima", twoCols, 0, 138, {36, 100}, 138},
      {"no width, less room: the room goes where content can use it", twoCols, 0, 110, {36, 72}, 110},
      {"no width, room below the minima: the minima, overflowing", twoCols, 0, 60, {36, 52}, 90},
      // WIDTH in pixels: the surplus goes to columns without a width, evenly unless their
      // growth room (max - min = 48) covers a quarter of it.
      {"WIDTH wider than the content: even spread", twoCols, 300, 800, {141, 157}, 300},
      {"WIDTH a little wider: spread by growth room", twoCols, 160, 800, {36, 122}, 160},
      {"surplus 194: a quarter (48) is still covered", twoCols, 284, 800, {36, 246}, 284},
      {"surplus 196: a quarter (49) is not", twoCols, 286, 800, {134, 150}, 286},
      {"WIDTH below the minima: the minima", twoCols, 50, 800, {36, 52}, 90},
      // A cell WIDTH in percent (25 % = 250): of the table's width when it has one.
      {"25 % cell in a 400 pixel table", {{Wide(u"ab", 250, true), C(u"abc de")}}, 400, 800, {100, 298}, 400},
      // Without a table width the percentages set the table's width: 36 is 25 % of 144.
      {"25 % cell in a table without width", {{Wide(u"ab", 250, true), C(u"abc de")}}, 0, 400, {36, 108}, 146},
      // A cell WIDTH in pixels switches to the fixed-width algorithm: "ab" needs 100 + 4.
      {"pixel cell width: the maxima", {{Wide(u"ab", 100), C(u"abc de")}}, 0, 800, {104, 100}, 206},
      {"pixel cell width, less room", {{Wide(u"ab", 100), C(u"abc de")}}, 0, 180, {104, 74}, 180},
      // COLSPAN over every column: at layout the span counts as filled by the table's width,
      // so the columns share the room evenly (132 - 88 = 44).
      {"COLSPAN over all columns", {{C(u"abcdefgh", 2)}, {C(u"ab"), C(u"abc")}}, 0, 134, {58, 74}, 134},
      // COLSPAN over some columns: 132 spread over 36 and 52 in proportion (54, 78).
      {"COLSPAN over two of three columns", {{C(u"abcdefgh", 2), C(u"x")}, {C(u"ab"), C(u"abc"), C(u"y")}}, 0,
       154, {54, 78, 20}, 154},
      // Columns that cannot grow share the room evenly; the rounding remainder stays unused.
      {"no growth room: even shares", {{C(u"abcdefgh", 2), C(u"x")}, {C(u"ab"), C(u"abc"), C(u"y")}}, 0, 300,
       {102, 126, 68}, 298},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(c.rows);
    t->tblWidthAttr = c.tableWidthAttr;
    LayOut(*t, c.ownerWidth);
    EXPECT_EQ(t->Widths, c.widths);
    EXPECT_EQ(t->TableWidth, c.tableWidth);
  }
}

TEST_F(TableWidths, MinimumAndMaximum) {
  struct Case {
    const char* name;
    std::vector<std::vector<TCellSpec>> rows;
    int tableWidthAttr;
    int min, max;
  };
  const Case cases[] = {
      {"content", {{C(u"ab"), C(u"abc de")}}, 0, 90, 138},
      {"the table's width raises both", {{C(u"ab"), C(u"abc de")}}, 300, 300, 300},
      {"a pixel cell width fixes its column", {{Wide(u"ab", 100), C(u"abc de")}}, 0, 158, 206},
      // Before layout a span over every column spreads in proportion: 54 + 78.
      {"COLSPAN over all columns", {{C(u"abcdefgh", 2)}, {C(u"ab"), C(u"abc")}}, 0, 134, 134},
      {"empty table", {}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(c.rows);
    t->tblWidthAttr = c.tableWidthAttr;
    int mn = -1, mx = -1;
    t->MinMaxWidth(Canvas, mn, mx);
    EXPECT_EQ(mn, c.min);
    EXPECT_EQ(mx, c.max);
  }
}

// Percentages that cannot all be kept: a 60 % and a 40 % column in 98 pixels of columns. 40 %
// of 98 is 39, below the second column's minimum (52): it gives up its percentage, and the
// first is scaled to the room the second leaves (46).
TEST_F(TableWidths, PercentagesThatDoNotFitAreGivenUp) {
  auto t = Make({{Wide(u"a", 600, true), Wide(u"abc", 400, true)}});
  LayOut(*t, 100);
  EXPECT_EQ(t->Percents[1], 0);
  EXPECT_EQ(t->Widths, (std::vector<int>{46, 52}));
  EXPECT_EQ(t->TableWidth, 100);
}

// The table's spacing is collapsed: cells touch, and the table adds nothing right of them.
TEST_F(TableWidths, CollapsedSpacing) {
  auto t = Make({{C(u"ab"), C(u"abc de")}});
  t->CellSpacing = -1;
  LayOut(*t, 129);
  // A column needs its content plus 2 (padding) - 1 (spacing): 33, and 49 to 97.
  EXPECT_EQ(t->Widths, (std::vector<int>{33, 97}));
  EXPECT_EQ(t->TableWidth, 129);
}

}  // namespace
}  // namespace engine::tabletest
