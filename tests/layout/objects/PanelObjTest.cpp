// Panels in a document shown by the fake host: the control, the host's events, sizes, print.
#include <gtest/gtest.h>

#include <stdexcept>

#include "layout/TFloatingObj.h"
#include "layout/objects/DocumentTestSupport.h"
#include "platform/fake/FakeCanvas.h"

namespace engine {
namespace {

using enum Symb;
using test::Attributes;

// Records one PanelCreateEvent call (its name, type and src strings and the control it was handed)
// so the test can check them after the TPanelObj constructor returns.
struct TCreated {
  std::string Name, Type, Src;
  TPanelControl* Panel = nullptr;
};

TEST(PanelHost, ThePanelElementRaisesTheCreateEvent) {
  test::TTestDocument d;
  std::vector<TCreated> created;
  d.Doc.PanelCreateEvent = [&](const std::string& name, const std::string& type, const std::string& src,
                               TPanelControl& panel) {
    created.push_back({name, type, src, &panel});
    // The panel reads its size back from the control after the event. That is why SetWidth and
    // SetHeight end up 200 and 100 rather than the WIDTH of 50, and the bounds run from -4000 to
    // -4000+200 = -3800 and -4000+100 = -3900.
    panel.SetBounds(panel.Left(), panel.Top(), 200, 100);  // the host fills and sizes it
  };
  auto L = Attributes({{NameSy, "chart"}, {TypeSy, "bars"}, {SrcSy, "q3.dat"}, {WidthSy, "50"}});
  TPanelObj panel(&d.Doc, 2, L.get(), nullptr, false);

  ASSERT_EQ(d.Host.Panels.size(), 1u);
  TFakePanel& control = *d.Host.Panels[0];
  EXPECT_EQ(panel.Panel.get(), &control);
  EXPECT_EQ(control.Name, "chart");
  EXPECT_EQ(control.Color, clWhite);
  EXPECT_TRUE(static_cast<TPanelControl&>(control).FVisible);  // the host wants it shown
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].Name, "chart");
  EXPECT_EQ(created[0].Type, "bars");
  EXPECT_EQ(created[0].Src, "q3.dat");
  EXPECT_EQ(created[0].Panel, &control);
  // Out of sight, 50 wide from WIDTH when the event came; then as the host left it.
  EXPECT_EQ(control.BoundsRect(), (TRect{-4000, -4000, -3800, -3900}));
  EXPECT_EQ(panel.SetWidth, 200);
  EXPECT_EQ(panel.SetHeight, 100);
  EXPECT_EQ(d.Doc.PanelList, std::vector<TPanelObj*>{&panel});
}

// With the last constructor argument true no event is raised, but the control is still made,
// listed and sized from WIDTH and HEIGHT: -4000+60 = -3940 and -4000+40 = -3960.
TEST(PanelHost, AnObjectElementLeavesTheEventToTheBuilder) {
  test::TTestDocument d;
  int events = 0;
  d.Doc.PanelCreateEvent = [&](const std::string&, const std::string&, const std::string&, TPanelControl&) {
    ++events;
  };
  auto L = Attributes({{WidthSy, "60"}, {HeightSy, "40"}});
  TPanelObj panel(&d.Doc, 0, L.get(), nullptr, true);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(d.Host.Panels[0]->BoundsRect(), (TRect{-4000, -4000, -3940, -3960}));
  EXPECT_EQ(panel.SetWidth, 60);
  EXPECT_EQ(panel.SetHeight, 40);
  EXPECT_EQ(d.Doc.PanelList.size(), 1u);
}

TEST(PanelHost, LayoutSizesTheControlWhereItIs) {
  test::TTestDocument d;
  TFakeCanvas canvas;
  auto L = Attributes({{WidthSy, "50%"}});
  TPanelObj panel(&d.Doc, 0, L.get(), nullptr, false);
  TFakePanel& control = *d.Host.Panels[0];
  // Moving the control first shows that layout changes only its size and keeps the position the
  // host gave it.
  control.SetBounds(15, 25, control.Width(), control.Height());
  // Here 50% of the 300 available gives 150, and the height keeps the ratio: 150 * 20 / 30 = 100.
  // So the control spans 15..165 by 25..125.
  panel.DrawLogic(&d.Doc, canvas, nullptr, 300, 0);
  EXPECT_EQ(panel.ImageWidth, 150);
  EXPECT_EQ(panel.ImageHeight, 100);  // 30 x 20 scaled
  EXPECT_EQ(control.BoundsRect(), (TRect{15, 25, 165, 125}));
  panel.DrawLogic(&d.Doc, canvas, nullptr, 0, 0);  // no room: the control keeps its size
  EXPECT_EQ(panel.ImageWidth, 0);
  EXPECT_EQ(control.BoundsRect(), (TRect{15, 25, 165, 125}));
}

// PanelDestroyEvent must fire during the TPanelObj's destruction, before the control it reports is
// freed, and not earlier.
TEST(PanelHost, DestroyEventBeforeTheControlGoes) {
  test::TTestDocument d;
  std::vector<TPanelControl*> destroyed;
  d.Doc.PanelDestroyEvent = [&](TPanelControl& p) { destroyed.push_back(&p); };
  TPanelControl* control = nullptr;
  {
    TPanelObj panel(&d.Doc, 0, nullptr, nullptr, false);
    control = panel.Panel.get();
    EXPECT_TRUE(destroyed.empty());
  }
  EXPECT_EQ(destroyed, std::vector<TPanelControl*>{control});
}

// ---- Printing ----

// A panel laid out at 80 x 40 and a print copy of it.
struct TPrintedPanel {
  test::TTestDocument Shown;
  test::TTestDocument Printing;
  // CopyHolder owns the copy through its TFloatingObj base; Copy is the same object seen as a
  // TPanelObj.
  std::unique_ptr<TPanelObj> Original;
  std::unique_ptr<TFloatingObj> CopyHolder;
  TPanelObj* Copy = nullptr;
  TFakeCanvas Canvas;

  explicit TPrintedPanel(bool withHandler) {
    if (withHandler)
      Shown.Doc.PanelPrintEvent = [this](TPanelControl& panel, TBitmap& bitmap) {
        Seen.push_back(RectText(panel.BoundsRect()) + " " + std::to_string(bitmap.Width()) + "x" +
                       std::to_string(bitmap.Height()));
        if (Fail) throw std::runtime_error("printer on fire");
      };
    auto L = Attributes({{WidthSy, "80"}, {HeightSy, "40"}, {AltSy, "Sales chart"}});
    Original = std::make_unique<TPanelObj>(&Shown.Doc, 0, L.get(), nullptr, false);
    // SetBounds takes left, top, width and height, so this control spans 7,9 to 87,49, which is
    // the rectangle the print handler later reports.
    Shown.Host.Panels[0]->SetBounds(7, 9, 80, 40);
    // The printing document is marked as a copy before CreateCopy. The copy then makes no host
    // control and does not join that document's PanelList (see TheCopyKnowsTheOriginal).
    Printing.Doc.IsCopy = true;
    CopyHolder = Original->CreateCopy(&Printing.Doc);
    Copy = static_cast<TPanelObj*>(CopyHolder.get());
    Copy->DrawLogic(&Printing.Doc, Canvas, nullptr, 500, 0);
  }
  std::vector<std::string> Seen;
  bool Fail = false;
};

TEST(PanelPrint, TheCopyKnowsTheOriginal) {
  TPrintedPanel p(false);
  EXPECT_TRUE(p.Copy->IsCopy);
  EXPECT_EQ(p.Copy->FMasterList, nullptr);
  EXPECT_EQ(p.Copy->OPanel, p.Original->Panel.get());
  EXPECT_EQ(p.Copy->ImageWidth, 80);
  EXPECT_EQ(p.Copy->ImageHeight, 40);
  EXPECT_EQ(p.Printing.Host.Panels.size(), 0u);
  EXPECT_TRUE(p.Printing.Doc.PanelList.empty());
}

TEST(PanelPrint, WithoutAHandlerAPlaceholderInTheControlsColour) {
  TPrintedPanel p(false);
  // Odd pen and brush values let the test check that Draw puts back the canvas state it changed.
  p.Canvas.SetPen(TPen{RGB(9, 9, 9), 1, TPenStyle::psSolid});
  p.Canvas.SetBrush(TBrush{RGB(1, 1, 1), TBrushStyle::bsClear});
  p.Canvas.Lines.clear();
  p.Copy->Draw(p.Canvas, 100, 200);
  const std::vector<std::string> expected = {
      "Rectangle 100,200,180,240 pen=#000000/1/solid brush=#FFFFFF",
      // Inside a 5-pixel margin, top aligned: baseline 205 + 9.
      "TextOut 105,214 \"Sales\" w=55 font=Arial/-11 color=#000000 bk=transparent clip=105,205,175,235",
      "TextOut 105,225 \"chart\" w=55 font=Arial/-11 color=#000000 bk=transparent clip=105,205,175,235",
  };
  EXPECT_EQ(p.Canvas.DrawLines(), expected);
  EXPECT_EQ(p.Canvas.Pen(), (TPen{RGB(9, 9, 9), 1, TPenStyle::psSolid}));
  EXPECT_EQ(p.Canvas.Brush(), (TBrush{RGB(1, 1, 1), TBrushStyle::bsClear}));
}

TEST(PanelPrint, TheHostPaintsTheControlAtTheLaidOutSize) {
  TPrintedPanel p(true);
  TFakePanel& control = *p.Shown.Host.Panels[0];
  // During print the host sees the control at its laid-out 80 x 40. After print it is back at 33 x
  // 22 (7,9 to 40,31), and the bitmap is stretched into the 80 x 40 slot.
  control.SetBounds(7, 9, 33, 22);  // the control on screen has another size now
  p.Canvas.Lines.clear();
  p.Copy->Draw(p.Canvas, 100, 200);
  EXPECT_EQ(p.Seen, std::vector<std::string>{"7,9,87,49 80x40"});
  EXPECT_EQ(p.Canvas.DrawLines(), std::vector<std::string>{"StretchDraw 100,200,180,240 from 0,0,80,40 of 80x40 pf24bit"});
  EXPECT_EQ(control.BoundsRect(), (TRect{7, 9, 40, 31}));
}

TEST(PanelPrint, AFailingHandlerPassesItOnAfterTheControlIsRestored) {
  TPrintedPanel p(true);
  p.Fail = true;
  TFakePanel& control = *p.Shown.Host.Panels[0];
  control.SetBounds(7, 9, 33, 22);
  p.Canvas.Lines.clear();
  // The handler's exception reaches the caller, but only after the control's size is restored;
  // nothing is drawn.
  EXPECT_THROW(p.Copy->Draw(p.Canvas, 100, 200), std::runtime_error);
  EXPECT_EQ(control.BoundsRect(), (TRect{7, 9, 40, 31}));
  EXPECT_TRUE(p.Canvas.DrawLines().empty());
}

// A null attribute list is accepted. A control whose FVisible is false yields a copy that draws
// nothing at all, not even a placeholder.
TEST(PanelPrint, AHiddenPanelIsNotPrinted) {
  test::TTestDocument shown;
  TPanelObj panel(&shown.Doc, 0, nullptr, nullptr, false);
  panel.Panel->FVisible = false;
  test::TTestDocument printing;
  printing.Doc.IsCopy = true;
  auto copy = panel.CreateCopy(&printing.Doc);
  TFakeCanvas canvas;
  copy->DrawLogic(&printing.Doc, canvas, nullptr, 500, 0);
  canvas.Lines.clear();
  static_cast<TPanelObj&>(*copy).Draw(canvas, 0, 0);
  EXPECT_TRUE(canvas.Lines.empty());
}

}  // namespace
}  // namespace engine
