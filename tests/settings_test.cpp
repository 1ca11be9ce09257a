// The window's settings file: what a text gives, what a bad one says, where it lives, and a
// save that leaves a whole file or none.
#include "host/window/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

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
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using host::WindowSettings;

// What ParseSettings makes of `text`: the settings, or none; and the problems it names, one
// a line.
struct Reading {
  std::optional<WindowSettings> settings;
  host::ForeignSettings foreign;
  std::string problems;
};
Reading Parsed(std::string_view text) {
  try {
    const host::ParsedSettings parsed = host::ParseSettings(text);
    std::string problems;
    for (const std::string& each : parsed.problems) problems += (problems.empty() ? "" : "\n") + each;
    return {parsed.settings, parsed.foreign, problems};
  } catch (const std::runtime_error& e) {
    return {std::nullopt, {}, e.what()};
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
      // A value that cannot be read: that setting alone at its default.
      {"full-screen = maybe\nwindow-size = 800x600\n", WindowSettings{800, 600, false, false},
       "line 1: full-screen is yes or no; full-screen takes its default"},
      {"\n# a comment\nwindow-size = 1280\nfull-screen = yes\n", WindowSettings{0, 0, true, false},
       "line 3: window-size is WIDTHxHEIGHT, each 1 to 32767; window-size takes its default"},
      {"window-size = 0x480\n", WindowSettings{},
       "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767; window-size takes its default"},
      {"window-size = 99999x480\n", WindowSettings{},
       "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767; window-size takes its default"},
      {"window-size = -640x480\nscaling = sharp\n", WindowSettings{},
       "line 1: window-size is WIDTHxHEIGHT, each 1 to 32767; window-size takes its default\n"
       "line 2: scaling is even or whole-multiples; scaling takes its default"},
      // Smaller than the window can be: its smallest size, on each side alone.
      {"window-size = 1x1\n", WindowSettings{320, 240, false, false}, ""},
      {"window-size = 100x900\n", WindowSettings{320, 900, false, false}, ""},
      {"window-size = 900x100\n", WindowSettings{900, 240, false, false}, ""},
      {"scaling = whole-multiples\nfrob = 1\n", WindowSettings{0, 0, false, true},
       "line 2: unknown setting \"frob\", kept as it is"},
      {"full-screen\n", std::nullopt, "line 1: a setting is NAME = VALUE"},
      {"\x89PNG\r\n\x1a\n", std::nullopt, "line 1: a setting is NAME = VALUE"},
  };
  for (const Case& c : cases) {
    const Reading reading = Parsed(c.text);
    EXPECT_EQ(reading.settings, c.settings) << c.text;
    EXPECT_EQ(reading.problems, c.problem) << c.text;
  }
  for (const WindowSettings& s :
       {WindowSettings{}, WindowSettings{1400, 1050, true, false}, WindowSettings{0, 0, false, true}})
    EXPECT_EQ(host::ParseSettings(host::FormatSettings(s, {})).settings, s) << host::FormatSettings(s, {});
}

// Another version's settings: kept as they were, in their order, each name said once, and
// written back after the known ones.
TEST(Settings, AnotherVersionsSettingsAreKeptAsTheyWere) {
  const Reading reading = Parsed("scaling = whole-multiples\n  colour = red\r\nfrob=1\ncolour = blue\n");
  EXPECT_EQ(reading.settings, (WindowSettings{0, 0, false, true}));
  EXPECT_EQ(reading.foreign, (host::ForeignSettings{"  colour = red", "frob=1", "colour = blue"}));
  EXPECT_EQ(reading.problems,
            "line 2: unknown setting \"colour\", kept as it is\nline 3: unknown setting \"frob\", kept as it is");
  const WindowSettings settings{800, 600, true, false};
  const host::ParsedSettings again = host::ParseSettings(host::FormatSettings(settings, reading.foreign));
  EXPECT_EQ(again.settings, settings);
  EXPECT_EQ(again.foreign, reading.foreign);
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
  const fs::path file = dir_ / "config" / "korvel" / "settings";
  host::SaveSettings(file, {1280, 960, true, false}, {});
  host::SaveSettings(file, {640, 480, false, true}, {});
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
// but not one that another korvel may be writing now (recent, or locked by its writer), nor
// any file of a name that a user may have given.
TEST_F(SettingsFile, TheNextStartRemovesTheNewFileOfAKilledSave) {
  const fs::path folder = dir_ / "korvel";
  host::SaveSettings(folder / "settings", {1280, 960, false, false}, {});
  const auto write = [&](const char* name, std::chrono::minutes age) {
    std::ofstream(folder / name) << "window-size = 640x480\n";
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
  };
  write(".korvel-replacing-Ab12Cd", std::chrono::minutes(5));  // abandoned
  write(".korvel-replacing-Ef34Gh", std::chrono::minutes(0));  // being written
  write(".korvel-replacing-Mn78Op", std::chrono::minutes(5));  // written slowly, its writer alive
  write(".korvel-backup", std::chrono::minutes(5));            // a user's, of six letters
  write(".korvel-Qr90St", std::chrono::minutes(5));            // not a replacement's name
  write(".korvel-replacing-a.b-c", std::chrono::minutes(5));   // nor this
  write("korvel-Ij56Kl", std::chrono::minutes(5));             // nor this
  const int writer = ::open((folder / ".korvel-replacing-Mn78Op").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  std::ostringstream err;
  EXPECT_EQ(host::LoadSettings(folder / "settings", err).settings, (WindowSettings{1280, 960, false, false}));
  ::close(writer);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{".korvel-replacing-Ef34Gh", ".korvel-replacing-Mn78Op", ".korvel-backup",
                                         ".korvel-Qr90St", ".korvel-replacing-a.b-c", "korvel-Ij56Kl", "settings"}));
  EXPECT_EQ(err.str(), "");
}

// A file that is there but cannot be used is left for the user to mend: not replaceable.
TEST_F(SettingsFile, ABadOrUnreadableFileGivesTheDefaultsAndOneLineAndIsKept) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    std::string message;  // after "korvel: " and the file's name, before "; starting..."
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, ""},
      {"empty", [](const fs::path& f) { std::ofstream{f}; }, ""},
      {"corrupt", [](const fs::path& f) { std::ofstream(f) << "full-screen = yes\nwindow-size\n"; },
       ": line 2: a setting is NAME = VALUE"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, ": not a regular file"},
      {"too long", [](const fs::path& f) { std::ofstream(f) << std::string(5000, '#'); },
       ": longer than a settings file can be"},
      // The terminal is shown the escapes, never given them to obey.
      {"escapes", [](const fs::path& f) { std::ofstream(f) << "\x1b]0;PWNED\x07\x1b[2J\n"; },
       ": line 1: a setting is NAME = VALUE"},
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

// A file of another version: its own settings named once each and written back as they were,
// the known ones taken, a value that cannot be read named and left at its default.
TEST_F(SettingsFile, AnotherVersionsSettingsAreKeptAndWrittenBack) {
  const fs::path file = dir_ / "settings";
  std::ofstream(file) << "window-size = 1000x750\nfrob = 1\n\x1b[2J = x\nfrob = 2\nfull-screen = maybe\n";
  std::ostringstream err;
  const host::LoadedSettings loaded = host::LoadSettings(file, err);
  EXPECT_EQ(loaded.settings, (WindowSettings{1000, 750, false, false}));
  EXPECT_EQ(loaded.foreign, (host::ForeignSettings{"frob = 1", "\x1b[2J = x", "frob = 2"}));
  EXPECT_TRUE(loaded.replaceable);
  const std::string at = "korvel: " + file.string() + ": line ";
  EXPECT_EQ(err.str(), at + "2: unknown setting \"frob\", kept as it is\n" + at +
                           "3: unknown setting \"\\x1b[2J\", kept as it is\n" + at +
                           "5: full-screen is yes or no; full-screen takes its default\n");
  const WindowSettings left{1200, 900, false, false};
  host::SaveSettings(file, left, loaded.foreign);
  std::ostringstream again;
  EXPECT_EQ(host::LoadSettings(file, again).settings, left);
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\nfrob = 1\n\x1b[2J = x\nfrob = 2\n"), std::string::npos) << text;
}

TEST_F(SettingsFile, ASaveThatCannotBeMadeSaysWhy) {
  std::ofstream(dir_ / "korvel") << "a file where the folder should be";
  try {
    host::SaveSettings(dir_ / "korvel" / "settings", {}, {});
    ADD_FAILURE() << "saved where a file stands in for the folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "korvel").string()), std::string::npos) << e.what();
  }
}

}  // namespace
