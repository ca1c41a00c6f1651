#pragma once
// Tables built by hand, for the table tests and benchmarks. Cells hold stand-in content whose
// sizes follow the fixed-advance font at 16 pixels: every character is 16 pixels wide, a line
// 16 pixels high; text breaks at spaces only, so a cell's minimum is its longest word and its
// maximum its whole text on one line. The stand-in records where it was laid out and painted.

#include <memory>
#include <string>
#include <vector>

#include "layout/IndentManager.h"
#include "layout/TCellBasic.h"
#include "layout/ThtmlTable.h"

namespace engine::tabletest {

inline constexpr int Adv = 16;     // width of a character
inline constexpr int LineHt = 16;  // height of a line

// What a cell's content was asked to do.
struct TLayoutCall {
  int Y, Width, AHeight;
};
struct TDrawCall {
  int X, Y, ClipWidth;
  TRect Clip;  // the canvas clip while the content was painted
};

// A content list of known size: words of Adv-wide characters, or a nested table.
class TStandIn : public TCellObjCell {
 public:
  TStandIn(TSectionList* doc, std::u16string text);
  // Content that is the given table (laid out and painted as the only item of the cell).
  TStandIn(TSectionList* doc, std::unique_ptr<ThtmlTable> nested);

  std::u16string Text;
  ThtmlTable* Nested = nullptr;  // owned as the list's item
  std::vector<TLayoutCall> Layouts;
  std::vector<TDrawCall> Draws;
  int HitTests = 0;
  int CursorAnswer = -1;  // what FindCursor answers

  // Lines the text takes at a width (words never break).
  int LinesAt(int width) const;

  int DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) override;
  void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) override;
  int Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) override;
  // Answers with the text as the title (and asks a nested table).
  GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                      TFormControlObj*& FormControl, std::string& ATitle) override;

 private:
  TSectionBase* FItem = nullptr;  // the item that stands for the text
  IndentManager FNestedIMgr;
};

// One cell of a table description.
struct TCellSpec {
  std::u16string Text;
  int ColSpan = 1, RowSpan = 1;
  int Width = 0;         // WIDTH: pixels, or tenths of a percent with Percent
  bool Percent = false;
  int Height = 0;        // HEIGHT in pixels
  int HeightPercent = 0;
  AlignmentType VAlign = AlignmentType::AMiddle;
  bool Missing = false;  // a null entry in the row
};

TCellSpec C(std::u16string text, int colSpan = 1, int rowSpan = 1);
TCellSpec Nil();

// A table of these rows (properties of the given set); every cell holds a stand-in.
std::unique_ptr<ThtmlTable> MakeTable(TSectionList& doc, TProperties& prop,
                                      const std::vector<std::vector<TCellSpec>>& rows);
// Tables nested depth deep, one cell each; the innermost cell holds text.
std::unique_ptr<ThtmlTable> MakeNested(TSectionList& doc, TProperties& prop, int depth, std::u16string text);
// The stand-in of the cell at row r, slot i.
TStandIn& Content(const ThtmlTable& t, int r, int i);
// The grid as text: a cell by its text, a placeholder ".", a null entry "_"; rows separated
// by " | ".
std::string Grid(const ThtmlTable& t);

}  // namespace engine::tabletest
