#pragma once
// The HTML reader's lowest layer: reads a document held in memory as bytes (and text handed in
// by an include handler) and produces symbols - tags with their attributes, runs of text, end
// of data - one at a time through Next. One reader object serves one document read at a time;
// the builders act on Sy, Value, LCToken and Attributes after each Next.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reader/EParseError.h"
#include "reader/ReaderHost.h"
#include "reader/Symb.h"
#include "reader/TAttribute.h"
#include "reader/TokenObj.h"

namespace engine {

inline constexpr unsigned char EOFChar = 0;  // end of data
inline constexpr unsigned char Tab = 9;
inline constexpr int NullsAllowed = 100;     // zero bytes turned into spaces before the cut

// The largest document the reader takes. Source positions (SIndex, TagIndex, the positions
// of a token, the ids' positions) are signed 32-bit byte offsets; past 2 GB they would turn
// negative. Half of that range keeps every offset, and an offset plus a length computed from
// it, well inside. Larger documents are refused whole (EParseError) before they are read.
inline constexpr std::size_t MaxDocumentBytes = std::size_t(1) << 30;  // 1 GB

// The EParseError for a document of size bytes, larger than MaxDocumentBytes.
[[noreturn]] void DocumentTooLarge(std::uintmax_t size);

// Reads a document file whole, for the reader. A file larger than MaxDocumentBytes is refused
// with DocumentTooLarge before any of it is read; false when the file cannot be read.
bool ReadDocumentFile(const std::string& fileName, std::string& bytes);

namespace readerdetail {
constexpr std::array<bool, 256> MakeOrdinary(bool excludeLt) {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = !(b == 0 || b == 9 || b == 10 || b == 13 || (excludeLt && b == '<'));
  return t;
}
constexpr std::array<unsigned char, 256> MakeUpper() {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
  return t;
}
}  // namespace readerdetail

enum class LoadStyleType { lsFile, lsString, lsInclude };
enum class TLastChar { lcOther, lcCR, lcLF };

// The host's handler for include directives (<!--#command name=value ...-->): it gets the
// command as written and one "name=value" line per parameter, and returns text to read in
// place of the directive (empty for none).
using TIncludeType = std::function<void(TReaderHost* sender, const std::string& command,
                                        std::vector<std::string> params, std::string& s)>;

class THtmlReader {
 public:
  // Reads with the given property stack (borrowed); without one, a 1252 base set of its own.
  // styleParser (borrowed) parses STYLE attributes and orders classes; without it STYLE
  // attributes are ignored.
  explicit THtmlReader(TReaderPropStack* propStack = nullptr, const TStyleParserHooks* styleParser = nullptr);

  // --- Preparation ---
  // Takes the document's bytes and prepares them for reading: zero bytes, byte-order mark,
  // ISO-2022-JP. The first character is not read yet (call GetCh). A document larger than
  // MaxDocumentBytes is refused (DocumentTooLarge); the reader is then left empty.
  void LoadDocument(std::string s);
  // The preparation steps on DocS as it stands.
  void PrepareDocument();
  // Back to the first byte (after a counting pass), with SIndex as it was before reading.
  void RestartReading(int savedSIndex);

  // --- Character level ---
  unsigned char ReadChar();
  int Peek();
  // The next character with line ends and tabs normalised into LCh, upper-cased into Ch.
  unsigned char GetChBasic() {
    if (FastByte(OrdinaryByte)) return LCh;
    return GetChBasicSlow();
  }
  // Like GetChBasic, but skips comments, declarations and <%...%> blocks, and expands
  // include directives.
  void GetCh() {
    if (!FastByte(OrdinaryTextByte)) GetChSlow();
  }
  void SkipWhiteSpace();

  // --- Token level ---
  void Next();
  bool GetTag();
  bool CollectText();
  bool GetAttribute(Symb& sym, std::string& st, std::string& s, int& val);
  bool GetID(std::string& s);
  bool GetQuotedStr(Symb sym, std::string& s, int& val);
  bool GetValue(std::string& s, int& val);
  void GetSomething(std::string& s);
  void GetEntity(TokenObj& t, int codePage);
  std::string GetEntityStr(int codePage);

  // --- Charset level ---
  // The font character set named in a META content; EUC-JP converts the document to Shift_JIS
  // (once) and answers 128.
  bool TranslateCharset(const std::string& content, int& charSet);

  // Code page of the text being read: that of the innermost property set.
  int CurrentCodePage() const { return PropStack->LastCodePage(); }

  // --- State (of the document being read; public for the builders) ---
  std::string DocS;                     // the document after preparation
  std::size_t Buff = 0, BuffEnd = 0;    // next byte of DocS to read; its end
  std::string SIBuff;                   // include text being read (outer rests wait in frames)
  static constexpr std::size_t None = static_cast<std::size_t>(-1);
  std::size_t IBuff = None, IBuffEnd = 0;  // next byte of SIBuff (None: no include text); its end
  LoadStyleType LoadStyle = LoadStyleType::lsString;
  LoadStyleType SaveLoadStyle = LoadStyleType::lsString;
  int SIndex = -1;           // offset in the document as handed in of the last byte read
  unsigned char LCh = EOFChar;
  unsigned char Ch = EOFChar;
  TLastChar LastChar = TLastChar::lcOther;
  Symb Sy = Symb::EofSy;
  int Value = 0;             // heading level after HeadingSy/HeadingEndSy
  TokenObj LCToken;
  TAttributeList Attributes;
  int TagIndex = 0;
  bool InComment = false;
  bool InScript = false;
  bool LinkSearch = false;
  bool IsUTF8 = false;
  bool HaveTranslated = false;
  TIncludeType IncludeEvent;
  TReaderHost* CallingObject = nullptr;   // borrowed
  TReaderDocument* MasterList = nullptr;  // borrowed
  TReaderPropStack* PropStack;            // borrowed (or FOwnPropStack)

  // Include expansion stops (directives are then skipped, and the handler is not called)
  // after this many directives per document or once the include texts of the document reach
  // this size in all; a text that would pass the size is dropped whole.
  static constexpr int MaxIncludes = 10000;
  static constexpr std::size_t MaxIncludeBytes = 16u << 20;
  static constexpr int MaxIncludeDepth = 8;
  // How many bytes of include text the document may still take (0 once no more directives
  // are expanded). A handler can refuse a larger text before reading it.
  std::size_t IncludeBytesLeft() const {
    return FIncludeCount >= MaxIncludes ? 0 : MaxIncludeBytes - FIncludeBytes;
  }
  // Progress is reported each time the main read position reaches a multiple of this.
  static constexpr std::size_t ProgressStep = 4096;

 private:
  // Bytes that need none of the line-end, tab, end-of-data or markup handling; the second
  // table also excludes "<".
  static constexpr std::array<bool, 256> OrdinaryByte = readerdetail::MakeOrdinary(false);
  static constexpr std::array<bool, 256> OrdinaryTextByte = readerdetail::MakeOrdinary(true);
  static constexpr std::array<unsigned char, 256> UpperByte = readerdetail::MakeUpper();
  // The common case of reading a character, inline: an ordinary byte of the main buffer that
  // does not end a progress step. False when the full path must run.
  bool FastByte(const std::array<bool, 256>& ordinary) {
    if (LoadStyle != LoadStyleType::lsString || Buff >= BuffEnd) return false;
    auto b = static_cast<unsigned char>(DocS[Buff]);
    if (!ordinary[b] || (Buff + 1) % ProgressStep == 0) return false;
    ++Buff;
    ++SIndex;
    LCh = b;
    Ch = UpperByte[b];
    LastChar = TLastChar::lcOther;
    return true;
  }
  unsigned char GetChBasicSlow();
  void GetChSlow();
  void ReportProgress();
  [[noreturn]] static void OpenCommentAtEnd();
  void ReadToGT();
  void DoDashDash();
  void DoInclude();
  void GetQuotedValue(std::string& s);
  // Consumes the bytes of the main buffer after the current character for as long as accept
  // says so (accept must refuse every byte GetCh treats specially) and returns how many; they
  // start at DocS[Buff - count] and at source position SIndex - count + 1.
  std::size_t TakeRun(const std::array<bool, 256>& accept);
  // The same for the bytes of text: plain bytes and the single spaces between them.
  std::size_t TakeTextRun();
  // Consumes the bytes of the main buffer up to end; how many.
  std::size_t TakeTo(std::size_t end);
  void ScanPlainBytes(TCharCollection* coll, int codePage);
  // Converts the collected text bytes into LCToken: all of them, or as many as end between
  // two characters. taken: bytes already read past the collected ones but not yet collected.
  void FlushText(int codePage, bool all, std::size_t taken);
  // Text bytes converted at a time within a long run.
  static constexpr std::size_t TextPieceBytes = 64 * 1024;

  std::unique_ptr<TBasePropStack> FOwnPropStack;
  TCharCollection FText;     // bytes of the text run being collected
  TCharCollection FPending;  // bytes of an entity still to be converted
  // Unread rests of enclosing include texts, innermost last; SIBuff is the text being read.
  struct TIncludeFrame {
    std::string Text;
    std::size_t Pos;
  };
  std::vector<TIncludeFrame> FIncludeStack;
  std::size_t FIncludeBytes = 0;  // include text received during this document
  bool PopIncludeFrame();
  int FIncludeCount = 0;
  int FIncludeDepth = 0;
};

// The numeric value of an attribute's text: a decimal number (optionally with one trailing
// "%") rounded half to even; 0 when the text is not entirely a number or out of range.
int AttributeNumber(const std::string& text);

}  // namespace engine
