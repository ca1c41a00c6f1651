// Reading ROWS and COLS values and dividing a frameset's space.

#include <gtest/gtest.h>

#include "frameviewer/FrameDims.h"

namespace engine {
namespace {

// GetDims keeps pixels as they are. A percentage p becomes -(100+p), n* becomes -n, and an
// unreadable or empty value counts as one share, -1. So " 120 , 2* ,30 %" gives 120, -2, -130.
TEST(FrameDimsTest, ValuesReadAsPixelsSharesAndPercentages) {
  struct Case {
    const char* value;
    std::vector<int> dims;
  };
  // The cases show the limits: pixels cap at 5000, shares at 99 and percentages at 900 (-1000),
  // and 0 pixels become 1.
  const Case cases[] = {
      {"100,*", {100, -1}},
      {"20%,80%", {-120, -180}},
      {"*,3*", {-1, -3}},
      {"", {-1}},
      {"0", {1}},
      {" 120 , 2* ,30 %", {120, -2, -130}},
      {"7000,150*,950%", {5000, -99, -1000}},
      {"a,,*", {-1, -1, -1}},
      // Numbers far past any limit are clamped, not a failure.
      {"99999999999999999999999,12345678901234567890123*", {5000, -99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(GetDims(c.value), c.dims);
  }
}

TEST(FrameDimsTest, AtMostTwentyValuesAreRead) {
  std::string many;
  // Thirty values go in, but only the first twenty, 1 through 20, come out.
  for (int i = 0; i < 30; ++i) many += std::to_string(i + 1) + ",";
  const std::vector<int> dims = GetDims(many);
  ASSERT_EQ(dims.size(), 20u);
  EXPECT_EQ(dims.front(), 1);
  EXPECT_EQ(dims.back(), 20);
}

TEST(FrameDimsTest, SpaceIsDividedAbsoluteThenPercentThenShares) {
  struct Case {
    const char* name;
    std::vector<int> dim;
    int total;
    std::vector<int> dimF;    // computed sizes
    std::vector<int> placed;  // extents once scaled to the total
  };
  // Pixels are placed first, then percentages, then shares take what is left. With {300, -170,
  // -170} in 400, each 70% would be 280, but only 100 remains, so each gets 50. ScaleDims then
  // stretches 40+40 to fill 400, while 33+33+33 of 100 stays at 99.
  const Case cases[] = {
      {"pixels and shares", {100, -1, -2}, 400, {100, 100, 200}, {100, 100, 200}},
      {"percent and share", {-125, -1}, 400, {100, 300}, {100, 300}},
      {"too many pixels scale down", {300, 300}, 400, {200, 200}, {200, 200}},
      {"small percentages fill the space", {-110, -110}, 400, {40, 40}, {200, 200}},
      {"shares leave the remainder", {-1, -1, -1}, 100, {33, 33, 33}, {33, 33, 33}},
      {"percentages beyond the rest", {300, -170, -170}, 400, {300, 50, 50}, {300, 50, 50}},
      {"no space", {-1, 50}, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> dimF = DivideDims(c.dim, c.total);
    EXPECT_EQ(dimF, c.dimF);
    EXPECT_EQ(ScaleDims(dimF, c.total), c.placed);
  }
}

}  // namespace
}  // namespace engine
