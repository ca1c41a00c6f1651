// Building text sections: what ProcessText leaves of the text and its break flags, the source
// positions, font runs and links with their tab stops.

#include <gtest/gtest.h>

#include <cstring>

#include "TextFixture.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "styles/TPropStack.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using enum AlignmentType;

// The fixture's members, such as Doc, Host and Source, serve every test here, and TextLinks
// derives from this class to share them.
class TextBuild : public TTextFixture, public ::testing::Test {};

// The buffer with its placeholders spelt out: [img] [ctl] [br].
std::string Shown(const TSection& S) {
  // Characters outside ASCII are shown as "?", so expected texts stay plain strings.
  std::string out;
  for (char16_t c : S.BuffS) {
    if (c == ImgPan) out += "[img]";
    else if (c == FmCtl) out += "[ctl]";
    else if (c == BrkCh) out += "[br]";
    else if (c < 0x80) out += static_cast<char>(c);
    else out += "?";
  }
  return out;
}

// Every entry is written as "Pos:Index " with a trailing space, which the expected strings keep.
std::string Runs(const std::vector<IndexObj>& L) {
  std::string out;
  for (const IndexObj& e : L) out += std::to_string(e.Pos) + ":" + std::to_string(e.Index) + " ";
  return out;
}

// Brk holds one flag more than the text: "Hello world " has 12 characters and 13 flags. In the
// sources, 999 is the index ProcessText gives the closing space; "  Hello   world" from 100 drops
// two spaces, so position 0 maps to 102, and "world" at position 6 to 100 + 2 + 5 + 3 = 110.
TEST_F(TextBuild, ClosingCleansTheText) {
  struct Piece {
    std::u16string_view text;
    bool noBreak = false;
    AlignmentType box = ANone;  // ALeft/ARight/ABottom: a box before the text
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    const char* text;
    const char* brk;
    const char* sources;  // Pos:Index runs; the first piece starts at source 100
  };
  const Case cases[] = {
      {"leading and doubled spaces", {{u"  Hello   world"}}, "Hello world ", "yyyyyyyyyyyyy", "0:102 6:110 11:999 "},
      {"in no-break text the first of two spaces goes", {{u"a  b", true}}, "a b ", "nnnyy", "0:100 1:102 3:999 "},
      {"outside it the second", {{u"a  b"}}, "a b ", "yyyyy", "0:100 2:103 3:999 "},
      {"soft hyphen allows a break before it", {{u"hy\u00ADphen"}}, "hyphen ", "ysyyyyyy", "0:100 2:103 6:999 "},
      {"but not in no-break text", {{u"hy\u00ADphen", true}}, "hyphen ", "nnnnnnyy", "0:100 2:103 6:999 "},
      {"a leading soft hyphen marks nothing", {{u"\u00ADab"}}, "ab ", "yyyy", "0:101 2:999 "},
      {"space after a left float goes", {{u" text", false, ALeft}}, "[img]text ", "yyyyyyy", "0:100 1:102 5:999 "},
      {"and after a right float", {{u" x", false, ARight}}, "[img]x ", "yyyy", "0:100 1:102 2:999 "},
      {"but stays after an inline picture", {{u" x", false, ABottom}}, "[img] x ", "yyyyy", "0:100 3:999 "},
      {"spaces around a line break", {{u"a \b b"}}, "a[br]b ", "yyyyy", "0:100 1:102 2:104 3:999 "},
      {"a line break at the end goes", {{u"ab\b"}}, "ab ", "yyyy", "0:100 2:999 "},
      {"a lone line break stays, without a space", {{u"\b"}}, "[br]", "yy", "0:100 "},
      {"only spaces leave nothing", {{u"   "}}, "", "", ""},
      {"a closing space takes the closing tag's place", {{u"ab "}}, "ab ", "yyyy", "0:100 2:999 "},
      // Each step works on what the steps before it left.
      {"spaces joined by a removed soft hyphen become one", {{u"a \u00AD b"}}, "a b ", "ysyyy", "0:100 2:104 3:999 "},
      {"in no-break text the last of a run of spaces stays", {{u"a   b", true}}, "a b ", "nnnyy", "0:100 1:103 3:999 "},
      {"spaces between line breaks go", {{u"a \b \b b"}}, "a[br][br]b ", "yyyyyy", "0:100 1:102 2:104 3:106 4:999 "},
      {"the space after a float, once hyphen and double space are gone", {{u" \u00AD x", false, ALeft}}, "[img]x ",
       "yyyy", "0:100 1:104 2:999 "},
      {"a line break at the end goes with the spaces around it", {{u"ab \b "}}, "ab ", "yyyy", "0:100 2:999 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for every case, so each case's first piece starts at source 100.
    Source = 100;
    auto s = NewSection();
    for (const Piece& p : c.pieces) {
      // The box goes in before the piece's text, which is how the float cases put a space right
      // after it.
      if (p.box != ANone) AddBox(*s, 20, 10, p.box);
      NoBreak = p.noBreak;
      Add(*s, p.text);
    }
    NoBreak = false;
    // Closing does the cleaning; each check below is on what it left.
    s->ProcessText(999);
    EXPECT_EQ(Shown(*s), c.text);
    EXPECT_EQ(s->Brk, c.brk);
    // Len must match the buffer after spaces, hyphens and breaks were removed.
    EXPECT_EQ(s->Len, static_cast<int>(s->BuffS.size()));
    EXPECT_EQ(Runs(s->SIndexList), c.sources);
    EXPECT_TRUE(s->XP.empty());
  }
}

// Placeholders stay while spaces around them go, and the objects' positions follow the shrunken
// buffer: the box at 2 after "a ", the control at 6.
TEST_F(TextBuild, ObjectsKeepTheirPlaceholdersWhileSpacesGo) {
  auto s = NewSection();
  Add(*s, u"  a  ");
  TBoxObj* box = AddBox(*s, 20, 10, ABottom);
  Add(*s, u"  b ");
  TFormControlObj* control = AddControl(*s, 50, 20);
  Add(*s, u"   ");
  s->ProcessText(999);
  EXPECT_EQ(Shown(*s), "a [img] b [ctl] ");
  EXPECT_EQ(box->Pos, 2);
  EXPECT_EQ(control->Pos, 6);
  EXPECT_EQ(s->BuffS[box->Pos], ImgPan);
  EXPECT_EQ(s->BuffS[control->Pos], FmCtl);
}

// Only a section that still holds text after closing gets a number, so the one left empty keeps 0
// and the document counts 2.
TEST_F(TextBuild, SectionsAreNumberedWhenTheyHoldText) {
  auto empty = NewSection();
  Add(*empty, u"  ");
  empty->ProcessText(0);
  auto a = NewSection();
  Add(*a, u"a");
  a->ProcessText(0);
  auto b = NewSection();
  Add(*b, u"b");
  b->ProcessText(0);
  EXPECT_EQ(empty->SectionNumber, 0);
  EXPECT_EQ(a->SectionNumber, 1);
  EXPECT_EQ(b->SectionNumber, 2);
  EXPECT_EQ(Doc.SectionCount, 2);
}

// Spaces and the soft hyphen all stay, flagged "n"; only the added closing space gets "y", and
// nothing removed means a single source run.
TEST_F(TextBuild, PreformattedTextKeepsItsSpaces) {
  auto s = NewSection<TPreFormated>();
  Add(*s, u"  a  \u00ADb");
  s->ProcessText(999);
  EXPECT_EQ(s->BuffS, u"  a  \u00ADb ");
  EXPECT_EQ(s->Brk, "nnnnnnnny");
  // The added space continues the source positions.
  EXPECT_EQ(Runs(s->SIndexList), "0:100 ");
}

// The run opened after "ab" would start at the closing space; after closing it starts at 3, past
// it, so position 2 keeps the first font.
TEST_F(TextBuild, TheClosingSpaceKeepsTheFontBeforeIt) {
  auto big = Props(24);
  auto s = NewSection();
  Add(*s, u"ab");
  s->ChangeFont(*big);  // a run that never gets text
  s->ProcessText(999);
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[1]->Pos, 3);
  EXPECT_EQ(s->Fonts.GetFontObjAt(2), s->Fonts[0]);
}

TEST_F(TextBuild, FontRuns) {
  auto big = Props(24);
  auto small = Props(9);
  auto s = NewSection();
  s->ChangeFont(*big);  // before any text: the first run's font is replaced
  Add(*s, u"ab");
  s->ChangeFont(*small);
  Add(*s, u"cd");
  s->ChangeFont(*big);
  s->ProcessText(999);
  ASSERT_EQ(s->Fonts.Count(), 3);
  struct Expect { int pos, height, count; };
  // Counts are the characters in each run: "ab", then "cd" with the closing space, then none.
  const Expect runs[] = {{0, 32, 2}, {2, 12, 3}, {5, 32, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->Fonts[i]->Pos, runs[i].pos);
    EXPECT_EQ(s->Fonts[i]->FontHeight, runs[i].height);
    EXPECT_EQ(s->Fonts.GetFontCountAt(runs[i].pos, s->Len), runs[i].count);
  }
  // The last run started at the old end and moved past the closing space.
  EXPECT_EQ(Shown(*s), "abcd ");
  EXPECT_EQ(s->Fonts.GetFontObjAt(4), s->Fonts[1]);
}

// Each ChangeFont starts a run whose script comes from vertical-align; italic sets an overhang,
// and the plain run keeps none.
TEST_F(TextBuild, ScriptsAndItalicsFromTheProperties) {
  auto sub = Props();
  sub->Props[PropIndices::VerticalAlign] = u"sub";
  auto sup = Props();
  sup->Props[PropIndices::VerticalAlign] = u"super";
  auto italic = Props();
  italic->Props[PropIndices::FontStyle] = u"italic";
  auto s = NewSection();
  Add(*s, u"a");
  s->ChangeFont(*sub);
  Add(*s, u"b");
  s->ChangeFont(*sup);
  Add(*s, u"c");
  s->ChangeFont(*italic);
  Add(*s, u"d");
  EXPECT_EQ(s->Fonts[0]->SScript, ANone);
  EXPECT_EQ(s->Fonts[1]->SScript, ASub);
  EXPECT_EQ(s->Fonts[2]->SScript, ASuper);
  EXPECT_EQ(s->Fonts[3]->SScript, ANone);
  EXPECT_EQ(s->Fonts[3]->Overhang, 1);  // a tenth of 16
  EXPECT_EQ(s->Fonts[0]->Overhang, 0);
}

// Each case builds a section straight from properties and an optional CLEAR attribute and checks
// what the constructor read; the last constructor argument is true, which the next test shows the
// indent depends on.
TEST_F(TextBuild, CreationReadsTheProperties) {
  struct Case {
    const char* name;
    const char* prop;
    std::u16string_view value;
    std::string clearAttr;  // a CLEAR attribute, when not empty
    int lineHeight, indent, percent;
    JustifyType justify;
    ClearAttrType clear;
    bool breakWord;
  };
  using enum JustifyType;
  using enum ClearAttrType;
  const Case cases[] = {
      {"plain", nullptr, u"", "", -1, 0, 0, Left, clrNone, false},
      {"line-height factor", "line-height", u"1.5", "", 24, 0, 0, Left, clrNone, false},
      {"line-height pixels", "line-height", u"30px", "", 30, 0, 0, Left, clrNone, false},
      {"text-indent", "text-indent", u"20px", "", -1, 20, 0, Left, clrNone, false},
      {"text-indent percent", "text-indent", u"25%", "", -1, 0, 25, Left, clrNone, false},
      {"text-indent percent at most 90", "text-indent", u"95%", "", -1, 0, 90, Left, clrNone, false},
      {"right", "text-align", u"right", "", -1, 0, 0, Right, clrNone, false},
      {"center", "text-align", u"center", "", -1, 0, 0, Centered, clrNone, false},
      {"justify", "text-align", u"justify", "", -1, 0, 0, FullJustify, clrNone, false},
      {"other alignments are left", "text-align", u"start", "", -1, 0, 0, Left, clrNone, false},
      {"break-word", "word-wrap", u"break-word", "", -1, 0, 0, Left, clrNone, true},
      {"CLEAR=Left", nullptr, u"", "Left", -1, 0, 0, Left, clLeft, false},
      {"CLEAR=right", nullptr, u"", "right", -1, 0, 0, Left, clRight, false},
      {"CLEAR=other", nullptr, u"", "xyz", -1, 0, 0, Left, clAll, false},
      {"clear from the style wins", "clear", u"right", "left", -1, 0, 0, Left, clRight, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Props();
    // The ASCII property name is widened byte by byte to the char16_t name the call takes.
    if (c.prop) p->AddPropertyByName(std::u16string(c.prop, c.prop + std::strlen(c.prop)), c.value);
    TAttributeList attrs;
    if (!c.clearAttr.empty()) attrs.AddAttribute(Symb::ClearSy, 0, "CLEAR", c.clearAttr, CP_ACP);
    // The CLEAR cases take no property, so the attribute alone decides them; the last case shows a
    // style clear winning over it.
    TSection s(&Doc, &attrs, *p, nullptr, &Doc, true);
    EXPECT_EQ(s.LineHeight, c.lineHeight);
    EXPECT_EQ(s.FirstLineIndent, c.indent);
    EXPECT_EQ(s.FLPercent, c.percent);
    EXPECT_EQ(s.Justify, c.justify);
    EXPECT_EQ(s.ClearAttr, c.clear);
    EXPECT_EQ(s.BreakWord, c.breakWord);
  }
}

// The same text-indent with the last argument false leaves FirstLineIndent at 0.
TEST_F(TextBuild, TextIndentOnlyForTheFirstItem) {
  auto p = Props();
  p->AddPropertyByName(u"text-indent", u"20px");
  TSection s(&Doc, nullptr, *p, nullptr, &Doc, false);
  EXPECT_EQ(s.FirstLineIndent, 0);
}

// The ID given as "Here" is found under "here" while the section lives, and CheckFree removes the
// name.
TEST_F(TextBuild, AnIdNamesTheSectionUntilItIsDiscarded) {
  TAttributeList attrs;
  attrs.AddAttribute(Symb::IDSy, 0, "ID", "Here", CP_ACP);
  auto p = Props();
  auto s = std::make_unique<TSection>(&Doc, &attrs, *p, nullptr, &Doc, false);
  EXPECT_EQ(Doc.IDNameList.Find("here"), s.get());
  s->CheckFree();
  EXPECT_EQ(Doc.IDNameList.Find("here"), nullptr);
}

// Before any text AddOpBrk has nothing to mark; after "ab" the flag lands on the last character
// added, so index 1 reads "a".
TEST_F(TextBuild, WordBreakOpportunity) {
  auto s = NewSection();
  s->AddOpBrk();  // nothing to mark yet
  Add(*s, u"ab");
  s->AddOpBrk();
  Add(*s, u"cd");
  s->ProcessText(0);
  EXPECT_EQ(s->Brk, "yayyyy");
}

// The section's BuildStack points at the stack, so every Add reads the text transform and font
// variant of the top properties at that moment; changing them between calls changes only the text
// added after.
TEST_F(TextBuild, TextTransformAndSmallCaps) {
  TStyleList styles(Context);
  styles.Initialize(u"Arial", u"Courier New", 12, clBlack, clBlack, clBlack, clBlack, true, DEFAULT_CHARSET, 5, 10);
  TPropStack stack(Context);
  stack.Styles = &styles;
  auto base = std::make_unique<TProperties>(Context);
  base->CopyDefault(*styles.DefProp);
  stack.Add(std::move(base));

  {
    SCOPED_TRACE("upper and lower");
    stack.PushNewProp(u"span", u"", u"", u"", u"", nullptr);
    auto s = NewSection(stack.Last());
    s->BuildStack = &stack;
    // The transform is set after the section was made, and still applies, since Add reads it from
    // the stack.
    stack.Last()->Props[PropIndices::TextTransform] = static_cast<int>(TextTransformType::txUpper);
    Add(*s, u"Mixed ");
    stack.Last()->Props[PropIndices::TextTransform] = static_cast<int>(TextTransformType::txLower);
    Add(*s, u"CaSe");
    EXPECT_EQ(s->BuffS, u"MIXED case");
    stack.PopProp();
  }
  {
    SCOPED_TRACE("small caps");
    stack.PushNewProp(u"span", u"", u"", u"", u"", nullptr);
    stack.Last()->Props[PropIndices::FontVariant] = u"small-caps";
    int depth = stack.Count();
    auto s = NewSection(stack.Last());
    s->BuildStack = &stack;
    Add(*s, u"Ab1c D");
    Add(*s, u"e");
    EXPECT_EQ(s->BuffS, u"AB1C DE");
    // The depth is unchanged, so whatever small caps pushed while adding was popped again.
    EXPECT_EQ(stack.Count(), depth);
    // Lower-case letters (and what follows them up to the next capital) in the small font.
    struct Expect { int pos, height; };
    // "Ab1c D" + "e": A full, b small until the capital D at 5, e small at 6, and a full run at
    // the end, 7.
    const Expect runs[] = {{0, 16}, {1, 12}, {5, 16}, {6, 12}, {7, 16}};
    ASSERT_EQ(s->Fonts.Count(), 5);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(s->Fonts[i]->Pos, runs[i].pos);
      EXPECT_EQ(s->Fonts[i]->FontHeight, runs[i].height);
    }
  }
}

// ---- Links ----

class TextLinks : public TextBuild {
 protected:
  // Every link gets the target "main" and the text range 0 to 2, so only URL, ID and tab index
  // differ between links.
  TUrlTarget Link(const std::string& url, int id, int tabIndex = 0) {
    TUrlTarget u;
    u.URL = url;
    u.Target = "main";
    u.ID = id;
    u.TabIndex = tabIndex;
    u.utText.Start = 0;
    u.utText.Last = 2;
    return u;
  }
  // Passed with AEndSy to close a link.
  TUrlTarget NoLink;
};

// The run between HRef and AEndSy carries the link; it alone joins the link list and gets the one
// tab control, whose order key comes from tab index 3.
TEST_F(TextLinks, ALinkRunJoinsTheLinkListWithATabStop) {
  auto p = Props();
  auto s = NewSection();
  Add(*s, u"go ");
  TUrlTarget a = Link("a.htm", 11, 3);
  s->HRef(Symb::HRefSy, &Doc, &a, nullptr, *p);
  Add(*s, u"there");
  s->HRef(Symb::AEndSy, &Doc, &NoLink, nullptr, *p);
  Add(*s, u" now");
  s->ProcessText(0);
  ASSERT_EQ(s->Fonts.Count(), 3);
  TFontObj* run = s->Fonts[1];
  EXPECT_EQ(run->GetURL(), "a.htm");
  EXPECT_FALSE(s->Fonts[2]->HasLink());
  EXPECT_EQ(Doc.LinkList, std::vector<TFontObj*>{run});
  ASSERT_EQ(Host.TabControls.size(), 1u);
  EXPECT_EQ(run->TabControl.get(), Host.TabControls[0]);
  EXPECT_EQ(Host.TabControls[0]->Left(), -4000);
  EXPECT_EQ(Host.TabControls[0]->Width(), 1);
  ASSERT_EQ(Doc.TabOrderList.size(), 1u);
  EXPECT_EQ(Doc.TabOrderList[0].Key, "00003000");
}

TEST_F(TextLinks, TabOrderKeysSortByTabIndex) {
  auto p = Props();
  auto s = NewSection();
  TUrlTarget a = Link("a", 1, 7), b = Link("b", 2, 0), c = Link("c", 3, 2);
  for (TUrlTarget* u : {&a, &b, &c}) {
    s->HRef(Symb::HRefSy, &Doc, u, nullptr, *p);
    Add(*s, u"x");
  }
  ASSERT_EQ(Doc.TabOrderList.size(), 2u);  // a tab index of 0 takes no place in the order
  // c, tab index 2, sorts before a, index 7, though added after it: the list is ordered by key.
  EXPECT_EQ(Doc.TabOrderList[0].Key, "00002001");
  EXPECT_EQ(Doc.TabOrderList[1].Key, "00007000");
  EXPECT_EQ(Host.TabControls.size(), 3u);
}

// With StopTab set, links are still listed but get no tab control and no tab order entry; the
// section opens inside link a through NewSection's second argument.
TEST_F(TextLinks, WithTooManyLinksThereAreNoTabStops) {
  Doc.StopTab = true;
  auto p = Props();
  TUrlTarget a = Link("a", 1, 1);
  auto s = NewSection(p.get(), &a);  // a section that starts inside a link
  Add(*s, u"x");
  EXPECT_EQ(Doc.LinkList.size(), 1u);
  EXPECT_TRUE(Host.TabControls.empty());
  EXPECT_TRUE(Doc.TabOrderList.empty());
}

// A font change inside the link starts a run that copies it: both runs are listed, but only the
// first owns a tab control.
TEST_F(TextLinks, OneTabStopPerLinkAcrossFontChanges) {
  auto p = Props();
  auto bold = Props();
  bold->Props[PropIndices::FontWeight] = u"bold";
  auto s = NewSection();
  TUrlTarget a = Link("a", 5);
  s->HRef(Symb::HRefSy, &Doc, &a, nullptr, *p);
  Add(*s, u"one ");
  s->ChangeFont(*bold);  // the new run copies the link
  Add(*s, u"two");
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[1]->GetURL(), "a");
  EXPECT_EQ(Doc.LinkList.size(), 2u);
  EXPECT_EQ(Host.TabControls.size(), 1u);
  // The run without the tab stop gives its line's Y to the run that has it.
  s->Fonts[1]->AssignY(40);
  EXPECT_EQ(s->Fonts[0]->FYValue, 40);
}

// ChangeFont before the new link's text changes the run that HRef opened instead of adding one, so
// there are two runs, each listed once.
TEST_F(TextLinks, ALinkRunThatChangesFontBeforeItsTextIsListedOnce) {
  auto p = Props();
  auto bold = Props();
  bold->Props[PropIndices::FontWeight] = u"bold";
  auto s = NewSection();
  TUrlTarget a = Link("a", 5), b = Link("b", 6);
  s->HRef(Symb::HRefSy, &Doc, &a, nullptr, *p);
  Add(*s, u"one ");
  s->HRef(Symb::HRefSy, &Doc, &b, nullptr, *p);
  s->ChangeFont(*bold);  // the link's run takes the new font and its link fonts again
  Add(*s, u"two");
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[1]->GetURL(), "b");
  EXPECT_EQ(Doc.LinkList, (std::vector<TFontObj*>{s->Fonts[0], s->Fonts[1]}));
}

// Focus on the link's tab control marks every run of that link active, not the run after AEndSy,
// and reports the FYValue set above (48) to the host.
TEST_F(TextLinks, TheTabStopFocusesAndFollowsTheLink) {
  auto p = Props();
  auto bold = Props();
  bold->Props[PropIndices::FontWeight] = u"bold";
  auto s = NewSection();
  TUrlTarget a = Link("a.htm", 5);
  s->HRef(Symb::HRefSy, &Doc, &a, nullptr, *p);
  Add(*s, u"one ");
  s->ChangeFont(*bold);
  Add(*s, u"two");
  s->HRef(Symb::AEndSy, &Doc, &NoLink, nullptr, *p);
  Add(*s, u" three");
  s->Fonts[0]->FYValue = 48;
  TFakeControl* tab = Host.TabControls.at(0);
  tab->SetFocus();
  EXPECT_TRUE(s->Fonts[0]->Active);
  EXPECT_TRUE(s->Fonts[1]->Active);
  EXPECT_FALSE(s->Fonts[2]->Active);
  // The host hears of a link, not of a form control (it scrolls links by their own rule).
  EXPECT_EQ(Host.LinkEnters, std::vector<int>{48});
  EXPECT_TRUE(Host.ControlEnters.empty());
  TKeyEvent enter{TKey::Enter};
  // Enter is handled by activating the link's URL and target; other keys such as Down are
  // forwarded to the host.
  tab->OnKeyDown(enter);
  EXPECT_TRUE(enter.Handled);
  ASSERT_EQ(Host.Activated.size(), 1u);
  EXPECT_EQ(Host.Activated[0].Url, "a.htm");
  EXPECT_EQ(Host.Activated[0].Target, "main");
  TKeyEvent down{TKey::Down};
  tab->OnKeyDown(down);
  EXPECT_EQ(Host.KeysForwarded, std::vector<TKey>{TKey::Down});
  // Losing focus clears both runs and repaints the whole view once.
  tab->KillFocus();
  EXPECT_FALSE(s->Fonts[0]->Active);
  EXPECT_FALSE(s->Fonts[1]->Active);
  EXPECT_EQ(Host.InvalidateAllCount, 1);
}

// The four link fonts differ only in colour, and hover adds an underline; hovering the first run
// switches every run of the link to the hover font, while the run before the link stays black.
// Visited with hover gives the visited-hover colour, and taking the hover away leaves the visited
// one.
TEST_F(TextLinks, HoverAndVisitedFontsFollowTheLink) {
  auto p = Props();
  p->FIArray = std::make_unique<TFontInfoArray>();
  p->GetSingleFontInfo((*p->FIArray)[FIIndex::LFont]);
  for (FIIndex i : {FIIndex::LFont, FIIndex::VFont, FIIndex::HLFont, FIIndex::HVFont})
    (*p->FIArray)[i] = (*p->FIArray)[FIIndex::LFont];
  (*p->FIArray)[FIIndex::LFont].iColor = RGB(0, 0, 255);
  (*p->FIArray)[FIIndex::VFont].iColor = RGB(128, 0, 128);
  (*p->FIArray)[FIIndex::HLFont].iColor = RGB(255, 0, 0);
  (*p->FIArray)[FIIndex::HLFont].iStyle = fsUnderline;
  (*p->FIArray)[FIIndex::HVFont].iColor = RGB(0, 128, 0);
  auto s = NewSection();
  Add(*s, u"x ");
  TUrlTarget a = Link("a", 5);
  s->HRef(Symb::HRefSy, &Doc, &a, nullptr, *p);
  Add(*s, u"one ");
  s->ChangeFont(*p);
  Add(*s, u"two");
  TFontObj* first = s->Fonts[1];
  EXPECT_EQ(first->TheFont.Color, RGB(0, 0, 255));
  first->SetAllHovers(Doc.LinkList, true);
  EXPECT_EQ(s->Fonts[1]->TheFont.Color, RGB(255, 0, 0));
  EXPECT_EQ(s->Fonts[2]->TheFont.Color, RGB(255, 0, 0));
  EXPECT_EQ(s->Fonts[2]->TheFont.Style(), fsUnderline);
  EXPECT_EQ(s->Fonts[0]->TheFont.Color, clBlack);
  s->Fonts[2]->SetVisited(true);
  EXPECT_EQ(s->Fonts[2]->TheFont.Color, RGB(0, 128, 0));
  s->Fonts[2]->SetHover(false);
  EXPECT_EQ(s->Fonts[2]->TheFont.Color, RGB(128, 0, 128));
}

// Links of a document that look alike share their four fonts; a link that looks otherwise
// keeps its own, before and after such a pair.
TEST_F(TextLinks, EachLinkShowsItsOwnLinkFonts) {
  auto blue = Props();
  blue->Props[PropIndices::Color] = static_cast<int>(RGB(0, 0, 255));
  auto red = Props();
  red->Props[PropIndices::Color] = static_cast<int>(RGB(255, 0, 0));
  auto bold = Props();
  bold->Props[PropIndices::Color] = static_cast<int>(RGB(0, 0, 255));
  bold->Props[PropIndices::FontWeight] = u"bold";
  struct Case {
    TProperties* props;
    TColor color;
    bool bold;
  };
  const Case cases[] = {{blue.get(), RGB(0, 0, 255), false}, {blue.get(), RGB(0, 0, 255), false},
                        {red.get(), RGB(255, 0, 0), false},  {blue.get(), RGB(0, 0, 255), false},
                        {bold.get(), RGB(0, 0, 255), true},   {blue.get(), RGB(0, 0, 255), false}};
  auto s = NewSection();
  Add(*s, u"x ");
  int id = 1;
  for (const Case& c : cases) {
    TUrlTarget link = Link("l.htm", id++);
    s->HRef(Symb::HRefSy, &Doc, &link, nullptr, *c.props);
    Add(*s, u"link");
    s->HRef(Symb::AEndSy, &Doc, &NoLink, nullptr, *Props());
    Add(*s, u" ");
  }
  ASSERT_EQ(Doc.LinkList.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TFontObj& run = *Doc.LinkList[i];
    ASSERT_NE(run.FIArray, nullptr);
    EXPECT_EQ((*run.FIArray)[FIIndex::LFont].iColor, cases[i].color);
    EXPECT_EQ(run.TheFont.Color, cases[i].color);
    EXPECT_EQ((run.TheFont.Style() & fsBold) != 0, cases[i].bold);
  }
}

// Runs copied from one another inside a link share its target: an edit of one run's link
// leaves the others as they were, while the link's end reaches them all.
TEST_F(TextLinks, RunsOfOneLinkKeepTheirTargetsApart) {
  TRunLink first;
  // Copies share one target until one is edited.
  first = Link("a.htm", 3);
  TRunLink second = first;
  TRunLink third = second;
  // Edit detaches second: the new URL is its own, while first and third still share theirs.
  second.Edit().URL = "b.htm";
  EXPECT_EQ(first->URL, "a.htm");
  EXPECT_EQ(second->URL, "b.htm");
  EXPECT_EQ(third->URL, "a.htm");
  // EditShared writes into the target third still shares with first, so first sees 40 and the
  // detached second keeps 2.
  third.EditShared().utText.Last = 40;
  EXPECT_EQ(first->utText.Last, 40);
  EXPECT_EQ(third->utText.Last, 40);
  EXPECT_EQ(second->utText.Last, 2);
  // Clear empties third alone; first keeps the URL.
  third.Clear();
  EXPECT_TRUE(third->URL.empty());
  EXPECT_EQ(first->URL, "a.htm");
}

// The link's first run holds only a space, which closing removes; the bold run that follows moves
// to position 2 and takes over the tab control, the link list entry and the tab order entry, so
// focusing the control now acts on it.
TEST_F(TextLinks, ARunLeftWithoutTextGivesWayAndItsTabStopPassesOn) {
  auto p = Props();
  auto bold = Props();
  bold->Props[PropIndices::FontWeight] = u"bold";
  auto s = NewSection();
  Add(*s, u"a ");
  TUrlTarget link = Link("l", 9, 4);
  s->HRef(Symb::HRefSy, &Doc, &link, nullptr, *p);
  Add(*s, u" ");  // this run's only character is a doubled space
  s->ChangeFont(*bold);
  Add(*s, u"b");
  TControl* tab = s->Fonts[1]->TabControl.get();
  ASSERT_NE(tab, nullptr);
  s->ProcessText(0);
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[1]->Pos, 2);
  EXPECT_EQ(s->Fonts[1]->TabControl.get(), tab);
  EXPECT_EQ(Doc.LinkList, std::vector<TFontObj*>{s->Fonts[1]});
  ASSERT_EQ(Doc.TabOrderList.size(), 1u);
  EXPECT_EQ(Doc.TabOrderList[0].TabControl, tab);
  // The handlers now act on the surviving run.
  Host.TabControls[0]->SetFocus();
  EXPECT_TRUE(s->Fonts[1]->Active);
}

// A link opened and closed with no text between leaves no listed run, no tab order entry, and no
// link or tab control on the run after it.
TEST_F(TextLinks, ALinkWithoutTextLeavesNoTabStop) {
  auto p = Props();
  auto s = NewSection();
  Add(*s, u"a");
  TUrlTarget link = Link("l", 9, 4);
  s->HRef(Symb::HRefSy, &Doc, &link, nullptr, *p);
  s->HRef(Symb::AEndSy, &Doc, &NoLink, nullptr, *p);
  Add(*s, u"b");
  EXPECT_TRUE(Doc.LinkList.empty());
  EXPECT_TRUE(Doc.TabOrderList.empty());
  EXPECT_FALSE(s->Fonts[1]->HasLink());
  EXPECT_EQ(s->Fonts[1]->TabControl, nullptr);
}

// CheckFree removes the section's runs from the link list and their tab stops from the tab order.
TEST_F(TextLinks, DiscardingASectionTakesItsLinksAlong) {
  auto p = Props();
  auto s = NewSection();
  TUrlTarget link = Link("l", 9, 4);
  s->HRef(Symb::HRefSy, &Doc, &link, nullptr, *p);
  Add(*s, u"x");
  ASSERT_EQ(Doc.LinkList.size(), 1u);
  s->CheckFree();
  EXPECT_TRUE(Doc.LinkList.empty());
  EXPECT_TRUE(Doc.TabOrderList.empty());
}

}  // namespace
}  // namespace engine
