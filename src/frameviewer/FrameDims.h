#pragma once
// The sizes of a frameset's rows or columns: reading a ROWS or COLS value and dividing the
// space among the children. No widgets here: the framesets call these for their layout.

#include <string_view>
#include <vector>

namespace engine {

// Encoding of a declared size: >= 0 pixels; -1 to -99 a "*" share of that weight; -100 to
// -1000 a percentage stored as -(100 + percent).
inline constexpr int MaxFrameDims = 20;

// The sizes of a ROWS or COLS value, at most MaxFrameDims of them: "100,*" gives
// {100, -1}, "20%,80%" gives {-120, -180}, "" gives {-1}, "0" gives {1}. Numbers too large
// to hold are clamped like any large number (5000 pixels, 99 shares, 900 %).
std::vector<int> GetDims(std::string_view S);

// The space Total divided among children of the declared sizes Dim: absolute sizes first
// (scaled down together when they do not fit), then percentages of Total within what is
// left, then "*" shares of the rest in whole pixels. Pixels the shares leave over stay
// unused.
std::vector<int> DivideDims(const std::vector<int>& Dim, int Total);

// The extents of children of computed sizes DimF scaled to Size (the sizes' sum maps to
// Size); each extent rounded on its own, as the panels are placed.
std::vector<int> ScaleDims(const std::vector<int>& DimF, int Size);

}  // namespace engine
