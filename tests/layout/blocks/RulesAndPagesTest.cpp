// Horizontal rules, forced page breaks and the page-break properties of blocks when printing.

#include <gmock/gmock.h>

#include "BlockTestSupport.h"
#include "reader/TAttribute.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class Rules : public TBlockDocument {
 protected:
  // One HTML attribute of the rule: its symbol, its numeric value and its text.
  struct TAttr {
    Symb Sym;
    int Value;
    const char* Text;
  };

  // An HR element as the builder makes it, in a body without margins at 800 pixels.
  std::vector<std::string> PaintRule(std::initializer_list<TAttr> attributes, TStyle style = {}) {
    // Each call starts from an empty document, so one case's rule cannot affect the next.
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    TAttributeList list;
    for (const TAttr& a : attributes) list.AddAttribute(a.Sym, a.Value, "", a.Text, CP_UTF8);
    // Zero margins put the rule at x 0 and y 0, which the expected line coordinates rely on.
    auto p = Props(u"hr", {{P::MarginTop, 0}, {P::MarginBottom, 0}, {P::MarginLeft, 0}, {P::MarginRight, 0}});
    for (const auto& [index, value] : style) {
      p->Props[index] = value;
      p->Originals[Ord(index)] = true;
    }
    // The rule item reads the attributes; the block points at it and takes its alignment. Rule and
    // Block are kept as non-owning pointers before the two are moved into the cells that own them.
    auto rule = std::make_unique<THorzLine>(&Doc, &list, *p);
    auto block = std::make_unique<THRBlock>(&Doc, *p, body->MyCell.get(), &list);
    block->MyHRule = rule.get();
    block->Align = rule->Align;
    Rule = rule.get();
    Block = block.get();
    block->MyCell->Add(std::move(rule), 0);
    body->MyCell->Add(std::move(block), 0);
    Layout();
    return Paint();
  }
  THorzLine* Rule = nullptr;
  THRBlock* Block = nullptr;
};

// The shaded bar from x1 to x2 on rows y1 and y2: light right and bottom, dark left and top.
std::vector<std::string> Shaded(int x1, int x2, int y1, int y2, const char* light, const char* dark) {
  auto line = [](int a, int b, int c, int d, const char* color) {
    return "Line " + std::to_string(a) + "," + std::to_string(b) + "-" + std::to_string(c) + "," +
           std::to_string(d) + " pen=" + color + "/1/solid";
  };
  // Clockwise from the top right corner: the right and bottom edges light, then the left and top
  // edges dark.
  return {line(x2, y1, x2, y2, light), line(x2, y2, x1, y2, light), line(x1, y2, x1, y1, dark),
          line(x1, y1, x2, y1, dark)};
}

TEST_F(Rules, WidthAlignmentSizeColourAndShade) {
  using enum Symb;
  // Half of 800 is 400 pixels, centred from (800 - 400) / 2 = 200 to the last pixel 599.
  const std::vector<std::string> centredHalf = Shaded(200, 599, 0, 1, "#C0C0C0", "sys16");
  struct Case {
    const char* Name;
    std::initializer_list<TAttr> Attributes;
    TStyle Style;
    std::vector<std::string> Painted;
  };
  // The default thickness is 2 rows (y 0..1); size 5 gives rows 0..4, and a colour gives one
  // filled rectangle instead of shaded lines.
  const Case cases[] = {
      {"full width, shaded", {}, {}, Shaded(0, 799, 0, 1, "#C0C0C0", "sys16")},
      {"50% right-aligned ends at the right edge", {{WidthSy, 50, "50%"}, {AlignSy, 0, "right"}}, {},
       Shaded(400, 799, 0, 1, "#C0C0C0", "sys16")},
      {"50% centred", {{WidthSy, 50, "50%"}}, {}, centredHalf},
      {"200 pixels left", {{WidthSy, 200, "200"}, {AlignSy, 0, "LEFT"}}, {}, Shaded(0, 199, 0, 1, "#C0C0C0", "sys16")},
      {"a percentage over 100 is ignored", {{WidthSy, 150, "150%"}}, {}, Shaded(0, 799, 0, 1, "#C0C0C0", "sys16")},
      {"size 5", {{SizeSy, 5, "5"}}, {}, Shaded(0, 799, 0, 4, "#C0C0C0", "sys16")},
      {"size 21 is ignored", {{SizeSy, 21, "21"}}, {}, Shaded(0, 799, 0, 1, "#C0C0C0", "sys16")},
      {"no shade", {{NoShadeSy, 0, ""}}, {}, Shaded(0, 799, 0, 1, "#000000", "#000000")},
      {"a colour fills", {{ColorSy, 0, "red"}, {SizeSy, 4, "4"}}, {}, {"FillRect 0,0,800,4 #FF0000"}},
      {"a style colour wins", {{ColorSy, 0, "red"}}, {{P::Color, static_cast<int>(RGB(0, 0, 255))}},
       {"FillRect 0,0,800,2 #0000FF"}},
      {"a style text-align wins", {{WidthSy, 200, "200"}, {AlignSy, 0, "right"}}, {{P::TextAlign, u"left"}},
       Shaded(0, 199, 0, 1, "#C0C0C0", "sys16")},
      {"a style height sets the thickness", {}, {{P::Height, 6}}, Shaded(0, 799, 0, 5, "#C0C0C0", "sys16")},
      {"absolute rules are left-aligned", {{WidthSy, 100, "100"}}, {{P::Position, u"absolute"}},
       Shaded(0, 99, 0, 1, "#C0C0C0", "sys16")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PaintRule(c.Attributes, c.Style), c.Painted);
  }
}

TEST_F(Rules, ColoursFollowTheBackgroundAndThePrinter) {
  // A dark navy background turns the light colour into a system colour; printing brings back the
  // grey, and a 1-bit canvas paints both edges black.
  Doc.Background = RGB(0, 0, 128);
  EXPECT_EQ(PaintRule({}), Shaded(0, 799, 0, 1, "sys20", "sys16"));
  Doc.Printing = true;
  Canvas.Printer = true;
  EXPECT_EQ(PaintRule({}), Shaded(0, 799, 0, 1, "#C0C0C0", "sys16"));
  Canvas.Bits = 1;
  EXPECT_EQ(PaintRule({}), Shaded(0, 799, 0, 1, "#000000", "#000000"));
}

TEST_F(Rules, TheRuleTakesItsThicknessInTheFlow) {
  // Size 7 makes the block's content end at 7 and the rule 7 high across the full 800 pixels.
  PaintRule({{Symb::SizeSy, 7, "7"}});
  EXPECT_EQ(Block->ContentBot, 7);
  EXPECT_EQ(Rule->VSize, 7);
  EXPECT_EQ(Rule->Width, 800);
}

TEST_F(Rules, ACopiedRuleEndsTheLine) {
  TBodyBlock* body = AddBody(0);
  AddItem(*body->MyCell, 20, 10, RGB(0, 0x80, 0), "above");
  auto p = Props(u"hr");
  auto rule = std::make_unique<THorzLine>(&Doc, nullptr, *p);
  auto block = std::make_unique<THRBlock>(&Doc, *p, body->MyCell.get(), nullptr);
  block->MyHRule = rule.get();
  block->MyCell->Add(std::move(rule), 0);
  body->MyCell->Add(std::move(block), 0);
  AddItem(*body->MyCell, 20, 10, RGB(0, 0x80, 0), "below");
  Layout();
  struct Case {
    int SelB, SelE;
    std::u16string Copied;
  };
  // The items before and after the rule are one character each, at 0 and 1; the rule lies
  // between them at 1 and takes no character, so a selection that ends or starts there
  // leaves it out.
  const Case cases[] = {{0, 2, u"above\r\nbelow"}, {0, 1, u"above"}, {1, 2, u"below"}};
  for (const Case& c : cases) {
    // The two positions are traced as one number, e.g. 0 and 2 as 2, 1 and 2 as 12.
    SCOPED_TRACE(c.SelB * 10 + c.SelE);
    Doc.SelB = c.SelB;
    Doc.SelE = c.SelE;
    // The buffer starts zeroed, so the copied text is terminated for the u16string built from it.
    char16_t buffer[64] = {};
    Doc.GetSelTextBuf(buffer, 64);
    EXPECT_EQ(std::u16string(buffer), c.Copied);
  }
}

class Printing : public TBlockDocument {
 protected:
  // Every test in this fixture prints, on a printer canvas, unless it turns printing off itself.
  void SetUp() override {
    Doc.Printing = true;
    Canvas.Printer = true;
  }
  // Paints the page that starts at Top and is Height high; returns where it ends.
  int PrintPage(int Top, int Height) {
    // YOff moves the page's top to Top and the clip is the page's height; the result is the
    // document's page bottom after painting.
    Doc.YOff = Top;
    Paint(TRect{0, 0, 800, Height});
    return Doc.PageBottom;
  }
};

TEST_F(Printing, APageBreakItemEndsThePage) {
  TBodyBlock* body = AddBody(0);
  AddItem(*body->MyCell, 100, 300);
  body->MyCell->Add(std::make_unique<TPage>(&Doc), 0);
  AddItem(*body->MyCell, 100, 300);
  Layout();
  // Two 300-high items with a page break between them: the first page ends at 300; a page starting
  // at the break runs its full 300 + 1000.
  EXPECT_EQ(PrintPage(0, 1000), 300);
  // On the next page it lies at the top: nothing more happens.
  EXPECT_EQ(PrintPage(300, 1000), 1300);
  // Not printing: nothing.
  Doc.Printing = false;
  EXPECT_EQ(PrintPage(0, 1000), 1000);
}

TEST_F(Printing, PageBreakProperties) {
  struct Case {
    const char* Name;
    int Before;  // height of the item before the block
    TStyle Style;
    int BlockHeight;
    int PageBottom;  // of a page from 0 to 500
    bool BlockPainted;
  };
  // Break before ends the page at 100 + margin 10 = 110 without the block; break after ends it at
  // 100 + 50 = 150; an unbreakable block that does not fit (400 + 200 > 500) moves the end to 400,
  // unless it is taller than a page.
  const Case cases[] = {
      {"break before", 100, {{P::PageBreakBefore, u"always"}, {P::MarginTop, 10}}, 50, 110, false},
      {"break after", 100, {{P::PageBreakAfter, u"always"}}, 50, 150, true},
      {"avoid inside, does not fit", 400, {{P::PageBreakInside, u"avoid"}}, 200, 400, true},
      {"avoid inside, fits", 100, {{P::PageBreakInside, u"avoid"}}, 200, 500, true},
      {"avoid inside, taller than a page", 400, {{P::PageBreakInside, u"avoid"}}, 600, 500, true},
      {"no properties", 100, {}, 50, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    AddItem(*body->MyCell, 100, c.Before);
    TBlock* block = AddBlock(*body->MyCell, c.Style);
    AddItem(*block->MyCell, 100, c.BlockHeight, RGB(0, 0, 255));
    Layout();
    EXPECT_EQ(PrintPage(0, 500), c.PageBottom);
    bool painted = false;
    // Only the block's content is blue, so any record holding #0000FF shows that the block was
    // painted.
    for (const std::string& line : Canvas.DrawLines()) painted = painted || line.find("#0000FF") != std::string::npos;
    EXPECT_EQ(painted, c.BlockPainted);
  }
}

TEST_F(Printing, BreakBeforeTheFirstItemOfAPageIsIgnored) {
  TBodyBlock* body = AddBody(0);
  TBlock* block = AddBlock(*body->MyCell, {{P::PageBreakBefore, u"always"}, {P::MarginTop, 10}});
  AddItem(*block->MyCell, 100, 50, RGB(0, 0, 255));
  Layout();
  // The page keeps its full 500, and the block is painted at its 10-pixel top margin.
  EXPECT_EQ(PrintPage(0, 500), 500);
  EXPECT_THAT(Canvas.DrawLines(), ElementsAre("FillRect 0,10,100,60 #0000FF"));
}

}  // namespace
}  // namespace engine
