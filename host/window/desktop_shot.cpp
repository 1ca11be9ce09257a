/*
 * Finds the folder for a screen shot and writes the shot there under a name not yet taken.
 * PicturesFolder starts from the environment and has UserDirsPictures go through the text of
 * user-dirs.dirs, whose quoted values pass through Unquoted and then HomeExpanded. WriteNewShot
 * encodes the picture once and hands WriteNewFile the whole list of names to try. Nothing is kept
 * between calls, so the environment and that text are read afresh each time.
 */
#include "host/window/desktop_shot.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files/png_shot.h"
#include "host/files/replace_file.h"

namespace host {

namespace {

constexpr int kNamesTried = 1000;
constexpr size_t kLongestUserDirs = 1 << 16;  // far more than any user-dirs.dirs holds

// With the error code passed in, a path that is missing or cannot be looked at counts as no folder
// instead of throwing.
bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string ShotName(const std::tm& when, int number) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
  return std::string("korvel-") + stamp + (number > 1 ? "-" + std::to_string(number) : "") + ".png";
}

// What a shell makes of a double-quoted word: the text between the quotes, a backslash keeping
// the character after it; none when the quotes are not there.
std::optional<std::string> Unquoted(std::string_view quoted) {
  if (!quoted.starts_with('"')) return std::nullopt;
  std::string value;
  for (size_t i = 1; i < quoted.size(); ++i) {
    if (quoted[i] == '"') return value;
    // Stepping over the backslash keeps an escaped quote from ending the value: "a\"b" gives a"b.
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value += quoted[i];
  }
  // No closing quote, as when the text was cut at kLongestUserDirs: half a path is not used.
  return std::nullopt;
}

// "$HOME/Bilder" as a folder under `home`, or an absolute path as it is; none otherwise.
std::optional<std::filesystem::path> HomeExpanded(const std::string& value, const std::filesystem::path& home) {
  constexpr std::string_view kHome = "$HOME";
  // Only a slash or the end may follow, so $HOMEWORK/x is not taken for a folder under `home`.
  if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    if (home.empty()) return std::nullopt;
    // "$HOME/Bilder" leaves "/Bilder", which is absolute and would replace `home` when joined to
    // it; relative_path drops the slash.
    return home / std::filesystem::path(value.substr(kHome.size())).relative_path();
  }
  if (std::filesystem::path(value).is_absolute()) return value;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> UserDirsPictures(std::string_view text, const std::filesystem::path& home) {
  constexpr std::string_view kName = "XDG_PICTURES_DIR=";
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // For a last line without a newline, npos + 1 would wrap to 0 and the same line would be read
    // forever.
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    if (!line.starts_with(kName)) continue;
    // A later line that gives no folder leaves the earlier one standing.
    if (const auto value = Unquoted(line.substr(kName.size())))
      if (auto folder = HomeExpanded(*value, home)) found = std::move(folder);
  }
  return found;
}

std::filesystem::path PicturesFolder() {
  namespace fs = std::filesystem;
  const auto absolute = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
  };
  const fs::path pictures = absolute("XDG_PICTURES_DIR"), home = absolute("HOME");
  if (!pictures.empty() && IsFolder(pictures)) return pictures;
  const fs::path config = absolute("XDG_CONFIG_HOME");
  const fs::path dirs = !config.empty() ? config / "user-dirs.dirs"
                        : home.empty()  ? fs::path()
                                        : home / ".config/user-dirs.dirs";
  if (!dirs.empty()) {
    std::ifstream in(dirs, std::ios::binary);
    std::string text(kLongestUserDirs, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file that did not open gives a count of 0, so the text is empty and the search goes on to
    // ~/Pictures.
    text.resize(size_t(in.gcount()));
    if (const auto named = UserDirsPictures(text, home); named && IsFolder(*named)) return *named;
  }
  if (!home.empty() && IsFolder(home / "Pictures")) return home / "Pictures";
  return fs::current_path();
}

std::filesystem::path WriteNewShot(const pc::Video& video, const std::filesystem::path& folder, const std::tm& when) {
  std::vector<std::string> names;
  for (int number = 1; number <= kNamesTried; ++number) names.push_back(ShotName(when, number));
  std::vector<unsigned char> png;
  try {
    png = EncodePng(video);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot write " + (folder / names.front()).string() + ": " + e.what());
  }
  if (auto file = WriteNewFile(folder, names, png)) return *file;
  throw std::runtime_error("cannot write a screen shot in " + folder.string() +
                           ": every name for this second is taken");
}

}  // namespace host
