#pragma once
// The scripts of korvel-replay: one command a line, with machine times.
//
//   wait DURATION        run the program for that long (250ms, 1.5s, or 4773cycles of the
//                        machine clock's 1193182 a second)
//   key NAME             press and release a key (q, Q, ;, Enter, F1, Alt+x, Ctrl+Left ...)
//   keydown              a key goes down that gives no event of its own
//   keyevent CC SS       an event enters the keyboard buffer: character and scan code in hex
//   mouse X Y            move the mouse to (X, Y) in the current mode's pixels
//   press|release|click left|right
//   shot FILE            write the screen as an indexed PNG
//
// and, before the first wait or command, the machine the script runs on:
//
//   clock HH:MM:SS.CC    the time of day it starts at
//   no-mouse             it has no mouse driver
//
// Blank lines and lines starting with # are ignored; a UTF-8 byte order mark before the first
// line is skipped. Commands between two waits happen at the same machine instant, in script
// order.
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cycles.h"
#include "pc/keyboard.h"
#include "pc/pc.h"

namespace host {

struct ScriptCommand {
  enum class Kind { Key, Move, Press, Release, Shot };
  Kind kind = Kind::Key;
  pc::Cycles at = 0;
  uint64_t line = 0;
  int keyDowns = 0;                   // Key: the keys that go down, modifiers included
  std::optional<pc::KeyEvent> event;  // Key: what the last of them gives
  int x = 0, y = 0;                   // Move
  int button = 0;                     // Press, Release: 0 left, 1 right
  std::string file;                   // Shot
};

// The machine that a script asks for.
struct ScriptMachine {
  std::optional<int> startTimeOfDay;  // hundredths of a second since midnight
  bool noMouse = false;

  // `config` as the script asks for it; a clock given on a command line goes before the
  // script's.
  pc::MachineConfig Over(pc::MachineConfig config, std::optional<int> clock = std::nullopt) const {
    if (const std::optional<int> start = clock ? clock : startTimeOfDay) config.startTimeOfDay = *start;
    if (noMouse) config.mouseInstalled = false;
    return config;
  }
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Says what is wrong with a shot's file (a folder, a device), or nothing when it can be
// written. Where no shot is written to a file (the web page), there is nothing to check.
using ShotFileCheck = std::function<std::optional<std::string>(const std::string& file)>;

// Reads a script one command at a time. It holds only the line it is on, and refuses a line
// as soon as it passes the length limit, so a script of any length, or a line without end,
// reads in the same small memory.
class ScriptReader {
 public:
  // `name` is the script's name in messages; `checkShot`, if given, refuses a shot line whose
  // file cannot be written.
  ScriptReader(std::istream& in, std::string name, ShotFileCheck checkShot = nullptr);
  // Reads a script held whole in memory, which must outlive the reader.
  ScriptReader(std::string_view text, std::string name, ShotFileCheck checkShot = nullptr);

  // The next command in script order, or nothing once the script has ended. A bad line
  // throws ScriptError naming it.
  std::optional<ScriptCommand> Next();

  // The machine time that the waits read so far add up to; at the end, the script's end.
  pc::Cycles now() const { return now_; }
  // The machine asked for by the lines read so far.
  const ScriptMachine& machine() const { return machine_; }
  // The bytes read so far of a script in memory.
  size_t textRead() const { return textAt_; }

  // "NAME:LINE: " followed by `what`, for a message about a line of the script.
  std::string AtLine(uint64_t line, const std::string& what) const;

 private:
  bool ReadLine();
  std::optional<ScriptCommand> ParseLine();
  void SetMachine(const std::vector<std::string>& w);
  void Wait(const std::vector<std::string>& w);
  ScriptCommand InputCommand(const std::vector<std::string>& w, const std::string& line);
  ScriptError Fail(const std::string& what) const { return ScriptError(AtLine(lineNumber_, what)); }

  int NextByte();

  std::streambuf* in_ = nullptr;  // the script's stream, or else
  std::string_view text_;         // the script in memory
  size_t textAt_ = 0;
  std::string name_;
  ShotFileCheck checkShot_;
  std::string line_;
  uint64_t lineNumber_ = 0;
  pc::Cycles now_ = 0;
  bool atEnd_ = false;
  bool started_ = false;  // a wait or a command has been read: the machine is set
  ScriptMachine machine_;
  std::optional<ScriptCommand> release_;  // the second half of a click
};

// Reads the whole script once, so that a bad line is refused before anything runs, and
// returns the machine time at which it ends and the machine it asks for.
struct ScriptSummary {
  pc::Cycles end = 0;
  ScriptMachine machine;
};
ScriptSummary CheckScript(std::istream& in, const std::string& name, ShotFileCheck checkShot = nullptr);
ScriptSummary CheckScript(std::string_view text, const std::string& name, ShotFileCheck checkShot = nullptr);

// A time of day as exactly HH:MM:SS.CC, two digits a field, in hundredths since midnight.
std::optional<int> ParseTimeOfDay(const std::string& text);
std::string FormatTimeOfDay(int hundredths);

// Whether `line` may stand as a line of a script: printable UTF-8 text and tabs, no longer
// than a script line may be.
bool IsScriptLine(const std::string& line);

}  // namespace host
