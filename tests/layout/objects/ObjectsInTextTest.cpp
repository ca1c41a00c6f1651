// Pictures made from their tags in text sections, laid out and painted with the text: floats
// the text flows beside, pictures aligned in lines of different heights, sizes from WIDTH only,
// ALT boxes of pictures that cannot be loaded, and the hit test through the section's GetURL.
// The fixed-advance font: 16 pixels a character and a line, ascent 13, descent 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "images/TMapItem.h"
#include "images/TStringBitmapList.h"
#include "layout/objects/DocumentTestSupport.h"
#include "layout/objects/ObjectsTestSupport.h"
#include "layout/text/TextFixture.h"
#include "reader/Symb.h"

namespace engine {
namespace {

using enum AlignmentType;
using enum Symb;
using test::TAttr;
using Log = std::vector<std::string>;

// A piece of a paragraph: text, or a picture with its tag's attributes.
struct TPiece {
  std::u16string_view Text;
  std::vector<TAttr> Picture;
};
TPiece Text(std::u16string_view t) { return TPiece{t, {}}; }
TPiece Pic(std::vector<TAttr> attrs) { return TPiece{u"", std::move(attrs)}; }

class ObjectsInText : public TTextFixture, public ::testing::Test {
 protected:
  // The program answers an image request for "WxH.bmp" with a plain bitmap of that size; any
  // other name cannot be had.
  ObjectsInText() {
    Doc.BitmapList = &Cache;
    Doc.GetBitmap = [this](const std::u16string& src, std::unique_ptr<TBitmap>& bitmap, TColor&) {
      Requests.push_back(src);
      std::string name(src.begin(), src.end());
      int w = 0, h = 0;
      char rest[8] = {};
      if (std::sscanf(name.c_str(), "%dx%d.%7s", &w, &h, rest) == 3 && std::string(rest) == "bmp")
        bitmap = test::Picture(w, h);
    };
  }

  // A paragraph of the pieces at 12 points.
  std::unique_ptr<TSection> Paragraph(const std::vector<TPiece>& Pieces, TProperties* P = nullptr) {
    auto s = NewSection(P);
    for (const TPiece& p : Pieces) {
      if (!p.Text.empty()) {
        Add(*s, p.Text);
        continue;
      }
      auto L = test::Attributes(p.Picture);
      Pictures.push_back(s->AddImage(L.get(), &Doc, Source++));
    }
    s->ProcessText(0);
    return s;
  }

  // Lays S out at the left edge for Width and paints it with the floats after the flow, as
  // the document paints; the dump.
  std::string LayOutAndPaint(TSection& S, int Width) {
    IMgr.Clear();
    IMgr.Reset(0, Width);
    Layout(S, Width);
    Canvas.Lines.clear();
    Doc.DrawList.Clear();
    S.Draw1(Canvas, TRect{0, 0, Width, 600}, IMgr, 0, 0, 0);
    Doc.DrawList.DrawImages();
    return Dump(S);
  }

  Log Only(const std::string& kind) const {
    Log out;
    for (const auto& l : Canvas.Lines)
      if (l.rfind(kind, 0) == 0) out.push_back(l);
    return out;
  }

  TStringBitmapList Cache{Context};
  std::vector<std::u16string> Requests;
  std::vector<TImageObj*> Pictures;
};

// ---- Floats ----

TEST_F(ObjectsInText, TextFlowsBesideLeftAndRightFloats) {
  struct Case {
    const char* name;
    std::vector<TPiece> pieces;
    int width;
    const char* dump;
  };
  const Case cases[] = {
      // 3 pixels of space each side by default: the text starts at 3 + 40 + 3; 154 pixels
      // take 9 characters. Below the float (32 high) the lines have the whole width again
      // (12 characters).
      {"left float",
       {Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "left"}}), Text(u"one two three four five six seven")},
       200,
       "TSection top=0 bot=64 left=0\n"
       "  line x=46 y=0 h=16 \"\\u0004one two \"\n"
       "  line x=46 y=16 h=16 \"three \"\n"
       "  line x=0 y=32 h=16 \"four five \"\n"
       "  line x=0 y=48 h=16 \"six seven \"\n"
       "  image x=3 y=0 w=40 h=32 \"40x32.bmp\"\n"},
      // HSPACE 5 and a frame of 2: a box of 44 x 36 whose right space ends at the right edge;
      // the text has 200 - 54 = 146 pixels (9 characters) until the box ends at 36, which the
      // third line still reaches.
      {"right float with space and a frame",
       {Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "right"}, {HSpaceSy, "5"}, {BorderSy, "2"}}),
        Text(u"one two three four five six seven")},
       200,
       "TSection top=0 bot=64 left=0\n"
       "  line x=0 y=0 h=16 \"\\u0004one two \"\n"
       "  line x=0 y=16 h=16 \"three \"\n"
       "  line x=0 y=32 h=16 \"four five \"\n"
       "  line x=0 y=48 h=16 \"six seven \"\n"
       "  image x=151 y=0 w=44 h=36 \"40x32.bmp\"\n"},
      // A float on each side: 200 - 46 - 46 = 108 pixels (6 characters) between them.
      {"both sides",
       {Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "left"}}), Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "right"}}),
        Text(u"one two three four")},
       200,
       "TSection top=0 bot=48 left=0\n"
       "  line x=46 y=0 h=16 \"\\u0004\\u0004one \"\n"
       "  line x=46 y=16 h=16 \"two \"\n"
       "  line x=0 y=32 h=16 \"three four \"\n"
       "  image x=3 y=0 w=40 h=32 \"40x32.bmp\"\n"
       "  image x=157 y=0 w=40 h=32 \"40x32.bmp\"\n"},
      // VSPACE 4 keeps the text beside the float down to 4 + 32 + 4.
      {"vertical space lengthens the float",
       {Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "left"}, {VSpaceSy, "4"}}), Text(u"one two three four five six")},
       200,
       "TSection top=0 bot=64 left=0\n"
       "  line x=46 y=0 h=16 \"\\u0004one two \"\n"
       "  line x=46 y=16 h=16 \"three \"\n"
       "  line x=46 y=32 h=16 \"four five \"\n"
       "  line x=0 y=48 h=16 \"six \"\n"
       "  image x=3 y=4 w=40 h=32 \"40x32.bmp\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pictures.clear();
    auto s = Paragraph(c.pieces);
    EXPECT_EQ(LayOutAndPaint(*s, c.width), c.dump);
  }
}

// Floats are not drawn with their line: the document draws them over the flow, where they
// were placed.
TEST_F(ObjectsInText, FloatsArePaintedAfterTheFlow) {
  auto s = Paragraph({Pic({{SrcSy, "40x32.bmp"}, {AlignSy, "right"}, {VSpaceSy, "2"}}), Text(u"ab cd")});
  LayOutAndPaint(*s, 200);
  ASSERT_EQ(Doc.DrawList.Items.size(), 1u);
  EXPECT_EQ(Doc.DrawList.Items[0].AObj, Pictures[0]);
  const Log& all = Canvas.Lines;
  auto text = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("TextOut", 0) == 0; });
  auto picture =
      std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("StretchDraw", 0) == 0; });
  ASSERT_NE(text, all.end());
  ASSERT_NE(picture, all.end());
  EXPECT_LT(text, picture);
  // 200 - 3 - 40, and 2 below the line's top.
  EXPECT_EQ(*picture, "StretchDraw 157,2,197,34 from 0,0,40,32 of 40x32 pf24bit");
  EXPECT_EQ(Pictures[0]->DrawXX, 157);
  EXPECT_EQ(Pictures[0]->DrawYY, 2);
}

// ---- Pictures in the line ----

TEST_F(ObjectsInText, PicturesAlignedInLinesOfDifferentHeights) {
  // Each picture alone in a 64-pixel line with a character before and after it.
  struct Case {
    const char* name;
    std::vector<TAttr> picture;
    const char* dump;
    int drawYY;
  };
  const Case cases[] = {
      // The line grows above the text: the picture stands on the baseline (13 below the text's
      // top) less the descent.
      {"bottom, 40 high", {{SrcSy, "20x40.bmp"}},
       "TSection top=0 bot=43 left=0\n"
       "  line x=0 y=27 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"20x40.bmp\"\n",
       0},
      {"bottom, smaller than the text", {{SrcSy, "20x8.bmp"}},
       "TSection top=0 bot=16 left=0\n"
       "  line x=0 y=0 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=5 w=20 h=8 \"20x8.bmp\"\n",
       5},
      {"top", {{SrcSy, "20x40.bmp"}, {AlignSy, "top"}},
       "TSection top=0 bot=40 left=0\n"
       "  line x=0 y=0 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"20x40.bmp\"\n",
       0},
      {"middle", {{SrcSy, "20x40.bmp"}, {AlignSy, "absmiddle"}},
       "TSection top=0 bot=40 left=0\n"
       "  line x=0 y=12 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=20 h=40 \"20x40.bmp\"\n",
       0},
      // VSPACE 6 above and below a bottom-aligned picture: the line has 6 + 40 + 6 above the
      // baseline, the picture's top 6 below the line's.
      {"bottom with vertical space", {{SrcSy, "20x40.bmp"}, {VSpaceSy, "6"}},
       "TSection top=0 bot=55 left=0\n"
       "  line x=0 y=39 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=6 w=20 h=40 \"20x40.bmp\"\n",
       6},
      // A frame of 3 makes a 26 x 46 box; the picture area is 3 pixels in.
      {"bottom with a frame", {{SrcSy, "20x40.bmp"}, {BorderSy, "3"}},
       "TSection top=0 bot=49 left=0\n"
       "  line x=0 y=33 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=26 h=46 \"20x40.bmp\"\n",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pictures.clear();
    auto s = Paragraph({Text(u"a"), Pic(c.picture), Text(u"b")});
    EXPECT_EQ(LayOutAndPaint(*s, 800), c.dump);
    EXPECT_EQ(Pictures[0]->DrawYY, c.drawYY);
  }
}

// Several pictures of different heights and alignments in one line of text that wraps: each
// line is as high as its own pictures ask.
TEST_F(ObjectsInText, LinesTakeTheHeightOfTheirOwnPictures) {
  auto s = Paragraph({Text(u"aa "), Pic({{SrcSy, "16x30.bmp"}}), Text(u" bb "), Pic({{SrcSy, "16x50.bmp"}, {AlignSy, "top"}}),
                      Text(u" cc "), Pic({{SrcSy, "16x8.bmp"}, {AlignSy, "middle"}}), Text(u" dd")});
  // 160 pixels take "aa X bb " (8 characters with the picture as wide as one), then the rest.
  // Line 1: the bottom picture reaches 30 - 13 above the baseline, the top one 50 - 16 below
  // the text's top: 17 + 16 + 34. Line 2: the middle picture stays within the text.
  EXPECT_EQ(LayOutAndPaint(*s, 160),
            "TSection top=0 bot=83 left=0\n"
            "  line x=0 y=17 h=16 \"aa \\u0004 bb \\u0004 \"\n"
            "  line x=0 y=67 h=16 \"cc \\u0004 dd \"\n"
            "  image x=48 y=0 w=16 h=30 \"16x30.bmp\"\n"
            "  image x=128 y=17 w=16 h=50 \"16x50.bmp\"\n"
            "  image x=48 y=71 w=16 h=8 \"16x8.bmp\"\n");
}

// ---- Sizes ----

TEST_F(ObjectsInText, APictureWithOnlyAWidthKeepsItsProportions) {
  struct Case {
    const char* name;
    std::vector<TAttr> picture;
    int width;
    const char* dump;
  };
  const Case cases[] = {
      {"pixels", {{SrcSy, "40x20.bmp"}, {WidthSy, "80"}}, 800,
       "TSection top=0 bot=43 left=0\n"
       "  line x=0 y=27 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=80 h=40 \"40x20.bmp\"\n"},
      // Half of the line: 100 of 200, then 50 of 100 when the line is narrower.
      {"half the line", {{SrcSy, "40x20.bmp"}, {WidthSy, "50%"}}, 200,
       "TSection top=0 bot=53 left=0\n"
       "  line x=0 y=37 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=100 h=50 \"40x20.bmp\"\n"},
      {"half of a narrower line", {{SrcSy, "40x20.bmp"}, {WidthSy, "50%"}}, 100,
       "TSection top=0 bot=28 left=0\n"
       "  line x=0 y=12 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=50 h=25 \"40x20.bmp\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pictures.clear();
    auto s = Paragraph({Text(u"a"), Pic(c.picture), Text(u"b")});
    EXPECT_EQ(LayOutAndPaint(*s, c.width), c.dump);
  }
}

// The ALT font is Arial at 8 points: 11 pixels a character and a line.
constexpr int AltChar = 11;

// A picture that cannot be loaded stands in the line as a box of its ALT text (26 pixels more
// than the text, at least 24 high), or of the size asked for.
TEST_F(ObjectsInText, APictureThatCannotBeLoadedIsAnAltBoxInTheLine) {
  struct Case {
    const char* name;
    std::vector<TAttr> picture;
    const char* dump;
  };
  const Case cases[] = {
      {"ALT text", {{SrcSy, "gone.gif"}, {AltSy, "Sales"}},
       "TSection top=0 bot=27 left=0\n"
       "  line x=0 y=11 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=81 h=24 \"gone.gif\"\n"},
      {"the size asked for", {{SrcSy, "gone.gif"}, {AltSy, "Sales"}, {WidthSy, "60"}, {HeightSy, "30"}},
       "TSection top=0 bot=33 left=0\n"
       "  line x=0 y=17 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=60 h=30 \"gone.gif\"\n"},
      {"neither", {{SrcSy, "gone.gif"}},
       "TSection top=0 bot=27 left=0\n"
       "  line x=0 y=11 h=16 \"a\\u0004b \"\n"
       "  image x=16 y=0 w=24 h=24 \"gone.gif\"\n"},
  };
  static_assert(5 * AltChar + 26 == 81);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pictures.clear();
    auto s = Paragraph({Text(u"a"), Pic(c.picture), Text(u"b")});
    EXPECT_EQ(LayOutAndPaint(*s, 800), c.dump);
    EXPECT_EQ(Pictures[0]->Image, ErrorBitmap());
  }
}

// The ALT box as painted in the line: the error picture 4 pixels in, the text beside it in the
// run's colour, a sunken frame around.
TEST_F(ObjectsInText, TheAltBoxIsPaintedWhereTheLinePutsIt) {
  auto s = Paragraph({Text(u"a"), Pic({{SrcSy, "gone.gif"}, {AltSy, "Sales"}}), Text(u"b")});
  LayOutAndPaint(*s, 800);
  // The box: 81 x 24 at 16, 0; the line's baseline at 11 + 13 = 24. The text after the box is
  // written on the baseline again.
  EXPECT_EQ(Only("TextOut"),
            (Log{"TextOut 0,24 \"a\" w=16 font=Arial/-16 color=#000000 bk=transparent",
                 "TextOut 40,13 \"Sales\" w=55 font=Arial/-11 color=#000000 bk=transparent clip=40,4,95,23",
                 "TextOut 97,24 \"b\" w=16 font=Arial/-16 color=#000000 bk=transparent"}));
  EXPECT_EQ(Only("StretchDrawMasked"), Log{"StretchDrawMasked 20,4,36,20 from 0,0,16,16 of 16x16 pf24bit mask 16x16"});
  EXPECT_EQ(Only("Line "), (Log{"Line 16,23-16,0 pen=sys16/1/solid", "Line 16,0-96,0 pen=sys16/1/solid",
                                "Line 96,0-96,23 pen=#C0C0C0/1/solid", "Line 96,23-16,23 pen=#C0C0C0/1/solid"}));
  EXPECT_EQ(Pictures[0]->DrawXX, 16);
  EXPECT_EQ(Pictures[0]->DrawYY, 0);
}

// ---- Hit tests through the section ----

TEST_F(ObjectsInText, GetURLFindsMapsAndServerMapsUnderThePicture) {
  auto map = std::make_unique<TMapItem>();
  map->MapName = u"NAV";
  TAreaAttributes left;
  left.HREF = u"left.html";
  left.COORDS = u"0,0,19,39";
  left.TITLE = u"Left half";
  map->AddArea(left);
  TAreaAttributes right;
  right.HREF = u"right.html";
  right.COORDS = u"20,0,39,39";
  map->AddArea(right);
  Doc.MapList.push_back(std::move(map));

  TUrlTarget url;
  url.URL = "server.cgi";
  url.ID = 1;
  TUrlTarget none;
  auto s = NewSection();
  Add(*s, u"a");
  auto mapL = test::Attributes({{SrcSy, "40x40.bmp"}, {UseMapSy, "#nav"}, {AltSy, "Menu"}});
  s->AddImage(mapL.get(), &Doc, Source++);
  Add(*s, u"b");
  s->HRef(HRefSy, &Doc, &url, nullptr, *Props());
  auto serverL = test::Attributes({{SrcSy, "40x40.bmp"}, {IsMapSy, ""}, {BorderSy, "0"}});
  s->AddImage(serverL.get(), &Doc, Source++);
  s->HRef(AEndSy, &Doc, &none, nullptr, *Props());
  s->ProcessText(0);
  LayOutAndPaint(*s, 800);
  // Line: "a" 0..16, the map picture 16..56, "b" 56..72, the server-side map 72..112; both
  // pictures stand on the baseline at 40 (top 0).
  struct Case {
    const char* name;
    int x, y;
    GuResultType result;
    const char* url;
    const char* title;
  };
  const Case cases[] = {
      {"left area", 16 + 5, 10, guUrl | guTitle, "left.html", "Left half"},
      {"right area: the picture's ALT as title", 16 + 25, 10, guUrl | guTitle, "right.html", "Menu"},
      {"server map: the point appended", 72 + 7, 9, guUrl, "server.cgi?7,9", ""},
      {"below the pictures", 30, 41, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TUrlTarget> got;
    TFormControlObj* control = nullptr;
    std::string title;
    EXPECT_EQ(s->GetURL(Canvas, c.x, c.y, got, control, title), c.result);
    EXPECT_EQ(got ? got->URL : "", c.url);
    EXPECT_EQ(title, c.title);
  }
}

}  // namespace
}  // namespace engine
