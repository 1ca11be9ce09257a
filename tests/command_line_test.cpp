// The command-line conventions that every program shares: the usage and version on standard
// output with status 0, a bad argument as one line on standard error with status 2.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

// A program with a flag, an option with an argument and at most one operand, and what it took.
struct Taken {
  bool quiet = false;
  // An empty file stands for no operand taken yet; the operand handler tests this to refuse a
  // second one.
  std::string level, file;
};

// The handlers hold a reference to taken, so it must outlive the returned CommandLine. What they
// return decides the outcome: nullopt accepts the argument, a text becomes the problem reported on
// standard error.
host::CommandLine SampleCommandLine(Taken& taken) {
  return {
      .program = "sample",
      .operands = "FILE",
      .summary = "Samples FILE.",
      .options = {{.name = "--quiet",
                   .help = "say nothing",
                   .take = [&](std::string_view) -> host::Problem {
                     taken.quiet = true;
                     return std::nullopt;
                   }},
                  {.name = "--level",
                   .shortName = "-l",
                   .argument = "N",
                   .help = "sample at level N, from 0 for the coarsest to 9 for the finest, which takes longest of all",
                   .take = [&](std::string_view n) -> host::Problem {
                     // The test for empty is needed on its own: in an empty text find_first_not_of
                     // finds nothing and gives npos, so "--level=" would otherwise pass as a
                     // number.
                     if (n.empty() || n.find_first_not_of("0123456789") != n.npos)
                       return "--level takes a whole number, not '" + std::string(n) + "'";
                     // The assignment copies the characters, so level stays valid after the
                     // argument strings are gone.
                     taken.level = n;
                     return std::nullopt;
                   }}},
      .operand = [&](std::string_view file) -> host::Problem {
        if (!taken.file.empty()) return "one file only";
        taken.file = file;
        return std::nullopt;
      },
      .epilogue = "Exit status: 0, or 2."};
}

// The sample lists neither --help nor --version, yet both are expected after its own options. Help
// texts start after 17 characters: two spaces, the 13 of the longest form "-l, --level N", two
// more spaces. The first --level line is 17 + 63 = 80 characters, exactly the limit, so "which"
// has to wrap.
const char* const kSampleUsage =
    "usage: sample [OPTION]... FILE\n"
    "Samples FILE.\n"
    "\n"
    "Options:\n"
    "  --quiet        say nothing\n"
    "  -l, --level N  sample at level N, from 0 for the coarsest to 9 for the finest,\n"
    "                 which takes longest of all\n"  // within 80 columns
    "  -h, --help     print this usage and exit\n"
    "  --version      print the program's name, version and licence and exit\n"
    "\n"
    "Exit status: 0, or 2.\n";

// What --version prints under the first line, as GNU programs do.
const std::string kLicence =
    "Copyright (C) 2026 KORVEL developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// A status of nullopt means that the program should go on; a number is the exit status to stop
// with.
struct Reading {
  std::optional<int> status;
  std::string out, err;
  Taken taken;
};

// Taken by value because argv needs pointers to writable characters, which the local strings
// provide until the call returns. No program name leads argv; the messages get theirs from the
// CommandLine.
Reading Read(std::vector<std::string> arguments) {
  Reading reading;
  std::vector<char*> argv;
  // By reference, since pointers into a loop copy would dangle after each turn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::ostringstream out, err;
  reading.status = host::ReadCommandLine(SampleCommandLine(reading.taken), argv, out, err);
  reading.out = out.str();
  reading.err = err.str();
  return reading;
}

// The empty case shows that a missing operand is no error at this level; a program that needs one
// reports it itself. A lone "-" counts as an operand, and after "--" even "--quiet" does.
TEST(CommandLine, TakesOptionsAndOperandsInAnyOrder) {
  struct Case {
    std::vector<std::string> arguments;
    bool quiet;
    std::string level, file;
  };
  const Case cases[] = {
      {{}, false, "", ""},
      {{"--quiet", "a.txt"}, true, "", "a.txt"},
      {{"a.txt", "--level", "3"}, false, "3", "a.txt"},
      {{"--level=12", "--quiet"}, true, "12", ""},
      {{"-l", "7"}, false, "7", ""},
      {{"-"}, false, "", "-"},
      {{"--", "--quiet"}, false, "", "--quiet"},
  };
  for (const Case& c : cases) {
    const Reading r = Read(c.arguments);
    EXPECT_EQ(r.status, std::nullopt) << r.err;
    EXPECT_EQ(r.taken.quiet, c.quiet);
    EXPECT_EQ(r.taken.level, c.level);
    EXPECT_EQ(r.taken.file, c.file);
    EXPECT_EQ(r.out + r.err, "");
  }
}

// Status 0 differs from nullopt here: the command line was fine, but the program must not go on.
TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndStop) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"--help"}, kSampleUsage},
      {{"-h"}, kSampleUsage},
      {{"--quiet", "a.txt", "--help", "--frob"}, kSampleUsage},  // what follows is not read
      {{"--version"}, "sample (KORVEL) 1.5\n" + kLicence},
  };
  for (const Case& c : cases) {
    const Reading r = Read(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments[0];
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// Arguments are read from left to right and the first problem ends the reading, so "--frob --help"
// prints no usage. An option with an argument takes whatever comes next, even "--". "--level" at
// the end fails before its handler runs, while "--level=" hands it an empty text.
TEST(CommandLine, ABadArgumentIsOneLineOnStandardError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"-x", "a.txt"}, "unknown option '-x'"},
      {{"--frob", "--help"}, "unknown option '--frob'"},
      {{"--level"}, "--level needs N"},
      {{"--level", "x"}, "--level takes a whole number, not 'x'"},
      {{"--level="}, "--level takes a whole number, not ''"},
      {{"--level", "--", "a.txt"}, "--level takes a whole number, not '--'"},
      {{"--quiet=yes"}, "--quiet takes no argument"},
      {{"--help=all"}, "--help takes no argument"},
      {{"a.txt", "b.txt"}, "one file only"},
  };
  for (const Case& c : cases) {
    const Reading r = Read(c.arguments);
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "sample: " + c.problem + " (try 'sample --help')\n");
  }
}

// The programs themselves, as a user starts them: no display, so that a window system probed
// before the command line is read would show on standard error.
using CommandLinePrograms = testing_support::TempFolderTest;

TEST_F(CommandLinePrograms, TheProgramsFollowTheConventions) {
  struct Program {
    std::string name, path;
  };
  std::vector<Program> programs = {{"korvel-replay", KORVEL_REPLAY}};
#ifdef KORVEL_WINDOW
  programs.push_back({"korvel", KORVEL_WINDOW});
#endif
  const std::string errFile = (dir_ / "stderr.txt").string();
  for (const Program& program : programs) {
    // The path is quoted for the shell, so it may hold spaces but no single quote. The arguments
    // stay unquoted, which lets a caller add a redirection.
    const auto run = [&](const std::string& arguments) {
      return testing_support::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY '" + program.path + "' " + arguments,
                                         errFile);
    };
    for (const char* help : {"--help", "-h"}) {
      const auto r = run(help);
      EXPECT_EQ(r.status, 0) << program.name << " " << help;
      EXPECT_TRUE(r.out.starts_with("usage: " + program.name + " [OPTION]...")) << r.out;
      // The line break and two spaces tie the match to the start of an option's line, so a mention
      // within a help text doesn't count.
      EXPECT_NE(r.out.find("\n  --no-mouse "), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << program.name << ": a line of the usage is wider than a terminal: " << line;
    }
    const auto version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, program.name + " (KORVEL) 1.5\n" + kLicence);
    EXPECT_EQ(version.err, "");

    // What cannot be written is not taken for done: a full disk, say.
    for (const auto& [option, what] : {std::pair{"--help", "the usage"}, std::pair{"--version", "the version"}}) {
      // Every write to /dev/full fails with ENOSPC, whose system message ends the expected line.
      const auto full = run(std::string(option) + " > /dev/full");
      EXPECT_EQ(full.status, 2) << program.name << " " << option;
      EXPECT_EQ(full.err, program.name + ": cannot write " + what + ": No space left on device\n");
    }

    const auto bad = run("--bogus");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, program.name + ": unknown option '--bogus' (try '" + program.name + " --help')\n");
  }
  // The adjacent literals join at compile time, so KORVEL_REPLAY must be a string literal. A valid
  // option without an operand gets past the option checks and reaches the complaint about the
  // script.
  const auto noScript = testing_support::RunProgram("'" KORVEL_REPLAY "' --no-mouse", errFile);
  EXPECT_EQ(noScript.status, 2);
  EXPECT_EQ(noScript.err, "korvel-replay: no script given (try 'korvel-replay --help')\n");
}

}  // namespace
