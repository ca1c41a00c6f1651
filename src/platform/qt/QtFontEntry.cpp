#include "platform/qt/QtFontEntry.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <list>

#include "platform/qt/QtFontSystem.h"

namespace engine {
namespace {

QFont MakeFont(const TFontSpec& request, int pixelSize) {
  QFont f(QtFamilyFor(request.Name));
  f.setPixelSize(std::max(1, pixelSize));
  f.setBold(request.Style & fsBold);
  f.setItalic(request.Style & fsItalic);
  f.setUnderline(request.Style & fsUnderline);
  f.setStrikeOut(request.Style & fsStrikeOut);
  f.setKerning(false);  // text is measured cluster by cluster, as laid out
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

QString ToQString(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// One line of text, unwrapped.
void LayOutLine(QTextLayout& layout) {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e7);
  layout.endLayout();
}

bool WordIsRightToLeft(std::u16string_view word) {
  return std::any_of(word.begin(), word.end(), IsRightToLeft);
}

bool WordIsSimple(std::u16string_view word) { return std::all_of(word.begin(), word.end(), IsSimpleScript); }

}  // namespace

bool IsSimpleScript(char16_t c) {
  if (c < 0x0300) return true;                      // Latin, IPA, spacing modifiers
  if (c < 0x0370) return false;                     // combining marks
  if (c < 0x0483) return true;                      // Greek, Cyrillic
  if (c < 0x048A) return false;                     // Cyrillic marks
  if (c < 0x0590) return true;                      // Cyrillic, Armenian
  if (c >= 0x1E00 && c < 0x2000) return true;       // Latin and Greek extended
  if (c >= 0x2000 && c < 0x20D0)                    // punctuation, currency; not the joiners
    return !(c >= 0x200B && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202E) && !(c >= 0x2060 && c <= 0x206F);
  if (c >= 0x2100 && c < 0x2C00) return true;       // symbols, arrows, box drawing
  if (c >= 0x3000 && c < 0xA000)                    // CJK, kana; not the kana voicing marks
    return !(c >= 0x302A && c <= 0x302F) && c != 0x3099 && c != 0x309A;
  if (c >= 0xAC00 && c < 0xD7A4) return true;       // Hangul syllables
  if (c >= 0xF900 && c < 0xFB00) return true;       // CJK compatibility
  if (c >= 0xFF00 && c < 0xFFF0) return true;       // half and full width forms
  return false;
}

bool IsRightToLeft(char16_t c) {
  return (c >= 0x0590 && c < 0x0900) || (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00);
}

int QtRoundedAscent(const QFontMetricsF& fm) { return std::max(1, static_cast<int>(std::lround(fm.ascent()))); }

QFont QtFontFor(const TFontSpec& request) {
  if (request.Height <= 0) return MakeFont(request, request.Height == 0 ? 16 : -request.Height);
  // A cell height: choose the pixel size whose ascent + descent comes closest to it.
  QFont probe = MakeFont(request, request.Height);
  QFontMetrics pm(probe);
  int cell = std::max(1, pm.ascent() + pm.descent());
  return MakeFont(request, static_cast<int>(std::lround(double(request.Height) * request.Height / cell)));
}

TQtFontEntry::TQtFontEntry(const TFontSpec& request)
    : FSpec(request), FFont(QtFontFor(request)), FPlainFont(FFont), FMetrics(FFont) {
  FPlainFont.setUnderline(false);
  FPlainFont.setStrikeOut(false);
  FDrawFont = FPlainFont;
  FDrawFont.setStyleStrategy(QFont::StyleStrategy(QGuiApplication::font().styleStrategy() | QFont::PreferNoShaping));
  FAscent = QtRoundedAscent(QFontMetricsF(FFont));
}

int TQtFontEntry::SimpleAdvance(char16_t c) {
  auto& page = FPages[c >> 8];
  if (!page) {
    page = std::make_unique<std::array<int, 256>>();
    page->fill(-1);
  }
  int& a = (*page)[c & 0xFF];
  if (a < 0) a = std::max(0, FMetrics.horizontalAdvance(QChar(c)));
  return a;
}

void TQtFontEntry::ShapedAdvances(std::u16string_view word, std::span<int> raw) {
  if (auto it = FShaped.find(word); it != FShaped.end()) {
    std::copy(it->second.begin(), it->second.end(), raw.begin());
    return;
  }
  Shape(word, raw);
  if (FShaped.size() >= 2048) FShaped.clear();  // a bound; a page rarely has that many words
  FShaped.emplace(std::u16string(word), std::vector<int>(raw.begin(), raw.end()));
}

void TQtFontEntry::Shape(std::u16string_view word, std::span<int> raw) {
  QTextLayout layout(ToQString(word), FFont);
  LayOutLine(layout);
  QTextLine line = layout.lineAt(0);
  std::fill(raw.begin(), raw.end(), -1);
  int n = static_cast<int>(word.size());
  // Cluster edges: the cursor positions Qt allows; their X in either direction.
  int prevPos = 0;
  int prevX = static_cast<int>(std::lround(line.cursorToX(0)));
  int firstX = prevX;
  long long sum = 0;
  for (int pos = 1; pos <= n; ++pos) {
    if (pos < n && !layout.isValidCursorPosition(pos)) continue;
    int x = static_cast<int>(std::lround(line.cursorToX(pos)));
    raw[prevPos] = std::abs(x - prevX);
    sum += raw[prevPos];
    prevPos = pos;
    prevX = x;
  }
  // Mixed directions inside one word make the edges jump: then the word is one cluster.
  if (sum != std::abs(prevX - firstX)) {
    std::fill(raw.begin(), raw.end(), -1);
    raw[0] = static_cast<int>(std::lround(line.naturalTextWidth()));
  }
}

void TQtFontEntry::RawAdvances(std::u16string_view text, std::span<int> raw) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u' ') {
      raw[i] = SimpleAdvance(u' ');
      ++i;
      continue;
    }
    std::size_t j = i;
    bool simple = true;
    while (j < text.size() && text[j] != u' ') simple &= IsSimpleScript(text[j++]);
    if (simple)
      for (std::size_t k = i; k < j; ++k) raw[k] = SimpleAdvance(text[k]);
    else
      ShapedAdvances(text.substr(i, j - i), raw.subspan(i, j - i));
    i = j;
  }
}

void TQtFontEntry::DrawSimple(QPainter& painter, std::u16string_view text, const int* positions, int y) {
  QTextLayout layout(ToQString(text), FDrawFont);
  LayOutLine(layout);
  QList<QGlyphRun> runs = layout.glyphRuns();
  qsizetype glyphs = 0;
  for (const QGlyphRun& r : runs) glyphs += r.glyphIndexes().size();
  if (glyphs != static_cast<qsizetype>(text.size())) {
    // Not one glyph per unit after all: each unit by itself at its place.
    painter.setFont(FDrawFont);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] != u' ') painter.drawText(QPointF(positions[i], y), QString(QChar(text[i])));
    return;
  }
  std::size_t k = 0;
  for (QGlyphRun& r : runs) {
    QList<QPointF> at;
    at.reserve(r.glyphIndexes().size());
    for (qsizetype g = 0; g < r.glyphIndexes().size(); ++g) at.append(QPointF(positions[k++], y));
    r.setPositions(at);
    painter.drawGlyphRun(QPointF(0, 0), r);
  }
}

void TQtFontEntry::DrawShaped(QPainter& painter, std::u16string_view word, int x, int y) {
  QTextLayout layout(ToQString(word), FPlainFont);
  LayOutLine(layout);
  QTextLine line = layout.lineAt(0);
  // The line's own left end is where the measured edges start.
  double left = std::min(line.cursorToX(0), line.cursorToX(static_cast<int>(word.size())));
  layout.draw(&painter, QPointF(x - left - line.x(), y - line.ascent()));
}

void TQtFontEntry::Draw(QPainter& painter, int x, int y, std::u16string_view text, std::span<const int> advances,
                        int width) {
  // Left end of every unit as measured.
  thread_local std::vector<int> at;
  at.resize(text.size() + 1);
  at[0] = x;
  for (std::size_t i = 0; i < text.size(); ++i) at[i + 1] = at[i] + advances[i];

  // Words and spaces; a run of right-to-left words (with the spaces between them) is laid
  // out mirrored within its own extent.
  struct TPiece { std::size_t from, to; bool rtl; int drawX; };
  thread_local std::vector<TPiece> pieces;
  pieces.clear();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i;
    if (text[i] == u' ') while (j < text.size() && text[j] == u' ') ++j;
    else while (j < text.size() && text[j] != u' ') ++j;
    bool rtl = text[i] != u' ' && WordIsRightToLeft(text.substr(i, j - i));
    pieces.push_back({i, j, rtl, at[i]});
    i = j;
  }
  for (std::size_t p = 0; p < pieces.size();) {
    if (!pieces[p].rtl) { ++p; continue; }
    std::size_t q = p;  // last piece of the run: rtl words joined by spaces
    while (q + 2 < pieces.size() && !pieces[q + 1].rtl && text[pieces[q + 1].from] == u' ' && pieces[q + 2].rtl) q += 2;
    int a = at[pieces[p].from], b = at[pieces[q].to];
    for (std::size_t k = p; k <= q; ++k) pieces[k].drawX = a + b - at[pieces[k].to];
    p = q + 1;
  }

  auto isSpace = [&](const TPiece& p) { return text[p.from] == u' '; };
  auto isSimple = [&](const TPiece& p) { return WordIsSimple(text.substr(p.from, p.to - p.from)); };
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (isSpace(pieces[p])) continue;
    if (!isSimple(pieces[p])) {
      DrawShaped(painter, text.substr(pieces[p].from, pieces[p].to - pieces[p].from), pieces[p].drawX, y);
      continue;
    }
    // Simple words with the spaces between them go to Qt in one piece.
    std::size_t last = p;
    for (std::size_t q = p + 1; q < pieces.size() && (isSpace(pieces[q]) || isSimple(pieces[q])); ++q)
      if (!isSpace(pieces[q])) last = q;
    DrawSimple(painter, text.substr(pieces[p].from, pieces[last].to - pieces[p].from), at.data() + pieces[p].from, y);
    p = last;
  }
  if (FFont.underline() || FFont.strikeOut()) {
    QFontMetricsF fm(FFont);
    double thickness = std::max(1.0, std::round(fm.lineWidth()));
    auto bar = [&](double offset) { painter.fillRect(QRectF(x, y + offset, width, thickness), painter.pen().color()); };
    if (FFont.underline()) bar(std::round(fm.underlinePos()));
    if (FFont.strikeOut()) bar(-std::round(fm.strikeOutPos()));
  }
}

namespace {
// Most recently used first; a page of text uses a handful of fonts.
std::list<std::shared_ptr<TQtFontEntry>>& FontEntries() {
  static std::list<std::shared_ptr<TQtFontEntry>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<TQtFontEntry> QtFontEntryFor(const TFontSpec& request) {
  auto& cache = FontEntries();
  if (cache.empty()) qAddPostRoutine([] { FontEntries().clear(); });  // fonts go before the application
  constexpr std::size_t kCapacity = 32;
  for (auto it = cache.begin(); it != cache.end(); ++it)
    if ((*it)->Request() == request) {
      if (it != cache.begin()) cache.splice(cache.begin(), cache, it);
      return cache.front();
    }
  cache.push_front(std::make_shared<TQtFontEntry>(request));
  if (cache.size() > kCapacity) cache.pop_back();
  return cache.front();
}

}  // namespace engine
