#include "host/files/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as many as the system follows

std::string CannotWrite(const std::string& file, int error) {
  return "cannot write " + file + ": " + std::strerror(error);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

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
    if (links == kMaxLinks) return {target.path, std::nullopt, CannotWrite(file, ELOOP)};
    const fs::path to = fs::read_symlink(target.path, error);
    if (error) return {target.path, std::nullopt, CannotWrite(file, error.value())};
    target.path = to.is_absolute() ? to : target.path.parent_path() / to;
  }
  struct stat about {};
  if (::stat(target.path.c_str(), &about) == 0) {
    if (S_ISREG(about.st_mode)) {
      target.permissions = about.st_mode & 07777;
    } else {
      const std::string what =
          target.path == fs::path(file) ? file : file + " leads to " + target.path.string() + ", which";
      target.problem = what + " is " + KindOf(about.st_mode) + ", not a file: left as it is";
    }
  } else if (errno == ENOENT && ::stat(file.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) {
    // A link that only the system can follow (/dev/stdout, through /proc/self/fd/1 to a
    // "pipe:[...]" or a terminal) leads to no name, but to something that is not a file.
    target.problem = file + " is " + KindOf(about.st_mode) + ", not a file: left as it is";
  } else if (errno != ENOENT || ::stat(FolderOf(target.path).c_str(), &about) != 0) {
    target.problem = CannotWrite(file, errno);  // a missing folder, or no right to look
  }
  return target;
}

// A replacement's new file is named this, followed by mkstemp's six characters: a name that no
// user picks, as the clean-up removes what has it.
constexpr std::string_view kTemporaryPrefix = ".korvel-replacing-";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsReplacementName(const std::string& name) {
  return name.size() == kTemporaryPrefix.size() + 6 && name.starts_with(kTemporaryPrefix) &&
         name.find_first_not_of(kLetters, kTemporaryPrefix.size()) == std::string::npos;
}

// The writer of a new file holds an exclusive lock on it until it is done with it, which ends
// with the writer however it ends: a file whose lock can be had has no live writer.
void HoldAsWriter(int fd) { ::flock(fd, LOCK_EX | LOCK_NB); }

bool HasLiveWriter(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;  // not ours to judge
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// The name by which the system reaches a descriptor's file, which may have no other.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new file in `folder` that has no name, so that nothing is left of it if the program is
// killed before it is whole; -1 where the file system makes no such files, or the system
// could not give it a name later (no /proc).
int UnnamedFile(const fs::path& folder, mode_t permissions) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
  if (fd < 0) return -1;
  if (::access(DescriptorPath(fd).c_str(), F_OK) == 0) return fd;
  ::close(fd);
  return -1;
}

// A new file in `folder`, unnamed where the file system makes such files, else under a
// replacement's name (`temporary`), held by its writer either way; `fd` -1 with errno set
// where neither can be made.
struct NewFile {
  int fd = -1;
  std::string temporary;
};
NewFile OpenNewFile(const fs::path& folder, mode_t permissions) {
  NewFile file{UnnamedFile(folder, permissions), {}};
  if (file.fd < 0) {
    file.temporary = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    file.fd = ::mkostemp(file.temporary.data(), O_CLOEXEC);
    if (file.fd < 0) return file;
  }
  HoldAsWriter(file.fd);
  return file;
}

// Gives the unnamed file open on `fd` the name `path`; fails with EEXIST where something
// has it.
bool LinkUnnamedFile(int fd, const std::string& path) {
  return ::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the unnamed file open on `fd` a replacement's name in `folder`, as mkstemp would have
// made it. Returns the name, or empty with errno set.
std::string NameUnnamedFile(int fd, const fs::path& folder) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
    const std::string path = (folder / name).string();
    if (LinkUnnamedFile(fd, path)) return path;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

std::optional<std::string> ReplaceFileProblem(const std::string& file) { return Examine(file).problem; }

fs::path ReplacedPath(const std::string& file) { return Examine(file).path; }

mode_t NewFilePermissions() {
  // Read once, and from /proc where it can be: setting the umask to read it back would, for
  // that moment, give a file that another thread makes the wrong permissions.
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("Umask:")) return mode_t(std::stoul(line.substr(6), nullptr, 8));
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
  }();
  return 0666 & ~mask;
}

ReplacementFile::ReplacementFile(const std::string& file) : file_(file) {
  const Target target = Examine(file);
  if (target.problem) throw std::runtime_error(*target.problem);
  target_ = target.path.string();
  folder_ = FolderOf(target.path);
  const mode_t permissions = target.permissions ? *target.permissions : NewFilePermissions();
  NewFile made = OpenNewFile(folder_, permissions);
  if (made.fd < 0) throw std::runtime_error(CannotWrite(file, errno));
  const int fd = made.fd;
  temporary_ = std::move(made.temporary);
  if (::fchmod(fd, permissions) != 0 || !(stream_ = ::fdopen(fd, "wb"))) {
    const int error = errno;
    ::close(fd);
    RemoveNamed();
    throw std::runtime_error(CannotWrite(file, error));
  }
}

ReplacementFile::~ReplacementFile() {
  if (!stream_) return;
  std::fclose(stream_);
  RemoveNamed();
}

void ReplacementFile::RemoveNamed() const {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacementFile::Commit() {
  errno = 0;
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(::fileno(stream_)) == 0;
  // A whole unnamed file is named beside its target, to be renamed into its place.
  if (written && temporary_.empty()) written = !(temporary_ = NameUnnamedFile(::fileno(stream_), folder_)).empty();
  const int error = errno ? errno : EIO;
  const bool closed = std::fclose(stream_) == 0;
  const int closeError = errno;
  stream_ = nullptr;
  // A long write (a movie) leaves time for something else to take the target's place.
  if (const auto problem = Examine(file_).problem) {
    RemoveNamed();
    throw std::runtime_error(*problem);
  }
  if (!written || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int reason = !written ? error : !closed ? closeError : errno;
    RemoveNamed();
    throw std::runtime_error(CannotWrite(file_, reason));
  }
}

void RemoveAbandonedReplacements(const std::filesystem::path& folder, std::filesystem::file_time_type before) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!IsReplacementName(entry.path().filename().string()) || !entry.is_regular_file(error)) continue;
    const auto written = entry.last_write_time(error);
    if (!error && written < before && !HasLiveWriter(entry.path())) std::filesystem::remove(entry.path(), error);
  }
}

namespace {

// Gives the new file on `fd` (unnamed, or named `temporary`) the name `to` only if nothing is
// there: a link that refuses to replace, or for a named file where the file system has no
// links, a rename that refuses to.
bool NameIfAbsent(int fd, const std::string& temporary, const std::string& to) {
  if (temporary.empty()) return LinkUnnamedFile(fd, to);
  if (::link(temporary.c_str(), to.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return false;
  return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(size_t(written));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

std::optional<fs::path> WriteNewFile(const fs::path& folder, const std::vector<std::string>& names,
                                     std::span<const unsigned char> bytes) {
  const std::string first = (folder / names.front()).string();
  const NewFile made = OpenNewFile(folder, NewFilePermissions());
  const int fd = made.fd;
  const std::string& temporary = made.temporary;
  if (fd < 0) throw std::runtime_error(CannotWrite(first, errno));
  const auto fail = [&](const std::string& file, int error) {
    ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return std::runtime_error(CannotWrite(file, error));
  };
  if (::fchmod(fd, NewFilePermissions()) != 0 || !WriteAll(fd, bytes)) throw fail(first, errno ? errno : EIO);
  for (const std::string& name : names) {
    const fs::path file = folder / name;
    if (NameIfAbsent(fd, temporary, file.string())) {
      ::close(fd);
      return file;
    }
    if (errno != EEXIST) throw fail(file.string(), errno);
  }
  ::close(fd);
  if (!temporary.empty()) ::unlink(temporary.c_str());
  return std::nullopt;
}

void ReplaceFile(const std::string& file, std::span<const unsigned char> bytes) {
  ReplacementFile replacement(file);
  if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream()) != bytes.size())
    throw std::runtime_error(CannotWrite(file, errno));
  replacement.Commit();
}

}  // namespace host
