/*
 * Validates a script in full, replays it on a headless host, and gathers the host's shots and log
 * into one value that tests can query afterwards.
 */
#include "tests/support/replay_run.h"

#include <sstream>

#include "app/korvel.h"
#include "host/headless/headless_host.h"

namespace testing_support {

Frame CopyFrame(const pc::Video& video) {
  return {video.width(), video.height(), video.paletteSize(), video.palette(),
          std::vector<uint8_t>(video.pixels().begin(), video.pixels().end())};
}

ReplayRun RunScript(const std::string& text, pc::MachineConfig config) {
  std::istringstream in(text);
  host::CheckScript(in, "test");
  // The check and the reader share this stream, so it goes back to the first command in between.
  in.seekg(0);
  host::ScriptReader script(in, "test");
  ReplayRun run;
  std::ostringstream log;
  // Shots are keyed by file name, so a repeated name keeps only the last frame.
  host::HeadlessHost headless(
      script, log, [&](const pc::Video& video, const std::string& file) { run.shots[file] = CopyFrame(video); });
  run.result = headless.Run(config, app::KorvelMain);
  run.lastLine = host::LastLogLine(run.result);
  run.log = log.str() + run.lastLine + "\n";
  return run;
}

std::vector<double> EventTimes(const std::string& log, const std::string& event) {
  std::vector<double> times;
  std::istringstream in(log);
  // stod stops at the first character that is not part of the number: "1.5 beep" gives 1.5 for
  // "beep".
  for (std::string line; std::getline(in, line);)
    if (line.ends_with(" " + event)) times.push_back(std::stod(line));
  return times;
}

}  // namespace testing_support
