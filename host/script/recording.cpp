#include "host/script/recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

Recording::Recording(const std::string& file, const pc::MachineConfig& config)
    : file_(file), config_(config), out_(file) {}

void Recording::Begin() {
  out_.Begin();
  recorder_.Begin(config_, "in its window");
}

void Recording::Add(pc::Cycles now, const Input& input) { recorder_.Add(now, input); }

void Recording::MarkShot(pc::Cycles now, const std::string& file) { recorder_.MarkShot(now, file); }

void Recording::End(const pc::RunResult& result) { recorder_.End(result); }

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
