#pragma once
// Gives a variable another value for the life of the guard and puts back the one it had,
// also when the test ends early (a failed ASSERT returns from the test body).

#include <utility>

namespace engine::test {

template <class T>
class TScopedValue {
 public:
  TScopedValue(T& target, T value) : FTarget(target), FSaved(std::exchange(target, std::move(value))) {}
  ~TScopedValue() { FTarget = std::move(FSaved); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FTarget;
  T FSaved;
};

}  // namespace engine::test
