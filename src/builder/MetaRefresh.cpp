/*
 * Reads a META refresh CONTENT value into a delay and an optional address, and converts the delay
 * into timer milliseconds with an overflow check.
 */
#include "builder/MetaRefresh.h"

#include <algorithm>
#include <climits>

#include "reader/HtmlUtils.h"

namespace engine {

bool ReadMetaRefresh(const std::string& Content, int& Delay, bool& HasURL, std::string& URL) {
  const std::string num = TrimBytes(Content.substr(0, Content.find(';')));
  if (num.empty() || !std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  long long value = 0;
  // The value is clamped at every step, so "99999999999" stops at INT_MAX instead of overflowing.
  for (char c : num) value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  Delay = std::max(1, static_cast<int>(value));
  const auto u = LowerAscii(Content).find("url=");
  HasURL = u != std::string::npos;
  URL = HasURL ? Content.substr(u + 4) : std::string();
  return true;
}

bool RefreshInterval(int Delay, int& Milliseconds) {
  // INT_MAX / 1000 is 2147483, so a Delay of 2147484 is refused.
  if (Delay < 0 || Delay > INT_MAX / 1000) return false;
  Milliseconds = Delay * 1000;
  return true;
}

}  // namespace engine
