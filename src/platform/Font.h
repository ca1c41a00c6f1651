#pragma once
// Fonts and text metrics as the engine sees them: a font is asked for by name, height, style
// and character set; it answers with its metrics, the extent of a run of text and how many
// characters fit in a width. The screen has one font system (Qt in the program, a
// fixed-advance fake in tests and in the tool's reference screen); each document reaches it
// through its context (DocContext.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace engine {

// Font style bits.
inline constexpr unsigned fsBold = 1;
inline constexpr unsigned fsItalic = 2;
inline constexpr unsigned fsUnderline = 4;
inline constexpr unsigned fsStrikeOut = 8;

// Font character sets (the byte values of the original platform).
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;

struct TFontSpec {
  std::u16string Name;
  // Negative: the character (em) height in pixels; positive: the cell height (ascent + descent).
  int Height = -16;
  unsigned Style = 0;
  int CharSet = DEFAULT_CHARSET;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

struct TTextMetric {
  int tmHeight = 0;            // ascent + descent
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;   // tmHeight minus the character height
  int tmExternalLeading = 0;   // extra space the font suggests between lines
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmCharSet = ANSI_CHARSET;
};

class TPlatformFont {
 public:
  virtual ~TPlatformFont() = default;
  virtual const TFontSpec& Request() const = 0;
  virtual TTextMetric Metrics() const = 0;
  // Advance of every character of text in pixels; a surrogate pair counts as one character
  // whose whole advance sits on its first unit (the second gets 0).
  virtual void Advances(std::u16string_view text, std::vector<int>& advances) const = 0;

  // Width and height of text, with charExtra pixels added after each character.
  TSize TextExtent(std::u16string_view text, int charExtra = 0) const;
  // Number of leading characters of text whose cumulative width stays within maxWidth;
  // when extents is given it receives the cumulative width after each character.
  int FitCount(std::u16string_view text, int maxWidth, int charExtra = 0, std::vector<int>* extents = nullptr) const;
};

class TFontSystem {
 public:
  virtual ~TFontSystem() = default;
  // The font families installed on the screen.
  virtual const std::vector<std::u16string>& InstalledFamilies() const = 0;
  // Pixels per inch of the screen.
  virtual int PixelsPerInch() const = 0;
  virtual std::unique_ptr<TPlatformFont> CreateFont(const TFontSpec& request) const = 0;
  // Whether family is installed, compared without regard to case.
  bool IsInstalled(std::u16string_view family) const;
};

}  // namespace engine
