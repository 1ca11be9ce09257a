#pragma once
// Runs the whole program in-process on a korvel-replay script and keeps its shots in memory.
#include <map>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace testing_support {

// A copy of the screen as a shot saw it.
struct Frame {
  int width = 0, height = 0;
  int paletteSize = 0;
  pc::Palette palette{};
  std::vector<uint8_t> pixels;
  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  bool operator==(const Frame&) const = default;
};

Frame CopyFrame(const pc::Video& video);

struct ReplayRun {
  std::string log;       // the log as korvel-replay prints it, last line included
  std::string lastLine;  // "ended 0", "running" or "error MESSAGE"
  pc::RunResult result;
  std::map<std::string, Frame> shots;  // by the file name of each shot command
  const Frame& shot(const std::string& name) const { return shots.at(name); }
};

// Runs the program on `script` (the text of a korvel-replay script).
ReplayRun RunScript(const std::string& script, pc::MachineConfig config = {});

// The machine times of the log lines that end with " " + `event` ("beep", "mode 03h text 80x25").
std::vector<double> EventTimes(const std::string& log, const std::string& event);

}  // namespace testing_support
