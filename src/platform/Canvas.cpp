/*
 * Implements the device-independent half of TCanvas and its TRegion helper: it keeps the drawing
 * state, reports each change through Changed, and turns the font's raw advances into final ones
 * before derived classes draw. Every measuring call reaches Measure without using up
 * justification; text output goes through DoTextOut, which consumes it. FRaw and FDrawAdv are
 * scratch buffers reused across calls, so TextFitCount must read FRaw only after its own Measure.
 */
#include "platform/Canvas.h"

#include <algorithm>

namespace engine {

// ---- TRegion ----

void TRegion::Intersect(const TRect& r) {
  std::vector<TRect> kept;
  for (const TRect& a : FRects) {
    TRect i = a.Intersect(r);
    if (!i.IsEmpty()) kept.push_back(i);
  }
  FRects = std::move(kept);
}

void TRegion::Exclude(const TRect& r) {
  std::vector<TRect> kept;
  for (const TRect& a : FRects) {
    TRect i = a.Intersect(r);
    if (i.IsEmpty()) {
      kept.push_back(a);
      continue;
    }
    // What is left of a: the bands above and below the hole, and its two sides.
    TRect pieces[4] = {{a.Left, a.Top, a.Right, i.Top},
                       {a.Left, i.Bottom, a.Right, a.Bottom},
                       {a.Left, i.Top, i.Left, i.Bottom},
                       {i.Right, i.Top, a.Right, i.Bottom}};
    for (const TRect& p : pieces)
      if (!p.IsEmpty()) kept.push_back(p);
  }
  FRects = std::move(kept);
}

bool TRegion::Contains(TPoint p) const {
  return std::any_of(FRects.begin(), FRects.end(), [p](const TRect& r) { return r.Contains(p); });
}

TRect TRegion::Bounds() const {
  if (FRects.empty()) return TRect{};
  TRect b = FRects.front();
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

// ---- Text state ----

void TCanvas::SelectFont(std::shared_ptr<const TPlatformFont> font) {
  FFont = std::move(font);
  Changed(TCanvasChange::Font);
}

TTextMetric TCanvas::GetTextMetrics() const { return FFont ? FFont->Metrics() : TTextMetric{}; }

void TCanvas::SetTextColor(TColor color) {
  FTextColor = color;
  Changed(TCanvasChange::TextColor);
}

void TCanvas::SetBkColor(TColor color) {
  FBkColor = color;
  Changed(TCanvasChange::BkColor);
}

void TCanvas::SetBkMode(TBkMode mode) {
  FBkMode = mode;
  Changed(TCanvasChange::BkMode);
}

void TCanvas::SetTextAlign(TTextAlign align) {
  FTextAlign = align;
  Changed(TCanvasChange::TextAlign);
}

void TCanvas::SetTextCharacterExtra(int extra) {
  FCharExtra = extra;
  Changed(TCanvasChange::CharExtra);
}

void TCanvas::SetTextJustification(int extra, int breakCount) {
  // A non-positive count switches justification off; unchanged values keep FJustUsed, so a line
  // drawn in pieces keeps its spread.
  if (breakCount <= 0) extra = breakCount = 0;
  if (extra != FJustExtra || breakCount != FJustBreaks) FJustUsed = 0;
  FJustExtra = extra;
  FJustBreaks = breakCount;
  Changed(TCanvasChange::Justification);
}

// ---- Measuring ----

int TCanvas::Measure(std::u16string_view text, std::span<int> advances, bool consume) {
  // FRaw only grows, so after warm-up measuring does not allocate; raw views exactly text.size()
  // entries.
  if (FRaw.size() < text.size()) FRaw.resize(text.size());
  std::span<int> raw(FRaw.data(), text.size());
  if (FFont) RawAdvances(text, raw);
  else std::fill(raw.begin(), raw.end(), 0);
  int used = FJustUsed;
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int a = raw[i];
    if (a < 0) {  // inside a cluster: its advance sits on the first unit
      advances[i] = 0;
      continue;
    }
    a += FCharExtra;
    // Only the first FJustBreaks spaces since justification was set get extra; later spaces keep
    // their plain advance.
    if (text[i] == u' ' && FJustBreaks > 0 && used < FJustBreaks) {
      // Long arithmetic: extra * breaks may pass the int range for absurd values.
      long long e = FJustExtra;
      // Example: extra 10 over 3 breaks gives 3, 3 and 4 pixels (10/3, 20/3 - 10/3, 30/3 - 20/3),
      // summing to exactly 10.
      a += static_cast<int>(e * (used + 1) / FJustBreaks - e * used / FJustBreaks);
      ++used;
    }
    advances[i] = a;
    width += a;
  }
  // used is a local copy, so measuring without consume sees the same spread that drawing will use.
  if (consume) FJustUsed = used;
  return width;
}

int TCanvas::TextAdvances(std::u16string_view text, std::span<int> advances) {
  if (advances.size() < text.size()) return 0;
  return Measure(text, advances, false);
}

int TCanvas::TextWidth(std::u16string_view text) {
  if (FDrawAdv.size() < text.size()) FDrawAdv.resize(text.size());
  return Measure(text, std::span<int>(FDrawAdv.data(), text.size()), false);
}

TSize TCanvas::TextExtent(std::u16string_view text) { return TSize{TextWidth(text), GetTextMetrics().tmHeight}; }

int TCanvas::TextFitCount(std::u16string_view text, int maxWidth, int* extent) {
  if (FDrawAdv.size() < text.size()) FDrawAdv.resize(text.size());
  std::span<int> adv(FDrawAdv.data(), text.size());
  Measure(text, adv, false);
  int width = 0, fit = 0, fitWidth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += adv[i];
    // FRaw still holds this text's raw advances from the Measure above; a break is allowed only
    // after the last unit of a cluster.
    bool endsCluster = i + 1 == text.size() || FRaw[i + 1] >= 0;
    if (!endsCluster) continue;
    // The first cluster end past maxWidth stops the scan, so a negative maxWidth fits nothing.
    if (width > maxWidth) break;
    fit = static_cast<int>(i) + 1;
    fitWidth = width;
  }
  if (extent) *extent = fitWidth;
  return fit;
}

// ---- Text output ----

int TCanvas::DoTextOut(int x, int y, std::u16string_view text, const TRect* clip) {
  if (FDrawAdv.size() < text.size()) FDrawAdv.resize(text.size());
  std::span<int> adv(FDrawAdv.data(), text.size());
  int width = Measure(text, adv, true);
  // DrawTextAt takes a baseline, so top-aligned text moves down by the font's ascent.
  if (FTextAlign == TTextAlign::taTop) y += GetTextMetrics().tmAscent;
  DrawTextAt(x, y, text, adv, width, clip);
  return width;
}

int TCanvas::TextOut(int x, int y, std::u16string_view text) { return DoTextOut(x, y, text, nullptr); }

int TCanvas::TextOutClipped(int x, int y, const TRect& clip, std::u16string_view text) {
  return DoTextOut(x, y, text, &clip);
}

int TCanvas::WrapText(const TRect& r, std::u16string_view text) {
  TTextAlign saved = FTextAlign;
  // Each line is placed by its top; the caller's alignment is put back at the end.
  if (saved != TTextAlign::taTop) SetTextAlign(TTextAlign::taTop);
  // At least 1, so y always advances and the loop ends even without a font.
  int lineHeight = std::max(1, GetTextMetrics().tmHeight);
  int y = r.Top;
  std::size_t pos = 0;
  while (pos < text.size() && y < r.Bottom) {
    // One paragraph: up to the next CR or LF.
    std::size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view para = text.substr(pos, end - pos);
    // An empty paragraph goes through once, drawing nothing but taking a line height, so blank
    // lines keep their space.
    do {
      // The longest run of whole words that fits; a single word too wide stands alone.
      std::size_t take = para.size();
      // The scan records each word end whose prefix fits and stops at the first space whose prefix
      // does not.
      if (TextWidth(para) > r.Width()) {
        std::size_t lastBreak = 0;
        for (std::size_t i = 1; i <= para.size(); ++i)
          if ((i == para.size() || para[i] == u' ') && TextWidth(para.substr(0, i)) <= r.Width()) lastBreak = i;
          else if (i < para.size() && para[i] == u' ') break;
        take = lastBreak;
        // No fitting word end: the first word is drawn alone and clipped to r.
        if (take == 0) {
          take = para.find(u' ');
          if (take == std::u16string_view::npos) take = para.size();
        }
      }
      if (y >= r.Bottom) break;
      TextOutClipped(r.Left, y, r, para.substr(0, take));
      y += lineHeight;
      para.remove_prefix(take);
      while (!para.empty() && para.front() == u' ') para.remove_prefix(1);
    } while (!para.empty());
    pos = end;
    // CR LF counts as one break; a lone CR or LF as one each.
    if (pos < text.size() && text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ++pos;
    if (pos < text.size()) ++pos;
  }
  if (saved != TTextAlign::taTop) SetTextAlign(saved);
  return y - r.Top;
}

// ---- Pens, brushes, shapes ----

void TCanvas::SetPen(const TPen& pen) {
  FPen = pen;
  FPen.Width = std::max(0, FPen.Width);
  Changed(TCanvasChange::Pen);
}

void TCanvas::SetBrush(const TBrush& brush) {
  FBrush = brush;
  Changed(TCanvasChange::Brush);
}

void TCanvas::FillRect(const TRect& r) {
  if (FBrush.Style == TBrushStyle::bsSolid) FillRect(r, FBrush.Color);
}

void TCanvas::LineTo(int x, int y) {
  TPoint to{x, y};
  // The pen position moves even with a clear pen.
  if (FPen.Style != TPenStyle::psClear) DrawLine(FPenPos, to);
  FPenPos = to;
}

// ---- Clipping ----

void TCanvas::SetClipRect(const TRect& r) { SetClipRegion(TRegion(r)); }

void TCanvas::SetClipRegion(const TRegion& region) {
  FClip = region;
  FClipped = true;
  Changed(TCanvasChange::Clip);
}

void TCanvas::RemoveClip() {
  FClip = TRegion();
  FClipped = false;
  Changed(TCanvasChange::Clip);
}

void TCanvas::IntersectClipRect(const TRect& r) {
  // Unclipped means everything, so narrowing starts from the device bounds rather than an empty
  // region.
  if (!FClipped) FClip = TRegion(DeviceBounds());
  FClip.Intersect(r);
  FClipped = true;
  Changed(TCanvasChange::Clip);
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  if (!FClipped) FClip = TRegion(DeviceBounds());
  FClip.Exclude(r);
  FClipped = true;
  Changed(TCanvasChange::Clip);
}

// The flag is saved with the region, so restoring can return to unclipped.
void TCanvas::SaveClip() { FClipStack.emplace_back(FClipped, FClip); }

void TCanvas::RestoreClip() {
  if (FClipStack.empty()) return;
  FClipped = FClipStack.back().first;
  FClip = std::move(FClipStack.back().second);
  FClipStack.pop_back();
  Changed(TCanvasChange::Clip);
}

TRect TCanvas::ClipBox() const { return FClipped ? FClip.Bounds() : DeviceBounds(); }

// ---- Mapping ----

void TCanvas::SetWindowOrg(int x, int y) {
  FOrigin = TPoint{x, y};
  Changed(TCanvasChange::Mapping);
}

void TCanvas::SetScale(double sx, double sy) {
  if (!(sx > 0) || !(sy > 0)) return;  // a zero, negative or NaN scale would lose everything
  FScaleX = sx;
  FScaleY = sy;
  Changed(TCanvasChange::Mapping);
}

// ---- Bitmaps and device ----

void TCanvas::SetStretchMode(TStretchMode mode) {
  FStretchMode = mode;
  Changed(TCanvasChange::StretchMode);
}

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
  StretchDraw(TRect{x, y, x + bmp.Width(), y + bmp.Height()}, bmp, TRect{0, 0, bmp.Width(), bmp.Height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  StretchDraw(dest, bmp, TRect{0, 0, bmp.Width(), bmp.Height()});
}

int TCanvas::NumColors() const {
  int bits = BitsPerPixel();
  if (bits <= 1) return 2;
  // Example: 4 bits give 16 colours; anything above 8 bits gives -1.
  if (bits <= 8) return 1 << bits;
  return -1;
}

}  // namespace engine
