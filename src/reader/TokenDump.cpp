#include "reader/TokenDump.h"

#include "platform/CodePage.h"
#include "platform/JsonString.h"
#include "reader/ReaderTables.h"

namespace engine {

std::string TokenLine(const THtmlReader& r, const TTokenDumpOptions& options) {
  auto value = [&options](const std::string& utf8) { return options.Quoted ? JsonString(utf8) : utf8; };
  if (r.Sy == Symb::TextSy) {
    std::string line = "TextSy " + value(WideToMultiByte(CP_UTF8, r.LCToken.GetString()));
    if (options.Positions) {
      line += " @";
      for (std::size_t k = 0; k < r.LCToken.I.size(); ++k) {
        if (k > 0) line += ',';
        line += std::to_string(r.LCToken.I[k]);
      }
    }
    return line;
  }
  std::string line(SymbName(r.Sy));
  if (r.Value != 0) line += " value=" + std::to_string(r.Value);
  for (const auto& a : r.Attributes) {
    line += " " + a->WhichName + "=" + value(WideToMultiByte(CP_UTF8, MultiByteToWide(a->CodePage, a->Name)));
    if (a->Value != 0) line += "#" + std::to_string(a->Value);
  }
  return line;
}

TTokenDump DumpTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options) {
  TTokenDump dump;
  try {
    r.LoadDocument(std::move(doc));
    r.GetCh();
    for (r.Next(); r.Sy != Symb::EofSy; r.Next()) {
      dump.Text += TokenLine(r, options);
      dump.Text += '\n';
    }
    dump.Text += "EofSy\n";
  } catch (const EParseError& e) {
    dump.Error = e.what();
  }
  return dump;
}

}  // namespace engine
