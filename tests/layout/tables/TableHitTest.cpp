// Hit tests go to the cell whose slot holds the point; positions, find and copy ask the cells
// in order.
#include "TableFixture.h"
#include "reader/TUrlTarget.h"

namespace engine::tabletest {
namespace {

class TableHits : public TTableTest {
 protected:
  // The title of what the table answers at a document point ("" for nothing).
  std::string TitleAt(ThtmlTable& t, int x, int y) {
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    std::string title;
    GuResultType r = t.GetURL(Canvas, x, y, url, control, title);
    return r & guTitle ? title : "";
  }
};

// Columns 36 and 100 wide, rows 20 high, the table at Y 50: a slot begins at its column's
// left edge, the spacing before the cell included; the spacing right of the last column
// belongs to no cell.
TEST_F(TableHits, PointsGoToTheirCells) {
  auto t = Make({{C(u"ab"), C(u"abc de")}, {C(u"x", 2)}});
  LayOut(*t, 138, 50);
  Paint(*t, TRect{0, 0, 800, 600});
  struct Case {
    const char* name;
    int x, y;
    const char* title;
  };
  const Case cases[] = {
      {"first cell", 10, 60, "ab"},
      {"the spacing left of a cell is its slot", 36, 60, "abc de"},
      {"last pixel of the second cell", 135, 69, "abc de"},
      {"spanning cell", 100, 80, "x"},
      {"above the table", 10, 49, ""},
      {"below the table", 10, 50 + 42, ""},
      {"right of the table", 138, 60, ""},
      {"the table's right spacing", 136, 60, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleAt(*t, c.x, c.y), c.title);
  }
}

// A table not painted yet has no places to hit.
TEST_F(TableHits, NothingBeforePainting) {
  auto t = Make({{C(u"ab")}});
  LayOut(*t, 40, 50);
  EXPECT_EQ(TitleAt(*t, 10, 60), "");
}

TEST_F(TableHits, CursorPositionsAndCharacters) {
  auto t = Make({{C(u"abc"), C(u"de")}});
  IMgr.Reset(0, 200);
  int maxWidth = 0, curs = 5;
  t->DrawLogic(Canvas, 0, 0, 0, 0, 200, 0, 0, IMgr, maxWidth, curs);
  int x = 0, y = 0;
  EXPECT_FALSE(t->CursorToXY(&Canvas, 5 + 5 + 1, x, y));  // beyond the table
  char16_t ch = 0;
  TSectionBase* obj = nullptr;
  EXPECT_FALSE(t->GetChAtPos(4, ch, obj));  // before it

  auto empty = Make({});
  IMgr.Reset(0, 200);
  curs = 0;
  empty->DrawLogic(Canvas, 0, 0, 0, 0, 200, 0, 0, IMgr, maxWidth, curs);
  EXPECT_EQ(empty->Len, 0);
  EXPECT_FALSE(empty->CursorToXY(&Canvas, 0, x, y));
  EXPECT_EQ(empty->SectionHeight, 2);
}

}  // namespace
}  // namespace engine::tabletest
