// Pictures in a document: fetching and sizing, the ALT box, drawing in a line, frames and
// focus, hover frames, images that arrive later, copies for printing.
#include <gtest/gtest.h>

#include <algorithm>

#include "images/ImageCodecs.h"
#include "images/TGIFImage.h"
#include "images/TMapItem.h"
#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/objects/DocumentTestSupport.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {
namespace {

using enum AlignmentType;
using enum Symb;
using test::Attributes;
using test::TAttr;

// The ALT font is Arial at 8 points: 11 pixels a character and a line on the fixed-advance font.
constexpr int AltChar = 11;

// Keeps, in their order, the recorded canvas lines that start with the prefix; rfind from position
// 0 can only match at the start, and an empty prefix keeps every line.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// ---- Pictures that cannot be obtained ----

struct TAltCase {
  const char* name;
  std::vector<TAttr> attrs;
  // The available width handed to DrawLogic; a percentage WIDTH is taken of it, so 50% of 300
  // gives 150.
  int available;
  int width, height;  // the box
  // The ImageKnown expected after layout; only the case with both sizes in pixels expects it set.
  bool known;
};

TEST(ImageSize, AnImageThatCannotBeLoadedBecomesAnAltBox) {
  // "Hello" is 5 characters, so the box is 5 * 11 + 26 = 81 wide and at least 24 high. Two ALT
  // lines size to the longer one, 14 characters. Three lines need 3 * 11 = 33 pixels of height. A
  // frame of 3 adds 3 on each side, so 40 x 30 becomes 46 x 36.
  const TAltCase cases[] = {
      {"ALT text", {{SrcSy, "no-such-picture.gif"}, {AltSy, "Hello"}}, 300, 5 * AltChar + 26, 24, false},
      {"ALT of two lines", {{AltSy, "Sales\r\nfigures of May"}}, 300, 14 * AltChar + 26, 24, false},
      {"ALT of three lines", {{AltSy, "a\nb\nc"}}, 300, AltChar + 26, 3 * AltChar, false},
      {"no ALT", {{SrcSy, "no-such-picture.gif"}}, 300, 24, 24, false},
      {"no SRC", {}, 300, 24, 24, false},
      {"both sizes", {{AltSy, "Hello"}, {WidthSy, "40"}, {HeightSy, "30"}}, 300, 40, 30, true},
      {"only the width: square like the stand-in", {{AltSy, "Hello"}, {WidthSy, "40"}}, 300, 40, 40, false},
      {"only the height", {{HeightSy, "10"}}, 300, 10, 10, false},
      {"half the available width", {{WidthSy, "50%"}}, 300, 150, 150, false},
      {"a frame of 3", {{WidthSy, "40"}, {HeightSy, "30"}, {BorderSy, "3"}}, 300, 46, 36, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTestDocument d;
    TFakeCanvas canvas;
    auto L = Attributes(c.attrs);
    TImageObj img(&d.Doc, 0, L.get());
    // The fifth argument is the available width and the sixth the available height. With no SRC
    // that can be fetched, layout falls back to the error picture.
    img.DrawLogic(&d.Doc, canvas, nullptr, c.available, 0);
    EXPECT_EQ(img.Image, ErrorBitmap());
    EXPECT_EQ(img.Mask, ErrorBitmapMask());
    EXPECT_EQ(img.Transparent, Transparency::LLCorner);
    // Missing stays false: the failure is final, so this picture is not waiting for a later
    // InsertImage.
    EXPECT_FALSE(img.Missing);
    EXPECT_EQ(img.ImageWidth, c.width);
    EXPECT_EQ(img.ImageHeight, c.height);
    EXPECT_EQ(img.ImageKnown, c.known);
    // The next layout works it out the same.
    img.DrawLogic(&d.Doc, canvas, nullptr, c.available, 0);
    // A second layout with the same width must give the same box, so nothing from the first pass
    // is added twice.
    EXPECT_EQ(img.ImageWidth, c.width);
    EXPECT_EQ(img.ImageHeight, c.height);
  }
}

// A picture in a link gets a one-pixel frame, unless BORDER=0 was given.
TEST(ImageSize, LinkFrame) {
  struct Case { const char* name; std::vector<TAttr> attrs; const char* url; int width, height, border; };
  // In a link the default frame is 1, so the 81 x 24 ALT box grows to 83 x 26. BORDER=4 adds 8 to
  // each side, giving 89 x 32. BORDER=0 keeps the bare box.
  const Case cases[] = {
      {"in a link", {{AltSy, "Hello"}}, "shop.html", 83, 26, 1},
      {"BORDER=0 in a link", {{AltSy, "Hello"}, {BorderSy, "0"}}, "shop.html", 81, 24, 0},
      {"BORDER=4 in a link", {{AltSy, "Hello"}, {BorderSy, "4"}}, "shop.html", 89, 32, 4},
      {"not in a link", {{AltSy, "Hello"}}, "", 81, 24, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTestDocument d;
    TFakeCanvas canvas;
    // Builds a run whose font is 20 high with a descent of 4 and the given URL; an empty URL
    // stands for a run outside any link.
    auto fo = test::Run(d, 20, 4, clBlack, c.url);
    auto L = Attributes(c.attrs);
    TImageObj img(&d.Doc, 0, L.get());
    img.DrawLogic(&d.Doc, canvas, fo.get(), 300, 0);
    EXPECT_EQ(img.BorderSize, c.border);
    EXPECT_EQ(img.ImageWidth, c.width);
    EXPECT_EQ(img.ImageHeight, c.height);
  }
}

TEST(ImageSize, ImagesSwitchedOffShowTheAltBoxAndFetchNothing) {
  test::TTestDocument d;
  d.Doc.ShowImages = false;
  TFakeCanvas canvas;
  auto L = Attributes({{SrcSy, "x.gif"}, {AltSy, "Hi"}});
  TImageObj img(&d.Doc, 0, L.get());
  img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
  // With images switched off no bitmap is set at all, not even the error picture. The box is still
  // sized from the ALT "Hi": 2 * 11 + 26 = 48.
  EXPECT_EQ(img.Image, nullptr);
  EXPECT_EQ(img.ImageWidth, 2 * AltChar + 26);
  EXPECT_EQ(img.ImageHeight, 24);
  EXPECT_FALSE(img.ImageKnown);
}

// ---- Pictures that arrived ----

struct TSizeCase {
  const char* name;
  std::vector<TAttr> attrs;
  // The picture area, which is the stretched picture without frame.
  int objW, objH;
  // The whole box: the picture area plus the frame on each side.
  int boxW, boxH;
  bool known;
};

// A 40 x 20 picture laid out in 200 x 100 of space.
TEST(ImageSize, FromTheRequestAndTheImage) {
  // The picture is 40 x 20 in 200 x 100. WIDTH=80 doubles the height to 40, and HEIGHT=10 halves
  // the width to 20. A width of 0 takes the height to 0 in proportion. 50% of 200 is 100, with 50
  // in proportion. With a frame of 2 the area is 98 x 49 and the box 98 + 4 by 49 + 4. 25% of 200
  // and 50% of 100 both give 50. Every percentage case leaves ImageKnown false.
  const TSizeCase cases[] = {
      {"natural size", {}, 40, 20, 40, 20, true},
      {"only the width keeps the proportions", {{WidthSy, "80"}}, 80, 40, 80, 40, true},
      {"only the height", {{HeightSy, "10"}}, 20, 10, 20, 10, true},
      {"both", {{WidthSy, "7"}, {HeightSy, "9"}}, 7, 9, 7, 9, true},
      {"a width of 0", {{WidthSy, "0"}}, 0, 0, 0, 0, true},
      {"half the width", {{WidthSy, "50%"}}, 100, 50, 100, 50, false},
      {"half the width less the frame", {{WidthSy, "50%"}, {BorderSy, "2"}}, 98, 49, 102, 53, false},
      {"half the height", {{HeightSy, "50%"}}, 100, 50, 100, 50, false},
      {"percent width, pixel height", {{WidthSy, "50%"}, {HeightSy, "20"}}, 100, 20, 100, 20, false},
      {"both percentages", {{WidthSy, "25%"}, {HeightSy, "50%"}}, 50, 50, 50, 50, false},
      {"a width of 150% is ignored", {{WidthSy, "150%"}}, 40, 20, 40, 20, true},
      // Sizes beyond any page are cut, so that box, frame and spacing still add up.
      {"a width beyond any page", {{WidthSy, "2147483647"}, {BorderSy, "10"}}, MaxObjectLength - 20,
       MaxObjectLength - 20, MaxObjectLength, MaxObjectLength, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTestDocument d;
    TFakeCanvas canvas;
    auto bmp = test::Picture(40, 20);
    auto L = Attributes(c.attrs);
    TImageObj img(&d.Doc, 0, L.get());
    // Setting Image directly skips the fetch; DrawLogic then measures this bitmap.
    img.Image = bmp.get();
    img.DrawLogic(&d.Doc, canvas, nullptr, 200, 100);
    EXPECT_EQ(img.ObjWidth, c.objW);
    EXPECT_EQ(img.ObjHeight, c.objH);
    EXPECT_EQ(img.ImageWidth, c.boxW);
    EXPECT_EQ(img.ImageHeight, c.boxH);
    EXPECT_EQ(img.ImageKnown, c.known);
  }
}

TEST(ImageSize, PercentagesFollowEveryLayoutAndSettledSizesStay) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  auto bmp = test::Picture(40, 20);
  auto pctL = Attributes({{WidthSy, "50%"}});
  TImageObj pct(&d.Doc, 0, pctL.get());
  pct.Image = bmp.get();
  // No attributes at all, so this picture takes the picture's natural 40 x 20.
  TImageObj natural(&d.Doc, 1, nullptr);
  natural.Image = bmp.get();
  struct Case { int available; int pctW, pctH; };
  // The 50% picture follows each available width: 200 gives 100 x 50, 80 gives 40 x 20 and 0 gives
  // 0 x 0. The natural one stays 40 x 20 throughout.
  for (const Case& c : {Case{200, 100, 50}, Case{80, 40, 20}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.available);
    pct.DrawLogic(&d.Doc, canvas, nullptr, c.available, 0);
    natural.DrawLogic(&d.Doc, canvas, nullptr, c.available, 0);
    EXPECT_EQ(pct.ImageWidth, c.pctW);
    EXPECT_EQ(pct.ImageHeight, c.pctH);
    EXPECT_EQ(natural.ImageWidth, 40);
    EXPECT_EQ(natural.ImageHeight, 20);
  }
  // A settled size is not worked out again: a changed request is not seen.
  natural.SpecWidth = 10;
  // The natural picture settled at 40 on its first layout, so the new SpecWidth of 10 has no
  // effect here.
  natural.DrawLogic(&d.Doc, canvas, nullptr, 200, 0);
  EXPECT_EQ(natural.ImageWidth, 40);
}

TEST(ImageSize, AnimatedAndPngImagesMeasureThemselves) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  bool single = true;
  auto gif = TGIFImage::CreateAGifFromStream(d.Context, single, test::FramesGif(3));
  ASSERT_TRUE(gif);
  // A PNG-style image made from a 6 x 5 32-bit bitmap, next to a decoded three-frame GIF whose
  // frames are 2 x 2.
  TgpImage png(*test::Picture(6, 5, TPixelFormat::pf32bit));
  struct Case { const char* name; TGraphic* image; int w, h; };
  for (const Case& c : {Case{"gif", gif.get(), 2, 2}, Case{"png", &png, 6, 5}}) {
    SCOPED_TRACE(c.name);
    TImageObj img(&d.Doc, 0, nullptr);
    img.Image = c.image;
    // Neither kind is a plain bitmap, yet DrawLogic must read the natural size from the image
    // itself.
    img.DrawLogic(&d.Doc, canvas, nullptr, 100, 0);
    EXPECT_EQ(img.ImageWidth, c.w);
    EXPECT_EQ(img.ImageHeight, c.h);
  }
}

// ---- Drawing in a line ----

struct TAlignCase {
  const char* name;
  std::vector<TAttr> attrs;
  const char* dest;  // where the picture lands on the canvas
  int drawYY;        // document Y of the picture area
  AlignmentType styled = ANone;  // an alignment from the style, when not ANone
};

// A 40 x 20 picture with VSPACE=2 at X 5 in a line whose top is at 100 and baseline at 130
// (document), scrolled by 10; the run's font is 20 high with a descent of 4.
TEST(ImageDraw, VerticalPlaceByAlignment) {
  // Canvas Y is document Y less the scroll of 10. Top puts the area VSPACE below the line top: 100
  // + 2 = 102, or 92 on the canvas. Bottom ends it VSPACE above the baseline: 130 - 2 - 20 = 108.
  // Floats are placed like top. With a frame of 1 the 22-high box sits in the same place, so the
  // area starts one pixel lower and one pixel to the right.
  const TAlignCase cases[] = {
      {"top", {{AlignSy, "top"}}, "5,92,45,112", 102},
      {"bottom", {}, "5,98,45,118", 108},
      {"baseline (style)", {}, "5,98,45,118", 108, ABaseline},
      // 120 + 4 - 20 div 2 - (20 - 2 + 2) div 2
      {"middle", {{AlignSy, "middle"}}, "5,104,45,124", 114},
      {"left float", {{AlignSy, "left"}}, "5,92,45,112", 102},
      {"right float", {{AlignSy, "right"}}, "5,92,45,112", 102},
      // The frame is part of the box: the picture area starts one pixel in.
      {"bottom with a frame", {{BorderSy, "1"}}, "6,97,46,117", 107},
      {"top with a frame", {{AlignSy, "top"}, {BorderSy, "1"}}, "6,93,46,113", 103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTestDocument d;
    // Scrolls by 10, so every canvas Y below is 10 less than the DrawYY expected.
    d.Doc.YOff = 10;
    TFakeCanvas canvas;
    auto fo = test::Run(d, 20, 4, clBlack);
    auto bmp = test::Picture(40, 20);
    auto attrs = c.attrs;
    // Every case gets VSPACE=2 as well as its own attributes.
    attrs.push_back({VSpaceSy, "2"});
    auto L = Attributes(attrs);
    TImageObj img(&d.Doc, 0, L.get());
    // Setting ObjAlign after construction gives the style's alignment; baseline lands where bottom
    // does.
    if (c.styled != ANone) img.ObjAlign = c.styled;
    img.Image = bmp.get();
    img.DrawLogic(&d.Doc, canvas, fo.get(), 300, 0);
    // Draws at X 5 in the line whose top is 100 and baseline 130, in document coordinates.
    img.Draw(canvas, 5, 100, 130, fo.get());
    auto draws = Matching(canvas.Lines, "StretchDraw ");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], std::string("StretchDraw ") + c.dest + " from 0,0,40,20 of 40x20 pf24bit");
    // DrawYY and GetYPosition keep the unscrolled document Y, here 10 more than the canvas top.
    EXPECT_EQ(img.DrawYY, c.drawYY);
    EXPECT_EQ(img.GetYPosition(), c.drawYY);
  }
}

// The ALT box of a picture that cannot be loaded: the error picture 4 pixels in, the text
// beside it, a sunken frame around.
TEST(ImageDraw, AltBoxOnTheRecordingCanvas) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  auto fo = test::Run(d, 20, 4, RGB(0x20, 0x40, 0x60));
  auto L = Attributes({{SrcSy, "gone.png"}, {AltSy, "Hello"}});
  TImageObj img(&d.Doc, 0, L.get());
  img.DrawLogic(&d.Doc, canvas, fo.get(), 300, 0);
  ASSERT_EQ(img.ImageWidth, 81);
  ASSERT_EQ(img.ImageHeight, 24);
  // Clears the lines from layout so that only what Draw puts out is checked.
  canvas.Lines.clear();
  // Line top 40, baseline 70: the box (bottom-aligned) spans 46..70.
  img.Draw(canvas, 10, 40, 70, fo.get());
  auto lines = canvas.DrawLines();
  ASSERT_GE(lines.size(), 2u);
  // The 16 x 16 error picture starts 4 pixels in from the box at 10, 46, drawn through its mask.
  EXPECT_EQ(lines[0], "StretchDrawMasked 14,50,30,66 from 0,0,16,16 of 16x16 pf24bit mask 16x16");
  // The text from X + 24, top aligned at 50: baseline 50 + 9.
  EXPECT_EQ(lines[1], "TextOut 34,59 \"Hello\" w=55 font=Arial/-11 color=#204060 bk=transparent clip=34,50,89,69");
  // For an ALT box without a frame, DrawXX and DrawYY are the box's own top left corner.
  EXPECT_EQ(img.DrawXX, 10);
  EXPECT_EQ(img.DrawYY, 46);
}

// An ALT box under 24 pixels shows no picture, only the text and the frame.
TEST(ImageDraw, SmallAltBoxHasNoPicture) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  // A 20-pixel width is under 24, so the box has no room for the 16-pixel picture plus its margin.
  auto L = Attributes({{AltSy, "x"}, {WidthSy, "20"}, {HeightSy, "40"}});
  TImageObj img(&d.Doc, 0, L.get());
  img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
  canvas.Lines.clear();
  // Draws at the top of a line whose baseline is 50; the box is 40 high.
  img.Draw(canvas, 0, 0, 50, nullptr);
  EXPECT_TRUE(Matching(canvas.Lines, "StretchDraw").empty());
}

// A picture in a link: a frame in the link's colour, the pen given back afterwards; the focus
// rectangle while the link has the keyboard focus.
TEST(ImageDraw, LinkFrameAndFocus) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  // Sets a pen that differs from the frame pen in colour, width and style, so that restoring it
  // afterwards can be checked.
  canvas.SetPen(TPen{RGB(1, 2, 3), 2, TPenStyle::psDash});
  auto fo = test::Run(d, 20, 4, RGB(0, 0, 0xFF), "shop.html");
  auto bmp = test::Picture(40, 20);
  TImageObj img(&d.Doc, 0, nullptr);
  img.Image = bmp.get();
  img.DrawLogic(&d.Doc, canvas, fo.get(), 300, 0);
  // The link frame of 1 adds 2 to each side of the 40 x 20 picture.
  ASSERT_EQ(img.ImageWidth, 42);
  ASSERT_EQ(img.ImageHeight, 22);
  canvas.Lines.clear();
  img.Draw(canvas, 10, 50, 80, fo.get());
  // The box spans 58..80; the picture sits inside the frame.
  const std::vector<std::string> expected = {
      "StretchDraw 11,59,51,79 from 0,0,40,20 of 40x20 pf24bit",
      "Rectangle 10,58,52,80 pen=#0000FF/1/insideframe brush=clear",
  };
  EXPECT_EQ(canvas.DrawLines(), expected);
  // Draw leaves the canvas pen as it found it, even though it drew the frame in the link's colour.
  EXPECT_EQ(canvas.Pen(), (TPen{RGB(1, 2, 3), 2, TPenStyle::psDash}));
  // With a frame, DrawXX and DrawYY give the picture area one pixel inside the box at 10, 58.
  EXPECT_EQ(img.DrawXX, 11);
  EXPECT_EQ(img.DrawYY, 59);

  // Marking the run active puts a focus rectangle around the whole box.
  fo->Active = true;
  canvas.Lines.clear();
  img.Draw(canvas, 10, 50, 80, fo.get());
  auto focus = Matching(canvas.Lines, "FocusRect");
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0], "FocusRect 10,58,52,80");
}

TEST(ImageDraw, PrintCopyReportsLinkRectanglesInsteadOfFocus) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  auto fo = test::Run(d, 20, 4, clBlack, "page2.html");
  // The link's target is set to "main" so that it shows up in the reported line.
  fo->UrlTarget.Edit().Target = "main";
  auto bmp = test::Picture(40, 20);
  TImageObj original(&d.Doc, 0, nullptr);
  original.Image = bmp.get();
  original.DrawLogic(&d.Doc, canvas, fo.get(), 300, 0);

  test::TTestDocument printing;
  printing.Doc.IsCopy = true;
  // LinkPage is the page number the copy reports with each link it draws.
  printing.Doc.LinkPage = 3;
  std::vector<std::string> reported;
  printing.Doc.LinkDrawnEvent = [&](int page, const std::string& url, const std::string& target, const TRect& r) {
    reported.push_back(std::to_string(page) + " " + url + " " + target + " " + RectText(r));
  };
  // The copy belongs to the printing document and shares the original's bitmap rather than
  // fetching again.
  auto copy = original.CreateCopy(&printing.Doc);
  auto& img = static_cast<TImageObj&>(*copy);
  EXPECT_EQ(img.Image, bmp.get());
  img.DrawLogic(&printing.Doc, canvas, fo.get(), 300, 0);
  canvas.Lines.clear();
  img.Draw(canvas, 10, 50, 80, fo.get());
  // A print copy draws no focus rectangle. Instead it reports the link's box, 10,58,52,80, through
  // LinkDrawnEvent on page 3.
  EXPECT_TRUE(Matching(canvas.Lines, "FocusRect").empty());
  EXPECT_EQ(reported, std::vector<std::string>{"3 page2.html main 10,58,52,80"});
  // Printing copies the bitmap through the printer path.
  EXPECT_EQ(Matching(canvas.Lines, "StretchDraw ")[0], "StretchDraw 11,59,51,79 from 0,0,40,20 of 40x20 pf24bit");
}

// ---- Putting the picture on the canvas ----

TEST(ImageDraw, EachKindOfImageGoesItsWay) {
  test::TTestDocument d;
  auto plain = test::Picture(8, 4);
  auto mask = test::Picture(8, 4, TPixelFormat::pf1bit);
  TgpImage png(*test::Picture(8, 4, TPixelFormat::pf32bit));
  struct Case { const char* name; TGraphic* image; TBitmap* mask; Transparency tr; const char* line; };
  const Case cases[] = {
      {"opaque bitmap stretched", plain.get(), nullptr, Transparency::NotTransp,
       "StretchDraw 3,4,19,12 from 0,0,8,4 of 8x4 pf24bit"},
      {"masked bitmap", plain.get(), mask.get(), Transparency::TGif,
       "StretchDrawMasked 3,4,19,12 from 0,0,8,4 of 8x4 pf24bit mask 8x4"},
      {"a mask without transparency is not used", plain.get(), mask.get(), Transparency::NotTransp,
       "StretchDraw 3,4,19,12 from 0,0,8,4 of 8x4 pf24bit"},
      {"png blended", &png, nullptr, Transparency::NotTransp, "StretchDraw 3,4,19,12 from 0,0,8,4 of 8x4 pf32bit"},
      {"error picture at its own size", ErrorBitmap(), ErrorBitmapMask(), Transparency::NotTransp,
       "StretchDrawMasked 3,4,19,20 from 0,0,16,16 of 16x16 pf24bit mask 16x16"},
      {"stand-in at its own size", DefBitmap(), nullptr, Transparency::NotTransp,
       "StretchDraw 3,4,19,20 from 0,0,16,16 of 16x16 pf24bit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas canvas;
    TImageObj img(&d.Doc, 0, nullptr);
    // The area is 16 x 8 at 3, 4, so stretched pictures land on 3,4,19,12.
    img.ObjWidth = 16;
    img.ObjHeight = 8;
    // The mask is used only when Transparent is something other than NotTransp, as the third case
    // shows.
    img.Transparent = c.tr;
    // DoDraw takes the image and mask to use, not the object's own Image and Mask.
    img.DoDraw(canvas, 3, 4, c.image, c.mask);
    EXPECT_EQ(canvas.DrawLines(), std::vector<std::string>{c.line});
  }
}

TEST(ImageDraw, NothingTransparentOnAOneBitDevice) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  // A one-bit canvas: the transparent draw puts out no line at all.
  canvas.Bits = 1;
  auto plain = test::Picture(8, 4);
  auto mask = test::Picture(8, 4, TPixelFormat::pf1bit);
  TImageObj img(&d.Doc, 0, nullptr);
  img.ObjWidth = 8;
  img.ObjHeight = 4;
  img.Transparent = Transparency::TGif;
  img.DoDraw(canvas, 0, 0, plain.get(), mask.get());
  EXPECT_TRUE(canvas.DrawLines().empty());
}

// ---- Client-side maps ----

TEST(ImageMap, FoundByNameAfterUpperCasing) {
  struct Case { const char* name; const char* usemap; const char16_t* mapName; bool found; };
  const Case cases[] = {
      {"with #", "#nav", u"NAV", true},
      {"without #", "Nav", u"NAV", true},
      {"other name", "#menu", u"NAV", false},
      {"map names are compared exactly", "#nav", u"nav", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTestDocument d;
    auto map = std::make_unique<TMapItem>();
    map->MapName = c.mapName;
    TAreaAttributes left;
    left.HREF = u"left.html";
    left.COORDS = u"0,0,9,19";
    left.TITLE = u"Left";
    map->AddArea(left);
    TAreaAttributes right;
    right.HREF = u"right.html";
    right.COORDS = u"10,0,19,19";
    map->AddArea(right);
    d.Doc.MapList.push_back(std::move(map));

    TImageObjList list;
    auto L = Attributes({{UseMapSy, c.usemap}});
    auto img = std::make_unique<TImageObj>(&d.Doc, 4, L.get());
    // The picture's box is 20 x 20 at 100, 200 in the document; the left area covers X 0..9 and
    // the right area 10..19.
    img->DrawXX = 100;
    img->DrawYY = 200;
    img->ImageWidth = 20;
    img->ImageHeight = 20;
    list.Add(std::move(img));

    int ix = 0, iy = 0, posn = 0;
    bool isMap = false, found = false;
    TMapItem* item = nullptr;
    TImageObj* hit = nullptr;
    // The point 115, 205 is inside the box, so PtInImage succeeds even when no map is found. The
    // point within the picture, 15, 5, lands in the right area, and 5, 5 in the left one.
    ASSERT_TRUE(list.PtInImage(115, 205, ix, iy, posn, isMap, found, item, hit));
    EXPECT_EQ(found, c.found);
    if (!c.found) continue;
    ASSERT_EQ(item, d.Doc.MapList[0].get());
    std::u16string url, target, title;
    ASSERT_TRUE(item->GetURL(ix, iy, url, target, title));
    EXPECT_EQ(url, u"right.html");
    ASSERT_TRUE(item->GetURL(ix - 10, iy, url, target, title));
    EXPECT_EQ(url, u"left.html");
    EXPECT_EQ(title, u"Left");
  }
}

// ---- Hover frames and animation ----

bool InGifList(const TSectionList& doc, TGraphic* g) {
  // Whether the document's animation list holds this image.
  return std::find(doc.AGifList.begin(), doc.AGifList.end(), g) != doc.AGifList.end();
}

TEST(ImageHover, ThreeFramesShowUpDownAndNormal) {
  test::TTestDocument d;
  auto L = Attributes({{ActiveSy, ""}});
  TImageObj img(&d.Doc, 0, L.get());
  // Installs a GIF decoded from three frames. Because the picture is ACTIVE, it neither animates
  // nor joins the animation list.
  img.ReplaceImage(test::FramesGif(3));
  auto* gif = dynamic_cast<TGIFImage*>(img.Image);
  ASSERT_TRUE(gif);
  EXPECT_FALSE(gif->Animate());
  EXPECT_FALSE(InGifList(d.Doc, gif));
  struct Step { HoverType state; int frame; };
  // With three frames, hovering up shows frame 2, pressed shows frame 3, and leaving goes back to
  // frame 1.
  const Step steps[] = {{HoverType::hvOverUp, 2}, {HoverType::hvOverDown, 3}, {HoverType::hvOverUp, 2},
                        {HoverType::hvOff, 1}};
  // Each change of hover state repaints the whole view exactly once.
  int repaints = d.Host.InvalidateAllCount;
  for (const Step& s : steps) {
    img.SetHover(s.state);
    EXPECT_EQ(gif->CurrentFrame(), s.frame);
    EXPECT_EQ(img.FHover, s.state);
    EXPECT_EQ(d.Host.InvalidateAllCount, ++repaints);
  }
  img.SetHover(HoverType::hvOff);  // no change: no repaint
  EXPECT_EQ(d.Host.InvalidateAllCount, repaints);
}

TEST(ImageHover, TwoFramesShowTheSecondForBothStates) {
  test::TTestDocument d;
  auto L = Attributes({{ActiveSy, ""}});
  TImageObj img(&d.Doc, 0, L.get());
  img.ReplaceImage(test::FramesGif(2));
  auto* gif = dynamic_cast<TGIFImage*>(img.Image);
  ASSERT_TRUE(gif);
  img.SetHover(HoverType::hvOverDown);
  // With only two frames, both hover states show frame 2.
  EXPECT_EQ(gif->CurrentFrame(), 2);
  img.SetHover(HoverType::hvOverUp);
  EXPECT_EQ(gif->CurrentFrame(), 2);
}

TEST(ImageHover, LongerGifsAnimateOnlyWhileHovered) {
  test::TTestDocument d;
  auto L = Attributes({{ActiveSy, ""}});
  TImageObj img(&d.Doc, 0, L.get());
  img.ReplaceImage(test::FramesGif(5));
  auto* gif = dynamic_cast<TGIFImage*>(img.Image);
  ASSERT_TRUE(gif);
  EXPECT_FALSE(gif->Animate());
  img.SetHover(HoverType::hvOverUp);
  // Five or more frames animate while hovered, and the GIF is put in the document's animation
  // list.
  EXPECT_TRUE(gif->Animate());
  EXPECT_TRUE(InGifList(d.Doc, gif));
  img.SetHover(HoverType::hvOverDown);  // still animating, listed once
  // A second hover state must not add the GIF to the list again.
  EXPECT_EQ(std::count(d.Doc.AGifList.begin(), d.Doc.AGifList.end(), gif), 1);
  img.SetHover(HoverType::hvOff);
  EXPECT_FALSE(gif->Animate());
  EXPECT_FALSE(InGifList(d.Doc, gif));
}

TEST(ImageHover, OnlyActivePicturesAndOnlyGifs) {
  test::TTestDocument d;
  TImageObj plainGif(&d.Doc, 0, nullptr);
  plainGif.ReplaceImage(test::FramesGif(3));
  auto* gif = dynamic_cast<TGIFImage*>(plainGif.Image);
  ASSERT_TRUE(gif);
  EXPECT_TRUE(InGifList(d.Doc, gif));  // an ordinary animated picture animates at once
  plainGif.SetHover(HoverType::hvOverUp);
  // A picture without ACTIVE ignores hovering: the frame stays 1 and FHover stays off.
  EXPECT_EQ(gif->CurrentFrame(), 1);
  EXPECT_EQ(plainGif.FHover, HoverType::hvOff);

  auto L = Attributes({{ActiveSy, ""}});
  TImageObj activeBitmap(&d.Doc, 0, L.get());
  auto bmp = test::Picture(4, 4);
  activeBitmap.Image = bmp.get();
  // An ACTIVE picture whose image is a plain bitmap has no frames to show, so its hover state
  // stays off.
  activeBitmap.SetHover(HoverType::hvOverUp);
  EXPECT_EQ(activeBitmap.FHover, HoverType::hvOff);
}

// ---- Images that arrive later ----

TEST(ImageLater, InsertImageFillsAWaitingPicture) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  auto L = Attributes({{SrcSy, "late.gif"}, {AltSy, "Hello"}});
  TImageObj img(&d.Doc, 0, L.get());
  img.Missing = true;  // the program answered "wait"
  img.Image = DefBitmap();
  img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
  EXPECT_EQ(img.ImageWidth, 81);  // the ALT box while waiting

  auto bmp = test::Picture(30, 10);
  TBitmap* image = bmp.get();
  // The cache key is upper case; adding the entry leaves it with one use.
  d.Cache.AddObject(u"LATE.GIF", std::make_unique<TBitmapItem>(std::move(bmp), nullptr, Transparency::NotTransp));
  ASSERT_EQ(d.Cache.Objects(0).UsageCount, 1);

  // A key other than the picture's own is refused and leaves the picture waiting.
  EXPECT_FALSE(img.InsertImage(u"OTHER.GIF", image, nullptr));
  EXPECT_TRUE(img.InsertImage(u"LATE.GIF", image, nullptr));
  EXPECT_FALSE(img.Missing);
  EXPECT_EQ(img.Image, image);
  EXPECT_FALSE(img.InsertImage(u"LATE.GIF", image, nullptr));  // no longer waiting

  img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
  // Now the real picture is measured at its natural 30 x 10 in place of the 81-wide ALT box.
  EXPECT_EQ(img.ImageWidth, 30);
  EXPECT_EQ(img.ImageHeight, 10);
}

// The request that delivers a late image takes one use of the cache entry for each waiting
// picture; each picture gives its use back when it goes or shows another image.
TEST(ImageLater, PicturesGiveBackTheirUseOfTheCacheEntry) {
  test::TTestDocument d;
  auto bmp = test::Picture(30, 10);
  TBitmap* image = bmp.get();
  d.Cache.AddObject(u"LATE.GIF", std::make_unique<TBitmapItem>(std::move(bmp), nullptr, Transparency::NotTransp));
  d.Cache.GetImage(0);  // two requests: two pictures waited
  ASSERT_EQ(d.Cache.Objects(0).UsageCount, 2);
  // The SRC has a leading space and is in lower case, yet InsertImage still accepts the key
  // "LATE.GIF" for both pictures.
  auto L = Attributes({{SrcSy, " late.gif"}});
  auto first = std::make_unique<TImageObj>(&d.Doc, 0, L.get());
  TImageObj second(&d.Doc, 1, L.get());
  for (TImageObj* p : {first.get(), &second}) {
    p->Missing = true;
    ASSERT_TRUE(p->InsertImage(u"LATE.GIF", image, nullptr));
  }
  // Destroying the first picture gives back one use.
  first.reset();
  EXPECT_EQ(d.Cache.Objects(0).UsageCount, 1);
  // Replacing the second picture's image gives back the last use.
  second.ReplaceImage(test::FramesGif(1));
  EXPECT_EQ(d.Cache.Objects(0).UsageCount, 0);
}

TEST(ImageLater, ANullImageShowsTheErrorPictureAndGifsAreCopied) {
  test::TTestDocument d;
  auto L = Attributes({{SrcSy, "a.gif"}});
  TImageObj failed(&d.Doc, 0, L.get());
  failed.Missing = true;
  // A null image ends the wait, and the picture shows the error picture and its mask.
  EXPECT_TRUE(failed.InsertImage(u"A.GIF", nullptr, nullptr));
  EXPECT_EQ(failed.Image, ErrorBitmap());
  EXPECT_EQ(failed.Mask, ErrorBitmapMask());

  bool single = true;
  auto gif = TGIFImage::CreateAGifFromStream(d.Context, single, test::FramesGif(3));
  ASSERT_TRUE(gif);
  TImageObj first(&d.Doc, 0, L.get()), second(&d.Doc, 1, L.get());
  for (TImageObj* p : {&first, &second}) {
    p->Missing = true;
    EXPECT_TRUE(p->InsertImage(u"A.GIF", gif.get(), nullptr));
    // Each waiting picture gets its own copy of the GIF, which goes into the animation list by
    // itself, so the two can run on separate frames.
    EXPECT_NE(p->Image, gif.get());  // each animates on its own
    EXPECT_TRUE(InGifList(d.Doc, p->Image));
  }
  EXPECT_NE(first.Image, second.Image);
}

TEST(ImageLater, ReplaceImageDecodesAndReportsWhetherTheBoxMayChange) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  std::string png;
  ASSERT_TRUE(EncodePng(*test::Picture(12, 6, TPixelFormat::pf32bit), nullptr, png));
  struct Case { const char* name; std::vector<TAttr> attrs; std::string bytes; bool mayChange; int w, h; };
  const Case cases[] = {
      {"png at its size", {}, png, true, 12, 6},
      {"png at a given size", {{WidthSy, "24"}, {HeightSy, "24"}}, png, false, 24, 24},
      {"gif", {}, test::FramesGif(2), true, 2, 2},
      {"undecodable bytes: the error picture", {{AltSy, "Hello"}}, "not an image at all, really", true, 81, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = Attributes(c.attrs);
    TImageObj img(&d.Doc, 0, L.get());
    auto bmp = test::Picture(40, 20);
    img.Image = bmp.get();
    // The first layout measures the 40 x 20 bitmap, so the second layout shows what the
    // replacement changed.
    img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
    EXPECT_EQ(img.ReplaceImage(c.bytes), c.mayChange);
    img.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
    EXPECT_EQ(img.ImageWidth, c.w);
    EXPECT_EQ(img.ImageHeight, c.h);
  }
  test::TTestDocument printing;
  printing.Doc.IsCopy = true;
  TImageObj copy(&printing.Doc, 0, nullptr);
  // A print copy does not take a new image; ReplaceImage returns false.
  EXPECT_FALSE(copy.ReplaceImage(png));
}

// ---- Copying ----

TEST(ImageCopy, GetBitmapGivesAPlainBitmapOfThePicture) {
  test::TTestDocument d;
  TImageObj failed(&d.Doc, 0, nullptr);
  failed.Image = ErrorBitmap();
  // The error picture has no plain bitmap to give.
  EXPECT_EQ(failed.GetBitmap(), nullptr);

  auto bmp = test::Picture(5, 3);
  TImageObj plain(&d.Doc, 0, nullptr);
  plain.Image = bmp.get();
  TBitmap* copy = plain.GetBitmap();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, bmp.get());
  EXPECT_EQ(copy->Width(), 5);
  // The bitmap is made on the first call and then handed back on each later call.
  EXPECT_EQ(plain.GetBitmap(), copy);  // made once

  TImageObj animated(&d.Doc, 0, nullptr);
  animated.ReplaceImage(test::FramesGif(3));
  auto* gif = dynamic_cast<TGIFImage*>(animated.Image);
  ASSERT_TRUE(gif);
  // The bitmap is taken from the GIF's current frame, not from its first.
  gif->SetCurrentFrame(2);
  TBitmap* frame = animated.GetBitmap();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Width(), 2);
  EXPECT_EQ(frame->PixelColor(0, 0), RGB(0, 0, 0xFF));  // frame 2 is blue
}

// A print copy shares the original's images and gives back no use of the cache.
TEST(ImageCopy, PrintCopiesShareImagesAndReleaseNothing) {
  test::TTestDocument d;
  auto bmp = test::Picture(30, 10);
  TBitmap* image = bmp.get();
  d.Cache.AddObject(u"A.PNG", std::make_unique<TBitmapItem>(std::move(bmp), nullptr, Transparency::NotTransp));
  // WIDTH=60 with ISMAP, to check that the requested size and the server-map flag carry over to
  // the copy.
  auto L = Attributes({{SrcSy, "a.png"}, {WidthSy, "60"}, {IsMapSy, ""}});
  TImageObj original(&d.Doc, 5, L.get());
  original.Missing = true;
  ASSERT_TRUE(original.InsertImage(u"A.PNG", image, nullptr));
  test::TTestDocument printing;
  printing.Doc.IsCopy = true;
  {
    auto copy = original.CreateCopy(&printing.Doc);
    auto& c = static_cast<TImageObj&>(*copy);
    EXPECT_EQ(c.Image, image);
    EXPECT_EQ(c.Pos, 5);
    EXPECT_EQ(c.SpecWidth, 60);
    EXPECT_TRUE(c.IsMap);
    EXPECT_EQ(c.ParentSectionList, &printing.Doc);
    TFakeCanvas canvas;
    c.DrawLogic(&printing.Doc, canvas, nullptr, 300, 0);
    EXPECT_EQ(c.ImageWidth, 60);
    // The height follows the 30 x 10 picture in proportion: 60 wide gives 20 high.
    EXPECT_EQ(c.ImageHeight, 20);
  }
  // Destroying the copy gave back nothing; the only remaining use is the original's.
  EXPECT_EQ(d.Cache.Objects(0).UsageCount, 1);
}

// Printing draws an animated picture's first frame as a plain bitmap.
TEST(ImageCopy, PrintedGifIsItsFirstFrame) {
  test::TTestDocument d;
  TImageObj original(&d.Doc, 0, nullptr);
  original.ReplaceImage(test::FramesGif(3));
  test::TTestDocument printing;
  printing.Doc.IsCopy = true;
  auto copy = original.CreateCopy(&printing.Doc);
  auto& c = static_cast<TImageObj&>(*copy);
  TFakeCanvas canvas;
  c.DrawLogic(&printing.Doc, canvas, nullptr, 300, 0);
  canvas.Lines.clear();
  c.Draw(canvas, 10, 0, 20, nullptr);
  // The 2 x 2 first frame stands on the baseline at 20, so it spans 18..20 at X 10..12.
  EXPECT_EQ(canvas.DrawLines(), std::vector<std::string>{"StretchDraw 10,18,12,20 from 0,0,2,2 of 2x2 pf24bit"});
}

// An image input learns where the mouse is over its picture.
TEST(ImageInput, ThePictureTellsTheControlThePoint) {
  // A form control that records every point it is told, in place of doing anything with it.
  struct TImageInput : TFormControlObj {
    using TFormControlObj::TFormControlObj;
    void SetImagePoint(int X, int Y) override { Points.push_back({X, Y}); }
    std::vector<TPoint> Points;
  };
  test::TTestDocument d;
  TImageInput input(&d.Doc, 0);
  TImageObj img(&d.Doc, 0, nullptr);
  // With no form control set, MouseAt has no one to tell, and nothing is recorded.
  img.MouseAt(3, 4);  // no control yet: nothing to tell
  img.MyFormControl = &input;
  img.MouseAt(5, 6);
  EXPECT_EQ(input.Points, std::vector<TPoint>{(TPoint{5, 6})});
}

}  // namespace
}  // namespace engine
