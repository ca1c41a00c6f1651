/*
 * Builds a standalone document for form tests and reads form markup into it the way the document
 * builder would. The constructor sets up a section list, a style (Arial, 12, code page 1252) and
 * one text section. Build walks the reader's tokens one by one. It keeps the open form in
 * CurrentForm so that later controls join it, gathers OPTION tokens into a list box, and copies a
 * TEXTAREA's raw source up to its end tag. SetSizes and ListenForSubmissions act on the forms and
 * the submit hook of that same section list, and the destructor releases the section before the
 * list.
 */
#include "FormTestDoc.h"

#include "platform/fake/FakeCanvas.h"
#include "reader/HtmlUtils.h"
#include "reader/THtmlReader.h"

namespace engine {

using enum Symb;

// Context is initialised from Fonts when no font system is given. Fonts is declared before
// Context, so it already exists by then.
TFormTestDoc::TFormTestDoc(TDocumentHost* host, TFontSystem* fonts) : Context(fonts ? fonts : &Fonts) {
  // A null host falls back to FakeHost, which is declared before Doc and so is already
  // constructed.
  Doc = std::make_unique<TSectionList>(host ? host : &FakeHost, Context);
  Prop = std::make_unique<TProperties>(Context);
  Prop->DefFontname = u"Arial";
  Prop->Props[PropIndices::FontSize] = 12.0;
  Prop->CodePage = 1252;
  // The section is made last, after Prop is filled in, because it is built from *Prop and Doc.
  Section = std::make_unique<TSection>(Doc.get(), nullptr, *Prop, nullptr, Doc.get(), true);
}

TFormTestDoc::~TFormTestDoc() {
  // The section refers to the controls; it goes first.
  Section.reset();
  // Doc is released here, before Prop; by member order alone Prop would be destroyed first.
  Doc.reset();
}

std::vector<TFormControlObj*> TFormTestDoc::Build(const std::string& html) {
  std::vector<TFormControlObj*> made;
  THtmlReader r;
  r.LoadDocument(html);
  // GetCh loads the first character and Next reads the first token, so r.Sy is valid when the loop
  // begins.
  r.GetCh();
  r.Next();
  // Controls already in the list are left out of the result; only those appended from here on are
  // returned.
  auto before = Doc->FormControlList.size();
  while (r.Sy != EofSy) {
    switch (r.Sy) {
      case FormSy:
        // Controls that follow join this form until FORM end; a second FORM replaces it.
        CurrentForm = ThtmlForm::Create(Doc.get(), &r.Attributes);
        r.Next();
        break;
      case FormEndSy:
        CurrentForm = nullptr;
        r.Next();
        break;
      case InputSy:
        // Outside any FORM, CurrentForm is null and the control belongs to no form.
        AddFormControl(*Section, InputSy, Doc.get(), &r.Attributes, Doc.get(), r.TagIndex, *Prop, CurrentForm);
        r.Next();
        break;
      case SelectSy: {
        auto* list = dynamic_cast<TListBoxFormControlObj*>(
            AddFormControl(*Section, SelectSy, Doc.get(), &r.Attributes, Doc.get(), r.TagIndex, *Prop, CurrentForm));
        r.Next();
        // open marks an OPTION whose text is still being gathered. finish adds it once, on the
        // next OPTION, on its end tag, or at the select's end.
        bool open = false, selected = false;
        std::u16string text;
        std::vector<std::string> attrs;
        auto finish = [&] {
          // For example, "<option selected> Red </option>" adds "Red", trimmed and selected, with
          // that option's attributes.
          if (open) list->AddStr(WideTrim(text), selected, attrs, 1252);
          open = false;
        };
        // Text outside an open option is dropped, and so are any other tags inside the select.
        while (r.Sy != EofSy && r.Sy != SelectEndSy) {
          if (r.Sy == OptionSy || r.Sy == OptionEndSy) {
            finish();
            if (r.Sy == OptionSy) {
              open = true;
              text.clear();
              selected = r.Attributes.Find(SelectedSy) != nullptr;
              attrs = r.Attributes.CreateStringList();
            }
          } else if (r.Sy == TextSy && open) {
            text += r.LCToken.GetString();
          }
          r.Next();
        }
        // This catches an option still open when SELECT end arrives with no OPTION end.
        finish();
        list->ResetToValue();
        // Moves past the SELECT end token.
        r.Next();
        break;
      }
      case TextAreaSy: {
        auto* area = dynamic_cast<TTextAreaFormControlObj*>(
            AddFormControl(*Section, TextAreaSy, Doc.get(), &r.Attributes, Doc.get(), r.TagIndex, *Prop, CurrentForm));
        // The content is taken as written, up to the end tag; line ends reach the text area
        // as CR LF.
        std::size_t start = r.Buff - 1, end = start;
        while (end < r.DocS.size() && LowerAscii(r.DocS.substr(end, 10)) != "</textarea") ++end;
        std::u16string text;
        // The text is decoded from code page 1252 and each LF becomes CR LF, so "a\nb" reaches the
        // area as a, CR, LF, b.
        for (char16_t c : MultibyteToWideString(1252, r.DocS.substr(start, end - start)))
          text += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
        area->AddStr(text);
        area->ResetToValue();
        // The reader jumps past the '>' of the end tag, or to the end of the text if there is
        // none. GetCh reloads the current character before Next reads the token after it.
        end = r.DocS.find('>', end);
        r.Buff = end == std::string::npos ? r.DocS.size() : end + 1;
        r.GetCh();
        r.Next();
        break;
      }
      case TextSy:
        // Text tokens reach the section only when KeepText is set.
        if (KeepText) Section->AddTokenObj(r.LCToken);
        r.Next();
        break;
      default:
        r.Next();
        break;
    }
  }
  // With 2 controls before and 3 made, indices 2 to 4 are returned.
  for (auto i = before; i < Doc->FormControlList.size(); ++i) made.push_back(Doc->FormControlList[i]);
  return made;
}

void TFormTestDoc::SetSizes() {
  // Each form sizes its controls against one fresh fake canvas.
  TFakeCanvas canvas;
  for (const auto& form : Doc->HtmlFormList) form->SetSizes(canvas);
}

void TFormTestDoc::ListenForSubmissions() {
  // This replaces any earlier SubmitForm handler; each submission appends one TSubmission, with
  // its lines moved in.
  Doc->SubmitForm = [this](const std::string& action, const std::string& target, const std::string& encType,
                           const std::string& method, std::vector<std::string> lines) {
    Submissions.push_back({action, target, encType, method, std::move(lines)});
  };
}

}  // namespace engine
