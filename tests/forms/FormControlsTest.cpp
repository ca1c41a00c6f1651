// Making form controls: the kind each element gets, the attributes every kind reads, the
// toolkit control's set-up, sizes, style, and the per-section control list.

#include <gtest/gtest.h>

#include "FormTestDoc.h"
#include "forms/FormText.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"

namespace engine {
namespace {

// Returns the first kind whose cast succeeds, so if one of these classes derives from another, the
// derived one must be tested earlier or it would be reported under its base's name; "?" means no
// listed kind matched.
std::string KindOf(TFormControlObj* c) {
  if (dynamic_cast<TComboFormControlObj*>(c)) return "combo";
  if (dynamic_cast<TListBoxFormControlObj*>(c)) return "list";
  if (dynamic_cast<TEditFormControlObj*>(c)) return "edit";
  if (dynamic_cast<TButtonFormControlObj*>(c)) return "button";
  if (dynamic_cast<TCheckBoxFormControlObj*>(c)) return "checkbox";
  if (dynamic_cast<TRadioButtonFormControlObj*>(c)) return "radio";
  if (dynamic_cast<THiddenFormControlObj*>(c)) return "hidden";
  if (dynamic_cast<TImageFormControlObj*>(c)) return "image";
  if (dynamic_cast<TTextAreaFormControlObj*>(c)) return "textarea";
  return "?";
}

TEST(FormControlKinds, EachElementGetsItsKindAndToolkitControl) {
  struct Case {
    const char* html;
    const char* kind;
    bool hasControl;
  };
  // A misspelt or unknown type such as "colour" falls back to an edit, and type names ignore case.
  // A select becomes a combo unless it has SIZE above 1 or MULTIPLE. Only the hidden input gets no
  // toolkit control.
  const Case cases[] = {
      {"<input>", "edit", true},
      {"<input type=text>", "edit", true},
      {"<input type=TEXT>", "edit", true},
      {"<input type=password>", "edit", true},
      {"<input type=colour>", "edit", true},
      {"<input type=submit>", "button", true},
      {"<input type=reset>", "button", true},
      {"<input type=button>", "button", true},
      {"<input type=checkbox>", "checkbox", true},
      {"<input type=radio>", "radio", true},
      {"<input type=hidden>", "hidden", false},
      {"<input type=image>", "image", true},
      {"<select></select>", "combo", true},
      {"<select size=1></select>", "combo", true},
      {"<select size=2></select>", "list", true},
      {"<select multiple></select>", "list", true},
      {"<textarea></textarea>", "textarea", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto made = d.Build(c.html);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(KindOf(made[0]), c.kind);
    EXPECT_EQ(made[0]->GetControl() != nullptr, c.hasControl);
    // With no FORM element around it, each control still joins a form, here the first of the
    // document.
    EXPECT_EQ(made[0]->MyForm, &d.Form(0));
  }
}

TEST(FormControlKinds, ToolkitControlsComeFromTheHost) {
  TFormTestDoc d;
  d.Build("<input><input type=password><textarea></textarea><input type=submit><input type=checkbox>"
          "<input type=radio><select></select><select multiple></select><input type=image>");
  const TFakeHost& h = d.FakeHost;
  // The host's lists count controls by toolkit class: the plain and the password input are both
  // edits, and the textarea is the one memo.
  EXPECT_EQ(h.Edits.size(), 2u);
  EXPECT_EQ(h.Memos.size(), 1u);
  EXPECT_EQ(h.Buttons.size(), 2u);  // the submit button and the image input's focus holder
  EXPECT_EQ(h.CheckBoxes.size(), 1u);
  EXPECT_EQ(h.RadioButtons.size(), 1u);
  EXPECT_EQ(h.ComboBoxes.size(), 1u);
  EXPECT_EQ(h.ListBoxes.size(), 1u);
  // Edits[1] is the password input, made second, and only it masks with '*'.
  EXPECT_EQ(h.Edits[1]->PasswordChar, u'*');
  EXPECT_EQ(h.Edits[0]->PasswordChar, 0);
  EXPECT_TRUE(h.ListBoxes[0]->Multi);
  EXPECT_FALSE(h.ComboBoxes[0]->Multi);
  // Every control waits off-screen until its section places it.
  for (TFormControlObj* c : d.Doc->FormControlList) {
    ASSERT_NE(c->GetControl(), nullptr);
    EXPECT_EQ(c->GetControl()->Left(), -4000);
    EXPECT_FALSE(c->GetControl()->Visible());
  }
}

TEST(FormControlKinds, ButtonCaptions) {
  struct Case {
    const char* html;
    std::u16string caption;
    WhichType which;
  };
  // VALUE replaces the default caption with its entities decoded, but an empty VALUE keeps the
  // default caption.
  const Case cases[] = {
      {"<input type=submit>", u"Submit", WhichType::Submit},
      {"<input type=reset>", u"Reset", WhichType::ResetB},
      {"<input type=button>", u"Button", WhichType::Button},
      {"<input type=submit value='Send it'>", u"Send it", WhichType::Submit},
      {"<input type=reset value=\"Start &amp; over\">", u"Start & over", WhichType::ResetB},
      {"<input type=submit value=''>", u"Submit", WhichType::Submit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* b = dynamic_cast<TButtonFormControlObj*>(d.Build(c.html).at(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Which, c.which);
    EXPECT_EQ(b->Caption, c.caption);
    // Fake<> reaches the host's toolkit control, so this checks that the caption was also handed
    // to the toolkit, not only stored.
    EXPECT_EQ(Fake<TFakeButton>(b)->FCaption, c.caption);
  }
}

TEST(FormControlAttributes, SharedAttributesAreRead) {
  TFormTestDoc d;
  auto* c = d.Build("<input name=Who value=\"a b\" title=Hint id=Field onclick=c() onfocus=f() onblur=b() "
                    "onchange=ch()>")
                .at(0);
  EXPECT_EQ(c->FName, "Who");
  EXPECT_EQ(c->Value, "a b");
  EXPECT_EQ(c->FTitle, u"Hint");
  EXPECT_EQ(c->FID, "Field");
  EXPECT_EQ(c->OnClickMessage, "c()");
  EXPECT_EQ(c->OnFocusMessage, "f()");
  EXPECT_EQ(c->OnBlurMessage, "b()");
  EXPECT_EQ(c->OnChangeMessage, "ch()");
  // An edit with no ALIGN attribute sits at the bottom of its line.
  EXPECT_EQ(c->FormAlign, AlignmentType::ABottom);
  // The ID is found through its lower-case form, "field" for "Field".
  EXPECT_EQ(d.Doc->IDNameList.Find("field"), c);
  // Each of the eight attributes given is kept; entries are "NAME=value" with the name in capitals
  // and the value as written.
  ASSERT_EQ(c->AttributeList.size(), 8u);
  EXPECT_EQ(c->AttributeList[0], "NAME=Who");
  EXPECT_EQ(c->AttributeList[1], "VALUE=a b");
  EXPECT_EQ(Fake<TFakeEdit>(c)->FText, u"a b");
}

TEST(FormControlAttributes, DisabledUnlessNoOrZero) {
  struct Case {
    const char* html;
    bool disabled;
  };
  // Only "no" (in any case) and "0" leave the control enabled; any other value, even an empty one,
  // disables it.
  const Case cases[] = {
      {"<input>", false},          {"<input disabled>", true},     {"<input disabled=disabled>", true},
      {"<input disabled=no>", false}, {"<input disabled=NO>", false}, {"<input disabled=0>", false},
      {"<input disabled=yes>", true}, {"<input disabled=''>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* control = d.Build(c.html).at(0);
    EXPECT_EQ(control->Disabled, c.disabled);
    EXPECT_EQ(Fake<TFakeEdit>(control)->Enabled, !c.disabled);
  }
}

TEST(FormControlAttributes, ReadOnlyAndMaxLength) {
  TFormTestDoc d;
  // A negative MAXLENGTH gives a limit of 0, and READONLY reaches a textarea's memo as well as an
  // edit.
  auto made = d.Build("<input readonly maxlength=4><input maxlength=-3><textarea readonly></textarea>");
  auto* edit = Fake<TFakeEdit>(made[0]);
  EXPECT_TRUE(made[0]->ReadOnly);
  EXPECT_TRUE(edit->ReadOnly);
  EXPECT_EQ(edit->MaxLength, 4);
  // Typing "abcdef" into the edit with MAXLENGTH 4 keeps only the first four characters.
  edit->Type(u"abcdef");
  EXPECT_EQ(edit->FText, u"abcd");
  EXPECT_EQ(Fake<TFakeEdit>(made[1])->MaxLength, 0);
  EXPECT_FALSE(Fake<TFakeEdit>(made[1])->ReadOnly);
  EXPECT_TRUE(Fake<TFakeMemo>(made[2])->ReadOnly);
}

TEST(FormControlAttributes, PositiveTabIndexesEnterTheTabOrderByIndexThenDocumentOrder) {
  TFormTestDoc d;
  // Only positive TABINDEX values enter the list: b has none, e is 0 and f is -2, so three entries
  // remain.
  auto made = d.Build("<input name=a tabindex=3><input name=b><input name=c tabindex=1><input name=d tabindex=3>"
                      "<input name=e tabindex=0><input name=f tabindex=-2>");
  const auto& list = d.Doc->TabOrderList;
  ASSERT_EQ(list.size(), 3u);
  // Each key is the tab index as five digits, then the entry's place in the order controls entered
  // the list, as three digits. c has index 1 and entered second, so "00001" + "001". Sorting the
  // keys as strings gives index order, then document order.
  EXPECT_EQ(list[0].Key, "00001001");
  EXPECT_EQ(list[0].FormControl, made[2]);
  EXPECT_EQ(list[1].Key, "00003000");
  EXPECT_EQ(list[1].FormControl, made[0]);
  EXPECT_EQ(list[2].Key, "00003002");
  EXPECT_EQ(list[2].FormControl, made[3]);
}

TEST(FormControlAttributes, EveryControlJoinsTheDocumentListAndItsForm) {
  TFormTestDoc d;
  auto made = d.Build("<form><input><input type=hidden><select></select></form><textarea></textarea>");
  // The document list holds all four controls, hidden and outside-form ones included, in document
  // order.
  ASSERT_EQ(d.Doc->FormControlList.size(), 4u);
  EXPECT_EQ(d.Doc->FormControlList[1], made[1]);
  // The hidden input counts among a form's controls but not in NonHiddenCount. The textarea after
  // </form> joins a second form.
  EXPECT_EQ(d.Form(0).ControlCount(), 3);
  EXPECT_EQ(d.Form(0).ControlAt(1), made[1]);
  EXPECT_EQ(d.Form(0).NonHiddenCount, 2);
  EXPECT_EQ(d.Form(1).NonHiddenCount, 1);
}

TEST(FormControlAttributes, ControlsOutsideFormJoinOneImplicitFormUntilTheNextForm) {
  TFormTestDoc d;
  // Controls before the first FORM share one implicit form, and d, after </form>, starts another,
  // so three forms are made.
  auto made = d.Build("<input name=a><input name=b><form action=x><input name=c></form><input name=d>");
  ASSERT_EQ(d.Doc->HtmlFormList.size(), 3u);
  EXPECT_EQ(made[0]->MyForm, made[1]->MyForm);
  EXPECT_EQ(made[0]->MyForm, &d.Form(0));
  EXPECT_EQ(made[2]->MyForm, &d.Form(1));
  EXPECT_EQ(d.Form(1).Action, "x");
  EXPECT_EQ(made[3]->MyForm, &d.Form(2));
  // A form made without METHOD gets "Get".
  EXPECT_EQ(d.Form(2).Method, "Get");
}

TEST(FormAttributes, MethodIsCutToFourCharacters) {
  struct Case {
    const char* html;
    const char* method;
  };
  // Case is kept, only the first four characters are kept ("patches" gives "patc"), and an empty
  // METHOD stays empty rather than taking the default.
  const Case cases[] = {{"<form>", "Get"}, {"<form method=post>", "post"}, {"<form method=POST>", "POST"},
                        {"<form method=patches>", "patc"}, {"<form method=''>", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    d.Build(c.html);
    EXPECT_EQ(d.Form(0).Method, c.method);
  }
}

TEST(EditControl, SizeAttributeGivesTheCharacterCount) {
  struct Case {
    const char* html;
    int size;
  };
  // SIZE is read up to the first comma or space. "x,1" gives 20, a different value from the 15
  // that zero, negative, ",5" or non-numeric sizes give.
  const Case cases[] = {
      {"<input>", 15},           {"<input size=30>", 30},    {"<input size=\"20,1\">", 20},
      {"<input size=\"7 2\">", 7}, {"<input size=\"x,1\">", 20}, {"<input size=0>", 15},
      {"<input size=-4>", 15},   {"<input size=\",5\">", 15}, {"<input size=wide>", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* edit = dynamic_cast<TEditFormControlObj*>(d.Build(c.html).at(0));
    EXPECT_EQ(edit->EditSize, c.size);
    d.SetSizes();
    // Every glyph of the fake font is 16 pixels wide.
    EXPECT_EQ(edit->Width(), 16 * c.size + 23);
    EXPECT_EQ(edit->Height(), 16);
    EXPECT_EQ(edit->tmAveCharWidth, 16);
  }
}

// NB: a size from an absurd SIZE stops at the largest extent a control may have.
TEST(EditControl, HugeSizeIsCappedInsteadOfOverflowing) {
  TFormTestDoc d;
  auto* edit = d.Build("<input size=2000000000>").at(0);
  d.SetSizes();
  // A SIZE this large would overflow 16 * size + 23 as an int, so the width stops at
  // MaxControlExtent instead.
  EXPECT_EQ(edit->Width(), MaxControlExtent);
}

TEST(ControlSizes, EachKindIsSizedFromItsFontAndAttributes) {
  struct Case {
    const char* html;
    int width, height;
  };
  // The fake host's scroll bar is 16 wide; a bordered list or memo adds 4 for its frame.
  const Case cases[] = {
      {"<input type=submit>", 6 * 16 + 20, 16 + 8},
      {"<input type=button value=OK>", 2 * 16 + 20, 24},
      {"<input type=checkbox>", 13, 13},
      {"<input type=radio>", 13, 14},
      {"<select multiple><option>A<option>BB<option>CCC</select>", 16 + 3 * 16 + 10, 3 * 16 + 4},
      {"<select size=2><option>A<option>BB<option>CCC</select>", 16 + 48 + 10, 2 * 16 + 4},
      {"<select multiple><option>1<option>2<option>3<option>4<option>5<option>6<option>7<option>8"
       "<option>9<option>10<option>11<option>12</select>",
       16 + 32 + 10, 8 * 16 + 4},
      {"<select multiple></select>", 16 + 3 + 10, 1 * 16 + 4},
      {"<textarea></textarea>", 16 * 30 + 5 + 4 + 16, 16 * 5 + 5 + 4},
      {"<textarea rows=2 cols=10></textarea>", 16 * 10 + 5 + 4 + 16, 16 * 2 + 5 + 4},
      {"<textarea rows=2 cols=10 wrap=off></textarea>", 16 * 10 + 5 + 4 + 16, 16 * 2 + 5 + 4 + 16},
      {"<textarea rows=0 cols=x></textarea>", 16 * 30 + 5 + 4 + 16, 16 * 5 + 5 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* control = d.Build(c.html).at(0);
    d.SetSizes();
    EXPECT_EQ(control->Width(), c.width);
    EXPECT_EQ(control->Height(), c.height);
  }
}

TEST(ControlSizes, DropDownHasRoomForItsLongestOptionAndArrowInsideTheToolkitFrame) {
  TFormTestDoc d;
  auto made = d.Build("<select><option>A<option>CCCC</select><select><option>A</select>");
  // The toolkit frame is set on the fake before SetSizes, so the sizing must read it from the
  // toolkit control.
  Fake<TFakeList>(made[0])->Frame = 7;
  made[1]->FWidth = 90;  // as a style would ask
  Fake<TFakeList>(made[1])->Frame = 7;
  // Read before SetSizes: sizing the drop-down must widen it without changing its height.
  int ownHeight = made[0]->Height();
  d.SetSizes();
  // scroll bar 16 (the arrow's room) + "CCCC" 64 + 10, then the frame.
  EXPECT_EQ(made[0]->Width(), 16 + 64 + 10 + 7);
  EXPECT_EQ(made[0]->Height(), ownHeight);
  // A width already set, as by a style, wins over the width taken from the options.
  EXPECT_EQ(made[1]->Width(), 90);
}

TEST(ControlSizes, ListRowsFollowTheOptionCountUpToEight) {
  TFormTestDoc d;
  auto made = d.Build("<select multiple><option>a<option>b<option>c</select><select multiple>"
                      "<option>1<option>2<option>3<option>4<option>5<option>6<option>7<option>8"
                      "<option>9<option>10<option>11<option>12</select><select size=5 multiple></select>");
  d.SetSizes();
  // Without SIZE a multiple list shows one row per option, at most eight; an explicit SIZE 5 holds
  // even with no options.
  EXPECT_EQ(dynamic_cast<TListBoxFormControlObj*>(made[0])->LBSize, 3);
  EXPECT_EQ(dynamic_cast<TListBoxFormControlObj*>(made[1])->LBSize, 8);
  EXPECT_EQ(dynamic_cast<TListBoxFormControlObj*>(made[2])->LBSize, 5);
}

TEST(ControlSizes, RadioButtonsGrowOnDenseScreens) {
  TFormTestDoc d;
  // The fonts are set on the context before Build, so the radio is sized at 120 ppi: 16 by 16
  // instead of 13 by 14.
  d.Fonts.Ppi = 120;
  d.Context.SetFonts(&d.Fonts);
  auto* radio = d.Build("<input type=radio>").at(0);
  EXPECT_EQ(radio->Width(), 16);
  EXPECT_EQ(radio->Height(), 16);
}

// A style that sets the given properties (strings as in a style sheet, or integers).
class TStyled {
 public:
  // EmSize 16 makes "1em" 16 pixels in the style tests; the font name and size are preset so only
  // the properties each test sets vary.
  explicit TStyled(TFormTestDoc& d) : Prop(d.Context) {
    Prop.DefFontname = u"Arial";
    Prop.Props[PropIndices::FontSize] = 12.0;
    Prop.EmSize = 16;
    Prop.ExSize = 8;
  }
  TStyled& Set(PropIndices i, TPropValue v) {
    // Marking Originals records the property as one the style set; ProcessProperties is given only
    // this TStyled, and the test needs the set values to count.
    Prop.Props[i] = v;
    Prop.Originals[Ord(i)] = true;
    return *this;
  }
  TProperties Prop;
};

TEST(ControlStyle, MarginsBordersSizeAlignmentAndColour) {
  using enum PropIndices;
  TFormTestDoc d;
  auto* edit = d.Build("<input>").at(0);
  TStyled s(d);
  s.Set(MarginLeft, u"5px").Set(MarginRight, u"1em").Set(MarginTop, u"auto").Set(MarginBottom, u"2px");
  s.Set(BorderStyle, u"solid").Set(BorderLeftStyle, u"solid").Set(BorderTopStyle, u"solid");
  s.Set(BorderBottomStyle, u"solid");
  s.Set(BorderLeftWidth, u"3px").Set(BorderTopWidth, u"2px").Set(BorderBottomWidth, u"4px");
  s.Set(Width, u"200px").Set(Height, u"30px").Set(VerticalAlign, u"middle").Set(BackgroundColor, int(RGB(1, 2, 3)));
  edit->ProcessProperties(s.Prop);
  // Left room is margin plus border, 5 + 3. On the right, 1em gives 16 and no border is added
  // because BorderRightStyle was never set.
  EXPECT_EQ(edit->HSpaceL, 5 + 3);
  EXPECT_EQ(edit->HSpaceR, 16);     // no right border style: no right border
  // "auto" leaves the default top room of 1, to which the 2-pixel border adds.
  EXPECT_EQ(edit->VSpaceT, 1 + 2);  // "auto" keeps the default room
  EXPECT_EQ(edit->VSpaceB, 2 + 4);
  EXPECT_EQ(edit->BordT, 2);
  EXPECT_EQ(edit->BordB, 4);
  EXPECT_EQ(edit->FWidth, 200);
  EXPECT_FALSE(edit->PercentWidth);
  // The 30px CSS height is the outer height, so the 2 + 4 pixels of top and bottom border come off
  // it.
  EXPECT_EQ(edit->FHeight, 30 - 2 - 4);
  EXPECT_EQ(edit->FormAlign, AlignmentType::AMiddle);
  EXPECT_EQ(edit->BkColor, RGB(1, 2, 3));
  EXPECT_EQ(Fake<TFakeEdit>(edit)->Color, RGB(1, 2, 3));
  d.SetSizes();
  EXPECT_EQ(edit->Width(), 200);
}

TEST(ControlStyle, PercentageWidthsWaitOffScreenForTheLayout) {
  using enum PropIndices;
  struct Case {
    const char* html;
    const char16_t* width;
    bool percent;
    int fwidth;
    int sizedWidth;  // after SetSizes; left at -4000 when percent
  };
  // Percentages above 100 are refused, so 150% leaves no style width and the default edit width. A
  // button with a percentage width still sizes to its caption.
  const Case cases[] = {
      {"<input>", u"50%", true, 50, 10},
      {"<input>", u"150%", false, 0, 16 * 15 + 23},
      {"<textarea></textarea>", u"40%", true, 40, 50},
      {"<select multiple></select>", u"100%", true, 100, 10},
      {"<input type=submit>", u"50%", true, 50, 6 * 16 + 20},  // buttons keep their caption's width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* control = d.Build(c.html).at(0);
    TStyled s(d);
    s.Set(Width, c.width);
    control->ProcessProperties(s.Prop);
    EXPECT_EQ(control->PercentWidth, c.percent);
    EXPECT_EQ(control->FWidth, c.fwidth);
    // The bounds set here show whether SetSizes parks the control: percentage-width non-buttons go
    // back to -4000, the others keep left 30.
    control->GetControl()->SetBounds(30, 40, 5, 5);
    d.SetSizes();
    EXPECT_EQ(control->Width(), c.sizedWidth);
    bool parked = c.percent && !dynamic_cast<TButtonFormControlObj*>(control);
    EXPECT_EQ(control->GetControl()->Left(), parked ? -4000 : 30);
  }
}

TEST(ControlStyle, OnlyTextKindsTakeTheBackgroundColour) {
  using enum PropIndices;
  TFormTestDoc d;
  auto made = d.Build("<input><textarea></textarea><select></select><select multiple></select>"
                      "<input type=submit><input type=checkbox>");
  TStyled s(d);
  s.Set(BackgroundColor, int(RGB(9, 9, 9)));
  for (TFormControlObj* c : made) c->ProcessProperties(s.Prop);
  // Edits, memos and both kinds of list take the colour; the button and the checkbox keep clNone.
  EXPECT_EQ(Fake<TFakeEdit>(made[0])->Color, RGB(9, 9, 9));
  EXPECT_EQ(Fake<TFakeMemo>(made[1])->Color, RGB(9, 9, 9));
  EXPECT_EQ(Fake<TFakeList>(made[2])->Color, RGB(9, 9, 9));
  EXPECT_EQ(Fake<TFakeList>(made[3])->Color, RGB(9, 9, 9));
  EXPECT_EQ(Fake<TFakeButton>(made[4])->Color, clNone);
  EXPECT_EQ(Fake<TFakeCheck>(made[5])->Color, clNone);
}

TEST(ControlStyle, ABorderStyleTakesTheToolkitBorderAway) {
  using enum PropIndices;
  TFormTestDoc d;
  // The style is set on the document's properties before Build, so the border choice is made while
  // the controls are created.
  d.Prop->Props[BorderStyle] = u"solid";
  auto made = d.Build("<input><textarea></textarea><select multiple></select>");
  EXPECT_FALSE(Fake<TFakeEdit>(made[0])->Border);
  EXPECT_FALSE(Fake<TFakeMemo>(made[1])->Border);
  EXPECT_FALSE(Fake<TFakeList>(made[2])->Border);
  d.SetSizes();
  // Without the toolkit border the empty list is one 16-pixel row, without the 4 pixels of frame.
  EXPECT_EQ(made[2]->Height(), 16);  // no frame around the one row
}

TEST(CheckAndRadio, DefaultsAndInitialState) {
  TFormTestDoc d;
  auto made = d.Build("<input type=checkbox name=a><input type=checkbox name=b checked value=yes>"
                      "<input type=radio name=r><input type=radio name=r checked>");
  auto* a = dynamic_cast<TCheckBoxFormControlObj*>(made[0]);
  auto* b = dynamic_cast<TCheckBoxFormControlObj*>(made[1]);
  // A checkbox without VALUE submits "on"; a radio without VALUE has an empty one.
  EXPECT_EQ(a->Value, "on");
  EXPECT_EQ(b->Value, "yes");
  EXPECT_FALSE(Fake<TFakeCheck>(a)->FChecked);
  EXPECT_TRUE(Fake<TFakeCheck>(b)->FChecked);
  EXPECT_EQ(a->FormAlign, AlignmentType::ABaseline);
  EXPECT_EQ(made[2]->FormAlign, AlignmentType::ABaseline);
  // Both sit on the baseline, nudged by 1 pixel for a checkbox and 2 for a radio.
  EXPECT_EQ(a->LineNudge(), 1);
  EXPECT_EQ(made[2]->LineNudge(), 2);
  EXPECT_EQ(made[2]->Value, "");
  EXPECT_TRUE(Fake<TFakeCheck>(made[3])->FChecked);
}

// Radios group by form and by name without regard to case: a checked radio unchecks the
// checked ones before it in its group and takes the tab stop; an unchecked one is a tab stop
// only as the first of its group.
TEST(CheckAndRadio, GroupsAtBuildTime) {
  struct Case {
    const char* name;
    const char* html;
    const char* checked;   // per radio, in document order
    const char* tabStops;
  };
  // Each character stands for one radio in document order, '1' for checked or tab stop.
  const Case cases[] = {
      {"later checked wins", "<input type=radio name=r checked><input type=radio name=r checked>", "01", "01"},
      {"names ignore case", "<input type=radio name=r checked><input type=radio name=R checked>", "01", "01"},
      {"other names", "<input type=radio name=a checked><input type=radio name=b checked>", "11", "11"},
      {"other forms", "<form><input type=radio name=r checked></form><form><input type=radio name=r checked></form>",
       "11", "11"},
      {"unchecked group", "<input type=radio name=r><input type=radio name=r><input type=radio name=r>", "000", "100"},
      {"checked in the middle", "<input type=radio name=r><input type=radio name=r checked><input type=radio name=r>",
       "010", "010"},
      {"other controls between",
       "<input type=radio name=r checked><input name=r><input type=checkbox name=r checked><input type=radio name=r checked>",
       "01", "01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormTestDoc d;
    std::string checked, tabStops;
    for (TFormControlObj* made : d.Build(c.html)) {
      // Other controls named r are skipped here, and the "other controls between" case shows they
      // don't join the radio group either.
      if (!dynamic_cast<TRadioButtonFormControlObj*>(made)) continue;
      checked += Fake<TFakeCheck>(made)->FChecked ? '1' : '0';
      tabStops += Fake<TFakeCheck>(made)->FTabStop ? '1' : '0';
    }
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(tabStops, c.tabStops);
  }
}

TEST(TextArea, WrapChoosesScrollBarsAndWordWrap) {
  struct Case {
    const char* html;
    WrapType wrap;
    bool wordWrap, hScroll;
  };
  // "physical" falls back to soft wrap, and "OFF" matches in any case; every textarea keeps its
  // vertical scroll bar.
  const Case cases[] = {
      {"<textarea></textarea>", WrapType::wrSoft, true, false},
      {"<textarea wrap=soft></textarea>", WrapType::wrSoft, true, false},
      {"<textarea wrap=OFF></textarea>", WrapType::wrOff, false, true},
      {"<textarea wrap=hard></textarea>", WrapType::wrHard, true, false},
      {"<textarea wrap=physical></textarea>", WrapType::wrSoft, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* area = dynamic_cast<TTextAreaFormControlObj*>(d.Build(c.html).at(0));
    auto* memo = Fake<TFakeMemo>(area);
    EXPECT_EQ(area->Wrap, c.wrap);
    EXPECT_EQ(memo->WordWrap, c.wordWrap);
    EXPECT_EQ(memo->HScroll, c.hScroll);
    EXPECT_TRUE(memo->VScroll);
  }
}

TEST(TextArea, InitialTextWithCaretAtTheStart) {
  TFormTestDoc d;
  auto* area = dynamic_cast<TTextAreaFormControlObj*>(d.Build("<textarea>one\ntwo</textarea>").at(0));
  // Each "\n" of the content becomes "\r\n" in the stored text and in the memo.
  EXPECT_EQ(area->TheText, u"one\r\ntwo");
  EXPECT_EQ(Fake<TFakeMemo>(area)->FText, u"one\r\ntwo");
  EXPECT_TRUE(Fake<TFakeMemo>(area)->CaretAtStart);
}

TEST(SelectOptions, TextsValuesAndLongest) {
  TFormTestDoc d;
  auto* list = dynamic_cast<TListBoxFormControlObj*>(
      d.Build("<select multiple><option value=v1>First<option>Second one<option value=''>Third<option></select>")
          .at(0));
  const ThtOptionStringList& o = list->TheOptions;
  ASSERT_EQ(o.Count(), 4);
  // Option four has no text, so it shows as one space; this longest-text check and the toolkit
  // items use the shown texts.
  EXPECT_EQ(o.Texts()[3], u" ");  // an empty text shows as one space
  // Without VALUE, or with an empty one, an option's value is its text. An index past the end
  // gives "", and -1 is never selected.
  EXPECT_EQ(o.GetValue(0), "v1");
  EXPECT_EQ(o.GetValue(1), "Second one");
  EXPECT_EQ(o.GetValue(2), "Third");
  EXPECT_EQ(o.GetValue(9), "");
  EXPECT_FALSE(o.GetSelected(-1));
  EXPECT_EQ(o.Option(0)->Attributes, std::vector<std::string>{"VALUE=v1"});
  // "Second one" is the longest text: 10 glyphs of 16 pixels.
  EXPECT_EQ(list->Longest, 10 * 16);
  EXPECT_EQ(Fake<TFakeList>(list)->Items, o.Texts());
}

TEST(SelectOptions, InitialSelection) {
  struct Case {
    const char* html;
    std::vector<bool> selected;
    int itemIndex;
  };
  // Single-choice lists, combo or SIZE 3, keep only the last SELECTED option, and select the first
  // when none is marked. Multiple lists keep every SELECTED option and select none otherwise.
  const Case cases[] = {
      {"<select><option>a<option selected>b<option>c</select>", {false, true, false}, 1},
      {"<select><option>a<option>b</select>", {true, false}, 0},
      {"<select><option selected>a<option selected>b</select>", {false, true}, 1},
      {"<select size=3><option>a<option selected>b</select>", {false, true}, 1},
      {"<select size=3><option>a<option>b</select>", {true, false}, 0},
      {"<select multiple><option selected>a<option>b<option selected>c</select>", {true, false, true}, -1},
      {"<select multiple><option>a<option>b</select>", {false, false}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    TFormTestDoc d;
    auto* list = Fake<TFakeList>(d.Build(c.html).at(0));
    for (std::size_t i = 0; i < c.selected.size(); ++i) EXPECT_EQ(list->Selected(int(i)), c.selected[i]) << i;
    // -1 marks the case with several selected options, where no single item index is checked.
    if (c.itemIndex >= 0) {
      EXPECT_EQ(list->FItemIndex, c.itemIndex);
    }
    EXPECT_EQ(list->TopIndex, 0);
  }
}

TEST(FileInput, AnEditAndABrowseButtonKeptTogether) {
  TFormTestDoc d;
  auto made = d.Build("<form><input type=file name=upload value=preset id=Pick tabindex=2></form>");
  // A file input makes two controls: an edit, then its browse button.
  ASSERT_EQ(made.size(), 2u);
  auto* edit = dynamic_cast<TEditFormControlObj*>(made[0]);
  auto* browse = dynamic_cast<TButtonFormControlObj*>(made[1]);
  ASSERT_TRUE(edit && browse);
  EXPECT_EQ(edit->FName, "upload");
  // The edit keeps NAME and ID but not VALUE, so the preset name is dropped and its text starts
  // empty.
  EXPECT_EQ(edit->Value, "");
  EXPECT_EQ(edit->Text(), u"");
  EXPECT_EQ(browse->Which, WhichType::Browse);
  EXPECT_EQ(browse->Caption, u"Browse...");
  EXPECT_EQ(browse->FName, "");
  EXPECT_EQ(browse->Value, "");
  EXPECT_EQ(browse->FID, "");
  EXPECT_EQ(browse->MyEdit, edit);
  // The button has no name, value or ID of its own, points back to its edit, and takes the next
  // position.
  EXPECT_EQ(browse->Pos, edit->Pos + 1);
  EXPECT_EQ(d.Doc->IDNameList.Find("pick"), edit);
}

TEST(FileInput, BrowseAsksTheProgramForTheName) {
  TFormTestDoc d;
  auto made = d.Build("<input type=file name=f>");
  auto* browse = Fake<TFakeButton>(made[1]);
  // With no FileBrowse set, a click leaves the edit's text alone.
  browse->Click();  // no handler: nothing happens
  EXPECT_EQ(Fake<TFakeEdit>(made[0])->FText, u"");
  std::u16string seen;
  TFormControlObj* sender = nullptr;
  // The handler receives the edit and its current text, and the name it writes back becomes the
  // edit's text.
  d.Doc->FileBrowse = [&](TFormControlObj& edit, std::u16string& name) {
    sender = &edit;
    seen = name;
    name = u"/home/report.csv";
  };
  Fake<TFakeEdit>(made[0])->Type(u"old");
  browse->Click();
  EXPECT_EQ(sender, made[0]);
  EXPECT_EQ(seen, u"old");
  EXPECT_EQ(Fake<TFakeEdit>(made[0])->FText, u"/home/report.csv");
}

TEST(WithoutHost, ControlsAnswerWithTheDocumentsValues) {
  TFormTestDoc d;
  // With no owner no toolkit control is made, but each control keeps its value from the markup for
  // submission.
  d.Doc->TheOwner = nullptr;
  d.ListenForSubmissions();
  auto made = d.Build("<form><input name=a value=1><input type=checkbox name=c checked><select name=s>"
                      "<option>x<option selected>y</select><select name=m multiple><option selected>p<option>q"
                      "</select><textarea name=t>text</textarea></form>");
  for (TFormControlObj* c : made) EXPECT_EQ(c->GetControl(), nullptr);
  d.SetSizes();
  d.Form(0).SubmitTheForm("");
  ASSERT_EQ(d.Submissions.size(), 1u);
  // One line per control in document order: the checkbox gives its default "on", the drop-down its
  // selected "y", the multiple list its one selected "p".
  EXPECT_EQ(d.Submissions[0].Lines, (std::vector<std::string>{"a=1", "c=on", "s=y", "m=p", "t=text"}));
}

// ---------------------------------------------------------------------------------------

class TListFixture : public ::testing::Test {
 protected:
  TFormControlObj* Make(int pos, int width, int height, AlignmentType align, int l, int r) {
    // A bare control with only a position, fake bounds, alignment and side room, enough for the
    // list's position queries.
    auto c = std::make_unique<TFormControlObj>(d.Doc.get(), pos);
    auto fake = std::make_unique<TFakeControl>();
    fake->SetBounds(0, 0, width, height);
    c->FControl = std::move(fake);
    c->FormAlign = align;
    c->HSpaceL = l;
    c->HSpaceR = r;
    // The list gets raw pointers; owned keeps each control alive. Members are destroyed in reverse
    // order, so list goes first, then the controls, then the document they were made with.
    owned.push_back(std::move(c));
    list.Add(owned.back().get());
    return owned.back().get();
  }
  TFormTestDoc d;
  std::vector<std::unique_ptr<TFormControlObj>> owned;
  TFormControlList list;
};

TEST_F(TListFixture, QueriesByPosition) {
  TFormControlObj* a = Make(2, 50, 20, AlignmentType::ATop, 1, 2);
  TFormControlObj* b = Make(7, 30, 10, AlignmentType::AMiddle, 3, 4);
  EXPECT_EQ(list.FindControl(2), a);
  EXPECT_EQ(list.FindControl(7), b);
  // FindControl matches the exact position only.
  EXPECT_EQ(list.FindControl(3), nullptr);

  AlignmentType align = AlignmentType::ANone;
  EXPECT_EQ(list.GetHeightAt(7, align), 10);
  EXPECT_EQ(align, AlignmentType::AMiddle);
  // With no control at a position, the height and width queries give -1.
  EXPECT_EQ(list.GetHeightAt(5, align), -1);
  int l = 0, r = 0;
  EXPECT_EQ(list.GetWidthAt(2, l, r), 50);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(list.GetWidthAt(0, l, r), -1);

  struct Case {
    int pos, count;
  };
  // The count is the number of positions up to the next control at or after pos: 3 gives 7 - 3 =
  // 4, a control's own position gives 0, and past the last control 9999.
  for (Case c : {Case{0, 2}, Case{2, 0}, Case{3, 4}, Case{7, 0}, Case{8, 9999}}) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(list.GetControlCountAt(c.pos), c.count);
  }
}

TEST_F(TListFixture, DecrementMovesOnlyLaterControls) {
  TFormControlObj* a = Make(2, 1, 1, AlignmentType::ABottom, 0, 0);
  TFormControlObj* b = Make(7, 1, 1, AlignmentType::ABottom, 0, 0);
  // Only controls after the given position move: a at 2 stays, while b at 7 moves to 6.
  list.Decrement(2);
  EXPECT_EQ(a->Pos, 2);
  EXPECT_EQ(b->Pos, 6);
  list.Decrement(0);
  EXPECT_EQ(a->Pos, 1);
  EXPECT_EQ(b->Pos, 5);
}

}  // namespace
}  // namespace engine
