#pragma once
// The command lines of KORVEL's programs: each program describes its options in a table, and
// one reader gives them all the same conventions: --help and -h print the usage on standard
// output, --version the name and version with the copyright and licence, and a bad argument
// one line on standard error with a hint at --help and exit status 2. The usage fits 80
// columns: an option's help is wrapped under itself.
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace host {

// What is wrong with an argument, as a sentence ("--clock takes a time of day as
// HH:MM:SS.CC"), or nothing when it is taken.
using Problem = std::optional<std::string>;

// Takes an option's argument or an operand.
using TakeArgument = std::function<Problem(std::string_view)>;

struct Option {
  std::string_view name = {};       // the long spelling: "--clock"
  std::string_view shortName = {};  // a one-letter spelling ("-c"), or "" for none
  std::string_view argument = {};   // the argument as the usage names it ("HH:MM:SS.CC"), "" for a flag
  std::string_view help = {};       // what the option does, for the usage
  TakeArgument take = {};           // called with "" for a flag
};

struct CommandLine {
  std::string_view program = {};   // "korvel-replay"
  std::string_view operands = {};  // the operands as the usage names them ("SCRIPT"), "" for none
  std::string_view summary = {};   // what the program does: the usage's text under its first line
  std::vector<Option> options = {};
  TakeArgument operand = {};       // takes each operand; empty when the program takes none
  std::string_view epilogue = {};  // the usage's last paragraph (exit statuses, the manual page)
};

// Reads the arguments after the program's name. Returns the exit status when the program is
// to stop at once: 0 after the usage or version on `out`, 2 after a bad argument on `err`;
// returns nothing when the program is to run. Options and operands may come in any order;
// "--name=VALUE" is "--name VALUE", and after "--" everything is an operand.
std::optional<int> ReadCommandLine(const CommandLine& line, std::span<char* const> arguments, std::ostream& out,
                                   std::ostream& err);

// Refuses the command line for a reason found after it was read (an operand missing): the
// same line on `err` as a bad argument gives, and exit status 2.
int RefuseCommandLine(const CommandLine& line, std::string_view problem, std::ostream& err);

// --no-mouse, which every program takes: the machine has no mouse driver.
Option NoMouseOption(pc::MachineConfig& config);

// Why `what` (an option, a command) does not take "-" for standard output as its file.
std::string DashRefused(std::string_view what);

// An option `name` FILE that names a file to write, kept in `file`; an empty name is refused,
// and so is "-" (DashRefused).
Option FileOption(std::string_view name, std::string_view help, std::string& file);

}  // namespace host
