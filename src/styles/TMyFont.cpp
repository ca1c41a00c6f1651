/*
 * Builds a font through the document context's shared font cache and copies its metrics into plain
 * fields for layout to read. Without a platform font, Request gives an empty description and
 * Metrics gives default metrics.
 */
#include "styles/TMyFont.h"

#include "platform/Canvas.h"

namespace engine {

TMyFont::TMyFont(TDocContext& context, const TFontSpec& request) { SetSpec(context, request); }

void TMyFont::SetSpec(TDocContext& context, const TFontSpec& request) {
  FFont = context.SharedFont(request);
  // The metric fields are copies, so they must be read again after every font change.
  ReadMetrics();
}

void TMyFont::ReadMetrics() {
  TTextMetric m = Metrics();
  tmHeight = m.tmHeight;
  tmDescent = m.tmDescent;
  tmExternalLeading = m.tmExternalLeading;
  tmAveCharWidth = m.tmAveCharWidth;
  tmMaxCharWidth = m.tmMaxCharWidth;
  tmCharset = m.tmCharSet;
}

const TFontSpec& TMyFont::Request() const {
  static const TFontSpec kNone{};
  return FFont ? FFont->Request() : kNone;
}

TTextMetric TMyFont::Metrics() const { return FFont ? FFont->Metrics() : TTextMetric{}; }

void TMyFont::AssignToCanvas(TCanvas& canvas) const {
  canvas.SelectFont(FFont);
  canvas.SetTextCharacterExtra(CharExtra);
}

}  // namespace engine
