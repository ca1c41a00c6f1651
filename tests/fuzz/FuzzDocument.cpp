// Builds any byte string as a whole document, lays it out and paints it on the recording
// canvas, with the fixed-advance fonts and recording controls. The first two bytes pick the
// client width (0..2047 pixels); the third byte's low bit reads the rest as plain text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "builder/DocumentFile.h"
#include "builder/THtmlBuilder.h"
#include "layout/TSectionList.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "reader/THtmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  int width = 800;
  bool plain = false;
  if (size >= 3) {
    width = (data[0] | (data[1] << 8)) & 2047;
    plain = data[2] & 1;
    data += 3;
    size -= 3;
  }
  TFakeDocContext context;
  TFileBuilderHost host("fuzz/page.html");
  TSectionList document(nullptr, context);
  document.SetFonts(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128), RGB(0, 0, 255),
                    clWhite, false, true, DEFAULT_CHARSET, 5, 10);
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (plain) ParseTextString(text, document, &host);
    else ParseHTMLString(text, document, &host);
  } catch (const EParseError&) {
    // A document the reader gives up on keeps what was built; it is laid out all the same.
  }
  TFakeCanvas canvas;
  int scrollWidth = 0, curs = 0;
  const int height = document.DoLogic(canvas, 0, width, 0, 0, scrollWidth, curs);
  document.SetYOffset(0);
  document.Draw(canvas, TRect{0, 0, width, height < 4000 ? height : 4000}, width, 0, 0, 0, 0);
  return 0;
}
