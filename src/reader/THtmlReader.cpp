#include "reader/THtmlReader.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/CodePage.h"
#include "reader/Charsets.h"
#include "reader/Entities.h"
#include "reader/HtmlUtils.h"
#include "reader/ReaderTables.h"
#include "reader/TIDNameList.h"

namespace engine {

using enum Symb;
using enum LoadStyleType;
using enum TLastChar;

namespace {

constexpr int MaxTagName = 255;
constexpr int MaxEntityName = 11;

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(unsigned char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Bytes that a text run takes as they are: everything but control characters up to line
// feed, carriage return, space, "&" and "<".
constexpr std::array<bool, 256> PlainTextBytes = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = !(b <= 10 || b == 13 || b == ' ' || b == '&' || b == '<');
  return t;
}();

// Bytes a quoted attribute value takes as they are (up to its quote, an entity, a line end).
template <char Quote>
constexpr std::array<bool, 256> QuotedBytes = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = !(b <= 10 || b == 13 || b == '&' || b == '<' || b == Quote);
  return t;
}();

// Bytes that continue an attribute name.
constexpr std::array<bool, 256> NameBytes = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b)
    t[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-';
  return t;
}();

// A numeric character reference accumulates in a 32-bit signed number; beyond it saturates.
struct TRefNumber {
  std::int64_t N = 0;
  bool Overflow = false;
  void AddDigit(int base, int digit) {
    if (Overflow) return;
    N = N * base + digit;
    if (N > INT32_MAX) Overflow = true;
  }
};

// True when text is entirely a decimal real number: optional sign, digits with an optional
// fraction (at least one digit in all), optional exponent.
bool IsDecimalReal(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

int AttributeNumber(const std::string& text) {
  // The common case, a few plain digits, without the general number reader.
  if (!text.empty() && text.size() <= 9) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) n = n * 10 + (text[i++] - '0');
    if (i == text.size()) return n;
  }
  std::string t = TrimBytes(text);
  if (!t.empty() && t.back() == '%' && t.find('%') == t.size() - 1) t.pop_back();
  if (t.empty()) return 0;
  unsigned char first = static_cast<unsigned char>(t[0]);
  if (!(first == '+' || first == '-' || first == '.' || IsDigit(first))) return 0;
  if (!IsDecimalReal(t)) return 0;
  std::string_view digits = t;
  if (digits[0] == '+') digits.remove_prefix(1);
  double d = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(d)) return 0;
  double r = std::nearbyint(d);  // the default rounding mode: halves to even
  if (r < static_cast<double>(INT32_MIN) || r > static_cast<double>(INT32_MAX)) return 0;
  return static_cast<int>(r);
}

THtmlReader::THtmlReader(TReaderPropStack* propStack, const TStyleParserHooks* styleParser) : PropStack(propStack) {
  Attributes.SetStyleParser(styleParser);
  if (!PropStack) {
    FOwnPropStack = std::make_unique<TBasePropStack>();
    PropStack = FOwnPropStack.get();
  }
}

// ---------------------------------------------------------------------------------------
// Preparation

void DocumentTooLarge(std::uintmax_t size) {
  throw EParseError("Document too large: " + std::to_string(size) + " bytes (at most " +
                    std::to_string(MaxDocumentBytes) + " can be read)");
}

bool ReadDocumentFile(const std::string& fileName, std::string& bytes) {
  bytes.clear();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(fileName, ec);
  if (ec || std::filesystem::is_directory(status)) return false;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  if (std::filesystem::is_regular_file(status)) {
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    if (ec) return false;
    if (size > MaxDocumentBytes) DocumentTooLarge(size);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // a file that shrank meanwhile
    return !in.bad();
  }
  // A pipe or a device has no size to check first: read in blocks up to the limit.
  std::string block(std::size_t(1) << 16, '\0');
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + n > MaxDocumentBytes) DocumentTooLarge(bytes.size() + n);
    bytes.append(block, 0, n);
  }
  return !in.bad();
}

void THtmlReader::LoadDocument(std::string s) {
  if (s.size() > MaxDocumentBytes) {
    const std::size_t size = s.size();
    std::string().swap(s);
    DocS.clear();
    PrepareDocument();
    DocumentTooLarge(size);
  }
  DocS = std::move(s);
  PrepareDocument();
}

void THtmlReader::PrepareDocument() {
  SIndex = -1;
  HaveTranslated = false;
  IsUTF8 = false;
  // Zero bytes: the first NullsAllowed become spaces; the document ends before any further one.
  std::size_t pos = 0;
  for (int k = 0; k < NullsAllowed; ++k) {
    pos = DocS.find('\0', pos);
    if (pos == std::string::npos) break;
    DocS[pos] = ' ';
  }
  if (pos != std::string::npos) {
    pos = DocS.find('\0', pos);
    if (pos != std::string::npos) DocS.resize(pos);
  }
  if (DocS.size() > 3 && DocS.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    PropStack->BaseAssignUTF8();
    DocS.erase(0, 3);
    SIndex = 2;  // offsets keep counting the removed mark
    IsUTF8 = true;
  } else if (IsISO2022JP(DocS)) {
    DocS = JISToShiftJIS(DocS);
    HaveTranslated = true;
    PropStack->BaseAssignCharSet(CharsetShiftJis);
  }
  if (CallingObject) CallingObject->SetReaderCodePage(PropStack->BaseCodePage());
  Buff = 0;
  BuffEnd = DocS.size();
  IBuff = None;
  IBuffEnd = 0;
  SIBuff.clear();
  FIncludeStack.clear();
  FIncludeBytes = 0;
  LoadStyle = lsString;
  SaveLoadStyle = lsString;
  InComment = InScript = LinkSearch = false;
  LastChar = lcOther;
  LCh = Ch = EOFChar;
  Sy = EofSy;
  Value = 0;
  FIncludeCount = 0;
  FIncludeDepth = 0;
}

void THtmlReader::RestartReading(int savedSIndex) {
  SIndex = savedSIndex;
  Buff = 0;
  BuffEnd = DocS.size();
  IBuff = None;
  SIBuff.clear();
  FIncludeStack.clear();
  FIncludeBytes = 0;
  LoadStyle = lsString;
  SaveLoadStyle = lsString;
  InComment = false;
  LastChar = lcOther;
  LCh = Ch = EOFChar;
  FIncludeCount = 0;
}

// ---------------------------------------------------------------------------------------
// Character level

void THtmlReader::ReportProgress() {
  if (LinkSearch || !MasterList || !CallingObject || DocS.empty()) return;
  auto percent = static_cast<std::int64_t>(Buff) * MasterList->ReaderProgressStart() /
                 static_cast<std::int64_t>(DocS.size());
  CallingObject->htProgress(static_cast<int>(percent));
}

unsigned char THtmlReader::ReadChar() {
  for (;;) {
    if (LoadStyle == lsString) {
      if (Buff >= BuffEnd) return EOFChar;
      auto c = static_cast<unsigned char>(DocS[Buff++]);
      ++SIndex;
      if (Buff % ProgressStep == 0) ReportProgress();
      return c;
    }
    if (LoadStyle != lsInclude) return EOFChar;
    if (IBuff < IBuffEnd) return static_cast<unsigned char>(SIBuff[IBuff++]);
    if (PopIncludeFrame()) continue;
    IBuff = None;
    LoadStyle = SaveLoadStyle;
  }
}

int THtmlReader::Peek() {
  for (;;) {
    if (LoadStyle == lsString) return Buff < BuffEnd ? static_cast<unsigned char>(DocS[Buff]) : EOFChar;
    if (LoadStyle != lsInclude) return EOFChar;
    if (IBuff < IBuffEnd) return static_cast<unsigned char>(SIBuff[IBuff]);
    if (PopIncludeFrame()) continue;
    IBuff = None;
    LoadStyle = SaveLoadStyle;
  }
}

unsigned char THtmlReader::GetChBasicSlow() {
  LCh = ReadChar();
  // The second byte of a CR LF or LF CR pair is dropped.
  if ((LCh == 10 && LastChar == lcCR) || (LCh == 13 && LastChar == lcLF)) LCh = ReadChar();
  if (LCh == 13) {
    LastChar = lcCR;
  } else if (LCh == 10) {
    LastChar = lcLF;
    LCh = 13;
  } else {
    LastChar = lcOther;
    if (LCh == Tab) LCh = ' ';
  }
  Ch = (LCh >= 'a' && LCh <= 'z') ? static_cast<unsigned char>(LCh - 32) : LCh;
  if (LCh == EOFChar && InComment) OpenCommentAtEnd();
  return LCh;
}

void THtmlReader::OpenCommentAtEnd() {
  throw EParseError("Open Comment at End of HTML File");
}

// NB: both loops also stop at end of data by themselves: a directive's parameter can end a
// nested comment (through an entity read with GetCh) and clear InComment under them.
void THtmlReader::ReadToGT() {
  while (Ch != '>') {
    if (LCh == EOFChar) OpenCommentAtEnd();
    GetChBasic();
  }
  InComment = false;
}

void THtmlReader::DoDashDash() {
  for (;;) {
    while (Ch != '-') {
      if (LCh == EOFChar) OpenCommentAtEnd();
      GetChBasic();
    }
    GetChBasic();
    if (Ch == '-') {
      while (Ch == '-') GetChBasic();
      while (LCh == ' ' || LCh == 13) GetChBasic();
      if (Ch == '!') GetChBasic();
      if (Ch == '>') break;
    }
  }
  InComment = false;
}

void THtmlReader::GetChSlow() {
  for (;;) {
    GetChBasicSlow();
    if (Ch != '<' || InScript) return;
    int next = Peek();
    if (next == '!') {
      GetChBasic();  // the "!"
      InComment = true;
      GetChBasic();
      if (LCh == '-' && Peek() == '-') {
        GetChBasic();
        GetChBasic();
        // NB: an entity in a directive's quoted parameter reads on with GetCh, so directives
        // can nest through it; past MaxIncludeDepth they are skipped as comments.
        if (IncludeEvent && LCh == '#' && FIncludeDepth < MaxIncludeDepth) DoInclude();
        else DoDashDash();
      } else {
        ReadToGT();
      }
    } else if (next == '%') {
      GetChBasic();  // the "%"
      do {
        GetChBasic();
      } while (!(Ch == '%' && Peek() == '>') && LCh != EOFChar);
      if (LCh != EOFChar) GetChBasic();  // the ">"
    } else {
      return;
    }
    // The ">" that ended the construct is current; the next pass reads past it.
  }
}

void THtmlReader::SkipWhiteSpace() {
  while (LCh == ' ' || LCh == Tab || LCh == 13) GetCh();
}

// ---------------------------------------------------------------------------------------
// Include directives

void THtmlReader::GetQuotedValue(std::string& s) {
  unsigned char term = LCh;
  GetChBasic();
  while (LCh != term && LCh != EOFChar) {
    if (LCh == '&') {
      s += GetEntityStr(CP_ACP);
    } else {
      s += static_cast<char>(LCh == 13 ? ' ' : LCh);
      GetChBasic();
    }
  }
  if (LCh == term) GetChBasic();
}

void THtmlReader::DoInclude() {
  // The directive's own reading must not disturb the text token of the enclosing run.
  TokenObj saved;
  std::swap(saved, LCToken);
  ++FIncludeDepth;
  struct TRestore {
    TokenObj& A;
    TokenObj& B;
    int& Depth;
    ~TRestore() {
      std::swap(A, B);
      --Depth;
    }
  } restore{saved, LCToken, FIncludeDepth};

  const auto isNameChar = [this] { return IsDigit(Ch) || IsUpper(Ch) || Ch == '_'; };
  const auto skipWhite = [this] {
    while (LCh == ' ' || LCh == 13) GetChBasic();
  };
  std::string command;
  GetChBasic();  // past the "#"
  while (isNameChar()) {
    command += static_cast<char>(LCh);
    GetChBasic();
  }
  std::vector<std::string> params;
  for (;;) {
    skipWhite();
    if (!IsUpper(Ch)) break;
    std::string name;
    while (isNameChar()) {
      name += static_cast<char>(LCh);
      GetChBasic();
    }
    skipWhite();
    std::string value;
    if (LCh == '=') {
      GetChBasic();
      skipWhite();
      if (LCh == '"' || LCh == '\'') {
        GetQuotedValue(value);
      } else {
        while (!(LCh == EOFChar || LCh == ' ' || LCh == 13 || LCh == '-' || LCh == '>')) {
          value += static_cast<char>(LCh);
          GetChBasic();
        }
      }
    }
    params.push_back(name + "=" + value);
  }
  InComment = true;
  DoDashDash();

  // Once the document's include allowance is spent, the handler is not asked again: what it
  // would read could not be used, and a page of many directives then costs only its own size.
  if (FIncludeCount >= MaxIncludes || FIncludeBytes >= MaxIncludeBytes) return;
  // What is left of an include being read goes on after the new text. It is kept as a frame
  // of its own rather than copied behind the new text, so nested includes cost no copying.
  bool wasInclude = LoadStyle == lsInclude;
  std::string text;
  IncludeEvent(CallingObject, command, std::move(params), text);
  ++FIncludeCount;
  if (text.size() > MaxIncludeBytes - FIncludeBytes) {
    // More than what is left of the allowance: dropped whole, and the allowance is spent.
    FIncludeBytes = MaxIncludeBytes;
    return;
  }
  FIncludeBytes += text.size();
  if (text.empty()) return;
  if (wasInclude) {
    if (IBuff != None && IBuff < IBuffEnd) FIncludeStack.push_back({std::move(SIBuff), IBuff});
  } else {
    SaveLoadStyle = LoadStyle;
  }
  LoadStyle = lsInclude;
  SIBuff = std::move(text);
  IBuff = 0;
  IBuffEnd = SIBuff.size();
}

bool THtmlReader::PopIncludeFrame() {
  if (FIncludeStack.empty()) return false;
  SIBuff = std::move(FIncludeStack.back().Text);
  IBuff = FIncludeStack.back().Pos;
  IBuffEnd = SIBuff.size();
  FIncludeStack.pop_back();
  return true;
}

// ---------------------------------------------------------------------------------------
// Token level

void THtmlReader::Next() {
  LCToken.Clear();
  if (LCh == EOFChar) {
    Sy = EofSy;
    return;
  }
  if (GetTag()) return;
  if (CollectText()) return;
  // A control character 1..8: read as "?" by the next call.
  LCh = '?';
}

bool THtmlReader::GetTag() {
  if (Ch != '<') return false;
  TagIndex = SIndex;
  GetCh();
  bool endTag = false;
  if (Ch == '/') {
    endTag = true;
    GetCh();
  } else if (!IsUpper(Ch) && Ch != '?') {
    Sy = TextSy;
    LCToken.AddUnicodeChar(u'<', TagIndex);
    return true;
  }
  Sy = CommandSy;
  char name[MaxTagName];
  int len = 0;
  while (Ch == '/' || IsDigit(Ch) || IsUpper(Ch) || Ch == '_') {
    if (Ch == '/' && len > 0) {
      GetCh();
      break;
    }
    if (len < MaxTagName) name[len++] = static_cast<char>(Ch);
    GetCh();
    if (len == 1 && name[0] == 'H' && Ch >= '1' && Ch <= '6') break;
  }
  int i = FindResWord(std::string_view(name, static_cast<std::size_t>(len)));
  if (i >= 0) {
    if (!endTag) Sy = ResSy[i];
    else if (i < MaxEndRes) Sy = EndResSy[i];
  }
  SkipWhiteSpace();
  Value = 0;
  if ((Sy == HeadingSy || Sy == HeadingEndSy) && Ch >= '1' && Ch <= '6') {
    Value = Ch - '0';
    GetCh();
  }
  Attributes.Clear();
  Symb sym;
  std::string st, s;
  int val;
  while (GetAttribute(sym, st, s, val))
    Attributes.AddAttribute(sym, val, st, s, CurrentCodePage());
  while (Ch != '>' && LCh != EOFChar) GetCh();
  // The script reader and the style-sheet parser start from the ">" of their start tags.
  if (Ch == '>' && Sy != ScriptSy && Sy != StyleSy) GetCh();
  return true;
}

bool THtmlReader::GetID(std::string& s) {
  s.clear();
  if (!IsUpper(Ch)) return false;
  while (IsUpper(Ch) || IsDigit(Ch) || Ch == '-') {
    s += static_cast<char>(Ch);
    if (std::size_t n = TakeRun(NameBytes))
      for (std::size_t k = Buff - n; k < Buff; ++k) s += static_cast<char>(UpperByte[static_cast<unsigned char>(DocS[k])]);
    GetCh();
  }
  return true;
}

bool THtmlReader::GetAttribute(Symb& sym, std::string& st, std::string& s, int& val) {
  sym = OtherAttribute;
  s.clear();
  val = 0;
  SkipWhiteSpace();
  if (!GetID(st)) return false;
  sym = FindAttribSym(st);
  SkipWhiteSpace();
  val = sym == BorderSy ? 1 : 0;  // a bare BORDER means a one-pixel border
  if (Ch == '=') {
    GetCh();
    SkipWhiteSpace();
    if (!GetQuotedStr(sym, s, val) && !GetValue(s, val)) GetSomething(s);
  }
  if (sym == IDSy && !s.empty() && MasterList && !LinkSearch)
    MasterList->ReaderIDNameList().AddChPosObject(s, SIndex);
  return true;
}

bool THtmlReader::GetQuotedStr(Symb sym, std::string& s, int& val) {
  if (Ch != '"' && Ch != '\'') return false;
  unsigned char term = Ch;
  Symb saveSy = Sy;
  // NB: entities take the current code page (that of the attribute), so that a quoted value
  // in a UTF-8 or Shift_JIS document decodes as its unquoted form does.
  int codePage = CurrentCodePage();
  GetCh();
  while (LCh != term && LCh != EOFChar) {
    if (LCh == 13) {
      if (sym == TitleSy || sym == AltSy) s += "\r\n";
      GetCh();
    } else if (LCh == '&') {
      s += GetEntityStr(codePage);
    } else {
      s += static_cast<char>(LCh);
      if (std::size_t n = TakeRun(term == '"' ? QuotedBytes<'"'> : QuotedBytes<'\''>)) s.append(DocS, Buff - n, n);
      GetCh();
    }
  }
  if (LCh == term) GetCh();
  Sy = saveSy;
  val = AttributeNumber(s);
  return true;
}

bool THtmlReader::GetValue(std::string& s, int& val) {
  if (!(Ch == '+' || Ch == '-' || IsDigit(Ch))) return false;
  int codePage = CurrentCodePage();
  while (!(LCh == EOFChar || LCh == ' ' || LCh == 13 || LCh == '%' || LCh == '>')) {
    if (LCh == '&') {
      s += GetEntityStr(codePage);
    } else {
      s += static_cast<char>(LCh);
      GetCh();
    }
  }
  SkipWhiteSpace();
  val = AttributeNumber(s);
  if (Ch == '%') {
    s += '%';
    GetCh();
  }
  return true;
}

void THtmlReader::GetSomething(std::string& s) {
  int codePage = CurrentCodePage();
  while (!(LCh == EOFChar || LCh == ' ' || LCh == 13 || LCh == '>')) {
    if (LCh == '&') {
      s += GetEntityStr(codePage);
    } else {
      s += static_cast<char>(LCh);
      GetCh();
    }
  }
}

std::size_t THtmlReader::TakeRun(const std::array<bool, 256>& accept) {
  if (LoadStyle != lsString) return 0;
  const char* data = DocS.data();
  std::size_t end = Buff;
  while (end < BuffEnd && accept[static_cast<unsigned char>(data[end])]) ++end;
  return TakeTo(end);
}

std::size_t THtmlReader::TakeTextRun() {
  if (LoadStyle != lsString) return 0;
  const auto plain = [this](std::size_t i) { return PlainTextBytes[static_cast<unsigned char>(DocS[i])]; };
  std::size_t end = Buff;
  for (;;) {
    while (end < BuffEnd && plain(end)) ++end;
    // A single space before a plain byte is white space that stays as it is.
    if (end + 1 < BuffEnd && DocS[end] == ' ' && plain(end + 1)) end += 2;
    else break;
  }
  return TakeTo(end);
}

std::size_t THtmlReader::TakeTo(std::size_t end) {
  std::size_t n = end - Buff;
  if (n == 0) return 0;
  SIndex += static_cast<int>(n);
  // Progress for every 4096-byte boundary passed, as ReadChar reports it.
  std::size_t boundary = (Buff / ProgressStep + 1) * ProgressStep;
  for (; boundary <= end; boundary += ProgressStep) {
    Buff = boundary;
    ReportProgress();
  }
  Buff = end;
  return n;
}

void THtmlReader::ScanPlainBytes(TCharCollection* coll, int codePage) {
  std::size_t n = TakeTextRun();
  if (!coll) return;
  // A long run goes into the token piece by piece, so that its bytes and their positions are
  // never all held a second time.
  const char* bytes = DocS.data() + Buff - n;
  const int first = SIndex - static_cast<int>(n) + 1;
  for (std::size_t done = 0;;) {
    std::size_t k = std::min(n - done, TextPieceBytes);
    coll->AddRun(bytes + done, k, first + static_cast<int>(done));
    done += k;
    if (static_cast<std::size_t>(coll->GetSize()) >= TextPieceBytes) FlushText(codePage, false, n - done);
    if (done == n) break;
  }
}

void THtmlReader::FlushText(int codePage, bool all, std::size_t taken) {
  // Room for the piece, growing no further than what is left of the document can fill
  // (include text has no such bound: the usual doubling).
  std::size_t piece = static_cast<std::size_t>(FText.GetSize());
  std::size_t left = LoadStyle == lsString ? piece + taken + (BuffEnd - Buff) : SIZE_MAX;
  LCToken.Reserve(piece, left);
  if (all) {
    LCToken.AddString(FText, codePage);
    FText.Clear();
  } else {
    LCToken.AddStringPart(FText, codePage);
  }
}

bool THtmlReader::CollectText() {
  Sy = TextSy;
  if (!(LCh > 8 && LCh != '<')) return false;
  int codePage = CurrentCodePage();
  TCharCollection* coll = LinkSearch ? nullptr : &FText;
  FText.Clear();
  while (LCh > 8 && LCh != '<') {
    while (LCh == '&') GetEntity(LCToken, codePage);
    do {
      if (LCh == ' ' || LCh == 13 || LCh == Tab || LCh == 10) {
        if (coll) coll->Add(' ', SIndex);
        while (LCh == ' ' || LCh == 13 || LCh == Tab || LCh == 10) GetCh();
      }
      while (PlainTextBytes[LCh]) {
        if (coll) coll->Add(static_cast<char>(LCh), SIndex);
        ScanPlainBytes(coll, codePage);
        GetCh();
      }
    } while (!(LCh <= 8 || LCh == '&' || LCh == '<'));
    if (coll) FlushText(codePage, true, 0);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Entities

void THtmlReader::GetEntity(TokenObj& t, int codePage) {
  TCharCollection& pending = FPending;
  pending.Clear();
  const int p = SIndex;  // the "&"
  const auto flush = [&] {
    if (pending.GetSize() > 0) {
      t.AddString(pending, codePage);
      pending.Clear();
    }
  };
  const auto addNumber = [&](const TRefNumber& n, bool forced) {
    if (n.Overflow || n.N > 0xFFFF || n.N == 0) {
      // NB: beyond 16 bits the low bits could forge the layout's placeholder characters. Zero
      // names no character either.
      flush();
      t.AddUnicodeChar(0xFFFD, p);
    } else if (n.N == 9) {
      pending.Add(' ', p);
    } else if (n.N < 32) {
      pending.Add('?', p);
    } else if (!forced && n.N >= 127 && n.N <= 159) {
      pending.Add(static_cast<char>(n.N), p);  // a byte of the document's code page
    } else {
      flush();
      t.AddUnicodeChar(static_cast<char16_t>(n.N), p);
    }
  };

  GetCh();
  if (LCh == '#') {
    const int hashPos = SIndex;
    GetCh();
    if (Ch == 'X') {
      const char x = static_cast<char>(LCh);
      const int xPos = SIndex;
      GetCh();
      if (IsHexDigit(LCh)) {
        TRefNumber n;
        while (IsHexDigit(LCh)) {
          n.AddDigit(16, HexValue(LCh));
          GetCh();
        }
        addNumber(n, false);
        if (LCh == ';') GetCh();
      } else {
        pending.Add('&', p);
        pending.Add('#', hashPos);
        pending.Add(x, xPos);
      }
    } else if (IsDigit(LCh)) {
      TRefNumber n;
      while (IsDigit(LCh)) {
        n.AddDigit(10, LCh - '0');
        GetCh();
      }
      addNumber(n, false);
      if (LCh == ';') GetCh();
    } else {
      pending.Add('&', p);
      pending.Add('#', hashPos);
    }
  } else {
    char name[MaxEntityName];
    int namePos[MaxEntityName];
    int len = 0;
    while (len < MaxEntityName && (IsUpper(Ch) || IsDigit(Ch))) {
      name[len] = static_cast<char>(LCh);
      namePos[len++] = SIndex;
      GetCh();
    }
    char16_t value;
    if (FindEntity(std::string_view(name, static_cast<std::size_t>(len)), value)) {
      addNumber(TRefNumber{value, false}, true);
      if (LCh == ';') GetCh();
    } else {
      pending.Add('&', p);
      for (int k = 0; k < len; ++k) pending.Add(name[k], namePos[k]);
    }
  }
  flush();
}

std::string THtmlReader::GetEntityStr(int codePage) {
  std::string collected = "&";
  const auto decode = [codePage](const TRefNumber& n, bool forced) -> std::string {
    if (n.Overflow || n.N > 0xFFFF || n.N == 0) return WideStringToMultibyte(codePage, u"\uFFFD");
    if (n.N == 9) return " ";
    if (n.N < 32) return "?";
    if (!forced && n.N >= 127 && n.N <= 159) return std::string(1, static_cast<char>(n.N));
    char16_t c = static_cast<char16_t>(n.N);
    return WideStringToMultibyte(codePage, std::u16string_view(&c, 1));
  };
  GetCh();
  if (LCh == '#') {
    collected += '#';
    GetCh();
    bool hex = false;
    if (Ch == 'X') {
      collected += static_cast<char>(LCh);
      GetCh();
      hex = true;
    }
    const auto isDigit = [hex](unsigned char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
    if (!isDigit(LCh)) return collected;
    TRefNumber n;
    while (isDigit(LCh)) {
      n.AddDigit(hex ? 16 : 10, hex ? HexValue(LCh) : LCh - '0');
      GetCh();
    }
    if (LCh == ';') GetCh();
    return decode(n, false);
  }
  int len = 0;
  std::string name;
  while (len < MaxEntityName && (IsUpper(Ch) || IsDigit(Ch))) {
    name += static_cast<char>(LCh);
    ++len;
    GetCh();
  }
  collected += name;
  char16_t value;
  if (!FindEntity(name, value)) return collected;
  if (LCh == ';') {
    GetCh();
    return decode(TRefNumber{value, false}, true);
  }
  // Without its ";" only a Latin-1 entity is taken (so "&copy-2010" decodes, "&euro-2010" not).
  return value <= 255 ? decode(TRefNumber{value, false}, true) : collected;
}

// ---------------------------------------------------------------------------------------
// Character sets

bool THtmlReader::TranslateCharset(const std::string& content, int& charSet) {
  if (!FindCharsetKey(content, charSet)) return false;
  if (charSet == CharsetEucJp) {
    if (!HaveTranslated) {
      // The conversion keeps every byte's offset, so the read position stays where it is.
      DocS = EUCToShiftJIS(DocS);
      BuffEnd = DocS.size();
      HaveTranslated = true;
    }
    charSet = CharsetShiftJis;
  }
  return true;
}

}  // namespace engine
