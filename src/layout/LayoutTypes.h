#pragma once
// Small types and constants shared by the layout items.

namespace engine {

// Placeholder characters in a text section's buffer; each object sits at the position of its
// placeholder.
inline constexpr char16_t FmCtl = 0x0002;   // a form control
inline constexpr char16_t ImgPan = 0x0004;  // an image or panel
inline constexpr char16_t BrkCh = 0x0008;   // a forced line break

// Characters from U+3000 up may end a line before or after them.
inline bool WrapChar(char16_t C) { return C >= 0x3000; }

enum class JustifyType { NoJustify, Left, Centered, Right, FullJustify };

}  // namespace engine
