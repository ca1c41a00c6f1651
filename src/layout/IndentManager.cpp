#include "layout/IndentManager.h"

#include <algorithm>
#include <limits>

namespace engine {

void IndentManagerBasic::Clear() {
  L.clear();
  R.clear();
  Forget(FLeftIndex, 0);
  Forget(FRightIndex, 0);
  CurrentID = nullptr;
}

void IndentManagerBasic::Forget(TEdgeIndex& index, std::size_t from) {
  if (index.Synced <= from) return;
  index.Synced = from;
  index.Reach.resize(from);
  std::erase_if(index.Open, [from](std::size_t i) { return i >= from; });
}

template <class Fn>
void IndentManagerBasic::ForEachBelow(const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index, int y,
                                      Fn&& fn) const {
  if (index.Synced > list.size()) Forget(index, 0);
  for (std::size_t i = index.Synced; i < list.size(); ++i) {
    const IndentRec& r = *list[i];
    int reach = i > 0 ? index.Reach[i - 1] : std::numeric_limits<int>::min();
    if (r.YB >= IndentRecBottom) index.Open.push_back(i);
    else reach = std::max(reach, r.YB);
    index.Reach.push_back(reach);
  }
  index.Synced = list.size();
  for (std::size_t i : index.Open) fn(*list[i]);
  // Records before the first whose reach passes y all ended at or above it.
  auto first = std::upper_bound(index.Reach.begin(), index.Reach.end(), y);
  for (auto i = static_cast<std::size_t>(first - index.Reach.begin()); i < list.size(); ++i) fn(*list[i]);
}

void IndentManagerBasic::Reset(int left, int right) {
  LfEdge = left;
  RtEdge = right;
  CurrentID = nullptr;
}

bool IndentManagerBasic::Applies(const IndentRec& r, int y) const {
  return r.YT <= y && y < r.YB && (r.ID == nullptr || r.ID == CurrentID);
}

int IndentManagerBasic::LeftIndent(int y) const {
  int x = 0;
  bool any = false;
  ForEachBelow(L, FLeftIndex, y, [&](const IndentRec& r) {
    if (Applies(r, y) && (!any || r.X > x)) {
      x = r.X;
      any = true;
    }
  });
  return x + LfEdge;
}

int IndentManagerBasic::RightSide(int y) const {
  bool any = false;
  int x = 0;
  ForEachBelow(R, FRightIndex, y, [&](const IndentRec& r) {
    if (Applies(r, y) && (!any || r.X < x)) {
      x = r.X;
      any = true;
    }
  });
  return any ? x + LfEdge : RtEdge;
}

int IndentManagerBasic::ImageBottom() const {
  int bottom = 0;
  for (const auto* list : {&L, &R})
    for (const auto& r : *list)
      if (r->ID == nullptr) bottom = std::max(bottom, r->YB);
  return bottom;
}

void IndentManagerBasic::GetClearY(int& cl, int& cr) const {
  auto lowest = [](const std::vector<std::unique_ptr<IndentRec>>& list) {
    int bottom = -1;
    for (const auto& r : list)
      if (r->ID == nullptr) bottom = std::max(bottom, r->YB);
    return bottom + 1;
  };
  cl = lowest(L);
  cr = lowest(R);
}

int IndentManagerBasic::GetNextWiderY(int y) const {
  // A float ending below y is where the span on its side can widen; edges of blocks stay
  // until freed, so only floats count.
  auto nextBottom = [this, y](const std::vector<std::unique_ptr<IndentRec>>& list, TEdgeIndex& index) {
    int best = std::numeric_limits<int>::max();
    ForEachBelow(list, index, y, [&](const IndentRec& r) {
      if (r.ID == nullptr && r.YB > y) best = std::min(best, r.YB);
    });
    return best == std::numeric_limits<int>::max() ? y : best;
  };
  int cl = nextBottom(L, FLeftIndex);
  int cr = nextBottom(R, FRightIndex);
  if (cl == y) return cr;
  if (cr == y) return cl;
  return std::min(cl, cr);
}

int IndentManagerBasic::SetLeftIndent(int x, int y) {
  L.push_back(std::make_unique<IndentRec>(IndentRec{x, y, IndentRecBottom, CurrentID, false}));
  return static_cast<int>(L.size()) - 1;
}

int IndentManagerBasic::SetRightIndent(int x, int y) {
  R.push_back(std::make_unique<IndentRec>(IndentRec{x, y, IndentRecBottom, CurrentID, false}));
  return static_cast<int>(R.size()) - 1;
}

// NB: freeing removes the record, so later indices move down by one; blocks free their edges
// in the reverse order of setting them. An index that is no longer there is ignored.
void IndentManagerBasic::FreeLeftIndentRec(int i) {
  if (i < 0 || i >= static_cast<int>(L.size())) return;
  L.erase(L.begin() + i);
  Forget(FLeftIndex, static_cast<std::size_t>(i));
}

void IndentManagerBasic::FreeRightIndentRec(int i) {
  if (i < 0 || i >= static_cast<int>(R.size())) return;
  R.erase(R.begin() + i);
  Forget(FRightIndex, static_cast<std::size_t>(i));
}

void IndentManager::Update(int y, TFloatingBox& box) {
  int iw = box.FloatWidth() + box.HSpaceLeft() + box.HSpaceRight();
  int ih = box.FloatHeight() + box.VSpaceTop() + box.VSpaceBottom();
  switch (box.FloatAlign()) {
    case AlignmentType::ALeft: {
      int left = LeftIndent(y) - LfEdge;
      L.push_back(std::make_unique<IndentRec>(IndentRec{left + iw, y, y + ih, nullptr, false}));
      box.SetFloatIndent(left + box.HSpaceLeft());
      break;
    }
    case AlignmentType::ARight: {
      // Records are relative to LfEdge, as RightSide's answer is not.
      int x = RightSide(y) - LfEdge - iw;
      R.push_back(std::make_unique<IndentRec>(IndentRec{x, y, y + ih, nullptr, false}));
      box.SetFloatIndent(x + box.HSpaceLeft());
      break;
    }
    default: break;
  }
}

void IndentManager::UpdateBlock(int y, int iw, int ih, AlignmentType align) {
  if (align == AlignmentType::ALeft)
    L.push_back(std::make_unique<IndentRec>(IndentRec{iw - LfEdge, y, y + ih, nullptr, true}));
  else if (align == AlignmentType::ARight)
    R.push_back(std::make_unique<IndentRec>(IndentRec{RightSide(y) - LfEdge - iw, y, y + ih, nullptr, true}));
}

}  // namespace engine
