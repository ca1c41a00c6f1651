// Painting text sections, read from the recording canvas.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"

namespace engine {
namespace {

using enum AlignmentType;
using Log = std::vector<std::string>;

class TextDraw : public TTextFixture, public ::testing::Test {
 protected:
  // Lays S out at (X, Y) for 800 pixels and paints it with the clip rectangle Clip.
  void Paint(TSection& S, int X = 0, int Y = 0, TRect Clip = {0, 0, 800, 600}) {
    IMgr.Reset(X, X + 800);
    Layout(S, 800, X, Y);
    Canvas.Lines.clear();
    S.Draw1(Canvas, Clip, IMgr, X, 0, 0);
  }
  // The lines of one kind.
  Log Only(const std::string& kind) const {
    Log out;
    for (const auto& l : Canvas.Lines)
      if (l.rfind(kind, 0) == 0) out.push_back(l);
    return out;
  }
  std::unique_ptr<TProperties> LinkProps() {
    auto p = Props();
    p->FIArray = std::make_unique<TFontInfoArray>();
    ThtFontInfo fi;
    p->GetSingleFontInfo(fi);
    fi.iColor = RGB(0, 0, 255);
    fi.iStyle = fsUnderline;
    p->FIArray->Ar.fill(fi);
    return p;
  }
  std::unique_ptr<TSection> Closed(std::u16string_view Text, int Width = 800) {
    IMgr.Reset(0, Width);
    auto s = NewSection();
    Add(*s, Text);
    s->ProcessText(0);
    return s;
  }
};

TEST_F(TextDraw, ALineWithALinkASelectionAndASubscript) {
  auto base = Props();
  auto link = LinkProps();
  auto sub = Props(9);
  sub->Props[PropIndices::VerticalAlign] = u"sub";
  TUrlTarget url;
  url.URL = "link.htm";
  url.ID = 3;
  TUrlTarget none;
  auto s = NewSection();
  Add(*s, u"see ");
  s->HRef(Symb::HRefSy, &Doc, &url, nullptr, *link);
  Add(*s, u"link");
  s->HRef(Symb::AEndSy, &Doc, &none, nullptr, *base);
  Add(*s, u" and H");
  s->ChangeFont(*sub);
  Add(*s, u"2");
  s->ChangeFont(*base);
  Add(*s, u"O.");
  s->ProcessText(0);
  Doc.SelB = 1;
  Doc.SelE = 3;
  Paint(*s);
  EXPECT_EQ(Canvas.Lines,
            (Log{
                "SetTextAlign baseline",  // (the first font is still in the canvas from layout)
                "SetBkMode transparent",
                "TextOut 0,13 \"s\" w=16 font=Arial/-16 color=#000000 bk=transparent",
                // the selection: the font colour behind, the text in the inverse colour
                "SetTextColor #FFFFFF",
                "SetBkMode opaque",
                "SetBkColor #000000",
                "TextOut 16,13 \"ee\" w=32 font=Arial/-16 color=#FFFFFF bk=#000000",
                "SetTextColor #000000",
                "SetBkMode transparent",
                "TextOut 48,13 \" \" w=16 font=Arial/-16 color=#000000 bk=transparent",
                "SelectFont Arial/-16/u",
                "SetTextCharacterExtra 0",
                "SetTextColor #0000FF",
                "TextOut 64,13 \"link\" w=64 font=Arial/-16/u color=#0000FF bk=transparent",
                "SelectFont Arial/-16",
                "SetTextCharacterExtra 0",
                "SetTextColor #000000",
                "TextOut 128,13 \" and H\" w=96 font=Arial/-16 color=#000000 bk=transparent",
                // the subscript: a smaller font, half its descent plus one lower
                "SelectFont Arial/-12",
                "SetTextCharacterExtra 0",
                "TextOut 224,15 \"2\" w=12 font=Arial/-12 color=#000000 bk=transparent",
                "SelectFont Arial/-16",
                "SetTextCharacterExtra 0",
                // the closing space is not drawn
                "TextOut 236,13 \"O.\" w=32 font=Arial/-16 color=#000000 bk=transparent",
            }));
  EXPECT_EQ(s->Lines[0].DrawXX, 0);
  EXPECT_EQ(s->Lines[0].DrawY, 0);
}

TEST_F(TextDraw, AFontIsPutIntoTheCanvasOnlyWhenItChanges) {
  auto same = Props();
  auto other = Props(9);
  auto s = NewSection();
  Add(*s, u"ab");
  s->ChangeFont(*same);
  Add(*s, u"cd");
  s->ChangeFont(*other);
  Add(*s, u"ef");
  s->ChangeFont(*same);
  Add(*s, u"gh");
  s->ProcessText(0);
  Paint(*s);
  Canvas.Lines.clear();
  s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 0, 0, 0);  // the second paint starts in the last font
  EXPECT_EQ(Only("SelectFont"), (Log{"SelectFont Arial/-12", "SelectFont Arial/-16"}));
  EXPECT_EQ(Only("TextOut").size(), 4u);
}

TEST_F(TextDraw, SuperscriptsRiseByAThirdOfTheFontHeight) {
  auto sup = Props(18);  // 24 pixels
  sup->Props[PropIndices::VerticalAlign] = u"super";
  auto s = NewSection();
  Add(*s, u"x");
  s->ChangeFont(*sup);
  Add(*s, u"2");
  s->ProcessText(0);
  Paint(*s, 0, 100);
  // The line is 24 high with a descent of 5: baseline 119, the superscript 8 higher.
  EXPECT_EQ(Only("TextOut"), (Log{"TextOut 0,119 \"x\" w=16 font=Arial/-16 color=#000000 bk=transparent",
                                  "TextOut 16,111 \"2\" w=24 font=Arial/-24 color=#000000 bk=transparent"}));
}

TEST_F(TextDraw, SelectedTextIsInverted) {
  struct Case {
    const char* name;
    TColor color, background;
    const char* text;
  };
  const Case cases[] = {
      {"black", clBlack, clNone, "TextOut 0,13 \"ab\" w=32 font=Arial/-16 color=#FFFFFF bk=#000000"},
      {"a colour", RGB(0x12, 0x34, 0x56), clNone, "TextOut 0,13 \"ab\" w=32 font=Arial/-16 color=#EDCBA9 bk=#123456"},
      {"on a background, the background colour", RGB(0, 0, 255), RGB(255, 255, 0),
       "TextOut 0,13 \"ab\" w=32 font=Arial/-16 color=#FFFF00 bk=#0000FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed(u"ab");
    s->Fonts[0]->TheFont.Color = c.color;
    s->Fonts[0]->TheFont.BGColor = c.background;
    Doc.SelB = 0;
    Doc.SelE = 2;
    Paint(*s);
    EXPECT_EQ(Only("TextOut"), Log{c.text});
  }
}

TEST_F(TextDraw, ABackgroundColourIsDrawnBehindTheText) {
  auto s = Closed(u"ab");
  s->Fonts[0]->TheFont.BGColor = RGB(255, 255, 0);
  Paint(*s);
  EXPECT_EQ(Only("TextOut"), Log{"TextOut 0,13 \"ab\" w=32 font=Arial/-16 color=#000000 bk=#FFFF00"});
}

TEST_F(TextDraw, TheSoftHyphenOfABrokenLine) {
  auto s = Closed(u"aa\u00ADbb", 48);
  Layout(*s, 48);
  Canvas.Lines.clear();
  s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 0, 0, 0);
  EXPECT_EQ(Only("TextOut"), (Log{"TextOut 0,13 \"aa\" w=32 font=Arial/-16 color=#000000 bk=transparent",
                                  "TextOut 32,13 \"-\" w=16 font=Arial/-16 color=#000000 bk=transparent",
                                  "TextOut 0,29 \"bb\" w=32 font=Arial/-16 color=#000000 bk=transparent"}));
}

TEST_F(TextDraw, JustifiedLinesSpreadTheirRoomOverTheSpaces) {
  auto s = Closed(u"aa bb ccc", 100);
  s->Justify = JustifyType::FullJustify;
  Layout(*s, 100);
  Canvas.Lines.clear();
  s->Draw1(Canvas, TRect{0, 0, 800, 600}, IMgr, 0, 0, 0);
  EXPECT_EQ(Canvas.Lines,
            // (the font is still in the canvas from measuring the line)
            (Log{"SetTextAlign baseline", "SetBkMode transparent",
                 "SetTextJustification 20/1",
                 "TextOut 0,13 \"aa bb\" w=100 font=Arial/-16 color=#000000 bk=transparent just=20/1",
                 "SetTextJustification off",
                 "TextOut 0,29 \"ccc\" w=48 font=Arial/-16 color=#000000 bk=transparent"}));
}

TEST_F(TextDraw, OnlyWhatIsNearTheClipRectangleIsDrawn) {
  struct Case {
    const char* name;
    int y, yOff;
    TRect clip;
    bool drawn;
  };
  const Case cases[] = {
      {"40 pixels above is still drawn", 0, 0, {0, 56, 800, 600}, true},
      {"41 is not", 0, 0, {0, 57, 800, 600}, false},
      {"scrolled", 100, 50, {0, 106, 800, 600}, true},
      {"scrolled past", 100, 50, {0, 107, 800, 600}, false},
      {"below", 100, 0, {0, 0, 800, 61}, true},
      {"40 below is not", 100, 0, {0, 0, 800, 60}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed(u"ab");
    Doc.YOff = c.yOff;
    Paint(*s, 0, c.y, c.clip);
    EXPECT_EQ(Only("TextOut").size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(s->Draw1(Canvas, c.clip, IMgr, 0, 0, 0), c.y + 16);
  }
  Doc.YOff = 0;
}

TEST_F(TextDraw, LinesFarOutsideTheClipAreSkipped) {
  auto s = Closed(u"a b c d e f g h i j", 32);  // ten lines of "x "
  Layout(*s, 32);
  ASSERT_EQ(s->Lines.size(), 10u);
  Canvas.Lines.clear();
  s->Draw1(Canvas, TRect{0, 100, 800, 120}, IMgr, 0, 0, 0);
  // Lines whose band comes within 40 pixels: tops 48 to 144.
  Log out = Only("TextOut");
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out.front(), "TextOut 0,61 \"d\" w=16 font=Arial/-16 color=#000000 bk=transparent");
  EXPECT_EQ(out.back(), "TextOut 0,157 \"j\" w=16 font=Arial/-16 color=#000000 bk=transparent");
}

TEST_F(TextDraw, TheCaret) {
  auto s = Closed(u"abc");
  Doc.ShowDummyCaret = true;
  Doc.SelB = Doc.SelE = 2;
  Paint(*s, 10, 0);
  EXPECT_EQ(Only("FillRect"), Log{"FillRect 42,0,43,16 #000000"});
  EXPECT_EQ(Only("TextOut").size(), 2u);  // split at the caret
}

TEST_F(TextDraw, TheCaretAfterTheLastCharacterOfTheDocument) {
  auto s = Closed(u"abc");
  Doc.ShowDummyCaret = true;
  Doc.Len = 4;
  Doc.SelB = Doc.SelE = 4;
  Paint(*s);
  EXPECT_EQ(Only("FillRect"), Log{"FillRect 48,0,49,16 #000000"});
}

TEST_F(TextDraw, AFocusedLinkIsFramed) {
  auto link = LinkProps();
  TUrlTarget url;
  url.URL = "a";
  url.ID = 4;
  auto s = NewSection();
  Add(*s, u"go ");
  s->HRef(Symb::HRefSy, &Doc, &url, nullptr, *link);
  Add(*s, u"there");
  s->ProcessText(0);
  s->Fonts[1]->Active = true;
  Paint(*s);
  EXPECT_EQ(Only("FocusRect"), Log{"FocusRect 48,0,129,16"});
}

TEST_F(TextDraw, FormControlsAreMovedToTheirPlace) {
  auto s = NewSection();
  Add(*s, u"a");
  TFormControlObj* c = AddControl(*s, 50, 20);
  c->HSpaceL = 2;
  Add(*s, u"b");
  s->ProcessText(0);
  Doc.YOff = 4;
  Paint(*s, 10, 30);
  auto* edit = Host.Edits.at(0);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Left(), 10 + 16 + 2);
  EXPECT_EQ(edit->Top(), 30 + 1 - 4);  // a pixel below the line top, in canvas coordinates
  EXPECT_TRUE(c->ShowIt);
  // The text after it continues past the control and its spacing.
  EXPECT_EQ(Only("TextOut").back(), "TextOut 78,45 \"b\" w=16 font=Arial/-16 color=#000000 bk=transparent");
  Doc.YOff = 0;
}

TEST_F(TextDraw, FloatingPicturesAreDrawnAfterTheFlow) {
  // A picture sizes itself at layout from its attributes, so the size is given as WIDTH and
  // HEIGHT; ALIGN=left without HSPACE keeps 3 pixels free on each side.
  TAttributeList attrs;
  attrs.AddAttribute(Symb::WidthSy, 30, "WIDTH", "30", CP_ACP);
  attrs.AddAttribute(Symb::HeightSy, 20, "HEIGHT", "20", CP_ACP);
  attrs.AddAttribute(Symb::AlignSy, 0, "ALIGN", "left", CP_ACP);
  auto s = NewSection();
  TImageObj* image = s->AddImage(&attrs, &Doc, Source++);
  Add(*s, u"abc");
  s->ProcessText(0);
  Paint(*s, 0, 50);
  ASSERT_EQ(image->ImageWidth, 30);
  ASSERT_EQ(image->HSpaceL, 3);
  ASSERT_EQ(Doc.DrawList.Items.size(), 1u);
  const TImageRec& r = Doc.DrawList.Items[0];
  EXPECT_EQ(r.AObj, image);
  EXPECT_EQ(r.AX, 3);          // past its left spacing
  EXPECT_EQ(r.AY, 50);         // the top of its line
  EXPECT_EQ(r.AYBaseLine, 63);
  // The text starts past the picture and both its spacings, and is painted before it.
  EXPECT_EQ(Only("TextOut"), Log{"TextOut 36,63 \"abc\" w=48 font=Arial/-16 color=#000000 bk=transparent"});
}

TEST_F(TextDraw, PanelsAreMovedToTheirPlaceInTheLine) {
  // A 40 x 40 panel after "a" in a line laid out at Y 30 and painted with YOff 4. The line
  // makes room for it (16-pixel font, descent 3), and the panel is placed by its alignment.
  struct Case {
    const char* align;  // the ALIGN attribute
    int top;            // canvas Y of the panel
    int baseline;       // canvas Y of the text's baseline
  };
  const Case cases[] = {
      {"bottom", 26, 66},  // 27 above the text: bottom 73, panel on the text's bottom less the descent
      {"top", 26, 39},     // 24 below: bottom 46, panel at the line's top
      {"middle", 26, 51},  // 12 above and below: bottom 58, panel centred on the font's middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    TAttributeList attrs;
    attrs.AddAttribute(Symb::WidthSy, 40, "WIDTH", "40", CP_ACP);
    attrs.AddAttribute(Symb::HeightSy, 40, "HEIGHT", "40", CP_ACP);
    attrs.AddAttribute(Symb::AlignSy, 0, "ALIGN", c.align, CP_ACP);
    auto s = NewSection();
    Add(*s, u"a");
    TPanelObj* panel = s->AddPanel(&attrs, &Doc, Source++);
    Add(*s, u"b");
    s->ProcessText(0);
    ASSERT_NE(panel->Panel, nullptr);
    Doc.YOff = 4;
    Paint(*s, 10, 30);
    Doc.YOff = 0;
    EXPECT_TRUE(panel->ShowIt);
    EXPECT_EQ(panel->Panel->Left(), 10 + 16);
    EXPECT_EQ(panel->Panel->Top(), c.top);
    EXPECT_EQ(panel->DrawXX, 10 + 16);
    // The text after it continues past the panel.
    EXPECT_EQ(Only("TextOut").back().substr(0, 14), "TextOut 66," + std::to_string(c.baseline) + " ");
  }
}

TEST_F(TextDraw, APrintCopyTellsWhereEachLinkWasPrinted) {
  auto link = LinkProps();
  TUrlTarget url;
  url.URL = "a.htm";
  url.Target = "main";
  url.ID = 4;
  auto s = WithLink(u"go ", u"there", u" now", url, *link);
  Doc.IsCopy = true;
  Doc.LinkPage = 3;
  struct Drawn { int page; std::string url, target; TRect r; };
  std::vector<Drawn> drawn;
  Doc.LinkDrawnEvent = [&](int page, const std::string& u, const std::string& t, const TRect& r) {
    drawn.push_back({page, u, t, r});
  };
  Paint(*s, 0, 10);
  Doc.IsCopy = false;
  Doc.LinkDrawnEvent = nullptr;
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].page, 3);
  EXPECT_EQ(drawn[0].url, "a.htm");
  EXPECT_EQ(drawn[0].target, "main");
  EXPECT_EQ(drawn[0].r, (TRect{48, 10, 48 + 80 + 1, 26}));  // "there", a font high, to the descent
  EXPECT_TRUE(Only("FocusRect").empty());
}

TEST_F(TextDraw, NothingIsDrawnWhenOutputIsSuppressed) {
  auto s = Closed(u"ab");
  Doc.NoOutput = true;
  Paint(*s, 5, 0);
  EXPECT_TRUE(Only("TextOut").empty());
  EXPECT_EQ(s->Lines[0].DrawXX, 5);
  Doc.NoOutput = false;
}

TEST_F(TextDraw, PreformattedTextIsClippedToItsBox) {
  IMgr.ClipWidth = 300;
  auto s = NewSection<TPreFormated>();
  Add(*s, u"ab");
  s->ProcessText(0);
  Paint(*s, 20, 40);
  EXPECT_EQ(Only("TextOut"),
            Log{"TextOut 20,53 \"ab\" w=32 font=Arial/-16 color=#000000 bk=transparent clip=20,40,320,57"});
}

// ---- Printing ----

TEST_F(TextDraw, PrintingLeavesALineThatCrossesThePageBottomForTheNextPage) {
  auto s = Closed(u"a b c", 32);  // three lines, 16 high
  Layout(*s, 32);
  Doc.Printing = true;
  TRect page{0, 0, 800, 40};
  Doc.PageBottom = 40;
  Canvas.Lines.clear();
  s->Draw1(Canvas, page, IMgr, 0, 0, 0);
  EXPECT_EQ(Only("TextOut").size(), 2u);
  EXPECT_EQ(Doc.PageBottom, 32);  // the page ends above the third line
  // The next page starts there: only the third line, at its top.
  Doc.YOff = 32;
  Doc.PageBottom = 72;
  Canvas.Lines.clear();
  s->Draw1(Canvas, page, IMgr, 0, 0, 0);
  EXPECT_EQ(Only("TextOut"), Log{"TextOut 0,13 \"c\" w=16 font=Arial/-16 color=#000000 bk=transparent"});
  Doc.Printing = false;
  Doc.YOff = 0;
}

TEST_F(TextDraw, PrintedColours) {
  struct Case {
    const char* name;
    TColor color;
    int bits;
    bool monoBlack, tableBackground;
    const char* printed;
  };
  const Case cases[] = {
      {"colour on a colour printer", RGB(255, 0, 0), 24, true, false, "color=#FF0000"},
      {"black on a monochrome printer", RGB(255, 0, 0), 1, true, false, "color=#000000"},
      {"unless told otherwise", RGB(255, 0, 0), 1, false, false, "color=#FF0000"},
      {"near white becomes grey", RGB(0xF0, 0xE8, 0x10), 24, true, false, "color=#A0A0A0"},
      {"unless backgrounds are printed", RGB(0xF0, 0xE8, 0x10), 24, true, true, "color=#F0E810"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Closed(u"ab");
    s->Fonts[0]->TheFont.Color = c.color;
    Canvas.Bits = c.bits;
    Doc.Printing = true;
    Doc.PageBottom = 1000;
    Doc.PrintMonoBlack = c.monoBlack;
    Doc.PrintTableBackground = c.tableBackground;
    Paint(*s);
    Log out = Only("TextOut");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(c.printed), std::string::npos) << out[0];
  }
  Doc.Printing = false;
  Canvas.Bits = 24;
}

}  // namespace
}  // namespace engine
