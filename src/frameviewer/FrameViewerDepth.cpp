// The colour depth the frame viewer's documents are shown at: one for every viewer and for the
// image cache they share, so that pictures are decoded (and on a palette display reduced)
// for the display the viewers paint on.

#include "frameviewer/TFrameViewer.h"
#include "platform/DocContext.h"

namespace engine {

int TFVBase::ColorBits() const { return FImageContext->ColorBits(); }

void TFVBase::SetColorBits(int Bits) {
  if (Bits <= 0 || Bits == ColorBits()) return;
  FImageContext->SetColorBits(Bits);
  ForEachViewer([&](THTMLViewer& v) { v.SetColorBits(Bits); });
}

}  // namespace engine
