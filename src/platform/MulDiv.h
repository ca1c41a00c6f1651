#pragma once
// A × B / C for layout percentages and proportional sizes.

#include <cstdint>
#include <limits>

namespace engine {

// A × B / C with a 64-bit intermediate, rounded to the nearest integer with halves away from
// zero; -1 when C is 0. NB: a quotient beyond the 32-bit range is clamped to it.
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t q = p / c;
  std::int64_t r = p % c;
  std::int64_t absR = r < 0 ? -r : r;
  std::int64_t absC = c < 0 ? -static_cast<std::int64_t>(c) : c;
  if (2 * absR >= absC) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (q < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(q);
}

}  // namespace engine
