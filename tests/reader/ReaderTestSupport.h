#pragma once
// Reads a document through the reader and writes each symbol as one line, as the tokens tool
// does: "HeadingSy value=3 ALIGN=center#0"-like lines with values shown in UTF-8.

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "reader/ReaderTables.h"
#include "reader/THtmlReader.h"

namespace engine::test {

inline std::string Utf8(const std::u16string& w) { return WideToMultiByte(CP_UTF8, w); }

inline std::string SymbolLine(THtmlReader& r, bool positions) {
  if (r.Sy == Symb::TextSy) {
    std::string line = "TextSy " + Utf8(r.LCToken.GetString());
    if (positions) {
      line += " @";
      for (std::size_t k = 0; k < r.LCToken.I.size(); ++k) line += (k ? "," : "") + std::to_string(r.LCToken.I[k]);
    }
    return line;
  }
  std::string line(SymbName(r.Sy));
  if (r.Value != 0) line += " value=" + std::to_string(r.Value);
  for (const auto& a : r.Attributes) {
    line += " " + a->WhichName + "=" + Utf8(MultiByteToWide(a->CodePage, a->Name));
    if (a->Value != 0) line += "#" + std::to_string(a->Value);
  }
  return line;
}

struct TReadResult {
  std::vector<std::string> Lines;  // without the final EofSy
  std::string Error;               // the EParseError message, if one was raised
};

// Reads doc to its end with a base property set of codePage.
inline TReadResult ReadAll(THtmlReader& r, std::string doc, bool positions = false) {
  TReadResult result;
  try {
    r.LoadDocument(std::move(doc));
    r.GetCh();
    for (r.Next(); r.Sy != Symb::EofSy; r.Next()) result.Lines.push_back(SymbolLine(r, positions));
  } catch (const EParseError& e) {
    result.Error = e.what();
  }
  return result;
}

inline TReadResult ReadAll(std::string doc, int codePage = 1252, bool positions = false) {
  TBasePropStack props(codePage);
  THtmlReader r(&props);
  return ReadAll(r, std::move(doc), positions);
}

}  // namespace engine::test
