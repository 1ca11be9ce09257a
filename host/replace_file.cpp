/*
 * Follows a name through its symbolic links to the place the bytes belong, then swaps in new
 * contents by renaming a finished temporary file over it. Both public functions rest on the same
 * examination, so asking beforehand and writing refuse for the same reasons. ReplaceFile examines
 * again, as the disk may have changed since the question was asked.
 */
#include "host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as many as the system follows

std::string CannotWrite(const std::string& file, int error) { return "cannot write " + file + ": " + std::strerror(error); }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

struct Target {
  fs::path path;                       // where the bytes go: the file, or where its links lead
  std::optional<mode_t> permissions;   // those of the regular file there now, if there is one
  std::optional<std::string> problem;  // what is in the way, if anything
};

Target Examine(const std::string& file) {
  Target target{file, std::nullopt, std::nullopt};
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target.path, error))) break;
    // Tested before the link is read, so 40 links are followed and a 41st, or a circle of links,
    // ends as ELOOP.
    if (links == kMaxLinks) return {target.path, std::nullopt, CannotWrite(file, ELOOP)};
    const fs::path to = fs::read_symlink(target.path, error);
    if (error) return {target.path, std::nullopt, CannotWrite(file, error.value())};
    // A relative link counts from the folder that holds the link: /a/b leading to c gives /a/c.
    target.path = to.is_absolute() ? to : target.path.parent_path() / to;
  }
  struct stat about {};
  if (::stat(target.path.c_str(), &about) == 0) {
    if (S_ISREG(about.st_mode)) {
      target.permissions = about.st_mode & 07777;
    } else {
      const std::string what = target.path == fs::path(file) ? file : file + " leads to " + target.path.string() + ", which";
      target.problem = what + " is " + KindOf(about.st_mode) + ", not a file: left as it is";
    }
  } else if (errno != ENOENT) {
    target.problem = CannotWrite(file, errno);
  } else if (std::error_code error; !fs::is_directory(fs::absolute(target.path).parent_path(), error)) {
    // Nothing is there yet, so only the folder matters. A bare name has an empty parent path until
    // it is made absolute.
    target.problem = "no folder " + fs::absolute(target.path).parent_path().string() + " for " + file;
  }
  return target;
}

// The permissions a new file gets from the process's umask, as open() would give it.
mode_t NewFilePermissions() {
  // The mask can be read only by setting it, so it is put back at once; 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes = bytes.subspan(size_t(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReplaceFileProblem(const std::string& file) { return Examine(file).problem; }

void ReplaceFile(const std::string& file, std::span<const unsigned char> bytes) {
  const Target target = Examine(file);
  if (target.problem) throw std::runtime_error(*target.problem);

  const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
  std::string temporary = (folder / ".korvel-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw std::runtime_error(CannotWrite(file, errno));
  // mkstemp creates the file as 0600, hence the fchmod. The sync comes before the rename, so the
  // name never passes to bytes not yet written out.
  const bool written = ::fchmod(fd, target.permissions.value_or(NewFilePermissions())) == 0 && WriteAll(fd, bytes) &&
                       ::fsync(fd) == 0;
  // Kept because close may overwrite errno.
  const int error = errno;
  // close stands first so that the descriptor is released even after a failed write; the rename
  // runs only if everything before it succeeded.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), target.path.c_str()) != 0) {
    const int reason = written ? errno : error;
    ::unlink(temporary.c_str());
    throw std::runtime_error(CannotWrite(file, reason));
  }
}

}  // namespace host
