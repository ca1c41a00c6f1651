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
    } else if (c == u'\r' || c == u'\n' || c == u'\t') {
      flush();
      out += c == u'\r' ? "\\r" : c == u'\n' ? "\\n" : "\\t";
    } else if (c < 0x20) {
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

std::string DumpLayout(const TSectionList& Document, int Width, int Height) {
  TLayoutDump d;
  d.Line("document width=" + std::to_string(Width) + " height=" + std::to_string(Height));
  for (const auto& item : Document) item->Dump(d);
  return d.Text();
}

}  // namespace engine
