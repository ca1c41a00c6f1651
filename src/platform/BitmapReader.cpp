/*
 * Holds the one program-wide BMP decoder pointer; DecodeBmp empties the bitmap first, so without a
 * decoder it ends empty.
 */
#include "platform/BitmapReader.h"

namespace engine {
namespace {
TBmpDecodeFunc GBmpDecoder = nullptr;
}

bool DecodeBmp(std::string_view data, TBitmap& bmp) {
  bmp.Clear();
  if (!GBmpDecoder) return false;
  return GBmpDecoder(data, bmp);
}

void SetBmpDecoder(TBmpDecodeFunc decoder) { GBmpDecoder = decoder; }
bool HasBmpDecoder() { return GBmpDecoder != nullptr; }
TBmpDecodeFunc BmpDecoder() { return GBmpDecoder; }

}  // namespace engine
