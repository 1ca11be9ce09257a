#pragma once
// Runs the program without a window, on machine time alone, fed by a script. The same
// script gives the same screens and the same log on any computer.
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/core.h"
#include "host/headless/gif_movie.h"
#include "host/readout_text.h"
#include "host/script/script.h"
#include "host/script/script_feed.h"

namespace host {

class HeadlessHost : public HostCore {
 public:
  // What a shot command does with the screen; by default it writes the PNG file.
  using ShotTaker = ScriptFeed::ShotTaker;

  // Where the log's lines go, each ended by its line feed; throws std::runtime_error when one
  // cannot be written.
  using LogSink = std::function<void(const std::string& line)>;

  // Reads the script as it runs, one command ahead of the machine.
  HeadlessHost(ScriptReader& script, LogSink log, ShotTaker shoot);
  // The log written to `log`, as korvel-replay writes it to standard output (inline, so that
  // a program that keeps no log, the page's film, has no streams).
  HeadlessHost(ScriptReader& script, std::ostream& log, ShotTaker shoot)
      : HeadlessHost(
            script,
            [&log](const std::string& line) {
              if (!(log << line))
                throw std::runtime_error(std::string("cannot write the log: ") + std::strerror(errno));
            },
            std::move(shoot)) {}

  // A run lasts until the program ends or the script runs out, or `stopping` gives a reason
  // when the host is called (an ending signal noted, say): the run then stops as a failure of
  // the host with that message, with nothing more written.
  using Stopping = std::function<std::optional<std::string>()>;
  void StopWhen(Stopping stopping) { stopping_ = std::move(stopping); }

  // The lines of commands that the run did not reach (ScriptFeed::ReadUnreached).
  using Unreached = ScriptFeed::Unreached;
  Unreached ReadUnreached() { return feed_.ReadUnreached(); }
  std::string UnreachedMessage(const Unreached& unreached) const { return feed_.UnreachedMessage(unreached); }

  // Films the run into `movie` as it goes.
  void Film(GifMovie* movie) { movie_ = movie; }
  const GifMovie* movie() const { return movie_; }
  // Tells `readout` what the screen says as the run goes, on machine time.
  void ReadOut(ReadoutText* readout) { readout_ = readout; }

  // Someone watching the run as it goes, such as a progress line: told the machine time
  // whenever the run calls the host and at least every `every` of machine time, and told
  // before each line of the log. The run goes the same way watched or not.
  struct Watcher {
    std::function<void(pc::Cycles now)> reached;
    std::function<void()> beforeLogLine;
    pc::Cycles every = pc::kForever;
  };
  void Watch(Watcher watcher) { watcher_ = std::move(watcher); }

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

 private:
  void Started(pc::Pc&) override { feed_.Start(); }
  void Ended(pc::Pc& pc) override;
  void LogLine(pc::Cycles now, const std::string& what);

  ScriptFeed feed_;
  LogSink log_;
  GifMovie* movie_ = nullptr;
  ReadoutText* readout_ = nullptr;
  Watcher watcher_;
  Stopping stopping_;
};

// The log's last line for the way the run ended ("ended 0", "running", "error MESSAGE"); a
// run whose host failed has none.
std::string LastLogLine(const pc::RunResult& result);

}  // namespace host
