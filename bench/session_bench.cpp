// A whole session on machine time: the title, the mouse report, two readings of a resistor,
// the farewell screen with 30 s of its line show, and Q. The counter machine_per_wall is the
// session's machine time over the wall time it took; a headless run must be at least a
// thousand times faster than the PC it stands in for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/korvel.h"
#include "host/headless/headless_host.h"

namespace {

constexpr const char* kSession = R"(wait 1s
key x
wait 2.5s
mouse 85 140
click left
wait 300ms
mouse 85 188
click left
wait 300ms
mouse 85 108
click left
wait 300ms
mouse 85 235
click left
wait 2s
click right
wait 1s
mouse 85 92
click left
wait 300ms
mouse 85 76
click left
wait 300ms
mouse 85 124
click left
wait 300ms
mouse 85 252
click left
wait 2s
key q
wait 30s
key q
wait 1s
)";

// The machine time of the log's last timed line: the mode set back at the end.
double LastLoggedSeconds(const std::string& log) {
  const size_t end = log.rfind('\n', log.size() - 2);  // the line before "ended 0"
  const size_t start = log.rfind('\n', end - 1) + 1;
  return std::strtod(log.c_str() + start, nullptr);
}

void WholeSession(benchmark::State& state) {
  double machineSeconds = 0;
  for (auto _ : state) {
    std::istringstream in(kSession);  // read as it runs, like korvel-replay's second reading
    host::ScriptReader script(in, "session");
    std::ostringstream log;
    host::HeadlessHost headless(script, log, [](const pc::Video&, const std::string&) {});
    const std::string lastLine = host::LastLogLine(headless.Run({}, app::KorvelMain));
    if (lastLine != "ended 0") {
      state.SkipWithError(("the session did not end: " + lastLine).c_str());
      return;
    }
    log << lastLine << '\n';
    machineSeconds = LastLoggedSeconds(log.str());
  }
  state.counters["machine_seconds"] = machineSeconds;
  state.counters["machine_per_wall"] =
      benchmark::Counter(machineSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WholeSession)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
