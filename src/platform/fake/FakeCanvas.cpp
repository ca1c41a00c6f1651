#include "platform/fake/FakeCanvas.h"

#include <cstdio>

namespace engine {

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

std::string ColorText(TColor color) {
  char buffer[16];
  if (IsSystemColor(color)) std::snprintf(buffer, sizeof buffer, "sys%u", unsigned(color & 0xFF));
  else std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return buffer;
}

namespace {
const char* FormatName(TPixelFormat f) {
  switch (f) {
    case TPixelFormat::pf1bit: return "pf1bit";
    case TPixelFormat::pf8bit: return "pf8bit";
    case TPixelFormat::pf24bit: return "pf24bit";
    case TPixelFormat::pf32bit: return "pf32bit";
  }
  return "?";
}
std::string BitmapText(const TBitmap& bmp) {
  return std::to_string(bmp.Width()) + "x" + std::to_string(bmp.Height()) + " " + FormatName(bmp.PixelFormat());
}
}  // namespace

void TFakeCanvas::FillRect(const TRect& r, TColor color) { Lines.push_back("FillRect " + RectText(r) + " " + ColorText(color)); }

void TFakeCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) {
  Lines.push_back("StretchDraw " + RectText(dest) + " from " + RectText(src) + " of " + BitmapText(bmp));
}

void TFakeCanvas::StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) {
  Lines.push_back("StretchDrawMasked " + RectText(dest) + " from " + RectText(src) + " of " + BitmapText(bmp) + " mask " +
                  std::to_string(mask.Width()) + "x" + std::to_string(mask.Height()));
}

void TFakeCanvas::SetStretchMode(TStretchMode mode) {
  Lines.push_back(mode == TStretchMode::smHalftone ? "SetStretchMode Halftone" : "SetStretchMode ColorOnColor");
}

}  // namespace engine
