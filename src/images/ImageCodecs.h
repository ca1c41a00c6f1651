#pragma once
// The PNG and JPEG decoders (libpng and libjpeg-turbo) and a PNG writer, all working in
// memory. Decoders never throw and never exit: a bad file gives false and an empty bitmap.
// Limits: at most MaxImagePixels pixels; libpng keeps its chunk limits (8 MB an ancillary
// chunk, 1000 of them); a progressive
// JPEG stops after JpegMaxScans scans.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace engine {

inline constexpr int JpegMaxScans = 100;

// A PNG as a 32-bit bitmap with its alpha (palette, grey and 16-bit images brought to
// 8 bits a channel (rounded), tRNS turned into alpha; no gamma correction).
bool DecodePng(std::string_view data, TBitmap& bmp);

// A JPEG as a 24-bit bitmap, or, when palette is given, as an 8-bit bitmap of indices into
// it (libjpeg's own quantizer with Floyd-Steinberg dithering).
bool DecodeJpeg(std::string_view data, TBitmap& bmp, const std::shared_ptr<const TPalette>& palette = nullptr);

// Encodes bmp as an 8-bit RGBA PNG; where mask (when given, same size) is set, alpha is 0.
bool EncodePng(const TBitmap& bmp, const TBitmap* mask, std::string& out);

}  // namespace engine
