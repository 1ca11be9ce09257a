#include "host/window/desktop_shot.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/files/png_shot.h"

namespace host {

namespace {

constexpr int kNamesTried = 1000;

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string ShotName(const std::tm& when, int number) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
  return std::string("korvel-") + stamp + (number > 1 ? "-" + std::to_string(number) : "") + ".png";
}

// Moves `from` to `to` only if nothing is at `to`: a rename that refuses to replace, or where
// the file system has none, a second link made by the same rule.
bool MoveIfAbsent(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

}  // namespace

std::filesystem::path PicturesFolder() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures && std::filesystem::path(pictures).is_absolute() && IsFolder(pictures)) return pictures;
  const char* home = std::getenv("HOME");
  if (home && std::filesystem::path(home).is_absolute() && IsFolder(std::filesystem::path(home) / "Pictures"))
    return std::filesystem::path(home) / "Pictures";
  return std::filesystem::current_path();
}

std::filesystem::path WriteNewShot(const pc::Video& video, const std::filesystem::path& folder, const std::tm& when) {
  // The shot is made whole under a name of its own, then given its real name.
  std::string temporary = (folder / ".korvel-shot-XXXXXX").string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
    throw std::runtime_error("cannot write a screen shot in " + folder.string() + ": " + std::strerror(errno));
  // Readable as a file the user made is: mkstemp's own file is the user's alone.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  try {
    WriteShot(video, temporary);
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
  for (int number = 1; number <= kNamesTried; ++number) {
    const std::filesystem::path file = folder / ShotName(when, number);
    if (MoveIfAbsent(temporary, file.string())) return file;
    if (errno != EEXIST) {
      const std::string why = std::strerror(errno);
      unlink(temporary.c_str());
      throw std::runtime_error("cannot write " + file.string() + ": " + why);
    }
  }
  unlink(temporary.c_str());
  throw std::runtime_error("cannot write a screen shot in " + folder.string() +
                           ": every name for this second is taken");
}

}  // namespace host
