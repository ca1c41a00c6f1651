#pragma once
// A canvas that records every call as one line of text, for tests of what is painted and in
// which order. It measures with the font it was given (in tests the fixed-advance fake font).
//
// Line format (colours "#RRGGBB", "sysN" for system colour N, "none"; rectangles "l,t,r,b";
// a font "Name/Height" plus "/" and the letters b, i, u, s of its style when it has one; a pen
// "#RRGGBB/width/style" with style solid, dash, dot, clear or insideframe; a brush "#RRGGBB"
// or "clear"):
//   state    SelectFont Arial/-16/b        SetTextColor #000000     SetBkColor #FFFFFF
//            SetBkMode transparent|opaque  SetTextAlign baseline|top
//            SetTextCharacterExtra 2       SetTextJustification 5/2 (or "off")
//            SetPen #000000/1/solid        SetBrush #FFFFFF|clear
//            SetClip none | 0,0,10,10 | 0,0,10,10+20,0,30,10 (the region's rectangles) | empty
//            SetWindowOrg 0,100 scale=1/1  SetStretchMode ColorOnColor|Halftone
//   text     TextOut 10,26 "Hello" w=80 font=Times New Roman/-16/b color=#000000 bk=transparent
//            (x and the baseline; w the drawn width; bk=#RRGGBB when opaque; then, when set,
//            " just=5/2" and " extra=1"; " clip=l,t,r,b" for a clipped call)
//   shapes   FillRect 8,8,792,28 #C0C0C0   FrameRect 0,0,10,10 #000000
//            Rectangle 0,0,10,10 pen=#000000/1/solid brush=#FFFFFF   Ellipse (as Rectangle)
//            Polygon 0,0 10,0 5,5 pen=... brush=...   Polyline 0,0 10,0 pen=...
//            Line 0,0-10,0 pen=#000000/1/solid        FocusRect 0,0,10,10
//   bitmaps  StretchDraw 0,0,32,32 from 0,0,16,16 of 16x16 pf24bit
//            StretchDrawMasked 0,0,32,32 from 0,0,16,16 of 16x16 pf24bit mask 16x16
// Text in quotes is UTF-8 with '"' and '\' escaped by '\'.

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace engine {

class TFakeCanvas : public TCanvas {
 public:
  void FillRect(const TRect& r, TColor color) override;
  using TCanvas::FillRect;
  void FrameRect(const TRect& r, TColor color) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polygon(std::span<const TPoint> points) override;
  void Polyline(std::span<const TPoint> points) override;
  void DrawFocusRect(const TRect& r) override;
  void StretchDraw(const TRect& dest, const TBitmap& bmp, const TRect& src) override;
  void StretchDrawMasked(const TRect& dest, const TBitmap& bmp, const TRect& src, const TBitmap& mask) override;
  using TCanvas::StretchDraw;
  int BitsPerPixel() const override { return Bits; }
  bool IsPrinter() const override { return Printer; }
  TRect DeviceBounds() const override { return Device; }
  // The fixed-advance font measures each unit by itself but for surrogate pairs.
  bool IndependentAdvances(std::u16string_view text) const override;

  // The lines that paint (every line but the state changes).
  std::vector<std::string> DrawLines() const;

  std::vector<std::string> Lines;
  int Bits = 24;
  bool Printer = false;
  TRect Device{0, 0, 800, 600};

 protected:
  void Changed(TCanvasChange what) override;
  void RawAdvances(std::u16string_view text, std::span<int> raw) override;
  void DrawTextAt(int x, int y, std::u16string_view text, std::span<const int> advances, int width,
                  const TRect* clip) override;
  void DrawLine(TPoint from, TPoint to) override;
};

// "l,t,r,b" and "#RRGGBB" as the recording canvas writes them.
std::string RectText(const TRect& r);
std::string ColorText(TColor color);
// "Times New Roman/-16/b"
std::string FontText(const TFontSpec& request);

}  // namespace engine
