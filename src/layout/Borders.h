#pragma once
// Box borders and 3-D rectangles, shared by blocks, table cells, inline borders and form
// controls.

#include "platform/Types.h"
#include "styles/StyleTypes.h"

namespace engine {

class TCanvas;
class TSectionList;

// Sides of a border in the order DrawBorder takes them.
inline constexpr int bsLeft = 0, bsTop = 1, bsRight = 2, bsBottom = 3;


// The RGB value a system colour stands for (the classic desktop scheme); other colours
// come back unchanged, the palette-relative flag included.
TColor ResolveSystemColor(TColor C);
// C with each of red, green and blue times 0.75, rounded (system colours resolved first; the
// palette-relative flag is kept).
TColor DarkerColor(TColor C);
// True when the document's background is white: its low 24 bits all set, or the window
// colour of a scheme whose window colour is white.
bool WhiteBackground(const TSectionList& Document);

// Paints a box border: the ring between ORect and IRect (canvas coordinates), each side in
// its colour C[side] and style S[side] (sides bsLeft, bsTop, bsRight, bsBottom). BGround,
// unless clNone, fills the ring first, so that the gaps of dashed, dotted and double sides
// show the box's background. Print: the canvas is a printer's (the border looks the same).
void DrawBorder(TCanvas& Canvas, TRect ORect, TRect IRect, const TColor (&C)[4], const BorderStyleType (&S)[4],
                TColor BGround, bool Print);
// A 3-D frame in the document's button colours (black on a one-bit printer in black mode):
// raised, or sunken when Raised is false; W pixels wide around the inner edge X1, Y1, X2, Y2.
void RaisedRect(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, bool Raised, int W);
// As RaisedRect in the colours given.
void RaisedRectColor(TSectionList& Document, TCanvas& Canvas, int X1, int Y1, int X2, int Y2, TColor Light,
                     TColor Dark, bool Raised, int W);

}  // namespace engine
