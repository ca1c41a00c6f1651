/*
 * Builds the program's fixed 16 by 16 pictures from text art. Each letter in a row picks a colour
 * through Colour, and '.' marks pixels outside the picture. LoadBuiltinBitmap maps a name to a
 * picture table, and FromPicture renders that table either as the colour image or as its 1-bit
 * mask.
 */
#include "images/BuiltinImages.h"

#include <cstring>

namespace engine {

namespace {

// A torn sheet of paper with a red cross. '.' is outside the sheet (masked out).
constexpr const char* kErrPicture[] = {
    "...kkkkkkkkk....",
    "...kwwwwwwwkk...",
    "...kwwwwwwwkwk..",
    "...kwwwwwwwkkkk.",
    "...kwrrwwwrrwwk.",
    "...kwwrrwrrwwwk.",
    "...kwwwrrrwwwwk.",
    "...kwwwrrrwwwwk.",
    "...kwwrrwrrwwwk.",
    "...kwrrwwwrrwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwkwwwkwwk.",
    "...kwwk.kwk.kwk.",
    "...kwk...k...kk.",
    "...kk...........",
    "................",
};

// A sheet of paper with a small landscape: hills under a sun.
constexpr const char* kDefaultPicture[] = {
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwsssssssssssswk",
    "kwsssssssssyyswk",
    "kwsssssssssyyswk",
    "kwsssssssssssswk",
    "kwsssgsssssssswk",
    "kwssgggsssgssswk",
    "kwsgggggsgggsswk",
    "kwgggggggggggggk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
};

std::uint32_t Colour(char c) {
  switch (c) {
    case 'k': return 0xFF000000u;
    case 'w': return 0xFFFFFFFFu;
    case 'r': return 0xFFE00000u;
    case 's': return 0xFFA6CAF0u;
    case 'y': return 0xFFFFE000u;
    case 'g': return 0xFF208020u;
    default: return 0xFFC0C0C0u;
  }
}

// Expects exactly 16 rows. A row shorter than 16 characters reads as '.' past its end, and extra
// characters are ignored. In the mask, '.' becomes 1 and every other letter 0; in the colour
// image, '.' becomes 0xFFFFFFFF.
std::unique_ptr<TBitmap> FromPicture(const char* const* rows, bool mask) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(16, 16, mask ? TPixelFormat::pf1bit : TPixelFormat::pf24bit);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      char c = x < int(std::strlen(rows[y])) ? rows[y][x] : '.';
      if (mask) bmp->Line8(y)[x] = c == '.' ? 1 : 0;
      else bmp->Line32(y)[x] = c == '.' ? 0xFFFFFFFFu : Colour(c);
    }
  return bmp;
}

}  // namespace

// Names must match exactly, including case, and each call builds a fresh bitmap that the caller
// owns.
std::unique_ptr<TBitmap> LoadBuiltinBitmap(std::string_view name) {
  if (name == "ErrBitmap") return FromPicture(kErrPicture, false);
  if (name == "ErrBitmapMask") return FromPicture(kErrPicture, true);
  if (name == "DefaultBitmap") return FromPicture(kDefaultPicture, false);
  return nullptr;
}

}  // namespace engine
