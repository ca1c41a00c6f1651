#include "layout/LayoutDump.h"

#include "layout/TSectionList.h"
#include "platform/JsonString.h"

namespace engine {

void TLayoutDump::Line(std::string_view text) {
  FText.append(static_cast<std::size_t>(FDepth) * 2, ' ');
  FText.append(text);
  FText.push_back('\n');
}

std::string TLayoutDump::Quote(std::u16string_view text) { return JsonString(text); }

std::string DumpLayout(const TSectionList& Document, int Width, int Height) {
  TLayoutDump d;
  d.Line("document width=" + std::to_string(Width) + " height=" + std::to_string(Height));
  for (const auto& item : Document) item->Dump(d);
  return d.Text();
}

}  // namespace engine
