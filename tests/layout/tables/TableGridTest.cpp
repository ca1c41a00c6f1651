// The grid made regular: placeholders for the positions spanning cells cover, spans cut to the
// grid, placeholder columns at the right dropped, COL widths given to their cells.
#include "TableFixture.h"

namespace engine::tabletest {
namespace {

class TableGrid : public TTableTest {};

TEST_F(TableGrid, SpansBecomePlaceholders) {
  struct Case {
    const char* name;
    std::vector<std::vector<TCellSpec>> rows;
    const char* grid;
    int numCols;
  };
  const Case cases[] = {
      {"plain rows of unequal length", {{C(u"A"), C(u"B")}, {C(u"C")}}, "A B | C", 2},
      {"COLSPAN past the last column is dropped", {{C(u"A", 3)}}, "A", 1},
      {"COLSPAN fills the row", {{C(u"A", 2), C(u"B")}, {C(u"C"), C(u"D"), C(u"E")}}, "A . B | C D E", 3},
      {"ROWSPAN pushes the cells below to the right", {{C(u"A", 1, 2), C(u"B")}, {C(u"C")}}, "A B | . C", 2},
      {"ROWSPAN past the last row is cut", {{C(u"A", 1, 5), C(u"B")}, {C(u"C")}}, "A B | . C", 2},
      {"a block of rows and columns",
       {{C(u"A", 2, 2), C(u"B")}, {C(u"C")}, {C(u"D"), C(u"E"), C(u"F")}},
       "A . B | . . C | D E F", 3},
      {"a short row is padded below a span", {{C(u"A"), C(u"B"), C(u"C", 1, 2)}, {}}, "A B C | . . .", 3},
      {"a column of placeholders only is dropped", {{C(u"A", 2, 2)}, {}}, "A | .", 1},
      {"null entries stay", {{C(u"A"), Nil(), C(u"B")}}, "A _ B", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(c.rows);
    t->AddDummyCells();
    EXPECT_EQ(Grid(*t), c.grid);
    EXPECT_EQ(t->NumCols, c.numCols);
    EXPECT_EQ(static_cast<int>(t->Widths.size()), c.numCols);
  }
}

TEST_F(TableGrid, SpansAreCutToTheGrid) {
  auto t = Make({{C(u"A", 3, 4), C(u"B")}, {C(u"C", 2)}});
  t->AddDummyCells();
  const TCellObj& a = *t->Rows[0]->Cells[0];
  EXPECT_EQ(a.RowSpan, 2);  // two rows exist
  EXPECT_EQ(a.ColSpan, 3);
  EXPECT_EQ(Grid(*t), "A . . B | . . . C .");
  // The placeholder column right of C: only C's own placeholder ends a full row, but row 0
  // ends with B, so it stays.
  EXPECT_EQ(t->NumCols, 5);
}

TEST_F(TableGrid, RunsOnce) {
  auto t = Make({{C(u"A", 2)}, {C(u"B"), C(u"C")}});
  t->AddDummyCells();
  std::string first = Grid(*t);
  t->Rows[0]->Cells[0]->ColSpan = 2;  // what a second run would act on
  t->AddDummyCells();
  EXPECT_EQ(Grid(*t), first);
  EXPECT_TRUE(t->ListsProcessed);
}

TEST_F(TableGrid, CellsTakeTableAndRowDefaults) {
  auto t = Make({{C(u"A"), C(u"B")}});
  t->CellPadding = 5;
  t->Border = 1;
  t->BkGnd = true;
  t->BkColor = RGB(1, 2, 3);
  t->Rows[0]->Cells[1]->Cell->BkGnd = true;
  t->Rows[0]->Cells[1]->Cell->BkColor = RGB(9, 9, 9);
  t->Rows[0]->Cells[1]->PadLeft = 7;
  t->AddDummyCells();
  const TCellObj& a = *t->Rows[0]->Cells[0];
  const TCellObj& b = *t->Rows[0]->Cells[1];
  EXPECT_EQ(a.PadLeft, 5);
  EXPECT_EQ(a.BrdLeft, 1);  // a bordered table frames every cell
  EXPECT_EQ(a.HzSpace, 5 + 1 + 1 + 5);
  EXPECT_EQ(a.VrSpace, 12);
  EXPECT_EQ(b.PadLeft, 7);
  EXPECT_EQ(b.HzSpace, 7 + 1 + 1 + 5);
  EXPECT_EQ(a.Cell->BkColor, RGB(1, 2, 3));
  EXPECT_EQ(b.Cell->BkColor, RGB(9, 9, 9));  // its own colour stays
}

TEST_F(TableGrid, RowColourGoesToCellsWithout) {
  auto t = Make({{C(u"A"), C(u"B")}});
  t->Rows[0]->BkGnd = true;
  t->Rows[0]->BkColor = RGB(0, 0, 200);
  t->BkGnd = true;
  t->BkColor = RGB(200, 0, 0);
  t->AddDummyCells();
  EXPECT_EQ(t->Rows[0]->Cells[0]->Cell->BkColor, RGB(0, 0, 200));  // the row's before the table's
}

TEST_F(TableGrid, ColumnWidthsGoToTheirCells) {
  auto t = Make({{C(u"A"), C(u"B"), C(u"C")}, {C(u"D", 2), C(u"E")}});
  t->DoColumns(100, false, AlignmentType::ANone, u"");
  t->DoColumns(250, true, AlignmentType::ANone, u"");
  t->AddDummyCells();
  EXPECT_EQ(t->Rows[0]->Cells[0]->WidthAttr, 100);
  EXPECT_FALSE(t->Rows[0]->Cells[0]->AsPercent);
  EXPECT_EQ(t->Rows[0]->Cells[1]->WidthAttr, 250);
  EXPECT_TRUE(t->Rows[0]->Cells[1]->AsPercent);
  EXPECT_EQ(t->Rows[0]->Cells[2]->WidthAttr, 0);  // no description for the third column
  EXPECT_EQ(t->Rows[1]->Cells[0]->WidthAttr, 100);
  EXPECT_TRUE(t->UseAbsolute);
  EXPECT_EQ(t->ColInfo, nullptr);  // freed after use
}

TEST_F(TableGrid, PercentColumnsAloneKeepTheProportionalAlgorithm) {
  auto t = Make({{C(u"A"), C(u"B")}});
  t->DoColumns(500, true, AlignmentType::ANone, u"");
  t->AddDummyCells();
  EXPECT_FALSE(t->UseAbsolute);
  EXPECT_EQ(t->Rows[0]->Cells[0]->WidthAttr, 500);
}

}  // namespace
}  // namespace engine::tabletest
