#include "host/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "host/printable.h"

namespace host {

namespace {

constexpr std::string_view kVersion = KORVEL_VERSION;
constexpr size_t kUsageWidth = 80;  // the columns of a terminal that the usage fits

// What --version prints under the name and version: the copyright and the licence.
constexpr std::string_view kCopyright =
    "Copyright (C) 2026 KORVEL developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

const Option kHelp{.name = "--help", .shortName = "-h", .help = "print this usage and exit"};
const Option kVersionOption{.name = "--version", .help = "print the program's name, version and licence and exit"};

// The options as the usage lists them: the program's own, then --help and --version.
std::vector<const Option*> ListedOptions(const CommandLine& line) {
  // These pointers lead into `line.options`, so the line must outlive the list and its options
  // must not be added to or removed meanwhile. The program's options come first, so one of them
  // spelled like a built-in option is the one found.
  std::vector<const Option*> listed;
  for (const Option& option : line.options) listed.push_back(&option);
  listed.push_back(&kHelp);
  listed.push_back(&kVersionOption);
  return listed;
}

// "-h, --help" or "--clock HH:MM:SS.CC": how an option is written in the usage's list.
std::string Spelling(const Option& option) {
  std::string spelling = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
  spelling += option.name;
  if (!option.argument.empty()) spelling += " " + std::string(option.argument);
  return spelling;
}

// `text` in lines of at most `width` characters, broken at spaces, each line after the first
// indented by `indent` spaces; a word longer than a line stands alone on its line.
std::string Wrapped(std::string_view text, size_t indent, size_t width) {
  std::string wrapped;
  size_t column = indent;
  bool lineEmpty = true;
  for (size_t start = 0; start < text.size();) {
    // The last word has no space after it: find gives npos, which min cuts to the text's size, and
    // `start` then passes the end and stops the loop.
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    // Runs of spaces give empty words, so they shrink to a single space or to a line break.
    if (word.empty()) continue;
    // The 1 is the space before the word. At width 80 and column 75, a word of 4 ends exactly at
    // 80 and stays, while one of 5 moves to the next line.
    if (!lineEmpty && column + 1 + word.size() > width) {
      wrapped += "\n" + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      wrapped += ' ';
      ++column;
    }
    wrapped += word;
    column += word.size();
    lineEmpty = false;
  }
  return wrapped;
}

const Option* FindOption(const std::vector<const Option*>& options, std::string_view spelling) {
  const auto found = std::find_if(options.begin(), options.end(), [&](const Option* option) {
    return spelling == option->name || (!option->shortName.empty() && spelling == option->shortName);
  });
  return found == options.end() ? nullptr : *found;
}

// The text that --help prints. The summary and epilogue are printed as they are written, in
// lines of at most 80 characters.
std::string Usage(const CommandLine& line) {
  std::string usage = "usage: " + std::string(line.program) + " [OPTION]...";
  if (!line.operands.empty()) usage += " " + std::string(line.operands);
  usage += "\n" + std::string(line.summary) + "\n\nOptions:\n";
  const std::vector<const Option*> listed = ListedOptions(line);
  size_t width = 0;
  for (const Option* option : listed) width = std::max(width, Spelling(*option).size());
  // Two spaces before the spelling and at least two after the longest. If that is "--no-mouse"
  // with 10 characters, help starts at column 14 and "--version" is padded with 3 spaces.
  const size_t helpColumn = 2 + width + 2;
  for (const Option* option : listed) {
    const std::string spelling = Spelling(*option);
    usage += "  " + spelling + std::string(helpColumn - 2 - spelling.size(), ' ') +
             Wrapped(option->help, helpColumn, kUsageWidth) + "\n";
  }
  if (!line.epilogue.empty()) usage += "\n" + std::string(line.epilogue) + "\n";
  return usage;
}

// Prints what --help or --version asks for: exit status 0, or 2 with the system's reason when
// it cannot be written (a full disk, a closed pipe), which is not taken for done.
int PrintAndStop(const CommandLine& line, const std::string& text, std::string_view what, std::ostream& out,
                 std::ostream& err) {
  errno = 0;
  out << text << std::flush;
  if (out) return 0;
  const int reason = errno ? errno : EIO;
  err << line.program << ": cannot write " << what << ": " << std::strerror(reason) << "\n";
  return 2;
}

}  // namespace

int RefuseCommandLine(const CommandLine& line, std::string_view problem, std::ostream& err) {
  err << line.program << ": " << Printable(problem) << " (try '" << line.program << " --help')\n";
  return 2;
}

std::optional<int> ReadCommandLine(const CommandLine& line, std::span<char* const> arguments, std::ostream& out,
                                   std::ostream& err) {
  const std::vector<const Option*> options = ListedOptions(line);
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool isOperand = optionsEnded || argument == "-" || !argument.starts_with('-');
    if (!isOperand && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (isOperand) {
      if (!line.operand) return RefuseCommandLine(line, "unexpected argument '" + std::string(argument) + "'", err);
      if (const Problem problem = line.operand(argument)) return RefuseCommandLine(line, *problem, err);
      continue;
    }

    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
    const std::string_view spelling = argument.substr(0, equals);
    const Option* option = FindOption(options, spelling);
    if (!option) return RefuseCommandLine(line, "unknown option '" + std::string(spelling) + "'", err);
    std::string_view value;
    if (option->argument.empty()) {
      if (equals != std::string_view::npos)
        return RefuseCommandLine(line, std::string(option->name) + " takes no argument", err);
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return RefuseCommandLine(line, std::string(option->name) + " needs " + std::string(option->argument), err);
    }

    if (option == &kHelp) return PrintAndStop(line, Usage(line), "the usage", out, err);
    if (option == &kVersionOption)
      return PrintAndStop(
          line, std::string(line.program) + " (KORVEL) " + std::string(kVersion) + "\n" + std::string(kCopyright),
          "the version", out, err);
    if (const Problem problem = option->take(value)) return RefuseCommandLine(line, *problem, err);
  }
  return std::nullopt;
}

Option NoMouseOption(pc::MachineConfig& config) {
  // The callback keeps a reference, so `config` must live until the command line has been read.
  return {.name = "--no-mouse",
          .help = "run on a machine without a mouse driver",
          .take = [&config](std::string_view) -> Problem {
            config.mouseInstalled = false;
            return std::nullopt;
          }};
}

std::string DashRefused(std::string_view what) {
  return std::string(what) +
         " writes a file, and standard output is not one: '-' is refused (./- names a file called -)";
}

Option FileOption(std::string_view name, std::string_view help, std::string& file) {
  return {.name = name, .argument = "FILE", .help = help, .take = [name, &file](std::string_view text) -> Problem {
            // The text is stored before it is checked, so `file` holds it even after a refusal.
            // Both `file` and the characters behind `name` must outlive the option.
            file = text;
            if (text.empty()) return std::string(name) + " takes a file name";
            if (text == "-") return DashRefused(name);
            return std::nullopt;
          }};
}

}  // namespace host
