#pragma once
// The window's screen shots: the screen as korvel-replay's `shot` writes it, as a new file
// in the user's pictures folder, named by the date and time.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "pc/video.h"

namespace host {

// The pictures folder that a user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/Bilder", or
// an absolute path; the last such line counts), with $HOME as `home`; none when it names none.
std::optional<std::filesystem::path> UserDirsPictures(std::string_view text, const std::filesystem::path& home);

// The first of these that is a folder: $XDG_PICTURES_DIR, the pictures folder that
// user-dirs.dirs names (in $XDG_CONFIG_HOME, or ~/.config), ~/Pictures, or else the current
// folder. Variables count only when they hold absolute paths.
std::filesystem::path PicturesFolder();

// Writes the screen into `folder` as korvel-YYYY-MM-DD-HHMMSS.png for the local time `when`,
// or with -2, -3 and so on added when that name is taken: never over a file that is there.
// Returns the file's path; throws std::runtime_error saying why it could not.
std::filesystem::path WriteNewShot(const pc::Video& video, const std::filesystem::path& folder, const std::tm& when);

}  // namespace host
