// Fuzz target: any byte string through the style-sheet parser, as a linked sheet (from a
// folder and from a web address), as STYLE element content and as a STYLE attribute.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "styles/StylePars.h"

namespace {

// Reads every text it is handed, so that a dangling view shows under the sanitizers.
class TTouchingSink : public engine::TStyleRuleSink, public engine::TPropertyNameSink {
 public:
  std::size_t Sum = 0;
  int SeqNo = 10;
  void AddModifyProp(std::string_view selector, std::string_view prop, std::string_view value) override {
    Touch(selector);
    Touch(prop);
    Touch(value);
  }
  std::string GetSeqNo() override { return std::to_string(SeqNo++); }
  void AddPropertyByName(std::string_view prop, std::string_view value) override {
    Touch(prop);
    Touch(value);
  }

 private:
  void Touch(std::string_view s) {
    for (char c : s) Sum += static_cast<unsigned char>(c);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TTouchingSink sink;
  engine::DoStyleText(sink, text, "dir/css/", true);
  engine::DoStyleText(sink, text, "http://host/css/", true);
  std::size_t pos = 0;
  char c = '>';
  engine::DoStyle(sink, c, [&]() { return pos < size ? text[pos++] : '\0'; }, "", false);
  engine::ParsePropertyStr(text, sink);
  return 0;
}
