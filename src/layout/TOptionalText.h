#pragma once
// A text that most items of a document do not have (the title of a font run or of a block):
// it takes the room of one pointer until it is set.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TOptionalText {
 public:
  TOptionalText() = default;
  TOptionalText(const TOptionalText& other) { *this = other; }
  TOptionalText& operator=(const TOptionalText& other) { return *this = std::u16string_view(other); }
  // An empty text leaves the item without one.
  TOptionalText& operator=(std::u16string_view text) {
    if (text.empty()) FText.reset();
    else if (FText) FText->assign(text);
    else FText = std::make_unique<std::u16string>(text);
    return *this;
  }
  bool empty() const { return !FText; }
  operator std::u16string_view() const { return FText ? std::u16string_view(*FText) : std::u16string_view(); }

 private:
  std::unique_ptr<std::u16string> FText;
};

}  // namespace engine
