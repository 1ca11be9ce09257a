// When the bell's idle sound output closes: only after the tone has played out and the output
// has then stayed silent for the grace period, in a wait long enough for the close, or in any
// wait once it has been silent for long.
#include "host/window/bell.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

constexpr double kGrace = host::OutputCloser::kGrace;
constexpr double kLatest = host::OutputCloser::kLatest;

// The host looking at the output at `wall`, before a wait.
struct Look {
  double wall;
  bool sounding, timeToClose, closes;
};

TEST(OutputCloser, ClosesOnceSilentForTheGraceInALongWaitOrLaterInAnyWait) {
  const std::vector<std::vector<Look>> runs = {
      // Opened at start and never rung: silent from the first look on.
      {{0.0, false, true, false}, {kGrace - 0.01, false, true, false}, {kGrace + 0.01, false, true, true}},
      // The grace has passed, but a wait long enough comes only at the last look.
      {{1.0, false, true, false}, {1.0 + kGrace, false, false, false}, {1.2 + kGrace, false, true, true}},
      // No wait long enough comes: closed once silent for long, in the first wait after that.
      {{1.0, false, true, false},
       {1.0 + kGrace, false, false, false},
       {1.0 + kLatest - 0.01, false, false, false},
       {1.0 + kLatest + 0.01, false, false, true}},
      // Sounding for long is not silence.
      {{1.0, true, false, false}, {1.0 + kLatest + 0.01, true, false, false}, {1.1 + kLatest, true, true, false}},
      // A beep: the grace counts from when the tone was first seen played out.
      {{0.1, true, true, false},
       {0.3, false, true, false},
       {0.3 + kGrace - 0.01, false, true, false},
       {0.3 + kGrace + 0.01, false, true, true}},
      // A second beep in the grace starts it afresh.
      {{0.3, false, true, false},
       {0.3 + kGrace - 0.1, true, true, false},
       {0.6 + kGrace, false, true, false},
       {0.6 + 2 * kGrace - 0.01, false, true, false},
       {0.6 + 2 * kGrace + 0.01, false, true, true}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    host::OutputCloser closer;
    closer.Opened();
    for (const Look& look : runs[r])
      EXPECT_EQ(closer.CloseNow(look.wall, look.sounding, look.timeToClose), look.closes)
          << "run " << r << ", look at " << look.wall;
  }
}

// An output opened again after a close counts its silence afresh: it is not closed at once
// for the silence before the earlier close.
TEST(OutputCloser, ReopenedCountsAfresh) {
  host::OutputCloser closer;
  closer.Opened();
  EXPECT_FALSE(closer.CloseNow(0.0, false, true));
  EXPECT_TRUE(closer.CloseNow(kGrace + 0.01, false, true));
  closer.Opened();
  EXPECT_FALSE(closer.CloseNow(5.0, false, true));
  EXPECT_FALSE(closer.CloseNow(5.0 + kGrace - 0.01, false, true));
  EXPECT_TRUE(closer.CloseNow(5.0 + kGrace + 0.01, false, true));
}

// Without a session's runtime folder the sound system leaves nothing behind, neither in the
// temporary folder nor in the home folder (PulseAudio's library left a pulse-XXXXXXXXXXXX
// folder and a link to it there); the session's variables are as they were afterwards.
using BellFiles = testing_support::TempFolderTest;

TEST_F(BellFiles, TheSoundSystemLeavesNoFolderBehind) {
  const std::filesystem::path tmp = dir_ / "tmp", home = dir_ / "home";
  std::filesystem::create_directories(tmp);
  std::filesystem::create_directories(home);
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "TMPDIR", "HOME", "SDL_AUDIODRIVER"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    ::unsetenv(name);
  }
  ::setenv("TMPDIR", tmp.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  {
    host::AudioBell bell;
    bell.Ring();
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
  }
  EXPECT_EQ(std::getenv("PULSE_RUNTIME_PATH"), nullptr);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
    if (!entry.is_directory() || std::filesystem::is_empty(entry.path()))
      left.push_back(entry.path().lexically_relative(dir_).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"home", "tmp"}));
  for (const Saved& s : saved)
    if (s.value)
      ::setenv(s.name, s.value->c_str(), 1);
    else
      ::unsetenv(s.name);
}

}  // namespace
