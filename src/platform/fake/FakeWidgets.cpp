/*
 * Gives the fake controls their user actions: typing into an edit key by key, splitting memo text
 * into lines, selecting list items, and painting a panel in one colour. Each action calls the
 * control's handlers itself, in the order shown, so a test sees what a handler did before the
 * state changes.
 */
#include "platform/fake/FakeWidgets.h"

#include "platform/Bitmap.h"

namespace engine {

void TFakeEdit::Type(const std::u16string& text) {
  for (char16_t c : text) {
    TKeyEvent key;
    if (c == u'\r') {
      key.Key = TKey::Enter;
    } else {
      key.Char = c;
    }
    if (OnKeyPress) OnKeyPress(key);
    // A handler can swallow a key by setting Handled; Enter is never inserted, and once MaxLength
    // is reached further characters are dropped, 0 meaning no limit.
    if (key.Handled || key.Key == TKey::Enter) continue;
    if (MaxLength > 0 && static_cast<int>(FText.size()) >= MaxLength) continue;
    FText.push_back(c);
  }
}

std::vector<std::u16string> TFakeMemo::DisplayedLines() const {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (;;) {
    // Text ending in CR LF yields a trailing empty line, and empty text yields one empty line.
    std::size_t end = FText.find(u"\r\n", start);
    if (end == std::u16string::npos) {
      lines.push_back(FText.substr(start));
      return lines;
    }
    lines.push_back(FText.substr(start, end - start));
    start = end + 2;
  }
}

void TFakeList::SetItems(const std::vector<std::u16string>& items) {
  Items = items;
  // New items start unselected with no current item.
  Sel.assign(items.size(), false);
  FItemIndex = -1;
}

void TFakeList::SetItemIndex(int index) {
  // An out-of-range index clears the current item instead of failing.
  FItemIndex = index >= 0 && index < ItemCount() ? index : -1;
  if (!Multi) {
    Sel.assign(Items.size(), false);
    // A single-select list keeps at most the current item selected.
    if (FItemIndex >= 0) Sel[FItemIndex] = true;
  }
}

bool TFakeList::Selected(int index) const {
  return index >= 0 && index < static_cast<int>(Sel.size()) && Sel[index];
}

void TFakeList::SetSelected(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(Sel.size())) return;
  if (!Multi) {
    // In a single-select list, unselecting is ignored and selecting moves the current item.
    if (selected) SetItemIndex(index);
    return;
  }
  Sel[index] = selected;
}

void TFakeList::Pick(int index) {
  if (Multi) {
    SetSelected(index, !Selected(index));
    // The picked item becomes current even when the toggle unselects it; OnChange then OnClick
    // fire on every pick.
    FItemIndex = index;
  } else {
    SetItemIndex(index);
  }
  if (OnChange) OnChange();
  if (OnClick) OnClick();
}

bool TFakePanel::PaintTo(TBitmap& bitmap) {
  ++PaintCount;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Wide()) bitmap.Line32(y)[x] = ColorToARGB(Color == clNone ? clWhite : Color);
  return true;
}

}  // namespace engine
