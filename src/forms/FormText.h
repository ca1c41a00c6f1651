#pragma once
// Small helpers the form controls share: names compared without regard to case, text between
// a control's code page and 16 bits, and measuring in a control's font.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TControl;
class TMyFont;

// ASCII letters compared without regard to case, other bytes exactly (names of controls and
// options' values).
bool SameTextAscii(std::string_view a, std::string_view b);

// A control's bytes shown as 16-bit text, and typed text back to bytes, in its code page.
std::u16string ControlText(int codePage, std::string_view bytes);
std::string ControlBytes(int codePage, std::u16string_view text);

// Height of "A" (the font's cell height) and width of a text in the font; 0 without a font.
int FontTextHeight(const TMyFont& font);
int FontTextWidth(const TMyFont& font, std::u16string_view text);

// Gives a control its size for the coming layout. A control whose width is a percentage waits
// off-screen with waitingWidth until the layout works its width out.
void SizeControl(TControl& control, bool percentWidth, int waitingWidth, int width, int height);

// NB: sizes worked out from attribute numbers (SIZE, ROWS, COLS) can be far beyond any screen;
// a control's extent is capped here so that the arithmetic cannot overflow.
inline constexpr int MaxControlExtent = 32767;
int ClampExtent(std::int64_t pixels);

}  // namespace engine
