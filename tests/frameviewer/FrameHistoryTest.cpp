// Going back and forward: plain pages, framesets restored from the history, each frame's own
// steps in the order they were taken, positions and form contents restored, the limit, the
// button states, the history event and the visited links.

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "FrameViewerFixture.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"

namespace engine {
namespace {

// The history index and the states of the back and forward buttons.
struct State {
  // Index 0 is the newest entry; each GoBack raises the index toward older ones.
  int Index;
  bool Back, Fwd;
  bool operator==(const State&) const = default;
};
// Lets gtest print a State readably in failure messages.
void PrintTo(const State& s, std::ostream* os) {
  *os << "{index " << s.Index << ", back " << s.Back << ", fwd " << s.Fwd << "}";
}

class FrameHistoryTest : public FrameViewerTest {
 protected:
  void SetUp() override {
    FrameViewerTest::SetUp();
    // Six entries is the limit the limit test relies on.
    FV->SetHistoryMaxCount(6);
    // Each history change records the index and button states at that moment, so tests check both
    // the events raised and their order.
    FV->OnHistoryChange = [this](TFVBase&) {
      Events.push_back({FV->HistoryIndex(), FV->GetBackButtonEnabled(), FV->GetFwdButtonEnabled()});
    };
  }
  // A page tall enough to scroll, titled Name, with a link to "#end" first.
  std::string LongPage(const std::string& name) {
    // The anchor named end sits after the 80 lines, so following "#end" has somewhere to scroll
    // to.
    std::string text = "<title>" + name + "</title><p><a href=\"#end\">to the end</a></p>";
    for (int i = 0; i < 80; ++i) text += "<p>" + name + " line " + std::to_string(i) + "</p>";
    return WriteFile(name + ".htm", text + "<p><a name=\"end\">End</a></p>");
  }
  // Expects exactly one viewer, as on a page without frames, and returns it.
  THTMLViewer& Only() const {
    EXPECT_EQ(FV->GetCurViewerCount(), 1);
    return *FV->GetCurViewer(0);
  }
  State Now() const { return {FV->HistoryIndex(), FV->GetBackButtonEnabled(), FV->GetFwdButtonEnabled()}; }
  std::vector<State> Events;
};

// Whether any "name=value" of the form contents equals text.
bool HasValue(const TFormData& data, const std::string& text) {
  // data holds one list of "name=value" strings per form.
  for (const auto& form : data)
    if (std::find(form.begin(), form.end(), text) != form.end()) return true;
  return false;
}
// The form contents with the value from replaced by to.
TFormData Typed(TFormData data, const std::string& from, const std::string& to) {
  // data is taken by value, so the caller's copy is left unchanged.
  for (auto& form : data) std::replace(form.begin(), form.end(), from, to);
  return data;
}

TEST_F(FrameHistoryTest, BackAndForwardThroughPlainPagesRestoreDocumentsAndPositions) {
  const std::string a = LongPage("a"), b = LongPage("b"), c = LongPage("c");
  FV->LoadFromFile(a);
  EXPECT_EQ(Now(), (State{0, false, false}));
  Only().SetScrollPos(300);
  const int posA = Only().ScrollPos();
  ASSERT_GT(posA, 0);
  FV->LoadFromFile(b);
  Only().SetScrollPos(150);
  const int posB = Only().ScrollPos();
  FV->LoadFromFile(c);
  EXPECT_EQ(Now(), (State{0, true, false}));
  // Index 2 is a's entry. The QPointer becomes null if that frameset is deleted, so the later
  // check proves the same object came back.
  QPointer<TFrameSet> setOfA = FV->HistoryFrameSet(2);

  Events.clear();
  FV->GoBack();
  EXPECT_EQ(FV->GetCurrentFile(), b);
  EXPECT_EQ(Only().CurrentFile(), b);
  EXPECT_EQ(Only().ScrollPos(), posB);
  FV->GoBack();
  // The page's own frameset comes back, not a new reading of the file.
  EXPECT_EQ(FV->CurFrameSet(), setOfA.data());
  EXPECT_EQ(Only().CurrentFile(), a);
  EXPECT_EQ(Only().ScrollPos(), posA);
  EXPECT_EQ(FV->GetTitle(), "a");
  // Each GoBack raises one event, at index 1 and then at index 2. At index 2 back is off, because
  // a is the oldest entry.
  EXPECT_EQ(Events, (std::vector<State>{{1, true, true}, {2, false, true}}));
  // Nothing is older: the control stays where it is and raises nothing.
  FV->GoBack();
  EXPECT_EQ(Now(), (State{2, false, true}));
  EXPECT_EQ(Events.size(), 2u);

  FV->GoFwd();
  EXPECT_EQ(Only().CurrentFile(), b);
  EXPECT_EQ(Now(), (State{1, true, true}));
  // A new page drops the forward entry.
  const std::string d = LongPage("d");
  // Loading at index 1 drops c, the forward entry, and puts d in front at index 0.
  FV->LoadFromFile(d);
  EXPECT_EQ(FV->History(), (std::vector<std::string>{d, b, a}));
  EXPECT_EQ(Now(), (State{0, true, false}));
  // At index 0 there is nothing newer, so d stays.
  FV->GoFwd();
  EXPECT_EQ(Only().CurrentFile(), d);
}

TEST_F(FrameHistoryTest, LoadingTheSameFileTwiceGoesBackToTheOldPosition) {
  const std::string a = LongPage("a");
  FV->LoadFromFile(a);
  Only().SetScrollPos(300);
  const int pos = Only().ScrollPos();
  ASSERT_GT(pos, 0);
  FV->LoadFromFile(a);
  EXPECT_EQ(FV->History(), (std::vector<std::string>{a, a}));
  // The second load of the same file starts at the top.
  EXPECT_EQ(Only().ScrollPos(), 0);
  FV->GoBack();
  EXPECT_EQ(Only().ScrollPos(), pos);
  EXPECT_EQ(Now(), (State{1, false, true}));
  FV->GoFwd();
  EXPECT_EQ(Only().ScrollPos(), 0);
}

TEST_F(FrameHistoryTest, TheLimitKeepsTheSixNewestAndBackStopsAtTheOldestKept) {
  std::vector<std::string> pages;
  for (int i = 1; i <= 7; ++i) pages.push_back(WriteFile("p" + std::to_string(i) + ".htm", "<p>Page</p>"));
  FV->LoadFromFile(pages[0]);
  QPointer<TFrameSet> first = FV->CurFrameSet();
  // Seven loads against a limit of six push p1 out, and its frameset is deleted.
  for (int i = 1; i < 7; ++i) FV->LoadFromFile(pages[static_cast<std::size_t>(i)]);
  ASSERT_EQ(FV->History().size(), 6u);
  EXPECT_EQ(FV->History().back(), pages[1]);
  EXPECT_TRUE(first.isNull());
  // Five steps back reach index 5, the oldest entry kept, which is p2.
  for (int i = 0; i < 5; ++i) FV->GoBack();
  EXPECT_EQ(Only().CurrentFile(), pages[1]);
  EXPECT_EQ(Now(), (State{5, false, true}));
  FV->GoBack();
  EXPECT_EQ(Only().CurrentFile(), pages[1]);
  // The index moves only within the list, and not while the control is busy.
  for (int bad : {-1, 6, 99}) {
    FV->SetHistoryIndex(bad);
    EXPECT_EQ(FV->HistoryIndex(), 5) << bad;
  }
  bool asked = false;
  // While the control itself reports that it is processing during Reload, SetHistoryIndex is
  // ignored.
  FV->OnProcessing = [&](QWidget& sender, bool on) {
    if (!on || &sender != FV.get()) return;
    asked = true;
    FV->SetHistoryIndex(0);
  };
  FV->Reload();
  ASSERT_TRUE(asked);
  EXPECT_EQ(FV->HistoryIndex(), 5);
  FV->OnProcessing = nullptr;
  // Counted from p7 at index 0, index 2 is p5, which is pages[4].
  FV->SetHistoryIndex(2);
  EXPECT_EQ(FV->HistoryIndex(), 2);
  EXPECT_EQ(Only().CurrentFile(), pages[4]);
}

TEST_F(FrameHistoryTest, FramesStepBackInTheOrderTheirLinksWereFollowedThenTheWholeControl) {
  WriteFile("a1.htm", "<p><a href=\"a2.htm\">A forward</a></p>");
  WriteFile("a2.htm", "<p>A two</p>");
  WriteFile("b1.htm", "<p><a href=\"b2.htm\">B forward</a></p>");
  WriteFile("b2.htm", "<p>B two</p>");
  const std::string first = WriteFile("first.htm", "<p>First</p>");
  const std::string set = WriteFile("set.htm", "<title>Set</title><frameset cols=\"*,*\"><frame name=\"a\" src=\"a1.htm\">"
                                               "<frame name=\"b\" src=\"b1.htm\"></frameset>");
  FV->LoadFromFile(first);
  FV->LoadFromFile(set);
  QPointer<TFrameSet> frames = FV->CurFrameSet();
  // Frame a's link is followed first and then b's, so going back undoes b before a.
  ClickText(*Frame("a")->Viewer, 1);
  ClickText(*Frame("b")->Viewer, 1);
  ASSERT_EQ(Shown(Frame("a")), Path("a2.htm"));
  ASSERT_EQ(Shown(Frame("b")), Path("b2.htm"));
  // Steps inside frames add no control entries: the index stays 0, yet back is enabled.
  EXPECT_EQ(Now(), (State{0, true, false}));

  struct Step {
    bool back;
    const char* a;  // what the frames show after the step (empty: the plain page)
    const char* b;
    bool backEnabled, fwdEnabled;
  };
  // Back returns b to b1, then a to a1, then the whole control to first.htm. Forward replays these
  // steps in the order they were taken.
  const Step steps[] = {
      {true, "a2.htm", "b1.htm", true, true},  {true, "a1.htm", "b1.htm", true, true},
      {true, "", "", false, true},             {false, "a1.htm", "b1.htm", true, true},
      {false, "a2.htm", "b1.htm", true, true}, {false, "a2.htm", "b2.htm", true, false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    if (s.back) FV->GoBack();
    else FV->GoFwd();
    // An empty name marks the step that leaves the frameset for first.htm.
    if (*s.a == 0) {
      EXPECT_EQ(FV->GetCurrentFile(), first);
      EXPECT_EQ(Only().CurrentFile(), first);
    } else {
      // The frameset itself comes back from the history, with its frames' histories.
      EXPECT_EQ(FV->CurFrameSet(), frames.data());
      EXPECT_TRUE(frames->isVisible());
      EXPECT_EQ(Shown(Frame("a")), Path(s.a));
      EXPECT_EQ(Shown(Frame("b")), Path(s.b));
    }
    EXPECT_EQ(FV->GetBackButtonEnabled(), s.backEnabled);
    EXPECT_EQ(FV->GetFwdButtonEnabled(), s.fwdEnabled);
  }
}

TEST_F(FrameHistoryTest, AFrameGoesBackFromANestedFramesetToItsPageAndForwardToTheSameFrameset) {
  WriteFile("inner1.htm", "<p>Inner one</p>");
  WriteFile("inner2.htm", "<p>Inner two</p>");
  WriteFile("nested.htm", "<frameset rows=\"*,*\"><frame name=\"top1\" src=\"inner1.htm\">"
                          "<frame name=\"bottom1\" src=\"inner2.htm\"></frameset>");
  WriteFile("nav.htm", "<p><a href=\"nested.htm\" target=\"main\">nested</a></p>");
  WriteFile("page.htm", "<p>Page</p>");
  FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"nav\" src=\"nav.htm\">"
                                        "<frame name=\"main\" src=\"page.htm\"></frameset>"));
  ClickText(*Frame("nav")->Viewer, 1);
  TfvFrame* main = Frame("main");
  ASSERT_NE(main->FrameSet, nullptr);
  // A weak pointer, used to show that GoBack hides the nested frameset rather than destroying it.
  QPointer<TSubFrameSet> nested = main->FrameSet;
  ASSERT_NE(Frame("top1"), nullptr);

  FV->GoBack();
  EXPECT_EQ(Shown(main), Path("page.htm"));
  EXPECT_EQ(main->FrameSet, nullptr);
  ASSERT_FALSE(nested.isNull());
  EXPECT_FALSE(nested->isVisible());
  // While the nested frameset is hidden, its frames are not found by name.
  EXPECT_EQ(Frame("top1"), nullptr);
  EXPECT_EQ(main->Source, Path("page.htm"));

  FV->GoFwd();
  EXPECT_EQ(main->FrameSet, nested.data());
  EXPECT_EQ(main->Viewer, nullptr);
  EXPECT_TRUE(nested->isVisible());
  EXPECT_EQ(Shown(Frame("top1")), Path("inner1.htm"));
  EXPECT_EQ(Shown(Frame("bottom1")), Path("inner2.htm"));
  // Three viewers in all: nav plus the nested frameset's two.
  EXPECT_EQ(FV->GetCurViewerCount(), 3);
  EXPECT_FALSE(FV->GetFwdButtonEnabled());
}

TEST_F(FrameHistoryTest, AMoveWithinTheDocumentIsAStepBackAndForward) {
  const std::string a = LongPage("a");
  FV->LoadFromFile(a);
  ClickText(Only(), 1);
  const int end = Only().ScrollPos();
  ASSERT_GT(end, 0);
  // Following "#end" within the page adds no entry, but it still enables back.
  EXPECT_EQ(FV->History().size(), 1u);
  EXPECT_EQ(Now(), (State{0, true, false}));
  FV->GoBack();
  EXPECT_EQ(Only().ScrollPos(), 0);
  // The index stays 0 through the in-page step; only the buttons and the scroll position change.
  EXPECT_EQ(Now(), (State{0, false, true}));
  FV->GoFwd();
  EXPECT_EQ(Only().ScrollPos(), end);
}

TEST_F(FrameHistoryTest, GoingBackBringsTheFilledInFormBack) {
  const std::string form = WriteFile(
      "form.htm", "<p><a href=\"other.htm\">other</a></p><form><input type=text name=q value=\"start\"></form>");
  WriteFile("other.htm", "<p>Other</p>");
  WriteFile("nav.htm", "<p>Navigation</p>");
  struct Case {
    const char* name;
    bool inFrame;
  };
  // Runs once with the form on a page without frames and once with it in the frame main.
  for (const Case c : {Case{"plain page", false}, Case{"frame", true}}) {
    SCOPED_TRACE(c.name);
    if (c.inFrame)
      FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"nav\" src=\"nav.htm\">"
                                            "<frame name=\"main\" src=\"form.htm\"></frameset>"));
    else
      FV->LoadFromFile(form);
    // The viewer is looked up on each use, so each check reads the viewer current at that moment.
    auto viewer = [&] { return c.inFrame ? Frame("main")->Viewer : &Only(); };
    ASSERT_TRUE(HasValue(viewer()->GetFormData(), "q=start"));
    // Replaces the field's value before leaving the page, as typing would.
    viewer()->SetFormData(Typed(viewer()->GetFormData(), "q=start", "q=typed"));
    ClickText(*viewer(), 1);
    ASSERT_EQ(viewer()->CurrentFile(), Path("other.htm"));
    FV->GoBack();
    ASSERT_EQ(viewer()->CurrentFile(), form);
    EXPECT_TRUE(HasValue(viewer()->GetFormData(), "q=typed"));
  }
}

TEST_F(FrameHistoryTest, AVisitedLinkIsColouredWhenItsPageIsShownAgain) {
  FV->SetDefVisitedLinkColor(RGB(200, 0, 0));
  const std::string a = WriteFile("a.htm", "<p><a href=\"b.htm\">to b</a> <a href=\"c.htm\">to c</a></p>");
  WriteFile("b.htm", "<p>B</p>");
  FV->LoadFromFile(a);
  // Read afresh on each call from the current viewer's document.
  auto links = [&] { return Only().SectionList().LinkList; };
  ASSERT_EQ(links().size(), 2u);
  EXPECT_FALSE(links()[0]->FVisited);
  ClickText(Only(), 1);
  ASSERT_EQ(Only().CurrentFile(), Path("b.htm"));
  FV->GoBack();
  ASSERT_EQ(links().size(), 2u);
  // Only the followed link, the one to b, is marked, and it takes the visited colour.
  EXPECT_TRUE(links()[0]->FVisited);
  EXPECT_EQ(links()[0]->TheFont.Color, RGB(200, 0, 0));
  EXPECT_FALSE(links()[1]->FVisited);

  // Switched off: nothing recorded, marks taken away; switched on again: an empty list.
  FV->SetVisitedMaxCount(0);
  EXPECT_TRUE(FV->VisitedLinks().empty());
  EXPECT_FALSE(links()[0]->FVisited);
  ClickText(Only(), 1);
  EXPECT_TRUE(FV->VisitedLinks().empty());
  FV->GoBack();
  EXPECT_FALSE(Only().SectionList().LinkList[0]->FVisited);
  // Raising the limit again restores nothing.
  FV->SetVisitedMaxCount(10);
  EXPECT_TRUE(FV->VisitedLinks().empty());
}

TEST_F(FrameHistoryTest, AFrameMovedThroughItsHistoryDropsTheRefreshItsPageAskedFor) {
  // Meta refresh is switched on, so wait.htm starts its refresh timer.
  FV->SetfvOptions(FV->fvOptions() | fvOpt(fvMetaRefresh));
  WriteFile("inner.htm", "<p>Inner</p>");
  WriteFile("later.htm", "<p>Later</p>");
  WriteFile("nested.htm", "<frameset rows=\"*,*\"><frame src=\"inner.htm\"><frame src=\"inner.htm\"></frameset>");
  WriteFile("nav.htm", "<p><a href=\"nested.htm\" target=\"main\">nested</a></p>");
  WriteFile("wait.htm", "<html><head><meta http-equiv=\"refresh\" content=\"30; url=later.htm\"></head>"
                        "<body><p>Waiting</p></body></html>");
  FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"nav\" src=\"nav.htm\">"
                                        "<frame name=\"main\" src=\"wait.htm\"></frameset>"));
  TfvFrame* main = Frame("main");
  // A refresh is pending when the frame has a timer and that timer is running.
  auto pending = [&] { return main->RefreshTimer && main->RefreshTimer->isActive(); };
  ASSERT_TRUE(pending());
  ClickText(*Frame("nav")->Viewer, 1);
  ASSERT_NE(main->FrameSet, nullptr);
  FV->GoBack();
  ASSERT_EQ(Shown(main), Path("wait.htm"));
  ASSERT_TRUE(pending());
  // Forward to the nested frameset loads nothing, and the page's refresh goes with the page.
  FV->GoFwd();
  ASSERT_NE(main->FrameSet, nullptr);
  // Going forward shows the nested frameset again without loading, and wait.htm's timer stops with
  // its page.
  EXPECT_FALSE(pending());
}

}  // namespace
}  // namespace engine
