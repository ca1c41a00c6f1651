#pragma once
// A client-side image map (one MAP element): its AREAs with their shapes, links, targets and
// titles, and the question which link a point of the image falls on.

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace engine {

// The attributes of one AREA element that matter to a map; the document builder fills it
// from the tag's attribute list (absent attributes stay empty).
struct TAreaAttributes {
  std::optional<std::u16string> HREF;
  bool NOHREF = false;
  std::optional<std::u16string> TARGET;
  std::optional<std::u16string> TITLE;
  std::optional<std::u16string> SHAPE;
  std::optional<std::u16string> COORDS;
};

// A shape in image pixels: a rectangle, an ellipse in a bounding box (right and bottom
// exclusive) or a polygon filled with the winding rule.
class TAreaRegion {
 public:
  enum class TKind { Rect, Ellipse, Polygon };
  static TAreaRegion MakeRect(const TRect& r);
  static TAreaRegion MakeEllipse(const TRect& bounds);
  static TAreaRegion MakePolygon(std::vector<TPoint> points);
  bool Contains(int X, int Y) const;
  TKind Kind() const { return FKind; }
  const TRect& Bounds() const { return FBounds; }

 private:
  TKind FKind = TKind::Rect;
  TRect FBounds;
  std::vector<TPoint> FPoints;
};

class TMapItem {
 public:
  static constexpr int MaxAreas = 1000;
  static constexpr int MaxCoords = 301;

  std::u16string MapName;
  struct TArea {
    std::u16string Url;  // empty for NOHREF
    TAreaRegion Region;
  };
  std::vector<TArea> Areas;
  std::vector<std::u16string> AreaTargets;
  std::vector<std::u16string> AreaTitles;

  // Adds one AREA (ignored when the map is full or has too few coordinates for its shape).
  void AddArea(const TAreaAttributes& Attributes);
  // The link of the first area that contains (X, Y): true with its address, target and
  // title; false when no area contains it or the first that does has no address.
  bool GetURL(int X, int Y, std::u16string& Url, std::u16string& Target, std::u16string& Title) const;
};

// The numbers of a COORDS text, at most TMapItem::MaxCoords.
std::vector<int> ParseCoords(const std::u16string& text);

}  // namespace engine
