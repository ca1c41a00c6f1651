#include "platform/qt/QtFontSystem.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/qt/QtFontEntry.h"

namespace engine {
namespace {

struct TAlias {
  const char16_t* Classic;
  const char* Liberation;
};
constexpr TAlias kAliases[] = {
    {u"Arial", "Liberation Sans"},
    {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},
};

// The average character width of text: lower-case letters and the space weighted by how
// often they occur in English, per thousand letters (the classic definition of the value).
int WeightedAverageWidth(const QFontMetricsF& fm) {
  static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                       56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2};
  double sum = 166 * fm.horizontalAdvance(QChar(' '));
  for (int i = 0; i < 26; ++i) sum += kWeights[i] * fm.horizontalAdvance(QChar('a' + i));
  return std::max(1, static_cast<int>(std::lround(sum / 1000)));
}

}  // namespace

QString QtFamilyFor(std::u16string_view name) {
  // NB: asking the font database costs a fontconfig search each time, and a page asks for
  // every font it makes; a family once found stays installed for the program's life.
  static bool found[std::size(kAliases)] = {};
  QString requested = QString::fromStdU16String(std::u16string(name));
  for (std::size_t i = 0; i < std::size(kAliases); ++i) {
    const TAlias& a = kAliases[i];
    if (requested.compare(QString::fromStdU16String(a.Classic), Qt::CaseInsensitive) != 0) continue;
    if (!found[i]) found[i] = QFontDatabase::hasFamily(a.Liberation);
    if (found[i]) return QString::fromLatin1(a.Liberation);
  }
  return requested;
}

TQtFont::TQtFont(const TFontSpec& request) : FSpec(request), FEntry(QtFontEntryFor(request)), FFont(FEntry->Font()) {
  // Ascent and descent round to the nearest pixel, as the desktop's text metrics and web
  // browsers round them: rounding both up made every line of a 16-pixel font 2 pixels
  // taller than a browser's (20 instead of 18), and long pages a tenth longer. A descender
  // may reach a fraction of a pixel into the next line, as it does in those programs.
  QFontMetricsF fm(FFont);
  FMetric.tmAscent = QtRoundedAscent(fm);
  FMetric.tmDescent = std::max(0, static_cast<int>(std::lround(fm.descent())));
  FMetric.tmHeight = FMetric.tmAscent + FMetric.tmDescent;
  FMetric.tmInternalLeading = std::max(0, FMetric.tmHeight - FFont.pixelSize());
  FMetric.tmExternalLeading = std::max(0, static_cast<int>(std::lround(fm.leading())));
  FMetric.tmAveCharWidth = WeightedAverageWidth(fm);
  FMetric.tmMaxCharWidth = static_cast<int>(std::ceil(fm.maxWidth()));
  FMetric.tmCharSet = request.CharSet == DEFAULT_CHARSET ? ANSI_CHARSET : request.CharSet;
}

void TQtFont::Advances(std::u16string_view text, std::vector<int>& advances) const {
  advances.resize(text.size());
  FEntry->RawAdvances(text, advances);
  for (int& a : advances) a = std::max(a, 0);
}

TQtFontSystem::TQtFontSystem() {
  for (const QString& f : QFontDatabase::families()) FFamilies.push_back(f.toStdU16String());
  for (const auto& a : kAliases)
    if (QFontDatabase::hasFamily(a.Liberation) && !IsInstalled(a.Classic)) FFamilies.emplace_back(a.Classic);
}

int TQtFontSystem::PixelsPerInch() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  return std::max(1, static_cast<int>(std::lround(screen->logicalDotsPerInch())));
}

std::unique_ptr<TPlatformFont> TQtFontSystem::CreateFont(const TFontSpec& request) const {
  return std::make_unique<TQtFont>(request);
}

}  // namespace engine
