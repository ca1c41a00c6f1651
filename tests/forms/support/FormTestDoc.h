#pragma once
// A document to test forms with: the fixed-advance fake font (12 points: every glyph 16 pixels
// wide, "A" 16 high), the fake host (or another), one text section to enter controls in, and
// a small reader of form markup that does what the document builder does for FORM, INPUT,
// SELECT with OPTION and TEXTAREA (other tags are skipped, and text unless KeepText is set).

#include <memory>
#include <string>
#include <vector>

#include "TFakeHost.h"
#include "forms/FormControls.h"
#include "forms/ThtmlForm.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/DocContext.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TProperties.h"

namespace engine {

// The fake toolkit control of a control object, as F (null when it has none or another kind).
template <class F>
F* Fake(TFormControlObj* c) {
  return c ? dynamic_cast<F*>(c->GetControl()) : nullptr;
}

// What the document's SubmitForm handler received.
struct TSubmission {
  std::string Action, Target, EncType, Method;
  std::vector<std::string> Lines;
};

class TFormTestDoc {
 public:
  // host: the document's host; the fake host of this object when null. fonts: the document's
  // font system; the fixed-advance fake fonts of this object when null. The section made here
  // takes its fonts from it at once, so it cannot be changed afterwards.
  explicit TFormTestDoc(TDocumentHost* host = nullptr, TFontSystem* fonts = nullptr);
  ~TFormTestDoc();

  // Reads form markup into the document; returns the controls made, in order (for a file
  // input the edit and then its button).
  std::vector<TFormControlObj*> Build(const std::string& html);
  // The first control named name (any case) of the document, as T (null when it is not one).
  template <class T>
  T* Named(const std::string& name) const {
    for (TFormControlObj* c : Doc->FormControlList)
      if (c->FName == name) return dynamic_cast<T*>(c);
    return nullptr;
  }
  ThtmlForm& Form(int i) const { return static_cast<ThtmlForm&>(*Doc->HtmlFormList.at(i)); }
  // Every form's SetSizes, as a layout pass starts.
  void SetSizes();
  // Records submissions from now on.
  void ListenForSubmissions();

  TFakeFontSystem Fonts;
  TDocContext Context;
  TFakeHost FakeHost;
  std::unique_ptr<TSectionList> Doc;
  std::unique_ptr<TProperties> Prop;  // the style every control is made with
  std::unique_ptr<TSection> Section;
  ThtmlForm* CurrentForm = nullptr;
  // Text between the controls goes into the section too (otherwise it is skipped).
  bool KeepText = false;
  std::vector<TSubmission> Submissions;
};

}  // namespace engine
