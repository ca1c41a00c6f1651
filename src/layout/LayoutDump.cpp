/*
 * Builds the dump text line by line, two spaces per depth. With a sink it hands the text on once
 * 64 KiB have gathered, the rest on Flush; without one everything stays for Text().
 */
#include "layout/LayoutDump.h"

#include "layout/TSectionList.h"
#include "platform/JsonString.h"

namespace engine {

void TLayoutDump::Line(std::string_view text) {
  FText.append(static_cast<std::size_t>(FDepth) * 2, ' ');
  FText.append(text);
  FText.push_back('\n');
  constexpr std::size_t piece = 64 * 1024;
  if (FSink && FText.size() >= piece) Flush();
}

void TLayoutDump::Flush() {
  if (!FSink || FText.empty()) return;
  FSink(FText);
  FText.clear();
}

std::string TLayoutDump::Quote(std::u16string_view text) { return JsonString(text); }

std::string DumpLayout(const TSectionList& Document, int Width, int Height) {
  std::string text;
  // The string overload collects the pieces handed to its sink.
  DumpLayout(Document, Width, Height, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

void DumpLayout(const TSectionList& Document, int Width, int Height, TDumpSink Sink) {
  TLayoutDump d(std::move(Sink));
  d.Line("document width=" + std::to_string(Width) + " height=" + std::to_string(Height));
  for (const auto& item : Document) item->Dump(d);
  d.Flush();
}

}  // namespace engine
