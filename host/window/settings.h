#pragma once
// What the window remembers from one run to the next: its size, whether it filled the screen
// and how it scaled, in a small text file under the user's configuration folder, one
// "name = value" a line:
//
//   window-size = 1280x960
//   full-screen = no
//   scaling = even          (or whole-multiples)
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "host/geometry.h"

namespace host {

// The smallest window, half the picture: a size remembered smaller is taken as this.
constexpr int kSmallestWindowWidth = kPictureSize.width / 2, kSmallestWindowHeight = kPictureSize.height / 2;

struct WindowSettings {
  int width = 0, height = 0;  // 0 x 0: the largest 4:3 size that fits (OpeningPlace)
  bool fullScreen = false;
  bool wholeMultiples = false;  // whole multiples only, with black bars
  bool operator==(const WindowSettings&) const = default;
};

// The settings a text gives. Throws std::runtime_error saying which line is wrong and why
// ("line 3: full-screen is yes or no") for a text that is not all of the form above. Blank
// lines and lines starting with # are left out; a name left out keeps its default.
WindowSettings ParseSettings(std::string_view text);
std::string FormatSettings(const WindowSettings& settings);

// $XDG_CONFIG_HOME/korvel/settings, or ~/.config/korvel/settings; empty when neither
// folder is known (a relative XDG_CONFIG_HOME counts as none).
std::filesystem::path SettingsFile();

struct LoadedSettings {
  WindowSettings settings;
  // False when there is a file that could not be read: it may be the user's own edit with a
  // slip in it, or unreadable to us alone, so it is left for the user rather than saved over.
  bool replaceable = true;
};

// The settings in `file`; the defaults when it does not exist, and when it cannot be read
// or is not valid, after one line on `err` naming the file (and the line).
LoadedSettings LoadSettings(const std::filesystem::path& file, std::ostream& err);

// Writes `file` afresh, whole or not at all (ReplaceFile), making its folder if need be; the
// signals that end a program wait until it is done, so none leaves its temporary behind.
// Throws std::runtime_error saying why when it cannot.
void SaveSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace host
