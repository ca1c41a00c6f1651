// The tiled background of a block: where the tiles start, which axes repeat, and the mask
// that lets the background colour show where no tile is.

#include <gmock/gmock.h>

#include "BlockTestSupport.h"
#include "images/ThtBitmap.h"
#include "layout/TFloatingObj.h"

namespace engine {
namespace {

using enum TBackgroundPosKind;

constexpr TColor A = RGB(10, 0, 0), B = RGB(20, 0, 0), C = RGB(30, 0, 0), D = RGB(40, 0, 0);

class Backgrounds : public TBlockDocument {
 protected:
  void SetUp() override {
    // A picture of 2 x 2 pixels: A B on top, C D below.
    Picture.SetSize(2, 2, TPixelFormat::pf24bit);
    Picture.Line32(0)[0] = ColorToARGB(A);
    Picture.Line32(0)[1] = ColorToARGB(B);
    Picture.Line32(1)[0] = ColorToARGB(C);
    Picture.Line32(1)[1] = ColorToARGB(D);
    TBodyBlock* body = AddBody(0);
    Block = AddBlock(*body->MyCell, {{P::BackgroundImage, u"url(tile.gif)"}});
  }

  // The tiles for a padding box of 5 x 3 as rows of letters: the colour's letter, or "."
  // where the mask lets the background through.
  std::vector<std::string> Tiles(PositionRec x, PositionRec y, TGraphic* picture = nullptr) {
    Block->BGImage->Image = picture != nullptr ? picture : &Picture;
    Block->PRec = {x, y};
    Block->DoImageStuff(5, 3);
    std::vector<std::string> rows;
    if (!Block->TiledImage) return rows;
    for (int row = 0; row < Block->TiledImage->Height(); ++row) {
      std::string s;
      for (int col = 0; col < Block->TiledImage->Width(); ++col) {
        if (Block->TiledMask && Block->TiledMask->Line8(row)[col] != 0) {
          s += '.';
          continue;
        }
        TColor c = Block->TiledImage->PixelColor(col, row);
        s += c == A ? 'A' : c == B ? 'B' : c == C ? 'C' : c == D ? 'D' : '?';
      }
      rows.push_back(s);
    }
    return rows;
  }

  TBitmap Picture;
  TBlock* Block = nullptr;
};

PositionRec Pos(TBackgroundPosKind kind, int value, bool repeat) { return PositionRec{kind, value, repeat, false}; }

TEST_F(Backgrounds, TilesStartWhereThePositionSaysAndRepeatAlongTheirAxes) {
  struct Case {
    const char* Name;
    PositionRec X, Y;
    std::vector<std::string> Rows;
    bool NoMask;
  };
  const Case cases[] = {
      {"repeat from the corner", Pos(pLeft, 0, true), Pos(pTop, 0, true), {"ABABA", "CDCDC", "ABABA"}, true},
      {"centred once", Pos(pCenter, 0, false), Pos(pCenter, 0, false), {".AB..", ".CD..", "....."}, false},
      {"bottom right once", Pos(pRight, 0, false), Pos(pBottom, 0, false), {".....", "...AB", "...CD"}, false},
      {"3 pixels in, repeating across", Pos(pDim, 3, true), Pos(pTop, 0, false), {"BABAB", "DCDCD", "....."}, false},
      {"100% down, repeating down", Pos(pLeft, 0, false), Pos(pPercent, 100, true), {"CD...", "AB...", "CD..."}, false},
      {"50% across once", Pos(pPercent, 50, false), Pos(pTop, 0, false), {".AB..", ".CD..", "....."}, false},
      {"far outside is clamped to the edge", Pos(pDim, 99, false), Pos(pDim, -99, false), {".....", ".....", "....."}, false},
      {"half outside on the left", Pos(pDim, -1, false), Pos(pTop, 0, false), {"B....", "D....", "....."}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Tiles(c.X, c.Y), c.Rows);
    EXPECT_EQ(Block->NoMask, c.NoMask);
  }
}

TEST_F(Backgrounds, ThePicturesMaskMakesItsPixelsTransparent) {
  ThtBitmap masked(Picture);
  masked.htMask.SetSize(2, 2, TPixelFormat::pf1bit);
  masked.htMask.Line8(0)[1] = 1;  // B is transparent
  masked.htTransparent = true;
  EXPECT_EQ(Tiles(Pos(pLeft, 0, true), Pos(pTop, 0, true), &masked),
            (std::vector<std::string>{"A.A.A", "CDCDC", "A.A.A"}));
  EXPECT_FALSE(Block->NoMask);
}

TEST_F(Backgrounds, APictureOnePixelWideIsStretchedAcrossFirst) {
  TBitmap column;
  column.SetSize(1, 2, TPixelFormat::pf24bit);
  column.Line32(0)[0] = ColorToARGB(A);
  column.Line32(1)[0] = ColorToARGB(C);
  EXPECT_EQ(Tiles(Pos(pLeft, 0, true), Pos(pTop, 0, true), &column),
            (std::vector<std::string>{"AAAAA", "CCCCC", "AAAAA"}));
  EXPECT_EQ(Block->TiledImage->Width(), 5);
  // Not repeating across, it stays one pixel wide.
  EXPECT_EQ(Tiles(Pos(pLeft, 0, false), Pos(pTop, 0, true), &column),
            (std::vector<std::string>{"A....", "C....", "A...."}));
}

TEST_F(Backgrounds, TilesArePaintedOverTheColourFromJustAboveTheClip) {
  Doc.Clear();
  TBodyBlock* body = AddBody(0);
  Block = AddBlock(*body->MyCell, {{P::BackgroundImage, u"url(tile.gif)"}, {P::Height, 10}, {P::Width, 50},
                                   {P::BackgroundColor, static_cast<int>(RGB(0, 0, 255))}, {P::PaddingTop, 2}});
  struct Case {
    const char* Name;
    bool Repeat;
    int ClipTop;
    std::vector<std::string> Painted;
  };
  const Case cases[] = {
      {"opaque and repeating: copied", true, 0,
       {"FillRect 0,0,50,12 #0000FF", "StretchDraw 0,0,50,12 from 0,0,50,12 of 50x12 pf24bit"}},
      {"from 2 pixels above the clip", true, 7,
       {"FillRect 0,0,50,12 #0000FF", "StretchDraw 0,5,50,12 from 0,5,50,12 of 50x12 pf24bit"}},
      {"once: through the mask", false, 0,
       {"FillRect 0,0,50,12 #0000FF", "StretchDrawMasked 0,0,50,12 from 0,0,50,12 of 50x12 pf24bit mask 50x12"}},
  };
  // Layout leaves the picture alone with images off (it would fetch "tile.gif" and drop it);
  // the test hands the picture over itself.
  Doc.ShowImages = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Layout();
    Block->BGImage->Image = &Picture;
    Block->PRec = {Pos(pLeft, 0, c.Repeat), Pos(pTop, 0, c.Repeat)};
    Block->NeedDoImageStuff = true;
    EXPECT_EQ(Paint(TRect{0, c.ClipTop, 800, 600}), c.Painted);
  }
}

TEST_F(Backgrounds, APictureThatCannotBeHadIsDroppedAtLayout) {
  // No image cache and no one to ask: "tile.gif" shows the error picture.
  ASSERT_NE(Block->BGImage, nullptr);
  Layout();
  EXPECT_EQ(Block->BGImage, nullptr);
  EXPECT_TRUE(Paint().empty());
}

TEST_F(Backgrounds, NoPictureNoTiles) {
  TBitmap empty;
  EXPECT_TRUE(Tiles(Pos(pLeft, 0, true), Pos(pTop, 0, true), &empty).empty());
  EXPECT_EQ(Block->TiledImage, nullptr);
}

}  // namespace
}  // namespace engine
