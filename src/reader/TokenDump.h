#pragma once
// The reader's symbol stream as text, one line per symbol: what vellorin-tool tokens prints
// and what the reader's tests compare.
//   HeadingSy value=3 ALIGN="center"
//   TextSy "Fish & chips" @17,18,19
// A symbol's name, its value when not 0, and each attribute as NAME=value with #number when
// its numeric value is not 0; a text run's text and, with positions, the source position of
// each character. Values are shown in UTF-8.

#include <functional>
#include <string>
#include <string_view>

#include "reader/THtmlReader.h"

namespace engine {

struct TTokenDumpOptions {
  bool Positions = false;  // the source position of every character of a text run
  bool Quoted = true;      // values as JSON strings (the tool); false: as they stand (tests)
};

// Receives the dump a piece at a time.
using TTokenSink = std::function<void(std::string_view piece)>;

// The line of the reader's current symbol, without a line end.
std::string TokenLine(const THtmlReader& r, const TTokenDumpOptions& options);
// The same line and its line end, written in pieces: a long run of text is converted and
// written 64 K characters at a time, so it is never held a second time.
void WriteTokenLine(const THtmlReader& r, const TTokenDumpOptions& options, const TTokenSink& write);

struct TTokenDump {
  std::string Text;   // one line per symbol, each ended by "\n"; "EofSy" last when read to the end
  std::string Error;  // the EParseError message that stopped reading, empty when none
};

// Loads doc into r and reads it to its end (or to a parse error), writing every symbol.
TTokenDump DumpTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options);
// The same, written to a sink as it is read; returns the EParseError message, empty when none.
std::string StreamTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options, const TTokenSink& write);

}  // namespace engine
