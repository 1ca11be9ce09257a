// The window's screen shots: the same file korvel-replay's shot writes, under a new name of
// the date and time, never over a file that is there, in the pictures folder.
#include "host/window/desktop_shot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "host/files/png_shot.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DesktopShot : public testing_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(dir_ / "replay");
    video_.SetMode(pc::VideoMode::Graphics320x200);
    for (int x = 0; x < 320; ++x) video_.Set(x, x % 200, uint8_t(x));
    host::WriteShot(video_, (dir_ / "replay" / "shot.png").string());
  }
  pc::Video video_;
  const std::tm when_ = [] {
    std::tm t{};
    t.tm_year = 127, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    return t;
  }();
};

TEST_F(DesktopShot, NamedByTheTimeAndNeverOverAFileThatIsThere) {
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
  EXPECT_EQ(entries, 4) << "a temporary file was left behind";
}

TEST_F(DesktopShot, AFolderThatCannotTakeItSaysWhy) {
  try {
    host::WriteNewShot(video_, dir_ / "missing", when_);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "missing").string()), std::string::npos) << e.what();
  }
}

TEST_F(DesktopShot, GoesToThePicturesFolderOrElseHere) {
  fs::create_directories(dir_ / "home" / "Pictures");
  setenv("HOME", (dir_ / "home").c_str(), 1);
  setenv("XDG_PICTURES_DIR", dir_.c_str(), 1);
  EXPECT_EQ(host::PicturesFolder(), dir_);
  setenv("XDG_PICTURES_DIR", "relative", 1);
  EXPECT_EQ(host::PicturesFolder(), dir_ / "home" / "Pictures");
  fs::remove(dir_ / "home" / "Pictures");
  EXPECT_EQ(host::PicturesFolder(), fs::current_path());
}

}  // namespace
