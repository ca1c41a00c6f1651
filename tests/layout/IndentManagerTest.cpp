#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "layout/IndentManager.h"

namespace engine {
namespace {

using enum AlignmentType;

// Stand-ins for two blocks: only their addresses matter.
const TBlock* const BlockA = reinterpret_cast<const TBlock*>(0x10);
const TBlock* const BlockB = reinterpret_cast<const TBlock*>(0x20);

struct TBox : TFloatingBox {
  int W = 0, H = 0, HL = 0, HR = 0, VT = 0, VB = 0;
  AlignmentType Align = ALeft;
  int Indent = -1;
  TBox(int w, int h, AlignmentType a, int hs = 0, int vs = 0) : W(w), H(h), HL(hs), HR(hs), VT(vs), VB(vs), Align(a) {}
  int FloatWidth() const override { return W; }
  int FloatHeight() const override { return H; }
  int HSpaceLeft() const override { return HL; }
  int HSpaceRight() const override { return HR; }
  int VSpaceTop() const override { return VT; }
  int VSpaceBottom() const override { return VB; }
  AlignmentType FloatAlign() const override { return Align; }
  void SetFloatIndent(int indent) override { Indent = indent; }
};

TEST(IndentManager, WithoutRecordsTheSpanIsTheWholeWidth) {
  IndentManager m;
  m.Reset(30, 500);
  for (int y : {0, 1, 100, 9999999}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(m.LeftIndent(y), 30);
    EXPECT_EQ(m.RightSide(y), 500);
    EXPECT_EQ(m.GetNextWiderY(y), y);
  }
  EXPECT_EQ(m.ImageBottom(), 0);
  int cl = -5, cr = -5;
  m.GetClearY(cl, cr);
  EXPECT_EQ(cl, 0);
  EXPECT_EQ(cr, 0);
}

// Edges of a block apply only while that block is current; float edges apply to every block.
// A record covers its top Y but not its bottom Y.
TEST(IndentManager, EdgesApplyByBlockAndByRange) {
  IndentManager m;
  m.Reset(0, 600);
  m.CurrentID = BlockA;
  m.SetLeftIndent(20, 10);
  m.SetRightIndent(550, 10);
  TBox left(100, 40, ALeft);  // at y 10: record 20 + 100 = 120 over [10, 50)
  m.Update(10, left);
  struct Case { const char* name; const TBlock* current; int y, left, right; };
  const Case cases[] = {
      {"above everything", BlockA, 9, 0, 600},
      {"top of the float", BlockA, 10, 120, 550},
      {"last line of the float", BlockA, 49, 120, 550},
      {"bottom of the float", BlockA, 50, 20, 550},
      {"block edge far down", BlockA, 9999998, 20, 550},
      {"block edge ends", BlockA, 9999999, 0, 600},
      {"other block sees the float", BlockB, 10, 120, 600},
      {"other block below the float", BlockB, 50, 0, 600},
      {"no block sees the float", nullptr, 30, 120, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.CurrentID = c.current;
    EXPECT_EQ(m.LeftIndent(c.y), c.left);
    EXPECT_EQ(m.RightSide(c.y), c.right);
  }
}

TEST(IndentManager, FloatsStackOnTheirSideAndReportTheirIndent) {
  IndentManager m;
  m.Reset(0, 600);
  m.CurrentID = BlockA;
  m.SetLeftIndent(20, 0);
  TBox a(100, 50, ALeft, 5, 2), b(100, 50, ALeft, 5, 2), r(80, 30, ARight, 3, 0), inlineBox(40, 40, AMiddle);
  m.Update(10, a);  // IW 110, IH 54
  m.Update(10, b);
  m.Update(10, r);  // IW 86
  m.Update(10, inlineBox);
  EXPECT_EQ(a.Indent, 25);
  EXPECT_EQ(b.Indent, 135);
  EXPECT_EQ(r.Indent, 600 - 86 + 3);
  EXPECT_EQ(inlineBox.Indent, -1);
  EXPECT_EQ(m.LeftIndent(10), 240);
  EXPECT_EQ(m.LeftIndent(63), 240);
  EXPECT_EQ(m.LeftIndent(64), 20);
  EXPECT_EQ(m.RightSide(39), 514);
  EXPECT_EQ(m.RightSide(40), 600);
  EXPECT_EQ(m.L.size(), 3u);  // the block edge and two floats
  EXPECT_EQ(m.R.size(), 1u);
  EXPECT_EQ(m.ImageBottom(), 64);
}

// Records are relative to the left edge; painting moves the span without moving its floats
// relative to it.
TEST(IndentManager, FloatsKeepTheirPlaceRelativeToTheLeftEdge) {
  for (int lf : {0, 40}) {
    SCOPED_TRACE(lf);
    IndentManager m;
    m.Reset(lf, lf + 600);
    TBox l(100, 20, ALeft, 5), r(100, 20, ARight, 5);
    m.Update(0, l);
    m.Update(0, r);
    EXPECT_EQ(l.Indent, 5);
    EXPECT_EQ(r.Indent, 495);
    EXPECT_EQ(m.LeftIndent(0), lf + 110);
    EXPECT_EQ(m.RightSide(0), lf + 490);
    m.Reset(lf + 7, lf + 607);  // painted 7 pixels further right
    EXPECT_EQ(m.LeftIndent(0), lf + 117);
    EXPECT_EQ(m.RightSide(0), lf + 497);
  }
}

TEST(IndentManager, FloatedBlocksAreFloatRecords) {
  IndentManager m;
  m.Reset(0, 600);
  m.CurrentID = BlockA;
  m.UpdateBlock(5, 200, 50, ALeft);    // right edge at 200
  m.UpdateBlock(5, 150, 40, ARight);   // 150 wide
  m.UpdateBlock(5, 150, 40, ATop);     // not a float: ignored
  ASSERT_EQ(m.L.size(), 1u);
  ASSERT_EQ(m.R.size(), 1u);
  EXPECT_TRUE(m.L[0]->Float);
  EXPECT_EQ(m.L[0]->ID, nullptr);
  m.CurrentID = BlockB;
  EXPECT_EQ(m.LeftIndent(5), 200);
  EXPECT_EQ(m.RightSide(5), 450);
  EXPECT_EQ(m.LeftIndent(55), 0);
  EXPECT_EQ(m.ImageBottom(), 55);
  int cl, cr;
  m.GetClearY(cl, cr);
  EXPECT_EQ(cl, 56);
  EXPECT_EQ(cr, 46);
}

TEST(IndentManager, NextWiderYAndClearY) {
  IndentManager m;
  m.Reset(0, 600);
  m.CurrentID = BlockA;
  m.SetLeftIndent(10, 0);  // a block edge never widens the span
  TBox l1(50, 50, ALeft), l2(50, 80, ALeft), r1(50, 60, ARight);
  m.Update(0, l1);  // [0, 50)
  m.Update(0, l2);  // [0, 80)
  m.Update(0, r1);  // [0, 60)
  struct Case { int y, next; };
  const Case cases[] = {{0, 50}, {49, 50}, {50, 60}, {59, 60}, {60, 80}, {79, 80}, {80, 80}, {500, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(m.GetNextWiderY(c.y), c.next);
  }
  int cl, cr;
  m.GetClearY(cl, cr);
  EXPECT_EQ(cl, 81);
  EXPECT_EQ(cr, 61);

  IndentManager onlyRight;
  onlyRight.Reset(0, 600);
  TBox r(50, 30, ARight);
  onlyRight.Update(10, r);
  EXPECT_EQ(onlyRight.GetNextWiderY(0), 40);
  onlyRight.GetClearY(cl, cr);
  EXPECT_EQ(cl, 0);
  EXPECT_EQ(cr, 41);
}

TEST(IndentManager, BlockEdgesLastUntilFreedAndClearForgetsEverything) {
  IndentManager m;
  m.Reset(0, 600);
  m.CurrentID = BlockA;
  int outer = m.SetLeftIndent(10, 0);
  int inner = m.SetLeftIndent(30, 20);
  int right = m.SetRightIndent(500, 0);
  EXPECT_EQ(m.LeftIndent(9999998), 30);
  m.FreeLeftIndentRec(inner);
  EXPECT_EQ(m.LeftIndent(100), 10);
  m.FreeLeftIndentRec(outer);
  m.FreeLeftIndentRec(outer);  // already gone: ignored
  m.FreeLeftIndentRec(-1);
  EXPECT_EQ(m.LeftIndent(100), 0);
  EXPECT_EQ(m.RightSide(100), 500);
  m.FreeRightIndentRec(right);
  EXPECT_EQ(m.RightSide(100), 600);

  TBox f(20, 20, ALeft);
  m.Update(0, f);
  m.Clear();
  EXPECT_TRUE(m.L.empty());
  EXPECT_TRUE(m.R.empty());
  EXPECT_EQ(m.CurrentID, nullptr);
  m.CurrentID = BlockA;
  m.Reset(5, 100);
  EXPECT_EQ(m.CurrentID, nullptr);
  EXPECT_EQ(m.LeftIndent(0), 5);
}

// Random floats placed as a text section places them: where the float fits beside the
// others; otherwise further down at the next wider place; and when no wider place exists,
// here anyway (a float wider than the whole span). Then, at every Y: the left edge passes
// the right edge only where such a forced float lies; floats that fitted never overlap;
// GetNextWiderY never goes up and the span does not widen before it; the clear Y of each
// side lies below every float of that side.
// The answers for a y come from the records that hold there, whatever came before: the same
// as a search through every record, over a random mix of floats at rising and falling y,
// block edges set and freed (out of order too) and blocks switched.
// Every answer of the manager for y, found by looking at every record.
struct TAnswers {
  int Left = 0, Right = 0, Wider = 0, ClearLeft = 0, ClearRight = 0, ImageBottom = 0;
};
TAnswers SearchEveryRecord(const IndentManager& m, int y) {
  auto applies = [&](const IndentRec& r) { return r.YT <= y && y < r.YB && (r.ID == nullptr || r.ID == m.CurrentID); };
  int lx = 0, rx = 0;
  bool anyL = false, anyR = false;
  for (const auto& r : m.L)
    if (applies(*r) && (!anyL || r->X > lx)) lx = r->X, anyL = true;
  for (const auto& r : m.R)
    if (applies(*r) && (!anyR || r->X < rx)) rx = r->X, anyR = true;
  TAnswers a;
  a.Left = lx + m.LfEdge;
  a.Right = anyR ? rx + m.LfEdge : m.RtEdge;
  auto next = [y](const std::vector<std::unique_ptr<IndentRec>>& list) {
    int best = -1;
    for (const auto& r : list)
      if (r->ID == nullptr && r->YB > y && (best < 0 || r->YB < best)) best = r->YB;
    return best < 0 ? y : best;
  };
  int cl = next(m.L), cr = next(m.R);
  a.Wider = cl == y ? cr : cr == y ? cl : std::min(cl, cr);
  auto lowest = [](const std::vector<std::unique_ptr<IndentRec>>& list) {
    int bottom = -1;
    for (const auto& r : list)
      if (r->ID == nullptr) bottom = std::max(bottom, r->YB);
    return bottom;
  };
  a.ClearLeft = lowest(m.L) + 1;
  a.ClearRight = lowest(m.R) + 1;
  a.ImageBottom = std::max({0, lowest(m.L), lowest(m.R)});
  return a;
}

void ExpectAnswersOfEveryRecord(const IndentManager& m, int y) {
  const TAnswers want = SearchEveryRecord(m, y);
  int cl = 0, cr = 0;
  m.GetClearY(cl, cr);
  ASSERT_EQ(m.LeftIndent(y), want.Left) << y;
  ASSERT_EQ(m.RightSide(y), want.Right) << y;
  ASSERT_EQ(m.GetNextWiderY(y), want.Wider) << y;
  ASSERT_EQ(cl, want.ClearLeft);
  ASSERT_EQ(cr, want.ClearRight);
  ASSERT_EQ(m.ImageBottom(), want.ImageBottom);
}

TEST(IndentManager, AnswersMatchASearchOfEveryRecord) {
  std::mt19937 rng(4242);
  IndentManager m;
  m.Reset(10, 700);
  std::vector<std::pair<int, int>> edges;  // left and right index of the blocks set
  int y = 0;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const int action = static_cast<int>(rng() % 10);
    y = std::max(0, y + static_cast<int>(rng() % 40) - (action == 0 ? 200 : 10));
    if (action <= 4) {
      TBox box(static_cast<int>(5 + rng() % 60), static_cast<int>(1 + rng() % 80), rng() % 2 ? ALeft : ARight);
      m.Update(y, box);
    } else if (action == 5) {
      m.UpdateBlock(y, static_cast<int>(20 + rng() % 50), static_cast<int>(1 + rng() % 60), rng() % 2 ? ALeft : ARight);
    } else if (action == 6) {
      m.CurrentID = rng() % 2 ? BlockA : BlockB;
      edges.emplace_back(m.SetLeftIndent(static_cast<int>(rng() % 50), y), m.SetRightIndent(static_cast<int>(600 + rng() % 50), y));
    } else if (action == 7 && !edges.empty()) {
      // Usually the last block's edges, sometimes an index that has gone stale.
      auto [li, ri] = rng() % 4 ? edges.back() : std::pair<int, int>(static_cast<int>(rng() % (m.L.size() + 2)), 0);
      edges.pop_back();
      m.FreeRightIndentRec(ri);
      m.FreeLeftIndentRec(li);
    } else if (action == 8 && rng() % 50 == 0) {
      m.Clear();
      edges.clear();
    }
    for (int probe : {y, y / 2, y + 15, static_cast<int>(rng() % 4000)}) {
      ExpectAnswersOfEveryRecord(m, probe);
      if (HasFatalFailure()) return;
    }
  }
}

// Floats too wide to stand beside each other still stand at the same y, one after the other
// (a row of floated blocks overflowing the span): the answer for that y is asked again after
// each float, with the block edges of each float set and freed between, floats set below and
// above, and sometimes a float freed by a stale index. Each answer is that of a full search.
TEST(IndentManager, RepeatedQuestionsAboutOneYMatchASearchOfEveryRecord) {
  std::mt19937 rng(77);
  IndentManager m;
  m.Reset(10, 300);
  m.CurrentID = BlockA;
  const int body = m.SetLeftIndent(0, 0);
  m.SetRightIndent(290, 0);
  int y = 5;
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(step);
    if (rng() % 100 == 0) y += static_cast<int>(rng() % 30);  // the row moves on, seldom
    const int probe = rng() % 8 ? y : static_cast<int>(rng() % 400);
    ExpectAnswersOfEveryRecord(m, probe);
    if (HasFatalFailure()) return;
    // A floated block at the probed y: its own edges while its content is laid out, then the
    // float itself.
    const auto saved = m.CurrentID;
    m.CurrentID = BlockB;
    const int left = m.SetLeftIndent(m.LeftIndent(probe), probe);
    const int right = m.SetRightIndent(m.RightSide(probe), probe);
    ExpectAnswersOfEveryRecord(m, probe);
    if (HasFatalFailure()) return;
    m.FreeRightIndentRec(right);
    m.FreeLeftIndentRec(left);
    m.CurrentID = saved;
    const int action = static_cast<int>(rng() % 10);
    if (action < 6) m.UpdateBlock(probe, m.LeftIndent(probe) + 10 + static_cast<int>(rng() % 20), 10, ALeft);
    else if (action < 9) m.UpdateBlock(probe, 10, static_cast<int>(1 + rng() % 20), ARight);
    else m.FreeLeftIndentRec(static_cast<int>(rng() % (m.L.size() + 1)));  // may take a float
  }
  m.FreeLeftIndentRec(body);
  ExpectAnswersOfEveryRecord(m, y);
}

TEST(IndentManager, RandomFloatsKeepTheInvariants) {
  std::mt19937 rng(20261215);
  auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct TPlaced { int left, top, right, bottom; bool forced; AlignmentType side; };
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    IndentManager m;
    int width = uniform(100, 800);
    m.Reset(0, width);
    m.CurrentID = BlockA;
    int baseLeft = 0, baseRight = width;
    if (uniform(0, 1)) {
      baseLeft = uniform(0, 30);
      baseRight = width - uniform(0, 30);
      m.SetLeftIndent(baseLeft, 0);
      m.SetRightIndent(baseRight, 0);
    }
    std::vector<TPlaced> placed;
    int y = 0;
    int floats = uniform(1, 25);
    for (int i = 0; i < floats; ++i) {
      y += uniform(0, 40);
      TBox box(uniform(1, width + 50), uniform(1, 120), uniform(0, 1) ? ALeft : ARight, uniform(0, 6), uniform(0, 4));
      int iw = box.W + box.HL + box.HR;
      bool forced = false;
      for (;;) {
        if (m.LeftIndent(y) + iw <= m.RightSide(y)) break;
        int next = m.GetNextWiderY(y);
        ASSERT_GE(next, y);
        if (next == y) {
          forced = true;
          break;
        }
        y = next;
      }
      m.Update(y, box);
      int left = m.LfEdge + box.Indent - box.HL;
      placed.push_back({left, y, left + iw, y + box.H + box.VT + box.VB, forced, box.Align});
    }

    int bottom = m.ImageBottom();
    for (const auto& p : placed) ASSERT_LE(p.bottom, bottom);
    for (std::size_t i = 0; i < placed.size(); ++i)
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        const auto &a = placed[i], &b = placed[j];
        if (a.forced || b.forced) continue;
        bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        ASSERT_FALSE(overlap) << "floats " << i << " and " << j;
      }
    auto span = [&m](int yy) { return m.RightSide(yy) - m.LeftIndent(yy); };
    int cl, cr;
    m.GetClearY(cl, cr);
    for (int yy = 0; yy <= bottom + 2; ++yy) {
      bool forcedHere = false;
      for (const auto& p : placed) forcedHere |= p.forced && p.top <= yy && yy < p.bottom;
      if (!forcedHere) {
        ASSERT_LE(m.LeftIndent(yy), m.RightSide(yy)) << "y " << yy;
      }
      int next = m.GetNextWiderY(yy);
      ASSERT_GE(next, yy);
      int limit = next == yy ? bottom + 2 : next - 1;
      for (int between = yy + 1; between <= limit; between += 7) ASSERT_LE(span(between), span(yy)) << yy << " " << between;
      if (yy >= cl) {
        ASSERT_EQ(m.LeftIndent(yy), baseLeft) << "left side not clear at " << yy;
      }
      if (yy >= cr) {
        ASSERT_EQ(m.RightSide(yy), baseRight) << "right side not clear at " << yy;
      }
    }
    for (const auto& p : placed) ASSERT_GT(p.side == ALeft ? cl : cr, p.bottom - 1);
  }
}

}  // namespace
}  // namespace engine
