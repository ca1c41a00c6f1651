#pragma once
// Where a document's background picture goes and how far it is tiled, on the screen and on
// paper.

#include "platform/Types.h"
#include "styles/StyleTypes.h"

namespace engine {

// The first tile's origin (X, Y) and where tiling stops (X2, Y2) for the picture of BW x BH
// pixels positioned by PRec in an area IW x IH scrolled by XOff, YOff, painting ARect.
// Tiles go at x = X, X + BW, ... while x < X2 and y = Y, Y + BH, ... while y < Y2; a
// non-repeating axis gets one tile when the picture touches ARect and none otherwise.
void CalcBackgroundLocationAndTiling(const PtPositionRec& PRec, const TRect& ARect, int XOff, int YOff, int IW,
                                     int IH, int BW, int BH, int& X, int& Y, int& X2, int& Y2);

}  // namespace engine
