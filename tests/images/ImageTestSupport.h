#pragma once
// Helpers of the image tests: corpus paths, file reading, RGBA comparison and tiny GIF
// builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapReader.h"

namespace imagetest {

inline std::filesystem::path Corpus(const std::string& sub) {
  return std::filesystem::path(VELLORIN_SHARED_DIR) / "corpora" / sub;
}

// Skips the running test when a corpus folder is absent.
#define SKIP_WITHOUT_CORPUS(dir) \
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "corpus not present: " << (dir)

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, const std::string& ext = "") {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// What a decoder promises for any input: false with an empty bitmap, or true with a bitmap
// of pixels within MaxImagePixels in one of the given formats. Empty when kept, else why not.
inline std::string DecoderContractBroken(bool decoded, const engine::TBitmap& bmp,
                                         std::initializer_list<engine::TPixelFormat> formats) {
  if (!decoded) return bmp.Empty() ? "" : "refused, but the bitmap is not empty";
  if (bmp.Empty()) return "accepted, but the bitmap is empty";
  if (std::int64_t(bmp.Width()) * bmp.Height() > engine::MaxImagePixels) return "larger than MaxImagePixels";
  for (engine::TPixelFormat f : formats)
    if (bmp.PixelFormat() == f) return "";
  return "unexpected pixel format";
}

// An 8-bit RGBA picture.
struct TRgba {
  int W = 0, H = 0;
  std::vector<std::uint8_t> Bytes;
};

// The part cell of bmp as RGBA; alpha 0 where mask (when given) is set.
inline TRgba ToRgba(const engine::TBitmap& bmp, const engine::TBitmap* mask, engine::TRect cell) {
  TRgba r;
  r.W = cell.Width();
  r.H = cell.Height();
  r.Bytes.resize(std::size_t(r.W) * r.H * 4);
  for (int y = 0; y < r.H; ++y)
    for (int x = 0; x < r.W; ++x) {
      std::uint32_t p = bmp.PixelARGB(cell.Left + x, cell.Top + y);
      if (mask && !mask->Empty() && mask->Line8(cell.Top + y)[cell.Left + x]) p = 0;
      std::uint8_t* o = r.Bytes.data() + (std::size_t(y) * r.W + x) * 4;
      o[0] = (p >> 16) & 0xFF;
      o[1] = (p >> 8) & 0xFF;
      o[2] = p & 0xFF;
      o[3] = p >> 24;
    }
  return r;
}

inline TRgba ToRgba(const engine::TBitmap& bmp) { return ToRgba(bmp, nullptr, engine::TRect{0, 0, bmp.Width(), bmp.Height()}); }

// Equal pictures; pixels with alpha 0 on both sides compare equal whatever their colour.
// Channels may differ by tolerance (rounding of 16-bit samples).
inline bool SameRgba(const TRgba& a, const TRgba& b, std::string* why = nullptr, int tolerance = 0) {
  if (a.W != b.W || a.H != b.H || a.Bytes.size() != b.Bytes.size()) {
    if (why) *why = "size " + std::to_string(a.W) + "x" + std::to_string(a.H) + " vs " + std::to_string(b.W) + "x" + std::to_string(b.H);
    return false;
  }
  for (std::size_t i = 0; i < a.Bytes.size(); i += 4) {
    if (a.Bytes[i + 3] == 0 && b.Bytes[i + 3] == 0) continue;
    bool close = true;
    for (int c = 0; c < 4; ++c) close = close && std::abs(int(a.Bytes[i + c]) - int(b.Bytes[i + c])) <= tolerance;
    if (close) continue;
    if (why) {
      char text[128];
      std::snprintf(text, sizeof text, "pixel %zu: %u,%u,%u,%u vs %u,%u,%u,%u", i / 4, a.Bytes[i], a.Bytes[i + 1],
                    a.Bytes[i + 2], a.Bytes[i + 3], b.Bytes[i], b.Bytes[i + 1], b.Bytes[i + 2], b.Bytes[i + 3]);
      *why = text;
    }
    return false;
  }
  return true;
}

// A tiny GIF writer for hand-made cases: LZW codes are written as given (each code with the
// width the caller states), so broken streams are easy to make.
class TGifWriter {
 public:
  std::string Bytes;
  void Header(int w, int h, int globalBits = 0, const char* sig = "GIF89a") {
    Bytes = sig;
    Word(w);
    Word(h);
    Bytes += char(globalBits > 0 ? 0x80 | (globalBits - 1) : 0);
    Bytes += char(0);
    Bytes += char(0);
  }
  void Colors(std::initializer_list<std::uint32_t> rgb, int count) {
    int i = 0;
    for (std::uint32_t c : rgb) {
      Bytes += char(c >> 16);
      Bytes += char(c >> 8);
      Bytes += char(c);
      ++i;
    }
    for (; i < count; ++i) Bytes.append(3, '\0');
  }
  void Graphic(int disposal, int delay, int transparent) {
    Bytes += "\x21\xF9\x04";
    Bytes += char((disposal << 2) | (transparent >= 0 ? 1 : 0));
    Word(delay);
    Bytes += char(transparent >= 0 ? transparent : 0);
    Bytes += char(0);
  }
  void Loop(int count) {
    Bytes += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    Word(count);
    Bytes += char(0);
  }
  void Image(int l, int t, int w, int h, bool interlaced = false) {
    Bytes += char(0x2C);
    Word(l);
    Word(t);
    Word(w);
    Word(h);
    Bytes += char(interlaced ? 0x40 : 0);
  }
  // LZW data: minimum code size, then codes of the given widths.
  void Data(int minCodeSize, const std::vector<std::pair<int, int>>& codes, bool terminate = true) {
    Bytes += char(minCodeSize);
    std::string data;
    std::uint32_t acc = 0;
    int n = 0;
    for (auto [code, width] : codes) {
      acc |= std::uint32_t(code) << n;
      n += width;
      while (n >= 8) {
        data += char(acc & 0xFF);
        acc >>= 8;
        n -= 8;
      }
    }
    if (n > 0) data += char(acc & 0xFF);
    for (std::size_t i = 0; i < data.size(); i += 255) {
      std::size_t len = std::min<std::size_t>(255, data.size() - i);
      Bytes += char(len);
      Bytes += data.substr(i, len);
    }
    if (terminate) Bytes += char(0);
  }
  // Pixels as literal codes (clear first, end last), each written with the width a decoder
  // expects at that point.
  void Literals(int minCodeSize, std::initializer_list<int> pixels, bool terminate = true) {
    Data(minCodeSize, LiteralCodes(minCodeSize, pixels), terminate);
  }
  static std::vector<std::pair<int, int>> LiteralCodes(int minCodeSize, std::initializer_list<int> pixels) {
    int clear = 1 << minCodeSize, width = minCodeSize + 1, next = clear + 2;
    std::vector<std::pair<int, int>> codes{{clear, width}};
    bool firstCode = true;
    for (int p : pixels) {
      codes.push_back({p, width});
      if (!firstCode && next < 4096) {
        ++next;
        if (next == (1 << width) && width < 12) ++width;
      }
      firstCode = false;
    }
    codes.push_back({clear + 1, width});
    return codes;
  }
  void Trailer() { Bytes += char(0x3B); }
  void Word(int v) {
    Bytes += char(v & 0xFF);
    Bytes += char((v >> 8) & 0xFF);
  }
};

}  // namespace imagetest
