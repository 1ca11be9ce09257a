// korvel-replay's runs on machine time: an hour on the workbench waiting (its message line
// printed over and over), an hour of the line show, and a minute of the show filmed as a GIF.
// The counter machine_per_wall is machine time over wall time; the runs are to go at least
// 25,000, 3,000 and 60 times real time. tools/measure-speed.sh runs the same beside another
// build of korvel-replay.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/korvel.h"
#include "host/headless/gif_movie.h"
#include "host/headless/headless_host.h"
#include "host/replay/gif_file.h"

namespace {

constexpr const char* kWaitingHour = "key x\nwait 3600s\n";
constexpr const char* kLineShowHour = "key x\nwait 3s\nkey q\nwait 3600s\n";
constexpr const char* kLineShowMinute = "key x\nwait 3s\nkey q\nwait 60s\n";

// Runs `script` headless, filmed into a GIF when `filmed`, as often as the benchmark asks.
void RunScript(benchmark::State& state, const char* script, bool filmed) {
  const std::string film = (std::filesystem::temp_directory_path() / "korvel-replay-bench.gif").string();
  double machineSeconds = 0;
  for (auto _ : state) {
    host::ScriptReader reader(std::string_view(script), "bench");
    std::ostringstream log;
    host::HeadlessHost headless(reader, log, [](const pc::Video&, const std::string&) {});
    std::optional<host::GifFile> file;
    std::optional<host::GifMovie> movie;
    if (filmed) headless.Film(&movie.emplace(file.emplace(film), 1));
    const pc::RunResult result = headless.Run({}, app::KorvelMain);
    if (host::LastLogLine(result) != "running") {
      state.SkipWithError(("the run did not last as long as its script: " + host::LastLogLine(result)).c_str());
      return;
    }
    machineSeconds = pc::CyclesToSeconds(result.endedAt);
  }
  std::filesystem::remove(film);
  state.counters["machine_seconds"] = machineSeconds;
  state.counters["machine_per_wall"] =
      benchmark::Counter(machineSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void WaitingHour(benchmark::State& state) { RunScript(state, kWaitingHour, false); }
void LineShowHour(benchmark::State& state) { RunScript(state, kLineShowHour, false); }
void LineShowMinuteFilmed(benchmark::State& state) { RunScript(state, kLineShowMinute, true); }
BENCHMARK(WaitingHour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LineShowHour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LineShowMinuteFilmed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
