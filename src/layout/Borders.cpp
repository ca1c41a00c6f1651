// Box borders in every style of the property model, and the 3-D frames of tables and controls.

#include "layout/Borders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "layout/TSectionList.h"
#include "platform/Canvas.h"

namespace engine {

namespace {

using enum BorderStyleType;

// The classic desktop scheme, indexed by system colour number, as RRGGBB.
constexpr std::uint32_t kSystemColors[] = {
    0xD4D0C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8, 0x808080, 0x808080,
    0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000, 0xFFFFE1,
};

constexpr int kClipTop = -200, kClipBottom = 5000;

// The quadrilateral of one side between the outer and the inner rectangle, corners mitred.
std::array<TPoint, 4> SideQuad(const TRect& O, const TRect& I, int side) {
  switch (side) {
    case bsLeft: return {{{O.Left, O.Top}, {I.Left, I.Top}, {I.Left, I.Bottom}, {O.Left, O.Bottom}}};
    case bsTop: return {{{O.Left, O.Top}, {O.Right, O.Top}, {I.Right, I.Top}, {I.Left, I.Top}}};
    case bsRight: return {{{O.Right, O.Top}, {O.Right, O.Bottom}, {I.Right, I.Bottom}, {I.Right, I.Top}}};
    default: return {{{O.Left, O.Bottom}, {I.Left, I.Bottom}, {I.Right, I.Bottom}, {O.Right, O.Bottom}}};
  }
}

void FillQuad(TCanvas& Canvas, const std::array<TPoint, 4>& q, TColor c) {
  if (c == clNone) return;
  Canvas.SetPen(TPen{c, 1, TPenStyle::psClear});
  Canvas.SetBrush(TBrush{c, TBrushStyle::bsSolid});
  Canvas.Polygon(q);
}

// O shrunk by the four widths w (left, top, right, bottom).
TRect Shrink(const TRect& O, const std::array<int, 4>& w) {
  return TRect{O.Left + w[bsLeft], O.Top + w[bsTop], O.Right - w[bsRight], O.Bottom - w[bsBottom]};
}

bool TopOrLeft(int side) { return side == bsLeft || side == bsTop; }

// The colour of a side, or of its outer or inner half for grooves and ridges.
TColor SideColor(BorderStyleType s, int side, TColor c, bool outerHalf) {
  switch (s) {
    case bssInset: return TopOrLeft(side) ? DarkerColor(c) : c;
    case bssOutset: return TopOrLeft(side) ? c : DarkerColor(c);
    case bssGroove: return TopOrLeft(side) == outerHalf ? DarkerColor(c) : c;
    case bssRidge: return TopOrLeft(side) == outerHalf ? c : DarkerColor(c);
    default: return c;
  }
}

// A side one pixel wide: a line along the outer edge.
void SideLine(TCanvas& Canvas, const TRect& O, int side, TColor c, BorderStyleType s) {
  if (c == clNone) return;
  TPenStyle ps = s == bssDashed ? TPenStyle::psDash : s == bssDotted ? TPenStyle::psDot : TPenStyle::psSolid;
  Canvas.SetPen(TPen{c, 1, ps});
  switch (side) {
    case bsLeft: Canvas.MoveTo(O.Left, O.Top); Canvas.LineTo(O.Left, O.Bottom); break;
    case bsTop: Canvas.MoveTo(O.Left, O.Top); Canvas.LineTo(O.Right, O.Top); break;
    case bsRight: Canvas.MoveTo(O.Right - 1, O.Top); Canvas.LineTo(O.Right - 1, O.Bottom); break;
    default: Canvas.MoveTo(O.Left, O.Bottom - 1); Canvas.LineTo(O.Right, O.Bottom - 1); break;
  }
}

// Solid, inset, outset, groove, ridge and double sides: filled quadrilaterals.
void FilledSide(TCanvas& Canvas, const TRect& O, const TRect& I, const std::array<int, 4>& w, int side, TColor c,
                BorderStyleType s) {
  switch (s) {
    case bssGroove:
    case bssRidge: {
      // Split at the middle line: the outer half gets width div 2.
      std::array<int, 4> half{};
      for (int k = 0; k < 4; ++k) half[k] = w[k] / 2;
      TRect M = Shrink(O, half);
      FillQuad(Canvas, SideQuad(O, M, side), SideColor(s, side, c, true));
      FillQuad(Canvas, SideQuad(M, I, side), SideColor(s, side, c, false));
      break;
    }
    case bssDouble: {
      // Outer and inner thirds; a remainder of 2 widens both, a remainder of 1 the gap.
      std::array<int, 4> third{};
      for (int k = 0; k < 4; ++k) third[k] = w[k] / 3 + (w[k] % 3 == 2 ? 1 : 0);
      TRect outerIn = Shrink(O, third);
      TRect innerOut = Shrink(I, {-third[0], -third[1], -third[2], -third[3]});
      FillQuad(Canvas, SideQuad(O, outerIn, side), c);
      FillQuad(Canvas, SideQuad(innerOut, I, side), c);
      break;
    }
    default: FillQuad(Canvas, SideQuad(O, I, side), SideColor(s, side, c, true)); break;
  }
}

// One run of adjacent dashed or dotted sides of the same colour and width, clockwise.
struct TStrokeRun {
  std::vector<TPoint> Points;
  bool Closed = false;
};

// Round dots of diameter w along the run, one at each corner and the rest evenly between.
void DrawDots(TCanvas& Canvas, const TStrokeRun& run, int w, TColor c) {
  Canvas.SetPen(TPen{c, 1, TPenStyle::psClear});
  Canvas.SetBrush(TBrush{c, TBrushStyle::bsSolid});
  auto dot = [&](int x, int y) {
    int l = x - (w - 1) / 2, t = y - (w - 1) / 2;
    Canvas.Ellipse(TRect{l, t, l + w, t + w});
  };
  std::size_t segments = run.Points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    TPoint a = run.Points[i], b = run.Points[i + 1];
    int len = std::abs(b.X - a.X) + std::abs(b.Y - a.Y);
    int gaps = std::max(1, (len + w) / (2 * w));
    int first = i == 0 ? 0 : 1;                               // the corner dot is drawn once
    int last = run.Closed && i + 1 == segments ? gaps - 1 : gaps;  // a closed run ends where it began
    for (int t = first; t <= last; ++t)
      dot(a.X + (b.X - a.X) * t / gaps, a.Y + (b.Y - a.Y) * t / gaps);
  }
}

void StrokeRun(TCanvas& Canvas, const TStrokeRun& run, int w, TColor c, BorderStyleType s) {
  if (c == clNone || run.Points.size() < 2) return;
  if (s == bssDotted && w > 1) {
    DrawDots(Canvas, run, w, c);
    return;
  }
  Canvas.SetPen(TPen{c, w, s == bssDotted ? TPenStyle::psDot : TPenStyle::psDash});
  if (run.Closed) {
    Canvas.SetBrush(TBrush{c, TBrushStyle::bsClear});
    Canvas.Polygon(std::span<const TPoint>(run.Points.data(), run.Points.size() - 1));
  } else {
    Canvas.Polyline(run.Points);
  }
}

// Dashed and dotted sides stroke the middle line; adjacent sides that look the same are
// stroked as one path, so that the pattern runs round the corner.
void StrokedSides(TCanvas& Canvas, const TRect& O, const std::array<int, 4>& w, const TColor (&C)[4],
                  const BorderStyleType (&S)[4]) {
  int xl = O.Left + (w[bsLeft] - 1) / 2, yt = O.Top + (w[bsTop] - 1) / 2;
  int xr = O.Right - 1 - (w[bsRight] - 1) / 2, yb = O.Bottom - 1 - (w[bsBottom] - 1) / 2;
  // Clockwise from the top: each side runs from corner[k] to corner[k + 1].
  constexpr int order[4] = {bsTop, bsRight, bsBottom, bsLeft};
  const TPoint corner[5] = {{xl, yt}, {xr, yt}, {xr, yb}, {xl, yb}, {xl, yt}};
  auto stroked = [&](int k) {
    int side = order[k];
    return (S[side] == bssDashed || S[side] == bssDotted) && w[side] > 0;
  };
  auto same = [&](int k1, int k2) {
    int a = order[k1], b = order[k2];
    return stroked(k1) && stroked(k2) && S[a] == S[b] && C[a] == C[b] && w[a] == w[b];
  };
  if (same(0, 1) && same(1, 2) && same(2, 3)) {
    TStrokeRun run{{corner[0], corner[1], corner[2], corner[3], corner[4]}, true};
    StrokeRun(Canvas, run, w[bsTop], C[bsTop], S[bsTop]);
    return;
  }
  // Start where a run begins: a stroked side whose predecessor does not continue it.
  int start = 0;
  while (start < 4 && same((start + 3) % 4, start)) ++start;
  for (int n = 0; n < 4;) {
    int k = (start + n) % 4;
    if (!stroked(k)) {
      ++n;
      continue;
    }
    TStrokeRun run;
    run.Points.push_back(corner[k]);
    int j = k;
    do {
      run.Points.push_back(corner[j + 1]);
      ++n;
      j = (j + 1) % 4;
    } while (n < 4 && same((j + 3) % 4, j));
    int side = order[k];
    StrokeRun(Canvas, run, w[side], C[side], S[side]);
  }
}

}  // namespace

TColor ResolveSystemColor(TColor C) {
  if (!IsSystemColor(C)) return C;
  unsigned n = C & 0xFFFFFF;
  std::uint32_t rgb = n < std::size(kSystemColors) ? kSystemColors[n] : 0x000000;
  return RGB(rgb >> 16, rgb >> 8, rgb);
}

TColor DarkerColor(TColor C) {
  if (C == clNone) return C;
  C = ResolveSystemColor(C);
  auto dim = [](unsigned v) { return static_cast<unsigned>(std::lround(v * 0.75)); };
  return (C & 0xFF000000) | RGB(dim(GetRValue(C)), dim(GetGValue(C)), dim(GetBValue(C)));
}

bool WhiteBackground(const TSectionList& Document) {
  TColor b = Document.Background;
  if (b == clWindow) return ResolveSystemColor(clWindow) == clWhite;
  return (b & 0xFFFFFF) == 0xFFFFFF;
}

void DrawBorder(TCanvas& Canvas, TRect ORect, TRect IRect, const TColor (&C)[4], const BorderStyleType (&S)[4],
                TColor BGround, [[maybe_unused]] bool Print) {
  // NB: tall boxes are painted in canvas coordinates far outside the device; shapes that
  // large are cut to a band around it.
  for (TRect* r : {&ORect, &IRect}) {
    r->Top = std::clamp(r->Top, kClipTop, kClipBottom);
    r->Bottom = std::clamp(r->Bottom, kClipTop, kClipBottom);
  }
  // NB: an inner rectangle that sticks out of the outer one gives that side no width.
  std::array<int, 4> w{std::max(0, IRect.Left - ORect.Left), std::max(0, IRect.Top - ORect.Top),
                       std::max(0, ORect.Right - IRect.Right), std::max(0, ORect.Bottom - IRect.Bottom)};
  IRect = Shrink(ORect, w);
  if (BGround != clNone) {
    Canvas.FillRect(TRect{ORect.Left, ORect.Top, ORect.Right, IRect.Top}, BGround);
    Canvas.FillRect(TRect{ORect.Left, IRect.Bottom, ORect.Right, ORect.Bottom}, BGround);
    Canvas.FillRect(TRect{ORect.Left, IRect.Top, IRect.Left, IRect.Bottom}, BGround);
    Canvas.FillRect(TRect{IRect.Right, IRect.Top, ORect.Right, IRect.Bottom}, BGround);
  }
  TColor plain[4];
  for (int side = 0; side < 4; ++side) plain[side] = ResolveSystemColor(C[side]);
  for (int side = 0; side < 4; ++side) {
    BorderStyleType s = S[side];
    if (s == bssNone || w[side] == 0) continue;
    if (w[side] == 1) {
      if (s == bssDashed || s == bssDotted) continue;  // stroked below, with their neighbours
      SideLine(Canvas, ORect, side, SideColor(s, side, plain[side], false), s);
    } else if (s != bssDashed && s != bssDotted) {
      FilledSide(Canvas, ORect, IRect, w, side, plain[side], s);
    }
  }
  StrokedSides(Canvas, ORect, w, plain, S);
}

void RaisedRect(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, bool Raised, int W) {
  TColor light, dark;
  if (Document.Printing && Document.PrintMonoBlack && Canvas.Monochrome()) {
    light = dark = clBlack;
  } else {
    dark = clBtnShadow;
    light = Document.Printing || WhiteBackground(Document) ? clSilver : clBtnHighlight;
  }
  RaisedRectColor(Document, Canvas, X1, Y1, X2, Y2, light, dark, Raised, W);
}

void RaisedRectColor(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, TColor Light,
                     TColor Dark, bool Raised, int W) {
  TColor first = Raised ? Light : Dark;   // left and top
  TColor second = Raised ? Dark : Light;  // right and bottom
  if (W == 1) {
    Y1 = std::max(Y1, kClipTop);
    Y2 = std::min(Y2, kClipBottom);
    Canvas.SetPen(TPen{first, 1, TPenStyle::psSolid});
    Canvas.MoveTo(X1, Y2);
    Canvas.LineTo(X1, Y1);
    Canvas.LineTo(X2, Y1);
    Canvas.SetPen(TPen{second, 1, TPenStyle::psSolid});
    Canvas.LineTo(X2, Y2);
    Canvas.LineTo(X1, Y2);
    return;
  }
  const TColor colors[4] = {first, first, second, second};
  const BorderStyleType styles[4] = {bssSolid, bssSolid, bssSolid, bssSolid};
  DrawBorder(Canvas, TRect{X1 - W + 1, Y1 - W + 1, X2 + W, Y2 + W}, TRect{X1 + 1, Y1 + 1, X2, Y2}, colors, styles,
             clNone, Document.Printing);
}

}  // namespace engine
