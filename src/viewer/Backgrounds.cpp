#include "viewer/Backgrounds.h"

namespace engine {

namespace {

// The start of the picture along one axis for its position entry.
int BackgroundStart(const PositionRec& P, int ISize, int BSize, int Off) {
  switch (P.PosType) {
    case TBackgroundPosKind::pTop:
    case TBackgroundPosKind::pLeft: return -Off;
    case TBackgroundPosKind::pCenter: return ISize / 2 - BSize / 2 - Off;
    case TBackgroundPosKind::pBottom:
    case TBackgroundPosKind::pRight: return ISize - BSize - Off;
    case TBackgroundPosKind::pPercent:
      return static_cast<int>(static_cast<long long>(ISize - BSize) * P.Value / 100) - Off;
    case TBackgroundPosKind::pDim: return P.Value - Off;
  }
  return -Off;
}

// A repeating axis starts at the last tile origin at or before Lo and tiles to Hi; a single
// picture gives one tile when it touches Lo..Hi.
void BackgroundTiling(const PositionRec& P, int& V, int BSize, int Lo, int Hi, int& V2) {
  if (P.RepeatD && BSize > 0) {
    if (V < Lo) V += ((Lo - V) / BSize) * BSize;
    else if (V > Lo) V -= ((V - Lo) / BSize) * BSize + BSize;
    V2 = Hi;
  } else {
    V2 = V;
    if (V <= Hi && V + BSize >= Lo) V2 = V + 1;
  }
}

}  // namespace

void CalcBackgroundLocationAndTiling(const PtPositionRec& PRec, const TRect& ARect, int XOff, int YOff, int IW,
                                     int IH, int BW, int BH, int& X, int& Y, int& X2, int& Y2) {
  X = BackgroundStart(PRec[0], IW, BW, XOff);
  Y = BackgroundStart(PRec[1], IH, BH, YOff);
  BackgroundTiling(PRec[1], Y, BH, ARect.Top, ARect.Bottom, Y2);
  BackgroundTiling(PRec[0], X, BW, ARect.Left, ARect.Right, X2);
}

}  // namespace engine
