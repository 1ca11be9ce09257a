#pragma once
// The scripts of korvel-replay: one command a line, with machine times.
//
//   wait DURATION        run the program for that long (250ms, 1.5s)
//   key NAME             press and release a key (q, Q, ;, Enter, F1, Alt+x, Ctrl+Left ...)
//   mouse X Y            move the mouse to (X, Y) in the current mode's pixels
//   press|release|click left|right
//   shot FILE            write the screen as an indexed PNG
//
// Blank lines and lines starting with # are ignored. Commands between two waits happen at
// the same machine instant, in script order.
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"

namespace host {

struct ScriptCommand {
  enum class Kind { Key, Move, Press, Release, Shot };
  Kind kind = Kind::Key;
  pc::Cycles at = 0;
  int line = 0;
  int keyDowns = 0;                  // Key: the keys that go down, modifiers included
  std::optional<pc::KeyEvent> event;  // Key: what the last of them gives
  int x = 0, y = 0;                   // Move
  int button = 0;                     // Press, Release: 0 left, 1 right
  std::string file;                   // Shot
};

struct Script {
  std::vector<ScriptCommand> commands;
  pc::Cycles end = 0;  // the machine time at which the script has run out
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole script; a bad line throws ScriptError naming the line and what is wrong.
Script ParseScript(std::istream& in, const std::string& name);

// A key NAME of the script as the keys that go down and the event they give.
std::optional<ScriptCommand> ParseKeyName(const std::string& name);

// A DURATION of the script in machine cycles.
std::optional<pc::Cycles> ParseDuration(const std::string& text);

}  // namespace host
