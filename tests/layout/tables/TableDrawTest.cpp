// Painting: cell backgrounds and frames on the recording canvas, content clipped to its cell,
// only the rows inside the clip rectangle, and on paper the page-break rules of rows and the
// slices of a table with header and footer rows.
#include <algorithm>

#include "TableFixture.h"
#include "images/TStringBitmapList.h"
#include "layout/TFloatingObj.h"

namespace engine::tabletest {
namespace {

class TableDraw : public TTableTest {
 protected:
  std::vector<std::string> Painted(const char* prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Canvas.Lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // Rows whose cells were painted (by the stand-ins' records).
  static std::vector<int> RowsPainted(const ThtmlTable& t) {
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(t.Rows.size()); ++r)
      if (!Content(t, r, 0).Draws.empty()) rows.push_back(r);
    return rows;
  }
  // Prints the table as the document does for one page slice: the page ends at the clip's
  // bottom in document coordinates.
  void PrintSlice(ThtmlTable& t, const TRect& clip, int yOff) {
    Doc.PageBottom = clip.Bottom + yOff;
    Paint(t, clip, yOff);
  }
  void ForgetPaints(const ThtmlTable& t) {
    for (const auto& row : t.Rows)
      for (const auto& c : row->Cells)
        if (c && c->Cell) static_cast<TStandIn&>(*c->Cell).Draws.clear();
  }
};

// Columns 36 and 100 wide, a row of 20 at Y 10: each cell's border box starts after the
// spacing of 2; the content is painted inside its padding and clipped to its cell.
TEST_F(TableDraw, BackgroundsAndClip) {
  auto t = Make({{C(u"ab"), C(u"abc de")}});
  t->BkGnd = true;
  t->BkColor = RGB(255, 0, 0);
  LayOut(*t, 138, 10);
  Paint(*t, TRect{0, 0, 800, 600});
  EXPECT_EQ(Painted("FillRect"), (std::vector<std::string>{"FillRect 2,12,36,30 #FF0000", "FillRect 38,12,136,30 #FF0000"}));
  const TDrawCall& first = Content(*t, 0, 0).Draws.at(0);
  EXPECT_EQ(first.X, 3);
  EXPECT_EQ(first.Y, 11);
  EXPECT_EQ(first.ClipWidth, 32);
  EXPECT_EQ(first.Clip, (TRect{2, 12, 36, 30}));
  EXPECT_EQ(Content(*t, 0, 1).Draws.at(0).Clip, (TRect{38, 12, 136, 30}));
  EXPECT_FALSE(Canvas.HasClip());  // restored after each cell
  EXPECT_EQ(t->Rows[0]->Cells[1]->Cell->MyRect, (TRect{38, 12, 136, 30}));
  EXPECT_EQ(t->DrawX, 0);
  EXPECT_EQ(t->DrawY, 10);
}

// In a bordered table the background reaches one pixel left and up under the cell's frame.
TEST_F(TableDraw, BackgroundUnderTheTableFrame) {
  auto t = Make({{C(u"ab")}});
  t->Border = 1;
  t->Rows[0]->Cells[0]->Cell->BkGnd = true;
  t->Rows[0]->Cells[0]->Cell->BkColor = RGB(0, 0, 255);
  LayOut(*t, 40);
  Paint(*t, TRect{0, 0, 800, 600});
  // Slot 38 wide (16 x 2 + padding 2 + frame 2 + spacing 2), row 22 high.
  EXPECT_EQ(Painted("FillRect"), (std::vector<std::string>{"FillRect 2,2,37,21 #0000FF"}));
}

// A background picture is tiled over the padding box (34 x 18 here) from its position; a
// small picture is first repeated into a tile of 64 pixels each way.
TEST_F(TableDraw, BackgroundPicture) {
  TBitmap picture;
  ASSERT_TRUE(picture.SetSize(4, 4, TPixelFormat::pf24bit));
  struct Case {
    const char* name;
    PtPositionRec position;
    std::vector<std::string> draws;
  };
  PositionRec tiled{TBackgroundPosKind::pDim, 0, true, false};
  PositionRec centred{TBackgroundPosKind::pCenter, 0, false, false};
  PositionRec at30{TBackgroundPosKind::pDim, 30, true, false};
  const Case cases[] = {
      {"tiled from the top left", {tiled, tiled}, {"StretchDraw 2,2,66,66 from 0,0,64,64 of 64x64 pf24bit"}},
      {"once, centred", {centred, centred}, {"StretchDraw 17,9,21,13 from 0,0,4,4 of 4x4 pf24bit"}},
      // Across from 30, moved back a whole picture at a time to start at or left of the box.
      {"tiled across from 30", {at30, centred}, {"StretchDraw 0,9,64,13 from 0,0,64,4 of 64x4 pf24bit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make({{C(u"ab")}});
    TCellObj& cell = *t->Rows[0]->Cells[0];
    cell.BGImage = TImageObj::SimpleCreate(&Doc, u"tile.gif");
    cell.BGImage->Image = &picture;
    cell.PRec = c.position;
    LayOut(*t, 38);
    EXPECT_TRUE(cell.NeedDoImageStuff);
    Paint(*t, TRect{0, 0, 800, 600});
    EXPECT_EQ(Painted("StretchDraw"), c.draws);
    cell.BGImage->Image = nullptr;  // the picture belongs to the test
  }
}

// A row's BACKGROUND goes to its cells without a picture of their own. At layout a picture
// that cannot be had (it stands in with the error picture) is dropped; one still awaited is
// kept for its image to come.
TEST_F(TableDraw, RowPictureGoesToTheCells) {
  for (bool awaited : {false, true}) {
    SCOPED_TRACE(awaited ? "awaited" : "cannot be had");
    Doc.MissingImages.clear();
    if (awaited) Doc.MissingImages.push_back(TMissingImage{ImageCacheKey(u"row.gif"), nullptr});
    auto t = Make({{C(u"ab")}});
    t->Rows[0]->BkImage = u"row.gif";
    t->AddDummyCells();
    TCellObj& cell = *t->Rows[0]->Cells[0];
    ASSERT_NE(cell.BGImage, nullptr);
    EXPECT_EQ(cell.BGImage->Source, u"row.gif");
    LayOut(*t, 38);
    if (awaited) {
      ASSERT_NE(cell.BGImage, nullptr);
      EXPECT_EQ(cell.BGImage->Image, DefBitmap());
    } else {
      EXPECT_EQ(cell.BGImage, nullptr);
    }
  }
  Doc.MissingImages.clear();
}

// A picture that comes to nothing after the layout (it now shows the error picture) is not
// painted; the cell keeps its colour.
TEST_F(TableDraw, PictureThatFailedAfterLayoutIsNotPainted) {
  TBitmap picture;
  ASSERT_TRUE(picture.SetSize(4, 4, TPixelFormat::pf24bit));
  auto t = Make({{C(u"ab")}});
  TCellObj& cell = *t->Rows[0]->Cells[0];
  cell.Cell->BkGnd = true;
  cell.Cell->BkColor = RGB(0, 0, 255);
  cell.BGImage = TImageObj::SimpleCreate(&Doc, u"late.gif");
  cell.BGImage->Image = &picture;
  PositionRec tiled{TBackgroundPosKind::pDim, 0, true, false};
  cell.PRec = {tiled, tiled};
  LayOut(*t, 38);
  ASSERT_NE(cell.BGImage, nullptr);
  cell.BGImage->Image = ErrorBitmap();
  Paint(*t, TRect{0, 0, 800, 600});
  EXPECT_EQ(Painted("StretchDraw"), std::vector<std::string>{});
  EXPECT_EQ(Painted("FillRect").size(), 1u);
  cell.BGImage->Image = nullptr;
}

// A cell with a thin solid border of one colour gets a one-pixel frame.
TEST_F(TableDraw, ThinSolidCellBorder) {
  auto t = Make({{C(u"ab")}});
  TCellObj& c = *t->Rows[0]->Cells[0];
  c.BorderStyle = BorderStyleType::bssSolid;
  c.BrdTop = c.BrdRight = c.BrdBottom = c.BrdLeft = 1;
  for (PropIndices s : {PropIndices::BorderTopStyle, PropIndices::BorderRightStyle, PropIndices::BorderBottomStyle,
                        PropIndices::BorderLeftStyle})
    c.MargArray[s] = static_cast<int>(BorderStyleType::bssSolid);
  for (PropIndices k : {PropIndices::BorderTopColor, PropIndices::BorderRightColor, PropIndices::BorderBottomColor,
                        PropIndices::BorderLeftColor})
    c.MargArray[k] = static_cast<int>(RGB(0, 128, 0));
  LayOut(*t, 40);
  Paint(*t, TRect{0, 0, 800, 600});
  EXPECT_EQ(Painted("FrameRect"), (std::vector<std::string>{"FrameRect 2,2,38,22 #008000"}));
}

// Ten rows of 20: only rows that meet the clip rectangle are painted, also when scrolled.
TEST_F(TableDraw, OnlyRowsInTheClip) {
  std::vector<std::vector<TCellSpec>> rows(10, std::vector<TCellSpec>{C(u"r")});
  auto t = Make(rows);
  LayOut(*t, 100);
  struct Case {
    const char* name;
    TRect clip;
    int yOff;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"rows 2 to 4 meet 45..85", TRect{0, 45, 800, 85}, 0, {2, 3, 4}},
      {"scrolled by 100: rows 4 to 6 meet 0..40", TRect{0, 0, 800, 40}, 100, {4, 5, 6}},
      {"below the table", TRect{0, 300, 800, 600}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetPaints(*t);
    Paint(*t, c.clip, c.yOff);
    EXPECT_EQ(RowsPainted(*t), c.rows);
  }
  // The content gets document coordinates: row 4 at 80, below its padding.
  Paint(*t, TRect{0, 0, 800, 40}, 100);
  EXPECT_EQ(Content(*t, 4, 0).Draws.at(0).Y, 81);
}

// On paper: a row that must start a page ends the page above it; a short row that would be
// cut by the page end moves to the next page whole.
TEST_F(TableDraw, PageBreaksOfRows) {
  struct Case {
    const char* name;
    int breakBeforeRow;  // -1: none
    int pageBottom;
    std::vector<int> rows;
    int newPageBottom;
  };
  const Case cases[] = {
      {"page-break-before", 1, 600, {0}, 21},
      {"short row not cut", -1, 50, {0, 1}, 40},
      {"everything fits", -1, 600, {0, 1, 2}, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make({{C(u"a")}, {C(u"b")}, {C(u"c")}});
    if (c.breakBeforeRow >= 0) t->Rows[c.breakBeforeRow]->BreakBefore = true;
    LayOut(*t, 100);
    Doc.Printing = true;
    Doc.PageShortened = false;
    Doc.PageBottom = c.pageBottom;
    Paint(*t, TRect{0, 0, 800, 600});
    Doc.Printing = false;
    EXPECT_EQ(RowsPainted(*t), c.rows);
    EXPECT_EQ(Doc.PageBottom, c.newPageBottom);
  }
}

// A table with header and footer rows printed across pages: the first page ends above the
// room for the footer, the footer is painted at the page's bottom, the header at the top of
// the next page, and the body goes on below it.
TEST_F(TableDraw, HeaderAndFooterSlices) {
  auto t = Make({{C(u"h")}, {C(u"b1")}, {C(u"b2")}, {C(u"b3")}, {C(u"b4")}, {C(u"f")}});
  t->Rows[0]->RowType = TRowType::THead;
  t->Rows[5]->RowType = TRowType::TFoot;
  LayOut(*t, 100);
  ASSERT_TRUE(t->HeadOrFoot);
  Doc.Printing = true;

  // Page 1, 80 high: the body must leave room for the footer (20 + 2 + 5): rows 0 and 1.
  PrintSlice(*t, TRect{0, 0, 800, 80}, 0);
  EXPECT_EQ(RowsPainted(*t), (std::vector<int>{0, 1}));
  EXPECT_EQ(Doc.PrintingTable, t.get());
  EXPECT_EQ(t->TablePartRec->TablePart, TablePartType::DoFoot);
  EXPECT_EQ(t->TablePartRec->PartStart, 100);  // the footer's document Y
  EXPECT_EQ(t->BodyBreak, 40);

  // The footer band at the page bottom (40): only the footer row.
  ForgetPaints(*t);
  PrintSlice(*t, TRect{0, 40, 800, 64}, 100 - 40);
  EXPECT_EQ(RowsPainted(*t), (std::vector<int>{5}));
  EXPECT_EQ(t->TablePartRec->TablePart, TablePartType::DoHead);
  EXPECT_EQ(t->TablePartRec->PartStart, 0);
  EXPECT_EQ(t->TablePartRec->PartHeight, 20);

  // Page 2 starts with the header band.
  ForgetPaints(*t);
  PrintSlice(*t, TRect{0, 0, 800, 20}, 0);
  EXPECT_EQ(RowsPainted(*t), (std::vector<int>{0}));
  EXPECT_EQ(t->TablePartRec->TablePart, TablePartType::DoBody1);
  EXPECT_EQ(t->TablePartRec->PartStart, 39);

  // The rest fits below: the body is painted from one pixel above where page 1 ended (the
  // last pixel of row 1), and printing of the table is over.
  t->TablePartRec->TablePart = TablePartType::DoBody2;
  ForgetPaints(*t);
  PrintSlice(*t, TRect{0, 20, 800, 400}, 39 - 20);
  EXPECT_EQ(RowsPainted(*t), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(t->TablePartRec->TablePart, TablePartType::Normal);
  EXPECT_EQ(Doc.PrintingTable, nullptr);
  Doc.Printing = false;
}

}  // namespace
}  // namespace engine::tabletest
