// Submitting forms: the lines each form hands over, the triggers (submit buttons, Enter, image
// clicks), radio groups, reset, lists with and without MULTIPLE, and saving and restoring the
// values for the history.

#include <gtest/gtest.h>

#include "FormTestDoc.h"
#include "builder/DocumentFile.h"
#include "builder/THtmlBuilder.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// The user clicks a check box or radio button: the toolkit flips (or, for a radio, sets) the
// state, then raises the click.
void UserClick(TFormControlObj* c, bool radio) {
  // A check box flips FChecked, while a radio is set to checked even if it already is. The state
  // is changed before Click, so click handlers see the new state.
  auto* check = Fake<TFakeCheck>(c);
  check->SetChecked(radio ? true : !check->FChecked);
  check->Click();
}

// The lines the first form hands over when submitted without a button.
Lines Submit(TFormTestDoc& d, int form = 0) {
  // Earlier submissions are cleared and the listener is installed for this call. "(nothing)" marks
  // that no submission happened, which differs from a submission with no lines.
  d.Submissions.clear();
  d.ListenForSubmissions();
  d.Form(form).SubmitTheForm("");
  return d.Submissions.empty() ? Lines{"(nothing)"} : d.Submissions.back().Lines;
}

// A table of forms and the lines each hands over when submitted without a button.
struct TSubmissionCase {
  const char* name;
  const char* html;
  Lines lines;
};
// Values go out unencoded, keeping spaces, ampersands and '='. A nameless control gives "=x", and
// a check box without a value gives "on". Radio names compare without case, so r and R are one
// group and the later checked one wins. A drop-down with nothing selected gives its first option,
// and one without options gives nothing. A text area's line ends become CR LF. Buttons and an
// unclicked image give nothing, a file input gives its name only, and disabled=no counts as
// enabled.
const TSubmissionCase kSubmissionCases[] = {
    {"text keeps spaces and ampersands", "<form><input name=q value=\"fish &amp; chips, 2 kg\"></form>",
     {"q=fish & chips, 2 kg"}},
    {"text without a name", "<form><input value=x></form>", {"=x"}},
    {"empty text", "<form><input name=q></form>", {"q="}},
    {"password", "<form><input type=password name=p value=s3cret></form>", {"p=s3cret"}},
    {"hidden", "<form><input type=hidden name=h value='a=b'></form>", {"h=a=b"}},
    {"check boxes", "<form><input type=checkbox name=a><input type=checkbox name=b checked>"
                    "<input type=checkbox name=c value=yes checked></form>",
     {"b=on", "c=yes"}},
    {"radio group", "<form><input type=radio name=r value=1><input type=radio name=r value=2 checked></form>",
     {"r=2"}},
    {"two checked radios of a group", "<form><input type=radio name=r value=1 checked>"
                                      "<input type=radio name=R value=2 checked></form>",
     {"R=2"}},
    {"radios of two groups", "<form><input type=radio name=a value=1 checked>"
                             "<input type=radio name=b value=2 checked></form>",
     {"a=1", "b=2"}},
    {"drop-down with a selected option", "<form><select name=s><option>A<option selected value=bee>B</select></form>",
     {"s=bee"}},
    {"drop-down without one", "<form><select name=s><option>A<option>B</select></form>", {"s=A"}},
    {"drop-down without options", "<form><select name=s></select></form>", {}},
    {"list of rows", "<form><select name=l size=3><option>A<option selected>B</select></form>", {"l=B"}},
    {"multiple, two selected", "<form><select name=m multiple><option selected>A<option>B"
                               "<option selected value=c>C</select></form>",
     {"m=A", "m=c"}},
    {"multiple, none selected", "<form><select name=m multiple><option>A<option>B</select></form>", {}},
    {"text area", "<form><textarea name=t>two\nlines</textarea></form>", {"t=two\r\nlines"}},
    {"buttons give nothing", "<form><input type=submit name=go value=Go><input type=reset name=r>"
                             "<input type=button name=b value=x></form>",
     {}},
    {"file input: the name only", "<form><input type=file name=f value=ignored></form>", {"f="}},
    {"image input not clicked", "<form><input type=image name=i src=x.gif></form>", {}},
    {"disabled controls", "<form><input name=a value=1 disabled><input name=b value=2 disabled=no>"
                          "<input type=checkbox name=c checked disabled></form>",
     {"b=2"}},
    {"document order", "<form><input name=z value=1><select name=a><option>o</select><input type=hidden name=m "
                       "value=3><textarea name=b>t</textarea></form>",
     {"z=1", "a=o", "m=3", "b=t"}},
    {"controls outside a form", "<input name=x value=1><input type=checkbox name=y checked>", {"x=1", "y=on"}},
};

TEST(SubmissionTable, FormsAndTheirLines) {
  // Each case builds a fresh fixture document, so radio groups and lists never span cases.
  for (const auto& c : kSubmissionCases) {
    SCOPED_TRACE(c.name);
    TFormTestDoc d;
    d.Build(c.html);
    EXPECT_EQ(Submit(d), c.lines);
  }
}

// The same table read by the document builder, as the viewer reads a page.
TEST(SubmissionTable, FormsReadByTheDocumentBuilderHandOverTheSameLines) {
  // The same table goes through ParseHTMLString on a full TSectionList, and each case must yield
  // exactly one form. That includes the case whose controls stand outside any form.
  for (const auto& c : kSubmissionCases) {
    SCOPED_TRACE(c.name);
    TFakeDocContext context;
    TFakeHost host;
    TFileBuilderHost builderHost("doc/page.html");
    TSectionList doc(&host, context);
    doc.SetFonts(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128), RGB(0, 0, 255),
                 clWhite, false, true, DEFAULT_CHARSET, 5, 10);
    // Styles are created only if the document has none, and are initialized only if they lack
    // default properties.
    if (!doc.Styles) doc.Styles = std::make_unique<TStyleList>(context);
    if (!doc.Styles->DefProp)
      doc.Styles->Initialize(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128),
                             RGB(0, 0, 255), true, DEFAULT_CHARSET, 5, 10);
    ParseHTMLString(c.html, doc, &builderHost);
    std::vector<Lines> handed;
    // The handler is set after parsing; it keeps only the lines and ignores the four strings
    // before them.
    doc.SubmitForm = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                         std::vector<std::string> lines) { handed.push_back(std::move(lines)); };
    ASSERT_EQ(doc.HtmlFormList.size(), 1u);
    // HtmlFormList holds base pointers, so the entry is cast to ThtmlForm to reach SubmitTheForm.
    static_cast<ThtmlForm&>(*doc.HtmlFormList[0]).SubmitTheForm("");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], c.lines);
  }
}

TEST(SubmissionTable, FormAttributesArePassedOn) {
  TFormTestDoc d;
  // Action, target, encoding type and method are handed to the submission exactly as written in
  // the form tag.
  d.Build("<form action=/orders.php target=_blank enctype=multipart/form-data method=post><input name=a value=1>"
          "</form>");
  Submit(d);
  ASSERT_EQ(d.Submissions.size(), 1u);
  const TSubmission& s = d.Submissions[0];
  EXPECT_EQ(s.Action, "/orders.php");
  EXPECT_EQ(s.Target, "_blank");
  EXPECT_EQ(s.EncType, "multipart/form-data");
  EXPECT_EQ(s.Method, "post");
}

TEST(SubmissionTable, TypedTextInTheDocumentsCodePage) {
  struct Case {
    int codePage;
    std::string bytes;
  };
  // Typed text is encoded in the document's code page. In 1252 the accented letter is one byte, in
  // 65001 (UTF-8) it is two, and in 1251, which lacks it, it becomes '?'.
  for (const Case& c : {Case{1252, "caf\xE9"}, Case{65001, "caf\xC3\xA9"}, Case{1251, "caf?"}}) {
    SCOPED_TRACE(c.codePage);
    TFormTestDoc d;
    d.Prop->CodePage = c.codePage;
    auto* edit = d.Build("<input name=w>").at(0);
    Fake<TFakeEdit>(edit)->Type(u"caf\u00E9");
    EXPECT_EQ(Submit(d), Lines{"w=" + c.bytes});
  }
}

// Each click submits once. A named submit button appends its own name=value after the other
// controls, and an unnamed one adds no line.
TEST(Triggers, SubmitButtonAddsItsOwnLineLast) {
  TFormTestDoc d;
  d.ListenForSubmissions();
  auto made = d.Build("<form><input type=submit name=go value=Go><input name=q value=x>"
                      "<input type=submit value=Anonymous></form>");
  Fake<TFakeButton>(made[0])->Click();
  Fake<TFakeButton>(made[2])->Click();
  ASSERT_EQ(d.Submissions.size(), 2u);
  EXPECT_EQ(d.Submissions[0].Lines, (Lines{"q=x", "go=Go"}));
  EXPECT_EQ(d.Submissions[1].Lines, (Lines{"q=x"}));
}

// Typing "yz\r" after "x" submits on the carriage return without adding it to the text. There is
// no button line, and the empty text area still gives "t=".
TEST(Triggers, EnterInATextFieldSubmitsWithoutAButtonLine) {
  TFormTestDoc d;
  d.ListenForSubmissions();
  auto made = d.Build("<form><input name=q value=x><input type=submit name=go value=Go><textarea name=t>"
                      "</textarea></form>");
  auto* edit = Fake<TFakeEdit>(made[0]);
  edit->Type(u"yz\r");
  ASSERT_EQ(d.Submissions.size(), 1u);
  EXPECT_EQ(d.Submissions[0].Lines, (Lines{"q=xyz", "t="}));
  EXPECT_EQ(edit->FText, u"xyz");
  // Enter in a text area is a line end, not a submission.
  TKeyEvent enter;
  enter.Key = TKey::Enter;
  // Enter sent through the form for the text area leaves Handled false and triggers no second
  // submission.
  d.Form(0).ControlKeyPress(made[2], enter);
  EXPECT_FALSE(enter.Handled);
  EXPECT_EQ(d.Submissions.size(), 1u);
}

// The point from SetImagePoint is appended last, as name.x and name.y, or as bare x and y for an
// unnamed image.
TEST(Triggers, ImageClickSubmitsThePointOnce) {
  struct Case {
    const char* html;
    Lines lines;
  };
  const Case cases[] = {
      {"<form><input name=a value=1><input type=image name=map></form>", {"a=1", "map.x=12", "map.y=34"}},
      {"<form><input type=image></form>", {"x=12", "y=34"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    d.ListenForSubmissions();
    auto made = d.Build(c.html);
    // The section's hit test keeps the point; the viewer runs the click.
    TFormControlObj* image = made.back();
    image->SetImagePoint(12, 34);
    image->ImageClick();
    ASSERT_EQ(d.Submissions.size(), 1u);
    EXPECT_EQ(d.Submissions[0].Lines, c.lines);
    // Submitted again by other means: no coordinates.
    Lines rest(c.lines.begin(), c.lines.end() - 2);
    EXPECT_EQ(Submit(d), rest);
  }
}

// A disabled image still raises the click event but never submits.
TEST(Triggers, DisabledImageRaisesTheClickButDoesNotSubmit) {
  TFormTestDoc d;
  d.ListenForSubmissions();
  int clicks = 0;
  d.Doc->ObjectClick = [&](TFormControlObj&, const std::string&) { ++clicks; };
  auto* image = d.Build("<form><input type=image name=i disabled></form>").at(0);
  Fake<TFakeButton>(image)->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(d.Submissions.empty());
}

// With no submission handler, both the button click and Enter raise only the button's onclick; the
// edit has no onclick, so one entry is logged.
TEST(Triggers, WithoutAHandlerNothingIsSubmitted) {
  TFormTestDoc d;
  std::vector<std::string> clicked;
  d.Doc->ObjectClick = [&](TFormControlObj& c, const std::string& message) { clicked.push_back(c.FName + message); };
  auto made = d.Build("<form><input name=q><input type=submit name=go onclick=check()></form>");
  Fake<TFakeButton>(made[1])->Click();
  Fake<TFakeEdit>(made[0])->Type(u"\r");
  EXPECT_EQ(clicked, Lines{"gocheck()"});
  EXPECT_TRUE(d.Submissions.empty());
  // A handler set later gets what is submitted from then on.
  d.ListenForSubmissions();
  // After ListenForSubmissions, the same button click now reaches the handler.
  Fake<TFakeButton>(made[1])->Click();
  EXPECT_EQ(d.Submissions.size(), 1u);
}

// ---------------------------------------------------------------------------------------

TEST(RadioGroups, AClickUnchecksTheOthersOfItsGroupOnly) {
  // The names compare without case, so size and SIZE are one group, but only within one form: the
  // colour radio and the other form's radio stay checked. The tab stop moves to the newly checked
  // radio.
  TFormTestDoc d;
  auto made = d.Build("<form><input type=radio name=size value=s checked><input type=radio name=SIZE value=m>"
                      "<input type=radio name=colour value=red checked></form>"
                      "<form><input type=radio name=size value=other checked></form>");
  UserClick(made[1], true);
  EXPECT_FALSE(Fake<TFakeCheck>(made[0])->FChecked);
  EXPECT_TRUE(Fake<TFakeCheck>(made[1])->FChecked);
  EXPECT_TRUE(Fake<TFakeCheck>(made[2])->FChecked);
  EXPECT_TRUE(Fake<TFakeCheck>(made[3])->FChecked);  // another form
  EXPECT_EQ(Submit(d), (Lines{"SIZE=m", "colour=red"}));
  // The checked radio of a group is its tab stop.
  EXPECT_FALSE(Fake<TFakeCheck>(made[0])->FTabStop);
  EXPECT_TRUE(Fake<TFakeCheck>(made[1])->FTabStop);
}

// Radios without a name don't uncheck each other, so both stay checked.
TEST(RadioGroups, UnnamedRadiosAreNotAGroup) {
  TFormTestDoc d;
  auto made = d.Build("<form><input type=radio value=a checked><input type=radio value=b></form>");
  UserClick(made[1], true);
  EXPECT_TRUE(Fake<TFakeCheck>(made[0])->FChecked);
  EXPECT_TRUE(Fake<TFakeCheck>(made[1])->FChecked);
}

// With none checked, the first radio of a group is its tab stop; with one checked, that one; with
// two checked, the later one. Separately named radios each get their own stop.
TEST(RadioGroups, TabStopsAtCreation) {
  struct Case {
    const char* html;
    std::vector<bool> stops;
  };
  const Case cases[] = {
      {"<input type=radio name=r><input type=radio name=r><input type=radio name=r>", {true, false, false}},
      {"<input type=radio name=r><input type=radio name=r checked><input type=radio name=r>", {false, true, false}},
      {"<input type=radio name=r checked><input type=radio name=r checked>", {false, true}},
      {"<input type=radio name=a><input type=radio name=b>", {true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto made = d.Build(c.html);
    for (std::size_t i = 0; i < c.stops.size(); ++i) EXPECT_EQ(Fake<TFakeCheck>(made[i])->FTabStop, c.stops[i]) << i;
  }
}

// Focus and blur with nothing changed report nothing. Clicking the second radio reports a change
// for the first, which loses its check, with the first radio's own message, while the click event
// goes to the clicked radio.
TEST(RadioGroups, TheUncheckedRadioReportsItsChange) {
  TFormTestDoc d;
  std::vector<std::string> changes, clicks;
  d.Doc->ObjectChange = [&](TFormControlObj& c, const std::string& m) { changes.push_back(c.Value + ":" + m); };
  d.Doc->ObjectClick = [&](TFormControlObj& c, const std::string&) { clicks.push_back(c.Value); };
  auto made = d.Build("<form><input type=radio name=r value=1 checked onchange=one()>"
                      "<input type=radio name=r value=2 onchange=two()></form>");
  // The first radio got the focus (remembering it was checked), then the user clicks the second.
  Fake<TFakeCheck>(made[0])->SetFocus();
  Fake<TFakeCheck>(made[0])->KillFocus();
  EXPECT_TRUE(changes.empty());
  UserClick(made[1], true);
  EXPECT_EQ(changes, Lines{"1:one()"});
  EXPECT_EQ(clicks, Lines{"2"});
}

// Right and Down move the focus to the next radio of the same group (r and R match), skipping the
// check box and the other group's radio. Up and Left move it to the previous one.
TEST(RadioGroups, ArrowKeysMoveTheFocusWithinTheGroup) {
  TFormTestDoc d;
  auto made = d.Build("<form><input type=radio name=r value=1><input type=checkbox name=c>"
                      "<input type=radio name=r value=2><input type=radio name=other value=x>"
                      "<input type=radio name=R value=3></form>");
  for (TFormControlObj* c : made) c->GetControl()->Show(true);
  auto press = [&](TFormControlObj* c, TKey key) {
    TKeyEvent e;
    e.Key = key;
    Fake<TFakeCheck>(c)->OnKeyDown(e);
    return e.Handled;
  };
  auto focused = [&] {
    std::string s;
    for (TFormControlObj* c : made) s += Fake<TFakeCheck>(c)->HasFocus ? c->Value : "";
    return s;
  };
  EXPECT_TRUE(press(made[0], TKey::Right));
  EXPECT_EQ(focused(), "2");
  // Focus is dropped before each press so that focused() shows only where the key sent it.
  Fake<TFakeCheck>(made[2])->KillFocus();
  EXPECT_TRUE(press(made[2], TKey::Down));
  EXPECT_EQ(focused(), "3");
  Fake<TFakeCheck>(made[4])->KillFocus();
  EXPECT_TRUE(press(made[4], TKey::Down));  // the last of its group: stays
  // At the end of a group the key is still marked handled, but no control gains the focus.
  EXPECT_EQ(focused(), "");
  EXPECT_TRUE(press(made[4], TKey::Up));
  EXPECT_EQ(focused(), "2");
  Fake<TFakeCheck>(made[2])->KillFocus();
  EXPECT_TRUE(press(made[0], TKey::Left));  // the first: stays
  EXPECT_EQ(focused(), "");
  // Other keys, and arrows on a check box, go to the viewer.
  EXPECT_FALSE(press(made[0], TKey::PageDown));
  EXPECT_FALSE(press(made[1], TKey::Down));
  EXPECT_EQ(d.FakeHost.KeysForwarded, (std::vector<TKey>{TKey::PageDown, TKey::Down}));
}

// ---------------------------------------------------------------------------------------

const char* const kEveryValueForm =
    "<form><input name=a value=x><input type=checkbox name=c checked><input type=checkbox name=d>"
    "<input type=radio name=r value=1 checked><input type=radio name=r value=2>"
    "<select name=s><option>A<option selected>B<option>C</select>"
    "<select name=m multiple><option selected>P<option>Q<option selected>R</select>"
    "<textarea name=t>orig</textarea><input type=hidden name=h value=fixed><input type=reset name=rs></form>";
// No line comes from the unchecked box d, the unchecked second radio or the reset button.
const Lines kEveryValueLines{"a=x", "c=on", "r=1", "s=B", "m=P", "m=R", "t=orig", "h=fixed"};

// Changes every control of kEveryValueForm as a user would.
void ChangeEverything(const std::vector<TFormControlObj*>& made) {
  Fake<TFakeEdit>(made[0])->Type(u"yz");
  UserClick(made[1], false);
  UserClick(made[2], false);
  UserClick(made[4], true);
  Fake<TFakeList>(made[5])->Pick(2);
  Fake<TFakeList>(made[6])->Pick(0);
  Fake<TFakeList>(made[6])->Pick(1);
  Fake<TFakeMemo>(made[7])->SetText(u"new\r\ntext");
}
const Lines kChangedLines{"a=xyz", "d=on", "r=2", "s=C", "m=Q", "m=R", "t=new\r\ntext", "h=fixed"};

TEST(Reset, EveryControlReturnsToTheDocumentsState) {
  TFormTestDoc d;
  auto made = d.Build(kEveryValueForm);
  ASSERT_EQ(made.size(), 10u);
  EXPECT_EQ(Submit(d), kEveryValueLines);
  ChangeEverything(made);
  EXPECT_EQ(Submit(d), kChangedLines);

  // The click event comes first, while the values are still the user's.
  std::string seenAtClick;
  // The handler runs a submission inside the click to see the values at that moment; it clears
  // d.Submissions as a side effect.
  d.Doc->ObjectClick = [&](TFormControlObj& c, const std::string&) {
    if (c.FName == "rs") seenAtClick = Submit(d).at(0);
  };
  Fake<TFakeMemo>(made[7])->CaretAtStart = false;
  // The reset button raises its click before resetting, then restores every control and moves the
  // text area's caret to the start.
  Fake<TFakeButton>(made[9])->Click();
  EXPECT_EQ(seenAtClick, "a=xyz");
  EXPECT_EQ(Submit(d), kEveryValueLines);
  EXPECT_TRUE(Fake<TFakeMemo>(made[7])->CaretAtStart);
}

TEST(Reset, TwoCheckedRadiosResetToTheLater) {
  TFormTestDoc d;
  auto made = d.Build("<form><input type=radio name=r value=1 checked><input type=radio name=r value=2 checked>"
                      "</form>");
  // The user checks the first radio, but reset restores the later of the two checked in the
  // markup, as creation did.
  UserClick(made[0], true);
  EXPECT_EQ(Submit(d), Lines{"r=1"});
  d.Form(0).ResetControls();
  EXPECT_EQ(Submit(d), Lines{"r=2"});
}

TEST(Selects, UserChoicesAreSubmitted) {
  TFormTestDoc d;
  auto made = d.Build("<form><select name=one><option value=1>a<option value=2>b</select>"
                      "<select name=many multiple><option value=1>a<option value=2>b<option value=3>c</select>"
                      "</form>");
  EXPECT_EQ(Submit(d), Lines{"one=1"});
  // Pick selects one item on a drop-down but toggles an item on a multiple list, so picking index
  // 0 a second time deselects it.
  Fake<TFakeList>(made[0])->Pick(1);
  Fake<TFakeList>(made[1])->Pick(2);
  Fake<TFakeList>(made[1])->Pick(0);
  EXPECT_EQ(Submit(d), (Lines{"one=2", "many=1", "many=3"}));
  Fake<TFakeList>(made[1])->Pick(0);
  EXPECT_EQ(Submit(d), (Lines{"one=2", "many=3"}));
}

// ---------------------------------------------------------------------------------------

TEST(History, SavedLinesIncludeDisabledControlsButNoButton) {
  TFormTestDoc d;
  d.Build("<form><input name=a value=1 disabled><input type=submit name=go value=Go>"
          "<input type=checkbox name=c checked disabled></form>");
  // The history lines include disabled controls but never the submit button. The plain submission
  // gives nothing, since every other control is disabled.
  EXPECT_EQ(d.Form(0).GetFormSubmission(), (Lines{"a=1", "c=on"}));
  EXPECT_EQ(Submit(d), Lines{});
}

TEST(History, RestoringGivesEveryControlItsSavedValues) {
  TFormTestDoc d;
  auto made = d.Build(kEveryValueForm);
  ChangeEverything(made);
  Lines saved = d.Form(0).GetFormSubmission();
  EXPECT_EQ(saved, kChangedLines);

  // The page is loaded again: a fresh document with the same markup gets the saved values.
  TFormTestDoc again;
  auto fresh = again.Build(kEveryValueForm);
  // The saved lines, put into a fresh document built from the same markup, give back identical
  // lines, and the multiple list is left scrolled to its top.
  again.Form(0).SetFormData(saved);
  EXPECT_EQ(again.Form(0).GetFormSubmission(), kChangedLines);
  EXPECT_EQ(Fake<TFakeList>(fresh[6])->TopIndex, 0);
}

TEST(History, LinesMatchNamesWithoutRegardToCase) {
  TFormTestDoc d;
  auto made = d.Build("<form><input name=City value=a><select name=m multiple><option>x<option selected>y"
                      "<option>z</select><input type=checkbox name=c value=V checked><input type=hidden name=h>"
                      "</form>");
  // Names match without case, but output keeps the control's spelling. List values also match
  // without case and come out as the option is written ("m=Z" gives "m=z"), replacing the old
  // selection, so y is dropped. A line without '=' is ignored, and "c=w" doesn't match V, so c
  // ends unchecked.
  d.Form(0).SetFormData({"city=Leeds", "M=x", "m=Z", "broken line", "c=w", "H=kept"});
  EXPECT_EQ(d.Form(0).GetFormSubmission(), (Lines{"City=Leeds", "m=x", "m=z", "h=kept"}));
  // Check boxes start unchecked and are checked by a matching value (any case).
  d.Form(0).SetFormData({"c=v"});
  EXPECT_TRUE(Fake<TFakeCheck>(made[2])->FChecked);
}

TEST(History, SeveralCheckBoxesOfOneName) {
  TFormTestDoc d;
  d.Build("<form><input type=checkbox name=k value=a><input type=checkbox name=k value=b>"
          "<input type=checkbox name=k value=c checked></form>");
  // Each box of the shared name is checked only by a line carrying its own value, so the initially
  // checked c is cleared.
  d.Form(0).SetFormData({"k=a", "k=b"});
  EXPECT_EQ(d.Form(0).GetFormSubmission(), (Lines{"k=a", "k=b"}));
}

}  // namespace
}  // namespace engine
