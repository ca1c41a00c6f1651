// The printed imitations of form controls, through the recording canvas. The fake font is 16
// pixels high with an ascent of 13; the controls are sized as for a layout first.

#include <gtest/gtest.h>

#include "FormTestDoc.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// The drawing lines of one control printed at (100, 200).
Lines Printed(TFormControlObj* c, int bits = 24) {
  // The canvas is marked as a printer with the given colour depth; a depth of 1 selects the
  // one-bit paths tested below.
  TFakeCanvas canvas;
  canvas.Bits = bits;
  canvas.Printer = true;
  // Every control is drawn at (100, 200), so each expected coordinate below is offset by that
  // origin.
  c->Draw(canvas, 100, 200);
  return canvas.DrawLines();
}

// The sunken frame of a control box of w x h at (100, 200) filled with fill.
Lines Sunken(int w, int h, const std::string& fill) {
  // r and b are the right and bottom edges. For example, w = 263 and h = 16 give r = 363 and b =
  // 216.
  std::string r = std::to_string(100 + w), b = std::to_string(200 + h);
  // The five fills are the whole box in fill, two-pixel light strips along the bottom and right,
  // then two-pixel dark strips along the top and left. The order of these lines must match the
  // recorded order exactly.
  return {"FillRect 100,200," + r + "," + b + " " + fill,
          "FillRect 100," + std::to_string(198 + h) + "," + r + "," + b + " #C0C0C0",
          "FillRect " + std::to_string(98 + w) + ",200," + r + "," + b + " #C0C0C0",
          "FillRect 100,200," + r + ",202 #808080",
          "FillRect 100,200,102," + b + " #808080"};
}

// a is taken by value, so the caller's list is left unchanged and the joined copy is returned.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The font, colour and background suffix that every recorded TextOut line shares.
const std::string kText = " font=Arial/-16 color=#000000 bk=transparent";

// The fake font is 16 pixels per character here: "hello" has w=80. The text starts at x 104, four
// pixels in, with y 213 = 200 + the ascent of 13. The clip is the inside of the two-pixel frame,
// 102,202 to 361,214. A password prints one asterisk per character, so "abc" becomes "***" with
// w=48.
TEST(PrintedControls, EditFrameAndTextStartingFourPixelsIn) {
  TFormTestDoc d;
  auto made = d.Build("<input value=hello><input type=password value=abc>");
  d.SetSizes();  // 263 x 16
  EXPECT_EQ(Printed(made[0]),
            Join(Sunken(263, 16, "#FFFFFF"), {"TextOut 104,213 \"hello\" w=80" + kText + " clip=102,202,361,214"}));
  EXPECT_EQ(Printed(made[1]).back(), "TextOut 104,213 \"***\" w=48" + kText + " clip=102,202,361,214");
}

// With a solid border style there is no sunken frame, only one fill in BkColor and text two pixels
// in. The y value 215 = 200 + 2 + 13 puts the 16-pixel font in the middle of the 20-pixel height,
// and the clip is the whole box.
TEST(PrintedControls, EditWithoutBorderIsAPlainRectangleInItsColour) {
  TFormTestDoc d;
  d.Prop->Props[PropIndices::BorderStyle] = u"solid";
  auto* edit = d.Build("<input value=hi>").at(0);
  edit->BkColor = RGB(0xFF, 0xEE, 0xDD);
  edit->GetControl()->SetBounds(0, 0, 50, 20);
  EXPECT_EQ(Printed(edit), (Lines{"FillRect 100,200,150,220 #FFEEDD",
                                  "TextOut 102,215 \"hi\" w=32" + kText + " clip=100,200,150,220"}));
}

// The raised frame swaps the sunken colours: dark strips at the bottom and right, light ones at
// the top and left, on a face of sys15. The caption has w=32 in a 52-pixel width, so x = 100 + (52
// - 32) / 2 = 110, and y = 200 + (24 - 16) / 2 + 13 = 217.
TEST(PrintedControls, ButtonRaisedWithItsCaptionCentred) {
  TFormTestDoc d;
  auto* button = d.Build("<input type=submit value=OK>").at(0);
  d.SetSizes();  // 52 x 24
  EXPECT_EQ(Printed(button), (Lines{"FillRect 100,200,152,224 sys15", "FillRect 100,222,152,224 #808080",
                                    "FillRect 150,200,152,224 #808080", "FillRect 100,200,152,202 #C0C0C0",
                                    "FillRect 100,200,102,224 #C0C0C0",
                                    "TextOut 110,217 \"OK\" w=32" + kText + " clip=100,200,152,224"}));
}

// Both boxes get the same 13 x 13 sunken frame; only the checked one adds the three-point tick.
TEST(PrintedControls, CheckBoxTickWhenChecked) {
  TFormTestDoc d;
  auto made = d.Build("<input type=checkbox checked><input type=checkbox>");
  Lines frame = Sunken(13, 13, "#FFFFFF");
  EXPECT_EQ(Printed(made[0]), Join(frame, {"Polyline 103,206 105,208 109,204 pen=#000000/1/solid"}));
  EXPECT_EQ(Printed(made[1]), frame);
}

// The outer 13 x 13 ellipse has a dark pen and the inner one, inset by one pixel, a light pen. The
// checked radio adds a 4-pixel black dot. The disabled radio is filled sys15 instead of white and
// has no dot, being unchecked.
TEST(PrintedControls, RadioCircleAndDot) {
  TFormTestDoc d;
  auto made = d.Build("<input type=radio name=a checked><input type=radio name=b disabled>");
  EXPECT_EQ(Printed(made[0]), (Lines{"Ellipse 100,200,113,213 pen=#808080/1/solid brush=#FFFFFF",
                                     "Ellipse 101,201,112,212 pen=#C0C0C0/1/solid brush=#FFFFFF",
                                     "Ellipse 105,205,109,209 pen=#000000/1/solid brush=#000000"}));
  EXPECT_EQ(Printed(made[1]), (Lines{"Ellipse 100,200,113,213 pen=#808080/1/solid brush=sys15",
                                     "Ellipse 101,201,112,212 pen=#C0C0C0/1/solid brush=sys15"}));
  // In black on a one-bit printer: a black rim, and white even when disabled.
  EXPECT_EQ(Printed(made[1], 1), Lines{"Ellipse 100,200,113,213 pen=#000000/1/solid brush=#FFFFFF"});
}

// At one bit with PrintMonoBlack left on by the fixture, the frame becomes a white fill with a
// one-pixel black outline. Switching it off brings back the ordinary sunken frame at the same
// depth.
TEST(PrintedControls, OneBitPrintingInBlackUsesAOnePixelOutline) {
  TFormTestDoc d;
  auto* edit = d.Build("<input>").at(0);
  d.SetSizes();
  EXPECT_EQ(Printed(edit, 1), (Lines{"FillRect 100,200,363,216 #FFFFFF", "FrameRect 100,200,363,216 #000000"}));
  d.Doc->PrintMonoBlack = false;
  EXPECT_EQ(Printed(edit, 1), Sunken(263, 16, "#FFFFFF"));
}

// The rows are 16 high. The first row's text is at y 215 and the second at 231. The selected row
// gets a grey fill from 218 to 234, which is the inner top 202 plus 16 to plus 32, drawn before
// its text. The clip right edge 156 = 100 + 58 - 2.
TEST(PrintedControls, ListShowsItsRowsWithTheSelectedOnesMarked) {
  TFormTestDoc d;
  auto* list = d.Build("<select multiple size=2><option>ab<option selected>cd<option>ef</select>").at(0);
  d.SetSizes();  // 16 + 32 + 10 wide, 2 rows of 16 + 4 high
  EXPECT_EQ(Printed(list), Join(Sunken(58, 36, "#FFFFFF"),
                                {"TextOut 104,215 \"ab\" w=32" + kText + " clip=102,202,156,234",
                                 "FillRect 102,218,156,234 #C0C0C0",
                                 "TextOut 104,231 \"cd\" w=32" + kText + " clip=102,202,156,234"}));
}

// Only the selected option's text is printed inside the frame. The clip 158,218 is the 60 x 20 box
// less its two-pixel frame.
TEST(PrintedControls, DropDownShowsItsChoice) {
  TFormTestDoc d;
  auto* combo = d.Build("<select><option>ab<option selected>cd</select>").at(0);
  combo->GetControl()->SetBounds(0, 0, 60, 20);
  EXPECT_EQ(Printed(combo),
            Join(Sunken(60, 20, "#FFFFFF"), {"TextOut 104,215 \"cd\" w=32" + kText + " clip=102,202,158,218"}));
}

// The second line is still emitted at y 231, below the clip bottom of 223; the clip rectangle does
// the cutting, not the control.
TEST(PrintedControls, TextAreaShowsItsLines) {
  TFormTestDoc d;
  auto* area = d.Build("<textarea rows=1>one\ntwo</textarea>").at(0);
  d.SetSizes();  // 16 * 30 + 25 wide, 16 + 9 high: the second line is cut by the frame
  Lines printed = Printed(area);
  EXPECT_EQ(printed, Join(Sunken(505, 25, "#FFFFFF"), {"TextOut 104,215 \"one\" w=48" + kText + " clip=102,202,603,223",
                                                       "TextOut 104,231 \"two\" w=48" + kText + " clip=102,202,603,223"}));
}

// This canvas is not marked as a printer. The test checks that Draw puts back the caller's text
// colour, background mode and alignment after drawing.
TEST(PrintedControls, TextStateIsPutBack) {
  TFormTestDoc d;
  auto* edit = d.Build("<input value=x>").at(0);
  d.SetSizes();
  TFakeCanvas canvas;
  canvas.SetTextColor(RGB(1, 2, 3));
  canvas.SetBkMode(TBkMode::bkOpaque);
  canvas.SetTextAlign(TTextAlign::taBaseline);
  edit->Draw(canvas, 0, 0);
  EXPECT_EQ(canvas.TextColor(), RGB(1, 2, 3));
  EXPECT_EQ(canvas.BkMode(), TBkMode::bkOpaque);
  EXPECT_EQ(canvas.TextAlign(), TTextAlign::taBaseline);
}

// Neither a hidden nor an image input records any drawing call of its own.
TEST(PrintedControls, HiddenAndImageInputsDrawNothingThemselves) {
  TFormTestDoc d;
  auto made = d.Build("<input type=hidden><input type=image>");
  EXPECT_TRUE(Printed(made[0]).empty());
  EXPECT_TRUE(Printed(made[1]).empty());
}

}  // namespace
}  // namespace engine
