#include "layout/TSharedBox.h"

#include <functional>
#include <string>

namespace engine {

TSharedBox::TSharedBox() {
  static const std::shared_ptr<const TVMarginArray> empty = std::make_shared<const TVMarginArray>();
  FValues = empty;
}

TSharedBox::TSharedBox(std::shared_ptr<const TVMarginArray> values) : FValues(std::move(values)) {
  if (!FValues) *this = TSharedBox();
}

TSharedBox& TSharedBox::operator=(const TSharedBox& other) {
  if (this != &other) {
    FValues = other.FValues;
    FOwned = false;
  }
  return *this;
}

TPropValue& TSharedBox::Edit(PropIndices i) {
  if (!FOwned) {
    FValues = std::make_shared<TVMarginArray>(*FValues);
    FOwned = true;
  }
  // NB: the array was made non-const above and is held by this box alone.
  return const_cast<TVMarginArray&>(*FValues)[i];
}

std::size_t TBoxValuePool::THash::operator()(const TVMarginArray& v) const {
  std::size_t h = 0;
  for (const TPropValue& value : v.A) {
    std::size_t x = 0;
    if (value.IsInt()) x = std::hash<int>()(value.Int()) * 3 + 1;
    else if (value.IsDouble()) x = std::hash<double>()(value.Number()) * 3 + 2;
    else if (value.IsString()) x = std::hash<std::u16string>()(value.Str()) * 3;
    h = h * 1000003 ^ x;
  }
  return h;
}

TSharedBox TBoxValuePool::Share(const TVMarginArray& values) {
  // Most blocks repeat a box already seen: those are found without making a copy first.
  if (auto found = FValues.find(values); found != FValues.end()) return TSharedBox(*found);
  return TSharedBox(*FValues.insert(std::make_shared<const TVMarginArray>(values)).first);
}

}  // namespace engine
