#pragma once
// The engine's drawing surface. Everything the engine paints and every text measurement that
// layout makes goes through a TCanvas: the Qt canvas draws on a QPainter (screen, off-screen
// image or printer), the recording canvas of platform/fake logs each call as a line of text.
//
// Layout works in logical pixels. The canvas owns the mapping to the device: a window origin
// (the logical point drawn at the device's top-left) and a scale (a print canvas scales once);
// a device pixel ratio is the device's own business. Drawing state (font, colours, pen,
// brush, justification, clip) stays set until it is changed, as on the classic canvas.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Types.h"

namespace engine {

// How a bitmap is resampled when stretched: colour-on-colour picks the nearest pixel,
// half-tone averages (used for true-colour images on palette displays).
enum class TStretchMode { smColorOnColor, smHalftone };

// psInsideFrame: a rectangle's or ellipse's outline lies wholly inside its bounds.
enum class TPenStyle { psSolid, psDash, psDot, psClear, psInsideFrame };
enum class TBrushStyle { bsSolid, bsClear };
// Whether text cells are filled with the background colour before the text is drawn.
enum class TBkMode { bkTransparent, bkOpaque };
// What the Y of a text output names: the baseline, or the top of the text cell.
enum class TTextAlign { taBaseline, taTop };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

// A set of pixels as a union of rectangles (they may overlap).
class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& r) { Add(r); }
  void Add(const TRect& r) { if (!r.IsEmpty()) FRects.push_back(r); }
  void Intersect(const TRect& r);
  void Exclude(const TRect& r);
  bool IsEmpty() const { return FRects.empty(); }
  bool Contains(TPoint p) const;
  // The smallest rectangle holding the region; empty for an empty region.
  TRect Bounds() const;
  const std::vector<TRect>& Rects() const { return FRects; }

 private:
  std::vector<TRect> FRects;
};

// The drawing state that changed, reported to the canvas's implementation.
enum class TCanvasChange {
  Font, TextColor, BkColor, BkMode, TextAlign, Justification, CharExtra, Pen, Brush, Clip, Mapping, StretchMode
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // ---- Fonts and text state ----
  // Puts font into the canvas; the canvas keeps it alive while it is selected.
  void SelectFont(std::shared_ptr<const TPlatformFont> font);
  const TPlatformFont* Font() const { return FFont.get(); }
  // The selected font as shared, to select it again later (null without one).
  const std::shared_ptr<const TPlatformFont>& SelectedFont() const { return FFont; }
  // Metrics of the selected font (all 0 without one).
  TTextMetric GetTextMetrics() const;
  void SetTextColor(TColor color);
  TColor TextColor() const { return FTextColor; }
  void SetBkColor(TColor color);
  TColor BkColor() const { return FBkColor; }
  void SetBkMode(TBkMode mode);
  TBkMode BkMode() const { return FBkMode; }
  void SetTextAlign(TTextAlign align);
  TTextAlign TextAlign() const { return FTextAlign; }
  // Pixels added after every character (cluster) in measuring and drawing.
  void SetTextCharacterExtra(int extra);
  int TextCharacterExtra() const { return FCharExtra; }
  // Spreads extra pixels over the next breakCount spaces that are drawn: the k-th space gets
  // extra * (k + 1) / breakCount - extra * k / breakCount, so the line's total is exact even
  // when it is drawn in pieces. Measuring includes the extra of the spaces not yet drawn
  // without using them up. Setting the same values again keeps the count of spaces drawn;
  // other values, or breakCount 0 (off), start over.
  void SetTextJustification(int extra, int breakCount);
  int JustificationExtra() const { return FJustExtra; }
  int JustificationBreaks() const { return FJustBreaks; }

  // ---- Measuring in the selected font (with character extra and justification) ----
  // Text is measured in clusters (a character with its marks, a conjunct, a surrogate pair),
  // which are never split. No allocation per call once the canvas has warmed up.
  // Width and height (the font's cell height) of text.
  TSize TextExtent(std::u16string_view text);
  int TextWidth(std::u16string_view text);
  // The largest number of leading code units, ending on a cluster boundary, whose width stays
  // within maxWidth; extent receives that width.
  int TextFitCount(std::u16string_view text, int maxWidth, int* extent = nullptr);
  // One advance per code unit of text: a cluster's whole advance on its first unit, 0 on the
  // rest, so that a prefix sum is a caret X. Returns the width. advances.size() >= text.size().
  int TextAdvances(std::u16string_view text, std::span<int> advances);
  // Whether every piece of text measures as that piece does inside the whole of text (no
  // shaping or cluster reaches across a cut), so that a run measured once serves for all its
  // pieces. False where the canvas cannot tell.
  virtual bool IndependentAdvances(std::u16string_view /*text*/) const { return false; }

  // ---- Text output ----
  // Draws text at (x, y) (baseline or top by TextAlign) in the text colour, on an opaque
  // background when BkMode is opaque, at the measured positions plus spacing and
  // justification. Returns the drawn width.
  int TextOut(int x, int y, std::u16string_view text);
  // As TextOut, clipped to clip for this call only.
  int TextOutClipped(int x, int y, const TRect& clip, std::u16string_view text);
  // Text word-wrapped into r, top-left aligned and clipped to r; CR, LF and CR LF break lines
  // and a word wider than r is clipped. Returns the height used.
  int WrapText(const TRect& r, std::u16string_view text);

  // ---- Pens, brushes and shapes ----
  void SetPen(const TPen& pen);
  const TPen& Pen() const { return FPen; }
  void SetBrush(const TBrush& brush);
  const TBrush& Brush() const { return FBrush; }
  // Fills r with a solid colour (clNone fills nothing).
  virtual void FillRect(const TRect& r, TColor color) = 0;
  // Fills r with the brush (nothing for a clear brush).
  void FillRect(const TRect& r);
  // A one-pixel frame just inside r.
  virtual void FrameRect(const TRect& r, TColor color) = 0;
  // Outline with the pen, inside filled with the brush; Right and Bottom are exclusive.
  virtual void Rectangle(const TRect& r) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  // A closed outline with the pen, filled with the brush.
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // An open outline with the pen.
  virtual void Polyline(std::span<const TPoint> points) = 0;
  // The dotted frame that marks keyboard focus.
  virtual void DrawFocusRect(const TRect& r) = 0;
  void MoveTo(int x, int y) { FPenPos = TPoint{x, y}; }
  // A line with the pen from the pen position to (x, y), that end point excluded.
  void LineTo(int x, int y);
  TPoint PenPos() const { return FPenPos; }

  // ---- Clipping (logical coordinates) ----
  void SetClipRect(const TRect& r);
  void SetClipRegion(const TRegion& region);
  // Removes the clip: everything is drawn.
  void RemoveClip();
  void IntersectClipRect(const TRect& r);
  void ExcludeClipRect(const TRect& r);
  // Saves the clip on a stack; RestoreClip takes the last one back (nothing when empty).
  void SaveClip();
  void RestoreClip();
  bool HasClip() const { return FClipped; }
  const TRegion& ClipRegion() const { return FClip; }
  // The bounds of the clip, or of the device when nothing clips.
  TRect ClipBox() const;

  // ---- Mapping ----
  // The logical point drawn at the device's top-left.
  void SetWindowOrg(int x, int y);
  TPoint WindowOrg() const { return FOrigin; }
  // Device pixels per logical pixel (before the device's own pixel ratio).
  void SetScale(double sx, double sy);
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }

  // ---- Bitmaps ----
  // Draws the part src of bmp stretched into dest. A 32-bit bitmap blends by its alpha;
  // other formats are opaque.
  virtual void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) = 0;
  // As StretchDraw, but pixels whose bit is set in mask (a 1-bit bitmap of bmp's size) leave
  // the destination unchanged.
  virtual void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) = 0;
  void SetStretchMode(TStretchMode mode);
  TStretchMode StretchMode() const { return FStretchMode; }
  // Natural size at (x, y).
  void Draw(int x, int y, const TBitmap& bmp);
  // The whole bitmap stretched into dest.
  void StretchDraw(const TRect& dest, const TBitmap& bmp);

  // ---- Device ----
  // Bits per pixel of the device (1 for a monochrome printer).
  virtual int BitsPerPixel() const = 0;
  // Colours the device shows: 2 at one bit per pixel, 2^bits up to 8 bits, -1 above.
  int NumColors() const;
  virtual bool IsPrinter() const = 0;
  // True when the device has one bit per pixel (nothing transparent can be drawn there).
  bool Monochrome() const { return BitsPerPixel() == 1; }
  // The device's size in logical pixels (what ClipBox answers without a clip).
  virtual TRect DeviceBounds() const = 0;

 protected:
  // Called after every change of drawing state.
  virtual void Changed(TCanvasChange /*what*/) {}
  // Natural advances of the selected font, one per code unit: >= 0 on the first unit of a
  // cluster, -1 on the others. raw.size() == text.size().
  virtual void RawAdvances(std::u16string_view text, std::span<int> raw) = 0;
  // Draws text whose left end is at x and baseline at y, each code unit at x + the sum of the
  // advances before it (spacing and justification included); width is their sum.
  virtual void DrawTextAt(int x, int y, std::u16string_view text, std::span<const int> advances, int width,
                          const TRect* clip) = 0;
  // Draws a line with the pen, both ends given, the end point excluded.
  virtual void DrawLine(TPoint from, TPoint to) = 0;

 private:
  int DoTextOut(int x, int y, std::u16string_view text, const TRect* clip);
  // Final advances into advances (with spacing and justification from the current state);
  // consume: the spaces met use up their justification.
  int Measure(std::u16string_view text, std::span<int> advances, bool consume);

  std::shared_ptr<const TPlatformFont> FFont;
  TColor FTextColor = clBlack;
  TColor FBkColor = clWhite;
  TBkMode FBkMode = TBkMode::bkOpaque;
  TTextAlign FTextAlign = TTextAlign::taTop;
  int FCharExtra = 0;
  int FJustExtra = 0;
  int FJustBreaks = 0;
  int FJustUsed = 0;  // spaces drawn since justification was set
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
  bool FClipped = false;
  TRegion FClip;
  std::vector<std::pair<bool, TRegion>> FClipStack;
  TPoint FOrigin;
  double FScaleX = 1;
  double FScaleY = 1;
  TStretchMode FStretchMode = TStretchMode::smColorOnColor;
  std::vector<int> FRaw;      // scratch for measuring, kept between calls
  std::vector<int> FDrawAdv;  // scratch for drawing
};

}  // namespace engine
