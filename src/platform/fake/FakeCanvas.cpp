/*
 * A recording canvas for tests: every state change and drawing call becomes one text line in
 * Lines, which tests compare. The base canvas calls Changed whenever its font, colours, pen,
 * brush, clip or mapping change, and this class logs the new state with a "Set…" or "SelectFont"
 * line. The draw methods log their arguments together with the current state. DrawLines later
 * drops the state lines, leaving only what was drawn.
 */
#include "platform/fake/FakeCanvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf16.h"
#include "platform/fake/FakeFontSystem.h"

namespace engine {

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

// clNone is tested before the system-colour check, so "none" never prints as a system colour.
std::string ColorText(TColor color) {
  if (color == clNone) return "none";
  char buffer[16];
  // A system colour prints its low byte in decimal (clBtnFace gives "sys15"). An RGB value prints
  // red first although red sits in the low byte, so 0x0000FF gives "#FF0000".
  if (IsSystemColor(color)) std::snprintf(buffer, sizeof buffer, "sys%u", unsigned(color & 0xFF));
  else std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return buffer;
}

namespace {

// Builds UTF-8 for a quoted field and puts a backslash before " and \, so the text cannot end the
// quotes of the TextOut line.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A valid pair becomes one code point and skips its second unit. A lone surrogate of either
    // half becomes U+FFFD.
    if (StartsSurrogatePair(text, i)) {
      c = CombineSurrogates(text[i], text[i + 1]);
      ++i;
    } else if (IsSurrogate(text[i])) {
      c = 0xFFFD;
    }
    if (c == U'"' || c == U'\\') out += '\\';
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* FormatName(TPixelFormat f) {
  switch (f) {
    case TPixelFormat::pf1bit: return "pf1bit";
    case TPixelFormat::pf8bit: return "pf8bit";
    case TPixelFormat::pf24bit: return "pf24bit";
    case TPixelFormat::pf32bit: return "pf32bit";
  }
  // Reached only for a value outside the four named formats.
  return "?";
}

std::string BitmapText(const TBitmap& bmp) {
  return std::to_string(bmp.Width()) + "x" + std::to_string(bmp.Height()) + " " + FormatName(bmp.PixelFormat());
}

std::string PenText(const TPen& pen) {
  static const char* const kStyles[] = {"solid", "dash", "dot", "clear", "insideframe"};
  // The style's numeric value indexes kStyles, so the names must stay in the pen style order.
  return ColorText(pen.Color) + "/" + std::to_string(pen.Width) + "/" + kStyles[static_cast<int>(pen.Style)];
}

std::string BrushText(const TBrush& brush) {
  return brush.Style == TBrushStyle::bsClear ? std::string("clear") : ColorText(brush.Color);
}

std::string PointsText(std::span<const TPoint> points) {
  std::string s;
  // Each point ends in a space, which is why the Polygon and Polyline lines put "pen=" directly
  // after the points.
  for (const TPoint& p : points) s += std::to_string(p.X) + "," + std::to_string(p.Y) + " ";
  return s;
}

std::string ScaleText(double v) {
  char buffer[32];
  // %g drops trailing zeros: 1.5 stays "1.5" and 2.0 prints as "2".
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

}  // namespace

std::string FontText(const TFontSpec& request) {
  std::string s = Utf8(request.Name) + "/" + std::to_string(request.Height);
  std::string style;
  if (request.Style & fsBold) style += 'b';
  if (request.Style & fsItalic) style += 'i';
  if (request.Style & fsUnderline) style += 'u';
  if (request.Style & fsStrikeOut) style += 's';
  // Style letters follow in a fixed order, and the field is left out when no bit is set: a bold
  // italic request for family "Sans" at -16 gives "Sans/-16/bi".
  return style.empty() ? s : s + "/" + style;
}

std::vector<std::string> TFakeCanvas::DrawLines() const {
  std::vector<std::string> out;
  for (const auto& l : Lines)
    if (l.rfind("Set", 0) != 0 && l.rfind("SelectFont", 0) != 0) out.push_back(l);
  return out;
}

void TFakeCanvas::Changed(TCanvasChange what) {
  switch (what) {
    case TCanvasChange::Font: Lines.push_back("SelectFont " + (Font() ? FontText(Font()->Request()) : "none")); break;
    case TCanvasChange::TextColor: Lines.push_back("SetTextColor " + ColorText(TextColor())); break;
    case TCanvasChange::BkColor: Lines.push_back("SetBkColor " + ColorText(BkColor())); break;
    case TCanvasChange::BkMode:
      Lines.push_back(BkMode() == TBkMode::bkOpaque ? "SetBkMode opaque" : "SetBkMode transparent");
      break;
    case TCanvasChange::TextAlign:
      Lines.push_back(TextAlign() == TTextAlign::taBaseline ? "SetTextAlign baseline" : "SetTextAlign top");
      break;
    case TCanvasChange::CharExtra: Lines.push_back("SetTextCharacterExtra " + std::to_string(TextCharacterExtra())); break;
    // Zero breaks means justification is off; otherwise the line shows extra/breaks, for example
    // "10/3".
    case TCanvasChange::Justification:
      Lines.push_back("SetTextJustification " + (JustificationBreaks() == 0
                                                     ? std::string("off")
                                                     : std::to_string(JustificationExtra()) + "/" +
                                                           std::to_string(JustificationBreaks())));
      break;
    case TCanvasChange::Pen: Lines.push_back("SetPen " + PenText(Pen())); break;
    case TCanvasChange::Brush: Lines.push_back("SetBrush " + BrushText(Brush())); break;
    case TCanvasChange::Clip: {
      std::string s = "SetClip ";
      // Clip shows "none" when there is no clip and "empty" for an empty region; otherwise its
      // rectangles are joined by "+".
      if (!HasClip()) s += "none";
      else if (ClipRegion().IsEmpty()) s += "empty";
      for (std::size_t i = 0; HasClip() && i < ClipRegion().Rects().size(); ++i)
        s += (i ? "+" : "") + RectText(ClipRegion().Rects()[i]);
      Lines.push_back(s);
      break;
    }
    case TCanvasChange::Mapping:
      Lines.push_back("SetWindowOrg " + std::to_string(WindowOrg().X) + "," + std::to_string(WindowOrg().Y) +
                      " scale=" + ScaleText(ScaleX()) + "/" + ScaleText(ScaleY()));
      break;
    case TCanvasChange::StretchMode:
      Lines.push_back(StretchMode() == TStretchMode::smHalftone ? "SetStretchMode Halftone" : "SetStretchMode ColorOnColor");
      break;
  }
}

// The font is dereferenced without a check, so a font must be selected, and raw needs room for
// text.size() entries.
void TFakeCanvas::RawAdvances(std::u16string_view text, std::span<int> raw) {
  std::vector<int> advances;
  Font()->Advances(text, advances);
  for (std::size_t i = 0; i < text.size(); ++i)
    raw[i] = EndsSurrogatePair(text, i) ? -1 : (i < advances.size() ? advances[i] : 0);
}

bool TFakeCanvas::IndependentAdvances(std::u16string_view text) const {
  // A null font also fails the dynamic_cast, so it answers false, as any non-fake font does.
  if (!dynamic_cast<const TFakeFont*>(Font())) return false;
  return std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

void TFakeCanvas::DrawTextAt(int x, int y, std::u16string_view text, std::span<const int>, int width,
                             const TRect* clip) {
  std::string s = "TextOut " + std::to_string(x) + "," + std::to_string(y) + " \"" + Utf8(text) + "\" w=" +
                  std::to_string(width) + " font=" + (Font() ? FontText(Font()->Request()) : "none") +
                  " color=" + ColorText(TextColor()) +
                  " bk=" + (BkMode() == TBkMode::bkOpaque ? ColorText(BkColor()) : std::string("transparent"));
  // Justification and character extra appear only when set, so plain text lines stay short and
  // stable for comparison.
  if (JustificationBreaks() > 0)
    s += " just=" + std::to_string(JustificationExtra()) + "/" + std::to_string(JustificationBreaks());
  if (TextCharacterExtra() != 0) s += " extra=" + std::to_string(TextCharacterExtra());
  if (clip) s += " clip=" + RectText(*clip);
  Lines.push_back(s);
}

void TFakeCanvas::DrawLine(TPoint from, TPoint to) {
  Lines.push_back("Line " + std::to_string(from.X) + "," + std::to_string(from.Y) + "-" + std::to_string(to.X) + "," +
                  std::to_string(to.Y) + " pen=" + PenText(Pen()));
}

void TFakeCanvas::FillRect(const TRect& r, TColor color) { Lines.push_back("FillRect " + RectText(r) + " " + ColorText(color)); }

void TFakeCanvas::FrameRect(const TRect& r, TColor color) {
  Lines.push_back("FrameRect " + RectText(r) + " " + ColorText(color));
}

void TFakeCanvas::Rectangle(const TRect& r) {
  Lines.push_back("Rectangle " + RectText(r) + " pen=" + PenText(Pen()) + " brush=" + BrushText(Brush()));
}

void TFakeCanvas::Ellipse(const TRect& r) {
  Lines.push_back("Ellipse " + RectText(r) + " pen=" + PenText(Pen()) + " brush=" + BrushText(Brush()));
}

void TFakeCanvas::Polygon(std::span<const TPoint> points) {
  Lines.push_back("Polygon " + PointsText(points) + "pen=" + PenText(Pen()) + " brush=" + BrushText(Brush()));
}

void TFakeCanvas::Polyline(std::span<const TPoint> points) {
  Lines.push_back("Polyline " + PointsText(points) + "pen=" + PenText(Pen()));
}

void TFakeCanvas::DrawFocusRect(const TRect& r) { Lines.push_back("FocusRect " + RectText(r)); }

void TFakeCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) {
  // The bitmap shows only as its size and pixel format (for example "100x50 pf24bit"), not its
  // pixels.
  Lines.push_back("StretchDraw " + RectText(dest) + " from " + RectText(src) + " of " + BitmapText(bmp));
}

void TFakeCanvas::StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) {
  Lines.push_back("StretchDrawMasked " + RectText(dest) + " from " + RectText(src) + " of " + BitmapText(bmp) + " mask " +
                  std::to_string(mask.Width()) + "x" + std::to_string(mask.Height()));
}

}  // namespace engine
