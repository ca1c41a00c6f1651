#pragma once
// One font as the Qt side measures and draws it: the QFont made from a font request, the
// advances of the simple scripts cached per 256-character page, and shaping through Qt for
// the rest (marks, Arabic, Indic and other scripts whose glyphs depend on their neighbours).
// Measuring and drawing share it, so that text is drawn exactly as wide as it was measured.
//
// Text is measured in clusters: code units that Qt would not put a cursor between stay
// together, and a cluster's advance sits on its first unit. A word (a run without spaces)
// that holds a unit outside the simple scripts is shaped as a whole; a right-to-left word is
// drawn right to left, and a run of such words separated by spaces reads right to left.

#include <QFont>
#include <QFontMetrics>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Font.h"

class QPainter;

namespace engine {

class TQtFontEntry {
 public:
  explicit TQtFontEntry(const TFontSpec& request);
  const TFontSpec& Request() const { return FSpec; }
  const QFont& Font() const { return FFont; }
  int Ascent() const { return FAscent; }

  // Advances per code unit: >= 0 on the first unit of a cluster, -1 on the others.
  void RawAdvances(std::u16string_view text, std::span<int> raw);
  // Draws text with its left end at x and its baseline at y, each unit at x + the sum of the
  // advances before it; width is their sum (underline and strike-out run across it).
  void Draw(QPainter& painter, int x, int y, std::u16string_view text, std::span<const int> advances, int width);

 private:
  int SimpleAdvance(char16_t c);
  void ShapedAdvances(std::u16string_view word, std::span<int> raw);
  void Shape(std::u16string_view word, std::span<int> raw);
  void DrawSimple(QPainter& painter, std::u16string_view text, const int* positions, int y);
  void DrawShaped(QPainter& painter, std::u16string_view word, int x, int y);

  TFontSpec FSpec;
  QFont FFont;
  QFont FPlainFont;  // FFont without underline and strike-out, drawn across the width instead
  QFont FDrawFont;   // FPlainFont without optional shaping (no ligatures in simple scripts)
  QFontMetrics FMetrics;
  int FAscent = 0;
  std::array<std::unique_ptr<std::array<int, 256>>, 256> FPages;  // BMP advances, -1 unknown
  struct TWordHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  // Raw advances of shaped words met before (shaping is the slow part of measuring).
  std::unordered_map<std::u16string, std::vector<int>, TWordHash, std::equal_to<>> FShaped;
};

// The QFont for a request: the classic faces as their Liberation counterparts, a negative
// height as the pixel size, a positive one as the cell height.
QFont QtFontFor(const TFontSpec& request);
// The font's ascent in whole pixels, as its metrics report it and text is drawn with it.
int QtRoundedAscent(const QFontMetricsF& fm);
// A shared entry per request from a small cache; entries live as long as a user holds them.
std::shared_ptr<TQtFontEntry> QtFontEntryFor(const TFontSpec& request);
// Whether c is drawn by itself, whatever its neighbours (no shaping, no joining, no marks).
bool IsSimpleScript(char16_t c);
// Whether c belongs to a right-to-left script.
bool IsRightToLeft(char16_t c);

}  // namespace engine
