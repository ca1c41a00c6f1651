#pragma once
// The box of a block as its style specified it (colours, margins, paddings, borders, sizes and
// offsets before conversion), shared by every block whose values are equal. A block converts
// these values again at each layout (percentages follow the width), so it keeps them; a long
// list holds thousands of items of one style, and a copy of its own per item would cost each
// of them some 700 bytes.

#include <memory>
#include <unordered_set>

#include "styles/PropValue.h"

namespace engine {

class TSharedBox {
 public:
  // Every value empty.
  TSharedBox();
  explicit TSharedBox(std::shared_ptr<const TVMarginArray> values);
  // A copy shares the values; the first Edit of either side gives it its own.
  TSharedBox(const TSharedBox& other) : FValues(other.FValues) {}
  TSharedBox& operator=(const TSharedBox& other);

  const TPropValue& operator[](PropIndices i) const { return (*FValues)[i]; }
  const TVMarginArray& Values() const { return *FValues; }
  operator const TVMarginArray&() const { return *FValues; }
  // The value to change: the block first takes a copy of its own of the shared values.
  TPropValue& Edit(PropIndices i);

 private:
  std::shared_ptr<const TVMarginArray> FValues;  // never null
  bool FOwned = false;                           // FValues was made by Edit and is not shared
};

// The distinct boxes of one document.
class TBoxValuePool {
 public:
  // The shared values equal to values (made on the first request).
  TSharedBox Share(const TVMarginArray& values);
  // Forgets the values; the blocks that hold some keep them.
  void Clear() { FValues.clear(); }

 private:
  // Both take the values themselves too, so that a request finds its equal without a copy.
  struct THash {
    using is_transparent = void;
    std::size_t operator()(const TVMarginArray& v) const;
    std::size_t operator()(const std::shared_ptr<const TVMarginArray>& v) const { return (*this)(*v); }
  };
  struct TEqual {
    using is_transparent = void;
    bool operator()(const TVMarginArray& a, const std::shared_ptr<const TVMarginArray>& b) const { return a.A == b->A; }
    bool operator()(const std::shared_ptr<const TVMarginArray>& a, const TVMarginArray& b) const { return a->A == b.A; }
    bool operator()(const std::shared_ptr<const TVMarginArray>& a, const std::shared_ptr<const TVMarginArray>& b) const {
      return a->A == b->A;
    }
  };
  std::unordered_set<std::shared_ptr<const TVMarginArray>, THash, TEqual> FValues;
};

}  // namespace engine
