#pragma once
// The layout dump: a text picture of a laid-out document that tests compare with files worked
// out by hand and `vellorin-tool layout` prints (the format is exact; scripts read it):
//
//   document width=800 height=52
//   TBodyBlock top=5 bot=47 left=10 tag=body
//     TSection top=5 bot=37 left=10
//       line x=10 y=5 h=16 "Hello world "
//       image x=10 y=21 w=40 h=40 "pic.gif"
//       control TEditFormControlObj x=60 y=21 w=120 h=20
//     ThtmlTable top=37 bot=47 left=10
//       row 0
//         cell 0 x=12 y=39 w=50 h=8
//           TSection top=40 bot=46 left=13
//
// One line per layout item in document order, `CLASS top=T bot=B left=L` (ContentTop,
// ContentBot, ContentLeft), blocks adding ` tag=NAME`; the items inside a block or a table
// cell two spaces deeper than their owner. Under a text section one `line` per laid-out line
// (X where its first character is drawn, Y the top of its text area, H its LineHt, the text as
// a JSON string; a line broken at a soft hyphen ends in "-"), then its images and form
// controls. Under a table its rows and their cells, each cell's items beneath it. Each class
// writes its own lines (TSectionBase::Dump).

#include <string>
#include <string_view>

namespace engine {

class TSectionList;

class TLayoutDump {
 public:
  // One line at the current depth.
  void Line(std::string_view text);
  // Children of the item whose line was written last are indented by one more level.
  void Indent() { ++FDepth; }
  void Outdent() { --FDepth; }
  const std::string& Text() const { return FText; }

  // Text as a JSON string: \" \\ \r \n \t escaped, other characters below 32 as \u00XX,
  // the rest in UTF-8.
  static std::string Quote(std::u16string_view text);

 private:
  std::string FText;
  int FDepth = 0;
};

// The dump of a document laid out for Width with height Height (what DoLogic returned).
std::string DumpLayout(const TSectionList& Document, int Width, int Height);

}  // namespace engine
