// Row heights and where cells are laid out. A line of the stand-in text is 16 high; a cell adds
// its padding (1 above, 1 below) and a row the spacing of 2 above its cells; the table adds 2
// below the last row.
#include "TableFixture.h"
#include "layout/LayoutDump.h"

namespace engine::tabletest {
namespace {

class TableHeights : public TTableTest {};

TCellSpec Tall(std::u16string text, int height, int percent = 0) {
  TCellSpec c = C(std::move(text));
  c.Height = height;
  c.HeightPercent = percent;
  return c;
}

TEST_F(TableHeights, CasesWorkedOutByHand) {
  struct Case {
    const char* name;
    std::vector<std::vector<TCellSpec>> rows;
    int ownerWidth;
    int tableHeight;  // the height the table block gives (0: none)
    std::vector<int> heights;
    int sectionHeight;
  };
  const Case cases[] = {
      {"one line a row", {{C(u"a")}, {C(u"b")}}, 100, 0, {20, 20}, 42},
      // "aa aa aa" in its narrowest column (32 for content) takes three lines (48 + 2 + 2).
      {"the tallest cell sets the row", {{C(u"aa aa aa"), C(u"b")}}, 58, 0, {52}, 54},
      // Spanning two rows of 20, the three lines lack 12: 6 more for each row.
      {"ROWSPAN spreads what it lacks", {{C(u"aa aa aa", 1, 2), C(u"b")}, {C(u"c")}}, 58, 0, {26, 26}, 54},
      // Rows of 25 and 20 lack 7: 3 more for each, the remainder to the last.
      {"ROWSPAN remainder to the last row", {{C(u"aa aa aa", 1, 2), Tall(u"b", 23)}, {C(u"c")}}, 58, 0,
       {28, 24}, 54},
      {"HEIGHT in pixels", {{Tall(u"a", 40)}, {C(u"b")}}, 100, 0, {42, 20}, 64},
      {"HEIGHT below the content is not taken", {{Tall(u"aa aa aa", 20)}}, 58, 0, {52}, 54},
      {"HEIGHT in percent without a table height keeps the minimum", {{Tall(u"a", 0, 50)}}, 100, 0, {20}, 22},
      // A table 200 high: 198 for the rows, each needs 20; the 158 left is shared.
      {"table height shared by rows without height", {{C(u"a")}, {C(u"b")}}, 100, 200, {99, 99}, 200},
      {"rows with a height keep it when others can grow", {{Tall(u"a", 40)}, {C(u"b")}}, 100, 200, {42, 156}, 200},
      // 50 % of the rows' height (98 - 2 x 2 = 94) is 47, plus 2: the second row takes the rest.
      {"HEIGHT in percent of the table", {{Tall(u"a", 0, 50)}, {C(u"b")}}, 100, 100, {49, 49}, 100},
      // Every row has a height: both grow in proportion (42 and 22 of 64 scaled to 198; the
      // last row takes what the others leave).
      {"every row specified: proportional", {{Tall(u"a", 40)}, {Tall(u"b", 20)}}, 100, 200, {130, 68}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(c.rows);
    int h = LayOut(*t, c.ownerWidth, 0, c.tableHeight);
    EXPECT_EQ(t->Heights, c.heights);
    EXPECT_EQ(h, c.sectionHeight);
    EXPECT_EQ(t->SectionHeight, c.sectionHeight);
    EXPECT_EQ(t->ContentBot, c.sectionHeight);
  }
}

// Each cell is laid out last at its final place: the row's Y, the spacing, the padding and the
// offset of its vertical alignment in the slot (row 52 high, content 16: 32 to spare).
TEST_F(TableHeights, VerticalAlignment) {
  struct Case {
    const char* name;
    AlignmentType align;
    int y;  // where the one-line cell's content is laid out
  };
  const Case cases[] = {
      {"top", AlignmentType::ATop, 10 + 2 + 1},
      {"middle", AlignmentType::AMiddle, 10 + 2 + 1 + 16},
      {"bottom", AlignmentType::ABottom, 10 + 2 + 1 + 32},
      {"baseline", AlignmentType::ABaseline, 10 + 2 + 1 + 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCellSpec one = C(u"x");
    one.VAlign = c.align;
    auto t = Make({{C(u"aa aa aa"), one}});
    LayOut(*t, 58, 10);
    const TStandIn& content = Content(*t, 0, 1);
    ASSERT_FALSE(content.Layouts.empty());
    EXPECT_EQ(content.Layouts.back().Y, c.y);
    EXPECT_EQ(content.Layouts.back().Width, 16);        // slot 20 less padding 2 and spacing 2
    EXPECT_EQ(content.Layouts.back().AHeight, 52 - 2 - 2);
    EXPECT_EQ(Content(*t, 0, 0).Layouts.back().Y, 13);  // the tall cell fills its slot
  }
}

// The spanning cell's slot covers both rows; the cells of the second row start below the first.
TEST_F(TableHeights, SlotsOfSpanningCells) {
  auto t = Make({{C(u"aa aa aa", 1, 2), C(u"b")}, {C(u"c")}});
  LayOut(*t, 58, 100);
  const TCellObj& a = *t->Rows[0]->Cells[0];
  EXPECT_EQ(a.Ht, 52);
  EXPECT_EQ(a.Wd, 36);
  EXPECT_EQ(t->Rows[0]->RowSpanHeight, 52);
  EXPECT_EQ(t->Rows[1]->Cells[0]->Ht, 0);  // the placeholder
  EXPECT_EQ(Content(*t, 1, 1).Layouts.back().Y, 100 + 26 + 2 + 1 + 3);
  EXPECT_EQ(t->Rows[0]->RowHeight, 26);
}

// The outermost table measures every cell first and then lays each out at its final place.
TEST_F(TableHeights, TwoPasses) {
  auto t = Make({{C(u"a")}});
  LayOut(*t, 100, 40);
  const TStandIn& content = Content(*t, 0, 0);
  ASSERT_EQ(content.Layouts.size(), 2u);
  EXPECT_EQ(content.Layouts[0].Y, 0);       // measured
  EXPECT_EQ(content.Layouts[1].Y, 40 + 3);  // placed
  EXPECT_FALSE(Doc.InLogic2);
  EXPECT_EQ(Doc.TableNestLevel, 0);
}

// Cursor positions run through the cells in order: the table spans their characters.
TEST_F(TableHeights, CursorPositions) {
  auto t = Make({{C(u"abc"), C(u"de")}, {C(u"f")}});
  IMgr.Reset(0, 200);
  int maxWidth = 0, curs = 10;
  t->DrawLogic(Canvas, 0, 0, 0, 0, 200, 0, 0, IMgr, maxWidth, curs);
  EXPECT_EQ(t->StartCurs, 10);
  EXPECT_EQ(t->Len, 6);
  EXPECT_EQ(curs, 16);
  EXPECT_EQ(Content(*t, 0, 1).StartCurs, 13);
  EXPECT_EQ(maxWidth, t->TableWidth);
}

// A table in a list item whose first line is still wanted reports its bottom instead.
TEST_F(TableHeights, FirstLineOfAListItem) {
  auto t = Make({{C(u"a")}});
  int firstLine = 0;
  Doc.FirstLineHtPtr = &firstLine;
  LayOut(*t, 100, 30);
  EXPECT_EQ(firstLine, 30 + 22);
  EXPECT_EQ(Doc.FirstLineHtPtr, nullptr);
}

// Header, body and footer rows are counted for printing.
TEST_F(TableHeights, HeaderAndFooterRows) {
  auto t = Make({{C(u"h")}, {C(u"b")}, {C(u"b")}, {C(u"f")}});
  t->Rows[0]->RowType = TRowType::THead;
  t->Rows[3]->RowType = TRowType::TFoot;
  LayOut(*t, 100);
  EXPECT_EQ(t->HeaderRowCount, 1);
  EXPECT_EQ(t->HeaderHeight, 20);
  EXPECT_EQ(t->FootStartRow, 3);
  EXPECT_EQ(t->FootOffset, 60);
  EXPECT_EQ(t->FootHeight, 20);
  EXPECT_TRUE(t->HeadOrFoot);

  auto noBody = Make({{C(u"h")}});
  noBody->Rows[0]->RowType = TRowType::THead;
  LayOut(*noBody, 100);
  EXPECT_FALSE(noBody->HeadOrFoot);
}

// A table in a cell: the inner table ("ab", 38 wide) sets the outer column (42); it is laid
// out at its final place in the outer table's second pass, and its cell inside it again.
TEST_F(TableHeights, NestedTable) {
  auto outer = MakeNested(Doc, Prop, 2, u"ab");
  ThtmlTable& inner = *Content(*outer, 0, 0).Nested;
  int mn = 0, mx = 0;
  outer->MinMaxWidth(Canvas, mn, mx);
  EXPECT_EQ(mn, 44);
  EXPECT_EQ(mx, 44);
  EXPECT_EQ(LayOut(*outer, 44), 28);
  EXPECT_EQ(outer->Widths, (std::vector<int>{42}));
  EXPECT_EQ(inner.Widths, (std::vector<int>{36}));
  EXPECT_EQ(inner.YDraw, 3);
  EXPECT_EQ(inner.SectionHeight, 22);
  EXPECT_EQ(Content(inner, 0, 0).Layouts.back().Y, 6);

  Paint(*outer, TRect{0, 0, 800, 600});
  EXPECT_EQ(inner.DrawX, 3);
  EXPECT_EQ(Content(inner, 0, 0).Draws.at(0).X, 6);

  // The dump gives the places painted: the inner table at 3, its content at 6.
  TLayoutDump dump;
  outer->Dump(dump);
  EXPECT_EQ(dump.Text(),
            "ThtmlTable top=0 bot=28 left=0\n"
            "  row 0\n"
            "    cell 0 x=2 y=2 w=40 h=24\n"
            "      ThtmlTable top=3 bot=25 left=3\n"
            "        row 0\n"
            "          cell 0 x=5 y=5 w=34 h=18\n"
            "            TSectionBase top=6 bot=22 left=6\n");
}

}  // namespace
}  // namespace engine::tabletest
