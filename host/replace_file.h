#pragma once
// Files that a host writes on request (screen shots), replaced whole or not at all.
#include <optional>
#include <span>
#include <string>

namespace host {

// Why `file` cannot be written by ReplaceFile, if it cannot be: its folder is missing, or it
// is (or its symbolic link leads to) something other than a regular file, such as a device,
// a FIFO, a socket or a folder, which is left as it is.
std::optional<std::string> ReplaceFileProblem(const std::string& file);

// Writes `bytes` as the whole of `file`. They go to a new file of a unique name in the
// target's folder, made only for this (never a name that may be someone's), which is synced
// and then renamed over the target: a reader sees the old file or the new one, and a failure
// leaves the old one. A symbolic link is followed and the file it leads to replaced; a file
// replaced keeps its permissions. Throws std::runtime_error naming `file` and the reason.
void ReplaceFile(const std::string& file, std::span<const unsigned char> bytes);

}  // namespace host
