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
//
// Every position is a document position, also inside table cells. A cell lays its content out
// at document y but against its own left edge (x 0), and the table paints it shifted to the
// cell's place; so the writer carries the document x of the content edge in effect (OriginX),
// which a table moves to each cell's content edge while its items are written, and every x
// written adds it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TSectionList;

// Receives the dump piece by piece (whole lines), so that a long document's dump need not be
// held whole.
using TDumpSink = std::function<void(std::string_view)>;

class TLayoutDump {
 public:
  TLayoutDump() = default;
  // The text goes to Sink in pieces as it grows, the rest on Flush.
  explicit TLayoutDump(TDumpSink Sink) : FSink(std::move(Sink)) {}
  // One line at the current depth.
  void Line(std::string_view text);
  // Children of the item whose line was written last are indented by one more level.
  void Indent() { ++FDepth; }
  void Outdent() { --FDepth; }
  const std::string& Text() const { return FText; }
  // Hands what is held to the sink (if there is one).
  void Flush();

  // Document x of the left edge that the items being written were laid out against.
  int OriginX() const { return FOriginX; }
  // A layout x (relative to that edge) as the document x it is painted at.
  std::string X(std::int64_t layoutX) const { return std::to_string(layoutX + FOriginX); }

  // Items of a table cell: x relative to the cell's content edge at document x Edge.
  class TOriginGuard {
   public:
    TOriginGuard(TLayoutDump& d, int edge) : FDump(d), FSaved(d.FOriginX) { d.FOriginX = edge; }
    ~TOriginGuard() { FDump.FOriginX = FSaved; }
    TOriginGuard(const TOriginGuard&) = delete;
    TOriginGuard& operator=(const TOriginGuard&) = delete;

   private:
    TLayoutDump& FDump;
    int FSaved;
  };

  // Text as a JSON string: \" \\ \r \n \t escaped, other characters below 32 as \u00XX,
  // the rest in UTF-8.
  static std::string Quote(std::u16string_view text);

 private:
  TDumpSink FSink;
  std::string FText;
  int FDepth = 0;
  int FOriginX = 0;
};

// The dump of a document laid out for Width with height Height (what DoLogic returned).
std::string DumpLayout(const TSectionList& Document, int Width, int Height);
// The same dump handed to Sink piece by piece.
void DumpLayout(const TSectionList& Document, int Width, int Height, TDumpSink Sink);

}  // namespace engine
