#pragma once
// The form controls of HTML documents: INPUT of every type, SELECT with its options, TEXTAREA.
// Each is a real toolkit control on the viewer's paint panel (created through the document's
// host), placed in the text flow by its section, taking part in its form, raising the
// document's object events, and painting an imitation of itself when printed.

#include <memory>
#include <string>
#include <vector>

#include "layout/TFormControlObj.h"

namespace engine {

class TAttributeList;
class TCellBasic;
class TImageObj;
class TProperties;
class TSection;
class ThtmlForm;
enum class Symb : unsigned char;

// Creates the control object of an INPUT, SELECT or TEXTAREA element (Which is the element's
// symbol), joins it to CurrentForm (an implicit form is made when none is open) and enters it
// in Section's text. Returns the control; hidden inputs enter nothing in the text.
TFormControlObj* AddFormControl(TSection& Section, Symb Which, TSectionList* AMasterList, TAttributeList* L,
                                TCellBasic* ACell, int Index, TProperties& Prop, ThtmlForm*& CurrentForm);

enum class WhichType { Submit, ResetB, Button, Browse };
enum class WrapType { wrOff, wrSoft, wrHard };

class TEditFormControlObj;

class TButtonFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  WhichType Which = WhichType::Button;
  TEditFormControlObj* MyEdit = nullptr;  // the file input's edit
};

class TEditFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  std::u16string EnterContents;
  int tmAveCharWidth = 0;
  int EditSize = 15;
};

class TOptionObj {
 public:
  std::string Value;
  bool Selected = false;
  std::vector<std::string> Attributes;
};

class TListBoxFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  int LBSize = -1;
  int Longest = 3;
  std::vector<std::u16string> EnterItems;
  bool EnterSelected[51] = {};
  // Adds an OPTION: its text (in the code page CP), whether it is selected, its attributes.
  virtual void AddStr(const std::u16string& S, bool Selected, std::vector<std::string> Attr, int CP);
  std::vector<std::u16string> OptionTexts;
  std::vector<TOptionObj> TheOptions;
};

class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  using TListBoxFormControlObj::TListBoxFormControlObj;
  int EnterIndex = 0;
};

class TTextAreaFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  std::u16string EnterContents;
  WrapType Wrap = WrapType::wrSoft;
  int Rows = 5, Cols = 30;
  std::u16string TheText;
  // Adds a piece of the element's text.
  void AddStr(const std::u16string& S);
};

}  // namespace engine
