/*
 * Recognises files by device and inode number, so that links and different spellings of a path
 * count as the same file. Clash compares an output with the script and the log this way.
 * ShotProblem adds a comparison by name for the movie, then leaves the remaining checks to
 * ReplaceFileProblem.
 */
#include "host/files/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/files/replace_file.h"

namespace host {

namespace {

std::optional<FileIdentity> RegularFile(const struct stat& about) {
  if (!S_ISREG(about.st_mode)) return std::nullopt;
  return FileIdentity{about.st_dev, about.st_ino};
}

// Whether two names lead to the same place, made or not yet (a movie's file appears at the end).
bool SameName(const std::string& a, const std::string& b) {
  const auto place = [](const std::string& name) {
    std::error_code error;
    auto whole = std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
    return error ? std::filesystem::path() : whole;
  };
  const auto placeA = place(a);
  // An empty path stands for a name that could not be resolved; without this test two such
  // failures would compare equal.
  return !placeA.empty() && placeA == place(b);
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
  // Must come before the comparisons: two empty optionals are equal, so an output not made yet
  // would match an absent script or log.
  if (!output) return std::nullopt;
  if (output == script) return "cannot write " + file + ": it is the script being read";
  if (output == log) return "cannot write " + file + ": the log goes into it (standard output)";
  return std::nullopt;
}

Problem RunInputs::ShotProblem(const std::string& file) const {
  if (file == "-") return DashRefused("shot");
  if (auto clash = Clash(file)) return clash;
  if (!movie.empty() && SameName(file, movie)) return "cannot write " + file + ": the --gif movie goes into it";
  return ReplaceFileProblem(file);
}

}  // namespace host
