/*
 * Tells whether an output would land on a file the run already uses. Existing files are compared
 * by device and inode, so links and different spellings of a path do not hide a match. A file not
 * made yet has no inode, so SameFile falls back on its folder's identity and its name there.
 * RunInputs turns a match into the message that refuses the output.
 */
#include "host/files/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/files/replace_file.h"

namespace host {

namespace {

std::optional<FileIdentity> RegularFile(const struct stat& about) {
  if (!S_ISREG(about.st_mode)) return std::nullopt;
  return FileIdentity{about.st_dev, about.st_ino};
}

// Where a replacement of a file puts it: the folder, by what it is, and the name in it.
struct Place {
  FileIdentity folder;
  std::string name;
  bool operator==(const Place&) const = default;
};

std::optional<Place> PlaceOf(const std::string& file) {
  const std::filesystem::path path = ReplacedPath(file);
  struct stat about {};
  // A bare name has an empty parent path, which stat would not find, so it stands for the current
  // folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (::stat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode)) return std::nullopt;
  return Place{{about.st_dev, about.st_ino}, path.filename().string()};
}

// Whether two names lead to the same file, made or not yet (a movie's file appears at the end).
bool SameFile(const std::string& a, const std::string& b) {
  // The test of fileA matters: two empty optionals compare equal, and two missing files would pass
  // for one.
  const std::optional<FileIdentity> fileA = IdentityOf(a);
  if (fileA && fileA == IdentityOf(b)) return true;
  // With neither file made, "a.gif" and "./a.gif" still match: same folder, same name.
  const std::optional<Place> placeA = PlaceOf(a);
  return placeA && placeA == PlaceOf(b);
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

std::optional<FileIdentity> IdentityOfScript(const std::string& path) {
  return path == "-" ? IdentityOfDescriptor(STDIN_FILENO) : IdentityOf(path);
}

Problem RunInputs::Clash(const std::string& file) const {
  const std::optional<FileIdentity> output = IdentityOf(file);
  // A file not there yet clashes with nothing; without this return it would equal any member left
  // empty, such as a log that is no regular file.
  if (!output) return std::nullopt;
  if (output == script) return "cannot write " + file + ": it is the script being read";
  if (output == log) return "cannot write " + file + ": the log goes into it (standard output)";
  if (output == errors) return "cannot write " + file + ": the errors go into it (standard error)";
  return std::nullopt;
}

Problem RunInputs::ShotProblem(const std::string& file) const {
  if (file == "-") return DashRefused("shot");
  if (auto clash = Clash(file)) return clash;
  if (!movie.empty() && SameFile(file, movie)) return "cannot write " + file + ": the --gif movie goes into it";
  return ReplaceFileProblem(file);
}

}  // namespace host
