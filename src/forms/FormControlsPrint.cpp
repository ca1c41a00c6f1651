// The printed imitations of form controls: windowed controls cannot be drawn on a printer, so
// each kind paints a frame and its text or state through the canvas. Drawing leaves the
// control's font selected in the canvas; text colour, background mode and text alignment are
// put back.
#include <algorithm>
#include <array>

#include "forms/FormControls.h"
#include "forms/FormText.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/Widgets.h"

namespace engine {

namespace {


// Whether the document prints in black on a one-bit device.
bool MonoBlack(const TFormControlObj& control, const TCanvas& canvas) {
  return control.MasterList && control.MasterList->PrintMonoBlack && canvas.Monochrome();
}

// A control's frame: filled with color (button face when none) and outlined with 2-pixel
// lines, dark grey at the top-left and silver at the bottom-right when sunken (the other way
// round when raised); a 1-pixel black line when printing in black on a one-bit device.
void FormControlRect(TCanvas& canvas, const TRect& r, bool raised, bool mono, TColor color) {
  canvas.FillRect(r, color == clNone ? clBtnFace : color);
  if (mono) {
    canvas.FrameRect(r, clBlack);
    return;
  }
  TColor topLeft = raised ? clSilver : clDkGray;
  TColor bottomRight = raised ? clDkGray : clSilver;
  canvas.FillRect(TRect{r.Left, r.Bottom - 2, r.Right, r.Bottom}, bottomRight);
  canvas.FillRect(TRect{r.Right - 2, r.Top, r.Right, r.Bottom}, bottomRight);
  canvas.FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 2}, topLeft);
  canvas.FillRect(TRect{r.Left, r.Top, r.Left + 2, r.Bottom}, topLeft);
}

// The text state the imitations change, put back when they are done.
class TTextStateSaver {
 public:
  explicit TTextStateSaver(TCanvas& canvas)
      : FCanvas(canvas), FColor(canvas.TextColor()), FMode(canvas.BkMode()), FAlign(canvas.TextAlign()) {}
  ~TTextStateSaver() {
    FCanvas.SetTextColor(FColor);
    FCanvas.SetBkMode(FMode);
    FCanvas.SetTextAlign(FAlign);
  }

 private:
  TCanvas& FCanvas;
  TColor FColor;
  TBkMode FMode;
  TTextAlign FAlign;
};

void PrepareText(TCanvas& canvas, const TMyFont& font, bool mono) {
  font.AssignToCanvas(canvas);
  canvas.SetTextColor(mono ? clBlack : font.Color);
  canvas.SetBkMode(TBkMode::bkTransparent);
  canvas.SetTextAlign(TTextAlign::taTop);
}

// The box of an edit, list or memo: a sunken frame when it has a border, else a plain
// rectangle, in the control's colour (white when none). Returns the text area inside it.
TRect TextBox(TCanvas& canvas, const TFormControlObj& control, int x, int y, bool border) {
  TRect r{x, y, x + control.Width(), y + control.Height()};
  TColor color = control.BkColor == clNone ? clWhite : control.BkColor;
  if (border) {
    FormControlRect(canvas, r, false, MonoBlack(control, canvas), color);
    return TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  }
  canvas.FillRect(r, color);
  return r;
}

// Text lines from the top of the box, one font height each, clipped to it, starting indent
// pixels in (as an edit's text: 4 from the outer edge with a border, 2 without); marked lines
// (selected items) on silver.
void DrawLines(TCanvas& canvas, const TRect& box, int indent, const std::vector<std::u16string>& lines,
               const std::vector<bool>& marked) {
  int height = std::max(1, canvas.GetTextMetrics().tmHeight);
  int y = box.Top;
  for (std::size_t i = 0; i < lines.size() && y < box.Bottom; ++i, y += height) {
    if (i < marked.size() && marked[i]) canvas.FillRect(TRect{box.Left, y, box.Right, std::min(box.Bottom, y + height)}, clSilver);
    canvas.TextOutClipped(box.Left + indent, y, box, lines[i]);
  }
}

}  // namespace

void TEditFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  TTextStateSaver saver(Canvas);
  TRect box = TextBox(Canvas, *this, X1, Y1, FBorder);
  std::u16string text = Text();
  // A password shows as many stars as it has characters.
  if (FPassword) text.assign(text.size(), u'*');
  if (text.empty()) return;
  PrepareText(Canvas, TheFont, MonoBlack(*this, Canvas));
  int textHeight = Canvas.GetTextMetrics().tmHeight;
  int y = Y1 + (Height() - textHeight) / 2;
  Canvas.TextOutClipped(X1 + (FBorder ? 4 : 2), y, box, text);
}

void TButtonFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  TTextStateSaver saver(Canvas);
  TRect r{X1, Y1, X1 + Width(), Y1 + Height()};
  bool mono = MonoBlack(*this, Canvas);
  FormControlRect(Canvas, r, true, mono, clNone);
  PrepareText(Canvas, TheFont, mono);
  TSize extent = Canvas.TextExtent(Caption);
  Canvas.TextOutClipped(X1 + (r.Width() - extent.cx) / 2, Y1 + (r.Height() - extent.cy) / 2, r, Caption);
}

void TCheckBoxFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  FormControlRect(Canvas, TRect{X1, Y1, X1 + 13, Y1 + 13}, false, MonoBlack(*this, Canvas), clWhite);
  if (!Checked()) return;
  int middle = Y1 + 13 / 2;
  TPen saved = Canvas.Pen();
  Canvas.SetPen(TPen{clBlack, 1, TPenStyle::psSolid});
  const std::array<TPoint, 3> tick{TPoint{X1 + 3, middle}, TPoint{X1 + 5, middle + 2}, TPoint{X1 + 9, middle - 2}};
  Canvas.Polyline(tick);
  Canvas.SetPen(saved);
}

void TRadioButtonFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  bool mono = MonoBlack(*this, Canvas);
  int size = std::max(1, Width());
  TPen savedPen = Canvas.Pen();
  TBrush savedBrush = Canvas.Brush();
  // The rim: dark grey outside, silver inside (black when printing in black).
  Canvas.SetBrush(TBrush{Disabled && !mono ? clBtnFace : clWhite, TBrushStyle::bsSolid});
  Canvas.SetPen(TPen{mono ? clBlack : clDkGray, 1, TPenStyle::psSolid});
  Canvas.Ellipse(TRect{X1, Y1, X1 + size, Y1 + size});
  if (!mono && size > 4) {
    Canvas.SetPen(TPen{clSilver, 1, TPenStyle::psSolid});
    Canvas.Ellipse(TRect{X1 + 1, Y1 + 1, X1 + size - 1, Y1 + size - 1});
  }
  if (Checked()) {
    Canvas.SetPen(TPen{clBlack, 1, TPenStyle::psSolid});
    Canvas.SetBrush(TBrush{clBlack, TBrushStyle::bsSolid});
    Canvas.Ellipse(TRect{X1 + 5, Y1 + 5, X1 + 9, Y1 + 9});
  }
  Canvas.SetPen(savedPen);
  Canvas.SetBrush(savedBrush);
}

void TListBoxFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  TTextStateSaver saver(Canvas);
  TRect box = TextBox(Canvas, *this, X1, Y1, FBorder);
  PrepareText(Canvas, TheFont, MonoBlack(*this, Canvas));
  std::vector<bool> marked;
  for (int i = 0; i < TheOptions.Count(); ++i) marked.push_back(ItemSelected(i));
  DrawLines(Canvas, box, 2, TheOptions.Texts(), marked);
}

void TComboFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  TTextStateSaver saver(Canvas);
  TRect box = TextBox(Canvas, *this, X1, Y1, FBorder);
  int index = ItemIndex();
  if (index < 0 || index >= TheOptions.Count()) return;
  PrepareText(Canvas, TheFont, MonoBlack(*this, Canvas));
  int y = Y1 + (Height() - Canvas.GetTextMetrics().tmHeight) / 2;
  Canvas.TextOutClipped(X1 + (FBorder ? 4 : 2), y, box, TheOptions.Texts()[static_cast<std::size_t>(index)]);
}

void TTextAreaFormControlObj::Draw(TCanvas& Canvas, int X1, int Y1) {
  TTextStateSaver saver(Canvas);
  TRect box = TextBox(Canvas, *this, X1, Y1, FBorder);
  PrepareText(Canvas, TheFont, MonoBlack(*this, Canvas));
  std::vector<std::u16string> lines;
  if (FControl) {
    lines = Memo()->DisplayedLines();
  } else {
    std::u16string text = Text();
    std::size_t start = 0;
    for (;;) {
      std::size_t end = text.find(u"\r\n", start);
      lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
      if (end == std::u16string::npos) break;
      start = end + 2;
    }
  }
  DrawLines(Canvas, box, 2, lines, {});
}

}  // namespace engine
