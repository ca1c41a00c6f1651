#pragma once
// Test doubles for the font system: every glyph is as wide as the font's pixel size, with an
// ascent of 0.8 and a descent of 0.2 of it and no leading, so layouts can be worked out by hand.

#include "platform/DocContext.h"
#include "platform/Font.h"

namespace engine {

class TFakeFont : public TPlatformFont {
 public:
  explicit TFakeFont(const TFontSpec& request);
  const TFontSpec& Request() const override { return FSpec; }
  TTextMetric Metrics() const override { return FMetric; }
  void Advances(std::u16string_view text, std::vector<int>& advances) const override;
  int PixelSize() const { return FPixelSize; }

 private:
  TFontSpec FSpec;
  int FPixelSize;
  TTextMetric FMetric;
};

class TFakeFontSystem : public TFontSystem {
 public:
  TFakeFontSystem();
  const std::vector<std::u16string>& InstalledFamilies() const override { return Families; }
  int PixelsPerInch() const override { return Ppi; }
  std::unique_ptr<TPlatformFont> CreateFont(const TFontSpec& request) const override;

  std::vector<std::u16string> Families;  // "Times New Roman", "Arial", "Courier New" by default
  int Ppi = 96;
};

namespace detail {
struct TFakeFontsMember {
  TFakeFontSystem Fonts;
};
}  // namespace detail

// A document context on a fake font system of its own (made before the context, which
// borrows it): the reference screen of tests and of the tool.
class TFakeDocContext : private detail::TFakeFontsMember, public TDocContext {
 public:
  TFakeDocContext() : TDocContext(&Fonts) {}
  using detail::TFakeFontsMember::Fonts;
};

}  // namespace engine
