#include "TFakeHost.h"

namespace engine {

std::unique_ptr<TTimer> TFakeHost::CreateTimer() {
  auto t = std::make_unique<TFakeTimer>();
  Timers.push_back(t.get());
  return t;
}

int TFakeHost::FireTimers() {
  int fired = 0;
  // Firing may create timers; fire only those that existed before.
  std::vector<TFakeTimer*> timers = Timers;
  for (TFakeTimer* t : timers) fired += t->Fire() ? 1 : 0;
  return fired;
}

}  // namespace engine
