// The document builder's objects in the text flow: images and panels, form controls with
// their content (TEXTAREA text, SELECT options), OBJECT elements, image maps, scripts and
// background sounds.

#include <algorithm>
#include <memory>

#include "builder/BuilderSets.h"
#include "builder/BuilderText.h"
#include "builder/THtmlBuilder.h"
#include "forms/FormControls.h"
#include "images/TMapItem.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "reader/ReaderTables.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

// ---------------------------------------------------------------------------------------
// Images, panels, form controls

void THtmlBuilder::DoImageOrPanel() {
  // The symbol is read once; it selects both the element name and which kind of object is added.
  const Symb sy = R.Sy;
  OpenSection();
  const std::string tag = sy == ImageSy ? "img" : "panel";
  PushElement(tag);
  InlineBorderStart();
  // The section may return null, in which case no style is applied to an object.
  TFloatingObj* obj = sy == ImageSy ? static_cast<TFloatingObj*>(Section->AddImage(&R.Attributes, SectionList, R.TagIndex))
                                    : Section->AddPanel(&R.Attributes, SectionList, R.TagIndex);
  if (obj) obj->ProcessProperties(Top());
  // Pops the element pushed before the object was added.
  PopAProp(tag);
}

TFormControlObj* THtmlBuilder::AddControl(Symb Which) {
  // CurrentForm is passed as it stands, so a control outside any FORM gets whatever form is
  // current, possibly none.
  return AddFormControl(*Section, Which, MasterList, &R.Attributes, SectionList, R.TagIndex, Top(), CurrentForm);
}

// In preformatted text the control takes its style before a SELECT reads its options.
void THtmlBuilder::DoInputOrSelect(bool InPre) {
  const Symb sy = R.Sy;
  OpenSection();
  const std::string tag = SymbToStr(sy);
  PushElement(tag);
  TFormControlObj* control = AddControl(sy);
  // Only a SELECT is cast; a failed cast leaves select null and no options are read.
  auto* select = sy == SelectSy ? dynamic_cast<TListBoxFormControlObj*>(control) : nullptr;
  if (InPre && control) control->ProcessProperties(Top());
  if (select) GetOptions(select);
  if (!InPre && control) control->ProcessProperties(Top());
  PopAProp(tag);
}

void THtmlBuilder::DoTextAreaElement() {
  OpenSection();
  PushElement("textarea");
  TFormControlObj* control = AddControl(TextAreaSy);
  // Called even when the cast fails; the text is then consumed and discarded, because add checks
  // for a control.
  DoTextArea(dynamic_cast<TTextAreaFormControlObj*>(control));
  if (control) control->ProcessProperties(Top());
  PopAProp("textarea");
}

// The TEXTAREA's text, read with a tokenizer of its own that knows no tag but the
// element's end tag. Lines go to the control with CR LF; the last one without.
void THtmlBuilder::DoTextArea(TTextAreaFormControlObj* TxtArea) {
  // The code page is taken once, so the whole text is widened with the same one.
  const int codePage = R.CurrentCodePage();
  std::string s;
  const auto add = [&](std::u16string text) {
    if (TxtArea) TxtArea->AddStr(text);
  };
  for (;;) {
    const unsigned char c = R.LCh;
    if (c == EOFChar) break;
    // A CR ends a line: the bytes gathered so far are widened and sent with CR LF; "a", CR, "b"
    // gives "a\r\n" and then "b".
    if (c == 13) {
      add(Widen(s, codePage) + u"\r\n");
      s.clear();
      R.GetChBasic();
    } else if (c == '<') {
      // Collects from '<' up to whitespace, CR or '>'; "</TEXTAREA >" matches, because the space
      // stops the piece.
      std::string piece;
      do {
        piece += static_cast<char>(R.LCh);
        R.GetChBasic();
      } while (!(R.LCh == EOFChar || R.LCh == Tab || R.LCh == 13 || R.LCh == ' ' || R.LCh == '>'));
      if (LowerAscii(piece) == "</textarea") break;
      // Any other piece, such as "<b", stays in the text; the character that stopped it is handled
      // on the next pass.
      s += piece;
    } else if (c == '&') {
      // An entity is expanded into bytes in the same code page and added to the current line.
      s += R.GetEntityStr(codePage);
    } else if (c < 32) {
      s += static_cast<char>(c);
      R.GetChBasic();
    } else {
      for (int n = 0; n < 100 && R.LCh >= 32 && R.LCh != '<' && R.LCh != '&'; ++n) {
        s += static_cast<char>(R.LCh);
        R.GetChBasic();
      }
    }
  }
  while (R.LCh != EOFChar && R.LCh != '>') R.GetChBasic();
  if (R.LCh == '>') R.GetCh();
  // The last line is sent without a line end; an empty one is not sent.
  if (!s.empty()) add(Widen(s, codePage));
  if (TxtArea) TxtArea->ResetToValue();
}

void THtmlBuilder::GetOptions(TListBoxFormControlObj* Select) {
  // NoBreak is cleared while the options are read and restored at the end.
  const bool saveNoBreak = NoBreak;
  NoBreak = false;
  const int codePage = Top().CodePage;
  R.Next();
  bool inOption = false, selected = false;
  std::u16string text;
  std::vector<std::string> attr;
  const auto finish = [&] {
    if (!inOption) return;
    // Each option's text is trimmed and stored with its selected flag and its tag's attribute
    // strings.
    Select->AddStr(WideTrim(text), selected, std::move(attr), codePage);
    inOption = false;
    text.clear();
    attr.clear();
  };
  while (!OptionsEndSymbols().Contains(R.Sy)) {
    if (R.Sy == TextSy) {
      // Text outside an OPTION is ignored.
      if (inOption) text += R.LCToken.C;
    } else if (R.Sy == OptionSy || R.Sy == OptionEndSy) {
      // A new OPTION or an /OPTION closes the open one, so "<option>a<option>b" gives two options.
      finish();
      if (R.Sy == OptionSy) {
        inOption = true;
        selected = HasAttr(SelectedSy);
        attr = R.Attributes.CreateStringList();
      }
    }
    R.Next();
  }
  // Closes an option that had no end tag before the list ended.
  finish();
  Select->ResetToValue();
  NoBreak = saveNoBreak;
}

// ---------------------------------------------------------------------------------------
// OBJECT

bool THtmlBuilder::DoObjectTag(TRewind& Rewind) {
  // Rewind keeps the reader position before each look-ahead; InMain is true only when the document
  // is read from a string.
  const auto remember = [&] { Rewind = TRewind{R.LCh, R.Buff, R.SIndex, R.LoadStyle == LoadStyleType::lsString}; };
  // Without a handler the tag yields false and nothing is created.
  if (!CallingObject || !CallingObject->OnObjectTag) {
    // The OBJECT tag is passed over; its content shows as ordinary markup.
    remember();
    R.Next();
    return false;
  }
  // The OBJECT's attributes are copied now, because reading the PARAM tags replaces R.Attributes.
  const std::vector<std::string> attributes = R.Attributes.CreateStringList();
  OpenSection();
  PushElement("object");
  std::unique_ptr<TPanelObj> po = Section->CreatePanel(&R.Attributes, SectionList);
  if (po) po->ProcessProperties(Top());
  bool wantPanel = false;
  std::vector<std::string> params;
  // Every PARAM with a NAME adds "name=value", or just the name when VALUE is missing, so name=src
  // value=a.swf gives "src=a.swf"; a PARAM without NAME adds nothing.
  do {
    remember();
    R.SkipWhiteSpace();
    R.Next();
    if (R.Sy == ParamSy)
      if (const TAttribute* name = R.Attributes.Find(NameSy)) {
        const TAttribute* value = R.Attributes.Find(ValueSy);
        params.push_back(value ? name->Name + "=" + value->Name : name->Name);
      }
  } while (R.Sy == ParamSy);
  // The handler receives the panel, or null, and decides through wantPanel whether the panel is
  // kept.
  CallingObject->OnObjectTag(po && po->Panel ? po->Panel.get() : nullptr, attributes, params, wantPanel);
  if (wantPanel) {
    InlineBorderStart();
    if (po) Section->AddPanel1(std::move(po), R.TagIndex);
    PopAProp("object");
    while (R.Sy != ObjectEndSy && R.Sy != EofSy) R.Next();
  } else {
    if (po) {
      auto& list = MasterList->PanelList;
      // Every entry pointing at the panel is removed from the master panel list before the panel
      // is destroyed.
      list.erase(std::remove(list.begin(), list.end(), po.get()), list.end());
      po.reset();
    }
    PopAProp("object");
  }
  // True means the handler ran, whether or not it kept the panel.
  return true;
}

// ---------------------------------------------------------------------------------------
// MAP

void THtmlBuilder::DoMap() {
  auto item = std::make_unique<TMapItem>();
  // The map name is stored in upper case.
  if (const TAttribute* name = R.Attributes.Find(NameSy)) item->MapName = Widen(UpperAscii(name->Name), name->CodePage);
  R.Next();
  int foreign = 0;
  while (R.Sy != MapEndSy && R.Sy != EofSy) {
    if (R.Sy == AreaSy) {
      TAreaAttributes area;
      for (const auto& a : R.Attributes) {
        // Each attribute is widened with its own code page.
        const std::u16string v = Widen(a->Name, a->CodePage);
        switch (a->Which) {
          case HRefSy: area.HREF = v; break;
          case NoHRefSy: area.NOHREF = true; break;
          case TargetSy: area.TARGET = v; break;
          case TitleSy: area.TITLE = v; break;
          case ShapeSy: area.SHAPE = v; break;
          case CoordsSy: area.COORDS = v; break;
          default: break;
        }
      }
      item->AddArea(area);
    } else if (R.Sy != TextSy && ++foreign >= 3) {
      break;  // a map with three foreign symbols before its end tag is dropped
    }
    R.Next();
  }
  // A map is kept only when its end tag was reached; reaching EOF or the third foreign symbol
  // drops it.
  if (R.Sy == MapEndSy) MasterList->MapList.push_back(std::move(item));
}

// ---------------------------------------------------------------------------------------
// SCRIPT

// Entered with the ">" of the SCRIPT tag current; leaves the character after the script's
// end tag current.
void THtmlBuilder::DoScript(const TScriptHandler& AScript) {
  // Without a handler the script is still consumed, but no text is built.
  const bool handled = static_cast<bool>(AScript);
  const std::string lang = AttrValue(LanguageSy), name = AttrValue(NameSy);
  if (handled) R.InScript = true;  // comments inside a handled script are its text
  R.GetCh();
  std::string text;
  const auto isLetter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (;;) {
    const unsigned char c = R.LCh;
    if (c == EOFChar) break;
    // Line ends in the script text become CR LF.
    if (c == 13) {
      if (handled) text += "\r\n";
      R.GetCh();
    } else if (c == '<') {
      R.GetCh();
      // A '<' not followed by '/' or a letter is kept as text, and the current character is
      // examined again.
      if (!(R.LCh == '/' || isLetter(R.LCh))) {
        if (handled) text += '<';
        continue;
      }
      std::string run = "<";
      while (R.LCh == '/' || isLetter(R.LCh)) {
        run += static_cast<char>(R.LCh);
        R.GetCh();
      }
      std::string rest;
      // Up to six more characters are taken while looking for '>', with CR replaced by a space;
      // "</script >" gives the run "</script" and the rest " >".
      for (int n = 0; n < 6 && R.LCh != '>' && R.LCh != EOFChar; ++n) {
        rest += static_cast<char>(R.LCh == 13 ? ' ' : R.LCh);
        R.GetCh();
      }
      if (R.LCh == '>') {
        rest += '>';
        R.GetCh();
      }
      // The run must be exactly "</script" in any case, so "</scripts" does not end the script.
      if (LowerAscii(run) == "</script") break;
      // Other tags stay in the script text as written.
      if (handled) text += run + rest;
    } else {
      while (R.LCh != EOFChar && R.LCh != 13 && R.LCh != '<') {
        if (handled) text += static_cast<char>(R.LCh);
        R.GetCh();
      }
    }
  }
  R.InScript = false;
  // The handler receives the NAME and LANGUAGE attributes and the gathered text.
  if (handled) AScript(name, lang, text);
}

// ---------------------------------------------------------------------------------------
// BGSOUND

void THtmlBuilder::DoSound() {
  // The sound is reported only when a handler is set and the tag has SRC.
  if (SoundEvent)
    if (const TAttribute* src = R.Attributes.Find(SrcSy)) {
      const TAttribute* loop = R.Attributes.Find(LoopSy);
      // LOOP defaults to 1 when it is absent.
      SoundEvent(src->Name, loop ? loop->Value : 1, false);
    }
  R.Next();
}

}  // namespace engine
