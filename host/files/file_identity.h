#pragma once
// Which file a name or a descriptor leads to, so that a run can tell that an output it was
// given is in fact its own input (a script named as its movie, through a link or a hard link
// too) before it writes a byte.
#include <sys/types.h>

#include <optional>
#include <string>

namespace host {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The regular file that `path` leads to, through symbolic links; none when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The regular file open on `fd`; none when it is not one.
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

}  // namespace host
