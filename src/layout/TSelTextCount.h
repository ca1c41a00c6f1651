#pragma once
// Collectors of the selected text. While a selection is collected the document holds one in
// CB, and each layout item that overlaps the selection appends its selected characters. The
// placeholder characters of images, panels, form controls and forced breaks never count.
//   TSelTextCount - counts the characters
//   TSelTextBuf   - copies them into a caller's buffer, zero-terminated
//   TClipBuffer   - copies them into a buffer of its own and hands the text to the clipboard

#include <functional>
#include <string>
#include <vector>

namespace engine {

class TSelTextCount {
 public:
  virtual ~TSelTextCount() = default;
  // Characters P[0 .. Size-1].
  virtual void AddText(const char16_t* P, int Size);
  // Ends the collection; the number of characters (the buffers: with the terminator).
  virtual int Terminate();
  // The characters followed by a carriage return and line feed.
  void AddTextCR(const char16_t* P, int Size);
  void AddText(std::u16string_view Text) { AddText(Text.data(), static_cast<int>(Text.size())); }

  int Leng = 0;  // characters taken so far

 protected:
  char16_t* Buffer = nullptr;
  int BufferLeng = 0;  // capacity in characters, the terminator included
};

class TSelTextBuf : public TSelTextCount {
 public:
  TSelTextBuf(char16_t* ABuffer, int Size);
  // Characters beyond the capacity (less one for the terminator) are dropped.
  void AddText(const char16_t* P, int Size) override;
  // Writes the terminator; returns Leng + 1.
  int Terminate() override;
  using TSelTextCount::AddText;
};

class TClipBuffer : public TSelTextBuf {
 public:
  // A buffer of ALeng characters; Put receives the text when the collection ends.
  TClipBuffer(int ALeng, std::function<void(const std::u16string&)> Put);
  int Terminate() override;

 private:
  std::vector<char16_t> FOwn;
  std::function<void(const std::u16string&)> FPut;
};

// Whether a text character is part of collected text (not a placeholder).
inline bool IsCollected(char16_t C) { return C != 0x0002 && C != 0x0004 && C != 0x0008; }

}  // namespace engine
