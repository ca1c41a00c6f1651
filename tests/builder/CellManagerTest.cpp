// The table builder's cell manager: which column a row's next cell starts in when cells of
// earlier rows span down, and column spans cut to the columns that are free.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/TCellManager.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/fake/FakeFontSystem.h"
#include "reader/TAttribute.h"
#include "styles/TProperties.h"

namespace engine::test {
namespace {

struct TCellSpec {
  int Row, ColSpan, RowSpan;
};

TEST(CellManager, PositionsOfSpanningCells) {
  const struct {
    const char* Name;
    int Columns;
    std::vector<TCellSpec> Cells;
    std::vector<int> FirstColumns;  // FindColNum before each cell is added
    std::vector<int> ColSpans;      // the cell's span after it was added
    std::string LastRow;            // the last cell's row afterwards
  } cases[] = {
      {"one cell per column", 3, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}, {0, 1, 2}, {1, 1, 1}, "xxx"},
      {"row full", 2, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}, {0, 1, -1}, {1, 1, 1}, "xx"},
      {"rowspan shifts the next row", 3, {{0, 1, 2}, {0, 1, 1}, {1, 1, 1}}, {0, 1, 1}, {1, 1, 1}, "xxo"},
      {"colspan cut to the free columns", 3, {{0, 2, 1}, {0, 5, 1}}, {0, 2}, {2, 1}, "xxx"},
      {"span stops at a taken position", 3, {{0, 1, 2}, {0, 1, 1}, {1, 3, 1}}, {0, 1, 1}, {1, 1, 2}, "xxx"},
      {"no columns", 0, {{0, 1, 1}}, {-1}, {1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeDocContext context;
    TSectionList document(nullptr, context);
    TProperties prop(context);
    TAttributeList none;
    ThtmlTable table(&document, &none, prop);
    for (int i = 0; i < c.Columns; ++i) table.DoColumns(0, false, AlignmentType::ANone, u"");
    if (!table.ColInfo) table.ColInfo = std::make_unique<std::vector<TColObj>>();
    table.ColInfo->resize(static_cast<std::size_t>(c.Columns));
    TCellManager cm(&table);
    for (std::size_t i = 0; i < c.Cells.size(); ++i) {
      TCellObj cell(&document, AlignmentType::AMiddle, &none, &prop);
      cell.ColSpan = c.Cells[i].ColSpan;
      cell.RowSpan = c.Cells[i].RowSpan;
      EXPECT_EQ(cm.FindColNum(c.Cells[i].Row), c.FirstColumns[i]) << "cell " << i;
      cm.AddCell(c.Cells[i].Row, cell);
      EXPECT_EQ(cell.ColSpan, c.ColSpans[i]) << "cell " << i;
    }
    EXPECT_EQ(cm.RowText(c.Cells.back().Row), c.LastRow);
  }
}

// Rows above the one asked for are forgotten, and a huge row span marks a bounded number of
// rows.
TEST(CellManager, KeepsOnlyTheRowsAhead) {
  TFakeDocContext context;
  TSectionList document(nullptr, context);
  TProperties prop(context);
  TAttributeList none;
  ThtmlTable table(&document, &none, prop);
  table.ColInfo = std::make_unique<std::vector<TColObj>>(2);
  TCellManager cm(&table);
  TCellObj tall(&document, AlignmentType::AMiddle, &none, &prop);
  tall.RowSpan = 1000000000;
  cm.AddCell(0, tall);
  EXPECT_EQ(cm.RowText(TCellManager::MaxRowSpan - 1), "xo");
  EXPECT_EQ(cm.RowText(TCellManager::MaxRowSpan), "");
  EXPECT_EQ(cm.FindColNum(5), 1);
  EXPECT_EQ(cm.RowText(0), "");
  EXPECT_EQ(cm.FindColNum(TCellManager::MaxRowSpan + 10), 0);
}

}  // namespace
}  // namespace engine::test
