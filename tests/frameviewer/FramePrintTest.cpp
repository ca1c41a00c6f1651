// The frame viewer prints its active viewer and hands its print settings and page events to
// every viewer, those of frames made later included.

#include "FrameViewerFixture.h"
#include "platform/fake/FakePrinter.h"
#include "viewer/ViewerPrinter.h"

namespace engine {
namespace {

class FramePrintTest : public FrameViewerTest {
 protected:
  void SetUp() override {
    FrameViewerTest::SetUp();
    SetCurrentPrinter(&Printer);
  }
  void TearDown() override {
    SetCurrentPrinter(nullptr);
    FrameViewerTest::TearDown();
  }
  // Every text printed, in order.
  std::string Printed() const {
    std::string all;
    for (std::size_t i = 0; i < Printer.Pages.size(); ++i)
      for (const std::string& t : Printer.Texts(i)) all += t.substr(t.find(' ') + 1) + "|";
    return all;
  }
  TFakePrinter Printer;
};

TEST_F(FramePrintTest, PrintsTheFocusedFrameWithTheControlsSettings) {
  // Nothing to print before a document is shown.
  FV->Print(1, 9999);
  EXPECT_TRUE(Printer.Log.empty());

  std::vector<std::string> events;
  FV->SetOnPrintHTMLHeader([&](THTMLViewer& s, THTMLViewer& hf, int page, bool, int&, int&, bool&) {
    events.push_back("head " + s.CurrentFile().substr(s.CurrentFile().rfind('/') + 1) + " " + std::to_string(page));
    hf.LoadFromString("Top");
  });
  FV->SetOnPrintFooter([&](THTMLViewer&, TCanvas&, int page, int, int, bool&) {
    events.push_back("foot " + std::to_string(page));
  });
  FV->SetPrintScale(2.0);
  FV->SetPrintMarginTop(1.0);
  WriteFile("a.htm", "<p>Apples</p>");
  WriteFile("b.htm", "<p>Bananas</p>");
  FV->LoadFromFile(WriteFile("two.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                        "<frame name=\"b\" src=\"b.htm\"></frameset>"));
  // Two frames and neither focused: no active viewer, nothing printed.
  FV->Print(1, 9999);
  EXPECT_TRUE(Printer.Log.empty());

  FV->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FV.get()));
  Frame("b")->Viewer->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(FV->GetActiveViewer(), Frame("b")->Viewer);
  // The viewers made with the frameset took the settings given before.
  EXPECT_DOUBLE_EQ(Frame("b")->Viewer->PrintScale(), 2.0);
  EXPECT_DOUBLE_EQ(Frame("a")->Viewer->PrintMarginTop(), 1.0);
  FV->Print(1, 9999);
  EXPECT_EQ(Printer.Log, (std::vector<std::string>{"BeginDoc", "EndDoc"}));
  EXPECT_NE(Printed().find("Bananas|"), std::string::npos);
  EXPECT_EQ(Printed().find("Apples"), std::string::npos);
  EXPECT_EQ(events, (std::vector<std::string>{"foot 1", "head b.htm 1"}));

  // Handlers set later reach the current viewers too; an empty one switches the event off.
  events.clear();
  FV->SetOnPrintFooter(nullptr);
  FV->SetOnPrintHTMLHeader([&](THTMLViewer&, THTMLViewer& hf, int page, bool, int&, int&, bool&) {
    events.push_back("new head " + std::to_string(page));
    hf.LoadFromString("Top");
  });
  Frame("a")->Viewer->Print(1, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"new head 1"}));
}

}  // namespace
}  // namespace engine
