#pragma once
// Font descriptions of the property model and the platform font with its cached metrics.

#include <array>
#include <memory>
#include <string>

#include "platform/DocContext.h"
#include "platform/Font.h"
#include "platform/Types.h"
#include "styles/PropValue.h"

namespace engine {

class TCanvas;

// A font description: what GetSingleFontInfo reads from a property set.
struct ThtFontInfo {
  std::u16string iName;
  double iSize = 0;          // points
  unsigned iStyle = 0;       // fsBold, fsItalic, fsStrikeOut, fsUnderline
  TColor iColor = clBlack;
  TColor iBgColor = clNone;
  int iCharset = DEFAULT_CHARSET;
  TPropValue iCharExtra;     // extra spacing between characters
  void Assign(const ThtFontInfo& source) { *this = source; }
};

// The four states of a link.
enum class FIIndex { LFont, VFont, HLFont, HVFont };

// The fonts of a link in its four states.
struct TFontInfoArray {
  std::array<ThtFontInfo, 4> Ar;
  ThtFontInfo& operator[](FIIndex i) { return Ar[static_cast<int>(i)]; }
  const ThtFontInfo& operator[](FIIndex i) const { return Ar[static_cast<int>(i)]; }
  void Assign(const TFontInfoArray& source) { Ar = source.Ar; }
};

// A platform font with the metrics layout needs, read once when the font is built.
// NB: copies share the immutable platform font, so handing out a copy per text run is cheap.
class TMyFont {
 public:
  TMyFont() = default;
  // A font with this description, made on the document's screen; metrics are read from the
  // platform font.
  TMyFont(TDocContext& context, const TFontSpec& request);

  TColor BGColor = clNone;
  TColor Color = clBlack;
  int tmHeight = 0;
  int tmDescent = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmCharset = ANSI_CHARSET;
  int CharExtra = 0;

  // Takes the metrics, colours, spacing and the platform font of source.
  void Assign(const TMyFont& source) { *this = source; }
  // Replaces the platform font (for example in another style) and re-reads its metrics.
  void SetSpec(TDocContext& context, const TFontSpec& request);
  // Copies the metrics of the platform font into the fields above.
  void ReadMetrics();

  const TFontSpec& Request() const;
  const std::u16string& Name() const { return Request().Name; }
  int Height() const { return Request().Height; }
  unsigned Style() const { return Request().Style; }
  int Charset() const { return Request().CharSet; }
  const TPlatformFont* PlatformFont() const { return FFont.get(); }
  TTextMetric Metrics() const;

  // Selects this font into canvas and sets the inter-character spacing to CharExtra.
  void AssignToCanvas(TCanvas& canvas) const;

 private:
  // Shared by the property set's cached font, every copy handed out and the context's font
  // cache (immutable).
  std::shared_ptr<const TPlatformFont> FFont;
};

}  // namespace engine
