// Reads any byte string as a document through the reader's Next until end of data. The first
// byte picks the code page; include directives get a small answer that may hold a directive.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/THtmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int codePages[] = {1252, 65001, 932, 936, 1251};
  int codePage = size > 0 ? codePages[data[0] % 5] : 1252;
  engine::TBasePropStack props(codePage);
  engine::THtmlReader reader(&props);
  reader.IncludeEvent = [](engine::TReaderHost*, const std::string& command, std::vector<std::string> params,
                           std::string& s) {
    s = command.size() % 2 ? "<b class='x y'>x</b>&amp;" : "<!--#i-->y";
    if (!params.empty()) s += params.front().substr(0, 16);
  };
  try {
    reader.LoadDocument(std::string(reinterpret_cast<const char*>(data), size));
    reader.GetCh();
    do {
      reader.Next();
      if (!reader.Attributes.Empty()) {
        reader.Attributes.GetClass();
        reader.Attributes.GetID();
      }
    } while (reader.Sy != engine::Symb::EofSy);
  } catch (const engine::EParseError&) {
    // An unclosed comment ends the read, as in a document load.
  }
  return 0;
}
