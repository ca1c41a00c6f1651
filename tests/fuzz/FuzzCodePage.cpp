// Decodes arbitrary bytes in every supported code page, steps through them character by
// character, and encodes the result again.

#include <cstdint>
#include <string_view>

#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, CP_UTF8}) {
    std::u16string text = MultiByteToWide(cp, bytes);
    std::size_t steps = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos = CharNextEx(cp, bytes, pos)) {
      if (++steps > bytes.size()) __builtin_trap();  // the step must always move on
    }
    (void)WideToMultiByte(cp, text);
  }
  return 0;
}
