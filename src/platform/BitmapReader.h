#pragma once
// Decoding of BMP files through the toolkit's image reader. The program (and every test main
// that needs it) installs the Qt reader at start-up with UseQtBitmapReader(); without a reader
// every BMP is refused.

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

}  // namespace engine
