// The toolkit events the viewer passes on to the program: keys, the focus coming and going,
// the wheel, and the repaint a palette query asks for.

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "layout/TSection.h"
#include "layout/TFormControlObj.h"

#include "ViewerFixture.h"

namespace engine {
namespace {

// Names a key event for the logs: arrow keys by name, a key that carries a character by that
// character (Key_A gives "a" in the expectations below), one with Char 0 as "other" (F5 in the
// control cases), and any remaining key as "key".
std::string KeyName(const TKeyEvent& k) {
  switch (k.Key) {
    case TKey::Down: return "Down";
    case TKey::Up: return "Up";
    case TKey::Other: return k.Char ? std::string(1, static_cast<char>(k.Char)) : "other";
    default: return "key";
  }
}

// The down handler logs the scroll position it sees, so "at 0" even in the case that scrolls to 16
// shows the program hears the key before the viewer moves.
TEST_F(ViewerTest, KeysReachTheProgramBeforeTheViewerActsOnThem) {
  Viewer->LoadFromString(LongPage(100));
  std::vector<std::string> log;
  bool keep = false;  // the OnKeyDown handler keeps the key from the viewer
  Viewer->OnKeyDown = [&](THTMLViewer& v, TKeyEvent& k) {
    log.push_back("down " + KeyName(k) + " at " + std::to_string(v.ScrollPos()));
    // Handled comes from the captured keep, so each case changes one flag instead of installing a
    // new handler.
    k.Handled = keep;
  };
  Viewer->OnKeyPress = [&](THTMLViewer&, char16_t& c) { log.push_back(std::string("press ") + static_cast<char>(c)); };
  Viewer->OnKeyUp = [&](THTMLViewer&, TKeyEvent& k) { log.push_back("up " + KeyName(k)); };
  // scrolledTo is the position expected after one click from the top; log lists every handler
  // entry in the order it must arrive.
  struct Case {
    const char* name;
    Qt::Key key;
    bool keep;
    int scrolledTo;
    std::vector<std::string> log;
  };
  // Down scrolls one 16-pixel line unless the program keeps it; a kept key still reports its
  // release. A character key scrolls nothing and gets its press between down and up.
  const Case cases[] = {
      {"the viewer scrolls after the program saw the key", Qt::Key_Down, false, 16,
       {"down Down at 0", "up Down"}},
      {"a key the program keeps does not scroll", Qt::Key_Down, true, 0, {"down Down at 0", "up Down"}},
      {"a character is pressed after it went down", Qt::Key_A, false, 0, {"down a at 0", "press a", "up a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts at the top with an empty log, so no case depends on the one before it.
    Viewer->SetScrollPos(0);
    log.clear();
    keep = c.keep;
    // keyClick sends a press and then a release to the viewer widget itself.
    QTest::keyClick(Viewer.get(), c.key);
    EXPECT_EQ(Viewer->ScrollPos(), c.scrolledTo);
    EXPECT_EQ(log, c.log);
  }
  // A key kept by the program does not end middle-button scrolling either.
  QTest::mouseClick(Viewer->PaintPanel(), Qt::MiddleButton, {}, QPoint(50, 50));
  // The middle click arms the mode the two Escape clicks below are tested against.
  ASSERT_TRUE(Viewer->MiddleScrollOn());
  keep = true;
  // With keep true the Escape down is marked Handled, and the expectation is that the mode stays
  // on; the same key with keep false ends it.
  QTest::keyClick(Viewer.get(), Qt::Key_Escape);
  EXPECT_TRUE(Viewer->MiddleScrollOn());
  keep = false;
  QTest::keyClick(Viewer.get(), Qt::Key_Escape);
  EXPECT_FALSE(Viewer->MiddleScrollOn());
}

TEST_F(ViewerTest, KeysInDocumentControlsReachTheProgramOnlyThroughTheDocument) {
  Viewer->LoadFromString("<form><input type=text name=q><input type=checkbox name=c></form>" + LongPage(60));
  Viewer->PaintPanel()->repaint();  // places the controls
  // The form has one edit and one check box, so the first match of each type is the only one.
  QLineEdit* edit = Viewer->PaintPanel()->findChild<QLineEdit*>();
  QCheckBox* check = Viewer->PaintPanel()->findChild<QCheckBox*>();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(check, nullptr);
  // The window must be active for setFocus to move the focus, which the ASSERT in the loop depends
  // on.
  Viewer->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Viewer.get()));
  std::vector<std::string> keys;
  // Only key-down names are kept; press and release are just counted, and both counts must stay
  // zero (checked after the loop).
  Viewer->OnKeyDown = [&](THTMLViewer&, TKeyEvent& k) { keys.push_back(KeyName(k)); };
  int pressed = 0, released = 0;
  Viewer->OnKeyPress = [&](THTMLViewer&, char16_t&) { ++pressed; };
  Viewer->OnKeyUp = [&](THTMLViewer&, TKeyEvent&) { ++released; };
  // A check box hands its keys to the document, which hands them to the viewer; what the box
  // and the viewer both leave alone (F5) goes up to the viewer as well and is not seen twice.
  // An edit keeps its keys.
  struct Case {
    const char* name;
    QWidget* control;
    Qt::Key key;
    std::vector<std::string> keys;
    int scrolledTo;
  };
  // The check box passes each key on once, and Down also scrolls the view by 16; the edit passes
  // nothing on, and its x is typed into it.
  const Case cases[] = {
      {"check box, F5", check, Qt::Key_F5, {"other"}, 0},
      {"check box, Down", check, Qt::Key_Down, {"Down"}, 16},
      {"edit, F5", edit, Qt::Key_F5, {}, 0},
      {"edit, x", edit, Qt::Key_X, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer->SetScrollPos(0);
    c.control->setFocus();
    ASSERT_TRUE(c.control->hasFocus());
    keys.clear();
    // The click is sent to the control, not to the viewer, so anything the handlers see came
    // through the document.
    QTest::keyClick(c.control, c.key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(Viewer->ScrollPos(), c.scrolledTo);
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(released, 0);
  // Only the "edit, x" case types into the edit, so its text is exactly "x".
  EXPECT_EQ(edit->text(), "x");
}

TEST_F(ViewerTest, ADocumentControlWithTheFocusGoesWithItsDocument) {
  const std::string page = "<form><input type=text name=q><input type=checkbox name=c></form>" + LongPage(60);
  Viewer->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Viewer.get()));
  // The widgets of a freed document are deleted later: the edit shown is the new one.
  auto VisibleEdit = [&]() -> QLineEdit* {
    for (QLineEdit* e : Viewer->PaintPanel()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  };
  std::vector<std::string> log;
  // OnExit must stay silent: replacing, reloading or clearing the document under a focused control
  // is not focus leaving the viewer (checked at the end).
  Viewer->OnExit = [&](THTMLViewer&) { log.push_back("exit"); };
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"another document", [&] { Viewer->LoadFromString("<p>plain</p>"); }},
      {"the same document again", [&] { Viewer->LoadFromString(page); }},
      {"cleared", [&] { Viewer->Clear(); }},
      {"the viewer freed", [&] { Viewer.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes a new viewer if an earlier case freed it, so the cases work in any order.
    if (!Viewer) Viewer = std::make_unique<THTMLViewer>();
    Viewer->LoadFromString(page);
    Viewer->PaintPanel()->repaint();  // places the controls
    QLineEdit* edit = VisibleEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    c.act();
    // Lets queued events run before the focus is checked.
    QApplication::processEvents();
    // After "the viewer freed" nothing is left to check.
    if (!Viewer) continue;
    // The focus must be on the viewer or on a widget inside it, never elsewhere in the
    // application.
    EXPECT_TRUE(Viewer->hasFocus() || Viewer->isAncestorOf(QApplication::focusWidget()));
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(ViewerTest, FocusEnteringAndLeavingTheViewerIsReported) {
  // A window with an edit of its own next to a viewer whose document has an edit.
  QWidget window;
  // The window owns both widgets, so they are deleted with it at the end of the test.
  auto* outside = new QLineEdit(&window);
  auto* viewer = new THTMLViewer(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(outside);
  layout->addWidget(viewer);
  window.resize(300, 300);
  viewer->LoadFromString("<form><input type=text name=q></form>");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  viewer->PaintPanel()->repaint();
  QLineEdit* inside = viewer->PaintPanel()->findChild<QLineEdit*>();
  ASSERT_NE(inside, nullptr);
  // The focus starts outside before the handlers are set, so that move is not logged.
  outside->setFocus();
  std::vector<std::string> log;
  viewer->OnEnter = [&](THTMLViewer&) { log.push_back("enter"); };
  viewer->OnExit = [&](THTMLViewer&) { log.push_back("exit"); };
  struct Step {
    QWidget* focus;
    std::vector<std::string> log;
  };
  // Each step lists the whole log so far: moving between the viewer and its own control adds
  // nothing, leaving adds "exit", coming back by either widget adds "enter".
  const Step steps[] = {
      {viewer, {"enter"}},
      {inside, {"enter"}},  // moving inside the viewer raises nothing
      {outside, {"enter", "exit"}},
      {inside, {"enter", "exit", "enter"}},  // straight into a control of the document
      {viewer, {"enter", "exit", "enter"}},
  };
  for (const Step& s : steps) {
    s.focus->setFocus();
    EXPECT_EQ(log, s.log);
  }
  // No focused widget at all (the window inactive) and back: the viewer stayed entered.
  viewer->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  viewer->setFocus();
  // Still three entries: losing the focus to no widget and regaining it raised neither exit nor
  // enter.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ViewerTest, WheelReachesTheProgramBeforeTheViewerScrolls) {
  Viewer->LoadFromString(LongPage(100));
  const int lines = QApplication::wheelScrollLines();
  ASSERT_GT(lines, 0);
  bool handled = false;
  std::string seen;
  // The handler records the delta, the point, the shift state and the scroll position it sees; "at
  // 0" shows it runs before any scrolling.
  Viewer->OnMouseWheel = [&](THTMLViewer& v, unsigned shift, int delta, int x, int y, bool& h) {
    seen = std::to_string(delta) + " " + std::to_string(x) + "," + std::to_string(y) + " shift " +
           std::to_string(shift) + " at " + std::to_string(v.ScrollPos());
    h = handled;
  };
  struct Case {
    bool noWheel, handled;
    int scrolledTo;
    bool accepted;  // the turn does not go on to the parent
  };
  // With the wheel on, the view scrolls 16 pixels per line whatever the program answers. With
  // htNoWheelMouse nothing scrolls, and the turn is accepted only when the program handled it.
  const Case cases[] = {
      {false, false, 16 * lines, true},
      {false, true, 16 * lines, true},
      {true, false, 0, false},
      {true, true, 0, true},
  };
  // Saved so each case adds htNoWheelMouse to the original options rather than to the last case's.
  const ThtmlViewerOptions plain = Viewer->htOptions();
  // The viewer's point (60, 41) is the panel's (59, 40): the panel sits one pixel inside.
  const QPointF at(60, 41);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.noWheel) + " " + std::to_string(c.handled));
    Viewer->SethtOptions(c.noWheel ? plain | htOpt(htNoWheelMouse) : plain);
    Viewer->SetScrollPos(0);
    handled = c.handled;
    seen.clear();
    // -120 is one notch toward the user; the Shift modifier is reported as shift 1.
    QWheelEvent wheel(at, Viewer->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    // Cleared so isAccepted at the end shows only what the viewer decided.
    wheel.setAccepted(false);
    QApplication::sendEvent(Viewer.get(), &wheel);
    EXPECT_EQ(seen, "-120 59,40 shift 1 at 0");
    EXPECT_EQ(Viewer->ScrollPos(), c.scrolledTo);
    EXPECT_EQ(wheel.isAccepted(), c.accepted);
  }
}

TEST_F(ViewerTest, TheDocumentsControlsAndLinksAreListed) {
  Viewer->LoadFromString("<p><a href=\"a.htm\">one <b>bold</b></a> <a href=\"b.htm\">two</a></p>"
                         "<form><input type=text name=q><select name=s><option>x</select></form>");
  std::vector<std::string> urls;
  // "one" and "bold" are separate entries of the same link, so a.htm appears twice before b.htm.
  for (const TFontObj* link : Viewer->LinkList()) urls.push_back(link->UrlTarget->URL);
  EXPECT_EQ(urls, (std::vector<std::string>{"a.htm", "a.htm", "b.htm"}));
  // The text input and the select are listed in document order, q first.
  ASSERT_EQ(Viewer->FormControlList().size(), 2u);
  EXPECT_EQ(Viewer->FormControlList()[0]->FName, "q");
  Viewer->Clear();
  EXPECT_TRUE(Viewer->LinkList().empty());
  EXPECT_TRUE(Viewer->FormControlList().empty());
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  // Counts paint events and returns false, so the panel still paints normally.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

TEST_F(ViewerTest, PaletteQueriesColourDepthAndPaintWindowRepaintTheView) {
  Viewer->LoadFromString("<body bgcolor=\"#123456\"><p>text</p></body>");
  TPaintCounter counter;
  Viewer->PaintPanel()->installEventFilter(&counter);
  // Lets the paints caused by loading finish before any case counts.
  QTest::qWait(50);
  struct Case {
    const char* name;
    std::function<void()> act;
    bool repaints;
  };
  // Asking for the palette and changing the colour depth repaint; reading the shared palette does
  // not, nor does setting the same depth again.
  const Case cases[] = {
      {"nothing asked", [] {}, false},
      {"the palette asked for", [&] { Viewer->GetPalette(); }, true},
      {"the palette read for painting", [&] { Viewer->SharedPalette(); }, false},
      {"a palette display", [&] { Viewer->SetColorBits(8); }, true},
      {"the same depth again", [&] { Viewer->SetColorBits(8); }, false},
      {"true colour again", [&] { Viewer->SetColorBits(24); }, true},
      {"the window painted", [&] { Viewer->PaintWindow(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counter.Paints = 0;
    c.act();
    // Delivers the queued update, so a requested repaint shows up in the count.
    QApplication::processEvents();
    EXPECT_EQ(counter.Paints > 0, c.repaints);
  }
  // Painting itself does not ask for another paint.
  counter.Paints = 0;
  Viewer->PaintPanel()->repaint();
  QApplication::processEvents();
  // Exactly one: the synchronous repaint queued no further paint.
  EXPECT_EQ(counter.Paints, 1);
}

}  // namespace
}  // namespace engine
