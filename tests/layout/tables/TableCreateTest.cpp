// What tables, rows and cells take from their attributes and style, with the limits on
// spacing, padding, border and spans.
#include <string>

#include "TableFixture.h"
#include "reader/TAttribute.h"

namespace engine::tabletest {
namespace {

using enum Symb;

// Attr starts the shared list FAttr afresh with one attribute, and Add appends to it, so a call to
// Attr followed by calls to Add builds a list of several attributes; both return FAttr, which the
// tests pass by address to the constructors.
class TableCreate : public TTableTest {
 protected:
  // One attribute as the reader gives it: the value text and its number.
  TAttributeList& Attr(Symb sy, const std::string& text) {
    FAttr.Clear();
    return Add(sy, text);
  }
  TAttributeList& Add(Symb sy, const std::string& text) {
    int value = 0;
    try {
      // The number goes with the text the way the tests need it: a bare BORDER counts as 1, "40%"
      // gives 40 because std::stoi stops at the sign, and text with no leading digits, such as
      // "#000080" or "red", makes std::stoi throw, which leaves 0.
      value = text.empty() ? (sy == BorderSy ? 1 : 0) : std::stoi(text);
    } catch (...) {
    }
    FAttr.AddAttribute(sy, value, "", text, CP_ACP);
    return FAttr;
  }
  TAttributeList FAttr;
};

TEST_F(TableCreate, TableAttributes) {
  struct Case {
    const char* name;
    Symb sy;
    std::string text;
    int border, padding, spacing;
  };
  // With nothing set a table has border 0, padding 1 and spacing 2; BORDER is clamped to 0..100,
  // CELLPADDING is capped at 50 and a negative value leaves the 1, CELLSPACING is capped at 40, -1
  // is kept and anything below -1 leaves the 2.
  const Case cases[] = {
      {"defaults", OtherAttribute, "", 0, 1, 2},
      {"BORDER without a value", BorderSy, "", 1, 1, 2},
      {"BORDER", BorderSy, "3", 3, 1, 2},
      {"BORDER above 100", BorderSy, "500", 100, 1, 2},
      {"BORDER below 0", BorderSy, "-4", 0, 1, 2},
      {"CELLPADDING", CellPaddingSy, "7", 0, 7, 2},
      {"CELLPADDING above 50", CellPaddingSy, "80", 0, 50, 2},
      {"CELLPADDING below 0 is ignored", CellPaddingSy, "-3", 0, 1, 2},
      {"CELLSPACING 0", CellSpacingSy, "0", 0, 1, 0},
      {"CELLSPACING above 40", CellSpacingSy, "100", 0, 1, 40},
      {"CELLSPACING -1 collapses", CellSpacingSy, "-1", 0, 1, -1},
      {"CELLSPACING below -1 is ignored", CellSpacingSy, "-2", 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case calls Attr, so each table sees only its own attribute and none left over from the
    // case before.
    ThtmlTable t(&Doc, &Attr(c.sy, c.text), Prop);
    EXPECT_EQ(t.Border, c.border);
    EXPECT_EQ(t.CellPadding, c.padding);
    EXPECT_EQ(t.CellSpacing, c.spacing);
  }
}

TEST_F(TableCreate, BorderCollapseMeansNoSpacing) {
  // A collapsing border gives the same spacing as CELLSPACING=-1, whatever CELLSPACING says.
  Prop.Props[PropIndices::BorderCollapse] = TPropValue(u"collapse");
  ThtmlTable t(&Doc, &Attr(CellSpacingSy, "10"), Prop);
  EXPECT_EQ(t.CellSpacing, -1);
}

TEST_F(TableCreate, BorderColours) {
  ThtmlTable plain(&Doc, nullptr, Prop);
  EXPECT_EQ(plain.BorderColorLight, SystemColorBase + 20);  // the system's button highlight
  EXPECT_EQ(plain.BorderColorDark, SystemColorBase + 16);   // and shadow
  // BORDERCOLOR sets both colours; the dark one is then replaced, while the light text does not
  // parse and the light colour stays red.
  Attr(BorderColorSy, "red");
  Add(BorderColorDarkSy, "#000080");
  Add(BorderColorLightSy, "no colour");
  ThtmlTable t(&Doc, &FAttr, Prop);
  EXPECT_EQ(t.BorderColorLight, RGB(255, 0, 0));
  EXPECT_EQ(t.BorderColorDark, RGB(0, 0, 128));
}

TEST_F(TableCreate, CellAttributes) {
  struct Case {
    const char* name;
    Symb sy;
    std::string text;
    int widthAttr;
    bool asPercent;
    int colSpan, rowSpan, specHt, specHtPercent;
  };
  // A percentage WIDTH is stored in tenths of a percent, so "40%" gives 400 and "100%" gives 1000;
  // above 100 % it is dropped. COLSPAN 0 becomes 1, both spans are cut to their maximum, and a
  // percentage HEIGHT is capped at 100.
  const Case cases[] = {
      {"WIDTH in pixels", WidthSy, "120", 120, false, 1, 1, 0, 0},
      {"WIDTH 0 is no width", WidthSy, "0", 0, false, 1, 1, 0, 0},
      {"WIDTH in percent", WidthSy, "40%", 400, true, 1, 1, 0, 0},
      {"WIDTH of 100 %", WidthSy, "100%", 1000, true, 1, 1, 0, 0},
      {"WIDTH of 150 % is ignored", WidthSy, "150%", 0, false, 1, 1, 0, 0},
      {"COLSPAN", ColSpanSy, "3", 0, false, 3, 1, 0, 0},
      {"COLSPAN 0 is one column", ColSpanSy, "0", 0, false, 1, 1, 0, 0},
      {"COLSPAN 100000 is cut", ColSpanSy, "100000", 0, false, TableMaxColSpan, 1, 0, 0},
      {"ROWSPAN", RowSpanSy, "4", 0, false, 1, 4, 0, 0},
      {"ROWSPAN 100000 is cut", RowSpanSy, "100000", 0, false, 1, TableMaxRowSpan, 0, 0},
      {"HEIGHT in pixels", HeightSy, "30", 0, false, 1, 1, 30, 0},
      {"HEIGHT in percent", HeightSy, "50%", 0, false, 1, 1, 0, 50},
      {"HEIGHT above 100 %", HeightSy, "250%", 0, false, 1, 1, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCellObj cell(&Doc, AlignmentType::AMiddle, &Attr(c.sy, c.text), &Prop);
    EXPECT_EQ(cell.WidthAttr, c.widthAttr);
    EXPECT_EQ(cell.AsPercent, c.asPercent);
    EXPECT_EQ(cell.ColSpan, c.colSpan);
    EXPECT_EQ(cell.RowSpan, c.rowSpan);
    EXPECT_EQ(cell.SpecHt, c.specHt);
    EXPECT_EQ(cell.SpecHtPercent, c.specHtPercent);
  }
}

// A CSS width wins over WIDTH, but a CSS width of 100 % or more is not taken.
TEST_F(TableCreate, CssCellWidth) {
  struct Case {
    const char* name;
    std::u16string css;
    int widthAttr;
    bool asPercent;
  };
  const Case cases[] = {
      {"pixels", u"120px", 120, false},
      {"percent", u"30%", 300, true},
      {"100 % is not taken", u"100%", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties prop(Ctx);
    prop.Props[PropIndices::Width] = TPropValue(c.css);
    // The attribute alone would give 500 in percent, which is what the 100 % case falls back to.
    TCellObj cell(&Doc, AlignmentType::AMiddle, &Attr(WidthSy, "50%"), &prop);
    EXPECT_EQ(cell.WidthAttr, c.widthAttr);
    EXPECT_EQ(cell.AsPercent, c.asPercent);
  }
}

TEST_F(TableCreate, CellStyle) {
  TProperties prop(Ctx);
  prop.Props[PropIndices::VerticalAlign] = TPropValue(u"bottom");
  prop.Props[PropIndices::PaddingLeft] = TPropValue(u"6px");
  prop.Props[PropIndices::PaddingTop] = TPropValue(u"10%");
  prop.Props[PropIndices::Height] = TPropValue(u"44px");
  TCellObj cell(&Doc, AlignmentType::ATop, &Attr(HRefSy, "next.html"), &prop);
  EXPECT_EQ(cell.VAlign, AlignmentType::ABottom);
  EXPECT_EQ(cell.SpecHt, 44);
  ASSERT_TRUE(cell.Cell->Link);
  EXPECT_EQ(cell.Cell->Link->Url, "next.html");
  // Padding is resolved only here. The 3 passed in is what the percentage top padding and the
  // unset right padding take, so HzSpace is the left 6 plus the right 3.
  cell.InitializeCell(3, u"", {}, false);
  EXPECT_EQ(cell.PadLeft, 6);
  EXPECT_EQ(cell.PadTop, 3);  // a percentage padding takes the table's
  EXPECT_EQ(cell.PadRight, 3);
  EXPECT_EQ(cell.HzSpace, 9);

  TProperties sub(Ctx);
  sub.Props[PropIndices::VerticalAlign] = TPropValue(u"sub");
  // The attribute list may be null; the alignment passed in stays unless the style replaces it.
  TCellObj keeps(&Doc, AlignmentType::ATop, nullptr, &sub);
  EXPECT_EQ(keeps.VAlign, AlignmentType::ATop);  // only top, middle and bottom replace it
}

TEST_F(TableCreate, RowAttributes) {
  struct Case {
    const char* name;
    Symb sy;
    std::string text;
    int specHt, specHtPercent;
  };
  const Case cases[] = {
      {"HEIGHT", HeightSy, "25", 25, 0},
      {"HEIGHT in percent", HeightSy, "30%", 0, 30},
      {"HEIGHT above 100 %", HeightSy, "150%", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCellList row(&Attr(c.sy, c.text), &Prop);
    EXPECT_EQ(row.SpecRowHeight, c.specHt);
    EXPECT_EQ(row.SpecRowHeightPercent, c.specHtPercent);
  }
}

// A row passes its height and page-break flags to its cells and takes theirs.
TEST_F(TableCreate, RowsAndCells) {
  // The row's HEIGHT of 40 raises the cell of 10 and leaves the cell of 60 alone.
  TCellList row(&Attr(HeightSy, "40"), &Prop);
  auto low = std::make_unique<TCellObj>(&Doc, AlignmentType::AMiddle, nullptr, &Prop);
  low->SpecHt = 10;
  low->KeepIntact = true;
  auto high = std::make_unique<TCellObj>(&Doc, AlignmentType::AMiddle, nullptr, &Prop);
  high->SpecHt = 60;
  row.Add(std::move(low));
  row.Add(std::move(high));
  // A null cell is accepted and still counted in the row, and any cell that must be kept whole
  // makes the row KeepIntact.
  row.Add(nullptr);
  EXPECT_EQ(row.Cells[0]->SpecHt, 40);
  EXPECT_EQ(row.Cells[1]->SpecHt, 60);
  EXPECT_TRUE(row.KeepIntact);
  EXPECT_EQ(row.Count(), 3);

  // A row's percentage height reaches its cells the same way as a pixel height.
  TCellList pct(&Attr(HeightSy, "20%"), &Prop);
  auto cell = std::make_unique<TCellObj>(&Doc, AlignmentType::AMiddle, nullptr, &Prop);
  pct.Add(std::move(cell));
  EXPECT_EQ(pct.Cells[0]->SpecHtPercent, 20);
}

TEST_F(TableCreate, BackgroundColours) {
  TCellList row(&Attr(BGColorSy, "#00ff00"), &Prop);
  EXPECT_TRUE(row.BkGnd);
  EXPECT_EQ(row.BkColor, RGB(0, 255, 0));
  TCellObj cell(&Doc, AlignmentType::AMiddle, &Attr(BGColorSy, "blue"), &Prop);
  EXPECT_TRUE(cell.Cell->BkGnd);
  EXPECT_EQ(cell.Cell->BkColor, RGB(0, 0, 255));
  TProperties styled(Ctx);
  styled.Props[PropIndices::BackgroundColor] = TPropValue(static_cast<int>(RGB(9, 8, 7)));
  // Setting the value in Props is not enough for the style colour to replace BGCOLOR; the case
  // also marks the property in Originals.
  styled.Originals[static_cast<int>(PropIndices::BackgroundColor)] = true;
  TCellObj css(&Doc, AlignmentType::AMiddle, &Attr(BGColorSy, "blue"), &styled);
  EXPECT_EQ(css.Cell->BkColor, RGB(9, 8, 7));  // the style wins
}

}  // namespace
}  // namespace engine::tabletest
