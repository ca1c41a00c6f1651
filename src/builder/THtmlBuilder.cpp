// The document builder: entry points, the body, flow content, fonts, links, headings, rules,
// line breaks, paragraphs, lists and block elements. Preformatted and plain text are in
// BuilderPre.cpp, form controls, objects, maps and scripts in BuilderObjects.cpp, tables in
// TableBuilder.cpp, the head in HeadBuilder.cpp.

#include "builder/THtmlBuilder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "builder/BuilderSets.h"
#include "builder/BuilderText.h"
#include "forms/ThtmlForm.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "reader/ReaderTables.h"
#include "reader/TUrlTarget.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {

using enum Symb;
using enum PropIndices;

// Scales the base size tables by Size/12: at Size 12 the entries are copied unchanged, and at Size
// 9 each entry is three quarters of its base. The pre table is indexed by the size of FontConv.
TFontSizes InitializeFontSizes(double Size) {
  TFontSizes s;
  for (std::size_t i = 0; i < s.FontConv.size(); ++i) {
    s.FontConv[i] = Size * FontConvBase[i] / 12;
    s.PreFontConv[i] = Size * PreFontConvBase[i] / 12;
  }
  return s;
}

THtmlBuilder::THtmlBuilder(TSectionList& ADocument, TBuilderHost* AHost)
    : MasterList(&ADocument),
      CallingObject(AHost),
      PropStack(ADocument.Context()),
      FStyleServices(ADocument.Context()),
      R(&PropStack, &FStyleServices) {
  // An inline box with a border ends where its element is closed.
  PropStack.OnInlineBoxEnd = [this](TProperties& prop) {
    if (MasterList) MasterList->ProcessInlines(R.SIndex, prop, false);
  };
}

THtmlBuilder::~THtmlBuilder() = default;

// ---------------------------------------------------------------------------------------
// Helpers

TProperties& THtmlBuilder::Top() const { return *PropStack.Last(); }

// An absent attribute and an empty value both give an empty string; HasAttr is the test for
// presence.
std::string THtmlBuilder::AttrValue(Symb Which) const {
  const TAttribute* a = R.Attributes.Find(Which);
  return a ? a->Name : std::string();
}

bool THtmlBuilder::HasAttr(Symb Which) const { return R.Attributes.Find(Which) != nullptr; }

// CLASS, ID and TITLE are widened in the reader's current code page. The STYLE attribute's parsed
// properties go to the new set as its inline style.
void THtmlBuilder::PushElement(const std::string& Tag, std::u16string_view Pseudo) {
  TAttributeList& a = R.Attributes;
  const int cp = R.CurrentCodePage();
  const std::u16string cls = Widen(a.GetClass(), cp);
  const std::u16string id = Widen(a.GetID(), cp);
  const std::u16string title = Widen(a.GetTitle(), cp);
  const TProperties* style = AsProperties(a.GetStyle());
  PropStack.PushNewProp(Widen(Tag, cp), cls, id, Pseudo, title, style);
}

void THtmlBuilder::PushPlain(std::u16string_view Tag) { PropStack.PushNewProp(Tag, u"", u"", u"", u"", nullptr); }

void THtmlBuilder::PopAProp(const std::string& Tag) { PropStack.PopAProp(Widen(Tag, CP_ACP)); }

bool THtmlBuilder::PushInline(const std::string& Tag, std::u16string_view Pseudo) {
  // Past MaxPropDepth nothing is pushed. Callers then skip SetFontBG and the border start, but
  // they still update the section font and read on.
  if (PropStack.Count() >= MaxPropDepth) return false;
  PushElement(Tag, Pseudo);
  return true;
}

void THtmlBuilder::InlineBorderStart() {
  // A border start is recorded only when the new top set has a border style, at the current source
  // index.
  if (Top().GetBorderStyle() != BorderStyleType::bssNone) MasterList->ProcessInlines(R.SIndex, Top(), true);
}

void THtmlBuilder::ChangeSectionFont() {
  if (Section) Section->ChangeFont(Top());
}

std::unique_ptr<TSection> THtmlBuilder::NewSection(TAttributeList* L, TUrlTarget* AnURL, bool FirstItem) {
  // The section keeps pointers to PropStack and to NoBreak, so it reads the live stack and the
  // live NOBR state while it is built.
  auto s = std::make_unique<TSection>(MasterList, L, Top(), AnURL, SectionList, FirstItem);
  s->BuildStack = &PropStack;
  s->BuildNoBreak = &NoBreak;
  return s;
}

std::unique_ptr<TSection> THtmlBuilder::NewPreFormated(bool FirstItem) {
  auto s = std::make_unique<TPreFormated>(MasterList, nullptr, Top(), CurrentUrlTarget.get(), SectionList, FirstItem);
  s->BuildStack = &PropStack;
  s->BuildNoBreak = &NoBreak;
  return s;
}

void THtmlBuilder::CloseSection() {
  if (!Section) return;
  // NB: every routine that closes a section has a content list to add it to; should one not,
  // the section is dropped rather than added nowhere.
  if (SectionList) SectionList->Add(std::move(Section), R.TagIndex);
  // Section is reset in either case, so after this call there is no open section.
  Section.reset();
}

void THtmlBuilder::OpenSection() {
  if (!Section) Section = NewSection(nullptr, CurrentUrlTarget.get(), true);
}

bool THtmlBuilder::SectionHasContent() const {
  if (!Section) return false;
  if (Section->AnchorName) return true;
  // Content means a named anchor or at least one character other than a space; a buffer of " "
  // alone counts as empty.
  return std::any_of(Section->BuffS.begin(), Section->BuffS.end(), [](char16_t c) { return c != u' '; });
}

template <class TBlockKind, class... TArgs>
TBlockKind* THtmlBuilder::EnterBlock(TArgs&&... Args) {
  // Adds the block to the current content list and then makes the block's own cell the current
  // list. Each caller pairs this with LeaveBlock, which restores OwnerCell.
  auto block = std::make_unique<TBlockKind>(MasterList, Top(), SectionList, std::forward<TArgs>(Args)...);
  TBlockKind* b = block.get();
  SectionList->Add(std::move(block), R.TagIndex);
  SectionList = b->MyCell.get();
  return b;
}

void THtmlBuilder::LeaveBlock(TBlock* Block) { SectionList = Block->OwnerCell; }

std::string THtmlBuilder::FindAlignment() {
  const TAttribute* a = R.Attributes.Find(AlignSy);
  if (!a) return {};
  // The value is trimmed and lowercased, so " Right " gives "right" and "middle" gives "center";
  // any other value gives an empty string.
  const std::string s = LowerAscii(TrimBytes(a->Name));
  if (s == "left" || s == "center" || s == "right" || s == "justify") return s;
  if (s == "middle") return "center";
  return {};
}

void THtmlBuilder::CheckForAlign() {
  const std::string s = FindAlignment();
  // TextAlign is changed only when ALIGN held a value FindAlignment recognises.
  if (!s.empty()) Top().Assign(TPropValue(Widen(s, CP_ACP)), TextAlign);
}

// ---------------------------------------------------------------------------------------
// Entry points

void THtmlBuilder::ParseInit(std::string S) {
  // Building starts at the document's top list. The body block created below then becomes the
  // target that every later section and block is added to.
  SectionList = MasterList;
  R.CallingObject = CallingObject;
  R.MasterList = MasterList;
  R.IncludeEvent = nullptr;
  PropStack.Clear();
  PropStack.Styles = MasterList->Styles.get();
  auto base = std::make_unique<TProperties>(MasterList->Context());
  if (MasterList->Styles && MasterList->Styles->DefProp) base->CopyDefault(*MasterList->Styles->DefProp);
  PropStack.Add(std::move(base));
  // NB: the FONT sizes follow the document's default size, which the viewer's fonts set.
  FFontSizes = InitializeFontSizes(MasterList->Context().DefPointSize);
  R.LoadDocument(std::move(S));
  // The first body block is added at index 0 before any tag is read. A BODY tag that arrives
  // before any content replaces it.
  auto body = std::make_unique<TBodyBlock>(MasterList, Top(), SectionList, nullptr);
  BodyBlock = body.get();
  SectionList->Add(std::move(body), 0);
  SectionList = BodyBlock->MyCell.get();
  CurrentUrlTarget = std::make_unique<TUrlTarget>();
  InHref = false;
  // 3 is the base that a relative FONT SIZE counts from: SIZE="+1" gives 4.
  BaseFontSize = 3;
  FTitle.clear();
  FBase.clear();
  FBaseTarget.clear();
  // A section is open before the first text, so the first characters have somewhere to go.
  Section = NewSection(nullptr, nullptr, true);
  R.Attributes.Clear();
  NoBreak = false;
  ListLevel = 0;
  TableLevel = 0;
  CurrentForm = nullptr;
  FBlockDepth = 0;
}

void THtmlBuilder::CountLinks() {
  const int savedSIndex = R.SIndex;
  // The pass counts A elements with HREF up to MaxTabbedLinks + 1 and sets StopTab when there are
  // more. It then rewinds to savedSIndex and clears Sy and the attributes, so the real parse
  // starts from the beginning.
  R.LinkSearch = true;
  int count = 0;
  try {
    R.GetCh();
    R.Next();
    while (R.Sy != EofSy && count <= MaxTabbedLinks) {
      if (R.Sy == ASy && HasAttr(HRefSy)) ++count;
      R.Next();
    }
  } catch (...) {
    // The count is a hint; a document that cannot be read to its end still gets built.
  }
  MasterList->StopTab = count > MaxTabbedLinks;
  R.RestartReading(savedSIndex);
  R.LinkSearch = false;
  R.Sy = EofSy;
  R.Attributes.Clear();
}

void THtmlBuilder::ParseDone() {
  R.Attributes.Clear();
  CloseSection();
  PropStack.Clear();
  CurrentUrlTarget.reset();
  R.DocS.clear();
  R.DocS.shrink_to_fit();
  R.BuffEnd = 0;
  R.Buff = 0;
  SoundEvent = nullptr;
  MetaEvent = nullptr;
  LinkEvent = nullptr;
  R.IncludeEvent = nullptr;
}

void THtmlBuilder::ParseHTMLString(std::string S, TIncludeType AIncludeEvent, TSoundType ASoundEvent,
                                   TMetaType AMetaEvent, TLinkType ALinkEvent) {
  struct TDone {
    THtmlBuilder& B;
    ~TDone() { B.ParseDone(); }
  } done{*this};
  ParseInit(std::move(S));
  CountLinks();
  // The handlers are installed only after CountLinks, so includes, sounds, META and LINK events do
  // not fire during the counting pass.
  R.IncludeEvent = std::move(AIncludeEvent);
  SoundEvent = std::move(ASoundEvent);
  MetaEvent = std::move(AMetaEvent);
  LinkEvent = std::move(ALinkEvent);
  try {
    R.GetCh();
    R.Next();
    // With an empty TermSet, DoBody runs until the end of the document.
    DoBody(SymbSet{});
  } catch (const std::exception& e) {
    // A failure is raised as EParseError carrying the same message, after ParseDone has run
    // through the guard.
    throw EParseError(e.what());
  }
}

void THtmlBuilder::ParseTextString(std::string S) {
  struct TDone {
    THtmlBuilder& B;
    ~TDone() { B.ParseDone(); }
  } done{*this};
  ParseInit(std::move(S));
  try {
    R.InScript = true;
    R.GetCh();
    DoText();
  } catch (const std::exception& e) {
    throw EParseError(e.what());
  }
}

THeadInfo ParseHTMLString(std::string S, TSectionList& ASectionList, TBuilderHost* AHost, TIncludeType AIncludeEvent,
                          TSoundType ASoundEvent, TMetaType AMetaEvent, TLinkType ALinkEvent) {
  // Each free function makes its own builder, which the document outlives.
  THtmlBuilder b(ASectionList, AHost);
  b.ParseHTMLString(std::move(S), std::move(AIncludeEvent), std::move(ASoundEvent), std::move(AMetaEvent),
                    std::move(ALinkEvent));
  return b.Head();
}

void ParseTextString(std::string S, TSectionList& ASectionList, TBuilderHost* AHost) {
  THtmlBuilder b(ASectionList, AHost);
  b.ParseTextString(std::move(S));
}

// ---------------------------------------------------------------------------------------
// The body

void THtmlBuilder::DoBody(const SymbSet& TermSet) {
  for (;;) {
    const Symb sy = R.Sy;
    // The TermSet test comes first, so a terminating symbol is left current for the caller to
    // handle. Every other branch either reads a symbol or hands on to a routine that consumes one,
    // so the loop always moves forward.
    if (TermSet.Contains(sy)) return;
    switch (sy) {
      case EofSy:
        // The end-of-document symbol is consumed with Next before returning.
        R.Next();
        return;
      case TitleSy:
        DoTitle();
        break;
      case BodySy:
        DoBodyElement();
        break;
      case PSy:
        DoP(TermSet);
        break;
      case BaseSy:
        DoBase();
        break;
      case OLSy: case ULSy: case DirSy: case MenuSy: case DLSy:
        DoLists(sy, TermSet);
        // After a list, its end tag is read past, unless the list stopped at one of the caller's
        // terminators.
        if (!TermSet.Contains(R.Sy)) R.Next();
        break;
      case LISy:
        // An LI outside any list is built as a LIAloneSy block with count 1 and index '1'.
        DoListItem(LIAloneSy, LISy, 1, u'1', false, TermSet);
        break;
      case DDSy: case DTSy:
        DoListItem(DLSy, sy, 1, u'1', false, TermSet);
        break;
      case AddressSy: case BlockQuoteSy: case CenterSy: case FormSy: case DivSy:
        DoDivEtc(sy, TermSet);
        break;
      case LinkSy:
        DoStyleLink();
        break;
      case FormEndSy:
        CurrentForm = nullptr;
        R.Next();
        break;
      case BGSoundSy:
        DoSound();
        break;
      case MetaSy:
        DoMeta(true);
        break;
      case StyleSy:
        DoStyleElement();
        break;
      default:
        // Symbols outside FlowSymbols, such as unknown tags and stray end tags, are read past and
        // dropped.
        if (FlowSymbols().Contains(sy)) DoCommonSy();
        else R.Next();  // unknown tags, stray end tags, HTML, HEAD, ...
        break;
    }
  }
}

void THtmlBuilder::DoBodyElement() {
  // Only the first BODY counts: before any content, outside tables.
  if (BodyBlock->MyCell->Count() != 0 || SectionHasContent() || TableLevel != 0) {
    R.Next();
    return;
  }
  MasterList->ClearLists();
  if (Section) {
    // The open section is empty at this point by the test above; it is freed rather than added to
    // the document.
    Section->CheckFree();
    Section.reset();
  }
  PushElement("body");
  // Without a host, the margins default to 10 by 5 pixels.
  int marginWidth = CallingObject ? CallingObject->MarginWidth() : 10;
  int marginHeight = CallingObject ? CallingObject->MarginHeight() : 5;
  TProperties& p = Top();
  TDocContext& ctx = MasterList->Context();
  for (const auto& a : R.Attributes) {
    const std::u16string value = Widen(a->Name, a->CodePage);
    TColor color = 0;
    switch (a->Which) {
      case TextSy:
        if (ColorFromString(ctx, value, false, color)) p.Assign(static_cast<int>(ctx.PaletteRelative(color)), Color);
        break;
      case BGColorSy:
        if (ColorFromString(ctx, value, false, color))
          p.Assign(static_cast<int>(ctx.PaletteRelative(color)), BackgroundColor);
        break;
      case BackgroundSy:
        p.Assign(TPropValue(u"url(" + value + u")"), BackgroundImage);
        break;
      case LinkSy: case VLinkSy: case OLinkSy:
        if (ColorFromString(ctx, value, false, color) && MasterList->Styles) {
          // LINK maps to "link", VLINK to "visited" and OLINK to "hover"; only OLINK also sets
          // LinksActive.
          const std::u16string_view pseudo = a->Which == LinkSy ? u"link" : a->Which == VLinkSy ? u"visited" : u"hover";
          MasterList->Styles->ModifyLinkColor(pseudo, ctx.PaletteRelative(color));
          if (a->Which == OLinkSy) MasterList->LinksActive = true;
        }
        break;
      case MarginWidthSy: case LeftMarginSy:
        // The value is clamped to 0..200 pixels: LEFTMARGIN=500 gives 200, and a negative value
        // gives 0.
        marginWidth = std::clamp(a->Value, 0, 200);
        break;
      case MarginHeightSy: case TopMarginSy:
        marginHeight = std::clamp(a->Value, 0, 200);
        break;
      case BGPropertiesSy:
        if (LowerAscii(a->Name) == "fixed") p.Assign(TPropValue(u"fixed"), BackgroundAttachment);
        break;
      default:
        break;
    }
  }
  // The width goes to both the left and the right margin, and the height to both the top and the
  // bottom margin.
  p.Assign(marginWidth, MarginLeft);
  p.Assign(marginWidth, MarginRight);
  p.Assign(marginHeight, MarginTop);
  p.Assign(marginHeight, MarginBottom);
  // The new body block takes the place of the first one.
  for (int i = 0; i < MasterList->Count(); ++i)
    if (MasterList->Items(i) == BodyBlock) {
      // The old body block is taken out of MasterList and destroyed at the end of this scope. It
      // holds no items, by the test at the start.
      auto old = MasterList->Extract(i);
      break;
    }
  SectionList = MasterList;
  // The new body block is entered from MasterList with the BODY's attributes, so its cell becomes
  // the current list.
  BodyBlock = EnterBlock<TBodyBlock>(&R.Attributes);
  Section = NewSection(nullptr, nullptr, true);
  R.Next();
}

// ---------------------------------------------------------------------------------------
// Flow content

void THtmlBuilder::DoCommonSy() {
  const Symb sy = R.Sy;
  // Inline start and end symbols are handled before the switch. A symbol that matches no case
  // throws logic_error, so the sets that feed this routine must hold only symbols handled here.
  if (InlineStartSymbols().Contains(sy)) return DoInlineStart();
  if (InlineEndSymbols().Contains(sy)) return DoInlineEnd();
  switch (sy) {
    case TextSy: {
      const std::u16string& t = R.LCToken.C;
      // Text that is empty or a single space is dropped when no section is open, so whitespace
      // between blocks does not open a section.
      if (Section || !(t.empty() || t == u" ")) {
        OpenSection();
        Section->AddTokenObj(R.LCToken);
      }
      R.Next();
      return;
    }
    case FontSy: case BaseFontSy:
      // FONT and BASEFONT both push a "font" property set. The open section is then switched to
      // the new top's font.
      ChangeTheFont(sy, false);
      ChangeSectionFont();
      R.Next();
      return;
    case FontEndSy:
      PopAProp("font");
      ChangeSectionFont();
      R.Next();
      return;
    case ASy:
      return DoAnchor(false);
    case AEndSy:
      DoAEnd();
      R.Next();
      return;
    case HeadingSy:
      return DoHeading();
    // NB: a stray SCRIPT end tag is passed over like the other stray end tags; paragraphs,
    // headings and list items hand it on here.
    case HeadingEndSy: case TextAreaEndSy: case ObjectEndSy: case ScriptEndSy:
      R.Next();
      return;
    case HRSy:
      return DoRule();
    case BRSy:
      return DoBr(SymbSet{});
    case NoBrSy: case NoBrEndSy:
      // NOBR sets the flag and its end tag clears it. There is no nesting count, so one end tag
      // clears the flag even inside two NOBRs.
      NoBreak = sy == NoBrSy;
      R.Next();
      return;
    case WBRSy:
      // A break opportunity is added only to an open section; with no open section the WBR is
      // dropped.
      if (Section) Section->AddOpBrk();
      R.Next();
      return;
    case ImageSy: case PanelSy:
      DoImageOrPanel();
      R.Next();
      return;
    case InputSy: case SelectSy:
      DoInputOrSelect(false);
      R.Next();
      return;
    case TextAreaSy:
      DoTextAreaElement();
      R.Next();
      return;
    case ObjectSy: {
      TRewind rewind;
      DoObjectTag(rewind);
      return;
    }
    case PreSy:
      // A PRE with WRAP pushes "pre" and its content then stays ordinary flow; the PreEndSy branch
      // pops that set. A PRE without WRAP goes to DoPreSy.
      if (HasAttr(WrapSy)) {
        // A wrapping PRE: ordinary flow content in the preformatted font.
        CloseSection();
        PushElement("pre");
        R.Next();
      } else {
        DoPreSy();
      }
      return;
    case PreEndSy:
      PopAProp("pre");
      R.Next();
      return;
    case TableSy:
      return DoTable();
    case MapSy:
      DoMap();
      R.Next();
      return;
    case ScriptSy:
      DoScript(MasterList->ScriptEvent);
      R.Next();
      return;
    case PageSy:
      // The open section is closed first, so the page break comes after the text already read.
      CloseSection();
      DoPage();
      R.Next();
      return;
    default:
      throw std::logic_error("DoCommon can't handle <" + SymbToStr(sy) + ">");
  }
}

void THtmlBuilder::DoPage() {
  // A page break is added only when there is a current content list.
  if (SectionList) SectionList->Add(std::make_unique<TPage>(MasterList), R.TagIndex);
}

void THtmlBuilder::DoInlineStart() {
  // The element's tag name comes from SymbToStr, and DoInlineEnd pops by EndSymbToStr of the end
  // tag. The section font is updated even when the push was refused.
  if (PushInline(SymbToStr(R.Sy))) {
    Top().SetFontBG();
    InlineBorderStart();
  }
  ChangeSectionFont();
  R.Next();
}

void THtmlBuilder::DoInlineEnd() {
  PopAProp(EndSymbToStr(R.Sy));
  ChangeSectionFont();
  R.Next();
}

void THtmlBuilder::ChangeTheFont(Symb Sy, bool Pre) {
  TDocContext& ctx = MasterList->Context();
  int newSize = 0;  // 0: no SIZE
  bool haveColor = false, haveCharset = false;
  TColor newColor = 0;
  int charset = 0;
  std::u16string face;
  for (const auto& a : R.Attributes) {
    switch (a->Which) {
      case SizeSy: {
        int v = a->Value;
        // A SIZE that starts with a sign and has more than one character is relative to
        // BaseFontSize: with base 3, "+2" gives 5 and "-5" gives -2, which is clamped to 1. "9" is
        // clamped to 7.
        if (a->Name.size() > 1 && (a->Name[0] == '+' || a->Name[0] == '-')) v = BaseFontSize + v;
        newSize = std::clamp(v, 1, 7);
        // BASEFONT changes BaseFontSize here, before the push, so the change holds even when the
        // depth limit refuses the push below.
        if (Sy == BaseFontSy) BaseFontSize = newSize;
        break;
      }
      case ColorSy: {
        TColor c = 0;
        if (ColorFromString(ctx, Widen(a->Name, a->CodePage), false, c)) {
          newColor = c;
          haveColor = true;
        }
        break;
      }
      case FaceSy:
        if (Sy == FontSy && !a->Name.empty()) face = Widen(a->Name, a->CodePage);
        break;
      case CharsetSy: {
        int cs = 0;
        // CHARSET is ignored in a UTF-8 document and when the name is not recognised.
        if (!R.IsUTF8 && R.TranslateCharset(a->Name, cs)) {
          charset = cs;
          haveCharset = true;
        }
        break;
      }
      default:
        break;
    }
  }
  // Every attribute is collected before the push so that all of them apply to the new top set.
  // When the push is refused, none of them is applied.
  if (!PushInline("font")) return;
  TProperties& p = Top();
  p.SetFontBG();
  InlineBorderStart();
  if (haveColor) p.Assign(static_cast<int>(ctx.PaletteRelative(newColor)), Color);
  if (newSize > 0) {
    const auto& table = Pre ? FFontSizes.PreFontConv : FFontSizes.FontConv;
    // SIZE 1..7 indexes entries 0..6; preformatted text uses its own table.
    p.Assign(table[newSize - 1], FontSize);
  }
  if (!face.empty()) p.Assign(TPropValue(ReadFontName(ctx, face)), FontFamily);
  if (haveCharset) p.AssignCharSet(charset);
}

// ---------------------------------------------------------------------------------------
// Links

void THtmlBuilder::DoAnchor(bool InPre) {
  const TAttribute* href = R.Attributes.Find(HRefSy);
  std::u16string_view pseudo;
  if (href) {
    // An A with HREF while another link is open ends the earlier link first, so links are never
    // nested.
    if (InHref) DoAEnd();
    InHref = true;
    // The link's target starts at the current source index; DoAEnd later sets where it ends.
    CurrentUrlTarget->Assign(href->Name, AttrValue(TargetSy), R.Attributes, R.SIndex);
    if (const TAttribute* t = R.Attributes.Find(TabIndexSy)) CurrentUrlTarget->TabIndex = t->Value;
    pseudo = u"link";
  }
  if (PushInline("a", pseudo)) {
    Top().SetFontBG();
    InlineBorderStart();
  }
  // Outside PRE, when no section is open, a new section is opened so that it starts with the link.
  // Otherwise only the section font changes.
  if (!Section && !InPre) OpenSection();  // the new section starts with the link
  else ChangeSectionFont();
  if (const TAttribute* name = R.Attributes.Find(NameSy)) {
    // NAME is uppercased and a leading '#' is removed: name="#Top" registers "TOP" at the current
    // source index.
    std::string n = UpperAscii(name->Name);
    if (!n.empty() && n[0] == '#') n.erase(0, 1);
    MasterList->IDNameList.AddChPosObject(n, R.SIndex);
    // Setting AnchorName makes SectionHasContent treat this section as having content even when it
    // has no text.
    if (Section) Section->AnchorName = true;
  }
  if (href && Section) Section->HRef(HRefSy, MasterList, CurrentUrlTarget.get(), &R.Attributes, Top());
  // Inside PRE the caller reads the next symbol itself.
  if (!InPre) R.Next();
}

void THtmlBuilder::DoAEnd() {
  if (InHref) {
    // Ends the link's span at the current source index and clears the target, so the next A starts
    // from an empty target.
    CurrentUrlTarget->SetLast(MasterList->LinkList, R.SIndex, [](TFontObj* f) { return &f->UrlTarget.EditShared(); });
    CurrentUrlTarget->Clear();
    InHref = false;
  }
  // "a" is popped even for an A without HREF, because DoAnchor pushes "a" for every A.
  PopAProp("a");
  if (Section) Section->HRef(AEndSy, MasterList, CurrentUrlTarget.get(), nullptr, Top());
}

// ---------------------------------------------------------------------------------------
// Headings, rules, line breaks

void THtmlBuilder::DoHeading() {
  // Levels outside 1..6, and headings past the depth limit, have only their tag read past; their
  // content then goes on in the caller as flow.
  if (R.Value < 1 || R.Value > 6 || BlockDepthExceeded()) {
    R.Next();
    return;
  }
  TDepthGuard depth(*this);
  CloseSection();
  const std::string tag = "h" + std::to_string(R.Value);
  PushElement(tag);
  CheckForAlign();
  R.SkipWhiteSpace();
  R.Next();
  if (R.Sy == CenterSy) {
    // A CENTER right inside the heading centres the heading.
    Top().Props[TextAlign] = TPropValue(u"center");
    R.Next();
  }
  TBlock* block = EnterBlock<TBlock>(&R.Attributes);
  Section = NewSection(&R.Attributes, CurrentUrlTarget.get(), true);
  for (;;) {
    const Symb sy = R.Sy;
    // A P inside a heading runs with an empty TermSet, and a DIV stops at the heading's end tag.
    if (sy == PSy) DoP(SymbSet{});
    else if (sy == DivSy) DoDivEtc(DivSy, SymbSet{HeadingEndSy});
    else if (sy == CommandSy) R.Next();
    else if (HeadingSymbols().Contains(sy)) DoCommonSy();
    else break;
  }
  CloseSection();
  PopAProp(tag);
  LeaveBlock(block);
  // Only a heading end tag is consumed here. Any other stopping symbol is left for the caller.
  if (R.Sy == HeadingEndSy) R.Next();
}

void THtmlBuilder::DoRule() {
  CloseSection();
  PushElement("hr");
  auto line = std::make_unique<THorzLine>(MasterList, &R.Attributes, Top());
  auto block = std::make_unique<THRBlock>(MasterList, Top(), SectionList, &R.Attributes);
  // The rule line goes inside its own THRBlock's cell, and the block copies the line's alignment.
  block->MyHRule = line.get();
  block->Align = line->Align;
  THRBlock* b = block.get();
  SectionList->Add(std::move(block), R.TagIndex);
  b->MyCell->Add(std::move(line), R.TagIndex);
  PopAProp("hr");
  Section.reset();
  R.Next();
}

void THtmlBuilder::DoBr(const SymbSet& TermSet) {
  // When the caller's TermSet holds BRSy, the BR is left current and the caller handles it.
  if (TermSet.Contains(BRSy)) return;
  const bool clear = HasAttr(ClearSy);
  // With CLEAR, the open section is closed and a new section carrying the BR's attributes is
  // opened. Without it, a break character ends the current section, which is then closed.
  if (clear) {
    CloseSection();
    Section = NewSection(&R.Attributes, CurrentUrlTarget.get(), false);
  } else {
    if (!Section) Section = NewSection(&R.Attributes, CurrentUrlTarget.get(), false);
    Section->AddChar(BrkCh, R.TagIndex);
    CloseSection();
  }
  TAttributeList& a = R.Attributes;
  // A short-lived "br" property set exists only to read page-break styles from the BR's CLASS and
  // STYLE; it is popped at once.
  PropStack.PushNewProp(u"br", Widen(a.GetClass(), R.CurrentCodePage()), u"", u"", u"", AsProperties(a.GetStyle()));
  bool before = false, after = false, intact = false;
  Top().GetPageBreaks(before, after, intact);
  PopAProp("br");
  const bool page = before || after;
  if (page) {
    if (clear) CloseSection();
    DoPage();
  }
  // A new section follows unless CLEAR already opened one and no page break closed it. For
  // example, CLEAR with a page break closes that section, adds the page, and opens another.
  if (!clear || page) Section = NewSection(&R.Attributes, CurrentUrlTarget.get(), false);
  R.Next();
}

// ---------------------------------------------------------------------------------------
// Paragraphs

void THtmlBuilder::DoP(const SymbSet& TermSet) {
  // When the caller's TermSet holds PSy, the P is left current and the caller handles it.
  if (TermSet.Contains(PSy)) return;
  if (BlockDepthExceeded()) {
    R.Next();
    return;
  }
  TDepthGuard depth(*this);
  struct TRemembered {
    std::string Align, Class, ID, Title;
    std::unique_ptr<TProperties> Style;
  } m;
  // The P's attributes are copied before Next replaces them, and STYLE's properties are duplicated
  // for the same reason.
  const auto remember = [&] {
    m.Align = FindAlignment();
    m.Class = R.Attributes.GetClass();
    m.ID = R.Attributes.GetID();
    m.Title = R.Attributes.GetTitle();
    m.Style.reset();
    if (const TProperties* s = AsProperties(R.Attributes.GetStyle())) {
      m.Style = std::make_unique<TProperties>(MasterList->Context());
      m.Style->Copy(*s);
      m.Style->Originals = s->Originals;
    }
  };
  CloseSection();
  R.SkipWhiteSpace();
  remember();
  R.Next();
  // Empty paragraphs collapse into the next.
  while (R.Sy == PSy || R.Sy == PEndSy) {
    if (R.Sy == PSy) remember();
    R.SkipWhiteSpace();
    R.Next();
  }
  const int cp = R.CurrentCodePage();
  PropStack.PushNewProp(u"p", Widen(m.Class, cp), Widen(m.ID, cp), u"", Widen(m.Title, cp), m.Style.get());
  if (!m.Align.empty()) Top().Assign(TPropValue(Widen(m.Align, CP_ACP)), TextAlign);
  TBlock* block = EnterBlock<TBlock>(&R.Attributes);
  // The loop stops at any terminator or at any symbol outside ParagraphSymbols, and that symbol is
  // left for the caller.
  while (!TermSet.Contains(R.Sy) && ParagraphSymbols().Contains(R.Sy)) {
    if (R.Sy == CommandSy) R.Next();
    else DoCommonSy();
  }
  // When a TABLE ends the paragraph, the paragraph's bottom margin is set to zero.
  if (R.Sy == TableSy) block->MargArray[MarginBottom] = 0;
  CloseSection();
  PopAProp("p");
  LeaveBlock(block);
  // A P end tag is consumed; any other stopping symbol stays current.
  if (R.Sy == PEndSy) R.Next();
}

// ---------------------------------------------------------------------------------------
// Lists

void THtmlBuilder::DoLists(Symb Sym, const SymbSet& TermSet) {
  // NB: past the depth limit the list's tag is left for the caller, which reads past it.
  if (BlockDepthExceeded()) return;
  TDepthGuard depth(*this);
  int lineCount = 1;
  char16_t index = u'1';
  bool plain = false;
  const Symb endSym = EndSymbFromSymb(Sym);
  if (Sym == OLSy) {
    for (const auto& a : R.Attributes) {
      // START is used only when it is not negative. The first character of TYPE becomes the marker
      // index: TYPE="a" gives 'a'.
      if (a->Which == StartSy && a->Value >= 0) lineCount = a->Value;
      else if (a->Which == TypeSy && !a->Name.empty()) index = static_cast<unsigned char>(a->Name[0]);
    }
  } else if (Sym == ULSy) {
    for (const auto& a : R.Attributes) {
      if (a->Which == PlainSy) plain = true;
      else if (a->Which == TypeSy) {
        const std::string t = LowerAscii(a->Name);
        if (t == "none" || t == "plain") plain = true;
      }
    }
  }
  CloseSection();
  const std::string tag = SymbToStr(Sym);
  PushElement(tag);
  TBlock* block = EnterBlock<TBlock>(&R.Attributes);
  // DL, ADDRESS and BLOCKQUOTE blocks are not marked as list blocks.
  block->IsListBlock = !(Sym == DLSy || Sym == AddressSy || Sym == BlockQuoteSy);
  R.Next();
  // A list closed right after its start tag leaves its end tag current for the caller to read
  // past, and ListLevel is left unchanged.
  switch (R.Sy) {
    case OLEndSy: case ULEndSy: case DirEndSy: case MenuEndSy: case DLEndSy: case BlockQuoteEndSy:
      PopAProp(EndSymbToStr(R.Sy));
      LeaveBlock(block);
      return;
    default:
      break;
  }
  // ListLevel counts the nesting of OL, UL, DIR and MENU, and each TBlockLI receives it.
  const bool counted = Sym == OLSy || Sym == ULSy || Sym == DirSy || Sym == MenuSy;
  if (counted) ++ListLevel;
  // A CENTER, FORM or DIV inside a list also stops at list-item and list-end tags, so those return
  // to this loop.
  static const SymbSet divStops{OLEndSy, LISy, ULEndSy, DirEndSy, MenuEndSy, DLEndSy, DDSy, DTSy, EofSy};
  // The loop ends at the list's own end tag, at the end of the document, or at a caller's
  // terminator, and that symbol stays current.
  while (R.Sy != endSym && R.Sy != EofSy && !TermSet.Contains(R.Sy)) {
    const Symb sy = R.Sy;
    switch (sy) {
      case OLSy: case ULSy: case DirSy: case MenuSy: case DLSy:
        DoLists(sy, TermSet);
        if (!TermSet.Contains(R.Sy)) R.Next();
        break;
      case PSy:
        DoP(TermSet);
        break;
      case LISy: case DDSy: case DTSy:
        if (sy == LISy)
          if (const TAttribute* v = R.Attributes.Find(ValueSy); v && v->Value != 0) lineCount = v->Value;
        DoListItem(Sym, sy, lineCount, index, plain, TermSet);
        // NB: START and VALUE may be as large as an int holds; the count stops there.
        if (lineCount < std::numeric_limits<int>::max()) ++lineCount;
        break;
      case AddressSy: case BlockQuoteSy:
        DoDivEtc(sy, TermSet);
        break;
      case CenterSy: case FormSy: case DivSy:
        DoDivEtc(sy, TermSet + divStops);
        break;
      default:
        if (FlowSymbols().Contains(sy)) DoCommonSy();
        else if (!TermSet.Contains(sy)) R.Next();
        break;
    }
  }
  if (counted) --ListLevel;
  CloseSection();
  // When the last item calls for it, the list block takes ParagraphSpace as its bottom margin,
  // marked as automatic.
  if (SectionList->CheckLastBottomMargin()) {
    block->MargArray[MarginBottom] = ParagraphSpace;
    block->BottomAuto = true;
  }
  PopAProp(tag);
  LeaveBlock(block);
}

void THtmlBuilder::DoListItem(Symb BlockType, Symb Sym, int LineCount, char16_t Index, bool Plain,
                              const SymbSet& TermSet) {
  if (BlockDepthExceeded()) {
    R.Next();
    return;
  }
  TDepthGuard depth(*this);
  CloseSection();
  const std::string tag = SymbToStr(Sym);
  PushElement(tag);
  // The item's content goes into the TBlockLI's cell. liSection records the first section so that
  // an item with no text can be detected later.
  TBlockLI* block = EnterBlock<TBlockLI>(BlockType, Plain, Index, LineCount, ListLevel, &R.Attributes);
  Section = NewSection(nullptr, CurrentUrlTarget.get(), true);
  TSection* liSection = Section.get();
  R.SkipWhiteSpace();
  R.Next();
  // Inside a list a P is part of the item; for an LI outside a list (LIAloneSy), a P ends the
  // item.
  const bool inList = BlockType == OLSy || BlockType == ULSy || BlockType == DirSy || BlockType == MenuSy ||
                      BlockType == DLSy;
  for (bool done = false; !done;) {
    const Symb sy = R.Sy;
    switch (sy) {
      case PSy:
        if (inList) DoP(SymbSet{});
        else done = true;
        break;
      case PEndSy: case CommandSy:
        R.Next();
        break;
      case OLSy: case ULSy: case DirSy: case MenuSy: case DLSy:
        DoLists(sy, TermSet);
        block->MyCell->CheckLastBottomMargin();
        // The nested list's stopping symbol is consumed unconditionally here, unlike in DoBody and
        // DoLists.
        R.Next();
        break;
      case AddressSy: case BlockQuoteSy: case CenterSy: case FormSy: case DivSy:
        DoDivEtc(sy, TermSet);
        break;
      case TableSy:
        DoTable();
        break;
      default:
        if (ListItemSymbols().Contains(sy)) DoCommonSy();
        else done = true;
        break;
    }
  }
  // An empty item still has a line for its marker.
  if (Section && Section.get() == liSection && liSection->BuffS.empty()) Section->AddChar(0xA0, R.TagIndex);
  CloseSection();
  SectionList->CheckLastBottomMargin();
  PopAProp(tag);
  LeaveBlock(block);
}

// ---------------------------------------------------------------------------------------
// Block elements

void THtmlBuilder::DoDivEtc(Symb Sym, const SymbSet& TermSet) {
  // Past the depth limit only the tag is read past, and the content goes on in the caller.
  if (BlockDepthExceeded()) {
    R.Next();
    return;
  }
  switch (Sym) {
    case AddressSy: case BlockQuoteSy:
      CloseSection();
      // ADDRESS and BLOCKQUOTE are built by DoLists, which also stops at their end tags; the end
      // tag is consumed here.
      DoLists(Sym, TermSet + SymbSet{AddressEndSy, BlockQuoteEndSy});
      if (R.Sy == AddressEndSy || R.Sy == BlockQuoteEndSy) R.Next();
      return;
    case CenterSy: {
      TDepthGuard depth(*this);
      CloseSection();
      // CENTER pushes a plain "center" property set that ignores CLASS and STYLE, and its content
      // is built by DoBody until the CENTER end tag.
      PushPlain(u"center");
      R.Next();
      DoBody(TermSet + SymbSet{CenterEndSy});
      CloseSection();
      PopAProp("center");
      if (R.Sy == CenterEndSy) R.Next();
      return;
    }
    case FormSy: {
      TDepthGuard depth(*this);
      do {
        CloseSection();
        PushElement("form");
        TBlock* block = EnterBlock<TBlock>(&R.Attributes);
        CurrentForm = ThtmlForm::Create(MasterList, &R.Attributes);
        R.Next();
        // FormSy is a terminator here, so a FORM inside a FORM ends the current one and the
        // do-loop starts the next at the same level. That happens only when the caller's TermSet
        // does not hold FormSy.
        DoBody(TermSet + SymbSet{FormSy, FormEndSy});
        CloseSection();
        PopAProp("form");
        if (SectionList->CheckLastBottomMargin()) {
          block->MargArray[MarginBottom] = ParagraphSpace;
          block->BottomAuto = true;
        }
        LeaveBlock(block);
        if (R.Sy == FormEndSy) {
          // CurrentForm is cleared only at a FORM end tag, so controls after an unclosed FORM
          // still join it.
          CurrentForm = nullptr;
          R.Next();
        }
      } while (R.Sy == FormSy && !TermSet.Contains(FormSy));
      return;
    }
    case DivSy: {
      TDepthGuard depth(*this);
      CloseSection();
      PushElement("div");
      CheckForAlign();
      TBlock* block = EnterBlock<TBlock>(&R.Attributes);
      Section = NewSection(nullptr, CurrentUrlTarget.get(), true);
      R.Next();
      DoBody(TermSet + SymbSet{DivEndSy});
      CloseSection();
      PopAProp("div");
      if (SectionList->CheckLastBottomMargin()) {
        block->MargArray[MarginBottom] = ParagraphSpace;
        block->BottomAuto = true;
      }
      LeaveBlock(block);
      // A fresh section is opened after the DIV, so following text is not added to a section
      // inside the block.
      Section = NewSection(nullptr, CurrentUrlTarget.get(), true);
      if (R.Sy == DivEndSy) R.Next();
      return;
    }
    default:
      R.Next();
      return;
  }
}

}  // namespace engine
