#include "reader/TokenObj.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Utf16.h"
#include "reader/HtmlUtils.h"

namespace engine {

namespace {
constexpr std::size_t InitialCapacity = 300;
}

TokenObj::TokenObj() {
  C.reserve(InitialCapacity);
  I.reserve(InitialCapacity);
}

TCharCollection::TCharCollection() {
  FChars.reserve(InitialCapacity);
  FIndices.reserve(InitialCapacity);
}

void TCharCollection::AddRun(const char* bytes, std::size_t count, int firstIndex) {
  FChars.append(bytes, count);
  std::size_t old = FIndices.size();
  FIndices.resize(old + count);
  for (std::size_t k = 0; k < count; ++k) FIndices[old + k] = firstIndex + static_cast<int>(k);
}

void TCharCollection::Concat(const TCharCollection& t) {
  FChars += t.FChars;
  FIndices.insert(FIndices.end(), t.FIndices.begin(), t.FIndices.end());
}

namespace {

// The 256 characters of a single-byte code page, made with the platform's conversion;
// nullptr for multibyte code pages (UTF-8 and the double-byte ones). The tables are built
// whole on first use and never change after, so that documents read on other threads (the
// dashboard's picture scan) share them safely.
const std::array<char16_t, 256>* SingleByteChars(int codePage) {
  if (codePage == CP_UTF8) return nullptr;  // the usual case, answered before the search
  using TChars = std::array<char16_t, 256>;
  static const std::vector<std::pair<int, TChars>> tables = [] {
    std::vector<std::pair<int, TChars>> all;
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    for (int cp : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 28592}) {
      std::u16string w = MultiByteToWide(cp, bytes);
      if (w.size() != 256) continue;  // not one character a byte after all
      all.emplace_back(cp, TChars{});
      std::copy(w.begin(), w.end(), all.back().second.begin());
    }
    return all;
  }();
  // Any other number converts as the ANSI code page.
  if (codePage == CP_ACP || !IsSupportedCodePage(codePage)) codePage = AnsiCodePage;
  for (const auto& [cp, chars] : tables)
    if (cp == codePage) return &chars;
  return nullptr;
}

// Where a run of bytes may be cut so that both parts convert apart exactly as they do
// together: the length of the longest such start of bytes (0 when none is known).
std::size_t CharacterBoundary(int codePage, std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (codePage == CP_UTF8) {
    // The decoder takes a sequence only when its continuation bytes follow and every other
    // byte alone, so a cut before a byte that continues nothing cuts no character. The last
    // byte stays: what follows may continue it.
    for (std::size_t k = bytes.size() - 1; k > 0; --k)
      if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return k;
    return 0;
  }
  if (SingleByteChars(codePage)) return bytes.size();
  // Double-byte code pages: a byte below 0x80 never leads a pair, so a character ends with it
  // (it stands alone or is the trail byte of the pair before it).
  for (std::size_t k = bytes.size(); k > 0; --k)
    if (static_cast<unsigned char>(bytes[k - 1]) < 0x80) return k;
  return 0;
}

}  // namespace

void TCharCollection::EraseFront(std::size_t count) {
  count = std::min(count, FChars.size());
  FChars.erase(0, count);
  FIndices.erase(FIndices.begin(), FIndices.begin() + static_cast<std::ptrdiff_t>(count));
}

void TokenObj::Reserve(std::size_t n, std::size_t atMost) {
  const auto target = [&](std::size_t size, std::size_t capacity) {
    std::size_t more = std::max(n, atMost);
    std::size_t bound = more > SIZE_MAX - size ? SIZE_MAX : size + more;
    return std::max(size + n, std::min(2 * capacity, bound));
  };
  if (C.capacity() < C.size() + n) {
    // NB: reserve on a string grows to at least twice the old capacity; a new string takes
    // the size asked for.
    std::u16string bigger;
    bigger.reserve(target(C.size(), C.capacity()));
    bigger += C;
    C.swap(bigger);
  }
  if (FKeepPositions && I.capacity() < I.size() + n) I.reserve(target(I.size(), I.capacity()));
}

void TokenObj::AddString(const TCharCollection& s, int codePage) {
  Append(s.GetAsString(), s.Indices().data(), codePage);
}

void TokenObj::AddStringPart(TCharCollection& s, int codePage) {
  std::size_t n = CharacterBoundary(codePage, s.GetAsString());
  if (n == 0) return;
  Append(std::string_view(s.GetAsString()).substr(0, n), s.Indices().data(), codePage);
  s.EraseFront(n);
}

void TokenObj::Append(std::string_view bytes, const int* pos, int codePage) {
  if (bytes.empty()) return;
  if (const auto* chars = SingleByteChars(codePage)) {
    std::size_t base = C.size();
    C.resize(base + bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k) C[base + k] = (*chars)[static_cast<unsigned char>(bytes[k])];
    if (FKeepPositions) I.insert(I.end(), pos, pos + bytes.size());
    return;
  }
  // Converted straight onto the end of the token; text the code page gives nothing for
  // converts as the ANSI code page (as MultibyteToWideString does).
  const std::size_t base = C.size();
  AppendMultiByteAsWide(codePage, bytes, C);
  if (C.size() == base) AppendMultiByteAsWide(CP_ACP, bytes, C);
  if (!FKeepPositions) return;
  const std::u16string_view w = std::u16string_view(C).substr(base);
  I.resize(C.size());
  if (w.size() == bytes.size()) {
    std::copy(pos, pos + bytes.size(), I.begin() + static_cast<std::ptrdiff_t>(base));
    return;
  }
  // Multibyte text: each character takes the position of the byte it starts at. The walk
  // steps as the decoder does, so a low surrogate shares its high half's position.
  std::size_t b = 0;
  for (std::size_t k = 0; k < w.size(); ++k) {
    bool lowSurrogate = EndsSurrogatePair(w, k);
    if (lowSurrogate) {
      I[base + k] = I[base + k - 1];
      continue;
    }
    // NB: should the decoder and the walk ever disagree, the rest keeps the last position
    // rather than losing characters.
    I[base + k] = pos[b < bytes.size() ? b : bytes.size() - 1];
    if (b < bytes.size()) b = CharNextEx(codePage, bytes, b);
  }
}

}  // namespace engine
