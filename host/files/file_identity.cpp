#include "host/files/file_identity.h"

#include <sys/stat.h>

namespace host {

namespace {

std::optional<FileIdentity> RegularFile(const struct stat& about) {
  if (!S_ISREG(about.st_mode)) return std::nullopt;
  return FileIdentity{about.st_dev, about.st_ino};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat about {};
  return ::stat(path.c_str(), &about) == 0 ? RegularFile(about) : std::nullopt;
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
  struct stat about {};
  return ::fstat(fd, &about) == 0 ? RegularFile(about) : std::nullopt;
}

}  // namespace host
