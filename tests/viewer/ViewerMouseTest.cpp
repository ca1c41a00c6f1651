// Links, selection, double-click, the wheel and search in a shown viewer.

#include <QPushButton>
#include <QTest>

#include "reader/HtmlUtils.h"

#include "ViewerFixture.h"

namespace engine {
namespace {

TEST_F(ViewerTest, ClickOnALinkRaisesHotSpotClickWithItsUrlAndTarget) {
  Viewer->LoadFromString("<p>Before <a href=\"next.htm#part\" target=\"right\">the link</a> after</p>");
  std::vector<std::string> covered;
  // Logs each URL the mouse moves onto, and "" when it leaves a link.
  Viewer->OnHotSpotCovered = [&](THTMLViewer&, const std::string& src) { covered.push_back(src); };
  std::string clicked, target;
  // Setting handled stops the viewer from trying to load next.htm itself.
  Viewer->OnHotSpotClick = [&](THTMLViewer& v, const std::string& src, bool& handled) {
    clicked = src;
    target = v.LinkTarget();
    handled = true;
  };
  // "Before " is 7 characters: the link's text starts at position 7.
  const QPoint onLink = PointOf(*Viewer, 9);
  MoveMouse(onLink);
  EXPECT_EQ(Viewer->PaintPanel()->cursor().shape(), Qt::PointingHandCursor);
  // LinkText is the whole text of the link under the mouse; the URL is printed if the check fails.
  EXPECT_EQ(Viewer->LinkText(), u"the link") << Viewer->LinkURL();
  QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, onLink);
  EXPECT_EQ(clicked, "next.htm#part");
  EXPECT_EQ(target, "right");
  // Leaving the link reports an empty URL.
  MoveMouse(PointOf(*Viewer, 2));
  ASSERT_FALSE(covered.empty());
  EXPECT_EQ(covered.front(), "next.htm#part");
  EXPECT_EQ(covered.back(), "");
  // Plain text shows the text cursor once the link is left.
  EXPECT_EQ(Viewer->PaintPanel()->cursor().shape(), Qt::IBeamCursor);
}

// No OnHotSpotClick handler is set, so the viewer loads next.htm itself, found beside first.htm.
TEST_F(ViewerTest, ClickOnAnUnhandledLinkLoadsItsFile) {
  const std::string next = WriteFile("next.htm", "<title>Next</title><p>next page</p>");
  const std::string first = WriteFile("first.htm", "<p><a href=\"next.htm\">go</a></p>");
  Viewer->LoadFromFile(first);
  // Position 1 lies inside "go".
  QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf(*Viewer, 1));
  EXPECT_EQ(Viewer->CurrentFile(), next);
  EXPECT_EQ(Viewer->Title(), "Next");
  // The followed file becomes the front entry of the visited links.
  ASSERT_FALSE(Viewer->VisitedLinks().empty());
  EXPECT_EQ(Viewer->VisitedLinks().front(), next);
}

TEST_F(ViewerTest, LocalJumpScrollsToTheAnchor) {
  // substr(12) drops LongPage's opening "<html><body>" (12 characters), so the link paragraph
  // comes first in the body.
  Viewer->LoadFromString("<p><a href=\"#end\">to the end</a></p>" + LongPage(60, "<a name=\"end\">End</a>").substr(12));
  QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf(*Viewer, 2));
  EXPECT_GT(Viewer->ScrollPos(), 0);
  // The anchor is near the end, so the scroll is clamped at the bottom: MaxVertical minus the
  // panel height.
  EXPECT_EQ(Viewer->ScrollPos(), Viewer->MaxVertical() - Viewer->PaintPanel()->height());
}

TEST_F(ViewerTest, DragSelectsTheTextBetweenPressAndRelease) {
  Viewer->LoadFromString("<p>Hello world again</p>");
  QWidget* panel = Viewer->PaintPanel();
  // One pixel right of position 0 puts the press in the first character; position 11 is the space
  // after "world".
  const QPoint from = PointOf(*Viewer, 0) + QPoint(1, 0), to = PointOf(*Viewer, 11);
  QTest::mousePress(panel, Qt::LeftButton, {}, from);
  // Moving with the left button held is what makes it a drag.
  MoveMouse(to, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
  EXPECT_EQ(Viewer->SelText(), u"Hello world");
  EXPECT_EQ(Viewer->SelStart(), 0);
  // The caret is at the end of a forward drag: the length counts backwards.
  EXPECT_EQ(Viewer->SelLength(), -11);
  // Shift-click extends from the caret.
  QTest::mouseClick(panel, Qt::LeftButton, Qt::ShiftModifier, PointOf(*Viewer, 17));
  EXPECT_EQ(Viewer->SelText(), u" again");
}

TEST_F(ViewerTest, DragThatEndsOnALinkDoesNotFollowIt) {
  Viewer->LoadFromString("<p>Text <a href=\"x.htm\">link</a></p>");
  int clicks = 0;
  Viewer->OnHotSpotClick = [&](THTMLViewer&, const std::string&, bool& handled) {
    ++clicks;
    handled = true;
  };
  QWidget* panel = Viewer->PaintPanel();
  // "Text " is 5 characters, so position 7 is inside "link" and the selection ends at "li".
  const QPoint to = PointOf(*Viewer, 7);
  QTest::mousePress(panel, Qt::LeftButton, {}, PointOf(*Viewer, 0) + QPoint(1, 0));
  MoveMouse(to, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
  EXPECT_EQ(Viewer->SelText(), u"Text li");
  // A release on a link after a drag is not a click.
  EXPECT_EQ(clicks, 0);
}

TEST_F(ViewerTest, DoubleClickSelectsTheWordUnderTheMouse) {
  Viewer->LoadFromString("<p>alpha-beta gamma \xe9t\xe9s</p>");  // code page 1252
  struct Case { const char* name; int pos; std::u16string word; };
  // Positions: alpha 0-4, hyphen 5, beta 6-9, gamma 11-15, the accented word 17-20; the hyphen
  // splits words and the accented letters count as word characters.
  const Case cases[] = {
      {"before the hyphen", 2, u"alpha"},
      {"after the hyphen", 8, u"beta"},
      {"plain word", 13, u"gamma"},
      {"letters from 192 up", 18, u"\u00e9t\u00e9s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseDClick(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf(*Viewer, c.pos) + QPoint(2, 0));
    EXPECT_EQ(Viewer->SelText(), c.word);
  }
}

TEST_F(ViewerTest, FindMovesTheViewToItsMatch) {
  Viewer->LoadFromString(LongPage(80, "<p>The Needle is here</p>") + "");
  ASSERT_EQ(Viewer->ScrollPos(), 0);
  // With case matching on, "NEEDLE" does not match "Needle", and the view stays put.
  EXPECT_FALSE(Viewer->FindEx(u"NEEDLE", true, false));
  EXPECT_EQ(Viewer->ScrollPos(), 0);
  EXPECT_TRUE(Viewer->Find(u"needle", false));
  EXPECT_EQ(Viewer->SelText(), u"Needle");
  const int found = Viewer->ScrollPos();
  EXPECT_GT(found, 0);
  int x = 0, y = 0;
  ASSERT_TRUE(Viewer->DisplayPosToXY(Viewer->SelStart(), x, y));
  // The match's top lies in the visible band from the new scroll position to one panel height
  // below it.
  EXPECT_GE(y, found);
  EXPECT_LT(y, found + Viewer->PaintPanel()->height());
  // Backward from the match's end finds "Line 8" before "Line 80"... the last "Line 7" before it.
  EXPECT_TRUE(Viewer->FindEx(u"Line 7", true, true));
  EXPECT_EQ(Viewer->SelText(), u"Line 7");
  // An empty search string finds nothing.
  EXPECT_FALSE(Viewer->FindEx(u"", false, false));
  EXPECT_FALSE(Viewer->Find(u"absent", false));
}

TEST_F(ViewerTest, WheelScrollsByLinesOfSixteenPixels) {
  Viewer->LoadFromString(LongPage(100));
  const int lines = QApplication::wheelScrollLines();
  ASSERT_GT(lines, 0);
  // One notch down (-120) scrolls wheelScrollLines lines of 16 pixels; a notch up returns to the
  // top.
  Viewer->HTMLMouseWheel(-120);
  EXPECT_EQ(Viewer->ScrollPos(), 16 * lines);
  Viewer->HTMLMouseWheel(120);
  EXPECT_EQ(Viewer->ScrollPos(), 0);
  // With htNoWheelMouse a real wheel event leaves the position unchanged.
  Viewer->SethtOptions(Viewer->htOptions() | htOpt(htNoWheelMouse));
  QWheelEvent wheel(QPointF(50, 50), Viewer->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewer.get(), &wheel);
  EXPECT_EQ(Viewer->ScrollPos(), 0);
}

TEST_F(ViewerTest, DragBeyondTheEdgesScrollsAndExtendsTheSelection) {
  Viewer->LoadFromString(LongPage(100));
  ASSERT_TRUE(Viewer->Find(u"Line 50", true));
  QWidget* panel = Viewer->PaintPanel();
  const QPoint inside = PointOf(*Viewer, Viewer->SelStart()) + QPoint(2, 0);
  QTest::mousePress(panel, Qt::LeftButton, {}, inside);
  const int h = panel->height();
  struct Step { const char* name; int y; int delta; };
  // The step grows with the distance beyond the edge: 5 pixels out moves 16, 40 out moves 128, up
  // above the panel and down below it.
  const Step steps[] = {
      {"just above", -5, -16}, {"far above", -40, -128}, {"just below", h + 5, 16}, {"far below", h + 40, 128}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    MoveMouse(QPoint(20, s.y), Qt::LeftButton);
    // Moving outside the panel with the button held turns mouse scrolling on.
    EXPECT_TRUE(Viewer->MouseScrolling());
    const int before = Viewer->ScrollPos();
    // Each call makes one step and returns true while scrolling is on.
    EXPECT_TRUE(Viewer->MouseScrollStep(20, s.y));
    EXPECT_EQ(Viewer->ScrollPos(), before + s.delta);
  }
  EXPECT_GT(Viewer->SelText().size(), 0u);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(20, h + 40));
  EXPECT_FALSE(Viewer->MouseScrolling());
  // After the release the mode is off, and a step neither scrolls nor returns true.
  EXPECT_FALSE(Viewer->MouseScrollStep(20, h + 40));
}

TEST_F(ViewerTest, MiddleButtonArmsAndScrollsByDistance) {
  Viewer->LoadFromString(LongPage(100));
  // Starting at 600 leaves room to scroll both ways.
  Viewer->SetScrollPos(600);
  QWidget* panel = Viewer->PaintPanel();
  // The middle click at y 80 arms the mode with that point as its centre.
  QTest::mouseClick(panel, Qt::MiddleButton, {}, QPoint(50, 80));
  ASSERT_TRUE(Viewer->MiddleScrollOn());
  struct Step { const char* name; int y; int delta; };
  // Distance from y 80: 10 moves nothing (and the step returns false), 30 moves 8, 70 moves 32,
  // the same amounts upward.
  const Step steps[] = {{"near", 90, 0}, {"below", 110, 8}, {"far below", 150, 32}, {"above", 50, -8},
                        {"far above", 10, -32}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int before = Viewer->ScrollPos();
    const bool going = Viewer->MouseScrollStep(50, s.y);
    EXPECT_EQ(going, s.delta != 0);
    EXPECT_EQ(Viewer->ScrollPos(), before + s.delta);
  }
  // Any key ends the mode.
  QTest::keyClick(Viewer.get(), Qt::Key_A);
  EXPECT_FALSE(Viewer->MiddleScrollOn());
}

TEST_F(ViewerTest, VisitedLinksKeepOneEntryPerAddressMostRecentFirst) {
  Viewer->LoadFromString("<p>x</p>");
  Viewer->AddVisitedLink("/a.htm");
  Viewer->AddVisitedLink("/b.htm");
  // Addresses compare without case, so /A.HTM replaces /a.htm and moves to the front.
  Viewer->AddVisitedLink("/A.HTM");
  EXPECT_EQ(Viewer->VisitedLinks(), (std::vector<std::string>{"/A.HTM", "/b.htm"}));
  // Lowering the maximum drops entries from the end, keeping the most recent.
  Viewer->SetVisitedMaxCount(1);
  EXPECT_EQ(Viewer->VisitedLinks(), (std::vector<std::string>{"/A.HTM"}));
  Viewer->SetVisitedMaxCount(0);
  EXPECT_TRUE(Viewer->VisitedLinks().empty());
}


TEST_F(ViewerTest, ImagesReportTheMouseAndClicksWithThePointInside) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(Dir.path() + "/red.png"));
  Viewer->LoadFromFile(WriteFile("img.htm", "<img src=\"red.png\"> words after"));
  std::vector<std::string> log;
  // Image positions are reported relative to the picture's top left corner.
  Viewer->OnImageOver = [&](THTMLViewer&, TImageObj&, unsigned, int x, int y) {
    log.push_back("over " + std::to_string(x) + "," + std::to_string(y));
  };
  Viewer->OnImageClick = [&](THTMLViewer&, TImageObj&, TMouseButton b, unsigned, int x, int y) {
    log.push_back(std::string(b == TMouseButton::mbLeft ? "left " : "other ") + std::to_string(x) + "," +
                  std::to_string(y));
  };
  TRightClickParameters seen;
  bool timerDuringRightClick = true;
  // Records whether the hover timer is running while the right-click handler runs.
  Viewer->OnRightClick = [&](THTMLViewer& v, TRightClickParameters& p) {
    seen = p;
    timerDuringRightClick = v.HTMLTimer()->isActive();
  };
  // The picture sits at the body margins (10, 5); pictures know their place once painted.
  Viewer->PaintPanel()->repaint();
  MoveMouse(QPoint(15, 12));
  // A picture without a link shows the arrow.
  EXPECT_EQ(Viewer->PaintPanel()->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, QPoint(15, 12));
  QTest::mouseClick(Viewer->PaintPanel(), Qt::RightButton, {}, QPoint(20, 8));
  // Panel points minus the picture's (10, 5): (15, 12) gives 5,7 and (20, 8) gives 10,3; the right
  // click reaches OnImageClick as well as OnRightClick.
  EXPECT_EQ(log, (std::vector<std::string>{"over 5,7", "left 5,7", "other 10,3"}));
  EXPECT_NE(seen.Image, nullptr);
  EXPECT_EQ(seen.ImageX, 10);
  EXPECT_EQ(seen.ImageY, 3);
  // The timer is stopped while the right-click handler runs.
  EXPECT_FALSE(timerDuringRightClick);
}

TEST_F(ViewerTest, RightClickOnALinkNamesTheLinkAndTheWord) {
  Viewer->LoadFromString("<p><a href=\"shop.htm\" target=\"main\">Shop window</a></p>");
  TRightClickParameters seen;
  Viewer->OnRightClick = [&](THTMLViewer&, TRightClickParameters& p) { seen = p; };
  // Position 7 lies inside "window", and ClickWord is the whole word under the mouse.
  QTest::mouseClick(Viewer->PaintPanel(), Qt::RightButton, {}, PointOf(*Viewer, 7) + QPoint(2, 0));
  EXPECT_EQ(seen.URL, "shop.htm");
  EXPECT_EQ(seen.Target, "main");
  EXPECT_EQ(seen.ClickWord, u"window");
  // The point is over text, not a picture, so no image is named.
  EXPECT_EQ(seen.Image, nullptr);
}

TEST_F(ViewerTest, WatchdogEndsTheHoverWhenTheMouseHasLeftThePanel) {
  Viewer->LoadFromString("<p><a href=\"a.htm\">link</a></p>");
  std::vector<std::string> covered;
  Viewer->OnHotSpotCovered = [&](THTMLViewer&, const std::string& src) { covered.push_back(src); };
  MoveMouse(PointOf(*Viewer, 1));
  ASSERT_EQ(Viewer->LinkURL(), "a.htm");
  EXPECT_TRUE(Viewer->HTMLTimer()->isActive());
  // Hovering a link starts the 200 ms timer.
  EXPECT_EQ(Viewer->HTMLTimer()->interval(), 200);
  // The mouse is somewhere else on the screen.
  QCursor::setPos(Viewer->mapToGlobal(QPoint(Viewer->width() + 200, Viewer->height() + 200)));
  // One tick called directly: it finds the mouse off the panel, stops the timer, clears the link
  // and reports "".
  Viewer->HTMLTimerTimer();
  EXPECT_FALSE(Viewer->HTMLTimer()->isActive());
  EXPECT_EQ(Viewer->LinkURL(), "");
  EXPECT_EQ(covered, (std::vector<std::string>{"a.htm", ""}));
}

TEST_F(ViewerTest, NoSelectAndNoLinkHiliteKeepTheSelectionEmpty) {
  Viewer->LoadFromString("<p>Plain text <a href=\"x.htm\">link text</a></p>");
  int clicks = 0;
  Viewer->OnHotSpotClick = [&](THTMLViewer&, const std::string&, bool& handled) {
    ++clicks;
    handled = true;
  };
  QWidget* panel = Viewer->PaintPanel();
  // A drag that starts on a link selects nothing with htNoLinkHilite; a click still follows it.
  Viewer->SethtOptions(Viewer->htOptions() | htOpt(htNoLinkHilite));
  // "Plain text " is 11 characters, so the press at 12 is on the link; the drag runs back into
  // plain text.
  QTest::mousePress(panel, Qt::LeftButton, {}, PointOf(*Viewer, 12));
  MoveMouse(PointOf(*Viewer, 2), Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, PointOf(*Viewer, 2));
  EXPECT_EQ(Viewer->SelText(), u"");
  // A plain click on the link still reaches OnHotSpotClick.
  QTest::mouseClick(panel, Qt::LeftButton, {}, PointOf(*Viewer, 13));
  EXPECT_EQ(clicks, 1);
  // NoSelect: neither dragging nor double-clicking nor SelectAll selects.
  Viewer->SetNoSelect(true);
  QTest::mousePress(panel, Qt::LeftButton, {}, PointOf(*Viewer, 0) + QPoint(1, 0));
  MoveMouse(PointOf(*Viewer, 5), Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, PointOf(*Viewer, 5));
  QTest::mouseDClick(panel, Qt::LeftButton, {}, PointOf(*Viewer, 2));
  Viewer->SelectAll();
  EXPECT_EQ(Viewer->SelText(), u"");
  Viewer->SetNoSelect(false);
  // With NoSelect off again, SelectAll takes the whole text, the space between the two parts
  // included.
  Viewer->SelectAll();
  EXPECT_EQ(Viewer->SelText(), u"Plain text link text");
}


TEST_F(ViewerTest, FormSubmissionIsHandedToTheProgram) {
  std::string action, target, method;
  std::vector<std::string> results;
  // The handler is set before loading, so it is in place when the form is built.
  Viewer->SetOnFormSubmit([&](THTMLViewer&, const std::string& a, const std::string& t, const std::string&,
                              const std::string& m, std::vector<std::string> r) {
    action = a;
    target = t;
    method = m;
    results = std::move(r);
  });
  Viewer->LoadFromString("<form action=\"go.htm\" target=\"results\" method=\"post\">"
                         "<input type=text name=q value=\"abc\"><input type=submit value=Send></form>");
  Viewer->PaintPanel()->repaint();  // places the controls
  QPushButton* send = nullptr;
  // The submit button is the only visible push button.
  for (QPushButton* b : Viewer->PaintPanel()->findChildren<QPushButton*>())
    if (b->isVisible()) send = b;
  ASSERT_NE(send, nullptr);
  // Clicking it hands the form's action, target and method and each name=value pair to the
  // program.
  QTest::mouseClick(send, Qt::LeftButton);
  EXPECT_EQ(action, "go.htm");
  EXPECT_EQ(target, "results");
  // Only the letters of the method are checked, not their case.
  EXPECT_EQ(LowerAscii(method), "post");
  EXPECT_EQ(results, (std::vector<std::string>{"q=abc"}));
}

}  // namespace
}  // namespace engine
