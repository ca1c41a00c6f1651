// Block layout: boxes, margins, widths, floats, clear, positioning, z order, hit tests.

#include <gmock/gmock.h>

#include "BlockTestSupport.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Black colours the borders; Yellow colours backgrounds and shows in paint lines as #FFFF00.
// AddItem's default RGB(0, 0x80, 0) shows as #008000.
constexpr TColor Black = RGB(0, 0, 0);
constexpr TColor Yellow = RGB(255, 255, 0);

// Adds no members. Each test builds its document with TBlockDocument's AddBody, AddBlock and
// AddItem, then reads results through Layout, Dump and Paint.
class BlockLayout : public TBlockDocument {};

// The page the issue asks to see: two floats, a cleared block and a nested list, in a body
// with margins of 8 at 800 pixels.
TEST_F(BlockLayout, PageWithTwoFloatsAClearedBlockAndANestedList) {
  // Default margin of 8 on all four sides, so content starts at x 8, y 8 and the right edge is 800
  // - 8 = 792.
  TBodyBlock* body = AddBody();
  TCellBasic& content = *body->MyCell;
  // A left float with padding 5 and a border of 1 shrinks to its content, 150 wide.
  TBlock* left = AddBlock(content, {{P::Float, u"left"}, {P::PaddingTop, 5}, {P::PaddingRight, 5},
                                    {P::PaddingBottom, 5}, {P::PaddingLeft, 5}},
                          BorderAll(1, u"solid", Black));
  // Content x = 8 + border 1 + padding 5 = 14, and the 40-high item ends at 54. Adding padding 5
  // and border 1 gives the dump's bot 60 and a margin box ending at 14 + 150 + 5 + 1 = 170.
  AddItem(*left->MyCell, 150, 40);
  // A right float 100 wide with a left margin of 10.
  TBlock* right = AddBlock(content, {{P::Float, u"right"}, {P::Width, 100}, {P::MarginLeft, 10}});
  // The 100-wide content sits against 792, at 692. Its left margin puts the margin box start at
  // 682. The 60-high item ends at 68.
  AddItem(*right->MyCell, 100, 60);
  // Text beside both.
  TTestItem* text = AddItem(content, 300, 20);
  // A block that clears both floats.
  TBlock* cleared = AddBlock(content, {{P::Clear, u"both"}});
  // The right float is the taller one, so the block starts at 68. The text ended at 8 + 20 = 28,
  // and 68 - 28 is the ClearAddon of 40 checked below.
  AddItem(*cleared->MyCell, 200, 20);
  // A list with an item that holds a nested list.
  auto ulProps = Props(u"ul", {{P::PaddingLeft, 35}, {P::MarginTop, 0}, {P::MarginBottom, 0}});
  // Padding-left 35 puts the content at 8 + 35 = 43. The zero margins stack the list directly
  // under the cleared block, whose bottom is 88.
  TBlock* ul = AddBlock(content, *ulProps);
  auto liProps = Props(u"li");
  // AddBlock only makes TBlock, so the list item is built here with the ul's cell as owner and
  // then added to that cell.
  auto li = std::make_unique<TBlockLI>(&Doc, *liProps, ul->MyCell.get(), Symb::ULSy, false, u'1', 1, 1, nullptr);
  // The raw pointer is taken before std::move leaves li empty. The list item itself is owned by
  // the ul's cell.
  TBlockLI* li1 = li.get();
  ul->MyCell->Add(std::move(li), 0);
  AddItem(*li1->MyCell, 100, 20);
  // The nested list reuses ulProps, so its content is indented another 35: 43 + 35 = 78.
  TBlock* ul2 = AddBlock(*li1->MyCell, *ulProps);
  li = std::make_unique<TBlockLI>(&Doc, *liProps, ul2->MyCell.get(), Symb::ULSy, false, u'1', 1, 2, nullptr);
  TBlockLI* li2 = li.get();
  ul2->MyCell->Add(std::move(li), 0);
  AddItem(*li2->MyCell, 80, 20);

  // Document height 136 is the list's bottom 128 plus the body's bottom margin 8. Floats are
  // dumped in document order, though they sit out of the flow.
  EXPECT_EQ(Dump(),
            "document width=800 height=136\n"
            "TBodyBlock top=8 bot=136 left=8 tag=body\n"
            "  TBlock top=14 bot=60 left=14 tag=div\n"
            "    TTestItem top=14 bot=54 left=14\n"
            "  TBlock top=8 bot=68 left=692 tag=div\n"
            "    TTestItem top=8 bot=68 left=692\n"
            "  TTestItem top=8 bot=28 left=170\n"
            "  TBlock top=68 bot=88 left=8 tag=div\n"
            "    TTestItem top=68 bot=88 left=8\n"
            "  TBlock top=88 bot=128 left=43 tag=ul\n"
            "    TBlockLI top=88 bot=128 left=43 tag=li\n"
            "      TTestItem top=88 bot=108 left=43\n"
            "      TBlock top=108 bot=128 left=78 tag=ul\n"
            "        TBlockLI top=108 bot=128 left=78 tag=li\n"
            "          TTestItem top=108 bot=128 left=78\n");
  // The text runs between the floats: the left float's margin box ends at 170, the right
  // float's begins at 682 (its left margin included).
  EXPECT_EQ(text->GotLeft, 170);
  // 682 is the right float's content left, 692, less its left margin of 10.
  EXPECT_EQ(text->GotRight, 682);
  EXPECT_EQ(cleared->ClearAddon, 40);
  // TTestItem writes Y + H * 4 / 5 into the slot FirstLineHtPtr points to, but only while that
  // slot is 0. Here that is 88 + 20 * 4 / 5 = 104, and for the nested item 108 + 16 = 124.
  EXPECT_EQ(li1->FirstLineHt, 104);
  EXPECT_EQ(li2->FirstLineHt, 124);
  // Once layout is done the document's baseline pointer is expected to be null again, so later
  // items write no baseline.
  EXPECT_EQ(Doc.FirstLineHtPtr, nullptr);

  // Painted: the flow first, each list marker after its item's content, the floats (z-index
  // 1) last; the left float's one-pixel border as lines over its content.
  EXPECT_THAT(Paint(), ElementsAre("FillRect 170,8,470,28 #008000",    // the text
                                   "FillRect 8,68,208,88 #008000",     // the cleared block
                                   "FillRect 43,88,143,108 #008000",   // first item
                                   "FillRect 78,108,158,128 #008000",  // nested item
                                   "Ellipse 62,117,69,124 pen=#000000/1/solid brush=clear",   // its circle
                                   "Ellipse 28,98,33,103 pen=#000000/1/solid brush=#000000",  // the disc
                                   "FillRect 14,14,164,54 #008000",    // left float's content
                                   "Line 8,8-8,60 pen=#000000/1/solid", "Line 8,8-170,8 pen=#000000/1/solid",
                                   "Line 169,8-169,60 pen=#000000/1/solid",
                                   "Line 8,59-170,59 pen=#000000/1/solid",
                                   "FillRect 692,8,792,68 #008000"));  // right float's content
}

// Each nesting level adds its margin, border and padding to the content position and to the
// bottom, and subtracts them twice from the width.
TEST_F(BlockLayout, NestedBoxesStackMarginsBordersAndPadding) {
  // Margin 0 puts the body's content at the origin, so every number below is counted from 0.
  TBodyBlock* body = AddBody(0);
  // Outer: margin 10, border 2, padding 5 on every side; inner: margin 4, padding 3.
  std::vector<std::pair<PropIndices, TPropValue>> outerBox = BorderAll(2, u"solid", Black);
  for (P i : {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft}) outerBox.push_back({i, 10});
  for (P i : {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft}) outerBox.push_back({i, 5});
  // The first list goes in as the style and outerBox as "more". Props applies "more" second, so on
  // a shared property outerBox would win.
  TBlock* outer = AddBlock(*body->MyCell, {{P::BackgroundColor, static_cast<int>(Yellow)}}, outerBox);
  TBlock* inner = AddBlock(*outer->MyCell, {{P::MarginTop, 4}, {P::MarginRight, 4}, {P::MarginBottom, 4},
                                            {P::MarginLeft, 4}, {P::PaddingTop, 3}, {P::PaddingRight, 3},
                                            {P::PaddingBottom, 3}, {P::PaddingLeft, 3}});
  AddItem(*inner->MyCell, 50, 10);
  // outer content: x 17, y 17; inner content: x 17 + 4 + 3 = 24, y 24; item 24..34; inner
  // bottom 34 + 3 + 4 = 41; outer 41 + 5 + 2 + 10 = 58.
  EXPECT_EQ(Dump(),
            "document width=800 height=58\n"
            "TBodyBlock top=0 bot=58 left=0 tag=body\n"
            "  TBlock top=17 bot=58 left=17 tag=div\n"
            "    TBlock top=24 bot=41 left=24 tag=div\n"
            "      TTestItem top=24 bot=34 left=24\n");
  // 800 - 2 * 17 = 766.
  EXPECT_EQ(outer->NewWidth, 800 - 2 * (10 + 2 + 5));
  // Inner width is the outer's 766 less margin and padding on both sides: 766 - 14 = 752.
  EXPECT_EQ(inner->NewWidth, 766 - 2 * (4 + 3));
  // The background fills the padding box under the content; the border comes last, on
  // the background colour.
  auto quad = [](const char* points) { return std::string("Polygon ") + points + " pen=#000000/1/clear brush=#000000"; };
  // Order checked: the padding box 12..788 × 12..46 in yellow, then the item at 24..74. Next come
  // four yellow strips under the 2-pixel border, then four black mitred polygons drawing it.
  EXPECT_THAT(Paint(), ElementsAre("FillRect 12,12,788,46 #FFFF00", "FillRect 24,24,74,34 #008000",
                                   "FillRect 10,10,790,12 #FFFF00", "FillRect 10,46,790,48 #FFFF00",
                                   "FillRect 10,12,12,46 #FFFF00", "FillRect 788,12,790,46 #FFFF00",
                                   quad("10,10 12,12 12,46 10,48"), quad("10,10 790,10 788,12 12,12"),
                                   quad("790,10 790,48 788,46 788,12"), quad("10,48 12,46 788,46 790,48")));
  // MyRect is the border box: 10 in from the body's edges, bottom 58 - 10 = 48.
  EXPECT_EQ(outer->MyRect, (TRect{10, 10, 790, 48}));
}

// Each case lays out two stacked blocks and reads where the second block's content begins.
TEST_F(BlockLayout, VerticalMarginsCollapse) {
  struct Case {
    const char* Name;
    TPropValue Bottom, Top;  // bottom margin of the first block, top margin of the second
    int SecondTop;           // the second block's content top; the first ends at 10
  };
  // The first block ends at 10, so SecondTop - 10 is the gap. Cases: the larger of two positives,
  // 10 - 4 = 6 when one is negative, and the more negative of two negatives, giving 10 - 8 = 2.
  // Two AutoParagraph margins give 14.
  const Case cases[] = {
      {"both positive: the larger", 10, 20, 30},
      {"both positive, other way", 20, 10, 30},
      {"one negative: the sum", 10, -4, 16},
      {"the other negative", -4, 10, 16},
      {"both negative: the smaller", -4, -8, 2},
      {"paragraph margins", AutoParagraph, AutoParagraph, 24},
      {"none", 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture's document is reused across the loop. Clear empties it so each case starts
    // without the previous case's blocks.
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    TBlock* first = AddBlock(*body->MyCell, {{P::MarginBottom, c.Bottom}});
    AddItem(*first->MyCell, 10, 10);
    TBlock* second = AddBlock(*body->MyCell, {{P::MarginTop, c.Top}});
    AddItem(*second->MyCell, 10, 10);
    Layout();
    // The first block's bottom margin never moves its own content bottom.
    EXPECT_EQ(first->ContentBot, 10);
    EXPECT_EQ(second->ContentTop, c.SecondTop);
  }
}

// The first block's top margin meets the body's margin of 8. Only the amount by which it exceeds 8
// is added: 20 gives 8 + 12, while 5 and AutoParagraph leave the content at 8.
TEST_F(BlockLayout, FirstBlockGivesWayToTheBodyMargin) {
  struct Case {
    const char* Name;
    TPropValue Top;
    int ContentTop;
  };
  const Case cases[] = {
      {"larger than the body's", 20, 8 + 12},
      {"smaller than the body's", 5, 8},
      {"a paragraph's automatic margin", AutoParagraph, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    // The body is built by hand because only its top margin is wanted; AddBody would set all four
    // sides.
    auto bodyProps = Props(u"body", {{P::MarginTop, 8}});
    auto body = std::make_unique<TBodyBlock>(&Doc, *bodyProps, &Doc, nullptr);
    TBodyBlock* b = body.get();
    Doc.Add(std::move(body), 0);
    TBlock* first = AddBlock(*b->MyCell, {{P::MarginTop, c.Top}});
    AddItem(*first->MyCell, 10, 10);
    Layout();
    EXPECT_EQ(first->ContentTop, c.ContentTop);
  }
}

// The body is 800 wide with no margin, and the 60-wide item sets the content's minimum width.
TEST_F(BlockLayout, WidthsAndAutomaticMargins) {
  struct Case {
    const char* Name;
    TPropValue Width, Left, Right, Align;
    int ContentLeft, NewWidth;
  };
  // Worked cases: centring gives (800 - 200) / 2 = 300, and right alignment gives 800 - 200 = 600.
  // An auto left margin takes 800 - 200 - 50 = 550, and an auto width takes 800 - 30 - 20 = 750. A
  // 40 width grows to the item's 60, and 25% is 200, centred at 300.
  const Case cases[] = {
      {"auto margins centre", 200, u"auto", u"auto", TPropValue(), 300, 200},
      {"text-align center with margins 0", 200, 0, 0, u"center", 300, 200},
      {"text-align right with margins 0", 200, 0, 0, u"right", 600, 200},
      {"text-align left", 200, 0, 0, u"left", 0, 200},
      {"automatic left margin takes the rest", 200, u"auto", 50, TPropValue(), 550, 200},
      {"automatic right margin", 200, 30, u"auto", TPropValue(), 30, 200},
      {"automatic width fills", TPropValue(), 30, 20, TPropValue(), 30, 750},
      {"automatic width and one margin", TPropValue(), u"auto", 20, TPropValue(), 0, 780},
      {"everything automatic", u"auto", u"auto", u"auto", TPropValue(), 0, 800},
      {"a width below the content's minimum grows", 40, 0, 0, TPropValue(), 0, 60},
      {"a percentage of the width", u"25%", u"auto", u"auto", TPropValue(), 300, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    // A default TPropValue() leaves that property without a value, as in the cases with no width
    // or no alignment.
    TBlock* block = AddBlock(*body->MyCell, {{P::Width, c.Width}, {P::MarginLeft, c.Left},
                                             {P::MarginRight, c.Right}, {P::TextAlign, c.Align}});
    AddItem(*block->MyCell, 60, 10);
    Layout();
    EXPECT_EQ(block->ContentLeft, c.ContentLeft);
    EXPECT_EQ(block->NewWidth, c.NewWidth);
  }
}

// The width 200 is the content width. Border 2 and padding 3 on each side make the box 210, so
// each auto margin is (800 - 210) / 2 = 295 and the content starts at 295 + 2 + 3 = 300.
TEST_F(BlockLayout, BorderAndPaddingAreOutsideTheCentredWidth) {
  TBodyBlock* body = AddBody(0);
  std::vector<std::pair<PropIndices, TPropValue>> box = BorderAll(2, u"solid", Black);
  for (P i : {P::PaddingRight, P::PaddingLeft}) box.push_back({i, 3});
  TBlock* block = AddBlock(*body->MyCell, {{P::Width, 200}, {P::MarginLeft, u"auto"}, {P::MarginRight, u"auto"}}, box);
  AddItem(*block->MyCell, 10, 10);
  Layout();
  EXPECT_EQ(block->MargArray[P::MarginLeft], 295);
  EXPECT_EQ(block->ContentLeft, 300);
}

// With body margin 8 the right edge is 792. The second float must stack against the first's left
// edge, 692 - 100 = 592.
TEST_F(BlockLayout, RightFloatsLineUpInABodyThatDoesNotStartAtZero) {
  TBodyBlock* body = AddBody(8);
  TBlock* first = AddBlock(*body->MyCell, {{P::Float, u"right"}, {P::Width, 100}});
  AddItem(*first->MyCell, 100, 30);
  TBlock* second = AddBlock(*body->MyCell, {{P::Float, u"right"}, {P::Width, 100}});
  AddItem(*second->MyCell, 100, 30);
  TTestItem* text = AddItem(*body->MyCell, 100, 10);
  Layout();
  EXPECT_EQ(first->ContentLeft, 692);   // against the body's right edge, 792
  EXPECT_EQ(second->ContentLeft, 592);  // against the first float, not 8 pixels into it
  // The text gets the span left between the body's left edge and the second float.
  EXPECT_EQ(text->GotLeft, 8);
  EXPECT_EQ(text->GotRight, 592);
}

TEST_F(BlockLayout, ClearMovesBelowTheFloatsOfItsSide) {
  struct Case {
    const char* Name;
    const char16_t* Clear;
    int ContentTop;
  };
  // A left float 50 high and a right float 80 high at the top of a body without margins.
  const Case cases[] = {{"left", u"left", 50}, {"right", u"right", 80}, {"both", u"both", 80}, {"none", u"none", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    // The float's pointer is not kept; its cell is used only to hold the item.
    AddItem(*AddBlock(*body->MyCell, {{P::Float, u"left"}})->MyCell, 100, 50);
    AddItem(*AddBlock(*body->MyCell, {{P::Float, u"right"}})->MyCell, 100, 80);
    TBlock* block = AddBlock(*body->MyCell, {{P::Clear, c.Clear}});
    AddItem(*block->MyCell, 10, 10);
    // Layout returns the document height.
    int height = Layout();
    EXPECT_EQ(block->ContentTop, c.ContentTop);
    // The floats hang below the flow: with clear none or left the block ends at 10 or 60, yet the
    // height is still 80.
    EXPECT_EQ(height, std::max(80, c.ContentTop + 10));  // the floats hang below the flow
  }
}

// The absolute block is placed at 50,30 from the body's origin. The next block follows the first
// one directly, at 10.
TEST_F(BlockLayout, AbsolutePositioningTakesNoSpace) {
  TBodyBlock* body = AddBody(0);
  AddItem(*AddBlock(*body->MyCell)->MyCell, 100, 10);
  TBlock* placed = AddBlock(*body->MyCell, {{P::Position, u"absolute"}, {P::LeftPos, 50}, {P::TopPos, 30},
                                            {P::Width, 100}, {P::BackgroundColor, static_cast<int>(Yellow)}});
  // Blue tells the positioned item apart from the green flow items in the paint list.
  AddItem(*placed->MyCell, 100, 20, RGB(0, 0, 255));
  TBlock* after = AddBlock(*body->MyCell);
  AddItem(*after->MyCell, 100, 10);
  // The document reaches down to the positioned block's bottom; the body's content does not.
  EXPECT_EQ(Dump(),
            "document width=800 height=50\n"
            "TBodyBlock top=0 bot=20 left=0 tag=body\n"
            "  TBlock top=0 bot=10 left=0 tag=div\n"
            "    TTestItem top=0 bot=10 left=0\n"
            "  TBlock top=30 bot=50 left=50 tag=div\n"
            "    TTestItem top=30 bot=50 left=50\n"
            "  TBlock top=10 bot=20 left=0 tag=div\n"
            "    TTestItem top=10 bot=20 left=0\n");
  // The absolute block adds no height to its parent. The body's bot stays at 20, while the
  // document height 50 = 30 + 20 follows the positioned block.
  EXPECT_EQ(placed->SectionHeight, 0);
  // No z-index is set, yet the absolute block is expected at z-index 1, which paints it after the
  // flow.
  EXPECT_EQ(placed->ZIndex, 1);
  // Painted over the flow (z-index 1), at its offsets from the body's reference point.
  EXPECT_THAT(Paint(), ElementsAre("FillRect 0,0,100,10 #008000", "FillRect 0,10,100,20 #008000",
                                   "FillRect 50,30,150,50 #FFFF00", "FillRect 50,30,150,50 #0000FF"));
}

// The relative block keeps its place in the flow and only its paint is shifted by (20, 5).
TEST_F(BlockLayout, RelativePositioningMovesThePaintNotTheFlow) {
  TBodyBlock* body = AddBody(0);
  TBlock* moved = AddBlock(*body->MyCell, {{P::Position, u"relative"}, {P::LeftPos, 20}, {P::TopPos, 5},
                                           {P::BackgroundColor, static_cast<int>(Yellow)}});
  AddItem(*moved->MyCell, 100, 10, RGB(0, 0, 255));
  TBlock* after = AddBlock(*body->MyCell);
  AddItem(*after->MyCell, 100, 10);
  Layout();
  // The offsets do not move the flow: the block still ends at 10 and the next one starts there.
  EXPECT_EQ(moved->ContentBot, 10);
  EXPECT_EQ(after->ContentTop, 10);
  EXPECT_EQ(moved->ZIndex, 0);
  // The background spans the full 800 width shifted by 20, hence 20..820. Z-index 0 keeps document
  // order, so the moved block paints before the next one.
  EXPECT_THAT(Paint(), ElementsAre("FillRect 20,5,820,15 #FFFF00", "FillRect 20,5,120,15 #0000FF",
                                   "FillRect 0,10,100,20 #008000"));
}

TEST_F(BlockLayout, PositionedBlocksPaintInZOrder) {
  TBodyBlock* body = AddBody(0);
  struct Entry {
    const char* Position;
    int Z;
    TColor Color;
  };
  // The blue channel of each colour is the paint position expected for that block, so the order
  // can be read from the colours alone.
  const Entry entries[] = {{"relative", 2, RGB(0, 0, 2)}, {"static", 0, RGB(0, 0, 0)}, {"relative", -1, RGB(0, 0, 1)},
                           {"relative", 1, RGB(0, 0, 3)}, {"static", 0, RGB(0, 0, 4)}, {"relative", 1, RGB(0, 0, 5)}};
  for (const Entry& e : entries) {
    // Each char is widened to one char16_t, which is enough for these ASCII names.
    std::u16string position(e.Position, e.Position + std::char_traits<char>::length(e.Position));
    TBlock* b = AddBlock(*body->MyCell, {{P::Position, TPropValue(position)}, {P::ZIndex, e.Z}});
    AddItem(*b->MyCell, 10, 10, e.Color);
  }
  Layout();
  std::vector<std::string> order;
  // The last 7 characters of each paint line are its "#RRGGBB" colour. Every line here is a
  // FillRect of an item.
  for (const std::string& line : Paint()) order.push_back(line.substr(line.size() - 7));
  // Negative first, then z 0 in document order, then positive ascending, equal ones in
  // document order.
  EXPECT_THAT(order, ElementsAre("#000001", "#000000", "#000004", "#000003", "#000005", "#000002"));
}

// 20 and 21 sit on either side of the cut-off. The item is 30 high, inside a block whose height is
// 10.
TEST_F(BlockLayout, OverflowHiddenClipsOnlyWithAWidthAbove20) {
  for (int width : {20, 21}) {
    SCOPED_TRACE(width);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    TBlock* block = AddBlock(*body->MyCell, {{P::Overflow, u"hidden"}, {P::Width, width}, {P::Height, 10}});
    AddItem(*block->MyCell, 10, 30);
    Layout();
    EXPECT_EQ(block->HideOverflow, width > 20);
    // Hidden overflow cuts the block to its height; otherwise the content extends it.
    EXPECT_EQ(block->ContentBot, width > 20 ? 10 : 30);
    Paint();
    bool clipped = false;
    // Paint() returns DrawLines, which leaves out state changes such as SetClip, so the raw
    // Canvas.Lines are scanned instead.
    for (const std::string& line : Canvas.Lines) clipped = clipped || line == "SetClip 0,0,21,10";
    EXPECT_EQ(clipped, width > 20);
  }
}

TEST_F(BlockLayout, DisplayNoneTakesNoSpaceAndAnswersNothing) {
  TBodyBlock* body = AddBody(0);
  TBlock* hidden = AddBlock(*body->MyCell, {{P::Display, u"none"}});
  AddItem(*hidden->MyCell, 100, 40, RGB(0, 0, 255), "hidden");
  TBlock* after = AddBlock(*body->MyCell);
  AddItem(*after->MyCell, 100, 10);
  // The hidden block's 40 is not counted. Only the following block's 10 is.
  EXPECT_EQ(Layout(), 10);
  EXPECT_EQ(after->ContentTop, 0);
  EXPECT_THAT(Paint(), ElementsAre("FillRect 0,0,100,10 #008000"));
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  // The point (5, 5) would fall on the hidden item's area, but a display:none block answers no
  // hit.
  EXPECT_EQ(hidden->GetURL(Canvas, 5, 5, url, control, title), 0u);
  // The -1 starting values show that MinMaxWidth really writes 0 rather than leaving them alone.
  int minW = -1, maxW = -1;
  hidden->MinMaxWidth(Canvas, minW, maxW);
  EXPECT_EQ(minW, 0);
  EXPECT_EQ(maxW, 0);
}

TEST_F(BlockLayout, VisibilityHiddenKeepsTheSpaceButPaintsNothing) {
  TBodyBlock* body = AddBody(0);
  TBlock* hidden = AddBlock(*body->MyCell, {{P::Visibility, 1}});
  AddItem(*hidden->MyCell, 100, 40, RGB(0, 0, 255));
  // Layout still counts the item's 40, yet Paint draws nothing at all.
  EXPECT_EQ(Layout(), 40);
  EXPECT_TRUE(Paint().empty());
}

TEST_F(BlockLayout, HitTestsGoThroughBlocks) {
  // With body margin 8 and padding-left 20, the item covers x 28..128, y 8..28. The block's
  // padding covers x 8..28.
  TBodyBlock* body = AddBody(8);
  auto p = Props(u"div", {{P::PaddingLeft, 20}});
  p->PropTitle = u"Box";
  TBlock* block = AddBlock(*body->MyCell, *p);
  AddItem(*block->MyCell, 100, 20, RGB(0, 0, 255), "inside");
  Layout();
  Paint();
  struct Case {
    int X, Y;
    GuResultType Result;
    const char* Url;
    const char* Title;
  };
  // On the item, the link and the block's title come back together. In the padding, only the
  // title. Below everything, nothing.
  const Case cases[] = {
      {30, 10, guUrl | guTitle, "inside", "Box"},  // on the item
      {12, 10, guTitle, "", "Box"},                // in the block's padding
      {500, 40, 0, "", ""},                        // below everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    std::string title;
    // The hit test goes to the block, not the document, and it passes down to the item's own
    // GetURL.
    EXPECT_EQ(block->GetURL(Canvas, c.X, c.Y, url, control, title), c.Result);
    // A null url means no link was found; it is compared as the empty string.
    EXPECT_EQ(url ? url->URL : "", c.Url);
    EXPECT_EQ(title, c.Title);
  }
}

TEST_F(BlockLayout, MinimumAndMaximumWidthsAddTheSides) {
  struct Case {
    const char* Name;
    TPropValue Width;
    int Min, Max;
  };
  // Content from 60 to 300 wide; margins 10 and 20, padding 5 on both sides: 40 of sides.
  const Case cases[] = {
      {"no width", TPropValue(), 60 + 40, 300 + 40},
      {"a width fixes both", 200, 200 + 40, 200 + 40},
      {"a width below the content's minimum", 30, 60 + 40, 60 + 40},
      {"a percentage counts as none", u"50%", 60 + 40, 300 + 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    TBlock* block = AddBlock(*body->MyCell, {{P::Width, c.Width}, {P::MarginLeft, 10}, {P::MarginRight, 20},
                                             {P::PaddingLeft, 5}, {P::PaddingRight, 5}});
    // The item reports a minimum of 60 and a maximum of 300.
    AddItem(*block->MyCell, 300, 10)->MinW = 60;
    int minW = 0, maxW = 0;
    block->MinMaxWidth(Canvas, minW, maxW);
    EXPECT_EQ(minW, c.Min);
    EXPECT_EQ(maxW, c.Max);
  }
  // An absolutely positioned block reports 0 for both, despite its width of 100 and its 300-wide
  // content. The -1 starting values show both are written.
  Doc.Clear();
  TBodyBlock* body = AddBody(0);
  TBlock* absolute = AddBlock(*body->MyCell, {{P::Position, u"absolute"}, {P::Width, 100}});
  AddItem(*absolute->MyCell, 300, 10);
  int minW = -1, maxW = -1;
  absolute->MinMaxWidth(Canvas, minW, maxW);
  EXPECT_EQ(minW, 0);
  EXPECT_EQ(maxW, 0);
}

TEST_F(BlockLayout, BodyColoursTheDocument) {
  auto p = Props(u"body", {{P::BackgroundColor, static_cast<int>(Yellow)},
                           {P::BackgroundImage, u"url(paper.gif)"},
                           {P::BackgroundRepeat, u"repeat-x"}});
  // Only BackgroundColor is marked in Originals; the image and repeat values are not.
  p->Originals[Ord(P::BackgroundColor)] = true;
  // Constructing the body is enough to change Doc. The body is never added to Doc and is destroyed
  // at the end of the test.
  auto body = std::make_unique<TBodyBlock>(&Doc, *p, &Doc, nullptr);
  EXPECT_EQ(Doc.Background, Yellow);
  EXPECT_EQ(Doc.BitmapName, u"paper.gif");
  // repeat-x: the first repeat record repeats and the second does not.
  EXPECT_TRUE(Doc.BackgroundPRec[0].RepeatD);
  EXPECT_FALSE(Doc.BackgroundPRec[1].RepeatD);
  EXPECT_EQ(body->BGImage, nullptr);  // the document paints it, not the body
}

TEST_F(BlockLayout, APrintCopyLaysOutAsTheOriginal) {
  TBodyBlock* body = AddBody();
  TBlock* left = AddBlock(*body->MyCell, {{P::Float, u"left"}, {P::PaddingLeft, 5}}, BorderAll(1, u"solid", Black));
  AddItem(*left->MyCell, 150, 40);
  TBlock* centred = AddBlock(*body->MyCell, {{P::Width, 300}, {P::MarginLeft, u"auto"}, {P::MarginRight, u"auto"},
                                             {P::MarginTop, 12}, {P::Clear, u"left"}});
  AddItem(*centred->MyCell, 100, 20);
  TBlock* placed = AddBlock(*body->MyCell, {{P::Position, u"absolute"}, {P::LeftPos, 40}, {P::TopPos, 70}});
  AddItem(*placed->MyCell, 100, 20);
  // Dump calls Layout, so the original is laid out before it is copied.
  std::string original = Dump();
  TFakeDocContext copyContext;
  // The copy is built from Doc with its own context.
  TSectionList copy(Doc, copyContext);
  int scrollWidth = 0, curs = 0;
  // The same DoLogic arguments that Layout passes (width 800, 600, 0), so any difference in the
  // dump comes from the copy itself.
  int height = copy.DoLogic(Canvas, 0, 800, 600, 0, scrollWidth, curs);
  EXPECT_EQ(DumpLayout(copy, 800, height), original);
}

}  // namespace
}  // namespace engine
