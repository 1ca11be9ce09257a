#pragma once
// What the window remembers from one run to the next: its size, whether it filled the screen
// and how it scaled, in a small text file under the user's configuration folder, one
// "name = value" a line:
//
//   window-size = 1280x960
//   full-screen = no
//   scaling = even          (or whole-multiples)
//
// Settings of other versions of korvel are kept, and written back as they were.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The lines of settings that this version does not know, as they were.
using ForeignSettings = std::vector<std::string>;

struct ParsedSettings {
  WindowSettings settings;
  ForeignSettings foreign;
  // What was not taken, a line each: "line 3: full-screen is yes or no; full-screen takes its
  // default", "line 4: unknown setting "frob", kept as it is" (once a name).
  std::vector<std::string> problems;
};

// The settings a text gives. A value that cannot be read leaves that setting at its default;
// a setting of another name is kept as it is. Throws std::runtime_error saying which line is
// wrong ("line 2: a setting is NAME = VALUE") for a text that is not all of the form above.
// Blank lines and lines starting with # are left out; a name left out keeps its default.
ParsedSettings ParseSettings(std::string_view text);
// The text of `settings`, and after them the lines of `foreign` as they were.
std::string FormatSettings(const WindowSettings& settings, const ForeignSettings& foreign);

// $XDG_CONFIG_HOME/korvel/settings, or ~/.config/korvel/settings; empty when neither
// folder is known (a relative XDG_CONFIG_HOME counts as none).
std::filesystem::path SettingsFile();

struct LoadedSettings {
  WindowSettings settings;
  ForeignSettings foreign;  // written back with the settings
  // False when there is a file that could not be read: it may be the user's own edit with a
  // slip in it, or unreadable to us alone, so it is left for the user rather than saved over.
  bool replaceable = true;
};

// The settings in `file`; the defaults when it does not exist, and when it cannot be read
// or is not of the form above, after one line on `err` naming the file (and the line). What
// ParseSettings did not take is said on `err` too, a line each, naming the file.
LoadedSettings LoadSettings(const std::filesystem::path& file, std::ostream& err);

// Writes `file` afresh, whole or not at all (ReplaceFile), making its folder if need be; the
// signals that end a program wait until it is done, so none leaves its temporary behind.
// Throws std::runtime_error saying why when it cannot.
void SaveSettings(const std::filesystem::path& file, const WindowSettings& settings, const ForeignSettings& foreign);

}  // namespace host
