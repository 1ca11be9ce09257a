#include "screen/service_state.h"

#include "screen/program.h"

namespace screen {

namespace {
ServiceState state;  // one run at a time; StartServices gives each its own
}

ServiceState& Services() { return state; }

void StartServices() {
  state = ServiceState{};
  state.startMode = state.display;
}

}  // namespace screen
