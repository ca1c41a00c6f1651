/*
 * Turns AREA attributes into hit-testable regions and finds the link under a pixel. AddArea parses
 * COORDS with ParseCoords, picks a shape from SHAPE, builds a TAreaRegion and appends to Areas,
 * AreaTargets and AreaTitles together, so one index addresses all three. GetURL scans Areas in
 * insertion order and reads the other two vectors at the same index.
 */
#include "images/TMapItem.h"

#include <algorithm>
#include <cstdint>

namespace engine {

TAreaRegion TAreaRegion::MakeRect(const TRect& r) {
  TAreaRegion region;
  region.FKind = TKind::Rect;
  region.FBounds = r;
  return region;
}

TAreaRegion TAreaRegion::MakeEllipse(const TRect& bounds) {
  TAreaRegion region;
  region.FKind = TKind::Ellipse;
  region.FBounds = bounds;
  return region;
}

TAreaRegion TAreaRegion::MakePolygon(std::vector<TPoint> points) {
  TAreaRegion region;
  region.FKind = TKind::Polygon;
  if (!points.empty()) {
    // Bounds take the extreme vertex coordinates, with right and bottom included; an empty list
    // leaves FBounds at its default.
    TRect b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
      b.Left = std::min(b.Left, p.X);
      b.Top = std::min(b.Top, p.Y);
      b.Right = std::max(b.Right, p.X);
      b.Bottom = std::max(b.Bottom, p.Y);
    }
    region.FBounds = b;
  }
  region.FPoints = std::move(points);
  return region;
}

// A pixel belongs to a shape when its centre (X + 0.5, Y + 0.5) is inside.
bool TAreaRegion::Contains(int X, int Y) const {
  switch (FKind) {
    case TKind::Rect:
      return FBounds.Contains(TPoint{X, Y});
    case TKind::Ellipse: {
      // In doubled coordinates, so that centres and radii stay integers.
      std::int64_t w = std::int64_t(FBounds.Right) - FBounds.Left, h = std::int64_t(FBounds.Bottom) - FBounds.Top;
      if (w <= 0 || h <= 0) return false;
      // Example: bounds {0,0,4,4} give w = h = 4. Pixel (0,0) has dx = dy = -3, and 288 > 256, so
      // it is outside. Pixel (1,0) has dx = -1 and dy = -3, and 160 <= 256, so it is inside.
      std::int64_t dx = 2 * std::int64_t(X) + 1 - (std::int64_t(FBounds.Left) + FBounds.Right);
      std::int64_t dy = 2 * std::int64_t(Y) + 1 - (std::int64_t(FBounds.Top) + FBounds.Bottom);
      // (dx / w)^2 + (dy / h)^2 <= 1
      return double(dx) * dx * double(h) * h + double(dy) * dy * double(w) * w <= double(w) * w * double(h) * h;
    }
    case TKind::Polygon: {
      double px = X + 0.5, py = Y + 0.5;
      int winding = 0;
      std::size_t n = FPoints.size();
      // Non-zero winding: an edge crossing the scanline upward with the point on its left adds
      // one, and an edge crossing downward with the point on its right subtracts one. The modulo
      // joins the last vertex to the first.
      for (std::size_t i = 0; i < n; ++i) {
        const TPoint& a = FPoints[i];
        const TPoint& b = FPoints[(i + 1) % n];
        double cross = (double(b.X) - a.X) * (py - a.Y) - (px - a.X) * (double(b.Y) - a.Y);
        if (a.Y <= py) {
          if (b.Y > py && cross > 0) ++winding;
        } else if (b.Y <= py && cross < 0) {
          --winding;
        }
      }
      return winding != 0;
    }
  }
  return false;
}

// Trims characters up to space at both ends and splits on runs of commas and spaces. A leading
// comma yields a 0, and a tab is no separator, so "1\t2" reads as one 0.
std::vector<int> ParseCoords(const std::u16string& textIn) {
  std::size_t b = 0, e = textIn.size();
  while (b < e && textIn[b] <= u' ') ++b;
  while (e > b && textIn[e - 1] <= u' ') --e;
  std::u16string_view text = std::u16string_view(textIn).substr(b, e - b);
  std::vector<int> result;
  auto isSep = [](char16_t c) { return c == u',' || c == u' '; };
  std::size_t pos = 0;
  while (pos < text.size() && int(result.size()) < TMapItem::MaxCoords) {
    std::size_t end = pos;
    while (end < text.size() && !isSep(text[end])) ++end;
    std::u16string_view piece = text.substr(pos, std::min<std::size_t>(end - pos, 20));
    // A piece converts as a whole integer, 0 when it is not one.
    bool ok = !piece.empty();
    bool negative = false;
    std::size_t k = 0;
    if (ok && (piece[0] == u'-' || piece[0] == u'+')) {
      negative = piece[0] == u'-';
      k = 1;
      ok = piece.size() > 1;
    }
    std::int64_t value = 0;
    for (; ok && k < piece.size(); ++k) {
      if (piece[k] < u'0' || piece[k] > u'9') ok = false;
      else value = std::min<std::int64_t>(value * 10 + (piece[k] - u'0'), INT32_MAX + std::int64_t(1));
    }
    if (negative) value = -value;
    if (!ok || value > INT32_MAX || value < INT32_MIN) value = 0;
    result.push_back(static_cast<int>(value));
    pos = end;
    while (pos < text.size() && isSep(text[pos])) ++pos;
  }
  return result;
}

void TMapItem::AddArea(const TAreaAttributes& Attributes) {
  if (int(Areas.size()) >= MaxAreas) return;
  std::u16string url = Attributes.HREF.value_or(u"");
  if (Attributes.NOHREF) url.clear();
  // Only the first four letters count, ASCII lower-cased: "CIRCLE" gives a circle and "polygon" a
  // polygon; anything else, or no SHAPE at all, gives a rectangle.
  std::u16string shape = Attributes.SHAPE.value_or(u"").substr(0, 4);
  for (char16_t& c : shape)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  std::vector<int> n = ParseCoords(Attributes.COORDS.value_or(u""));
  TAreaRegion region;
  if (shape == u"circ") {
    if (n.size() < 3) return;
    // Centre x, y and radius r, with right and bottom exclusive, so 10,10,2 gives {8,8,13,13}.
    region = TAreaRegion::MakeEllipse(TRect{n[0] - n[2], n[1] - n[2], n[0] + n[2] + 1, n[1] + n[2] + 1});
  } else if (shape == u"poly") {
    if (n.size() < 6) return;
    std::vector<TPoint> points;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) points.push_back(TPoint{n[i], n[i + 1]});
    region = TAreaRegion::MakePolygon(std::move(points));
  } else {
    if (n.size() < 4) return;
    // x1, y1, x2, y2 are inclusive corners, hence the +1.
    region = TAreaRegion::MakeRect(TRect{n[0], n[1], n[2] + 1, n[3] + 1});
  }
  Areas.push_back(TArea{std::move(url), std::move(region)});
  AreaTargets.push_back(Attributes.TARGET.value_or(u""));
  AreaTitles.push_back(Attributes.TITLE.value_or(u""));
}

bool TMapItem::GetURL(int X, int Y, std::u16string& Url, std::u16string& Target, std::u16string& Title) const {
  for (std::size_t i = 0; i < Areas.size(); ++i) {
    if (!Areas[i].Region.Contains(X, Y)) continue;
    // The first containing area decides, so a NOHREF area hides any later area under it.
    if (Areas[i].Url.empty()) return false;
    Url = Areas[i].Url;
    Target = AreaTargets[i];
    Title = AreaTitles[i];
    return true;
  }
  return false;
}

}  // namespace engine
