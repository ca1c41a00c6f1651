// Client-side image maps: shapes from AREA attributes and which link a point falls on.

#include <gtest/gtest.h>

#include "images/TMapItem.h"

namespace {

using namespace engine;

// A null shape or href leaves that attribute unset, which the tests use for the default shape and
// for an area without an address.
TAreaAttributes Area(const char16_t* shape, const char16_t* coords, const char16_t* href = u"link") {
  TAreaAttributes a;
  if (shape) a.SHAPE = shape;
  a.COORDS = coords;
  if (href) a.HREF = href;
  return a;
}

TEST(ImageMap, CoordsParsing) {
  struct Case {
    const char16_t* text;
    std::vector<int> numbers;
  };
  // Spaces and commas both separate numbers and empty fields are skipped; a non-numeric field
  // reads as 0, signs are allowed, and a run longer than 20 characters also reads as 0.
  const Case cases[] = {
      {u"1,2,3,4", {1, 2, 3, 4}},
      {u"  1, 2 ,,3   4  ", {1, 2, 3, 4}},
      {u"10,x,20", {10, 0, 20}},
      {u"-5,+6", {-5, 6}},
      {u"", {}},
      {u"123456789012345678901234,5", {0, 5}},  // 20 characters at most, then not a number
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCoords(c.text), c.numbers);
  std::u16string many;
  for (int i = 0; i < 400; ++i) many += u"1,";
  // 400 numbers in the text are cut to 301.
  EXPECT_EQ(ParseCoords(many).size(), 301u);
}

TEST(ImageMap, ShapesContainTheRightPixels) {
  struct Case {
    const char* name;
    TAreaAttributes area;
    bool added;
    std::vector<std::pair<TPoint, bool>> points;
  };
  // added says whether AddArea keeps the area: a rectangle needs four numbers, a circle three and
  // a polygon six, with an odd trailing number dropped.
  const Case cases[] = {
      // right and bottom are inclusive
      {"rect", Area(u"rect", u"10,10,20,15"), true, {{{10, 10}, true}, {{20, 15}, true}, {{21, 15}, false}, {{9, 12}, false}}},
      {"no shape is a rectangle", Area(nullptr, u"0,0,1,1"), true, {{{1, 1}, true}, {{2, 1}, false}}},
      {"unknown shape is a rectangle", Area(u"oval", u"0,0,1,1"), true, {{{1, 1}, true}}},
      {"rect with three numbers", Area(u"rect", u"1,2,3"), false, {}},
      // centre (10,10), radius 5: the ellipse bounded by (5,5) and (16,16)
      {"circle", Area(u"CIRCLE", u"10,10,5"), true,
       {{{10, 10}, true}, {{5, 10}, true}, {{15, 10}, true}, {{16, 10}, false}, {{4, 10}, false}, {{10, 15}, true},
        {{14, 14}, false}, {{13, 13}, true}}},
      {"circ prefix is enough", Area(u"circ", u"0,0,2"), true, {{{0, 0}, true}}},
      {"circle with two numbers", Area(u"circle", u"10,10"), false, {}},
      // a right triangle with its right angle at (0,0)
      {"polygon", Area(u"poly", u"0,0,20,0,0,20"), true, {{{1, 1}, true}, {{8, 8}, true}, {{15, 15}, false}, {{25, 1}, false}}},
      {"polygon ignores an odd last number", Area(u"polygon", u"0,0,20,0,0,20,99"), true, {{{1, 1}, true}}},
      {"polygon with five numbers", Area(u"poly", u"0,0,20,0,0"), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMapItem map;
    map.AddArea(c.area);
    // A refused area leaves Areas empty, so no point can match.
    EXPECT_EQ(map.Areas.size(), c.added ? 1u : 0u);
    for (auto [p, inside] : c.points) {
      std::u16string url, target, title;
      // The point is streamed on failure so the case shows which pixel went wrong.
      EXPECT_EQ(map.GetURL(p.X, p.Y, url, target, title), inside) << p.X << "," << p.Y;
    }
  }
}

TEST(ImageMap, FirstMatchingAreaDecides) {
  TMapItem map;
  TAreaAttributes hole = Area(u"rect", u"0,0,9,9", nullptr);  // no HREF
  map.AddArea(hole);
  TAreaAttributes nohref = Area(u"rect", u"10,0,19,9");
  nohref.NOHREF = true;
  map.AddArea(nohref);
  TAreaAttributes big = Area(u"rect", u"0,0,99,99", u"big.html");
  big.TARGET = u"main";
  big.TITLE = u"Big area";
  map.AddArea(big);
  std::u16string url, target, title;
  EXPECT_FALSE(map.GetURL(5, 5, url, target, title));    // the first area has no address: it hides "big"
  EXPECT_FALSE(map.GetURL(15, 5, url, target, title));   // NOHREF empties the address
  EXPECT_FALSE(map.GetURL(150, 5, url, target, title));  // no area at all
  ASSERT_TRUE(map.GetURL(50, 50, url, target, title));
  EXPECT_EQ(url, u"big.html");
  EXPECT_EQ(target, u"main");
  EXPECT_EQ(title, u"Big area");
}

TEST(ImageMap, AtMostAThousandAreas) {
  TMapItem map;
  // Areas past the thousandth are dropped, and the target and title lists stay the same length as
  // Areas.
  for (int i = 0; i < 1005; ++i) map.AddArea(Area(u"rect", u"0,0,1,1"));
  EXPECT_EQ(map.Areas.size(), 1000u);
  EXPECT_EQ(map.AreaTargets.size(), 1000u);
  EXPECT_EQ(map.AreaTitles.size(), 1000u);
}

}  // namespace
