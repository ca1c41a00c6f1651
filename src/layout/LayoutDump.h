#pragma once
// The layout dump: a text picture of a laid-out document, one line per item, children indented
// by two spaces, no addresses, so that a test can compare it with a file worked out by hand and
// vellorin-tool can print it. Each item writes its own lines (TSectionBase::Dump):
//
//   TBodyBlock 10,5 780x52            class, then left,top widthxheight in document pixels
//     TSection 10,5 780x36
//       "Hello " 10,5 96x16 "world" 106,5 80x16    one line of text: each font run quoted,
//       "again" 10,21 80x16                        with its left,top widthxheight
//
// Runs show their text with \" and \\ escaped and control characters as \uXXXX; an image or
// panel in a line is [img WxH] or [panel WxH], a form control [ctl WxH]; line breaks are not
// shown. A class prints what matters for its layout after its rectangle (see each Dump).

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

  // "left,top widthxheight"
  static std::string Rect(int left, int top, int width, int height);
  // A text run, quoted and escaped.
  static std::string Quote(std::u16string_view text);

 private:
  std::string FText;
  int FDepth = 0;
};

// The dump of a laid-out document: every item of its content, in order.
std::string DumpLayout(const TSectionList& Document);

}  // namespace engine
