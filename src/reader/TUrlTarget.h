#pragma once
// The link state attached to text while an anchor is open.

#include <iterator>
#include <string>
#include <vector>

namespace engine {

class TAttributeList;

struct TutText {
  int Start = -1;  // first and last character positions of the link's text; -1 when unset
  int Last = -1;
};

class TUrlTarget {
 public:
  std::string URL;
  std::string Target;
  int ID = 0;                     // link serial number, shared by every piece of the link's text
  std::vector<std::string> Attr;  // the anchor's attributes, one "NAME=value" line each
  TutText utText;
  int TabIndex = 0;

  // Opens a link: takes the next serial number.
  void Assign(const std::string& anUrl, const std::string& aTarget, const TAttributeList& l, int aStart);
  void Clear();
  int GetStart() const { return utText.Start; }
  int GetLast() const { return utText.Last; }

  // Sets the last position here and in the link font runs of this link at the end of list,
  // walking backwards until a run of another link. urlOf(item) gives an item's TUrlTarget*
  // (nullptr for a run without one).
  template <class TList, class TUrlOf>
  void SetLast(TList& list, int aLast, TUrlOf urlOf) {
    utText.Last = aLast;
    for (auto it = std::rbegin(list); it != std::rend(list); ++it) {
      TUrlTarget* t = urlOf(*it);
      if (!t || t->ID != ID) break;
      t->utText.Last = aLast;
    }
  }

  // The program-wide serial counter: starts at 10, one more for every Assign.
  static int Sequence() { return FSequence; }

 private:
  static inline int FSequence = 10;
};

}  // namespace engine
