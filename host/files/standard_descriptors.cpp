#include "host/files/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// Opens /dev/null as `fd`, which is closed while every lower descriptor is open: open() gives
// the lowest free number.
bool OpenNullAs(int fd) {
  const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened == fd) return true;
  if (opened >= 0) ::close(opened);
  return false;
}

}  // namespace

bool OpenClosedStandardDescriptors(ClosedDescriptors& closed) {
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    *flags[fd] = IsClosed(fd);
    if (*flags[fd] && !OpenNullAs(fd)) return false;
  }
  return true;
}

}  // namespace host
