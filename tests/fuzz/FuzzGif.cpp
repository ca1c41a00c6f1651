// Fuzz target: the GIF decoder and the composed strip, as a document loads a GIF.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "images/TGIFImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool nonAnimated = true;
  const engine::TDocContext context;
  auto gif = engine::TGIFImage::CreateAGifFromStream(context, nonAnimated,
                                                     std::string_view(reinterpret_cast<const char*>(data), size));
  if (gif) {
    gif->SetCurrentFrame(gif->NumFrames());
    gif->MaskedBitmap();
    gif->Mask();
    auto copy = engine::TGIFImage::CreateCopy(*gif);
    copy->SetCurrentFrame(0);
  }
  return 0;
}
