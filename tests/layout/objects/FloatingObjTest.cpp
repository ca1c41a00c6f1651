// Pictures and panels without a document: attributes, style, the per-section list.
#include <gtest/gtest.h>

#include "layout/TFloatingObj.h"
#include "layout/objects/ObjectsTestSupport.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum AlignmentType;
using enum Symb;
using test::Attributes;
using test::TAttr;

// ---- Picture attributes ----

struct TImageCase {
  // Label for SCOPED_TRACE, so a failing case names itself.
  const char* name;
  std::vector<TAttr> attrs;
  AlignmentType align;
  // Expected SpecWidth and SpecHeight; -1 stands for no size given.
  int specW, specH;
  // Whether the matching size is a percentage rather than pixels.
  bool pctW, pctH;
  // One value per axis, because the test expects left and right, and top and bottom, to come out
  // equal.
  int hspace, vspace;
  bool noBorder;
  int border;
};

// Each case builds a picture from tag attributes alone and checks every size, alignment, spacing
// and border field. The expected values show the rules: a size of -1 means none was given, a width
// over 100% is dropped, and a negative spacing is taken by its size but never above 40. A BORDER
// is capped at 10, 0 sets NoBorder, and a negative one gives neither.
TEST(ImageAttributes, SizesAlignmentSpacingAndBorder) {
  const TImageCase cases[] = {
      {"nothing given", {}, ABottom, -1, -1, false, false, 0, 0, false, 0},
      {"pixels", {{WidthSy, "40"}, {HeightSy, "30"}}, ABottom, 40, 30, false, false, 0, 0, false, 0},
      {"percentages", {{WidthSy, "50%"}, {HeightSy, "100%"}}, ABottom, 50, 100, true, true, 0, 0, false, 0},
      {"a width of 150% is ignored", {{WidthSy, "150%"}}, ABottom, -1, -1, false, false, 0, 0, false, 0},
      {"a width of 0 is a size", {{WidthSy, "0"}}, ABottom, 0, -1, false, false, 0, 0, false, 0},
      {"align top", {{AlignSy, "top"}}, ATop, -1, -1, false, false, 0, 0, false, 0},
      {"align absmiddle", {{AlignSy, "AbsMiddle"}}, AMiddle, -1, -1, false, false, 0, 0, false, 0},
      {"align middle", {{AlignSy, "MIDDLE"}}, AMiddle, -1, -1, false, false, 0, 0, false, 0},
      {"align bottom stays bottom", {{AlignSy, "bottom"}}, ABottom, -1, -1, false, false, 0, 0, false, 0},
      {"align baseline is not read", {{AlignSy, "baseline"}}, ABottom, -1, -1, false, false, 0, 0, false, 0},
      {"align left gets 3 pixels", {{AlignSy, "left"}}, ALeft, -1, -1, false, false, 3, 0, false, 0},
      {"align right gets 3 pixels", {{AlignSy, "Right"}}, ARight, -1, -1, false, false, 3, 0, false, 0},
      {"hspace 0 beside a float", {{AlignSy, "left"}, {HSpaceSy, "0"}}, ALeft, -1, -1, false, false, 0, 0, false, 0},
      {"hspace -50 gives 40", {{HSpaceSy, "-50"}, {VSpaceSy, "7"}}, ABottom, -1, -1, false, false, 40, 7, false, 0},
      {"vspace -9 gives 9", {{VSpaceSy, "-9"}}, ABottom, -1, -1, false, false, 0, 9, false, 0},
      {"hspace of the smallest integer", {{HSpaceSy, "-2147483648"}}, ABottom, -1, -1, false, false, 40, 0, false, 0},
      {"border 25 gives 10", {{BorderSy, "25"}}, ABottom, -1, -1, false, false, 0, 0, false, 10},
      {"border 0 means no frame", {{BorderSy, "0"}}, ABottom, -1, -1, false, false, 0, 0, true, 0},
      {"negative border", {{BorderSy, "-3"}}, ABottom, -1, -1, false, false, 0, 0, false, 0},
  };
  // All the cases share one test, so each check runs under the case's trace label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = Attributes(c.attrs);
    // Position 7 is passed only to check that the constructor keeps it in Pos.
    TImageObj img(nullptr, 7, L.get());
    EXPECT_EQ(img.Pos, 7);
    EXPECT_EQ(img.ObjAlign, c.align);
    EXPECT_EQ(img.SpecWidth, c.specW);
    EXPECT_EQ(img.SpecHeight, c.specH);
    EXPECT_EQ(img.PercentWidth, c.pctW);
    EXPECT_EQ(img.PercentHeight, c.pctH);
    EXPECT_EQ(img.HSpaceL, c.hspace);
    EXPECT_EQ(img.HSpaceR, c.hspace);
    EXPECT_EQ(img.VSpaceT, c.vspace);
    EXPECT_EQ(img.VSpaceB, c.vspace);
    EXPECT_EQ(img.NoBorder, c.noBorder);
    EXPECT_EQ(img.BorderSize, c.border);
  }
}

TEST(ImageAttributes, SourceAltTitleAndMaps) {
  // The source carries outer spaces and a tab, the ALT a trailing CR LF, and the map name a
  // leading hash and outer spaces. This shows what each value has trimmed or changed before it is
  // stored.
  auto L = Attributes({{SrcSy, "  pics/a b.gif \t"},
                       {AltSy, "Our shop\r\n\r\n"},
                       {UseMapSy, " #Nav "},
                       {IsMapSy, ""},
                       {TranspSy, ""},
                       {ActiveSy, ""}});
  TImageObj img(nullptr, 0, L.get());
  // The outer whitespace is gone but the space inside the path stays.
  EXPECT_EQ(img.Source, u"pics/a b.gif");
  EXPECT_EQ(img.FAlt, "Our shop");
  EXPECT_EQ(img.FAltW, u"Our shop");
  // With no TITLE given, the ALT text becomes the title.
  EXPECT_EQ(img.ImageTitle, u"Our shop");
  EXPECT_TRUE(img.UseMap);
  // The leading hash is dropped and the name upper-cased: " #Nav " becomes "NAV".
  EXPECT_EQ(img.MapName, u"NAV");
  EXPECT_TRUE(img.IsMap);
  // An empty TRANSP attribute still selects the lower-left-corner transparency.
  EXPECT_EQ(img.Transparent, Transparency::LLCorner);
  // An empty ACTIVE attribute is enough to turn on FHoverImage.
  EXPECT_TRUE(img.FHoverImage);

  // A TITLE given before the ALT still wins; a lone "#" is a map name of its own.
  auto L2 = Attributes({{TitleSy, "Caf\xE9"}, {AltSy, "alt"}, {UseMapSy, "#"}});
  TImageObj img2(nullptr, 0, L2.get());
  EXPECT_EQ(img2.ImageTitle, u"Caf\u00E9");  // the ANSI code page
  EXPECT_EQ(img2.FAltW, u"alt");
  // Only a hash followed by a name loses the hash.
  EXPECT_EQ(img2.MapName, u"#");
}

// Unlike a picture built from an empty attribute list, the one from SimpleCreate starts with
// NoBorder set.
TEST(ImageAttributes, SimpleCreateAsksForNothing) {
  auto img = TImageObj::SimpleCreate(nullptr, u"back.gif");
  EXPECT_EQ(img->Source, u"back.gif");
  EXPECT_EQ(img->ObjAlign, ABottom);
  EXPECT_TRUE(img->NoBorder);
  EXPECT_EQ(img->BorderSize, 0);
  EXPECT_EQ(img->SpecWidth, -1);
  EXPECT_EQ(img->SpecHeight, -1);
}

// ---- Style ----

struct TStyleCase {
  // Style properties written straight into TProperties before ProcessProperties runs.
  const char* name;
  std::vector<std::pair<PropIndices, std::u16string>> props;
  // Tag attributes parsed by the constructor, so each case shows how style overrides or keeps
  // them.
  std::vector<TAttr> attrs;
  AlignmentType align;
  // Expected HSpaceL, HSpaceR, VSpaceT and VSpaceB, side by side.
  int hl, hr, vt, vb;
  int specW, specH;
  bool pctW;
  bool noBorder;
};

// ProcessProperties runs after the attributes are read, so each case checks what the style
// replaces and what it leaves alone.
TEST(FloatingStyle, AlignmentSpacingSizeAndBorder) {
  using enum PropIndices;
  // "margins replace the spacing" works per side: MarginLeft 5 replaces HSpaceL and MarginTop 2
  // replaces VSpaceT. HSpaceR and VSpaceB keep the attribute value 9. In "borders add to the
  // spacing", the left border of 2 plus HSPACE 4 gives 6, and the top border of 1 plus no VSPACE
  // gives 1. A style border also sets NoBorder.
  const TStyleCase cases[] = {
      {"no style", {}, {}, ABottom, 0, 0, 0, 0, -1, -1, false, false},
      {"vertical-align middle", {{VerticalAlign, u"middle"}}, {}, AMiddle, 0, 0, 0, 0, -1, -1, false, false},
      {"float left gets 3 pixels", {{Float, u"left"}}, {}, ALeft, 3, 3, 0, 0, -1, -1, false, false},
      {"float beats vertical-align", {{Float, u"right"}, {VerticalAlign, u"top"}}, {}, ARight, 3, 3, 0, 0, -1, -1,
       false, false},
      {"float none keeps the attribute", {{Float, u"none"}}, {{AlignSy, "top"}}, ATop, 0, 0, 0, 0, -1, -1, false,
       false},
      {"float keeps HSPACE", {{Float, u"left"}}, {{HSpaceSy, "6"}}, ALeft, 6, 6, 0, 0, -1, -1, false, false},
      {"margins replace the spacing", {{MarginLeft, u"5px"}, {MarginTop, u"2px"}}, {{HSpaceSy, "9"}, {VSpaceSy, "9"}},
       ABottom, 5, 9, 2, 9, -1, -1, false, false},
      {"a margin in percent of 200", {{MarginRight, u"10%"}}, {}, ABottom, 0, 20, 0, 0, -1, -1, false, false},
      {"borders add to the spacing",
       {{BorderStyle, u"solid"}, {BorderLeftStyle, u"solid"}, {BorderLeftWidth, u"2px"}, {BorderTopStyle, u"solid"},
        {BorderTopWidth, u"1px"}},
       {{HSpaceSy, "4"}},
       ABottom, 6, 4, 1, 0, -1, -1, false, true},
      {"width in pixels", {{Width, u"120px"}, {Height, u"30px"}}, {{WidthSy, "50%"}}, ABottom, 0, 0, 0, 0, 120, 30,
       false, false},
      {"width in percent", {{Width, u"25%"}}, {}, ABottom, 0, 0, 0, 0, 25, -1, true, false},
      {"width auto", {{Width, u"auto"}}, {{WidthSy, "40"}}, ABottom, 0, 0, 0, 0, -1, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = Attributes(c.attrs);
    TImageObj img(nullptr, 0, L.get());
    // A fresh context and property set for each case, so no value carries over from an earlier
    // case.
    TFakeDocContext context;
    TProperties prop(context);
    // Em and ex sizes are set so that any length unit the style uses has a defined pixel value.
    prop.EmSize = 16;
    prop.ExSize = 8;
    for (const auto& [index, value] : c.props) prop.Props[index] = TPropValue(value);
    // A pixel Width of 120 replaces the WIDTH attribute's 50%, and Width auto clears the WIDTH
    // attribute's 40 back to -1.
    img.ProcessProperties(prop);
    EXPECT_EQ(img.ObjAlign, c.align);
    EXPECT_EQ(img.HSpaceL, c.hl);
    EXPECT_EQ(img.HSpaceR, c.hr);
    EXPECT_EQ(img.VSpaceT, c.vt);
    EXPECT_EQ(img.VSpaceB, c.vb);
    EXPECT_EQ(img.SpecWidth, c.specW);
    EXPECT_EQ(img.SpecHeight, c.specH);
    EXPECT_EQ(img.PercentWidth, c.pctW);
    EXPECT_EQ(img.NoBorder, c.noBorder);
  }
}

// The style's title is used only while ImageTitle is empty. An ALT given as an attribute has
// already filled it.
TEST(FloatingStyle, TitleFromTheStyleOnlyWhenNoneWasGiven) {
  TFakeDocContext context;
  TProperties prop(context);
  prop.PropTitle = u"from style";
  TImageObj untitled(nullptr, 0, nullptr);
  untitled.ProcessProperties(prop);
  EXPECT_EQ(untitled.ImageTitle, u"from style");
  auto L = Attributes({{AltSy, "alt text"}});
  TImageObj titled(nullptr, 0, L.get());
  titled.ProcessProperties(prop);
  EXPECT_EQ(titled.ImageTitle, u"alt text");
}

// A border-style of none clears the frame that BORDER 4 asked for, setting NoBorder and zeroing
// BorderSize.
TEST(FloatingStyle, BoxBorderStyleDropsThePictureFrame) {
  auto L = Attributes({{BorderSy, "4"}});
  TImageObj img(nullptr, 0, L.get());
  TFakeDocContext context;
  TProperties prop(context);
  prop.Props[PropIndices::BorderStyle] = TPropValue(u"none");
  img.ProcessProperties(prop);
  EXPECT_TRUE(img.NoBorder);
  EXPECT_EQ(img.BorderSize, 0);
}

// ---- The list of a section ----

// A picture placed by hand: its box, frame and drawn place.
std::unique_ptr<TImageObj> Placed(int pos, int x, int y, int w, int h, int border = 0) {
  // No layout runs: the draw point, size and frame are set directly, so the list queries see
  // exactly these numbers.
  auto img = std::make_unique<TImageObj>(nullptr, pos, nullptr);
  img->DrawXX = x;
  img->DrawYY = y;
  img->ImageWidth = w;
  img->ImageHeight = h;
  img->BorderSize = border;
  return img;
}

// Objects sit at positions 2 and 9. GetImageCountAt gives the distance to the next object: 0 gives
// 2, 3 gives 6 (9 - 3), and past the last object it gives 99999999.
TEST(ImageObjList, QueriesByPosition) {
  TImageObjList list;
  EXPECT_EQ(list.GetImageCountAt(0), 99999999);
  auto a = Placed(2, 0, 0, 40, 30);
  // The vertical spacing counts in the height: 30 + 5 + 5 gives the 40 that GetHeightAt returns at
  // position 2.
  a->VSpaceT = a->VSpaceB = 5;
  a->HSpaceL = 3;
  a->HSpaceR = 4;
  a->ObjAlign = ARight;
  TFloatingObj* first = a.get();
  list.Add(std::move(a));
  list.Add(Placed(9, 0, 0, 10, 12));

  struct Case { int posn; int count; int height; int width; };
  // The width at 2 is the bare 40, since the horizontal spacing comes back separately through hl
  // and hr. Off an object both queries return -1.
  const Case cases[] = {{0, 2, -1, -1}, {2, 0, 40, 40}, {3, 6, -1, -1}, {9, 0, 12, 10}, {10, 99999999, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posn);
    EXPECT_EQ(list.GetImageCountAt(c.posn), c.count);
    AlignmentType align = ANone;
    // obj starts non-null so the test can see that a miss resets it to nullptr.
    TFloatingObj* obj = first;
    EXPECT_EQ(list.GetHeightAt(c.posn, align, obj), c.height);
    EXPECT_EQ(obj != nullptr, c.height >= 0);
    int hl = -1, hr = -1;
    EXPECT_EQ(list.GetWidthAt(c.posn, align, hl, hr, obj), c.width);
    EXPECT_EQ(list.FindImage(c.posn) != nullptr, c.width >= 0);
  }
  AlignmentType align = ANone;
  int hl = 0, hr = 0;
  TFloatingObj* obj = nullptr;
  list.GetWidthAt(2, align, hl, hr, obj);
  EXPECT_EQ(obj, first);
  EXPECT_EQ(align, ARight);
  EXPECT_EQ(hl, 3);
  EXPECT_EQ(hr, 4);

  // Only positions after 5 move back by one: 9 becomes 8, while 2 stays.
  list.Decrement(5);  // a character between the two was removed
  EXPECT_EQ(list[0]->Pos, 2);
  EXPECT_EQ(list[1]->Pos, 8);
  list.Decrement(1);
  EXPECT_EQ(list[0]->Pos, 1);
}

// The frame of a framed picture is not part of it; panels are not hit here.
TEST(ImageObjList, HitsThePictureAreaInsideTheFrame) {
  // HitsThePictureAreaInsideTheFrame: the 2-pixel frame on each side leaves a 56 x 36 picture area
  // drawn from (102, 52). The last hit column is 157, which gives ix 55, and 158 misses. The last
  // hit row is 87, which gives iy 35.
  TImageObjList list;
  // A 60 x 40 box with a 2-pixel frame, picture area drawn at (102, 52).
  list.Add(Placed(0, 102, 52, 60, 40, 2));
  // The panel is laid out by hand beside the picture so that a point on it can check that panels
  // give no hit.
  auto panel = std::make_unique<TPanelObj>(nullptr, 1, nullptr, nullptr, false);
  panel->DrawXX = 300;
  panel->DrawYY = 52;
  panel->ImageWidth = panel->ImageHeight = 50;
  list.Add(std::move(panel));

  struct Case { const char* name; int x, y; bool hit; int ix, iy; };
  const Case cases[] = {
      {"top-left of the picture area", 102, 52, true, 0, 0},
      {"last column inside", 102 + 60 - 4 - 1, 60, true, 55, 8},
      {"first column of the right frame", 102 + 60 - 4, 60, false, 0, 0},
      {"left frame", 101, 60, false, 0, 0},
      {"last row inside", 110, 52 + 40 - 4 - 1, true, 8, 35},
      {"bottom frame", 110, 52 + 40 - 4, false, 0, 0},
      {"on the panel", 310, 60, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int ix = -1, iy = -1, posn = -1;
    // These start true so the test can see that a hit on a plain picture resets them to false.
    bool isMap = true, usesMap = true;
    TMapItem* map = nullptr;
    TImageObj* image = nullptr;
    // ASSERT ends the test at the first case whose hit result is wrong, before the coordinate
    // checks run.
    ASSERT_EQ(list.PtInImage(c.x, c.y, ix, iy, posn, isMap, usesMap, map, image), c.hit);
    TIDObject* obj = nullptr;
    int ox = -1, oy = -1;
    EXPECT_EQ(list.PtInObject(c.x, c.y, obj, ox, oy), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(ix, c.ix);
    EXPECT_EQ(iy, c.iy);
    EXPECT_EQ(ox, c.ix);
    EXPECT_EQ(oy, c.iy);
    EXPECT_EQ(posn, 0);
    EXPECT_FALSE(isMap);
    EXPECT_FALSE(usesMap);
    EXPECT_EQ(image, list[0]);
    EXPECT_EQ(obj, list[0]);
  }
}

// ---- Panels without a host ----

struct TPanelCase {
  const char* name;
  std::vector<TAttr> attrs;
  // Available width passed to DrawLogic, against which width percentages resolve.
  int avail;
  int width, height;
  // Expected ImageKnown; the cases expect it false whenever a percentage sets the size.
  bool known;
};

// Without a host the control is imagined at its default 30 x 20, resized by WIDTH and HEIGHT.
TEST(PanelSize, FromTheRequestAndTheControl) {
  // A width of 50% of 400 is 200, and the height scales to 20 * 200 / 30, which is 133. A height
  // of 50% of 20 is 10, and the width follows as 30 * 10 / 20, which is 15. A width of 0% counts
  // as 1%, which is 4 of 400. A pixel width alone leaves the height at 20.
  const TPanelCase cases[] = {
      {"the control's own size", {}, 400, 30, 20, true},
      {"both given", {{WidthSy, "100"}, {HeightSy, "50"}}, 400, 100, 50, true},
      {"only the width: the control keeps its proportions", {{WidthSy, "90"}}, 400, 90, 20, true},
      {"only the height", {{HeightSy, "40"}}, 400, 30, 40, true},
      {"a height of -5 is 1 pixel", {{HeightSy, "-5"}}, 400, 30, 1, true},
      {"a percentage of the width", {{WidthSy, "50%"}}, 400, 200, 133, false},
      {"a width of 0% is 1%", {{WidthSy, "0%"}, {HeightSy, "10"}}, 400, 4, 10, false},
      {"a height of 0% is ignored", {{HeightSy, "0%"}}, 400, 30, 20, true},
      {"a percentage of the height", {{HeightSy, "50%"}}, 400, 15, 10, false},
      {"a negative width is no width", {{WidthSy, "-8"}, {HeightSy, "10"}}, 400, 0, 10, true},
      {"a width beyond any page is cut", {{WidthSy, "2147483647"}}, 400, MaxObjectLength, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = Attributes(c.attrs);
    TPanelObj panel(nullptr, 3, L.get(), nullptr, false);
    TFakeCanvas canvas;
    EXPECT_EQ(panel.Pos, 3);
    // The available height is 20: a height of 50% is 10 pixels.
    panel.DrawLogic(nullptr, canvas, nullptr, c.avail, 20);
    EXPECT_EQ(panel.ImageWidth, c.width);
    EXPECT_EQ(panel.ImageHeight, c.height);
    EXPECT_EQ(panel.ImageKnown, c.known);
  }
}

// One panel is laid out three times with shrinking widths. A percentage is resolved anew on each
// DrawLogic call, giving 100, 25 and 0.
TEST(PanelSize, PercentagesFollowEveryLayout) {
  auto L = Attributes({{WidthSy, "25%"}, {HeightSy, "12"}});
  TPanelObj panel(nullptr, 0, L.get(), nullptr, false);
  TFakeCanvas canvas;
  for (int avail : {400, 100, 0}) {
    SCOPED_TRACE(avail);
    panel.DrawLogic(nullptr, canvas, nullptr, avail, 0);
    EXPECT_EQ(panel.ImageWidth, avail / 4);
    EXPECT_EQ(panel.ImageHeight, 12);
  }
}

TEST(PanelAttributes, NamesAltAlignAndSpacing) {
  auto L = Attributes({{NameSy, "chart"},
                       {TypeSy, "application/x-chart"},
                       {SrcSy, "sales.dat"},
                       {AltSy, "Sales chart\n"},
                       {AlignSy, "left"},
                       {VSpaceSy, "-4"}});
  // Unlike a picture, a panel with no size attributes keeps SpecWidth and SpecHeight at 0, not -1.
  TPanelObj panel(nullptr, 0, L.get(), nullptr, false);
  EXPECT_EQ(panel.PanelName, "chart");
  EXPECT_EQ(panel.PanelType, "application/x-chart");
  EXPECT_EQ(panel.PanelSrc, "sales.dat");
  EXPECT_EQ(panel.FAltW, u"Sales chart");
  EXPECT_EQ(panel.ImageTitle, u"Sales chart");
  EXPECT_EQ(panel.ObjAlign, ALeft);
  EXPECT_EQ(panel.HSpaceL, 3);
  EXPECT_EQ(panel.HSpaceR, 3);
  // VSPACE -4 is taken by its size, 4, on both top and bottom.
  EXPECT_EQ(panel.VSpaceT, 4);
  EXPECT_EQ(panel.VSpaceB, 4);
  EXPECT_EQ(panel.SpecWidth, 0);
  EXPECT_EQ(panel.SpecHeight, 0);
}

// "auto" asks a panel for nothing: it keeps the control's size instead of a negative one.
TEST(PanelSize, AutoFromTheStyleKeepsTheControlSize) {
  // Built with no attributes, so only the style's Width applies.
  TPanelObj panel(nullptr, 0, nullptr, nullptr, false);
  TFakeDocContext context;
  TProperties prop(context);
  prop.Props[PropIndices::Width] = TPropValue(u"auto");
  panel.ProcessProperties(prop);
  EXPECT_EQ(panel.SpecWidth, 0);
  TFakeCanvas canvas;
  panel.DrawLogic(nullptr, canvas, nullptr, 300, 0);
  EXPECT_EQ(panel.ImageWidth, 30);
  EXPECT_EQ(panel.ImageHeight, 20);
}

}  // namespace
}  // namespace engine
