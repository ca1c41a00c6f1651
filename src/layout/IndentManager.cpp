/*
 * Keeps the left and right edges of one content list and answers the free horizontal span at a
 * given y. Edges come in two kinds. SetLeftIndent and SetRightIndent enter edges owned by the
 * current block, in force until freed; Update and UpdateBlock enter ownerless floats with a
 * bottom. LeftIndent, RightSide, GetClearY, ImageBottom and GetNextWiderY read them through a
 * per-side TEdgeIndex, made on demand, which Sync extends over records appended since the last
 * question. The lists may therefore only grow at the end or shrink through FreeLeftIndentRec and
 * FreeRightIndentRec, which call Removed to cut the index back first.
 */
#include "layout/IndentManager.h"

#include <algorithm>
#include <limits>

namespace engine {

// Forget from 0 also drops the cached answer for the last y, so nothing indexed before the clear
// survives.
void IndentManagerBasic::Clear() {
  L.clear();
  R.clear();
  if (FIndex) {
    Forget(FIndex->Left, 0);
    Forget(FIndex->Right, 0);
  }
  CurrentID = nullptr;
}

// Does nothing while any edge remains; swapping with fresh vectors gives back the capacity that
// clear() keeps.
void IndentManagerBasic::Compact() {
  if (!L.empty() || !R.empty()) return;
  decltype(L)().swap(L);
  decltype(R)().swap(R);
  FIndex.reset();
}

// The index is made on the first question, and const callers may create it through the mutable
// pointer.
IndentManagerBasic::TEdgeIndex& IndentManagerBasic::LeftIndex() const {
  if (!FIndex) FIndex = std::make_unique<TEdgeIndexes>();
  return FIndex->Left;
}

IndentManagerBasic::TEdgeIndex& IndentManagerBasic::RightIndex() const {
  if (!FIndex) FIndex = std::make_unique<TEdgeIndexes>();
  return FIndex->Right;
}

// Truncates the index so that the next Sync indexes records from `from` on again; from 0 also
// invalidates the cached answer, while a larger from leaves that to Removed.
void IndentManagerBasic::Forget(TEdgeIndex& index, std::size_t from) {
  if (from == 0) index.Known = false;
  if (index.Synced <= from) return;
  index.Synced = from;
  index.Reach.resize(from);
  index.FloatBottom.resize(from);
  std::erase_if(index.Open, [from](std::size_t i) { return i >= from; });
}

void IndentManagerBasic::Sync(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index) {
  // Lists shorter than what was indexed or cached were changed outside these operations, so the
  // whole index is rebuilt.
  if (index.Synced > list.size() || index.LastCount > list.size()) {
    Forget(index, 0);
    index.Known = false;
  }
  // Reach and FloatBottom are running maxima, so Reach never decreases and upper_bound can search
  // it; floats with bottoms 50, 30, 80 give Reach 50, 50, 80.
  constexpr int None = std::numeric_limits<int>::min();
  for (std::size_t i = index.Synced; i < list.size(); ++i) {
    const IndentRec& r = *list[i];
    int reach = i > 0 ? index.Reach[i - 1] : None;
    int bottom = i > 0 ? index.FloatBottom[i - 1] : None;
    // Only floats raise Reach; block edges, and edges set with no current owner, go to Open and
    // are scanned one by one.
    if (IsFloat(r)) reach = std::max(reach, r.YB);
    else index.Open.push_back(i);
    // FloatBottom counts every ownerless record, floats and ownerless edges alike.
    if (r.ID == nullptr) bottom = std::max(bottom, r.YB);
    index.Reach.push_back(reach);
    index.FloatBottom.push_back(bottom);
  }
  index.Synced = list.size();
}

const IndentManagerBasic::TAtY& IndentManagerBasic::FloatsAt(const std::vector<std::unique_ptr<IndentRec>>& list,
                                                              TEdgeIndex& index, int y) {
  Sync(list, index);
  std::size_t from = index.LastCount;
  // With Reach 50, 50, 80 and y 60 the search starts at record 2, since records 0 and 1 ended at
  // or above 60.
  if (!index.Known || index.LastY != y) {
    // Floats before the first whose reach passes y all ended at or above it.
    from = static_cast<std::size_t>(std::upper_bound(index.Reach.begin(), index.Reach.end(), y) - index.Reach.begin());
    index.Last = TAtY{};
    index.Last.NextBottom = std::numeric_limits<int>::max();
  }
  TAtY& at = index.Last;
  // On a cache hit only records added since LastCount are scanned and merged into the kept answer;
  // NextBottom also takes floats that start below y.
  for (std::size_t i = from; i < list.size(); ++i) {
    const IndentRec& r = *list[i];
    if (!IsFloat(r) || r.YB <= y) continue;
    at.NextBottom = std::min(at.NextBottom, r.YB);
    if (r.YT > y) continue;
    at.MaxX = at.AnyX ? std::max(at.MaxX, r.X) : r.X;
    at.MinX = at.AnyX ? std::min(at.MinX, r.X) : r.X;
    at.AnyX = true;
  }
  index.Known = true;
  index.LastY = y;
  index.LastCount = list.size();
  // The reference points into the index and stays valid until the next question on this side.
  return at;
}

int IndentManagerBasic::LowestOfNoBlock(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index) {
  Sync(list, index);
  // INT_MIN with no records, which ImageBottom and GetClearY turn into 0.
  return index.FloatBottom.empty() ? std::numeric_limits<int>::min() : index.FloatBottom.back();
}

void IndentManagerBasic::Reset(int left, int right) {
  LfEdge = left;
  RtEdge = right;
  CurrentID = nullptr;
}

bool IndentManagerBasic::Applies(const IndentRec& r, int y) const {
  // An ownerless edge applies under every owner, an owned one only while its block is current; the
  // bottom is exclusive.
  return r.YT <= y && y < r.YB && (r.ID == nullptr || r.ID == CurrentID);
}

// Takes the rightmost of the floats holding at y and the applying edges in Open; with none the
// answer is LfEdge itself.
int IndentManagerBasic::LeftIndent(int y) const {
  const TAtY& floats = FloatsAt(L, LeftIndex(), y);
  bool any = floats.AnyX;
  int x = any ? floats.MaxX : 0;
  for (std::size_t i : LeftIndex().Open) {
    const IndentRec& r = *L[i];
    if (Applies(r, y) && (!any || r.X > x)) {
      x = r.X;
      any = true;
    }
  }
  return x + LfEdge;
}

int IndentManagerBasic::RightSide(int y) const {
  const TAtY& floats = FloatsAt(R, RightIndex(), y);
  bool any = floats.AnyX;
  int x = any ? floats.MinX : 0;
  for (std::size_t i : RightIndex().Open) {
    const IndentRec& r = *R[i];
    if (Applies(r, y) && (!any || r.X < x)) {
      x = r.X;
      any = true;
    }
  }
  // With no edge at y the answer is RtEdge as it stands, not offset by LfEdge.
  return any ? x + LfEdge : RtEdge;
}

int IndentManagerBasic::ImageBottom() const {
  return std::max({0, LowestOfNoBlock(L, LeftIndex()), LowestOfNoBlock(R, RightIndex())});
}

void IndentManagerBasic::GetClearY(int& cl, int& cr) const {
  // One below the lowest bottom, 0 for a side with nothing: a left bottom of 80 gives cl 81.
  cl = std::max(-1, LowestOfNoBlock(L, LeftIndex())) + 1;
  cr = std::max(-1, LowestOfNoBlock(R, RightIndex())) + 1;
}

int IndentManagerBasic::GetNextWiderY(int y) const {
  // A float ending below y is where the span on its side can widen; edges of blocks stay
  // until freed, so only floats count.
  auto nextBottom = [y](const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index) {
    int best = FloatsAt(list, index, y).NextBottom;
    for (std::size_t i : index.Open) {
      const IndentRec& r = *list[i];
      if (r.ID == nullptr && r.YB > y) best = std::min(best, r.YB);
    }
    return best == std::numeric_limits<int>::max() ? y : best;
  };
  int cl = nextBottom(L, LeftIndex());
  int cr = nextBottom(R, RightIndex());
  // A side that never widens gives way to the other; when neither widens the answer is y.
  if (cl == y) return cr;
  if (cr == y) return cl;
  return std::min(cl, cr);
}

int IndentManagerBasic::SetLeftIndent(int x, int y) {
  // The record takes the current owner, so Applies ignores it while another block is current; the
  // returned index is what the caller frees.
  L.push_back(std::make_unique<IndentRec>(IndentRec{x, y, IndentRecBottom, CurrentID, false}));
  return static_cast<int>(L.size()) - 1;
}

int IndentManagerBasic::SetRightIndent(int x, int y) {
  R.push_back(std::make_unique<IndentRec>(IndentRec{x, y, IndentRecBottom, CurrentID, false}));
  return static_cast<int>(R.size()) - 1;
}

// The record at i goes. The answer kept for the last y stays good when it was not a float (the
// edge of a block, the usual case): it held only floats.
void IndentManagerBasic::Removed(TEdgeIndex& index, std::size_t i, bool wasFloat) {
  // Records at or past LastCount were not in the cached answer, so removing one leaves it
  // untouched.
  if (index.Known && i < index.LastCount) {
    if (wasFloat) index.Known = false;
    else --index.LastCount;
  }
  Forget(index, i);
}

// NB: freeing removes the record, so later indices move down by one; blocks free their edges
// in the reverse order of setting them. An index that is no longer there is ignored.
void IndentManagerBasic::FreeLeftIndentRec(int i) {
  if (i < 0 || i >= static_cast<int>(L.size())) return;
  // IsFloat reads the record, so the index is told before the erase.
  Removed(LeftIndex(), static_cast<std::size_t>(i), IsFloat(*L[i]));
  L.erase(L.begin() + i);
}

void IndentManagerBasic::FreeRightIndentRec(int i) {
  if (i < 0 || i >= static_cast<int>(R.size())) return;
  Removed(RightIndex(), static_cast<std::size_t>(i), IsFloat(*R[i]));
  R.erase(R.begin() + i);
}

void IndentManager::Update(int y, TFloatingBox& box) {
  // Width and height include the box's spacing on both sides.
  int iw = box.FloatWidth() + box.HSpaceLeft() + box.HSpaceRight();
  int ih = box.FloatHeight() + box.VSpaceTop() + box.VSpaceBottom();
  switch (box.FloatAlign()) {
    case AlignmentType::ALeft: {
      int left = LeftIndent(y) - LfEdge;
      // Example: LfEdge 0, LeftIndent 10, width 40 and spacing 5 on each side give iw 50, a record
      // edge at 60 and a box indent of 15.
      L.push_back(std::make_unique<IndentRec>(IndentRec{left + iw, y, y + ih, nullptr, false}));
      box.SetFloatIndent(left + box.HSpaceLeft());
      break;
    }
    case AlignmentType::ARight: {
      // Records are relative to LfEdge, as RightSide's answer is not.
      int x = RightSide(y) - LfEdge - iw;
      // The record's X is the float's left edge, which becomes the right side of the span beside
      // it.
      R.push_back(std::make_unique<IndentRec>(IndentRec{x, y, y + ih, nullptr, false}));
      box.SetFloatIndent(x + box.HSpaceLeft());
      break;
    }
    default: break;
  }
}

void IndentManager::UpdateBlock(int y, int iw, int ih, AlignmentType align) {
  // Floated blocks are entered as ownerless floats with a bottom; other alignments enter nothing.
  if (align == AlignmentType::ALeft)
    L.push_back(std::make_unique<IndentRec>(IndentRec{iw - LfEdge, y, y + ih, nullptr, true}));
  else if (align == AlignmentType::ARight)
    R.push_back(std::make_unique<IndentRec>(IndentRec{RightSide(y) - LfEdge - iw, y, y + ih, nullptr, true}));
}

}  // namespace engine
