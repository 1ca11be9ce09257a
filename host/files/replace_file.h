#pragma once
// Files that a host writes on request (screen shots, movies), replaced whole or not at all.
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

// Why `file` cannot be written in place, if it cannot be: its folder is missing, or it is
// (or its symbolic link leads to) something other than a regular file, such as a device, a
// FIFO, a socket or a folder, which is left as it is.
std::optional<std::string> ReplaceFileProblem(const std::string& file);

// Where a replacement of `file` puts its bytes: `file`, or the file its symbolic links lead to.
std::filesystem::path ReplacedPath(const std::string& file);

// The permissions that open() gives a new file under the process's umask.
mode_t NewFilePermissions();

// A file written to take the place of `file` once it is complete. It is made beside the
// target without a name (O_TMPFILE), so that even a kill leaves nothing of it, and given a
// unique name only once it is whole and synced, to be put in its place by Commit(); where the
// file system makes no unnamed files, it has that unique name from the start (never a name
// that may be someone's). A reader sees the old file or the whole new one, and a failure or
// an end before Commit() leaves the old one and removes the new. A symbolic link is followed
// and the file it leads to replaced; a file replaced keeps its permissions.
class ReplacementFile {
 public:
  // Throws std::runtime_error naming `file` and the reason (ReplaceFileProblem, or the
  // system's).
  explicit ReplacementFile(const std::string& file);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  std::FILE* stream() const { return stream_; }

  // Puts the written file in the place of `file`. Throws std::runtime_error naming it and
  // the reason.
  void Commit();

 private:
  void RemoveNamed() const;  // the new file, if it has a name yet

  std::string file_;
  std::string target_;            // the file replaced: `file`, or where its links lead
  std::filesystem::path folder_;  // the target's folder, where the new file is made
  std::string temporary_;         // the new file's name, once it has one
  std::FILE* stream_ = nullptr;
};

// Removes from `folder` the new files of replacements that never ended (the program was
// killed while it wrote one) and were last written before `before`: a replacement under way
// in another program, which holds a lock on its file, keeps it. Nothing else is touched (the
// names are korvel's own), and nothing is reported.
void RemoveAbandonedReplacements(const std::filesystem::path& folder, std::filesystem::file_time_type before);

// Writes `bytes` as a new file in `folder` under the first of `names` at which nothing is, never
// over a file that is there: made without a name (O_TMPFILE) and given its name only once
// whole, so that even a kill leaves nothing of it; where the file system makes no unnamed
// files, under a replacement's name until then. Returns the file, or nothing when every name
// is taken; throws std::runtime_error naming the file (the first name) and the reason.
std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& names,
                                                  std::span<const unsigned char> bytes);

// Writes `bytes` as the whole of `file`, through a ReplacementFile.
void ReplaceFile(const std::string& file, std::span<const unsigned char> bytes);

}  // namespace host
