/*
 * Renders the reader's current symbol as a dump line and drives a whole document through the
 * reader, writing each symbol to a sink. It loads the document, reads the first character, and
 * then calls Next until EofSy. Text goes from UTF-16 to UTF-8, and each attribute's text is
 * decoded with that attribute's own code page.
 */
#include "reader/TokenDump.h"

#include <algorithm>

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

void WriteTokenLine(const THtmlReader& r, const TTokenDumpOptions& options, const TTokenSink& write) {
  if (r.Sy != Symb::TextSy) {
    write(TokenLine(r, options));
    write("\n");
    return;
  }
  write(options.Quoted ? "TextSy \"" : "TextSy ");
  const std::u16string& text = r.LCToken.GetString();
  constexpr std::size_t Piece = 1 << 16;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = std::min(Piece, text.size() - at);
    // A surrogate pair stays in one piece.
    if (at + n < text.size() && n > 1 && text[at + n - 1] >= 0xD800 && text[at + n - 1] <= 0xDBFF) --n;
    std::string utf8 = WideToMultiByte(CP_UTF8, std::u16string_view(text).substr(at, n));
    // The surrounding quotes are written only once, before and after all the pieces.
    write(options.Quoted ? JsonEscape(utf8) : utf8);
    at += n;
  }
  if (options.Quoted) write("\"");
  if (options.Positions) {
    std::string line = " @";
    for (std::size_t k = 0; k < r.LCToken.I.size(); ++k) {
      if (k > 0) line += ',';
      line += std::to_string(r.LCToken.I[k]);
      // Positions are written out each time the line reaches 64 K bytes, so the whole list is
      // never held as one string.
      if (line.size() >= Piece) {
        write(line);
        line.clear();
      }
    }
    write(line);
  }
  write("\n");
}

std::string StreamTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options, const TTokenSink& write) {
  try {
    r.LoadDocument(std::move(doc));
    // LoadDocument leaves the first character unread, so GetCh must read it before the first Next.
    r.GetCh();
    for (r.Next(); r.Sy != Symb::EofSy; r.Next()) WriteTokenLine(r, options, write);
    write("EofSy\n");
  } catch (const EParseError& e) {
    // Lines already written stay in the sink, and the message records where reading stopped.
    return e.what();
  }
  return {};
}

TTokenDump DumpTokens(THtmlReader& r, std::string doc, const TTokenDumpOptions& options) {
  TTokenDump dump;
  dump.Error = StreamTokens(r, std::move(doc), options, [&dump](std::string_view piece) { dump.Text += piece; });
  return dump;
}

}  // namespace engine
