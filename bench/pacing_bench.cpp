// How fast the program's loops run in machine time, as the cost table sets them: the title
// pulse, the message line at three speeds and the line show at its two limits. The figures are
// machine-time rates (the counters); the benchmark times are what a run costs on this computer.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/korvel.h"
#include "app/program_variables.h"
#include "host/headless/headless_host.h"

namespace {

// Runs `script` and returns what `probe` read of the program's variables at each shot.
template <class Probe>
std::vector<double> Sample(const std::string& text, Probe probe, pc::MachineConfig config = {}) {
  std::istringstream in(text);
  host::ScriptReader script(in, "pacing");
  std::ostringstream log;
  std::vector<double> samples;
  host::HeadlessHost headless(script, log, [&](const pc::Video&, const std::string&) { samples.push_back(probe()); });
  headless.Run(config, app::KorvelMain);
  return samples;
}

std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

void TitlePulseTurn(benchmark::State& state) {
  // Level 15 shows for one pass a turn: the time between two of its starts is a full turn.
  double seconds = 0;
  for (auto _ : state) {
    const auto levels = Sample(Repeat("wait 1ms\nshot x\n", 4000), [] { return double(app::vars.pulseLevel); });
    std::vector<int> starts;
    for (int i = 1; i < int(levels.size()); ++i)
      if (levels[i] == 15 && levels[i - 1] != 15) starts.push_back(i);
    seconds = starts.size() >= 2 ? (starts[1] - starts[0]) * 0.001 : 0;
  }
  state.counters["machine_seconds_per_turn"] = seconds;
}
BENCHMARK(TitlePulseTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

// Characters per machine second of the message line at a speed set with F or S.
void MessageLine(benchmark::State& state, const std::string& keys, double window) {
  double rate = 0;
  for (auto _ : state) {
    const std::string script =
        "key x\nwait 2.5s\n" + keys + "wait 1s\nshot a\nwait " + std::to_string(window) + "s\nshot b\n";
    const auto pos = Sample(script, [] { return double(app::vars.messagePos); });
    rate = (pos[1] - pos[0]) / window;
  }
  state.counters["chars_per_machine_second"] = rate;
}
BENCHMARK_CAPTURE(MessageLine, delay_100, "", 10.0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(MessageLine, delay_800, Repeat("key s\nwait 600ms\n", 70), 20.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(MessageLine, delay_1, Repeat("key f\nwait 100ms\n", 10), 2.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
