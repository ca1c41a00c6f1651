// The table block: its width from WIDTH or from the table's content, alignment, floats, the
// 3-D border of BORDER, and the caption block around it. The table inside needs 90 pixels at
// least and 138 at most ("ab" and "abc de").
#include "TableFixture.h"
#include "reader/TAttribute.h"

namespace engine::tabletest {
namespace {

using enum Symb;
using enum PropIndices;

class TableBlock : public TTableTest {
 protected:
  TableBlock() : Table(Make({{C(u"ab"), C(u"abc de")}})) {}
  TAttributeList& With(Symb sy, int value, const std::string& text) {
    Attrs.AddAttribute(sy, value, "", text, CP_ACP);
    return Attrs;
  }
  std::unique_ptr<TTableBlock> Block() { return std::make_unique<TTableBlock>(&Doc, Prop, nullptr, Table.get(), &Attrs, 1); }

  std::unique_ptr<ThtmlTable> Table;
  TAttributeList Attrs;
};

TEST_F(TableBlock, Widths) {
  struct Case {
    const char* name;
    Symb sy;
    int value;
    std::string text;
    int tableBorder;
    int aWidth;
    int width, marginLeft;
  };
  const Case cases[] = {
      {"no WIDTH: the natural width", OtherAttribute, 0, "", 0, 800, 138, 0},
      {"no WIDTH, less room", OtherAttribute, 0, "", 0, 100, 100, 0},
      {"no WIDTH, room below the minimum", OtherAttribute, 0, "", 0, 50, 90, 0},
      {"ALIGN=CENTER", AlignSy, 0, "center", 0, 800, 138, (800 - 138) / 2},
      {"WIDTH in percent", WidthSy, 50, "50%", 0, 800, 400, 0},
      {"WIDTH of 150 % is ignored", WidthSy, 150, "150%", 0, 800, 138, 0},
      {"WIDTH below the minimum", WidthSy, 60, "60", 0, 800, 90, 0},
      {"WIDTH in pixels", WidthSy, 300, "300", 0, 800, 300, 0},
      // BORDER=2 frames the table: WIDTH counts the frame, the content width does not.
      {"BORDER without WIDTH", OtherAttribute, 0, "", 2, 800, 138, 0},
      {"BORDER with WIDTH", WidthSy, 300, "300", 2, 800, 296, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attrs.Clear();
    With(c.sy, c.value, c.text);
    Table->Border = c.tableBorder;
    auto block = Block();
    EXPECT_EQ(block->TableBorder, c.tableBorder > 0);
    EXPECT_EQ(block->FindWidth(Canvas, c.aWidth, 0, 0), c.width);
    EXPECT_EQ(block->MargArray[MarginLeft], c.marginLeft);
    EXPECT_EQ(block->MargArray[BorderLeftWidth], c.tableBorder);
    if (block->WidthAttr > 0) {
      EXPECT_EQ(Table->tblWidthAttr, c.width);
    }
  }
}

TEST_F(TableBlock, RightAlignedTableMovesRight) {
  auto block = Block();
  block->Justify = JustifyType::Right;
  EXPECT_EQ(block->FindWidth(Canvas, 800, 0, 0), 138);
  EXPECT_EQ(block->MargArray[MarginLeft], 800 - 138);
}

// ALIGN=LEFT floats the table; HSPACE and VSPACE become its margins.
TEST_F(TableBlock, FloatingTable) {
  With(AlignSy, 0, "left");
  With(HSpaceSy, 10, "10");
  With(VSpaceSy, 300, "300");
  auto block = Block();
  EXPECT_EQ(block->FloatLR, AlignmentType::ALeft);
  EXPECT_TRUE(Table->Float);
  EXPECT_EQ(block->ZIndex, 1);
  EXPECT_EQ(block->VSpace, 200);
  EXPECT_EQ(block->FindWidth(Canvas, 800, 0, 0), 138);
  EXPECT_EQ(block->MargArray[MarginLeft], 10);
  EXPECT_EQ(block->MargArray[MarginRight], 10);
  EXPECT_EQ(block->MargArray[MarginTop], 200);
}

TEST_F(TableBlock, MinimumAndMaximumWithPixelWidth) {
  With(WidthSy, 300, "300");
  Table->Border = 5;
  auto block = Block();
  int mn = 0, mx = 0;
  block->MinMaxWidth(Canvas, mn, mx);
  EXPECT_EQ(mn, 290);
  EXPECT_EQ(mx, 290);
  EXPECT_EQ(Table->tblWidthAttr, 290);
}

// Beside a left float the table starts right of it and is narrowed; a floating table is not.
TEST_F(TableBlock, NarrowedBesideFloats) {
  IMgr.Reset(0, 800);
  IMgr.UpdateBlock(0, 100, 50, AlignmentType::ALeft);
  auto block = Block();
  int maxWidth = 0, curs = 0;
  block->DrawLogic(Canvas, 0, 10, 0, 0, 800, 0, 0, IMgr, maxWidth, curs);
  EXPECT_EQ(block->TableIndent, 100);

  Attrs.Clear();
  With(AlignSy, 0, "right");
  auto floating = Block();
  floating->DrawLogic(Canvas, 0, 10, 0, 0, 800, 0, 0, IMgr, maxWidth, curs);
  EXPECT_EQ(floating->TableIndent, 0);
}

// Inside a caption block the table block has no side margins and takes the width the caption
// block worked out; a WIDTH in percent is of the caption block's room less its margins.
TEST_F(TableBlock, InACaptionBlock) {
  auto block = Block();
  EXPECT_EQ(block->FindWidth1(Canvas, 800, 0), 138);
  EXPECT_EQ(Table->tblWidthAttr, 138);
  EXPECT_EQ(block->FindWidth1(Canvas, 100, 0), 100);  // narrower again at the next layout
  block->HasCaption = true;
  block->MargArray[MarginLeft] = 7;
  EXPECT_EQ(block->FindWidth(Canvas, 800, 0, 0), 100);
  EXPECT_EQ(block->MargArray[MarginLeft], 0);

  Attrs.Clear();
  With(WidthSy, 50, "50%");
  auto pct = Block();
  EXPECT_EQ(pct->FindWidth1(Canvas, 800, 500), 300);
}

TEST_F(TableBlock, CaptionBlock) {
  With(AlignSy, 0, "center");
  With(IDSy, 0, "Sales");
  auto block = Block();
  TBlock caption(&Doc, Prop, nullptr, nullptr);
  TTableAndCaptionBlock both(&Doc, Prop, nullptr, &Attrs, block.get());
  both.SetCaptionBlock(&caption);
  EXPECT_TRUE(block->HasCaption);
  EXPECT_EQ(both.Justify, JustifyType::Centered);
  EXPECT_EQ(both.TagClass, u"TableAndCaption.");
  EXPECT_EQ(both.FindWidth(Canvas, 800, 0, 0), 138);
  EXPECT_EQ(both.MargArray[MarginLeft], (800 - 138) / 2);
  EXPECT_EQ(block->Justify, JustifyType::Centered);
  EXPECT_EQ(Table->tblWidthAttr, 138);

  // Not used after all: the table block answers the table's ID.
  both.CancelUsage();
  EXPECT_EQ(Doc.IDNameList.Find("sales"), block.get());
}

TEST_F(TableBlock, FloatingTableInACaptionBlockStopsFloating) {
  With(AlignSy, 0, "right");
  auto block = Block();
  TTableAndCaptionBlock both(&Doc, Prop, nullptr, &Attrs, block.get());
  EXPECT_EQ(both.FloatLR, AlignmentType::ARight);
  both.FindWidth(Canvas, 800, 0, 0);
  EXPECT_EQ(block->FloatLR, AlignmentType::ANone);
  EXPECT_FALSE(Table->Float);
}

}  // namespace
}  // namespace engine::tabletest
