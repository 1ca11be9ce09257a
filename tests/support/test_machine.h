#pragma once
// A machine for tests of the services: the current PC with fresh service state, input
// injected at chosen machine times, beeps and display changes recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace testing_support {

class TestMachine : public pc::Host {
 public:
  explicit TestMachine(pc::MachineConfig config = {});

  // Runs `action` once machine time has reached `at`.
  void At(pc::Cycles at, std::function<void(pc::Pc&)> action);

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override { beeps.push_back(now); }
  void DisplayChanged(pc::Cycles, const char* what) override { displayChanges.push_back(what); }

  pc::Cycles stopAt = 3600 * pc::kTimerHz;  // waiting past this ends the test's run with HostStop
  std::vector<pc::Cycles> beeps;
  std::vector<std::string> displayChanges;
  pc::Pc pc;

 private:
  std::multimap<pc::Cycles, std::function<void(pc::Pc&)>> actions_;
  pc::CurrentPc current_;
};

}  // namespace testing_support
