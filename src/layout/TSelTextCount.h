#pragma once
// Collectors of the selected text. The document holds the one in use in its CB field while a
// selection is collected; every item that overlaps the selection appends its part. The
// placeholders of form controls, pictures and line breaks never reach the collected text.
//   TSelTextCount - counts the characters
//   TSelTextBuf   - copies them into a caller's buffer

namespace engine {

class TSelTextCount {
 public:
  virtual ~TSelTextCount() = default;

  char16_t* Buffer = nullptr;
  int BufferLeng = 0;  // capacity of Buffer in characters
  int Leng = 0;        // characters taken so far

  // --- Virtual operations, in slot order ---
  // Takes the characters P[0 .. Size - 1].
  virtual void AddText(const char16_t* P, int Size);
  // Ends the collection; the count (TSelTextCount) or the characters written.
  virtual int Terminate();

  // AddText followed by a carriage return and a line feed.
  void AddTextCR(const char16_t* P, int Size);

 protected:
  static bool Collected(char16_t C);
};

class TSelTextBuf : public TSelTextCount {
 public:
  // Copies into ABuffer, which holds Size characters (the last one for the terminating zero).
  TSelTextBuf(char16_t* ABuffer, int Size);
  void AddText(const char16_t* P, int Size) override;
  // Writes the zero after the text; the characters written, the zero included.
  int Terminate() override;
};

}  // namespace engine
