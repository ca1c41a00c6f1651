#pragma once
// The reader's symbol stream as text, one line per symbol: what vellorin-tool tokens prints
// and what the reader's tests compare.
//   HeadingSy value=3 ALIGN="center"
//   TextSy "Fish & chips" @17,18,19
// A symbol's name, its value when not 0, and each attribute as NAME=value with #number when
// its numeric value is not 0; a text run's text and, with positions, the source position of
// each character. Values are shown in UTF-8.

#include <string>

#include "reader/THtmlReader.h"

namespace engine {

struct TTokenDumpOptions {
  bool Positions = false;  // the source position of every character of a text run
  bool Quoted = true;      // values as JSON strings (the tool); false: as they stand (tests)
};

// The line of the reader's current symbol, without a line end.
std::string TokenLine(const THtmlReader& r, const TTokenDumpOptions& options);

struct TTokenDump {
  std::string Text;   // one line per symbol, each ended by "\n"; "EofSy" last when read to the end
  std::string Error;  // the EParseError message that stopped reading, empty when none
};

// Loads doc into r and reads it to its end (or to a parse error), writing every symbol.
TTokenDump DumpTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options);

}  // namespace engine
