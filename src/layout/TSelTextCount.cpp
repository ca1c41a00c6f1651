/*
 * Counts or copies the characters of the selection. TSelTextCount only advances Leng, while
 * TSelTextBuf also stores each character. Both use the same Collected filter, and AddTextCR goes
 * through the virtual AddText, so its carriage return and line feed reach whichever collector is
 * in use.
 */
#include "layout/TSelTextCount.h"

#include "layout/LayoutTypes.h"

namespace engine {

bool TSelTextCount::Collected(char16_t C) { return C != FmCtl && C != ImgPan && C != BrkCh; }

void TSelTextCount::AddText(const char16_t* P, int Size) {
  for (int i = 0; i < Size; ++i)
    if (Collected(P[i])) ++Leng;
}

int TSelTextCount::Terminate() { return Leng; }

void TSelTextCount::AddTextCR(const char16_t* P, int Size) {
  AddText(P, Size);
  AddText(u"\r\n", 2);
}

TSelTextBuf::TSelTextBuf(char16_t* ABuffer, int Size) {
  Buffer = ABuffer;
  BufferLeng = Size;
}

void TSelTextBuf::AddText(const char16_t* P, int Size) {
  // The loop stops once Leng reaches BufferLeng - 1, which keeps the last slot for the zero that
  // Terminate writes; a buffer of 5 holds at most four characters.
  for (int i = 0; i < Size && Leng < BufferLeng - 1; ++i)
    if (Collected(P[i])) Buffer[Leng++] = P[i];
}

int TSelTextBuf::Terminate() {
  if (BufferLeng <= 0) return 0;  // NB: no room even for the terminator
  Buffer[Leng] = 0;
  return Leng + 1;
}

}  // namespace engine
