/*
 * Turns the window's settings into lines of NAME = VALUE and back, and keeps them in a file under
 * the user's configuration folder. One table, kSettings, drives both directions: parsing looks a
 * name up there and calls its reader, and formatting walks it in order. Lines with unknown names
 * travel beside the settings, from loading to the next save, so that they outlive a rewrite.
 * Loading reports trouble on the given stream and falls back to defaults, whereas saving throws.
 */
#include "host/window/settings.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <utility>

#include "host/files/replace_file.h"
#include "host/printable.h"

namespace host {

namespace {

constexpr int kLargestSide = 32767;
constexpr uintmax_t kLongestFile = 4096;
// A save takes milliseconds: a new file of one older than this was abandoned.
constexpr auto kLongestSave = std::chrono::minutes(1);

// The early return matters: substr from npos would throw on a blank string. For " a b " the first
// kept index is 1 and the last 3, so three characters remain.
std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Accepts decimal digits alone: from_chars takes neither a plus sign nor leading blanks, and
// stopping before the end, as in "640px", refuses the whole value. Overflow is refused through the
// error code.
std::optional<int> Side(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || value < 1 ||
      value > kLargestSide)
    return std::nullopt;
  return value;
}

// This version's settings, in the order they are written: how each value is read (what is
// wrong with it, if anything) and written (nothing leaves it out).
struct Setting {
  std::string_view name;
  // Readers check the whole value before they assign, so a refused one leaves the settings
  // untouched.
  std::optional<std::string> (*take)(std::string_view value, WindowSettings& settings);
  std::optional<std::string> (*written)(const WindowSettings& settings);
};

constexpr Setting kSettings[] = {
    {"window-size",
     [](std::string_view value, WindowSettings& settings) -> std::optional<std::string> {
       const size_t x = value.find('x');
       // Without an x the height must be ruled out here: npos + 1 wraps to 0, and "640" would
       // otherwise pass as 640x640.
       const auto width = Side(value.substr(0, x)), height = x == value.npos ? std::nullopt : Side(value.substr(x + 1));
       if (!width || !height) return "window-size is WIDTHxHEIGHT, each 1 to 32767";
       // A size below the smallest window is raised to it, not reported as a problem.
       settings.width = std::max(*width, kSmallestWindowWidth);
       settings.height = std::max(*height, kSmallestWindowHeight);
       return std::nullopt;
     },
     [](const WindowSettings& s) -> std::optional<std::string> {
       // Such a size is left out because Side would refuse it at the next load.
       if (s.width <= 0 || s.height <= 0) return std::nullopt;
       return std::to_string(s.width) + "x" + std::to_string(s.height);
     }},
    {"full-screen",
     [](std::string_view value, WindowSettings& settings) -> std::optional<std::string> {
       if (value != "yes" && value != "no") return "full-screen is yes or no";
       settings.fullScreen = value == "yes";
       return std::nullopt;
     },
     [](const WindowSettings& s) -> std::optional<std::string> { return s.fullScreen ? "yes" : "no"; }},
    {"scaling",
     [](std::string_view value, WindowSettings& settings) -> std::optional<std::string> {
       if (value != "even" && value != "whole-multiples") return "scaling is even or whole-multiples";
       settings.wholeMultiples = value == "whole-multiples";
       return std::nullopt;
     },
     [](const WindowSettings& s) -> std::optional<std::string> {
       return s.wholeMultiples ? "whole-multiples" : "even";
     }},
};

const Setting* SettingNamed(std::string_view name) {
  for (const Setting& setting : kSettings)
    if (setting.name == name) return &setting;
  return nullptr;
}

// Holds back the signals that end a program while it lives; one that came meanwhile is
// delivered as it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, signal);
    // The mask belongs to the calling thread. Keeping the earlier one means a signal that was
    // blocked before stays blocked afterwards.
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

// A wrong value or unknown name costs one problem and parsing goes on, but a line without an
// equals sign throws and gives up the whole text. When a name is repeated, a later good value
// overwrites the earlier one.
ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  std::set<std::string, std::less<>> named;  // the unknown names said so far
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view whole = text.substr(0, end);
    // Dropped from the whole line too, since foreign lines are kept in that form and written back
    // with a plain newline.
    if (whole.ends_with('\r')) whole.remove_suffix(1);
    const std::string_view line = Trimmed(whole);
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    const std::string where = "line " + std::to_string(++number) + ": ";
    // Blank lines and comments are counted but not kept, so a save does not write them back.
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == line.npos) throw std::runtime_error(where + "a setting is NAME = VALUE");
    const std::string_view name = Trimmed(line.substr(0, equals));
    const Setting* setting = SettingNamed(name);
    if (!setting) {
      parsed.foreign.emplace_back(whole);
      // Repeats of an unknown name are all kept, though only the first is reported.
      if (named.emplace(name).second)
        parsed.problems.push_back(where + "unknown setting \"" + std::string(name) + "\", kept as it is");
    } else if (const auto wrong = setting->take(Trimmed(line.substr(equals + 1)), parsed.settings)) {
      parsed.problems.push_back(where + *wrong + "; " + std::string(name) + " takes its default");
    }
  }
  return parsed;
}

std::string FormatSettings(const WindowSettings& s, const ForeignSettings& foreign) {
  std::string text = "# KORVEL's window as it was last left; korvel writes this file when it ends.\n";
  for (const Setting& setting : kSettings)
    if (const std::optional<std::string> value = setting.written(s))
      text += std::string(setting.name) + " = " + *value + "\n";
  for (const std::string& line : foreign) text += line + "\n";
  return text;
}

// A relative or empty variable counts as unset. With HOME as /home/u and no XDG_CONFIG_HOME, the
// result is /home/u/.config/korvel/settings; with neither usable it is an empty path, which
// LoadSettings answers with defaults.
std::filesystem::path SettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path folder;
  if (config && std::filesystem::path(config).is_absolute())
    folder = config;
  else if (home && std::filesystem::path(home).is_absolute())
    folder = std::filesystem::path(home) / ".config";
  else
    return {};
  return folder / "korvel" / "settings";
}

LoadedSettings LoadSettings(const std::filesystem::path& file, std::ostream& err) {
  if (file.empty()) return {};
  // A save that was killed beyond holding back (SIGKILL, a power cut) left its new file.
  RemoveAbandonedReplacements(file.parent_path(), std::filesystem::file_time_type::clock::now() - kLongestSave);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // Tested before the error code, which a missing file can set as well: a first run is no failure
  // and prints nothing.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  std::string why;
  std::string text;
  if (error) {
    why = error.message();
  } else if (!std::filesystem::is_regular_file(status)) {
    why = "not a regular file";
  } else if (std::filesystem::file_size(file, error) > kLongestFile) {
    why = "longer than a settings file can be";
  } else if (std::ifstream in(file, std::ios::binary); !in) {
    why = std::strerror(errno);
  } else if (text.assign(std::istreambuf_iterator<char>(in), {}); in.bad()) {
    why = "a read failed";
  }
  std::string problem;
  if (why.empty()) {
    try {
      ParsedSettings parsed = ParseSettings(text);
      for (const std::string& each : parsed.problems)
        err << "korvel: " << Printable(file.string() + ": " + each) << "\n";
      return {.settings = parsed.settings, .foreign = std::move(parsed.foreign)};
    } catch (const std::runtime_error& e) {
      problem = e.what();
    }
  }
  err << "korvel: "
      << Printable(why.empty() ? file.string() + ": " + problem : "cannot read " + file.string() + ": " + why)
      << "; starting with the default settings, and leaving the file as it is\n";
  // Tells the caller not to save over a file that could not be understood; SaveSettings itself
  // does not check this.
  return {.settings = {}, .foreign = {}, .replaceable = false};
}

void SaveSettings(const std::filesystem::path& file, const WindowSettings& settings, const ForeignSettings& foreign) {
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  // A folder that already exists sets no error.
  if (made) throw std::runtime_error("cannot make " + file.parent_path().string() + ": " + made.message());
  const std::string text = FormatSettings(settings, foreign);
  // Taken after the text is ready, so signals wait only for the replacement itself, and released
  // even when that throws.
  const SignalsHeld held;
  ReplaceFile(file.string(), {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

}  // namespace host
