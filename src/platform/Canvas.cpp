#include "platform/Canvas.h"

namespace engine {

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
  StretchDraw(TRect{x, y, x + bmp.Width(), y + bmp.Height()}, bmp, TRect{0, 0, bmp.Width(), bmp.Height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  StretchDraw(dest, bmp, TRect{0, 0, bmp.Width(), bmp.Height()});
}

}  // namespace engine
