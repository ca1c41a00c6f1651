#pragma once
// Decoding of BMP files through the toolkit's image reader. The reader is program-wide: the
// program, vellorin-tool and the tests that decode BMP files install Qt's with
// UseQtBitmapReader() (platform/qt/QtBitmapReader.h); without a reader every BMP is refused.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"

namespace engine {

// Largest picture a decoder accepts, in pixels (32 megapixels).
inline constexpr std::int64_t MaxImagePixels = std::int64_t(32) * 1024 * 1024;

// Decodes a BMP held in memory into a 24-bit bitmap (32-bit when the file carries alpha).
// False, with bmp left empty, when the data is not a BMP the reader accepts, or is larger
// than MaxImagePixels, or holds less than half of its pixel data (uncompressed files).
using TBmpDecodeFunc = bool (*)(std::string_view data, TBitmap& bmp);

bool DecodeBmp(std::string_view data, TBitmap& bmp);
void SetBmpDecoder(TBmpDecodeFunc decoder);
bool HasBmpDecoder();
// The decoder installed now (null: none).
TBmpDecodeFunc BmpDecoder();

}  // namespace engine
