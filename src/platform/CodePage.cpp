#include "platform/CodePage.h"

#include "platform/Utf16.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr char16_t Replacement = 0xFFFD;

int Resolve(int codePage) { return IsSupportedCodePage(codePage) && codePage != CP_ACP ? codePage : AnsiCodePage; }

const char* IconvName(int codePage) {
  switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 28592: return "ISO-8859-2";
    default: return "CP1252";
  }
}

bool IsDoubleByte(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// One open conversion descriptor per code page and direction, kept for the program's life.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
  ~TIconv() {
    if (Valid()) iconv_close(FHandle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
  void Reset() { iconv(FHandle, nullptr, nullptr, nullptr, nullptr); }
  // Writes out what the converter holds back (a base letter waiting for a combining mark).
  int Flush(char*& out, std::size_t& outLeft) {
    std::size_t r = iconv(FHandle, nullptr, nullptr, &out, &outLeft);
    return r == static_cast<std::size_t>(-1) ? errno : 0;
  }
  // Converts as much as possible; returns the iconv error (0 when everything went through).
  int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    std::size_t r = iconv(FHandle, const_cast<char**>(&in), &inLeft, &out, &outLeft);
    return r == static_cast<std::size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t FHandle;
};

TIconv& Decoder(int codePage) {
  thread_local std::map<int, std::unique_ptr<TIconv>> decoders;
  auto& slot = decoders[codePage];
  if (!slot) slot = std::make_unique<TIconv>("UTF-16LE", IconvName(codePage));
  return *slot;
}

TIconv& Encoder(int codePage) {
  thread_local std::map<int, std::unique_ptr<TIconv>> encoders;
  auto& slot = encoders[codePage];
  if (!slot) slot = std::make_unique<TIconv>(IconvName(codePage), "UTF-16LE");
  return *slot;
}

// Single-byte code pages convert through a 256-entry table, built once, and its reverse: the
// characters the code page defines, sorted, each with the first byte that gives it. NB: the
// reader builds the tables of every single-byte code page it knows; a reverse indexed by
// character would cost 72 KB each.
struct TSingleByteTable {
  std::array<char16_t, 256> ToWide{};
  std::vector<std::pair<char16_t, unsigned char>> FromWide;
  std::array<char, 0x80> AsciiBytes{};  // the reverse of the first 128 characters, at hand

  // The byte of character c, or '?' when the code page has none.
  char ByteOf(char16_t c) const {
    if (c < 0x80) return AsciiBytes[c];
    auto it = std::lower_bound(FromWide.begin(), FromWide.end(), c,
                               [](const std::pair<char16_t, unsigned char>& e, char16_t k) { return e.first < k; });
    return it != FromWide.end() && it->first == c ? static_cast<char>(it->second) : '?';
  }
};

const TSingleByteTable& SingleByteTable(int codePage) {
  thread_local std::map<int, std::unique_ptr<TSingleByteTable>> tables;
  auto& slot = tables[codePage];
  if (slot) return *slot;
  slot = std::make_unique<TSingleByteTable>();
  // A descriptor of its own, closed once the table is made: only the table is kept.
  TIconv dec("UTF-16LE", IconvName(codePage));
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char16_t outBuf[4] = {};
    const char* ip = &in;
    std::size_t inLeft = 1;
    char* op = reinterpret_cast<char*>(outBuf);
    std::size_t outLeft = sizeof outBuf;
    dec.Reset();
    int err = dec.Valid() ? dec.Convert(ip, inLeft, op, outLeft) : EILSEQ;
    // Flush: code pages with combining marks may hold a base letter back.
    if (err == 0) err = dec.Flush(op, outLeft);
    std::size_t produced = (sizeof outBuf - outLeft) / 2;
    // Bytes the code page leaves undefined: ASCII and the C1 range map to themselves (as the
    // original platform does for the holes of 1252), anything else to U+FFFD.
    char16_t w = (err == 0 && produced == 1) ? outBuf[0] : (b < 0xA0 ? static_cast<char16_t>(b) : Replacement);
    slot->ToWide[b] = w;
    if (w != Replacement) slot->FromWide.emplace_back(w, static_cast<unsigned char>(b));
  }
  // Sorted by character; of two bytes giving the same character the lower one stays.
  auto& from = slot->FromWide;
  std::stable_sort(from.begin(), from.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  from.erase(std::unique(from.begin(), from.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
             from.end());
  from.shrink_to_fit();
  slot->AsciiBytes.fill('?');
  for (const auto& [w, b] : from)
    if (w < 0x80) slot->AsciiBytes[w] = static_cast<char>(b);
  return *slot;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at pos, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(pos);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  std::size_t len;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; min = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; min = 0x10000; }
  else return 0;
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Appends the text of s to out; at most one 16-bit unit per byte (a four-byte sequence
// gives two), so out is made that long first and cut back after.
void AppendUtf8AsWide(std::string_view s, std::u16string& out) {
  const std::size_t base = out.size();
  out.resize(base + s.size());
  char16_t* o = out.data() + base;
  for (std::size_t i = 0; i < s.size();) {
    // Eight ASCII bytes at a time where they come in a row.
    if (i + 8 <= s.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, s.data() + i, 8);
      if ((eight & 0x8080808080808080u) == 0) {
        for (std::size_t k = 0; k < 8; ++k) o[k] = static_cast<unsigned char>(s[i + k]);
        o += 8;
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      *o++ = static_cast<unsigned char>(s[i++]);
      continue;
    }
    char32_t cp;
    std::size_t len = Utf8SequenceLength(s, i, cp);
    if (len == 0) {
      *o++ = Replacement;
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    i += len;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string WideToUtf8(std::u16string_view w) {
  std::string out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    char32_t c = w[i];
    if (StartsSurrogatePair(w, i)) {
      c = CombineSurrogates(w[i], w[i + 1]);
      ++i;
    } else if (IsSurrogate(w[i])) {
      c = Replacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string DoubleByteToWide(int codePage, std::string_view s) {
  TIconv& dec = Decoder(codePage);
  std::u16string out;
  out.reserve(s.size());
  if (!dec.Valid()) return std::u16string(s.size(), Replacement);
  dec.Reset();
  const char* in = s.data();
  std::size_t inLeft = s.size();
  std::vector<char16_t> buf(4096);
  while (inLeft > 0) {
    char* op = reinterpret_cast<char*>(buf.data());
    std::size_t outLeft = buf.size() * 2;
    int err = dec.Convert(in, inLeft, op, outLeft);
    out.append(buf.data(), (buf.size() * 2 - outLeft) / 2);
    if (err == E2BIG) continue;
    if (err == EILSEQ || err == EINVAL) {
      // An undefined character or a lead byte without its trail byte: one replacement,
      // then go on with the next byte so that following text survives.
      out += Replacement;
      ++in;
      --inLeft;
      dec.Reset();
    } else if (err != 0) {
      break;
    }
  }
  return out;
}

std::string WideToDoubleByte(int codePage, std::u16string_view w) {
  TIconv& enc = Encoder(codePage);
  std::string out;
  if (!enc.Valid()) return std::string(w.size(), '?');
  enc.Reset();
  const char* in = reinterpret_cast<const char*>(w.data());
  std::size_t inLeft = w.size() * 2;
  std::vector<char> buf(8192);
  while (inLeft > 0) {
    char* op = buf.data();
    std::size_t outLeft = buf.size();
    int err = enc.Convert(in, inLeft, op, outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (err == E2BIG) continue;
    if (err == EILSEQ || err == EINVAL) {
      out += '?';
      char16_t c = *reinterpret_cast<const char16_t*>(in);
      std::size_t skip = (IsHighSurrogate(c) && inLeft >= 4) ? 4 : 2;
      in += std::min(skip, inLeft);
      inLeft -= std::min(skip, inLeft);
      enc.Reset();
    } else if (err != 0) {
      break;
    }
  }
  return out;
}

}  // namespace

bool IsSupportedCodePage(int codePage) {
  switch (codePage) {
    case CP_ACP: case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
    case 1361: case 28592: case CP_UTF8:
      return true;
    default:
      return false;
  }
}

bool IsDBCSLeadByteEx(int codePage, unsigned char b) {
  switch (Resolve(codePage)) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: case 949: case 950: return b >= 0x81 && b <= 0xFE;
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
  }
}

std::size_t CharNextEx(int codePage, std::string_view bytes, std::size_t pos) {
  if (pos >= bytes.size()) return bytes.size();
  int cp = Resolve(codePage);
  unsigned char b = static_cast<unsigned char>(bytes[pos]);
  if (cp == CP_UTF8) {
    char32_t ignored;
    std::size_t len = Utf8SequenceLength(bytes, pos, ignored);
    return pos + (len == 0 ? 1 : len);
  }
  if (IsDBCSLeadByteEx(cp, b) && pos + 1 < bytes.size() && bytes[pos + 1] != '\0') return pos + 2;
  return pos + 1;
}

std::u16string MultiByteToWide(int codePage, std::string_view bytes) {
  std::u16string out;
  AppendMultiByteAsWide(codePage, bytes, out);
  return out;
}

void AppendMultiByteAsWide(int codePage, std::string_view bytes, std::u16string& out) {
  int cp = Resolve(codePage);
  if (cp == CP_UTF8) return AppendUtf8AsWide(bytes, out);
  if (IsDoubleByte(cp)) {
    out += DoubleByteToWide(cp, bytes);
    return;
  }
  const TSingleByteTable& table = SingleByteTable(cp);
  const std::size_t base = out.size();
  out.resize(base + bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) out[base + i] = table.ToWide[static_cast<unsigned char>(bytes[i])];
}

std::string WideToMultiByte(int codePage, std::u16string_view text) {
  int cp = Resolve(codePage);
  if (cp == CP_UTF8) return WideToUtf8(text);
  if (IsDoubleByte(cp)) return WideToDoubleByte(cp, text);
  const TSingleByteTable& table = SingleByteTable(cp);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (StartsSurrogatePair(text, i)) ++i;
    out += table.ByteOf(c);
  }
  return out;
}

}  // namespace engine
