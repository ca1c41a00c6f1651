// BMP files through Qt's reader, with the checks the engine needs around it: sizes refused
// before any picture is made, files that lack most of their pixels refused, and short colour
// channels spread over the full range.

#include "platform/qt/QtBitmapReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/BitmapReader.h"
#include "platform/qt/QtCanvas.h"

namespace engine {

namespace {

std::uint32_t LittleEndian(std::string_view data, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
  return v;
}

// Qt widens a colour channel of fewer than 8 bits (16-bit and bit-field BMPs) by multiplying
// with 256 / (levels): 5-bit white becomes 248. Spread such channels over 0..255 instead.
void WidenShortChannels(std::string_view data, TBitmap& bmp) {
  if (data.size() < 66 || !bmp.Wide()) return;
  std::uint32_t headerSize = LittleEndian(data, 14, 4);
  if (headerSize < 40) return;
  std::uint32_t bpp = LittleEndian(data, 28, 2), compression = LittleEndian(data, 30, 4);
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (compression == 3 || compression == 6) {
    for (int i = 0; i < 3; ++i) masks[i] = LittleEndian(data, 54 + 4 * i, 4);
  } else if (bpp != 16) {
    return;
  }
  if (bpp != 16 && bpp != 32) return;
  std::array<std::array<std::uint8_t, 256>, 3> map;
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    std::uint32_t m = masks[i];
    while (m && !(m & 1)) m >>= 1;
    std::uint32_t levels = m + 1;
    for (int c = 0; c < 256; ++c) map[i][c] = std::uint8_t(c);
    if (m == 0 || levels >= 256 || (levels & m) != 0) continue;  // empty, 8 bits or more, or not contiguous
    std::uint32_t scale = 256 / levels;
    for (int c = 0; c < 256; ++c) map[i][c] = std::uint8_t((std::min<std::uint32_t>(c / scale, m) * 255 + m / 2) / m);
    any = true;
  }
  if (!any) return;
  for (int y = 0; y < bmp.Height(); ++y) {
    std::uint32_t* row = bmp.Line32(y);
    for (int x = 0; x < bmp.Width(); ++x) {
      std::uint32_t p = row[x];
      row[x] = (p & 0xFF000000u) | (std::uint32_t(map[0][(p >> 16) & 0xFF]) << 16) |
               (std::uint32_t(map[1][(p >> 8) & 0xFF]) << 8) | map[2][p & 0xFF];
    }
  }
}

// False for an uncompressed BMP that holds less than half of the pixel bytes its header
// claims (plus 4 KB). Qt fills missing rows with zeros, so a file of a hundred bytes could
// otherwise cost a picture of many megabytes; a file cut near its end still shows.
bool PlausiblyComplete(std::string_view data) {
  if (data.size() < 54) return true;  // Qt refuses what it cannot read
  std::uint32_t headerSize = LittleEndian(data, 14, 4);
  if (headerSize < 40) return true;  // OS/2 headers: small fixed sizes
  std::uint32_t compression = LittleEndian(data, 30, 4);
  if (compression != 0 && compression != 3 && compression != 6) return true;
  std::int64_t w = std::abs(std::int64_t(std::int32_t(LittleEndian(data, 18, 4))));
  std::int64_t h = std::abs(std::int64_t(std::int32_t(LittleEndian(data, 22, 4))));
  if (w * h > MaxImagePixels) return false;  // keeps the products below in range
  std::int64_t bpp = LittleEndian(data, 28, 2);
  std::int64_t rowBytes = (w * bpp + 31) / 32 * 4;
  std::int64_t offset = std::min<std::int64_t>(LittleEndian(data, 10, 4), std::int64_t(data.size()));
  std::int64_t available = std::int64_t(data.size()) - offset;
  return rowBytes * h <= 2 * available + 4096;
}

// Reads the picture into an image made and filled beforehand, so that every pixel is defined
// also where the data never reaches it (a file cut short, RLE codes that jump ahead or end a
// row or the picture early): colour index 0 in an indexed picture, black in an opaque one,
// transparent in one with alpha. Qt reads into an image of the size and format it reports
// without making a new one; should it make one after all, the pixels it does not write could
// hold anything, and the picture is refused.
bool ReadEveryPixel(QImageReader& reader, QImage& image) {
  const QSize size(std::abs(reader.size().width()), std::abs(reader.size().height()));
  const QImage::Format format = reader.imageFormat();
  if (size.isEmpty() || format == QImage::Format_Invalid) return false;
  image = QImage(size, format);
  if (image.isNull()) return false;
  if (image.hasAlphaChannel()) image.fill(Qt::transparent);
  else if (image.depth() <= 8) image.fill(0u);
  else image.fill(QColor(Qt::black));
  const uchar* store = image.constBits();
  if (!reader.read(&image) || image.isNull()) return false;
  return image.constBits() == store && image.size() == size;
}

bool QtDecodeBmp(std::string_view data, TBitmap& bmp) {
  if (data.size() > std::size_t(INT32_MAX)) return false;
  if (!PlausiblyComplete(data)) return false;
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer, "bmp");
  // A top-down file reports a negative height; the size is checked as magnitudes.
  QSize size = reader.size();
  if (std::int64_t(std::abs(size.width())) * std::abs(size.height()) > MaxImagePixels) return false;
  QImage image;
  if (!ReadEveryPixel(reader, image)) return false;
  if (std::int64_t(image.width()) * image.height() > MaxImagePixels) return false;
  bmp = FromQImage(image);
  WidenShortChannels(data, bmp);
  return !bmp.Empty();
}

}  // namespace

void UseQtBitmapReader() { SetBmpDecoder(&QtDecodeBmp); }

}  // namespace engine
