// List items: the marker each kind of list gives, where it is painted, and the first line's
// baseline it is painted on.

#include <gmock/gmock.h>

#include "BlockTestSupport.h"
#include "images/TStringBitmapList.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ListItems : public TBlockDocument {
 protected:
  // A list block with padding 60 holding one item whose content is 100 x 20 at the top of a
  // body without margins: the content starts at x 60, the first baseline is at y 16. The
  // marker font is Arial at 16 pixels, each glyph 16 wide. Returns what the marker paints.
  std::vector<std::string> Marker(Symb list, bool plain, char16_t index, int number, int level,
                                  const char16_t* styleType = nullptr) {
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    TCellBasic* owner = body->MyCell.get();
    if (list != Symb::LIAloneSy) {
      auto listProps = Props(u"ol", {{P::PaddingLeft, 60}});
      owner = AddBlock(*owner, *listProps)->MyCell.get();
    }
    auto p = Props(u"li");
    if (styleType != nullptr) p->Props[P::ListStyleType] = styleType;
    auto li = std::make_unique<TBlockLI>(&Doc, *p, owner, list, plain, index, number, level, nullptr);
    li->ListFont = TMyFont(Context, TFontSpec{u"Arial", -16, 0, DEFAULT_CHARSET});
    Item = li.get();
    owner->Add(std::move(li), 0);
    AddItem(*Item->MyCell, 100, 20);
    Layout();
    std::vector<std::string> lines = Paint();
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) lines.erase(lines.begin());  // the item itself
    return lines;
  }
  TBlockLI* Item = nullptr;
};

std::string Text(int x, const char* text, int width) {
  return "TextOut " + std::to_string(x) + ",16 \"" + text + "\" w=" + std::to_string(width) +
         " font=Arial/-16 color=#000000 bk=transparent";
}

const std::string Disc = "Ellipse 45,10,50,15 pen=#000000/1/solid brush=#000000";
const std::string Circle = "Ellipse 44,9,51,16 pen=#000000/1/solid brush=clear";
const std::string Square = "FillRect 45,10,50,15 #000000";

TEST_F(ListItems, EveryKindOfMarker) {
  using enum Symb;
  struct Case {
    const char* Name;
    Symb List;
    bool Plain;
    char16_t Index;
    int Number, Level;
    const char16_t* StyleType;
    std::vector<std::string> Painted;
  };
  // Texts end 10 pixels left of the content (x 50), on the baseline.
  const Case cases[] = {
      {"decimal", OLSy, false, u'1', 4, 1, nullptr, {Text(18, "4.", 32)}},
      {"lower letters", OLSy, false, u'a', 4, 1, nullptr, {Text(18, "d.", 32)}},
      {"upper letters past Z", OLSy, false, u'A', 28, 1, nullptr, {Text(2, "AB.", 48)}},
      {"lower roman", OLSy, false, u'i', 4, 1, nullptr, {Text(2, "iv.", 48)}},
      {"upper roman", OLSy, false, u'I', 1994, 1, nullptr, {Text(-78, "MCMXCIV.", 128)}},
      {"roman above 20", OLSy, false, u'i', 21, 1, nullptr, {Text(-14, "xxi.", 64)}},
      {"roman past 3999 as a decimal", OLSy, false, u'I', 4000, 1, nullptr, {Text(-30, "4000.", 80)}},
      {"unknown index type: decimal", OLSy, false, u'x', 7, 1, nullptr, {Text(18, "7.", 32)}},
      {"unordered, first level", ULSy, false, u'1', 1, 1, nullptr, {Disc}},
      {"unordered, second level", ULSy, false, u'1', 1, 2, nullptr, {Circle}},
      {"unordered, third level", ULSy, false, u'1', 1, 3, nullptr, {Square}},
      {"unordered, fourth level", ULSy, false, u'1', 1, 4, nullptr, {Disc}},
      {"menu", MenuSy, false, u'1', 1, 2, nullptr, {Circle}},
      {"directory", DirSy, false, u'1', 1, 3, nullptr, {Square}},
      {"plain", ULSy, true, u'1', 1, 1, nullptr, {}},
      {"definition list", DLSy, false, u'1', 1, 1, nullptr, {}},
      {"style square on an ordered list", OLSy, false, u'1', 1, 1, u"square", {Square}},
      {"style none", OLSy, false, u'1', 3, 1, u"none", {}},
      {"style decimal on an unordered list paints no number", ULSy, false, u'1', 3, 1, u"decimal", {}},
      {"style circle on a definition list", DLSy, false, u'1', 1, 1, u"circle", {Circle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Marker(c.List, c.Plain, c.Index, c.Number, c.Level, c.StyleType), c.Painted);
  }
}

TEST_F(ListItems, ALoneItemGetsADiscAndAMargin) {
  // Outside a list the item is indented 16, so its disc sits at the left edge.
  EXPECT_THAT(Marker(Symb::LIAloneSy, false, u'1', 1, 0), ElementsAre("Ellipse 1,10,6,15 pen=#000000/1/solid brush=#000000"));
  EXPECT_EQ(Item->ContentLeft, 16);
  EXPECT_EQ(Item->ListType, ListTypeType::liAlone);
  // A lone item with a list-style-type of letters counts like an ordered one.
  EXPECT_THAT(Marker(Symb::LIAloneSy, false, u'1', 3, 0, u"lower-alpha"), ElementsAre(Text(-26, "c.", 32)));
}

TEST_F(ListItems, TheMarkerFollowsTheFirstLineAndTheScroll) {
  Doc.Clear();
  TBodyBlock* body = AddBody(0);
  auto listProps = Props(u"ul", {{P::PaddingLeft, 60}});
  TBlock* list = AddBlock(*body->MyCell, *listProps);
  auto p = Props(u"li", {{P::PaddingTop, 30}});
  auto li = std::make_unique<TBlockLI>(&Doc, *p, list->MyCell.get(), Symb::ULSy, false, u'1', 1, 1, nullptr);
  TBlockLI* item = li.get();
  list->MyCell->Add(std::move(li), 0);
  AddItem(*item->MyCell, 100, 40);  // the first line: 30 .. 70, baseline 62
  Layout();
  EXPECT_EQ(item->FirstLineHt, 62);
  struct Case {
    int YOff;
    TRect Clip;
    bool Painted;
    int Top;  // of the disc, in canvas coordinates
  };
  const Case cases[] = {
      {0, TRect{0, 0, 800, 600}, true, 56},
      {50, TRect{0, 0, 800, 600}, true, 6},
      {100, TRect{0, 0, 800, 600}, true, -44},  // within 50 pixels above the clip
      {120, TRect{0, 0, 800, 600}, false, 0},
      {0, TRect{0, 110, 800, 600}, true, 56},
      {0, TRect{0, 113, 800, 600}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.YOff);
    Doc.YOff = c.YOff;
    std::vector<std::string> lines = Paint(c.Clip);
    std::string disc = "Ellipse 45," + std::to_string(c.Top) + ",50," + std::to_string(c.Top + 5) +
                       " pen=#000000/1/solid brush=#000000";
    EXPECT_EQ(std::find(lines.begin(), lines.end(), disc) != lines.end(), c.Painted);
    if (!c.Painted) {
      for (const std::string& line : lines) EXPECT_EQ(line.rfind("Ellipse", 0), std::string::npos) << line;
    }
  }
}

TEST_F(ListItems, AnItemWithoutALineGetsNoMarker) {
  Doc.Clear();
  TBodyBlock* body = AddBody(0);
  auto p = Props(u"li");
  auto li = std::make_unique<TBlockLI>(&Doc, *p, body->MyCell.get(), Symb::ULSy, false, u'1', 1, 1, nullptr);
  TBlockLI* item = li.get();
  body->MyCell->Add(std::move(li), 0);
  Layout();
  EXPECT_EQ(item->FirstLineHt, 0);
  EXPECT_THAT(Paint(), IsEmpty());
}

TEST_F(ListItems, AnImageMarkerStandsOnTheBaseline) {
  TStringBitmapList cache{Context};
  Doc.BitmapList = &cache;
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(6, 8, TPixelFormat::pf24bit);
  cache.AddObject(u"DOT.PNG", std::make_unique<TBitmapItem>(std::move(picture), nullptr, Transparency::NotTransp));
  struct Case {
    const char* Name;
    const char16_t* Url;
    std::vector<std::string> Painted;
  };
  // The picture's left is 16 left of the content (x 60), its bottom on the baseline (y 16);
  // a picture that cannot be had is dropped, and the list's own bullet is painted.
  const Case cases[] = {
      {"found", u"url(dot.png)", {"StretchDraw 44,8,50,16 from 0,0,6,8 of 6x8 pf24bit"}},
      {"not found", u"url(none.png)", {Disc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc.Clear();
    TBodyBlock* body = AddBody(0);
    auto listProps = Props(u"ul", {{P::PaddingLeft, 60}});
    TBlock* list = AddBlock(*body->MyCell, *listProps);
    auto p = Props(u"li", {{P::ListStyleImage, c.Url}});
    auto li = std::make_unique<TBlockLI>(&Doc, *p, list->MyCell.get(), Symb::ULSy, false, u'1', 1, 1, nullptr);
    TBlockLI* item = li.get();
    list->MyCell->Add(std::move(li), 0);
    AddItem(*item->MyCell, 100, 20);
    Layout();
    std::vector<std::string> lines = Paint();
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());  // the item's content
    EXPECT_EQ(lines, c.Painted);
  }
  // The marker gives its use of the picture back: only the test's own is left.
  Doc.Clear();
  EXPECT_EQ(cache.Objects(0).UsageCount, 1);
  cache.DecUsage(u"DOT.PNG");
}

TEST_F(ListItems, APrintCopyKeepsTheMarker) {
  EXPECT_THAT(Marker(Symb::OLSy, false, u'I', 14, 1), ElementsAre(Text(-14, "XIV.", 64)));
  TFakeDocContext copyContext;
  TSectionList copy(Doc, copyContext);
  int scrollWidth = 0, curs = 0;
  copy.DoLogic(Canvas, 0, 800, 600, 0, scrollWidth, curs);
  Canvas.Lines.clear();
  copy.Draw(Canvas, TRect{0, 0, 800, 600}, 800, 0, 0, 0, 0);
  EXPECT_THAT(Canvas.DrawLines(), ElementsAre("FillRect 60,0,160,20 #008000", Text(-14, "XIV.", 64)));
}

}  // namespace
}  // namespace engine
