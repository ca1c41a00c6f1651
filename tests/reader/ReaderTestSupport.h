#pragma once
// Reads a document through the reader and writes each symbol as one line with the tokens
// tool's writer: "HeadingSy value=3 ALIGN=center"-like lines with values shown in UTF-8.

#include <string>
#include <vector>

#include "reader/THtmlReader.h"
#include "reader/TokenDump.h"

namespace engine::test {

// The tokens tool's line of the current symbol, with values as they stand (not quoted).
inline std::string SymbolLine(const THtmlReader& r, bool positions) {
  return TokenLine(r, TTokenDumpOptions{positions, false});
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
