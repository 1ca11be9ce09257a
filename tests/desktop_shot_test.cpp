// The window's screen shots: the same file korvel-replay's shot writes, under a new name of
// the date and time, never over a file that is there, in the pictures folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "host/desktop_shot.h"
#include "host/png_shot.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DesktopShot : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("korvel-shots-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "replay");
    video_.SetMode(pc::VideoMode::Graphics320x200);
    for (int x = 0; x < 320; ++x) video_.Set(x, x % 200, uint8_t(x));
    host::WriteShot(video_, (folder_ / "replay" / "shot.png").string());
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
  pc::Video video_;
  const std::tm when_ = [] {
    std::tm t{};
    t.tm_year = 127, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    return t;
  }();
};

TEST_F(DesktopShot, NamedByTheTimeAndNeverOverAFileThatIsThere) {
  std::ofstream(folder_ / "korvel-2027-01-02-030405-2.png") << "someone's";
  const fs::path first = host::WriteNewShot(video_, folder_, when_);
  const fs::path second = host::WriteNewShot(video_, folder_, when_);
  EXPECT_EQ(first, folder_ / "korvel-2027-01-02-030405.png");
  EXPECT_EQ(second, folder_ / "korvel-2027-01-02-030405-3.png");
  EXPECT_EQ(Contents(folder_ / "korvel-2027-01-02-030405-2.png"), "someone's");
  const std::string replays = Contents(folder_ / "replay" / "shot.png");
  EXPECT_EQ(Contents(first), replays);
  EXPECT_EQ(Contents(second), replays);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 4) << "a temporary file was left behind";
}

TEST_F(DesktopShot, AFolderThatCannotTakeItSaysWhy) {
  try {
    host::WriteNewShot(video_, folder_ / "missing", when_);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((folder_ / "missing").string()), std::string::npos) << e.what();
  }
}

TEST_F(DesktopShot, GoesToThePicturesFolderOrElseHere) {
  fs::create_directories(folder_ / "home" / "Pictures");
  setenv("HOME", (folder_ / "home").c_str(), 1);
  setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
  EXPECT_EQ(host::PicturesFolder(), folder_);
  setenv("XDG_PICTURES_DIR", "relative", 1);
  EXPECT_EQ(host::PicturesFolder(), folder_ / "home" / "Pictures");
  fs::remove(folder_ / "home" / "Pictures");
  EXPECT_EQ(host::PicturesFolder(), fs::current_path());
}

}  // namespace
