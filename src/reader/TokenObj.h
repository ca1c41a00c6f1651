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
// A token told not to keep positions (SetKeepPositions(false): a reader that only wants the
// text) leaves I empty, which saves four bytes a character.
class TokenObj {
 public:
  TokenObj();

  std::u16string C;
  std::vector<int> I;

  int Leng() const { return static_cast<int>(C.size()); }
  // Capacity of both arrays; they only grow (Clear keeps it).
  int MaxIndex() const { return static_cast<int>(C.capacity()); }

  bool KeepPositions() const { return FKeepPositions; }
  void SetKeepPositions(bool keep) {
    FKeepPositions = keep;
    if (!keep) std::vector<int>().swap(I);
  }

  void AddUnicodeChar(char16_t ch, int ind) {
    C.push_back(ch);
    if (FKeepPositions) I.push_back(ind);
  }
  // Converts the collected bytes from codePage and appends them with their positions.
  void AddString(const TCharCollection& s, int codePage);
  // Converts the longest start of the collected bytes that ends between two characters (so
  // that the rest converts on its own to what it would have given together with it), appends
  // it and removes it from s. Long runs of text are converted piece by piece this way.
  void AddStringPart(TCharCollection& s, int codePage);
  // Room for n more characters, growing to no more than atMost more than the token holds
  // when that is less than the usual doubling (atMost: how many characters can still come).
  void Reserve(std::size_t n, std::size_t atMost);
  void Clear() {
    C.clear();
    I.clear();
  }
  const std::u16string& GetString() const { return C; }

 private:
  void Append(std::string_view bytes, const int* positions, int codePage);
  bool FKeepPositions = true;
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
  // Drops the first count bytes.
  void EraseFront(std::size_t count);

  int GetSize() const { return static_cast<int>(FChars.size()); }
  const std::string& GetAsString() const { return FChars; }
  const std::vector<int>& Indices() const { return FIndices; }

 private:
  std::string FChars;
  std::vector<int> FIndices;
};

}  // namespace engine
