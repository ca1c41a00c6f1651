// Building a text section: the builder appends characters, objects and font changes in source
// order, and ProcessText closes the section (collapses spaces, removes soft hyphens, ends the
// text with a space).

#include <algorithm>
#include <typeinfo>

#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/CaseMap.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "reader/TokenObj.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

constexpr char16_t SoftHyphen = 0x00AD;

AlignmentType ScriptOf(TProperties& Prop) {
  AlignmentType a;
  if (Prop.GetVertAlign(a) && (a == AlignmentType::ASub || a == AlignmentType::ASuper)) return a;
  return AlignmentType::ANone;
}

JustifyType JustifyOf(const TProperties& Prop) {
  const TPropValue& v = Prop.Props[PropIndices::TextAlign];
  if (v.Is(u"right")) return JustifyType::Right;
  if (v.Is(u"center")) return JustifyType::Centered;
  if (v.Is(u"justify")) return JustifyType::FullJustify;
  return JustifyType::Left;
}

// A zeroed buffer of n values for one call, kept for the next; a buffer a long paragraph made
// large is given back afterwards.
template <class T>
struct TScratch {
  TScratch(std::vector<T>& buffer, std::size_t n) : Buffer(buffer) { Buffer.assign(n, T{}); }
  ~TScratch() {
    constexpr std::size_t KeepBytes = 64 * 1024;
    if (Buffer.capacity() * sizeof(T) > KeepBytes) std::vector<T>().swap(Buffer);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  std::vector<T>& Buffer;
};

std::vector<unsigned char>& GoneScratch() {
  static thread_local std::vector<unsigned char> buffer;
  return buffer;
}

std::vector<int>& RemovedScratch() {
  static thread_local std::vector<int> buffer;
  return buffer;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// ---- Creation ----

TSection::TSection(TSectionList* AMasterList, TAttributeList* L, TProperties& Prop, TUrlTarget* AnURL, TCellBasic*,
                   bool FirstItem)
    : TSectionBase(AMasterList), FormControls(std::make_unique<TFormControlList>()) {
  const int fontHeight = Prop.Font().Height();
  TFontObj* run = Fonts.Add(std::make_unique<TFontObj>(this, Prop.Font(), 0));
  run->Title = Prop.PropTitle;
  if (AnURL && !AnURL->URL.empty()) {
    run->UrlTarget = *AnURL;
    TakeLinkFonts(*run, Prop);
    if (ParentSectionList && !ParentSectionList->StopTab) run->CreateTabControl(AnURL->TabIndex);
  }
  run->SScript = ScriptOf(Prop);
  LineHeight = Prop.GetLineHeight(std::abs(fontHeight));
  if (FirstItem) {
    bool percent = false;
    int indent = Prop.GetTextIndent(percent);
    if (percent) FLPercent = std::min(indent, 90);
    else FirstLineIndent = indent;
  }
  TAttribute* clear = L ? L->Find(Symb::ClearSy) : nullptr;
  if (clear) {
    std::string v = Lower(clear->Name);
    ClearAttr = v == "left" ? ClearAttrType::clLeft : v == "right" ? ClearAttrType::clRight : ClearAttrType::clAll;
  }
  ClearAttrType fromStyle;
  if (Prop.GetClear(fromStyle)) ClearAttr = fromStyle;
  if (L && ParentSectionList && !L->GetID().empty()) ParentSectionList->IDNameList.AddObject(L->GetID(), this);
  Justify = JustifyOf(Prop);
  BreakWord = Prop.Props[PropIndices::WordWrap].Is(u"break-word");
}

TSection::TSection(TSectionList* AMasterList, const TSection& T)
    : TSectionBase(AMasterList, T), SectionNumber(T.SectionNumber), BuffS(T.BuffS), Brk(T.Brk),
      FormControls(std::make_unique<TFormControlList>(*T.FormControls)), SIndexList(T.SIndexList),
      Justify(T.Justify), ClearAttr(T.ClearAttr), LineHeight(T.LineHeight), AnchorName(T.AnchorName),
      StoredMin(T.StoredMin), StoredMax(T.StoredMax), FirstLineIndent(T.FirstLineIndent), FLPercent(T.FLPercent),
      BreakWord(T.BreakWord) {
  Len = T.Len;
  for (const auto& f : T.Fonts.Items) Fonts.Add(std::make_unique<TFontObj>(this, *f));
  Images.CopyFrom(AMasterList, T.Images);
}

TSection::~TSection() = default;

std::unique_ptr<TSectionBase> TSection::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TSection>(AMasterList, *this);
}

std::unique_ptr<TSectionBase> TPreFormated::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPreFormated>(AMasterList, *this);
}

// NB: asked for every piece of text added; the exact types answer without searching the class
// tree, the cast serves any other kind.
bool TSection::IsPreformatted() const {
  const std::type_info& type = typeid(*this);
  if (type == typeid(TPreFormated)) return true;
  if (type == typeid(TSection)) return false;
  return dynamic_cast<const TPreFormated*>(this) != nullptr;
}

void TSection::CheckFree() {
  TSectionList* doc = ParentSectionList;
  if (!doc) return;
  for (const auto& f : Fonts.Items) {
    std::erase(doc->LinkList, f.get());
    if (doc->ActiveLink == f.get()) doc->ActiveLink = nullptr;
    // NB: the tab order list would otherwise keep a control that is freed with the run.
    if (f->TabControl)
      std::erase_if(doc->TabOrderList, [&f](const TTabOrderItem& T) { return T.TabControl == f->TabControl.get(); });
  }
  doc->IDNameList.RemoveObject(this);
}

// ---- Text ----

void TSection::AddChar(char16_t C, int Index) {
  TokenObj t;
  t.AddUnicodeChar(C, Index);
  AddTokenObj(t);
}

void TSection::AddTokenObj(const TokenObj& T) {
  if (T.Leng() == 0) return;
  TProperties* top = BuildStack ? BuildStack->Last() : nullptr;
  TextTransformType transform = top ? top->GetTextTransform() : TextTransformType::txNone;
  std::u16string transformed;
  if (transform == TextTransformType::txUpper) transformed = UpperCase16(T.C);
  else if (transform == TextTransformType::txLower) transformed = LowerCase16(T.C);
  const std::u16string& text =
      transform == TextTransformType::txUpper || transform == TextTransformType::txLower ? transformed : T.C;
  XP.insert(XP.end(), T.I.begin(), T.I.end());
  XP.resize(static_cast<std::size_t>(Len) + text.size(), XP.empty() ? 0 : XP.back());  // NB: a token short of positions
  bool noBreak = (BuildNoBreak && *BuildNoBreak) || IsPreformatted();
  Brk.append(text.size(), noBreak ? 'n' : 'y');
  if (top && top->GetFontVariant() == u"small-caps") AppendSmallCaps(text);
  else AppendText(text);
}

void TSection::AppendText(const std::u16string& Text) {
  FPlaceholdersLen = -1;
  DropAdvances();
  BuffS += Text;
  Len = static_cast<int>(BuffS.size());
}

// Small capitals: the text in upper case, the letters that were lower case in a smaller font.
void TSection::AppendSmallCaps(const std::u16string& Text) {
  FPlaceholdersLen = -1;
  DropAdvances();
  std::u16string upper = UpperCase16(Text);
  bool small = false;
  auto switchTo = [&](bool toSmall) {
    if (toSmall) BuildStack->PushNewProp(u"small", u"", u"", u"", u"", nullptr);
    else BuildStack->PopAProp(u"small");
    ChangeFont(*BuildStack->Last());
    small = toSmall;
  };
  for (std::size_t k = 0; k < Text.size(); ++k) {
    char16_t c = Text[k];
    if (c != u' ' && !(c >= u'0' && c <= u'9')) {
      bool wasLower = upper[k] != c;
      if (wasLower != small) switchTo(wasLower);
    }
    BuffS.push_back(upper[k]);
    ++Len;
  }
  // NB: the text that follows goes back to the full-size font.
  if (small) switchTo(false);
}

void TSection::AddOpBrk() {
  if (Len > 0) Brk[Len - 1] = 'a';
}

// ---- Font runs ----

// The run that text from the current end takes: the last run when it has no characters yet
// (its font is replaced), else a new one.
TFontObj* TSection::StartRun(TProperties& Prop, bool CopyLink) {
  const TMyFont& font = Prop.Font();
  TFontObj* last = Fonts.Items.back().get();
  if (last->Pos == Len) {
    last->ReplaceFont(font);
    return last;
  }
  TFontObj* run = Fonts.Add(std::make_unique<TFontObj>(this, font, Len));
  if (CopyLink) run->UrlTarget = last->UrlTarget;
  return run;
}

// A link run takes the four link fonts of its element and shows the normal-link one.
void TSection::TakeLinkFonts(TFontObj& Run, TProperties& Prop) {
  const bool listed = Run.FIArray != nullptr;
  Run.FIArray = std::make_unique<TFontInfoArray>();
  if (Prop.FIArray) {
    Prop.GetFontInfo(*Run.FIArray);
  } else {
    // NB: properties without link fonts: the element's own font in all four states.
    ThtFontInfo fi;
    Prop.GetSingleFontInfo(fi);
    Run.FIArray->Ar.fill(fi);
  }
  Run.ConvertFont((*Run.FIArray)[FIIndex::LFont]);
  TSectionList* doc = ParentSectionList;
  // NB: a run without link fonts is in no link list; one that has them is listed, as a rule
  // among the last, so the list is searched from its end, and only then.
  if (doc && (!listed || std::find(doc->LinkList.rbegin(), doc->LinkList.rend(), &Run) == doc->LinkList.rend()))
    doc->LinkList.push_back(&Run);
}

// A run that no longer carries a link leaves the link list and gives up its tab stop.
void TSection::DropLink(TFontObj& Run) {
  Run.FIArray.reset();
  TSectionList* doc = ParentSectionList;
  if (!doc) return;
  std::erase(doc->LinkList, &Run);
  if (Run.TabControl) {
    std::erase_if(doc->TabOrderList, [&Run](const TTabOrderItem& T) { return T.TabControl == Run.TabControl.get(); });
    Run.TabControl.reset();
  }
}

void TSection::ChangeFont(TProperties& Prop) {
  TFontObj* run = StartRun(Prop, true);
  run->Title = Prop.PropTitle;
  if (run->HasLink()) TakeLinkFonts(*run, Prop);
  run->SScript = ScriptOf(Prop);
}

void TSection::HRef(Symb Sy, TSectionList*, TUrlTarget* AnURL, TAttributeList*, TProperties& Prop) {
  TFontObj* run = StartRun(Prop, false);
  bool hadLink = run->HasLink();
  if (AnURL) run->UrlTarget = *AnURL;
  else run->UrlTarget.Clear();
  run->Title = Prop.PropTitle;
  if (Sy == Symb::HRefSy && run->HasLink()) {
    TakeLinkFonts(*run, Prop);
    if (ParentSectionList && !ParentSectionList->StopTab) run->CreateTabControl(run->UrlTarget->TabIndex);
  } else if (hadLink || run->FIArray) {
    // NB: a link that ends before any of its text leaves no empty link behind.
    DropLink(*run);
  }
  run->SScript = ScriptOf(Prop);
}

// ---- Objects ----

TImageObj* TSection::AddImage(TAttributeList* L, TCellBasic* ACell, int Index) {
  auto image = std::make_unique<TImageObj>(ParentSectionList, Len, L);
  image->MyCell = ACell;
  TImageObj* result = image.get();
  Images.Add(std::move(image));
  AddChar(ImgPan, Index);
  return result;
}

TPanelObj* TSection::AddPanel(TAttributeList* L, TCellBasic* ACell, int Index) {
  auto panel = std::make_unique<TPanelObj>(ParentSectionList, Len, L, ACell, false);
  TPanelObj* result = panel.get();
  Images.Add(std::move(panel));
  AddChar(ImgPan, Index);
  return result;
}

std::unique_ptr<TPanelObj> TSection::CreatePanel(TAttributeList* L, TCellBasic* ACell) {
  return std::make_unique<TPanelObj>(ParentSectionList, Len, L, ACell, true);
}

void TSection::AddPanel1(std::unique_ptr<TPanelObj> PO, int Index) {
  if (!PO) return;
  PO->Pos = Len;  // text may have come between its creation and now
  Images.Add(std::move(PO));
  AddChar(ImgPan, Index);
}

void TSection::AddFormControlChar(TFormControlObj* Control, int Index, bool NoBreak) {
  if (!Control) return;
  Control->Pos = Len;
  FormControls->Add(Control);
  AddChar(FmCtl, Index);
  if (NoBreak) Brk[Len - 1] = 'n';
}

int TSection::FirstObjectFrom(int Posn) const {
  auto it = std::lower_bound(Images.Items.begin(), Images.Items.end(), Posn,
                             [](const std::unique_ptr<TFloatingObj>& o, int p) { return o->Pos < p; });
  return static_cast<int>(it - Images.Items.begin());
}

int TSection::FirstControlFrom(int Posn) const {
  const auto& items = FormControls->Items;
  auto it = std::lower_bound(items.begin(), items.end(), Posn,
                             [](const TFormControlObj* c, int p) { return c->Pos < p; });
  return static_cast<int>(it - items.begin());
}

// NB: found by position in the ordered list; should an object ever stand out of order, the
// list is walked instead, so a placeholder still finds its object.
TFloatingObj* TSection::ObjectAt(int Posn) const {
  int i = FirstObjectFrom(Posn);
  if (i < Images.Count() && Images[i]->Pos == Posn) return Images[i];
  for (const auto& obj : Images.Items)
    if (obj->Pos == Posn) return obj.get();
  return nullptr;
}

TFormControlObj* TSection::ControlAt(int Posn) const {
  int i = FirstControlFrom(Posn);
  if (i < FormControls->Count() && (*FormControls)[i]->Pos == Posn) return (*FormControls)[i];
  for (TFormControlObj* c : FormControls->Items)
    if (c->Pos == Posn) return c;
  return nullptr;
}

// ---- Closing ----

// NB: the characters of every step are removed together, in one pass over the text at the
// end: removing them one at a time would take quadratic time on a long paragraph. Positions
// move exactly as they would one removal at a time.
void TSection::RemoveMarked(const std::vector<unsigned char>& Gone, int First) {
  if (First >= Len) return;
  TScratch<int> scratch(RemovedScratch(), static_cast<std::size_t>(Len) + 1);
  std::vector<int>& removedBefore = scratch.Buffer;
  const bool positions = XP.size() >= static_cast<std::size_t>(Len);
  int removed = 0, w = First;
  for (int i = First; i < Len; ++i) {
    removedBefore[i] = removed;
    if (Gone[i]) {
      ++removed;
      continue;
    }
    BuffS[w] = BuffS[i];
    Brk[w] = Brk[i];
    if (positions) XP[w] = XP[i];
    else if (static_cast<std::size_t>(i) < XP.size()) XP[w] = XP[i];
    ++w;
  }
  removedBefore[Len] = removed;
  FPlaceholdersLen = -1;
  DropAdvances();
  BuffS.resize(w);
  Brk.resize(w);
  if (XP.size() > static_cast<std::size_t>(w)) XP.resize(w);
  Fonts.Renumber(removedBefore, ParentSectionList);
  for (auto& obj : Images.Items) obj->Pos -= removedBefore[std::clamp(obj->Pos, 0, Len)];
  for (TFormControlObj* c : FormControls->Items) c->Pos -= removedBefore[std::clamp(c->Pos, 0, Len)];
  Len = w;
}

// The cleaning runs in steps, each on the text as the steps before it left it: a step walks
// only the characters not yet marked, and what all steps marked goes at the end, together.
void TSection::ProcessText(int TagIndex) {
  // One mark per character, in a buffer kept from section to section: a document closes
  // thousands of sections, most of them short.
  TScratch<unsigned char> scratch(GoneScratch(), static_cast<std::size_t>(Len));
  std::vector<unsigned char>& gone = scratch.Buffer;
  int first = Len;  // the first character marked
  const auto mark = [&](int i) {
    gone[i] = 1;
    first = std::min(first, i);
  };
  // The character still there after (before) i; Len (-1) when none.
  const auto after = [&](int i) {
    do ++i;
    while (i < Len && gone[i]);
    return i;
  };
  const auto before = [&](int i) {
    do --i;
    while (i >= 0 && gone[i]);
    return i;
  };

  // 1. Leading spaces.
  int start = 0;
  while (start < Len && BuffS[start] == u' ') mark(start++);

  // 2. Soft hyphens: a break with a drawn hyphen is allowed after the character before one.
  // 3. Two spaces become one; inside no-break text the first of the two goes. Of every run
  // of spaces exactly one stays.
  // NB: one walk serves both: the second sees the text without soft hyphens, as it should,
  // and the break flag it reads ("n" or not) is one the first never changes.
  int kept = -1;      // the last character that stays after soft hyphens
  int survivor = -1;  // the space that stays of the current run
  bool objects = false, breaks = false;
  for (int i = start; i < Len; ++i) {
    const char16_t c = BuffS[i];
    if (c == SoftHyphen) {
      mark(i);
      if (kept >= 0 && Brk[kept] != 'n') Brk[kept] = 's';
      continue;
    }
    kept = i;
    if (c != u' ') {
      survivor = -1;
      objects = objects || c == ImgPan;
      breaks = breaks || c == BrkCh;
    } else if (survivor < 0) {
      survivor = i;
    } else if (Brk[survivor] == 'n') {
      mark(survivor);
      survivor = i;
    } else {
      mark(i);
    }
  }

  // 4. The space after a floating object. Objects still have the positions they were added
  // at, which are those of their placeholders.
  if (objects)
    for (int i = after(start - 1), j = after(i); j < Len; i = j, j = after(j))
      if (BuffS[i] == ImgPan && BuffS[j] == u' ')
        if (TFloatingObj* obj = ObjectAt(i); obj && obj->Floats()) mark(j);

  // 5. Spaces before a line break, then spaces after one.
  if (breaks) {
    for (int i = after(start - 1); i < Len; i = after(i))
      if (BuffS[i] == BrkCh)
        for (int j = before(i); j >= 0 && BuffS[j] == u' '; j = before(j)) mark(j);
    for (int i = after(start - 1); i < Len; i = after(i))
      if (BuffS[i] == BrkCh)
        for (int j = after(i); j < Len && BuffS[j] == u' '; j = after(j)) mark(j);
  }

  // 6. A line break at the end, then a space at the end (of more than one character).
  int last = before(Len);
  const auto moreThanOne = [&] { return last >= 0 && before(last) >= 0; };
  if (moreThanOne() && BuffS[last] == BrkCh) {
    mark(last);
    last = before(last);
  }
  if (moreThanOne() && BuffS[last] == u' ') mark(last);
  RemoveMarked(gone, first);

  // 7. The text ends with a space (which keeps the font of the text before it).
  if (Len > 0 && !(Len == 1 && BuffS[0] == BrkCh) && BuffS[Len - 1] != u' ') AppendClosingSpace(TagIndex, 'y');

  Finish();
}

void TSection::AppendClosingSpace(int SourcePos, char Flag) {
  TFontObj* last = Fonts.Items.back().get();
  if (last->Pos == Len) last->Pos = Len + 1;
  FPlaceholdersLen = -1;
  DropAdvances();
  BuffS.push_back(u' ');
  Brk.push_back(Flag);
  XP.resize(Len);
  XP.push_back(SourcePos);
  ++Len;
}

void TPreFormated::ProcessText(int) {
  if (Len > 0) AppendClosingSpace(static_cast<std::size_t>(Len) <= XP.size() ? XP[Len - 1] + 1 : 0, 'n');
  Finish();
}

void TSection::Finish() {
  FPlaceholdersLen = -1;
  DropAdvances();
  Len = static_cast<int>(BuffS.size());
  if (Len > 0) {
    Brk.resize(Len);
    Brk.push_back('y');
    XP.resize(Len, XP.empty() ? 0 : XP.back());
    SIndexList.clear();
    for (int i = 0; i < Len; ++i)
      if (i == 0 || XP[i] != XP[i - 1] + 1) SIndexList.push_back(IndexObj{i, XP[i]});
  }
  XP.clear();
  XP.shrink_to_fit();
  // The text grew piece by piece; a document keeps thousands of sections for its lifetime.
  BuffS.shrink_to_fit();
  Brk.shrink_to_fit();
  SIndexList.shrink_to_fit();
  if (Len > 0 && ParentSectionList) {
    ++ParentSectionList->SectionCount;
    SectionNumber = ParentSectionList->SectionCount;
  }
}

}  // namespace engine
