// korvel: runs KORVEL in a window, in real time.
//
//   korvel [OPTION]...      (korvel --help lists the options)
//
// Exit status: the program's own (0 at its end, or when the window is closed), 1 when it
// stopped with an error, 2 when no window could be opened, the recording cannot be written
// or the command line is wrong.
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/korvel.h"
#include "host/command_line.h"
#include "host/headless/recording.h"
#include "host/sdl/sdl_host.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "korvel: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The machine's clock starts at the local time of day.
  pc::MachineConfig config{.startTimeOfDay = host::LocalTimeOfDay()};
  std::string recordPath;
  const host::CommandLine commandLine{
      .program = "korvel",
      .summary = "Runs KORVEL, the resistor colour-code reader, in a window.",
      .options = {host::NoMouseOption(config),
                  host::FileOption("--record", "write the run to FILE as it goes, a script that korvel-replay plays back exactly",
                                   recordPath)},
      .epilogue = "Exit status: 0 at the program's end or when the window is closed, 1 when the program\n"
                  "stopped with an error, 2 when no window could be opened, the recording cannot be written\n"
                  "or the command line is wrong.\n"
                  "The keys and the environment: korvel(1)."};
  if (const auto status = host::ReadCommandLine(commandLine, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  // A recording that cannot be written is refused before the window opens.
  std::optional<host::Recording> recording;
  try {
    if (!recordPath.empty()) recording.emplace(recordPath, config);
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }
  host::SdlHost window;
  std::string error;
  if (!window.Open(error)) return Fail(error);
  if (recording) window.WatchInput([&](pc::Cycles now, const host::Input& input) { recording->Add(now, input); });
  const pc::RunResult result = window.Run(config, app::KorvelMain);
  host::ReportFailure(std::cerr, "korvel", result);
  try {
    if (recording) recording->End(result);
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }
  return host::ExitStatus(result);
}
