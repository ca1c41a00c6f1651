#include "layout/TSelTextCount.h"

#include <algorithm>

namespace engine {

void TSelTextCount::AddText(const char16_t* P, int Size) {
  for (int i = 0; i < Size; ++i)
    if (IsCollected(P[i])) ++Leng;
}

int TSelTextCount::Terminate() { return Leng; }

void TSelTextCount::AddTextCR(const char16_t* P, int Size) {
  AddText(P, Size);
  static constexpr char16_t CrLf[] = u"\r\n";
  AddText(CrLf, 2);
}

TSelTextBuf::TSelTextBuf(char16_t* ABuffer, int Size) {
  Buffer = ABuffer;
  BufferLeng = std::max(Size, 0);
}

void TSelTextBuf::AddText(const char16_t* P, int Size) {
  for (int i = 0; i < Size && Leng < BufferLeng - 1; ++i)
    if (IsCollected(P[i])) Buffer[Leng++] = P[i];
}

int TSelTextBuf::Terminate() {
  // NB: a buffer of no characters has no room for the terminator; nothing is written.
  if (BufferLeng > 0) Buffer[Leng] = 0;
  return Leng + 1;
}

TClipBuffer::TClipBuffer(int ALeng, std::function<void(const std::u16string&)> Put)
    : TSelTextBuf(nullptr, 0), FOwn(static_cast<std::size_t>(std::max(ALeng, 0))), FPut(std::move(Put)) {
  Buffer = FOwn.data();
  BufferLeng = static_cast<int>(FOwn.size());
}

int TClipBuffer::Terminate() {
  int result = TSelTextBuf::Terminate();
  if (FPut) FPut(std::u16string(Buffer ? Buffer : u"", static_cast<std::size_t>(Leng)));
  return result;
}

}  // namespace engine
