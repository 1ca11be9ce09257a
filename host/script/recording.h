#pragma once
// A recording of a run: a korvel-replay script of everything the PC received from its host
// (keys going down, key events, mouse moves, presses and releases), each at the exact machine
// time it came, with the waits between them in machine cycles, and the machine it ran on.
// korvel-replay plays it back as the same run: the same screens and beeps at the same machine
// times, and the same end. Each line is written whole as it comes, or else not at all, so a
// run cut short, or a disk that fills, leaves a script that plays back up to its last input.
#include <sys/types.h>

#include <string>

#include "host/core.h"
#include "host/files/output_file.h"
#include "host/script/script_recorder.h"
#include "pc/pc.h"

namespace host {

class Recording {
 public:
  // A recording into `file`, for a machine of `config`, that has not begun: the file is
  // left as it was until Begin(), and a file made for it is taken away again if it never
  // begins. Throws std::runtime_error when the file cannot be written.
  Recording(const std::string& file, const pc::MachineConfig& config);

  // The run starts: the file is emptied and the script's first lines written.
  void Begin();

  // What the PC received at machine time `now`.
  void Add(pc::Cycles now, const Input& input);
  // A screen shot of the window's, at machine time `now`, marked by a comment that becomes a
  // `shot` of the same picture once its "# " is taken away (when the name can stand in a
  // script line at all).
  void MarkShot(pc::Cycles now, const std::string& file);
  // The run ended: the script runs on to where it did.
  void End(const pc::RunResult& result);

 private:
  void Write(const std::string& line);

  std::string file_;
  pc::MachineConfig config_;
  OutputFile out_;
  ScriptRecorder recorder_{[this](const std::string& line) { Write(line); }};
  off_t length_ = 0;  // the file's length: its whole lines
};

}  // namespace host
