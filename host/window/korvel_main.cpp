// korvel: runs KORVEL in a window, in real time.
//
//   korvel [OPTION]...      (korvel --help lists the options)
//
// Exit status: the program's own (0 at its end, or when the window is closed, which SIGHUP,
// SIGINT, SIGQUIT and SIGTERM do too), 1 when it stopped with an error, 2 when no window could
// be opened, the display was lost, the recording cannot be written or the command line is
// wrong. A script played (--play) ends as korvel-replay's run of it.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/korvel.h"
#include "host/command_line.h"
#include "host/files/file_identity.h"
#include "host/files/png_shot.h"
#include "host/files/standard_descriptors.h"
#include "host/geometry.h"
#include "host/printable.h"
#include "host/readout_text.h"
#include "host/script/recording.h"
#include "host/script/script_feed.h"
#include "host/script/script_file.h"
#include "host/window/sdl_host.h"
#include "host/window/settings.h"

namespace {

constexpr int kLargestScale = 16;

// What the command line asks of the window, over what the settings file remembers.
struct WindowChoices {
  std::optional<bool> fullScreen, wholeMultiples;
  std::optional<int> scale;

  void ApplyTo(host::WindowSettings& settings) const {
    if (fullScreen) settings.fullScreen = *fullScreen;
    if (wholeMultiples) settings.wholeMultiples = *wholeMultiples;
    if (scale) settings.width = *scale * host::kPictureSize.width, settings.height = *scale * host::kPictureSize.height;
  }
};

host::TakeArgument Choose(std::optional<bool>& choice, bool value) {
  return [&choice, value](std::string_view) -> host::Problem {
    choice = value;
    return std::nullopt;
  };
}

// An option without an argument that turns `flag` on.
host::TakeArgument TurnOn(bool& flag) {
  return [&flag](std::string_view) -> host::Problem {
    flag = true;
    return std::nullopt;
  };
}

host::Problem TakeScale(std::string_view value, std::optional<int>& scale) {
  int n = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > kLargestScale)
    return "--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" + std::string(value) +
           "'";
  scale = n;
  return std::nullopt;
}

// What the command line asks to be played, and how the playing ends.
struct PlayChoices {
  std::string file;  // none when empty
  bool exitAtEnd = false;
  bool readout = false;  // what the screen says goes to standard output, a line each change
};

// The options of the window and the machine.
std::vector<host::Option> WindowOptions(pc::MachineConfig& config, WindowChoices& choices) {
  static const std::string kScaleHelp = "open the window at N times " + host::SizeText(host::kPictureSize) + " (1 to " +
                                        std::to_string(kLargestScale) + ")";
  return {
      host::NoMouseOption(config),
      {.name = "--fullscreen", .help = "fill the screen", .take = Choose(choices.fullScreen, true)},
      {.name = "--window",
       .help = "show KORVEL in a window, not full screen",
       .take = Choose(choices.fullScreen, false)},
      {.name = "--scale",
       .argument = "N",
       .help = kScaleHelp,
       .take = [&choices](std::string_view value) { return TakeScale(value, choices.scale); }},
      {.name = "--integer-scaling",
       .help = "scale by whole multiples only, with black bars around the picture",
       .take = Choose(choices.wholeMultiples, true)},
      {.name = "--even-scaling",
       .help = "fill the window with pixels of even size (the default)",
       .take = Choose(choices.wholeMultiples, false)},
  };
}

// The options that record the run or play a script in it.
std::vector<host::Option> RunOptions(std::string& recordPath, PlayChoices& play) {
  return {
      host::FileOption("--record", "write the run to FILE as it goes, a script that korvel-replay plays back exactly",
                       recordPath),
      {.name = "--play",
       .argument = "FILE",
       .help = "play the script or recording FILE (- for standard input) at real speed; Space "
               "pauses, + and - play faster and slower, End runs to its end",
       .take = [&play](std::string_view file) -> host::Problem {
         if (file.empty()) return "--play takes a file name, or - for standard input";
         play.file = file;
         return std::nullopt;
       }},
      {.name = "--play-and-exit",
       .help = "end when the script played has run out (or the program has ended), not "
               "holding the last screen until the window is closed",
       .take = TurnOn(play.exitAtEnd)},
      {.name = "--readout",
       .help = "print what the screen says on standard output as it changes, a line each, for "
               "a screen reader or a braille display",
       .take = TurnOn(play.readout)},
  };
}

// The script's name in the window's title: its file's own name.
std::string TitleName(const std::string& path) {
  return path == "-" ? "<stdin>" : std::filesystem::path(path).filename().string();
}

// A line of the readout, on standard output at once: a terminal's screen reader speaks it then.
void PrintReadoutLine(pc::Cycles, const std::string& line) { std::cout << line << '\n' << std::flush; }

// The window's settings for the next run, with those of other versions that the file held;
// when they cannot be written the run ends as it would have, saying so.
void KeepSettings(const std::filesystem::path& file, const host::WindowSettings& settings,
                  const host::ForeignSettings& foreign) {
  try {
    host::SaveSettings(file, settings, foreign);
  } catch (const std::runtime_error& e) {
    std::cerr << "korvel: the settings are not kept: " << host::Printable(e.what()) << "\n";
  }
}

// Ends the recording of a run that cannot go on, saying so when its end cannot be written.
void EndRecording(host::Recording& recording, const pc::RunResult& result) {
  try {
    recording.End(result);
  } catch (const std::runtime_error& e) {
    std::cerr << "korvel: " << host::Printable(e.what()) << "\n";
  }
}

// Runs the program in a window as the command line chose, and returns the exit status.
// Throws std::runtime_error when the run cannot start (no window, a recording or script
// that cannot be used) or its recording or script fails.
int RunInWindow(pc::MachineConfig config, const WindowChoices& choices, const std::string& recordPath,
                const PlayChoices& play) {
  // A recording that cannot be written is refused before the window opens; the file is
  // emptied only once the window is there, so a run that cannot start loses nothing.
  std::optional<host::Recording> recording;
  if (!recordPath.empty()) recording.emplace(recordPath, config);
  // So is a script with a bad line.
  std::optional<host::CheckedScript> script;
  const host::RunInputs inputs{.script = host::IdentityOfScript(play.file),
                               .log = std::nullopt,
                               .errors = host::IdentityOfDescriptor(STDERR_FILENO),
                               .movie = {}};
  if (!play.file.empty())
    script.emplace(play.file, [&inputs](const std::string& file) { return inputs.ShotProblem(file); });
  const std::filesystem::path settingsFile = host::SettingsFile();
  const host::LoadedSettings loaded = host::LoadSettings(settingsFile, std::cerr);
  host::WindowSettings settings = loaded.settings;
  choices.ApplyTo(settings);
  host::SdlHost window;
  window.Open(settings);
  // A settings file that could not be read is left as it is, for the user.
  const auto keepSettings = [&] {
    if (!settingsFile.empty() && loaded.replaceable) KeepSettings(settingsFile, window.settings(), loaded.foreign);
  };
  if (recording) {
    recording->Begin();
    window.WatchInput([&](pc::Cycles now, const host::Input& input) { recording->Add(now, input); });
    window.WatchShots([&](pc::Cycles now, const std::string& file) { recording->MarkShot(now, file); });
  }
  // The run cannot unwind from here (inside Xlib, which ends the process): what a closed
  // window would keep is kept now, the recording ended where the machine stood.
  host::WhenDisplayLost([&](const std::string& display) {
    std::cerr << "korvel: lost the display " << host::Printable(display) << "; the window's settings are kept\n";
    keepSettings();
    if (recording)
      EndRecording(*recording,
                   {.end = pc::RunResult::End::Stopped, .code = 0, .message = {}, .endedAt = window.MachineNow()});
  });
  std::optional<host::ScriptFeed> feed;
  if (script) {
    window.Play(feed.emplace(script->reader(), host::WriteShot), TitleName(play.file), play.exitAtEnd);
    config = script->machine().Over({.mouseInstalled = config.mouseInstalled});
  }
  std::optional<host::ReadoutText> readout;
  if (play.readout) window.ReadOut(&readout.emplace(PrintReadoutLine));
  const pc::RunResult result = window.Run(config, app::KorvelMain);
  if (readout && result.end == pc::RunResult::End::Exited) readout->TellEnd();
  keepSettings();
  host::ReportFailure(std::cerr, "korvel", result);
  if (recording) recording->End(result);
  // A window closed while the script played ends the run as any closed window does.
  if (feed && result.end != pc::RunResult::End::HostFailed && !window.ClosedWhilePlaying()) {
    // Read to the script's end, as korvel-replay does: a shot never reached fails the run.
    const host::ScriptFeed::Unreached unreached = feed->ReadUnreached();
    if (unreached.lines > 0) std::cerr << "korvel: " << host::Printable(feed->UnreachedMessage(unreached)) << "\n";
    return host::ScriptRunStatus(result, unreached);
  }
  return host::ExitStatus(result);
}

}  // namespace

int main(int argc, char** argv) {
  host::ClosedDescriptors closed;
  if (!host::OpenClosedStandardDescriptors(closed)) return 2;
  // The machine's clock starts at the local time of day; a script played starts it where
  // korvel-replay does.
  pc::MachineConfig config{.startTimeOfDay = host::LocalTimeOfDay()};
  WindowChoices choices;
  std::string recordPath;
  PlayChoices play;
  std::vector<host::Option> options = WindowOptions(config, choices);
  for (host::Option& option : RunOptions(recordPath, play)) options.push_back(std::move(option));
  const host::CommandLine commandLine{
      .program = "korvel",
      .summary =
          "Runs KORVEL, the resistor colour-code reader, in a window. Alt+Enter fills the\n"
          "screen and back; Alt+P writes the screen as a PNG file into the pictures folder.\n"
          "The window's size, full screen and scaling are remembered for the next run.",
      .options = std::move(options),
      .epilogue =
          "Exit status: 0 at the program's end or when the window is closed, 1 when the\n"
          "program stopped with an error, 2 when no window could be opened, the recording\n"
          "cannot be written or the command line is wrong; a script played ends as\n"
          "korvel-replay's run of it would.\n"
          "The keys, the settings file and the environment: korvel(1)."};
  if (const auto status = host::ReadCommandLine(commandLine, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  if (!recordPath.empty() && !play.file.empty())
    return host::RefuseCommandLine(commandLine, "--record and --play cannot go together", std::cerr);
  if (play.exitAtEnd && play.file.empty())
    return host::RefuseCommandLine(commandLine, "--play-and-exit goes with --play", std::cerr);
  try {
    return RunInWindow(config, choices, recordPath, play);
  } catch (const std::runtime_error& e) {
    std::cerr << "korvel: " << host::Printable(e.what()) << "\n";
    return 2;
  }
}
