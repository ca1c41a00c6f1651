#include "reader/TokenObj.h"

#include <algorithm>
#include <array>
#include <memory>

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

// The 256 characters of a single-byte code page, made once per code page with the platform's
// conversion; nullptr for multibyte code pages (UTF-8 and the double-byte ones).
const std::array<char16_t, 256>* SingleByteChars(int codePage) {
  if (codePage == CP_UTF8 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950) return nullptr;
  struct TEntry {
    int CodePage;
    std::array<char16_t, 256> Chars;
  };
  static std::vector<std::unique_ptr<TEntry>> tables;
  for (const auto& e : tables)
    if (e->CodePage == codePage) return &e->Chars;
  auto e = std::make_unique<TEntry>();
  e->CodePage = codePage;
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  std::u16string w = MultiByteToWide(codePage, all);
  if (w.size() != 256) return nullptr;
  std::copy(w.begin(), w.end(), e->Chars.begin());
  tables.push_back(std::move(e));
  return &tables.back()->Chars;
}

}  // namespace

void TokenObj::AddString(const TCharCollection& s, int codePage) {
  const std::string& bytes = s.GetAsString();
  if (bytes.empty()) return;
  const std::vector<int>& pos = s.Indices();
  if (const auto* chars = SingleByteChars(codePage)) {
    std::size_t base = C.size();
    C.resize(base + bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k) C[base + k] = (*chars)[static_cast<unsigned char>(bytes[k])];
    I.insert(I.end(), pos.begin(), pos.end());
    return;
  }
  std::u16string w = MultibyteToWideString(codePage, bytes);
  std::size_t base = C.size();
  C += w;
  I.resize(C.size());
  if (w.size() == bytes.size()) {
    for (std::size_t k = 0; k < w.size(); ++k) I[base + k] = pos[k];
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
