/*
 * Reads a script twice from one source by copying the bytes of the first reading into a temporary
 * file, then reading that copy. Bytes flow from the descriptor through underflow() into the
 * buffer, and into the copy while it is being made. Rewind() ends the first reading and makes the
 * copy the source. CheckedScript runs these steps while it is constructed, so its reader starts on
 * text already checked.
 */
#include "host/script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/files/replace_file.h"

namespace host {

namespace {

std::string Reason() { return std::strerror(errno); }

std::string TemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

// A file that only this process can reach, which nothing names, so that not even a kill can
// leave it behind; where the file system makes no unnamed files, one made with a unique name
// and unlinked at once.
int UnnamedTemporaryFile(const std::string& keeping) {
  const std::string folder = TemporaryFolder();
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (unnamed >= 0) return unnamed;
  std::string path = folder + "/korvel-replay-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file in " + folder + " to keep " + keeping + ": " + Reason());
  ::unlink(path.c_str());
  return fd;
}

}  // namespace

ScriptFile::ScriptFile(const std::string& path) : name_(path == "-" ? "<stdin>" : path) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot read " + path + ": " + Reason());
    ownsFd_ = true;
  }
  // A constructor that throws never gets its destructor run, so the opened script is closed here
  // by hand.
  try {
    spool_ = UnnamedTemporaryFile(name_);
  } catch (...) {
    if (ownsFd_) ::close(fd_);
    throw;
  }
}

ScriptFile::~ScriptFile() {
  if (ownsFd_) ::close(fd_);
  if (spool_ >= 0) ::close(spool_);
}

ScriptFile::int_type ScriptFile::underflow() {
  ssize_t n;
  do n = ::read(fd_, buffer_.data(), buffer_.size());
  while (n < 0 && errno == EINTR);
  if (n < 0) throw std::runtime_error("cannot read " + name_ + ": " + Reason());
  if (n == 0) return traits_type::eof();
  // The copy is written before the bytes are handed out, so a failed write stops the reading.
  if (spool_ >= 0) Spool(buffer_.data(), size_t(n));
  setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
  return traits_type::to_int_type(buffer_[0]);
}

// A write may take only part of the bytes: if 3 of 10 go out, the loop comes round for the other
// 7.
void ScriptFile::Spool(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(spool_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw std::runtime_error("cannot keep " + name_ + " in a temporary file in " + TemporaryFolder() + ": " +
                               Reason());
    bytes += n, size -= size_t(n);
  }
}

// The copy's descriptor moves to fd_ and spool_ becomes -1, so the second reading is not copied
// and the destructor closes it once. Standard input is left open, as it is not owned.
void ScriptFile::Rewind() {
  if (spool_ >= 0) {
    if (ownsFd_) ::close(fd_);
    fd_ = spool_, ownsFd_ = true, spool_ = -1;
  }
  if (::lseek(fd_, 0, SEEK_SET) < 0) throw std::runtime_error("cannot read " + name_ + " again: " + Reason());
  // Empties the get area, so that the next read calls underflow() instead of giving leftover
  // bytes.
  setg(nullptr, nullptr, nullptr);
}

CheckedScript::CheckedScript(const std::string& path) : CheckedScript(path, ReplaceFileProblem) {}

// Members are initialized in the order the class declares them: summary_ must stay after
// checkShot_, file_ and in_, which the check uses.
CheckedScript::CheckedScript(const std::string& path, ShotFileCheck checkShot)
    : checkShot_(std::move(checkShot)),
      file_(path),
      in_(&file_),
      summary_(CheckThenRewind()),
      reader_(in_, file_.name(), checkShot_) {}

ScriptSummary CheckedScript::CheckThenRewind() {
  const ScriptSummary summary = CheckScript(in_, file_.name(), checkShot_);
  file_.Rewind();
  return summary;
}

}  // namespace host
