#include "layout/LayoutDump.h"

#include <cstdio>

#include "layout/TSectionList.h"
#include "platform/CodePage.h"

namespace engine {

void TLayoutDump::Line(std::string_view text) {
  FText.append(static_cast<std::size_t>(FDepth) * 2, ' ');
  FText.append(text);
  FText.push_back('\n');
}

std::string TLayoutDump::Rect(int left, int top, int width, int height) {
  return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
         std::to_string(height);
}

std::string TLayoutDump::Quote(std::u16string_view text) {
  std::string out = "\"";
  std::u16string plain;  // converted in pieces, so surrogate pairs stay together
  auto flush = [&] {
    out += WideToMultiByte(CP_UTF8, plain);
    plain.clear();
  };
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      flush();
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7F) {
      flush();
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      plain.push_back(c);
    }
  }
  flush();
  out.push_back('"');
  return out;
}

std::string DumpLayout(const TSectionList& Document) {
  TLayoutDump d;
  for (const auto& item : Document) item->Dump(d);
  return d.Text();
}

}  // namespace engine
