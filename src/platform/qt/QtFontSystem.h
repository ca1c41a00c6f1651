#pragma once
// Fonts of the screen through Qt: families from the font database, metrics from QFontMetrics.
// "Arial", "Times New Roman" and "Courier New" resolve to the metric-compatible Liberation
// families when those are installed, and count as installed.

#include <QFont>
#include <memory>

#include "platform/Font.h"

namespace engine {

class TQtFontEntry;

class TQtFont : public TPlatformFont {
 public:
  explicit TQtFont(const TFontSpec& request);
  const TFontSpec& Request() const override { return FSpec; }
  TTextMetric Metrics() const override { return FMetric; }
  void Advances(std::u16string_view text, std::vector<int>& advances) const override;
  const QFont& Font() const { return FFont; }
  // The measuring and drawing side of the font, for canvases that select it.
  const std::shared_ptr<TQtFontEntry>& Entry() const { return FEntry; }

 private:
  TFontSpec FSpec;
  std::shared_ptr<TQtFontEntry> FEntry;  // measures (shared with the canvases using this request)
  QFont FFont;
  TTextMetric FMetric;
};

class TQtFontSystem : public TFontSystem {
 public:
  TQtFontSystem();
  const std::vector<std::u16string>& InstalledFamilies() const override { return FFamilies; }
  int PixelsPerInch() const override;
  std::unique_ptr<TPlatformFont> CreateFont(const TFontSpec& request) const override;

 private:
  std::vector<std::u16string> FFamilies;
};

// The family Qt is asked for when name is requested (Liberation for the three classic faces).
QString QtFamilyFor(std::u16string_view name);

}  // namespace engine
