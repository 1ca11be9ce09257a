#include "host/headless/film.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "host/headless/gif_movie.h"
#include "host/headless/headless_host.h"
#include "host/script/script.h"

namespace host {

namespace {

// The movie's bytes, kept as they come.
class MemorySink final : public GifSink {
 public:
  void Put(std::span<const uint8_t> bytes, const char* /*part*/) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void Close() override {}
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<uint8_t> FilmOf(std::string_view recording, int scale, void (*program)(), const FilmProgress& progress) {
  const ScriptSummary summary = CheckScript(recording, "recording");
  ScriptReader reader(recording, "recording");
  // korvel-replay's log, which a film does not keep; a shot writes nothing.
  HeadlessHost headless(
      reader, [](const std::string&) {}, [](const pc::Video&, const std::string&) {});
  MemorySink sink;
  GifMovie movie(sink, scale);
  headless.Film(&movie);
  // Told only at the host's own calls: a call more would change where the frames begin.
  const double end = summary.end > 0 ? double(summary.end) : 1.0;
  headless.Watch({.reached = [&](pc::Cycles now) { progress(std::min(1.0, double(now) / end)); },
                  .beforeLogLine = nullptr,
                  .every = pc::kForever});
  const pc::RunResult result = headless.Run(summary.machine.Over({}), program);
  if (result.end == pc::RunResult::End::HostFailed) throw std::runtime_error(result.message);
  return sink.Take();
}

}  // namespace host
