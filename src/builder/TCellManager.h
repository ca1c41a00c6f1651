#pragma once
// The table builder's record of which grid positions are taken, so that the alignment of the
// column descriptions (COL, COLGROUP) reaches the right cells when cells span rows and columns.
// One string per grid row, one character per column description: "o" free, "x" taken.
//
// Rows are asked for in increasing order (the row being built), so rows above the one asked
// for last are dropped: what is kept is at most the rows one cell spans.

#include <deque>
#include <string>

namespace engine {

class TCellObj;
class ThtmlTable;

class TCellManager {
 public:
  explicit TCellManager(ThtmlTable* ATable) : Table(ATable) {}

  // The first free column of grid row Row (the row is made when missing), or -1.
  int FindColNum(int Row);
  // Marks the positions CellObj takes from the first free column of Row; a column span wider
  // than what is free there is cut to it.
  void AddCell(int Row, TCellObj& CellObj);

  // The string of grid row Row while it is kept; empty otherwise.
  std::string RowText(int Row) const;

  // A cell spanning more rows marks only this many. NB: a larger span could only matter to a
  // table with that many rows after it, and would cost a row string each.
  static constexpr int MaxRowSpan = 1000;

 private:
  void DropRowsAbove(int Row);
  void EnsureRows(int LastRow);

  ThtmlTable* Table;  // borrowed
  std::deque<std::string> FRows;
  int FFirstRow = 0;  // grid row of FRows.front()
};

}  // namespace engine
