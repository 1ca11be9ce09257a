// The window's settings file: what a text gives, what a bad one says, where it lives, and a
// save that leaves a whole file or none.
#include "host/window/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using host::WindowSettings;

// What ParseSettings makes of `text`: the settings, or none and the problem it names.
std::pair<std::optional<WindowSettings>, std::string> Parsed(std::string_view text) {
  // The refusal is caught and handed back as a value, so one table can hold good and bad texts
  // alike. An empty problem goes with settings that are present, and a named problem with nullopt.
  try {
    return {host::ParseSettings(text), ""};
  } catch (const std::runtime_error& e) {
    return {std::nullopt, e.what()};
  }
}

TEST(Settings, TextsAndWhatTheyGive) {
  struct Case {
    const char* text;
    std::optional<WindowSettings> settings;
    const char* problem;
  };
  const Case cases[] = {
      {"", WindowSettings{}, ""},
      {"# only a comment\n\n", WindowSettings{}, ""},
      {"window-size = 1280x960\nfull-screen = yes\nscaling = whole-multiples\n", WindowSettings{1280, 960, true, true},
       ""},
      {"  scaling=even  \r\nwindow-size=800x600", WindowSettings{800, 600, false, false}, ""},
      {"full-screen = maybe\n", std::nullopt, "line 1: full-screen is yes or no"},
      {"\n# a comment\nwindow-size = 1280\n", std::nullopt, "line 3: window-size is WIDTHxHEIGHT, each 1 to 32767"},
      {"window-size = 0x480\n", std::nullopt, "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767"},
      {"window-size = 99999x480\n", std::nullopt, "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767"},
      {"window-size = -640x480\n", std::nullopt, "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767"},
      // Smaller than the window can be: its smallest size, on each side alone.
      {"window-size = 1x1\n", WindowSettings{320, 240, false, false}, ""},
      {"window-size = 100x900\n", WindowSettings{320, 900, false, false}, ""},
      {"window-size = 900x100\n", WindowSettings{900, 240, false, false}, ""},
      {"scaling = even\ncolour = red\n", std::nullopt, "line 2: unknown setting \"colour\""},
      {"full-screen\n", std::nullopt, "line 1: a setting is NAME = VALUE"},
      {"\x89PNG\r\n\x1a\n", std::nullopt, "line 1: a setting is NAME = VALUE"},
  };
  for (const Case& c : cases) {
    // Both halves are compared, so a refusal with the wrong wording fails as surely as a text
    // wrongly accepted.
    const auto [settings, problem] = Parsed(c.text);
    EXPECT_EQ(settings, c.settings) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  // Whatever is formatted must parse back equal. The 0 by 0 size is the edge case: the parser
  // takes sides of 1 to 32767 and raises small ones to 320x240, so a size of zero has to survive
  // without being refused or raised.
  for (const WindowSettings& s :
       {WindowSettings{}, WindowSettings{1400, 1050, true, false}, WindowSettings{0, 0, false, true}})
    EXPECT_EQ(host::ParseSettings(host::FormatSettings(s)), s) << host::FormatSettings(s);
}

using SettingsFile = testing_support::TempFolderTest;

// The steps build on each other, each taking away one source of the path: an absolute
// XDG_CONFIG_HOME wins, then HOME with .config is used, then nothing is left.
TEST_F(SettingsFile, LivesUnderTheConfigurationFolder) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(host::SettingsFile(), fs::path("/elsewhere/config/korvel/settings"));
  // A relative value counts as if the variable were not set, so the answer is the same as after
  // the unsetenv below.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(host::SettingsFile(), fs::path("/home/someone/.config/korvel/settings"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(host::SettingsFile(), fs::path("/home/someone/.config/korvel/settings"));
  // XDG_CONFIG_HOME is already gone here, so no folder is known and the result is an empty path,
  // not an exception.
  unsetenv("HOME");
  EXPECT_EQ(host::SettingsFile(), fs::path());
}

TEST_F(SettingsFile, SavedWholeInAFolderMadeForItAndReadBack) {
  // Nothing here creates config or korvel, so the first save has to make both levels.
  const fs::path file = dir_ / "config" / "korvel" / "settings";
  host::SaveSettings(file, {1280, 960, true, false});
  // The second save differs from the first in every field, so a value left over from the first
  // would show when read back.
  host::SaveSettings(file, {640, 480, false, true});
  std::ostringstream err;
  const host::LoadedSettings loaded = host::LoadSettings(file, err);
  EXPECT_EQ(loaded.settings, (WindowSettings{640, 480, false, true}));
  EXPECT_TRUE(loaded.replaceable);
  EXPECT_EQ(err.str(), "");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left beside the settings";
}

// A save killed outright leaves its new file beside the settings; the next start removes it,
// but not one that another korvel may be writing now, nor any other file.
TEST_F(SettingsFile, TheNextStartRemovesTheNewFileOfAKilledSave) {
  const fs::path folder = dir_ / "korvel";
  host::SaveSettings(folder / "settings", {1280, 960, false, false});
  // The time is set after the write, since writing would make the file new again. The temporary
  // stream is closed at the end of its statement, before the time is changed.
  const auto write = [&](const char* name, std::chrono::minutes age) {
    std::ofstream(folder / name) << "window-size = 640x480\n";
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
  };
  write(".korvel-Ab12Cd", std::chrono::minutes(5));  // abandoned
  write(".korvel-Ef34Gh", std::chrono::minutes(0));  // being written
  write(".korvel-notes", std::chrono::minutes(5));   // not a replacement's name
  write("korvel-Ij56Kl", std::chrono::minutes(5));   // nor this
  std::ostringstream err;
  // The strays hold 640x480 and the real file 1280x960, so the result also shows that no stray was
  // read as the settings.
  EXPECT_EQ(host::LoadSettings(folder / "settings", err).settings, (WindowSettings{1280, 960, false, false}));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{".korvel-Ef34Gh", ".korvel-notes", "korvel-Ij56Kl", "settings"}));
  EXPECT_EQ(err.str(), "");
}

// A file that is there but cannot be used is left for the user to mend: not replaceable.
TEST_F(SettingsFile, ABadOrUnreadableFileGivesTheDefaultsAndOneLineAndIsKept) {
  // An empty message stands for a file that loads quietly and may be replaced. The name in what is
  // also the file's name in the test folder.
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    std::string message;  // after "korvel: " and the file's name, before "; starting..."
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, ""},
      {"empty", [](const fs::path& f) { std::ofstream{f}; }, ""},
      {"corrupt", [](const fs::path& f) { std::ofstream(f) << "full-screen = yes\nwindow-size = big\n"; },
       ": line 2: window-size is WIDTHxHEIGHT, each 1 to 32767"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, ": not a regular file"},
      {"too long", [](const fs::path& f) { std::ofstream(f) << std::string(5000, '#'); },
       ": longer than a settings file can be"},
      // The terminal is shown the escapes, never given them to obey.
      {"escapes", [](const fs::path& f) { std::ofstream(f) << "\x1b]0;PWNED\x07\x1b[2J = 1\n"; },
       ": line 1: unknown setting \"\\x1b]0;PWNED\\x07\\x1b[2J\""},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.what;
    c.make(file);
    std::ostringstream err;
    const host::LoadedSettings loaded = host::LoadSettings(file, err);
    EXPECT_EQ(loaded.settings, WindowSettings{}) << c.what;
    EXPECT_EQ(loaded.replaceable, c.message.empty()) << c.what;
    const bool cannotRead = c.message.rfind(": line", 0) != 0;
    const std::string expected =
        c.message.empty() ? ""
                          : "korvel: " + std::string(cannotRead ? "cannot read " : "") + file.string() + c.message +
                                "; starting with the default settings, and leaving the file as it is\n";
    EXPECT_EQ(err.str(), expected) << c.what;
  }
}

TEST_F(SettingsFile, ASaveThatCannotBeMadeSaysWhy) {
  std::ofstream(dir_ / "korvel") << "a file where the folder should be";
  // A std::filesystem error is also a runtime_error, so this catch takes it as well as one the
  // save throws itself.
  try {
    host::SaveSettings(dir_ / "korvel" / "settings", {});
    ADD_FAILURE() << "saved where a file stands in for the folder";
  } catch (const std::runtime_error& e) {
    // Only the path is looked for, as the system's wording may vary. The folder's path begins the
    // settings file's path, so a message naming either one passes.
    EXPECT_NE(std::string(e.what()).find((dir_ / "korvel").string()), std::string::npos) << e.what();
  }
}

}  // namespace
