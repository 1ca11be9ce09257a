#pragma once
// The window's screen shots: the screen as korvel-replay's `shot` writes it, as a new file
// in the user's pictures folder, named by the date and time.
#include <ctime>
#include <filesystem>

#include "pc/video.h"

namespace host {

// $XDG_PICTURES_DIR, or ~/Pictures, or else the current folder: the first that is a folder
// (the variable only when it is an absolute path).
std::filesystem::path PicturesFolder();

// Writes the screen into `folder` as korvel-YYYY-MM-DD-HHMMSS.png for the local time `when`,
// or with -2, -3 and so on added when that name is taken: never over a file that is there.
// Returns the file's path; throws std::runtime_error saying why it could not.
std::filesystem::path WriteNewShot(const pc::Video& video, const std::filesystem::path& folder, const std::tm& when);

}  // namespace host
