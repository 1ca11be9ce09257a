// korvel: runs KORVEL in a window, in real time.
//
//   korvel [OPTION]...      (korvel --help lists the options)
//
// Exit status: the program's own (0 at its end, or when the window is closed), 1 when it
// stopped with an error, 2 when no window could be opened or the command line is wrong.
#include <iostream>
#include <string>

#include "app/korvel.h"
#include "host/command_line.h"
#include "host/sdl/sdl_host.h"

int main(int argc, char** argv) {
  // The machine's clock starts at the local time of day.
  pc::MachineConfig config{.startTimeOfDay = host::LocalTimeOfDay()};
  const host::CommandLine commandLine{
      .program = "korvel",
      .summary = "Runs KORVEL, the resistor colour-code reader, in a window.",
      .options = {host::NoMouseOption(config)},
      .epilogue = "Exit status: 0 at the program's end or when the window is closed, 1 when the program\n"
                  "stopped with an error, 2 when no window could be opened or the command line is wrong.\n"
                  "The keys and the environment: korvel(1)."};
  if (const auto status = host::ReadCommandLine(commandLine, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  host::SdlHost window;
  std::string error;
  if (!window.Open(error)) {
    std::cerr << "korvel: " << error << "\n";
    return 2;
  }
  const pc::RunResult result = window.Run(config, app::KorvelMain);
  host::ReportFailure(std::cerr, "korvel", result);
  return host::ExitStatus(result);
}
