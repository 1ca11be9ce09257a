/*
 * Runs a program on a machine that lives only as long as the run, and passes the host's input to
 * it. Run publishes the machine through pc_, and Deliver, the one path for input, reads that
 * pointer to find it. The outcome comes back as a RunResult, which ExitStatus turns into a number
 * and ReportFailure into a line of text.
 */
#include "host/core.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "host/printable.h"

namespace host {

namespace {

// The machine of a run, for as long as the run lasts.
class Attached {
 public:
  Attached(pc::Pc*& slot, pc::Pc& pc) : slot_(slot) { slot_ = &pc; }
  ~Attached() { slot_ = nullptr; }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  pc::Pc*& slot_;
};

}  // namespace

pc::RunResult HostCore::Run(pc::MachineConfig config, void (*program)()) {
  try {
    pc::Pc pc(*this, config);
    // Declared after the machine, so it is destroyed first: pc_ is null again before the machine
    // goes, also when an exception ends the run.
    const Attached attached(pc_, pc);
    Started(pc);
    const pc::RunResult result = pc::Run(pc, program);
    // Skipped when the run throws, so a host cannot count on Ended to follow each Started.
    Ended(pc);
    return result;
  } catch (const std::runtime_error& e) {  // the host's own failure; running out of memory is not caught here
    return {pc::RunResult::End::HostFailed, 2, e.what()};
  }
}

void HostCore::Deliver(const Input& input) {
  if (!pc_) return;
  // Watchers are called before the machine takes the input, so they see it in the state the input
  // found.
  for (const InputWatcher& watcher : watchers_) watcher(pc_->clock.Now(), input);
  switch (input.kind) {
    case Input::Kind::KeyDown:
      pc_->keyboard.KeyDown();
      break;
    case Input::Kind::Typed:
      pc_->keyboard.Push(input.event);
      break;
    case Input::Kind::Move:
      pc_->mouse.MoveTo(input.x, input.y);
      break;
    case Input::Kind::Button:
      pc_->mouse.SetButton(input.button, input.down);
      break;
  }
}

void HostCore::PressKey(const std::optional<pc::KeyEvent>& event) {
  KeyDown();
  if (event) Type(*event);
}

int ExitStatus(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Exited:
    case pc::RunResult::End::Stopped:
      return result.code;
    case pc::RunResult::End::Failed:
      return 1;
    case pc::RunResult::End::HostFailed:
      return 2;
  }
  // Reached only by a value that is none of the enumerators.
  return 2;
}

void ReportFailure(std::ostream& out, std::string_view name, const pc::RunResult& result) {
  if (result.end == pc::RunResult::End::Failed || result.end == pc::RunResult::End::HostFailed)
    out << name << ": " << Printable(result.message) << "\n";
}

int LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  // to_time_t may round up instead of truncating, which makes this negative; the clamp below then
  // gives 0 hundredths.
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const int hundredths = int(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
  // 01:02:03.45 gives (62 * 60 + 3) * 100 + 45 = 372345.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + std::clamp(hundredths, 0, 99);
}

}  // namespace host
