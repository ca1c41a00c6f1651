#include "styles/TMyFont.h"

namespace engine {

TMyFont::TMyFont(const TFontSpec& spec) { SetSpec(spec); }

void TMyFont::SetSpec(const TFontSpec& spec) {
  FFont = ScreenFonts().CreateFont(spec);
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

const TFontSpec& TMyFont::Spec() const {
  static const TFontSpec kNone{};
  return FFont ? FFont->Spec() : kNone;
}

TTextMetric TMyFont::Metrics() const { return FFont ? FFont->Metrics() : TTextMetric{}; }

}  // namespace engine
