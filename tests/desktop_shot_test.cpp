// The window's screen shots: the same file korvel-replay's shot writes, under a new name of
// the date and time, never over a file that is there, in the pictures folder.
#include "host/window/desktop_shot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/files/png_shot.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks how a screen shot gets its file name, its contents and its folder. The fixture draws one
// picture and saves it through WriteShot as the reference, and the tests then compare the files of
// WriteNewShot with it byte for byte. The folder is tested in two stages: first the parser for the
// text of user-dirs.dirs, then PicturesFolder with real folders and environment variables, which
// are changed step by step so that each expectation rests on the steps before it.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DesktopShot : public testing_support::TempFolderTest {
 protected:
  // The base class goes first because everything after it works below dir_.
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(dir_ / "replay");
    video_.SetMode(pc::VideoMode::Graphics320x200);
    // A diagonal that starts again at row 0 when x reaches 200. The colour wraps too: x 256 gets
    // colour 0.
    for (int x = 0; x < 320; ++x) video_.Set(x, x % 200, uint8_t(x));
    host::WriteShot(video_, (dir_ / "replay" / "shot.png").string());
  }
  pc::Video video_;
  // A fixed time makes the names predictable. tm_year counts from 1900 and tm_mon from 0, so 127
  // and 0 mean January 2027.
  const std::tm when_ = [] {
    std::tm t{};
    t.tm_year = 127, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    return t;
  }();
};

TEST_F(DesktopShot, NamedByTheTimeAndNeverOverAFileThatIsThere) {
  // The -2 name is taken beforehand: the first shot gets the plain name, and the second must pass
  // over -2 and use -3.
  std::ofstream(dir_ / "korvel-2027-01-02-030405-2.png") << "someone's";
  const fs::path first = host::WriteNewShot(video_, dir_, when_);
  const fs::path second = host::WriteNewShot(video_, dir_, when_);
  EXPECT_EQ(first, dir_ / "korvel-2027-01-02-030405.png");
  EXPECT_EQ(second, dir_ / "korvel-2027-01-02-030405-3.png");
  EXPECT_EQ(Contents(dir_ / "korvel-2027-01-02-030405-2.png"), "someone's");
  const std::string replays = Contents(dir_ / "replay" / "shot.png");
  EXPECT_EQ(Contents(first), replays);
  EXPECT_EQ(Contents(second), replays);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  // The four are the replay folder, the file put there beforehand and the two new shots.
  EXPECT_EQ(entries, 4) << "a temporary file was left behind";
}

TEST_F(DesktopShot, AFolderThatCannotTakeItSaysWhy) {
  try {
    host::WriteNewShot(video_, dir_ / "missing", when_);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The message has to name the folder, so that the user can tell which one failed.
    EXPECT_NE(std::string(e.what()).find((dir_ / "missing").string()), std::string::npos) << e.what();
  }
}

TEST(UserDirs, NameThePicturesFolder) {
  const fs::path home = "/home/someone";
  const struct {
    const char* text;
    std::optional<fs::path> folder;
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home / "Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", fs::path("/srv/photos")},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\" \\\\ \\$x\"\n", home / "My \"Shots\" \\ $x"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", home / "b"},  // the last one counts
      {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", std::nullopt},
      {"# XDG_PICTURES_DIR=\"$HOME/commented\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(host::UserDirsPictures(c.text, home), c.folder) << c.text;
}

// The variable, then user-dirs.dirs, then ~/Pictures, then the current folder: the first
// that is a folder.
TEST_F(DesktopShot, GoesToThePicturesFolderOrElseHere) {
  const fs::path home = dir_ / "home", config = dir_ / "config";
  fs::create_directories(home / "Pictures");
  fs::create_directories(home / "Bilder");
  fs::create_directories(config);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  setenv("XDG_PICTURES_DIR", dir_.c_str(), 1);
  EXPECT_EQ(host::PicturesFolder(), dir_);
  // A relative value is passed over like an unset one, so the answer comes from the file.
  setenv("XDG_PICTURES_DIR", "relative", 1);
  EXPECT_EQ(host::PicturesFolder(), home / "Bilder");
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(host::PicturesFolder(), home / "Bilder");
  unsetenv("XDG_CONFIG_HOME");  // then ~/.config/user-dirs.dirs, here none
  EXPECT_EQ(host::PicturesFolder(), home / "Pictures");
  fs::create_directories(home / ".config");
  fs::copy_file(config / "user-dirs.dirs", home / ".config" / "user-dirs.dirs");
  EXPECT_EQ(host::PicturesFolder(), home / "Bilder");
  fs::remove(home / "Bilder");  // named, but not there
  EXPECT_EQ(host::PicturesFolder(), home / "Pictures");
  fs::remove(home / "Pictures");
  // With both folders gone, the current folder is the last resort.
  EXPECT_EQ(host::PicturesFolder(), fs::current_path());
}

}  // namespace
