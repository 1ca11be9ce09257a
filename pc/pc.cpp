/*
 * Ties the machine's parts to its host and runs a program on it. Run makes the machine current,
 * calls the program, and turns the exceptions that end it, thrown from any depth, into a
 * RunResult.
 */
#include "pc/pc.h"

namespace pc {

namespace {
Pc* current = nullptr;  // the machine of the run in progress, for the services above it
}

Pc::Pc(Host& host, MachineConfig config)
    : clock(host), mouse(config.mouseInstalled), startTimeOfDay_(config.startTimeOfDay) {}

void Pc::SetVideoMode(VideoMode mode) {
  video.SetMode(mode);
  switch (mode) {
    case VideoMode::Text80x25:
      clock.host().DisplayChanged(clock.Now(), "mode 03h text 80x25");
      break;
    case VideoMode::Graphics640x480:
      clock.host().DisplayChanged(clock.Now(), "mode 12h 640x480 16 colours");
      break;
    case VideoMode::Graphics320x200:
      clock.host().DisplayChanged(clock.Now(), "mode 13h 320x200 256 colours");
      break;
  }
}

void Pc::LoadFont8x8With60Rows() { clock.host().DisplayChanged(clock.Now(), "font 8x8 60 rows"); }

int Pc::TimeOfDay() const {
  // Divides last so that rounding does not add up: three ticks give 16 hundredths, not three times
  // 5.
  const int64_t elapsed = clock.Ticks() * kCyclesPerTick * 100 / kTimerHz;
  return int((startTimeOfDay_ + elapsed) % kHundredthsPerDay);
}

void Pc::Bell() { clock.host().Bell(clock.Now()); }

Pc& Current() { return *current; }

CurrentPc::CurrentPc(Pc& pc) { current = &pc; }
// Leaves no current machine, not an earlier one, so these must not nest.
CurrentPc::~CurrentPc() { current = nullptr; }

namespace {

RunResult RunToItsEnd(Pc& pc, void (*program)()) {
  // Detaches on every way out, exceptions included.
  const CurrentPc attach(pc);
  try {
    program();
  } catch (const ProgramExit& e) {
    return {RunResult::End::Exited, e.code, {}};
  } catch (const FatalError& e) {
    return {RunResult::End::Failed, 1, e.what()};
  } catch (const HostStop& e) {
    return {RunResult::End::Stopped, e.code, {}};
  }
  // A program that simply returns counts as exit code 0.
  return {RunResult::End::Exited, 0, {}};
}

}  // namespace

RunResult Run(Pc& pc, void (*program)()) {
  RunResult result = RunToItsEnd(pc, program);
  result.endedAt = pc.clock.Now();
  return result;
}

}  // namespace pc
