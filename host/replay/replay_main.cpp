// korvel-replay: runs KORVEL headless on machine time, driven by a script.
//
//   korvel-replay [OPTION]... SCRIPT      (korvel-replay --help lists the options)
//
// Exit status: 0 when the script ran to its end, or the program ended with every shot
// written; 1 when the program stopped with an error or memory ran out; 2 for a bad command
// line or script (nothing is run), a shot or the --gif movie not written, or a log that cannot
// be written; 128+N when signal N (SIGINT, SIGTERM, SIGHUP, SIGPIPE) stopped the run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/korvel.h"
#include "host/command_line.h"
#include "host/files/file_identity.h"
#include "host/files/output_file.h"
#include "host/files/png_shot.h"
#include "host/files/replace_file.h"
#include "host/files/standard_descriptors.h"
#include "host/geometry.h"
#include "host/headless/gif_movie.h"
#include "host/headless/headless_host.h"
#include "host/printable.h"
#include "host/readout_text.h"
#include "host/replay/gif_file.h"
#include "host/replay/interruption.h"
#include "host/replay/progress.h"
#include "host/script/script_file.h"

namespace {

// Memory that cannot be had ends the run at once, wherever it was asked for, with the log
// written so far: no exception, which itself would need memory.
[[noreturn]] void OutOfMemory() {
  std::fflush(stdout);
  constexpr std::string_view kMessage = "korvel-replay: out of memory\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  std::_Exit(1);
}

// Says why the run failed; a run that an ending signal stopped (the log's reader gone, say)
// says nothing, and then ends by that signal, as it would have had the signal not been noted.
int Fail(const std::string& message) {
  if (host::EndingSignal()) return 2;
  std::cout << std::flush;
  std::cerr << "korvel-replay: " << host::Printable(message) << "\n";
  return 2;
}

// The animated GIF of the run, when one is asked for.
struct MovieRequest {
  std::string file;  // none when empty
  int scale = 1;
  bool scaleGiven = false;
};

// A whole number from 1 to host::GifMovie::kMaxScale.
host::Problem TakeScale(std::string_view text, int& scale) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + host::GifMovie::kMaxScale) {
    scale = text[0] - '0';
    return std::nullopt;
  }
  return "--gif-scale takes a whole number from 1 to " + std::to_string(host::GifMovie::kMaxScale) + ", not '" +
         std::string(text) + "'";
}

// The --readout file: what the screen says, a line each change, after its machine time as the
// log writes times. A line that cannot be written ends the run.
class ReadoutFile {
 public:
  explicit ReadoutFile(const std::string& path) : path_(path), file_(path) {}
  void Begin() { file_.Begin(); }
  void Write(pc::Cycles at, const std::string& line) {
    if (std::fprintf(file_.stream(), "%.6f %s\n", pc::CyclesToSeconds(at), line.c_str()) < 0 ||
        std::fflush(file_.stream()) != 0)
      throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
  }

 private:
  std::string path_;
  host::OutputFile file_;
};

// A progress line goes to standard error when a person watches it there.
bool ShowsProgress() { return ::isatty(STDERR_FILENO) == 1; }

// The progress line follows the run, and steps aside for each line of the log, which may
// go to the same terminal.
void WatchWithProgress(host::HeadlessHost& headless, host::Progress& progress) {
  headless.Watch(
      {.reached = [&headless, &progress](
                      pc::Cycles now) { progress.Reached(now, headless.movie(), host::Progress::Clock::now()); },
       .beforeLogLine = [&progress] { progress.Erase(); },
       .every = host::Progress::kAskEvery});
}

// What is wrong with standard input and output for a run, before anything is opened.
std::optional<std::string> StandardProblem(const host::ClosedDescriptors& closed, const std::string& scriptPath) {
  if (closed.output) return "cannot write the log: standard output is closed";
  if (closed.input && scriptPath == "-") return "cannot read <stdin>: standard input is closed";
  return std::nullopt;
}

// Checks the whole script, then runs it, reading it a second time.
// The command line's clock, when it gives one, goes before the script's. An ending signal
// stops the run with its outputs left as they were; the caller then ends by it.
int Replay(pc::MachineConfig config, std::optional<int> clock, const std::string& scriptPath,
           const MovieRequest& movieRequest, const std::string& readoutPath) {
  try {
    const auto start = host::Progress::Clock::now();
    const host::RunInputs inputs{.script = host::IdentityOfScript(scriptPath),
                                 .log = host::IdentityOfDescriptor(STDOUT_FILENO),
                                 .errors = host::IdentityOfDescriptor(STDERR_FILENO),
                                 .movie = movieRequest.file};
    if (inputs.script && inputs.script == inputs.log)
      return Fail("cannot write the log: standard output is the script being read");
    if (!movieRequest.file.empty())
      if (const auto clash = inputs.Clash(movieRequest.file)) return Fail(*clash);
    if (!readoutPath.empty())
      if (const auto clash = inputs.ShotProblem(readoutPath)) return Fail(*clash);
    host::CheckedScript script(scriptPath, [&inputs](const std::string& file) { return inputs.ShotProblem(file); });
    // The log goes out as it is made, so a run of any length holds none of it in memory.
    host::HeadlessHost headless(script.reader(), std::cout, host::WriteShot);
    headless.StopWhen([]() -> std::optional<std::string> {
      if (const int signal = host::EndingSignal()) return "stopped by signal " + std::to_string(signal);
      return std::nullopt;
    });
    host::NoteEndingSignals();
    std::optional<host::GifFile> movieFile;
    std::optional<host::GifMovie> movie;
    if (!movieRequest.file.empty())
      headless.Film(&movie.emplace(movieFile.emplace(movieRequest.file), movieRequest.scale));
    std::optional<ReadoutFile> readoutFile;
    std::optional<host::ReadoutText> readout;
    if (!readoutPath.empty()) {
      readoutFile.emplace(readoutPath).Begin();
      headless.ReadOut(
          &readout.emplace([&readoutFile](pc::Cycles at, const std::string& line) { readoutFile->Write(at, line); }));
    }
    std::optional<host::Progress> progress;
    if (ShowsProgress()) WatchWithProgress(headless, progress.emplace(stderr, script.end(), start));
    const pc::RunResult result = headless.Run(script.machine().Over(config, clock), app::KorvelMain);
    if (progress) progress->Erase();
    if (result.end == pc::RunResult::End::HostFailed) return Fail(result.message);  // a shot, the movie or the log
    if (readout && result.end == pc::RunResult::End::Exited) readout->TellEnd();
    const host::HeadlessHost::Unreached unreached = headless.ReadUnreached();
    std::cout << host::LastLogLine(result) << "\n" << std::flush;
    if (!std::cout) throw std::runtime_error(std::string("cannot write the log: ") + std::strerror(errno));
    host::ReportFailure(std::cerr, "korvel-replay", result);
    if (unreached.lines > 0)
      std::cerr << "korvel-replay: " << host::Printable(headless.UnreachedMessage(unreached)) << "\n";
    return host::ScriptRunStatus(result, unreached);
  } catch (const std::runtime_error& e) {  // a bad script, or a file that could not be written
    return Fail(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  host::ClosedDescriptors closed;
  if (!host::OpenClosedStandardDescriptors(closed)) return 2;
  pc::MachineConfig config;
  std::string scriptPath;
  std::optional<int> clockGiven;
  MovieRequest movie;
  std::string readoutPath;
  const std::string gifScaleHelp = "the GIF is N times " + host::SizeText(host::kPictureSize) + ", N from 1 to " +
                                   std::to_string(host::GifMovie::kMaxScale) + " (default 1)";
  const host::CommandLine commandLine{
      .program = "korvel-replay",
      .operands = "SCRIPT",
      .summary =
          "Runs KORVEL headless on machine time, driven by SCRIPT (a file, or - for\n"
          "standard input); the log of its events goes to standard output.",
      .options = {host::NoMouseOption(config),
                  {.name = "--clock",
                   .argument = "HH:MM:SS.CC",
                   .help = "start the machine's time of day there (default 12:00:00.00)",
                   .take = [&](std::string_view text) -> host::Problem {
                     clockGiven = host::ParseTimeOfDay(std::string(text));
                     if (clockGiven) return std::nullopt;
                     return "--clock takes a time of day as HH:MM:SS.CC, not '" + std::string(text) + "'";
                   }},
                  host::FileOption("--gif", "film the run as an animated GIF in FILE", movie.file),
                  {.name = "--gif-scale",
                   .argument = "N",
                   .help = gifScaleHelp,
                   .take =
                       [&](std::string_view text) {
                         movie.scaleGiven = true;
                         return TakeScale(text, movie.scale);
                       }},
                  host::FileOption("--readout",
                                   "write what the screen says to FILE as it changes, a line each, after its machine "
                                   "time",
                                   readoutPath)},
      .operand = [&](std::string_view path) -> host::Problem {
        if (!scriptPath.empty()) return "one script only, not also '" + std::string(path) + "'";
        scriptPath = path;
        return std::nullopt;
      },
      .epilogue =
          "Exit status: 0 when the script ran to its end, or the program ended with every\n"
          "shot written; 1 when the program stopped with an error or memory ran out; 2 for\n"
          "a bad command line or script (nothing is run), a shot or the --gif movie not\n"
          "written, or a log that cannot be written; 128+N when signal N stopped the run.\n"
          "The script language: korvel-replay(1)."};
  if (const auto status = host::ReadCommandLine(commandLine, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  if (scriptPath.empty()) return host::RefuseCommandLine(commandLine, "no script given", std::cerr);
  if (movie.scaleGiven && movie.file.empty())
    return host::RefuseCommandLine(commandLine, "--gif-scale sets the size of the --gif movie, and no --gif is given",
                                   std::cerr);
  if (const auto problem = StandardProblem(closed, scriptPath)) return Fail(*problem);

  const int status = Replay(config, clockGiven, scriptPath, movie, readoutPath);
  if (const int signal = host::EndingSignal()) {
    std::cout.flush();
    host::EndBySignal(signal);
  }
  return status;
}
