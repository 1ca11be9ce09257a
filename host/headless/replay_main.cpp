// korvel-replay: runs KORVEL headless on machine time, driven by a script.
//
//   korvel-replay [--no-mouse] [--clock HH:MM:SS.CC] SCRIPT
//
// Exit status: 0 when the script ran to its end (or the program ended), 2 for a bad script
// or command line, 1 when the program stopped with an error.
#include <fstream>
#include <iostream>
#include <string>

#include "app/korvel.h"
#include "host/headless/headless_host.h"
#include "host/headless/png_shot.h"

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

  host::Script script;
  try {
    if (scriptPath == "-") {
      script = host::ParseScript(std::cin, "<stdin>");
    } else {
      std::ifstream in(scriptPath, std::ios::binary);
      if (!in) return Usage("cannot read " + scriptPath);
      script = host::ParseScript(in, scriptPath);
    }
  } catch (const host::ScriptError& e) {
    std::cerr << "korvel-replay: " << e.what() << "\n";
    return 2;
  }

  // The log goes out as it is made, so a run of any length holds none of it in memory.
  host::HeadlessHost headless(script, std::cout, host::WriteShot);
  pc::RunResult result;
  try {
    result = headless.Run(config, app::KorvelMain);
  } catch (const std::exception& e) {  // a shot that could not be written
    std::cout << std::flush;
    std::cerr << "korvel-replay: " << e.what() << "\n";
    return 2;
  }
  const host::ReplayOutcome outcome = host::DescribeEnd(result);
  std::cout << outcome.lastLine << "\n" << std::flush;
  if (result.end == pc::RunResult::End::Failed) std::cerr << "korvel-replay: " << result.message << "\n";
  return outcome.status;
}
