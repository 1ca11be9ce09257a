#pragma once
// The script of korvel-replay is read twice: once to check every line before anything runs,
// once to run it. The check keeps what it reads in an unnamed temporary file, and the run
// reads that copy: the run has exactly the text that was checked, though the script's file
// change meanwhile, and input that cannot be read twice (a pipe, a terminal) is read once.
// Neither reading holds more than a buffer of it in memory.
#include <array>
#include <istream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "host/script/script.h"

namespace host {

class ScriptFile : public std::streambuf {
 public:
  // Opens `path`, or standard input for "-". Throws std::runtime_error when it cannot.
  explicit ScriptFile(const std::string& path);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // The script's name in messages: its path, or <stdin>.
  const std::string& name() const { return name_; }

  // Goes back to the first byte of the copy the first reading kept, for the second reading.
  // Throws std::runtime_error.
  void Rewind();

 protected:
  int_type underflow() override;

 private:
  void Spool(const char* bytes, size_t size);

  std::string name_;
  int fd_ = -1;
  bool ownsFd_ = false;
  int spool_ = -1;  // the temporary copy of what the first reading read, while it is made
  std::array<char, 1 << 16> buffer_{};
};

// A script file checked whole before anything runs (a bad line, or a shot's file that cannot
// be written, is refused with the line named), then read again, from its first line, as it
// runs. Throws std::runtime_error or ScriptError.
class CheckedScript {
 public:
  // Each shot's file is checked by ReplaceFileProblem, or by `checkShot`.
  explicit CheckedScript(const std::string& path);
  CheckedScript(const std::string& path, ShotFileCheck checkShot);

  // The machine the script asks for, and the machine time at which it ends.
  const ScriptMachine& machine() const { return summary_.machine; }
  pc::Cycles end() const { return summary_.end; }
  ScriptReader& reader() { return reader_; }

 private:
  ScriptSummary CheckThenRewind();

  ShotFileCheck checkShot_;
  ScriptFile file_;
  std::istream in_;
  ScriptSummary summary_;
  ScriptReader reader_;
};

}  // namespace host
