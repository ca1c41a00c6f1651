// Reading ROWS and COLS values and dividing a frameset's space.

#include "frameviewer/FrameDims.h"

#include <algorithm>
#include <numeric>

#include "platform/MulDiv.h"

namespace engine {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::vector<int> GetDims(std::string_view S) {
  std::vector<int> dims;
  std::size_t i = 0;
  const std::size_t n = S.size();
  do {
    while (i < n && !IsDigit(S[i]) && S[i] != '*' && S[i] != ',') ++i;
    int dim = -1;  // "*", "," or the end: one share
    if (i < n && IsDigit(S[i])) {
      // The buffer keeps 20 digits; any number past 5000 ends the same way, so the value is
      // clamped while it is read and cannot overflow.
      long long number = 0;
      int digits = 0;
      while (i < n && IsDigit(S[i])) {
        // Digits after the 20th are ignored, and the value is capped at 1000000 while it is read.
        if (digits < 20) number = std::min<long long>(number * 10 + (S[i] - '0'), 1000000);
        ++digits;
        ++i;
      }
      // "0" becomes 1.
      const int value = static_cast<int>(std::max<long long>(1, number));
      while (i < n && S[i] != '*' && S[i] != '%' && S[i] != ',') ++i;
      if (i < n && S[i] == '*') {
        // "3*" gives -3; "150*" gives -99.
        dim = -std::min(99, value);
        ++i;
      } else if (i < n && S[i] == '%') {
        // "20%" gives -120; "2000%" gives -1000.
        dim = -std::min(1000, value + 100);
        ++i;
      } else {
        dim = std::min(value, 5000);
      }
    } else if (i < n && S[i] == '*') {
      ++i;
    }
    dims.push_back(dim);
    while (i < n && S[i] != ',') ++i;
    // A trailing comma starts one more entry, so "100," gives {100, -1}.
    if (i < n) ++i;  // past the ","
    else break;
  } while (static_cast<int>(dims.size()) < MaxFrameDims);
  return dims;
}

std::vector<int> DivideDims(const std::vector<int>& Dim, int Total) {
  int absTot = 0, pctTot = 0, shares = 0;
  for (int d : Dim) {
    if (d >= 0) absTot += d;
    else if (d <= -100) pctTot += -d - 100;
    else shares += -d;
  }
  std::vector<int> dimF(Dim.size(), 0);
  int remainder = Total - absTot;
  // Absolute sizes fill or exceed Total: they are scaled together and the others get 0. For {300,
  // 300, -1} and Total 400 the result is {200, 200, 0}.
  if (remainder <= 0) {
    for (std::size_t i = 0; i < Dim.size(); ++i)
      if (Dim[i] >= 0 && absTot > 0) dimF[i] = std::max(0, MulDiv(Dim[i], Total, absTot));
    return dimF;
  }
  // For Total 1000 and {200, -150, -1}: remainder 800, pctSpace 500, shareUnit 300, so the result
  // is {200, 500, 300}.
  const int pctSpace = std::min(MulDiv(Total, pctTot, 100), remainder);
  remainder -= pctSpace;
  const int shareUnit = shares == 0 ? 0 : remainder / shares;
  for (std::size_t i = 0; i < Dim.size(); ++i) {
    const int d = Dim[i];
    if (d >= 0) dimF[i] = d;
    else if (d <= -100) dimF[i] = MulDiv(-d - 100, pctSpace, pctTot);
    else dimF[i] = -d * shareUnit;
  }
  return dimF;
}

std::vector<int> ScaleDims(const std::vector<int>& DimF, int Size) {
  const int tot = std::accumulate(DimF.begin(), DimF.end(), 0);
  std::vector<int> out;
  out.reserve(DimF.size());
  // If the sizes sum to 0, every extent is 0.
  for (int d : DimF) out.push_back(tot == 0 ? 0 : std::max(0, MulDiv(d, Size, tot)));
  return out;
}

}  // namespace engine
