// korvel-replay: runs KORVEL headless on machine time, driven by a script.
//
//   korvel-replay [--no-mouse] [--clock HH:MM:SS.CC] SCRIPT
//
// Exit status: 0 when the script ran to its end, or the program ended with every shot
// written; 1 when the program stopped with an error or memory ran out; 2 for a bad command
// line or script (nothing is run), a shot not written, or a log that cannot be written.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/korvel.h"
#include "host/headless/headless_host.h"
#include "host/headless/png_shot.h"
#include "host/headless/script_file.h"

namespace {

constexpr const char* kUsage = "usage: korvel-replay [--no-mouse] [--clock HH:MM:SS.CC] SCRIPT (or - for standard input)";

// Exactly HH:MM:SS.CC, two digits each.
bool ParseClock(const std::string& text, int& hundredths) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  const auto field = [&](size_t at) {
    const char hi = text[at], lo = text[at + 1];
    return hi >= '0' && hi <= '9' && lo >= '0' && lo <= '9' ? (hi - '0') * 10 + (lo - '0') : -1;
  };
  const int h = field(0), m = field(3), s = field(6), c = field(9);
  if (h < 0 || m < 0 || s < 0 || c < 0 || h > 23 || m > 59 || s > 59) return false;
  hundredths = ((h * 60 + m) * 60 + s) * 100 + c;
  return true;
}

int Usage(const std::string& problem) {
  std::cerr << "korvel-replay: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// "1 shot", "2 shots".
std::string Counted(uint64_t n, const std::string& what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// What the run left undone when the program ended before its script: the first line named.
void ReportUnreached(const host::HeadlessHost::Unreached& unreached, const host::ScriptReader& reader) {
  std::cerr << "korvel-replay: "
            << reader.AtLine(unreached.firstLine, "the program had ended before this line; not run from here on: " +
                                                      Counted(unreached.lines, "line") + " of commands, " +
                                                      Counted(unreached.shots, "shot"))
            << "\n";
}

int Fail(const std::string& message) {
  std::cout << std::flush;
  std::cerr << "korvel-replay: " << message << "\n";
  return 2;
}

// Checks the whole script, then runs it, reading it a second time.
int Replay(const pc::MachineConfig& config, const std::string& scriptPath) {
  try {
    host::ScriptFile file(scriptPath);
    std::istream in(&file);
    host::CheckScript(in, file.name());
    file.Rewind();
    host::ScriptReader reader(in, file.name());
    // The log goes out as it is made, so a run of any length holds none of it in memory.
    host::HeadlessHost headless(reader, std::cout, host::WriteShot);
    const pc::RunResult result = headless.Run(config, app::KorvelMain);
    const host::HeadlessHost::Unreached unreached = headless.ReadUnreached();
    const host::ReplayOutcome outcome = host::DescribeEnd(result);
    std::cout << outcome.lastLine << "\n" << std::flush;
    if (!std::cout) throw host::LogError(std::string("cannot write the log: ") + std::strerror(errno));
    if (result.end == pc::RunResult::End::Failed) std::cerr << "korvel-replay: " << result.message << "\n";
    if (unreached.lines > 0) ReportUnreached(unreached, reader);
    return unreached.shots > 0 && outcome.status == 0 ? 2 : outcome.status;
  } catch (const std::runtime_error& e) {  // a bad script, a shot or the log that could not be written
    return Fail(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  pc::MachineConfig config;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-mouse") {
      config.mouseInstalled = false;
    } else if (arg == "--clock") {
      if (i + 1 >= argc || !ParseClock(argv[++i], config.startTimeOfDay))
        return Usage("--clock needs a time of day as HH:MM:SS.CC");
    } else if (!scriptPath.empty() || (arg.size() > 1 && arg[0] == '-')) {
      return Usage("unexpected argument " + arg);
    } else {
      scriptPath = arg;
    }
  }
  if (scriptPath.empty()) return Usage("no script given");

  try {
    return Replay(config, scriptPath);
  } catch (const std::bad_alloc&) {
    std::cerr << "korvel-replay: out of memory\n";
    return 1;
  }
}
