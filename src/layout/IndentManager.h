#pragma once
// The float and edge bookkeeping of one content list (the document, a block, a table cell).
// Floating images and panels, floated blocks and the content edges of the blocks being laid
// out each take a horizontal edge over a range of Y; the manager answers the free span at a
// given Y. Edges are kept relative to LfEdge: layout runs with LfEdge 0, painting resets the
// edges to the block's position on the canvas.

#include <memory>
#include <vector>

#include "styles/StyleTypes.h"

namespace engine {

class TBlock;  // the usual owner of edges

// One edge: X (relative to LfEdge) in force for YT <= y < YB.
struct IndentRec {
  int X = 0;
  int YT = 0;
  int YB = 0;
  // The block or content list the edge belongs to (only its identity is used); nullptr for a
  // float, whose edge applies whichever owner is current.
  const void* ID = nullptr;
  bool Float = false;  // a floated block
};

// Bottom of an edge entered with SetLeftIndent/SetRightIndent: in force until freed.
inline constexpr int IndentRecBottom = 9999999;

// What the manager needs of a floating image or panel: its box, its spacing, its side, and
// where it reports its left edge.
class TFloatingBox {
 public:
  virtual ~TFloatingBox() = default;
  virtual int FloatWidth() const = 0;   // laid-out width, frame included, spacing not
  virtual int FloatHeight() const = 0;
  virtual int HSpaceLeft() const = 0;
  virtual int HSpaceRight() const = 0;
  virtual int VSpaceTop() const = 0;
  virtual int VSpaceBottom() const = 0;
  virtual AlignmentType FloatAlign() const = 0;  // ALeft and ARight float; others are ignored
  // X of the box's left edge after its left spacing, relative to LfEdge.
  virtual void SetFloatIndent(int indent) = 0;
};

class IndentManagerBasic {
 public:
  int Width = 0;       // available width
  int ClipWidth = 0;   // clip width while painting
  // NB: changed only through the operations below, which keep the search index in step.
  std::vector<std::unique_ptr<IndentRec>> L;  // left edges
  std::vector<std::unique_ptr<IndentRec>> R;  // right edges
  const void* CurrentID = nullptr;            // the block (or content list) being laid out or painted
  int LfEdge = 0;
  int RtEdge = 0;

  virtual ~IndentManagerBasic() = default;

  // Empties both lists and forgets the current block.
  void Clear();
  // Sets the span's edges and forgets the current block.
  void Reset(int left, int right);
  // First free X at y.
  int LeftIndent(int y) const;
  // Last free X at y (exclusive: the right edge of the free span).
  int RightSide(int y) const;
  // Bottom of the lowest float on either side; 0 without floats.
  int ImageBottom() const;
  // Y below every left float and below every right float (0 for a side without floats).
  void GetClearY(int& cl, int& cr) const;
  // The next Y at or below y at which the free span may widen (y when it never does).
  int GetNextWiderY(int y) const;
  // Enters an edge of the current block from y down; the index frees it again.
  int SetLeftIndent(int x, int y);
  int SetRightIndent(int x, int y);
  void FreeLeftIndentRec(int i);
  void FreeRightIndentRec(int i);
  // With no edge left: gives back the memory of the lists and of their search index (every
  // table cell keeps a manager of its own between layout and painting).
  void Compact();

 protected:
  bool Applies(const IndentRec& r, int y) const;

 private:
  // What the answers for one y come from, over the floats of one side (records with a bottom
  // and no owner block).
  struct TAtY {
    bool AnyX = false;  // some float holds at y
    int MaxX = 0;       // the rightmost and leftmost edge of those
    int MinX = 0;
    int NextBottom = 0;  // the highest bottom below y (INT_MAX when none)
  };
  // What lets a question about one y skip the floats that ended above it: every record is
  // kept, so that the indices handed out stay valid, and a page of thousands of floats would
  // otherwise be searched whole for every line. Floats that do not fit beside each other
  // still stand side by side at one y (they overflow the span), so the answer for the last y
  // asked is kept too and only the records added since are looked at when it is asked again.
  struct TEdgeIndex {
    std::vector<int> Reach;         // Reach[i]: the lowest bottom among the floats 0..i
    std::vector<int> FloatBottom;   // FloatBottom[i]: the same among every record of no block 0..i
    std::vector<std::size_t> Open;  // the other records (the edges of blocks and cells)
    std::size_t Synced = 0;         // records indexed so far
    bool Known = false;             // Last holds the answer for LastY over records 0..LastCount-1
    int LastY = 0;
    std::size_t LastCount = 0;
    TAtY Last;
  };
  static bool IsFloat(const IndentRec& r) { return r.ID == nullptr && r.YB < IndentRecBottom; }
  static void Sync(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index);
  static const TAtY& FloatsAt(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index, int y);
  static int LowestOfNoBlock(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index);
  static void Forget(TEdgeIndex& index, std::size_t from);
  static void Removed(TEdgeIndex& index, std::size_t i, bool wasFloat);
  // Made on the first question; Compact frees it.
  struct TEdgeIndexes {
    TEdgeIndex Left, Right;
  };
  mutable std::unique_ptr<TEdgeIndexes> FIndex;
  TEdgeIndex& LeftIndex() const;
  TEdgeIndex& RightIndex() const;
};

class IndentManager : public IndentManagerBasic {
 public:
  // Enters a floating image or panel at y; its indent is set. Non-floating boxes are ignored.
  void Update(int y, TFloatingBox& box);
  // Enters a floated block at y: a left float's right edge at iw (in layout coordinates), a
  // right float iw wide against the right side.
  void UpdateBlock(int y, int iw, int ih, AlignmentType align);
};

}  // namespace engine
