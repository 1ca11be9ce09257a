/*
 * Plays the host for a PC under test: Reach runs the scheduled actions that are due, then returns
 * the next due time or ends the run.
 */
#include "tests/support/test_machine.h"

#include "screen/program.h"
#include "screen/service_state.h"

namespace testing_support {

TestMachine::TestMachine(pc::MachineConfig config) : pc(*this, config), current_(pc) { screen::StartServices(); }

void TestMachine::At(pc::Cycles at, std::function<void(pc::Pc&)> action) { actions_.emplace(at, std::move(action)); }

pc::Cycles TestMachine::Reach(pc::Cycles now) {
  while (!actions_.empty() && actions_.begin()->first <= now) {
    // Taken off the queue before it runs, so an action may schedule others with At.
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action(pc);
  }
  if (now >= stopAt) throw pc::HostStop{0};
  return actions_.empty() ? stopAt : std::min(stopAt, actions_.begin()->first);
}

}  // namespace testing_support
