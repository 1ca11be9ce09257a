#pragma once
// Which file a name or a descriptor leads to, so that a run can tell that an output it was
// given is in fact its own input (a script named as its movie, through a link or a hard link
// too) before it writes a byte.
#include <sys/types.h>

#include <optional>
#include <string>

#include "host/command_line.h"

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
// The regular file a script is read from: `path`, or standard input for "-".
std::optional<FileIdentity> IdentityOfScript(const std::string& path);

// The files that no output of a run may be: the script it reads, and the files its log and
// its errors go to when those are files. Each would be lost to an output written over it.
struct RunInputs {
  std::optional<FileIdentity> script, log, errors;
  std::string movie;  // the file the run's movie goes to, if any: no shot may be written there

  // Why `file` may not be an output of the run, if it may not.
  Problem Clash(const std::string& file) const;
  // Why a shot may not write `file`: as any output, the movie's file (which would replace
  // it at the end), a file named "-" made for standard output, or one that is not a file.
  // Files are told apart by what they are, never by their paths, which may be longer than
  // the system can name whole.
  Problem ShotProblem(const std::string& file) const;
};

}  // namespace host
