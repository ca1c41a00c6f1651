#include "TextFixture.h"

#include <cstddef>

namespace engine {

// FIXME: stand-in until the document context arrives; the document only stores the reference.
TDocContext& TTextFixture::ContextForTests() {
  alignas(std::max_align_t) static unsigned char storage[512];
  return *reinterpret_cast<TDocContext*>(storage);
}

}  // namespace engine
