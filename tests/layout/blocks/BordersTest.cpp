/*
 * Checks DrawBorder and DarkerColor by painting onto a fake canvas and comparing the draw calls it
 * records, as text lines, with the expected polygons, lines, ellipses and fills. Paint draws the
 * 3-pixel box with one style on all four sides in red, and Quad builds the text the canvas records
 * for a filled polygon, so most cases compare lists of Quad strings. In the filled-style cases the
 * expected order is left, top, right, bottom; for grooves, ridges and doubles each side's outer
 * part comes before its inner part.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/Borders.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {
namespace {

using enum BorderStyleType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr TColor Red = RGB(255, 0, 0);
constexpr TColor Blue = RGB(0, 0, 255);

// A box from (10,10) to (40,30) with a border 3 pixels wide on every side.
const TRect Outer{10, 10, 40, 30};
// Outer inset by 3 on each side: 10 + 3 = 13 on the left and top, 40 - 3 = 37 on the right, 30 - 3
// = 27 on the bottom.
const TRect Inner{13, 13, 37, 27};

// Draws Outer and Inner with all four sides red and of the one style, with bg (clNone unless
// given) as the ring's background, and returns the canvas's recorded calls in order.
std::vector<std::string> Paint(BorderStyleType style, TColor bg = clNone) {
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Red, Red};
  const BorderStyleType styles[4] = {style, style, style, style};
  DrawBorder(canvas, Outer, Inner, colors, styles, bg, false);
  return canvas.DrawLines();
}

// The record of a filled polygon: points as space-separated "x,y" pairs, a clear 1-pixel pen and a
// brush, both of the given colour.
std::string Quad(const char* points, const char* color) {
  return std::string("Polygon ") + points + " pen=" + color + "/1/clear brush=" + color;
}

TEST(DrawBorder, FilledStylesPaintEachSideAsAMitredQuadrilateral) {
  // Each side joins its two outer corners to the matching inner corners, e.g. (10,10) to (13,13),
  // so neighbouring sides meet along the box's diagonals.
  const char* left = "10,10 13,13 13,27 10,30";
  const char* top = "10,10 40,10 37,13 13,13";
  const char* right = "40,10 40,30 37,27 37,13";
  const char* bottom = "10,30 13,27 37,27 40,30";
  struct Case {
    BorderStyleType Style;
    const char *Left, *Top, *Right, *Bottom;  // colour of each side
  };
  // Darker red: 255 x 0.75 = 191.25, rounded to 191 (#BF).
  const Case cases[] = {
      {bssSolid, "#FF0000", "#FF0000", "#FF0000", "#FF0000"},
      {bssInset, "#BF0000", "#BF0000", "#FF0000", "#FF0000"},
      {bssOutset, "#FF0000", "#FF0000", "#BF0000", "#BF0000"},
  };
  for (const Case& c : cases) {
    // The style is traced as its enum value, so a failing case can be told from the others.
    SCOPED_TRACE(static_cast<int>(c.Style));
    EXPECT_THAT(Paint(c.Style), ElementsAre(Quad(left, c.Left), Quad(top, c.Top), Quad(right, c.Right),
                                            Quad(bottom, c.Bottom)));
  }
}

TEST(DrawBorder, GroovesAndRidgesSplitEachSideAtItsMiddle) {
  // The middle line runs 1 pixel inside the outer edge (3 div 2).
  const std::vector<std::string> groove = {
      Quad("10,10 11,11 11,29 10,30", "#BF0000"), Quad("11,11 13,13 13,27 11,29", "#FF0000"),  // left
      Quad("10,10 40,10 39,11 11,11", "#BF0000"), Quad("11,11 39,11 37,13 13,13", "#FF0000"),  // top
      Quad("40,10 40,30 39,29 39,11", "#FF0000"), Quad("39,11 39,29 37,27 37,13", "#BF0000"),  // right
      Quad("10,30 11,29 39,29 40,30", "#FF0000"), Quad("11,29 13,27 37,27 39,29", "#BF0000"),  // bottom
  };
  EXPECT_THAT(Paint(bssGroove), ElementsAreArray(groove));
  // The ridge is the groove with its two colours swapped: each line holds a single colour (pen and
  // brush), so replacing every occurrence turns dark into light and light into dark.
  std::vector<std::string> ridge = groove;
  for (std::string& line : ridge) {
    std::string from = line.find("#BF0000") != std::string::npos ? "#BF0000" : "#FF0000";
    std::string to = from == "#BF0000" ? "#FF0000" : "#BF0000";
    for (std::size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, from.size(), to);
  }
  EXPECT_THAT(Paint(bssRidge), ElementsAreArray(ridge));
}

// A 3-pixel side splits into a 1-pixel outer line, a 1-pixel gap and a 1-pixel inner line: on the
// left x 10..11 and 12..13.
TEST(DrawBorder, DoubleFillsTheOuterAndInnerThirds) {
  EXPECT_THAT(Paint(bssDouble),
              ElementsAre(Quad("10,10 11,11 11,29 10,30", "#FF0000"), Quad("12,12 13,13 13,27 12,28", "#FF0000"),
                          Quad("10,10 40,10 39,11 11,11", "#FF0000"), Quad("12,12 38,12 37,13 13,13", "#FF0000"),
                          Quad("40,10 40,30 39,29 39,11", "#FF0000"), Quad("38,12 38,28 37,27 37,13", "#FF0000"),
                          Quad("10,30 11,29 39,29 40,30", "#FF0000"), Quad("12,28 13,27 37,27 38,28", "#FF0000")));
}

TEST(DrawBorder, DoubleThirdsTakeARemainderOfTwoIntoTheLines) {
  // 8 pixels: thirds of 2 with a remainder of 2, so lines of 3 and a gap of 2.
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Red, Red};
  const BorderStyleType styles[4] = {bssNone, bssDouble, bssNone, bssNone};
  // Only the top has width here, because the other edges of Inner coincide with Outer; with 8
  // pixels the lines take y 0..3 and 5..8.
  DrawBorder(canvas, TRect{0, 0, 100, 50}, TRect{0, 8, 100, 50}, colors, styles, clNone, false);
  EXPECT_THAT(canvas.DrawLines(), ElementsAre(Quad("0,0 100,0 100,3 0,3", "#FF0000"),
                                              Quad("0,5 100,5 100,8 0,8", "#FF0000")));
}

// All four sides share colour and style, so they form one closed Polygon with a clear brush, not
// four separate paths.
TEST(DrawBorder, DashedSidesAreOnePathAlongTheMiddleLine) {
  // Pen 3 wide centred on the middle pixel of each side: x 11 and 38, y 11 and 28.
  EXPECT_THAT(Paint(bssDashed), ElementsAre("Polygon 11,11 38,11 38,28 11,28 pen=#FF0000/3/dash brush=clear"));
}

TEST(DrawBorder, DottedSidesAreRoundDotsFromCornerToCorner) {
  std::vector<std::string> lines = Paint(bssDotted);
  // 27 pixels between the corners of the long sides make 5 gaps, 17 on the short sides 3;
  // each corner dot is painted once.
  ASSERT_EQ(lines.size(), 16u);
  // The expected lefts match 10 + k x 27 / 5 with the fraction dropped: 10, 15, 20, 26, 31, 37.
  const char* top[] = {"10,10,13,13", "15,10,18,13", "20,10,23,13", "26,10,29,13", "31,10,34,13", "37,10,40,13"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(lines[i], std::string("Ellipse ") + top[i] + " pen=#FF0000/1/clear brush=#FF0000");
  EXPECT_EQ(lines[8], "Ellipse 37,27,40,30 pen=#FF0000/1/clear brush=#FF0000");   // bottom right corner
  EXPECT_EQ(lines[13], "Ellipse 10,27,13,30 pen=#FF0000/1/clear brush=#FF0000");  // bottom left corner
  EXPECT_EQ(lines[15], "Ellipse 10,16,13,19 pen=#FF0000/1/clear brush=#FF0000");  // the last before the start
}

TEST(DrawBorder, AdjacentSidesThatDifferAreStrokedSeparately) {
  TFakeCanvas canvas;
  // Top and right dashed red run together; the left is dashed blue; the bottom solid.
  const TColor colors[4] = {Blue, Red, Red, Red};
  const BorderStyleType styles[4] = {bssDashed, bssDashed, bssDashed, bssSolid};
  DrawBorder(canvas, Outer, Inner, colors, styles, clNone, false);
  // The solid bottom is recorded before the dashed paths; the joined top and right form one open
  // Polyline that turns at (38,11).
  EXPECT_THAT(canvas.DrawLines(),
              ElementsAre(Quad("10,30 13,27 37,27 40,30", "#FF0000"),
                          "Polyline 11,11 38,11 38,28 pen=#FF0000/3/dash",
                          "Polyline 11,28 11,11 pen=#0000FF/3/dash"));
}

TEST(DrawBorder, OnePixelSidesAreLines) {
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Blue, Red};
  const BorderStyleType styles[4] = {bssSolid, bssInset, bssOutset, bssDotted};
  // Each side is 1 pixel wide. Inset darkens the top, and outset darkens the right, here blue: 255
  // x 0.75 rounds to 191, giving #0000BF.
  DrawBorder(canvas, TRect{0, 0, 10, 5}, TRect{1, 1, 9, 4}, colors, styles, clNone, false);
  EXPECT_THAT(canvas.DrawLines(), ElementsAre("Line 0,0-0,5 pen=#FF0000/1/solid",   // left
                                              "Line 0,0-10,0 pen=#BF0000/1/solid",  // top, inset: darker
                                              "Line 9,0-9,5 pen=#0000BF/1/solid",   // right, outset: darker
                                              "Polyline 9,4 0,4 pen=#FF0000/1/dot"));
}

TEST(DrawBorder, BackgroundFillsTheRingFirstAndStylesNoneAreSkipped) {
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Red, Red};
  const BorderStyleType styles[4] = {bssNone, bssSolid, bssNone, bssNone};
  DrawBorder(canvas, Outer, Inner, colors, styles, Blue, false);
  // The ring is filled as full-width top and bottom bands, then left and right strips between
  // them, before the single solid top side; sides styled bssNone paint nothing.
  EXPECT_THAT(canvas.DrawLines(),
              ElementsAre("FillRect 10,10,40,13 #0000FF", "FillRect 10,27,40,30 #0000FF",
                          "FillRect 10,13,13,27 #0000FF", "FillRect 37,13,40,27 #0000FF",
                          Quad("10,10 40,10 37,13 13,13", "#FF0000")));
}

TEST(DrawBorder, TallBoxesAreCutToABandAroundTheDevice) {
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Red, Red};
  const BorderStyleType styles[4] = {bssSolid, bssNone, bssNone, bssNone};
  // The left side spans y -90000 to 90000 but is expected to be cut to y -200..5000.
  DrawBorder(canvas, TRect{0, -90000, 50, 90000}, TRect{4, -89996, 46, 89996}, colors, styles, clNone, false);
  EXPECT_THAT(canvas.DrawLines(), ElementsAre(Quad("0,-200 4,-200 4,5000 0,5000", "#FF0000")));
}

TEST(DrawBorder, AnInnerRectangleOutsideTheOuterGivesNoSide) {
  TFakeCanvas canvas;
  const TColor colors[4] = {Red, Red, Red, Red};
  const BorderStyleType styles[4] = {bssSolid, bssSolid, bssSolid, bssSolid};
  // Inner lies beyond Outer on every side, so each side's width is negative and nothing is
  // painted.
  DrawBorder(canvas, TRect{10, 10, 20, 20}, TRect{5, 5, 25, 25}, colors, styles, clNone, false);
  EXPECT_TRUE(canvas.DrawLines().empty());
}

// Each component is scaled by 0.75 and rounded half up; a scheme colour is first resolved to its
// RGB value, the PalRelative flag is kept, and clNone stays clNone.
TEST(DarkerColor, ScalesEachComponentByThreeQuarters) {
  struct Case {
    TColor In, Out;
  };
  const Case cases[] = {
      {RGB(255, 255, 255), RGB(191, 191, 191)},
      {RGB(128, 2, 1), RGB(96, 2, 1)},          // 1.5 rounds up, 0.75 to 1
      {RGB(3, 0, 4), RGB(2, 0, 3)},             // 2.25 and 3
      {clBtnShadow, RGB(96, 96, 96)},           // the scheme's grey 808080 first
      {PalRelative | RGB(200, 0, 0), PalRelative | RGB(150, 0, 0)},
      {clNone, clNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(DarkerColor(c.In), c.Out);
  }
}

}  // namespace
}  // namespace engine
