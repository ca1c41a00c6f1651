// Fuzz target: the BMP (Qt's reader), PNG (libpng) and JPEG (libjpeg-turbo) wrappers, chosen
// by the data's first bytes as the image loader does; JPEGs also through the 8-bit palette
// path when the first byte after the marker is odd.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"
#include "platform/BitmapReader.h"
#include "platform/Display.h"
#include "platform/qt/QtBitmapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  if (!HasBmpDecoder()) UseQtBitmapReader();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TBitmap bmp;
  switch (KindOfImage(bytes)) {
    case ImageType::Bmp: DecodeBmp(bytes, bmp); break;
    case ImageType::Png: DecodePng(bytes, bmp); break;
    case ImageType::Jpg:
      DecodeJpeg(bytes, bmp, size > 2 && (data[2] & 1) ? MakeSharedPalette() : nullptr);
      break;
    default:
      DecodePng(bytes, bmp);
      DecodeJpeg(bytes, bmp);
      break;
  }
  if (!bmp.Empty()) GetImageMask(bmp, false, 0);
  return 0;
}
