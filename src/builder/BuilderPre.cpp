// Preformatted text (PRE without WRAP) and plain-text documents. Both work character by
// character, since line ends and spaces are content: every line is a section of its own.

#include <array>

#include "builder/BuilderSets.h"
#include "builder/BuilderText.h"
#include "builder/THtmlBuilder.h"
#include "forms/ThtmlForm.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/CodePage.h"
#include "reader/ReaderTables.h"
#include "reader/TokenObj.h"
#include "styles/StyleParserHooks.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

namespace {

// The 16-bit character of each byte of the ANSI code page.
const std::array<char16_t, 256>& AnsiChars() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const std::u16string w = MultiByteToWide(AnsiCodePage, std::string_view(&c, 1));
      t[b] = w.size() == 1 ? w[0] : static_cast<char16_t>(b);
    }
    return t;
  }();
  return table;
}

constexpr int PlainTextPiece = 200;  // characters held before they go into the section

}  // namespace

void THtmlBuilder::DoText() {
  CloseSection();
  PushElement("pre");
  TBlock* block = EnterBlock<TBlock>(&R.Attributes);
  Section = NewPreFormated(false);
  TokenObj token;
  const auto flush = [&] {
    if (token.Leng() > 0) Section->AddTokenObj(token);
    token.Clear();
  };
  const auto& ansi = AnsiChars();
  while (R.LCh != EOFChar) {
    if (R.LCh == 13) {
      flush();
      CloseSection();
      Section = NewPreFormated(false);
    } else {
      // NB: control characters 1..8 stand for objects and line breaks inside a section; in
      // plain text they are read as "?", as the reader reads them in HTML.
      const unsigned char c = R.LCh < 9 ? '?' : R.LCh;
      token.AddUnicodeChar(ansi[c], R.SIndex);
      if (token.Leng() > PlainTextPiece) flush();
    }
    R.GetCh();
  }
  flush();
  CloseSection();
  PopAProp("pre");
  LeaveBlock(block);
}

// Entered with the character after the PRE tag's ">" current.
void THtmlBuilder::DoPreSy() {
  if (BlockDepthExceeded()) {
    R.Next();
    return;
  }
  TDepthGuard depth(*this);
  CloseSection();
  PushElement("pre");
  const int initialStackIndex = PropStack.PropStackIndex();
  TBlock* preBlock = EnterBlock<TBlock>(&R.Attributes);
  Section = NewPreFormated(true);
  TokenObj token;
  TCharCollection bytes;
  bool inP = false, inForm = false;
  TBlock* pBlock = nullptr;
  TBlock* formBlock = nullptr;

  const auto flush = [&] {
    if (token.Leng() > 0) {
      if (!Section) Section = NewPreFormated(false);
      Section->AddTokenObj(token);
    }
    token.Clear();
  };
  // Adds the section when it holds characters; otherwise drops it.
  const auto keepIfFilled = [&] {
    flush();
    if (!Section) return;
    if (!Section->BuffS.empty()) {
      CloseSection();
    } else {
      Section->CheckFree();
      Section.reset();
    }
  };
  const auto endParagraph = [&] {
    keepIfFilled();
    Section.reset();
    PopAProp("p");
    LeaveBlock(pBlock);
    inP = false;
  };
  const auto endForm = [&] {
    CurrentForm = nullptr;
    if (Section) {
      flush();
      CloseSection();
    }
    token.Clear();
    Section.reset();
    PopAProp("form");
    LeaveBlock(formBlock);
    inForm = false;
  };
  const auto skipLineEnd = [&] {
    if (R.LCh == 13) R.GetCh();
  };

  bool done = false;
  while (!done) {
    const unsigned char c = R.LCh;
    if (c == EOFChar) {
      // NB: the last symbol read is used up; the caller must not act on it again.
      R.Sy = EofSy;
      break;
    }
    if (c == 13) {
      flush();
      if (!Section) Section = NewPreFormated(false);
      CloseSection();  // kept even when empty: blank lines stay
      Section = NewPreFormated(false);
      R.GetCh();
      continue;
    }
    if (c != '<') {
      // Text up to the next line end, tag or control character.
      const int codePage = R.CurrentCodePage();
      while (!(R.LCh == EOFChar || R.LCh <= 8 || R.LCh == 13 || R.LCh == '<')) {
        if (R.LCh == '&') {
          if (bytes.GetSize() > 0) token.AddString(bytes, codePage);
          bytes.Clear();
          R.GetEntity(token, codePage);
        } else {
          bytes.Add(static_cast<char>(R.LCh), R.SIndex);
          R.GetCh();
        }
      }
      if (bytes.GetSize() > 0) token.AddString(bytes, codePage);
      bytes.Clear();
      if (R.LCh >= 1 && R.LCh <= 8) R.GetCh();
      continue;
    }
    R.Next();
    const Symb sy = R.Sy;
    if (PreInlineStartSymbols().Contains(sy)) {
      flush();
      if (PushInline(SymbToStr(sy))) {
        Top().SetFontBG();
        InlineBorderStart();
      }
      ChangeSectionFont();
      continue;
    }
    if (PreInlineEndSymbols().Contains(sy)) {
      flush();
      PopAProp(EndSymbToStr(sy));
      ChangeSectionFont();
      continue;
    }
    switch (sy) {
      case PSy:
        if (inP) endParagraph();
        else keepIfFilled();
        skipLineEnd();
        PushElement("p");
        pBlock = EnterBlock<TBlock>(&R.Attributes);
        Section = NewPreFormated(true);
        inP = true;
        break;
      case PEndSy:
        if (inP) {
          endParagraph();
          Section = NewPreFormated(true);
        }
        break;
      case FontSy: case BaseFontSy:
        flush();
        ChangeTheFont(sy, true);
        ChangeSectionFont();
        break;
      case FontEndSy:
        // A FONT opened outside the PRE is not closed from inside it.
        if (PropStack.PropStackIndex() > initialStackIndex) {
          PopAProp("font");
          flush();
          ChangeSectionFont();
        }
        break;
      case BRSy: {
        flush();
        CloseSection();
        TAttributeList& a = R.Attributes;
        PropStack.PushNewProp(u"br", Widen(a.GetClass(), R.CurrentCodePage()), u"", u"", u"",
                              AsProperties(a.GetStyle()));
        bool before = false, after = false, intact = false;
        Top().GetPageBreaks(before, after, intact);
        if (before || after) DoPage();
        PopAProp("br");
        Section = NewPreFormated(false);
        skipLineEnd();
        break;
      }
      case ImageSy: case PanelSy:
        flush();
        DoImageOrPanel();
        break;
      case ASy:
        flush();
        DoAnchor(true);
        break;
      case AEndSy:
        flush();
        DoAEnd();
        break;
      case TextSy:
        token.AddUnicodeChar(u'<', R.SIndex);
        break;
      case InputSy: case SelectSy:
        flush();
        DoInputOrSelect(true);
        break;
      case TextAreaSy:
        flush();
        DoTextAreaElement();
        break;
      case FormSy:
        if (inP) endParagraph();
        if (inForm) {
          endForm();
        } else if (Section) {
          flush();
          CloseSection();
        }
        PushElement("form");
        formBlock = EnterBlock<TBlock>(&R.Attributes);
        CurrentForm = ThtmlForm::Create(MasterList, &R.Attributes);
        Section = NewPreFormated(true);
        inForm = true;
        break;
      case FormEndSy:
        if (inP) endParagraph();
        if (inForm) endForm();
        if (!Section) Section = NewPreFormated(true);
        break;
      case MapSy:
        DoMap();
        break;
      case PageSy:
        flush();
        CloseSection();
        DoPage();
        Section = NewPreFormated(false);
        break;
      case ScriptSy:
        DoScript(MasterList->ScriptEvent);
        break;
      case ObjectSy: {
        flush();
        TRewind rewind;
        DoObjectTag(rewind);
        // What the object's look-ahead read is read again as preformatted text.
        // NB: only a position in the document itself can be gone back to.
        if (rewind.InMain && R.LoadStyle == LoadStyleType::lsString) {
          R.LCh = rewind.C;
          R.Ch = rewind.C >= 'a' && rewind.C <= 'z' ? static_cast<unsigned char>(rewind.C - 32) : rewind.C;
          R.Buff = rewind.N;
          R.SIndex = rewind.IX;
        }
        skipLineEnd();
        break;
      }
      case PreEndSy: case TableSy: case TDEndSy: case THEndSy:
        done = true;
        break;
      default:
        break;  // TT, CODE, headings, lists, unknown tags, ... are dropped
    }
  }
  if (inForm) {
    endForm();
  } else {
    flush();
    CloseSection();
  }
  Section.reset();
  while (PropStack.PropStackIndex() >= initialStackIndex) PropStack.PopProp();
  SectionList = preBlock->OwnerCell;
  if (R.Sy == PreEndSy) R.Next();
}

}  // namespace engine
