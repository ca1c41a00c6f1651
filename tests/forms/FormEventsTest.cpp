// Focus, blur, change, click and mouse-move tracking: what the document raises and what the
// viewer is told.

#include <gtest/gtest.h>

#include "FormTestDoc.h"

namespace engine {
namespace {

// Records the document's object events as "Kind name message".
struct TEventLog {
  // The constructor replaces the document's four object handlers with closures that capture this,
  // so the log must outlive every event the document raises. Each line is the kind, the control's
  // name, a space and the message, so a control without the attribute logs a trailing space, as in
  // "click c ".
  explicit TEventLog(TSectionList& doc) {
    doc.ObjectFocus = [this](TFormControlObj& c, const std::string& m) { Lines.push_back("focus " + c.FName + " " + m); };
    doc.ObjectBlur = [this](TFormControlObj& c, const std::string& m) { Lines.push_back("blur " + c.FName + " " + m); };
    doc.ObjectChange = [this](TFormControlObj& c, const std::string& m) {
      Lines.push_back("change " + c.FName + " " + m);
    };
    doc.ObjectClick = [this](TFormControlObj& c, const std::string& m) { Lines.push_back("click " + c.FName + " " + m); };
  }
  std::vector<std::string> Lines;
};

// Only the first edit has onfocus and onblur, so focusing and leaving the second one adds no log
// line. The host is still told of both entries, which makes ControlEnters two long at the end.
TEST(FocusTracking, EnterAndExitRaiseTheGivenEventsOnly) {
  TFormTestDoc d;
  TEventLog log(*d.Doc);
  auto made = d.Build("<input name=a onfocus=in() onblur=out()><input name=b>");
  // FYValue is set before the focus so that the host's ControlEnters records 120, the value handed
  // to the viewer when a control is entered.
  made[0]->FYValue = 120;
  auto* a = Fake<TFakeEdit>(made[0]);
  a->SetFocus();
  EXPECT_TRUE(made[0]->Active);
  EXPECT_EQ(d.FakeHost.ControlEnters, std::vector<int>{120});
  // Each focus change invalidates the viewer once: the count is 1 after SetFocus and 2 after
  // KillFocus.
  EXPECT_EQ(d.FakeHost.InvalidateAllCount, 1);
  a->KillFocus();
  EXPECT_FALSE(made[0]->Active);
  EXPECT_EQ(d.FakeHost.InvalidateAllCount, 2);
  auto* b = Fake<TFakeEdit>(made[1]);
  b->SetFocus();
  EXPECT_TRUE(made[1]->Active);
  b->KillFocus();
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"focus a in()", "blur a out()"}));
  EXPECT_EQ(d.FakeHost.ControlEnters.size(), 2u);
}

TEST(FocusTracking, APrintCopyTakesNoFocus) {
  TFormTestDoc d;
  TEventLog log(*d.Doc);
  auto* c = d.Build("<input name=a onfocus=in()>").at(0);
  // The copy flag is set after building, so only EnterEvent is affected: the control stays
  // inactive, raises no focus event and calls no host entry.
  d.Doc->IsCopy = true;
  c->EnterEvent();
  EXPECT_FALSE(c->Active);
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_TRUE(d.FakeHost.ControlEnters.empty());
}

TEST(ChangeTracking, AChangeBetweenFocusAndBlurIsReportedOnBlur) {
  struct Case {
    const char* name;
    const char* html;
    // A plain function pointer, so each case's lambda must capture nothing.
    void (*change)(TFormControlObj*);
  };
  const Case cases[] = {
      {"edit", "<input name=x onchange=c()>", [](TFormControlObj* c) { Fake<TFakeEdit>(c)->Type(u"typed"); }},
      {"text area", "<textarea name=x onchange=c()></textarea>",
       [](TFormControlObj* c) { Fake<TFakeMemo>(c)->SetText(u"typed"); }},
      {"check box", "<input type=checkbox name=x onchange=c()>",
       [](TFormControlObj* c) { Fake<TFakeCheck>(c)->SetChecked(true); }},
      {"list box", "<select name=x multiple onchange=c()><option>a<option>b</select>",
       [](TFormControlObj* c) { Fake<TFakeList>(c)->SetSelected(1, true); }},
      {"drop-down", "<select name=x onchange=c()><option>a<option>b</select>",
       [](TFormControlObj* c) { Fake<TFakeList>(c)->SetItemIndex(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document and log for each case, so no events or remembered state carry over from the
    // previous kind.
    TFormTestDoc d;
    TEventLog log(*d.Doc);
    auto* control = d.Build(c.html).at(0);
    // An enter and exit with nothing changed in between must stay silent, which shows that the
    // comparison is against the state taken at enter.
    control->EnterEvent();
    control->ExitEvent();
    EXPECT_TRUE(log.Lines.empty());
    control->EnterEvent();
    c.change(control);
    control->ExitEvent();
    EXPECT_EQ(log.Lines, std::vector<std::string>{"change x c()"});
  }
}

// Without an onchange attribute, typing between focus and blur raises no change event at all.
TEST(ChangeTracking, WithoutOnChangeNothingIsCompared) {
  TFormTestDoc d;
  TEventLog log(*d.Doc);
  auto* c = d.Build("<input name=x>").at(0);
  c->EnterEvent();
  Fake<TFakeEdit>(c)->Type(u"typed");
  c->ExitEvent();
  EXPECT_TRUE(log.Lines.empty());
}

TEST(ChangeTracking, ListRemembersTheFirst51Items) {
  // Sixty options, 0 to 59. Selecting 55 goes unreported while selecting 50 is reported, so the
  // state kept at enter covers indices 0 through 50, which is 51 items.
  std::string html = "<select name=x multiple onchange=c()>";
  for (int i = 0; i < 60; ++i) html += "<option>" + std::to_string(i);
  html += "</select>";
  TFormTestDoc d;
  TEventLog log(*d.Doc);
  auto* c = d.Build(html).at(0);
  c->EnterEvent();
  Fake<TFakeList>(c)->SetSelected(55, true);  // beyond the items remembered
  c->ExitEvent();
  EXPECT_TRUE(log.Lines.empty());
  // The second enter takes a new snapshot that already has 55 selected, so only the change at 50,
  // inside the remembered range, can differ.
  c->EnterEvent();
  Fake<TFakeList>(c)->SetSelected(50, true);
  c->ExitEvent();
  EXPECT_EQ(log.Lines.size(), 1u);
}

// A button and a check box raise one click each, and the multiple list raises one for its Pick. A
// control without onclick still raises the click, with an empty message.
TEST(Clicks, EveryKindRaisesTheClickWithItsMessage) {
  TFormTestDoc d;
  TEventLog log(*d.Doc);
  auto made = d.Build("<input type=button name=b onclick=go()><input type=checkbox name=c>"
                      "<select name=s><option>a<option>b</select><select name=l multiple><option>a</select>");
  Fake<TFakeButton>(made[0])->Click();
  Fake<TFakeCheck>(made[1])->Click();
  Fake<TFakeList>(made[2])->Pick(1);  // a drop-down: the change and the click both raise it
  Fake<TFakeList>(made[3])->Pick(0);
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"click b go()", "click c ", "click s ", "click s ", "click l "}));
}

// A host that keeps the points of mouse moves.
class TPointHost : public TFakeHost {
 public:
  // Records the point and title of each move in call order, so Points[0] and Titles[0] belong to
  // the first control moved.
  void ControlMouseMove(int X, int Y, const std::string& Title) override {
    Points.push_back({X, Y});
    Titles.push_back(Title);
  }
  std::vector<TPoint> Points;
  std::vector<std::string> Titles;
};

// A move at (3, 4) on a control whose bounds start at (10, 20) reaches the host as (13, 24), which
// shows the control's offset is added. The second control's bounds are never set, so only the
// first point is checked.
TEST(MouseMoves, GoToTheViewerInPanelCoordinates) {
  TPointHost host;
  TFormTestDoc d(&host);
  const auto made = d.Build("<input name=a><input name=b title=\"Caf&eacute;\">");
  made.at(0)->GetControl()->SetBounds(10, 20, 100, 16);
  made.at(0)->GetControl()->OnMouseMove(3, 4);
  made.at(1)->GetControl()->OnMouseMove(1, 1);
  EXPECT_EQ(host.Points.at(0), (TPoint{13, 24}));
  // Each move carries the control's own title (UTF-8), empty when it has none.
  EXPECT_EQ(host.Titles, (std::vector<std::string>{"", "Caf\xC3\xA9"}));
}

}  // namespace
}  // namespace engine
