// The controls with several items or lines: SELECT as a list box or a drop-down list with its
// options, and TEXTAREA.
#include <algorithm>

#include "forms/FormControls.h"
#include "forms/FormText.h"
#include "layout/TDocumentHost.h"
#include "layout/TSectionList.h"
#include "platform/Widgets.h"
#include "reader/HtmlUtils.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

namespace {

// Room the sunken frame of a bordered list or memo takes around its client area.
constexpr int FrameAllowance = 4;

// Returns a copy of the font the properties give, or a default-constructed TMyFont when GetFont
// returns null.
TMyFont FontOf(TProperties& Prop) {
  std::unique_ptr<TMyFont> font = Prop.GetFont();
  return font ? *font : TMyFont();
}

// The value of a "NAME=value" line when NAME is VALUE (any case); empty otherwise.
std::string ValueLine(const std::vector<std::string>& attributes) {
  // Scans the lines in order and returns the text after the first one whose first six bytes match
  // "VALUE=" in any ASCII case. For example "value=a b" gives "a b". Lines shorter than six bytes
  // are skipped.
  for (const std::string& line : attributes)
    if (line.size() >= 6 && SameTextAscii(std::string_view(line).substr(0, 6), "VALUE=")) return line.substr(6);
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Options

void ThtOptionStringList::Add(std::u16string Text, std::unique_ptr<TOptionObj> Option) {
  // Texts and options are pushed in the same order, so Texts()[I] and Option(I) belong to the same
  // OPTION. Clear empties both vectors together to keep them in step.
  FTexts.push_back(std::move(Text));
  FOptions.push_back(std::move(Option));
}

void ThtOptionStringList::Clear() {
  FTexts.clear();
  FOptions.clear();
}

TOptionObj* ThtOptionStringList::Option(int I) const {
  // Out-of-range indexes, negative ones included, give null. GetValue and GetSelected rely on this
  // for their empty and false answers.
  return I >= 0 && I < Count() ? FOptions[static_cast<std::size_t>(I)].get() : nullptr;
}

std::string ThtOptionStringList::GetValue(int I) const {
  TOptionObj* o = Option(I);
  return o ? o->Value : std::string();
}

bool ThtOptionStringList::GetSelected(int I) const {
  TOptionObj* o = Option(I);
  return o && o->Selected;
}

// ---------------------------------------------------------------------------------------
// List box

TListBoxFormControlObj::TListBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                               TAttributeList* L, TProperties& Prop)
    : TListBoxFormControlObj(AForm, AMasterList, Position, L, Prop, false) {}

TListBoxFormControlObj::TListBoxFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                               TAttributeList* L, TProperties& Prop, bool Combo)
    : TFormControlObj(AMasterList, Position, L) {
  // Form, code page, font and border are set before the host check, so a control without a toolkit
  // control still answers from them.
  MyForm = AForm;
  CodePage = Prop.CodePage;
  TheFont = FontOf(Prop);
  FBorder = !Prop.BorderStyleNotBlank();
  TAttribute* t = nullptr;
  if (L) {
    // MULTIPLE is ignored for a drop-down list, so Multi is only ever true in a list box.
    Multi = !Combo && L->Find(MultipleSy);
    // NB: a SIZE of 0 or less (or not a number) counts as not given: a list of no rows
    // could never show its options.
    if (L->Find(SizeSy, t) && t->Value > 0) LBSize = t->Value;
  }
  TDocumentHost* host = Host();
  // Without a host FControl stays empty, and every method below falls back to the option marks,
  // FItemIndex or FText.
  if (!host) return;
  std::unique_ptr<TListControl> list = Combo ? host->CreateComboBox() : host->CreateListBox();
  list->SetMultiSelect(Multi);
  list->SetBorder(FBorder);
  list->SetFont(TheFont.Request());
  list->SetEnabled(!Disabled);
  HookEvents(*list);
  // A drop-down list raises the click event also when the user picks another item.
  if (Combo) list->OnChange = [this] { FormControlClick(); };
  FControl = std::move(list);
}

TListControl* TListBoxFormControlObj::List() const { return static_cast<TListControl*>(FControl.get()); }

void TListBoxFormControlObj::AddStr(const std::u16string& S, bool Selected, std::vector<std::string> Attr, int CP) {
  // An empty option text becomes a single space. The value comes from a VALUE= line, and when that
  // is missing or empty, from the shown text as bytes in CP. For example <OPTION>Red with no VALUE
  // submits "Red".
  std::u16string text = S.empty() ? std::u16string(u" ") : S;
  auto option = std::make_unique<TOptionObj>();
  option->Selected = Selected;
  option->Value = ValueLine(Attr);
  if (option->Value.empty()) option->Value = ControlBytes(CP, text);
  option->Attributes = std::move(Attr);
  // Longest only grows; ListWidth later uses it for the default width.
  Longest = std::max(Longest, FontTextWidth(TheFont, text));
  TheOptions.Add(std::move(text), std::move(option));
}

bool TListBoxFormControlObj::ItemSelected(int I) const {
  // With a toolkit control the toolkit's selection decides. A multiple list uses each option's
  // SELECTED mark.
  if (FControl) return List()->Selected(I);
  if (Multi) return TheOptions.GetSelected(I);
  // A single-choice list shows its last SELECTED option, or its first one.
  int shown = 0;
  // In a single-choice list, for example A, B, C with B and C marked, shown ends at 2 and only C
  // counts as selected. With no options, the I < Count test makes every answer false.
  for (int i = 0; i < TheOptions.Count(); ++i)
    if (TheOptions.GetSelected(i)) shown = i;
  return I == shown && I < TheOptions.Count();
}

void TListBoxFormControlObj::SaveContents() {
  if (!FControl) return;
  EnterItems = List()->ItemCount();
  // Only the first MaxRemembered options are recorded, and slots past the item count are stored as
  // false.
  for (int i = 0; i < MaxRemembered; ++i) EnterSelected[i] = i < EnterItems && List()->Selected(i);
}

void TListBoxFormControlObj::DoOnChange() {
  if (!FControl) return;
  int count = List()->ItemCount();
  bool changed = count != EnterItems;
  // The loop stops at the first difference. A change beyond index 50 is caught only when the item
  // count also changed.
  for (int i = 0; i < MaxRemembered && !changed; ++i) changed = EnterSelected[i] != (i < count && List()->Selected(i));
  // ObjectChange may be unset; then no event is raised.
  if (changed && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TListBoxFormControlObj::ProcessProperties(TProperties& Prop) {
  TFormControlObj::ProcessProperties(Prop);
  if (FControl && BkColor != clNone) FControl->SetColor(BkColor);
}

void TListBoxFormControlObj::ResetToValue() {
  if (!FControl) return;
  TListControl* list = List();
  // SetItems reloads the texts from TheOptions. In a single-choice list, each marked option moves
  // the choice, so the last marked one wins. With none marked, the first item is chosen.
  list->SetItems(TheOptions.Texts());
  bool any = false;
  for (int i = 0; i < TheOptions.Count(); ++i) {
    if (!TheOptions.GetSelected(i)) continue;
    any = true;
    if (Multi) list->SetSelected(i, true);
    else list->SetItemIndex(i);
  }
  if (!any) list->SetItemIndex(0);
  list->SetTopIndex(0);
}

// NB: the form asks for Index = 0, 1, 2, ... in turn; the option after the last line given
// is remembered, so that a list with many selected options is walked once, not once per line.
bool TListBoxFormControlObj::GetSubmission(int Index, std::string& S) {
  // Trace with options A, B, C, D where B and D are selected. Index 0 returns B and leaves
  // FNextLine=1, FNextOption=2. Index 1 matches, resumes at 2 and returns D. Index 2 resumes at 4,
  // finds nothing and returns false. An Index out of sequence skips that many selected options
  // from the start.
  int from = 0, skip = Index;
  if (Index > 0 && Index == FNextLine) {
    from = FNextOption;
    skip = 0;
  }
  for (int i = from; i < TheOptions.Count(); ++i) {
    if (!ItemSelected(i)) continue;
    if (skip-- > 0) continue;
    S = FName + "=" + TheOptions.GetValue(i);
    FNextLine = Index + 1;
    FNextOption = i + 1;
    return true;
  }
  // Clearing FNextLine makes the next pass start again from the first option.
  FNextLine = -1;
  return false;
}

void TListBoxFormControlObj::SetData(int Index, const std::string& V) {
  if (!FControl) return;
  TListControl* list = List();
  // Only Index 0 clears the earlier selection, so the later lines of the same name add to it.
  if (Index == 0) {
    list->SetItemIndex(0);
    if (Multi)
      for (int i = 0; i < list->ItemCount(); ++i) list->SetSelected(i, false);
  }
  for (int i = 0; i < TheOptions.Count(); ++i) {
    // Values are compared without ASCII case. In a single-choice list the last matching option is
    // chosen.
    if (!SameTextAscii(TheOptions.GetValue(i), V)) continue;
    if (Multi) list->SetSelected(i, true);
    else list->SetItemIndex(i);
  }
  list->SetTopIndex(0);
}

void TListBoxFormControlObj::SetHeightWidth(TCanvas&) {
  // A default row count is set even without a control: at most 8 and at least 1. For example 12
  // options give 8 rows, and none gives 1.
  if (LBSize == -1) LBSize = std::max(1, std::min(8, TheOptions.Count()));
  if (!FControl) return;
  int frame = FBorder ? FrameAllowance : 0;
  // An FHeight of 10 or more is taken as the client height. Otherwise the font height is
  // multiplied by LBSize in 64 bits and passed through ClampExtent, and the frame is added.
  int clientHeight = FHeight >= 10 ? FHeight : ClampExtent(std::int64_t(FontTextHeight(TheFont)) * LBSize);
  SizeControl(*FControl, PercentWidth, 10, ListWidth(), ClampExtent(std::int64_t(clientHeight) + frame));
}

int TListBoxFormControlObj::ListWidth() const {
  int scrollBar = Host() ? Host()->ScrollBarWidth() : 0;
  // Without a width of 10 or more, the width is the widest option plus the scroll bar plus 10
  // pixels.
  return FWidth >= 10 ? FWidth : ClampExtent(std::int64_t(scrollBar) + Longest + 10);
}

// ---------------------------------------------------------------------------------------
// Drop-down list

TComboFormControlObj::TComboFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                           TAttributeList* L, TProperties& Prop)
    : TListBoxFormControlObj(AForm, AMasterList, Position, L, Prop, true) {}

// Reads the toolkit's choice when there is a control, else FItemIndex.
int TComboFormControlObj::ItemIndex() const { return FControl ? List()->ItemIndex() : FItemIndex; }

void TComboFormControlObj::SaveContents() { EnterIndex = ItemIndex(); }

void TComboFormControlObj::DoOnChange() {
  if (ItemIndex() != EnterIndex && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TComboFormControlObj::ResetToValue() {
  int index = 0;
  // The last SELECTED option is chosen, else the first one. An empty list leaves FItemIndex at -1,
  // while the toolkit is still given index 0.
  for (int i = 0; i < TheOptions.Count(); ++i)
    if (TheOptions.GetSelected(i)) index = i;
  FItemIndex = index < TheOptions.Count() ? index : -1;
  if (!FControl) return;
  List()->SetItems(TheOptions.Texts());
  List()->SetItemIndex(index);
}

bool TComboFormControlObj::GetSubmission(int Index, std::string& S) {
  int index = ItemIndex();
  // A drop-down list submits at most one line, and none when nothing is chosen.
  if (Index != 0 || index < 0 || index >= TheOptions.Count()) return false;
  S = FName + "=" + TheOptions.GetValue(index);
  return true;
}

void TComboFormControlObj::SetData(int, const std::string& V) {
  // The last option whose value matches V without ASCII case is chosen. When nothing matches, the
  // choice stays as it was.
  for (int i = 0; i < TheOptions.Count(); ++i) {
    if (!SameTextAscii(TheOptions.GetValue(i), V)) continue;
    FItemIndex = i;
    if (FControl) List()->SetItemIndex(i);
  }
}

void TComboFormControlObj::SetHeightWidth(TCanvas&) {
  if (!FControl) return;
  // The room for the text and the arrow is the client width; the toolkit's frame comes on top.
  int width = FWidth >= 10 ? FWidth : ClampExtent(std::int64_t(ListWidth()) + List()->FrameWidth());
  // A height of 10 or more is used as given; otherwise the toolkit control keeps its own height.
  SizeControl(*FControl, PercentWidth, 10, width, FHeight > 9 ? FHeight : FControl->Height());
}

// ---------------------------------------------------------------------------------------
// Text area

TTextAreaFormControlObj::TTextAreaFormControlObj(ThtmlForm* AForm, TSectionList* AMasterList, int Position,
                                                 TAttributeList* L, TProperties& Prop)
    : TFormControlObj(AMasterList, Position, L) {
  MyForm = AForm;
  CodePage = Prop.CodePage;
  TheFont = FontOf(Prop);
  FBorder = !Prop.BorderStyleNotBlank();
  TAttribute* t = nullptr;
  if (L) {
    // Only positive COLS and ROWS replace the defaults of 30 and 5.
    if (L->Find(ColsSy, t) && t->Value > 0) Cols = t->Value;
    if (L->Find(RowsSy, t) && t->Value > 0) Rows = t->Value;
    if (L->Find(WrapSy, t)) {
      // The WRAP text is trimmed and lower-cased. Any value other than off or hard keeps soft
      // wrapping.
      std::string wrap = LowerAscii(TrimBytes(t->Name));
      if (wrap == "off") Wrap = WrapType::wrOff;
      else if (wrap == "hard") Wrap = WrapType::wrHard;
    }
  }
  TDocumentHost* host = Host();
  if (!host) return;
  std::unique_ptr<TMemoControl> memo = host->CreateMemo();
  // The vertical scroll bar is always on. The horizontal one and the lack of word wrap come only
  // with WRAP=off.
  memo->SetScrollBars(Wrap == WrapType::wrOff, true);
  memo->SetWordWrap(Wrap != WrapType::wrOff);
  memo->SetReadOnly(ReadOnly);
  memo->SetBorder(FBorder);
  memo->SetFont(TheFont.Request());
  memo->SetEnabled(!Disabled);
  HookEvents(*memo);
  FControl = std::move(memo);
}

TMemoControl* TTextAreaFormControlObj::Memo() const { return static_cast<TMemoControl*>(FControl.get()); }

// Pieces accumulate in TheText, which reaches FText and the memo only on ResetToValue.
void TTextAreaFormControlObj::AddStr(const std::u16string& S) { TheText += S; }

std::u16string TTextAreaFormControlObj::Text() const { return FControl ? Memo()->Text() : FText; }

void TTextAreaFormControlObj::SaveContents() { EnterContents = Text(); }

void TTextAreaFormControlObj::DoOnChange() {
  if (Text() != EnterContents && MasterList->ObjectChange) MasterList->ObjectChange(*this, OnChangeMessage);
}

void TTextAreaFormControlObj::ProcessProperties(TProperties& Prop) {
  TFormControlObj::ProcessProperties(Prop);
  if (FControl && BkColor != clNone) FControl->SetColor(BkColor);
}

void TTextAreaFormControlObj::ResetToValue() {
  FText = TheText;
  if (!FControl) return;
  Memo()->SetText(TheText);
  // The caret goes back to the start after the reset text is loaded.
  Memo()->MoveCaretToStart();
}

bool TTextAreaFormControlObj::GetSubmission(int Index, std::string& S) {
  if (Index != 0) return false;
  std::u16string text;
  // Without a control, or with soft or no wrapping, the text is submitted with only the line
  // breaks it holds. Soft wrapping adds no breaks.
  if (Wrap == WrapType::wrHard && FControl) {
    // Hard wrapping submits the lines as the user sees them.
    std::vector<std::u16string> lines = Memo()->DisplayedLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += u"\r\n";
      text += lines[i];
    }
  } else {
    text = Text();
  }
  S = FName + "=" + ControlBytes(CodePage, text);
  return true;
}

void TTextAreaFormControlObj::SetData(int, const std::string& V) {
  // The bytes are converted from the control's code page into 16-bit text and kept even when there
  // is no memo.
  FText = ControlText(CodePage, V);
  if (FControl) Memo()->SetText(FText);
}

void TTextAreaFormControlObj::SetHeightWidth(TCanvas&) {
  if (!FControl) return;
  int frame = FBorder ? FrameAllowance : 0;
  int scrollBar = Host() ? Host()->ScrollBarWidth() : 0;
  // Example with font height 16, 5 rows, a border and soft wrapping: 16*5+5=85, plus the 4-pixel
  // frame gives 89. The width is Cols times the width of "s", plus 5, the frame and the scroll
  // bar.
  int clientHeight = FHeight < 10 ? ClampExtent(std::int64_t(FontTextHeight(TheFont)) * Rows + 5) : FHeight;
  // The vertical scroll bar is always there; the horizontal one only without wrapping.
  int height = ClampExtent(std::int64_t(clientHeight) + frame + (Wrap == WrapType::wrOff ? scrollBar : 0));
  int width = FWidth >= 10
                  ? FWidth
                  : ClampExtent(std::int64_t(FontTextWidth(TheFont, u"s")) * Cols + 5 + frame + scrollBar);
  SizeControl(*FControl, PercentWidth, 50, width, height);
}

}  // namespace engine
