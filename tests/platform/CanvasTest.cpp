// The drawing surface's own rules (measuring, justification, wrapping, clipping, the state it
// keeps) through the recording canvas and the fixed-advance font: every glyph as wide as the
// pixel size, ascent 0.8 of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"

namespace engine {
namespace {

// Passes -px as the font height, which the recorded lines show as e.g. "Arial/-10"; a style of 0
// shows no flag.
std::shared_ptr<const TPlatformFont> FakeFont(int px, unsigned style = 0, const char16_t* name = u"Arial") {
  return std::make_shared<TFakeFont>(TFontSpec{name, -px, style, DEFAULT_CHARSET});
}

TEST(Canvas, MeasuresClustersWithSpacingAndJustification) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int charExtra, justExtra, justBreaks, width;
  };
  // The widths at 10 px per glyph work out as follows. "Hello" is 5 × 10 = 50, and with 2 extra it
  // is 5 × 12 = 60. "a b c" is 50 + 5 = 55. "a b c d" is 70 + 5 = 75, because the total
  // justification stays the same however many spaces there are. A negative extra gives 50 - 4 =
  // 46. a, the pair and b are 3 × 11 = 33.
  const Case cases[] = {
      {"plain", u"Hello", 0, 0, 0, 50},
      {"empty", u"", 3, 0, 0, 0},
      {"character extra after each character", u"Hello", 2, 0, 0, 60},
      {"justification on the spaces", u"a b c", 0, 5, 2, 55},
      {"more spaces than breaks", u"a b c d", 0, 5, 2, 75},
      {"negative extra", u"a b c", 0, -4, 2, 46},
      {"a surrogate pair is one character", u"a\U0001F600b", 1, 0, 0, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas canvas;
    canvas.SelectFont(FakeFont(10));
    canvas.SetTextCharacterExtra(c.charExtra);
    canvas.SetTextJustification(c.justExtra, c.justBreaks);
    EXPECT_EQ(canvas.TextWidth(c.text), c.width);
    // The extent's height is the pixel size, 10.
    EXPECT_EQ(canvas.TextExtent(c.text), (TSize{c.width, 10}));
    // One slot per code unit, so a surrogate pair takes two slots.
    std::vector<int> advances(c.text.size());
    EXPECT_EQ(canvas.TextAdvances(c.text, advances), c.width);
    EXPECT_EQ(canvas.TextWidth(c.text), c.width);  // measuring uses up no justification
  }
}

TEST(Canvas, FitCountNeverSplitsACluster) {
  TFakeCanvas canvas;
  canvas.SelectFont(FakeFont(10));
  std::u16string_view smile = u"a\U0001F600b";  // a, high, low, b
  std::vector<int> advances(4);
  canvas.TextAdvances(smile, advances);
  // The whole advance of the pair goes on its high unit and the low unit gets 0.
  EXPECT_EQ(advances, (std::vector<int>{10, 10, 0, 10}));
  struct Case { std::u16string_view text; int maxWidth, fit, extent; };
  // With 10 px glyphs, a limit of 35 or 30 fits 3 glyphs (30), and 9 or a negative limit fits none
  // with extent 0. For smile, 15 or 19 fits only "a", since the pair needs 20 in total; 20 fits 3
  // code units, extent 20.
  const Case cases[] = {
      {u"Hello world", 35, 3, 30}, {u"Hello world", 30, 3, 30}, {u"Hello", 9, 0, 0}, {u"Hello", -5, 0, 0},
      {u"Hello", 500, 5, 50},      {smile, 15, 1, 10},          {smile, 19, 1, 10}, {smile, 20, 3, 20},
      {u"", 100, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxWidth));
    // Starting from -1 shows that the extent is written even when nothing fits.
    int extent = -1;
    EXPECT_EQ(canvas.TextFitCount(c.text, c.maxWidth, &extent), c.fit);
    EXPECT_EQ(extent, c.extent);
  }
  canvas.SetTextCharacterExtra(5);
  EXPECT_EQ(canvas.TextFitCount(u"Hello", 44), 2);  // 15 per character
}

// Justification set for a line spreads its extra over the spaces drawn, piece after piece,
// exactly; the same values set again go on counting, other values start over.
TEST(Canvas, JustificationIsExactAcrossPieces) {
  TFakeCanvas canvas;
  canvas.SelectFont(FakeFont(10));
  canvas.SetTextJustification(7, 3);
  EXPECT_EQ(canvas.TextOut(0, 0, u"a b"), 32);     // the first space gets 7/3 = 2
  canvas.SetTextJustification(7, 3);              // a line drawn in pieces sets it each time
  EXPECT_EQ(canvas.TextWidth(u" c d"), 45);        // measuring the rest sees 2 + 3 more
  EXPECT_EQ(canvas.TextOut(32, 0, u" c d"), 45);   // 14/3 - 7/3 = 2 and 7 - 14/3 = 3
  EXPECT_EQ(canvas.TextOut(77, 0, u" e"), 20);     // all breaks used
  // Different values start over: 9 / 3 gives the first space 3, so "a b" is 30 + 3 = 33.
  canvas.SetTextJustification(9, 3);
  EXPECT_EQ(canvas.TextOut(0, 0, u"a b"), 33);
  canvas.SetTextJustification(0, 0);
  // (0, 0) switches justification off, so "a b" is plain 30 and the break count is reset to 0.
  EXPECT_EQ(canvas.TextOut(0, 0, u"a b"), 30);
  EXPECT_EQ(canvas.JustificationBreaks(), 0);
}

TEST(Canvas, RecordsTextWithItsState) {
  TFakeCanvas canvas;
  canvas.SelectFont(FakeFont(16, fsBold, u"Times New Roman"));
  canvas.SetTextAlign(TTextAlign::taBaseline);
  canvas.SetBkMode(TBkMode::bkTransparent);
  // Baseline-aligned, so y 26 is recorded unchanged, and the width is 5 × 16 = 80.
  canvas.TextOut(10, 26, u"Hello");
  canvas.SetTextAlign(TTextAlign::taTop);
  canvas.SetBkMode(TBkMode::bkOpaque);
  canvas.SetBkColor(RGB(0xFF, 0xFF, 0));
  canvas.SetTextColor(RGB(0x12, 0x34, 0x56));
  canvas.SetTextCharacterExtra(1);
  canvas.SetTextJustification(4, 1);
  // The five glyphs a, space, ", q, " are 5 × (16 + 1) = 85, plus all 4 of justification on the
  // one space, which gives w=89.
  canvas.TextOutClipped(0, 0, TRect{0, 0, 20, 16}, u"a \"q\"");
  const std::vector<std::string> expected = {
      "SelectFont Times New Roman/-16/b",
      "SetTextAlign baseline",
      "SetBkMode transparent",
      "TextOut 10,26 \"Hello\" w=80 font=Times New Roman/-16/b color=#000000 bk=transparent",
      "SetTextAlign top",
      "SetBkMode opaque",
      "SetBkColor #FFFF00",
      "SetTextColor #123456",
      "SetTextCharacterExtra 1",
      "SetTextJustification 4/1",
      // top-aligned at 0: the baseline is the ascent (13) lower
      "TextOut 0,13 \"a \\\"q\\\"\" w=89 font=Times New Roman/-16/b color=#123456 bk=#FFFF00 just=4/1 extra=1 "
      "clip=0,0,20,16",
  };
  EXPECT_EQ(canvas.Lines, expected);
}

TEST(Canvas, WrapTextBreaksAtSpacesAndLineEnds) {
  TFakeCanvas canvas;
  canvas.SelectFont(FakeFont(10));
  canvas.SetTextAlign(TTextAlign::taBaseline);
  // Clears the records of the set-up calls so only what WrapText records is compared.
  canvas.Lines.clear();
  // The rectangle is 55 wide. "aa bb" (50) fits, but adding " cc" would not. "dddddd" (60) has no
  // space to break at, so it takes a line of its own. Baselines fall 10 apart starting at the
  // ascent, 8. Both "\r\n" and "\n" end a line. "ff" would start at 40, below the bottom of 35, so
  // 4 lines × 10 = 40 are used, and the text alignment is put back afterwards.
  int used = canvas.WrapText(TRect{5, 0, 60, 35}, u"aa bb cc dddddd\r\nee\nff");
  EXPECT_EQ(used, 40);
  const std::vector<std::string> expected = {
      "SetTextAlign top",
      "TextOut 5,8 \"aa bb\" w=50 font=Arial/-10 color=#000000 bk=#FFFFFF clip=5,0,60,35",
      "TextOut 5,18 \"cc\" w=20 font=Arial/-10 color=#000000 bk=#FFFFFF clip=5,0,60,35",
      "TextOut 5,28 \"dddddd\" w=60 font=Arial/-10 color=#000000 bk=#FFFFFF clip=5,0,60,35",
      "TextOut 5,38 \"ee\" w=20 font=Arial/-10 color=#000000 bk=#FFFFFF clip=5,0,60,35",
      "SetTextAlign baseline",
  };
  EXPECT_EQ(canvas.Lines, expected);  // "ff" starts below the rectangle
}

TEST(Canvas, ClipRegionsCombineAndRestore) {
  TFakeCanvas canvas;
  // With no clip set, the clip box is the device rectangle.
  canvas.Device = TRect{0, 0, 100, 50};
  EXPECT_FALSE(canvas.HasClip());
  EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 100, 50}));
  canvas.SaveClip();
  canvas.IntersectClipRect(TRect{10, 10, 200, 40});
  EXPECT_EQ(canvas.ClipBox(), (TRect{10, 10, 100, 40}));
  canvas.SaveClip();
  // The band cuts the region into two rectangles. Right edges are exclusive, so x 25 is out and x
  // 30 is in.
  canvas.ExcludeClipRect(TRect{20, 0, 30, 100});  // a vertical band out of the middle
  EXPECT_EQ(canvas.ClipBox(), (TRect{10, 10, 100, 40}));
  EXPECT_TRUE(canvas.ClipRegion().Contains({15, 20}));
  EXPECT_FALSE(canvas.ClipRegion().Contains({25, 20}));
  EXPECT_TRUE(canvas.ClipRegion().Contains({30, 20}));
  // Excluding everything leaves an empty clip, which is recorded as "empty" and differs from
  // having no clip ("none").
  canvas.ExcludeClipRect(TRect{0, 0, 100, 50});
  EXPECT_TRUE(canvas.ClipRegion().IsEmpty());
  EXPECT_TRUE(canvas.ClipBox().IsEmpty());
  // Each restore goes back one save.
  canvas.RestoreClip();
  EXPECT_EQ(canvas.ClipBox(), (TRect{10, 10, 100, 40}));
  canvas.RestoreClip();
  EXPECT_FALSE(canvas.HasClip());
  canvas.RestoreClip();  // nothing saved: no change
  EXPECT_FALSE(canvas.HasClip());
  canvas.SetClipRect(TRect{1, 2, 3, 4});
  TRegion two(TRect{0, 0, 5, 5});
  two.Add(TRect{10, 0, 15, 5});
  canvas.SetClipRegion(two);
  // The box of a region made of two rectangles is their bounding rectangle.
  EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 15, 5}));
  canvas.RemoveClip();
  // Each change of the clip records one SetClip line; saving records nothing.
  const std::vector<std::string> expected = {
      "SetClip 10,10,100,40",
      "SetClip 10,10,20,40+30,10,100,40",
      "SetClip empty",
      "SetClip 10,10,100,40",
      "SetClip none",
      "SetClip 1,2,3,4",
      "SetClip 0,0,5,5+10,0,15,5",
      "SetClip none",
  };
  EXPECT_EQ(canvas.Lines, expected);
}

TEST(Canvas, PensBrushesAndShapes) {
  TFakeCanvas canvas;
  canvas.SetPen(TPen{RGB(255, 0, 0), 2, TPenStyle::psDash});
  canvas.MoveTo(0, 5);
  canvas.LineTo(10, 5);
  canvas.SetPen(TPen{clBlack, 1, TPenStyle::psClear});
  canvas.LineTo(10, 20);  // a clear pen moves without drawing
  EXPECT_EQ(canvas.PenPos(), (TPoint{10, 20}));
  canvas.SetPen(TPen{clBlack, 3, TPenStyle::psInsideFrame});
  canvas.SetBrush(TBrush{clWhite, TBrushStyle::bsClear});
  canvas.Rectangle(TRect{0, 0, 10, 10});
  canvas.FillRect(TRect{0, 0, 5, 5});  // the clear brush fills nothing
  canvas.SetBrush(TBrush{RGB(0, 0, 255), TBrushStyle::bsSolid});
  canvas.FillRect(TRect{0, 0, 5, 5});
  const TPoint tri[] = {{0, 0}, {10, 0}, {5, 5}};
  canvas.Polygon(tri);
  canvas.Polyline(tri);
  canvas.Ellipse(TRect{0, 0, 7, 7});
  // clNone is recorded as "none".
  canvas.FrameRect(TRect{1, 1, 4, 4}, clNone);
  canvas.DrawFocusRect(TRect{2, 2, 8, 8});
  // DrawLines holds only drawings, with no pen, brush or MoveTo records. The clear-pen LineTo and
  // the clear-brush FillRect add nothing, and Polyline records no brush.
  const std::vector<std::string> expected = {
      "Line 0,5-10,5 pen=#FF0000/2/dash",
      "Rectangle 0,0,10,10 pen=#000000/3/insideframe brush=clear",
      "FillRect 0,0,5,5 #0000FF",
      "Polygon 0,0 10,0 5,5 pen=#000000/3/insideframe brush=#0000FF",
      "Polyline 0,0 10,0 5,5 pen=#000000/3/insideframe",
      "Ellipse 0,0,7,7 pen=#000000/3/insideframe brush=#0000FF",
      "FrameRect 1,1,4,4 none",
      "FocusRect 2,2,8,8",
  };
  EXPECT_EQ(canvas.DrawLines(), expected);
}

TEST(Canvas, DeviceQueriesAndMapping) {
  struct Case { int bits, colors; };
  // 1, 4 and 8 bits give 2^bits colours; 24 and 32 bits report -1.
  for (const Case c : {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{24, -1}, Case{32, -1}}) {
    TFakeCanvas canvas;
    canvas.Bits = c.bits;
    EXPECT_EQ(canvas.NumColors(), c.colors) << c.bits;
    EXPECT_EQ(canvas.Monochrome(), c.bits == 1);
  }
  TFakeCanvas canvas;
  canvas.SetWindowOrg(0, 100);
  canvas.SetScale(2.5, 2);
  canvas.SetScale(0, 1);  // refused: nothing would be visible
  EXPECT_EQ(canvas.ScaleX(), 2.5);
  // Each accepted change records the origin with its scale; the refused SetScale records nothing.
  EXPECT_EQ(canvas.Lines, (std::vector<std::string>{"SetWindowOrg 0,100 scale=1/1", "SetWindowOrg 0,100 scale=2.5/2"}));
}

TEST(Bitmap, IdentityAndVersionFollowEveryChange) {
  TBitmap a;
  a.SetSize(2, 2, TPixelFormat::pf24bit);
  const TBitmap& ca = a;
  std::uint64_t v = a.Version();
  // A row taken through the const reference leaves the version as it was, while the write through
  // a non-const row below raises it.
  ca.Line32(0);  // reading changes nothing
  EXPECT_EQ(a.Version(), v);
  a.Line32(1)[0] = 0xFFFF0000u;
  EXPECT_GT(a.Version(), v);
  v = a.Version();
  a.SetPalette(std::make_shared<const TPalette>(TPalette(2)));
  EXPECT_GT(a.Version(), v);

  // A copy gets a new identity but the same pixels.
  TBitmap copy = a;
  EXPECT_NE(copy.Id(), a.Id());
  EXPECT_EQ(copy.PixelARGB(0, 1), 0xFFFF0000u);
  std::uint64_t id = a.Id();
  v = a.Version();
  TBitmap moved = std::move(a);
  EXPECT_EQ(moved.Id(), id);  // the pixels moved with their identity
  EXPECT_EQ(moved.Version(), v);
  // The moved-from bitmap is given a fresh identity.
  EXPECT_NE(a.Id(), id);
  v = copy.Version();
  copy = moved;  // same identity, new pixels
  EXPECT_GT(copy.Version(), v);
  v = copy.Version();
  // Clearing also counts as a change.
  copy.Clear();
  EXPECT_GT(copy.Version(), v);
}

}  // namespace
}  // namespace engine
