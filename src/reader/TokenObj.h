#pragma once
// Text on its way from the document's bytes to 16-bit characters, with the source position
// (byte offset in the document as handed in) of every character.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TCharCollection;

// A run of decoded text. C and I are 0-based and parallel: character k came from position I[k].
class TokenObj {
 public:
  TokenObj();

  std::u16string C;
  std::vector<int> I;

  int Leng() const { return static_cast<int>(C.size()); }
  // Capacity of both arrays; they only grow (Clear keeps it).
  int MaxIndex() const { return static_cast<int>(C.capacity()); }

  void AddUnicodeChar(char16_t ch, int ind) {
    C.push_back(ch);
    I.push_back(ind);
  }
  // Converts the collected bytes from codePage and appends them with their positions.
  void AddString(const TCharCollection& s, int codePage);
  void Clear() {
    C.clear();
    I.clear();
  }
  const std::u16string& GetString() const { return C; }
};

// Bytes not yet converted, each with its source position.
class TCharCollection {
 public:
  TCharCollection();

  void Add(char c, int index) {
    FChars.push_back(c);
    FIndices.push_back(index);
  }
  // Appends count bytes whose positions run from firstIndex upward.
  void AddRun(const char* bytes, std::size_t count, int firstIndex);
  void Concat(const TCharCollection& t);
  void Clear() {
    FChars.clear();
    FIndices.clear();
  }

  int GetSize() const { return static_cast<int>(FChars.size()); }
  const std::string& GetAsString() const { return FChars; }
  const std::vector<int>& Indices() const { return FIndices; }

 private:
  std::string FChars;
  std::vector<int> FIndices;
};

}  // namespace engine
