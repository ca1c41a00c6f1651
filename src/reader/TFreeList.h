#pragma once
// An owning list: Clear and destruction free every item. The base of most lists of the engine.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class TFreeList {
 public:
  TFreeList() = default;
  virtual ~TFreeList() = default;
  TFreeList(const TFreeList&) = delete;
  TFreeList& operator=(const TFreeList&) = delete;

  // Takes ownership; returns the item for convenience.
  T* Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
  }
  virtual void Clear() { FItems.clear(); }
  void Delete(std::size_t index) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index)); }
  // Hands an item back to the caller without freeing it.
  std::unique_ptr<T> Extract(std::size_t index) {
    std::unique_ptr<T> item = std::move(FItems[index]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }

  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  T* operator[](std::size_t index) const { return FItems[index].get(); }
  T* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace engine
