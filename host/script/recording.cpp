#include "host/script/recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/script/script.h"

namespace host {

namespace {

std::string Hex(uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02x", unsigned(byte));
  return text;
}

std::string Reason() { return std::strerror(errno); }

const char* ButtonName(int button) { return button == 0 ? "left" : "right"; }

std::string LineOf(const Input& input) {
  switch (input.kind) {
    case Input::Kind::KeyDown:
      return "keydown";
    case Input::Kind::Typed:
      return "keyevent " + Hex(input.event.character) + " " + Hex(input.event.scan);
    case Input::Kind::Move:
      return "mouse " + std::to_string(input.x) + " " + std::to_string(input.y);
    case Input::Kind::Button:
      return std::string(input.down ? "press " : "release ") + ButtonName(input.button);
  }
  return "";
}

}  // namespace

Recording::Recording(const std::string& file, const pc::MachineConfig& config)
    : file_(file), config_(config), out_(file) {}

void Recording::Begin() {
  out_.Begin();
  Write("# A run of KORVEL in its window; korvel-replay plays it back exactly.");
  Write("clock " + FormatTimeOfDay(config_.startTimeOfDay));
  if (!config_.mouseInstalled) Write("no-mouse");
}

void Recording::Add(pc::Cycles now, const Input& input) {
  WaitUntil(now);
  Write(LineOf(input));
}

void Recording::MarkShot(pc::Cycles now, const std::string& file) {
  WaitUntil(now);
  // A name that cannot stand in a script (a newline or a control character in the pictures
  // folder's path) would make the recording unplayable, or a command of the rest of it.
  const std::string mark = "# shot " + file;
  Write(IsScriptLine(mark) ? mark : "# A screen shot was taken here; its file's name cannot stand in a script.");
}

void Recording::End(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Stopped:
      // The window closed at a call of the host, which the playback's end makes too.
      WaitUntil(result.endedAt);
      Write("# The window was closed here.");
      break;
    case pc::RunResult::End::Exited:
    case pc::RunResult::End::Failed:
      // The program ended by itself; a script that ran out at that very time would stop it
      // a moment before.
      WaitUntil(result.endedAt + 1);
      Write(result.end == pc::RunResult::End::Exited
                ? "# The program ended here with exit code " + std::to_string(result.code) + "."
                : "# The program stopped here with an error: " + result.message);
      break;
    case pc::RunResult::End::HostFailed:
      break;
  }
}

void Recording::WaitUntil(pc::Cycles at) {
  if (at <= written_) return;
  Write("wait " + std::to_string(at - written_) + "cycles");
  written_ = at;
}

// A line that cannot be written ends the run: a recording that went missing part of the way
// would play back as another run. Each line goes to the file in one write of its own, past
// the stream's buffer; one written in part (a full disk) is cut off again, so that the file
// ends with the last whole line and plays back up to there.
void Recording::Write(const std::string& line) {
  const std::string whole = line + "\n";
  const int fd = ::fileno(out_.stream());
  for (size_t done = 0; done < whole.size();) {
    const ssize_t n = ::write(fd, whole.data() + done, whole.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = std::strerror(n < 0 ? errno : EIO);
      if (done > 0 && ::ftruncate(fd, length_) != 0) why += "; its last line is left cut short: " + Reason();
      throw std::runtime_error("cannot write the recording " + file_ + ": " + why);
    }
    done += size_t(n);
  }
  length_ += off_t(whole.size());
}

}  // namespace host
