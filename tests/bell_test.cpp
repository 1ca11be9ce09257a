// When the bell's idle sound output closes: only after the tone has played out and the output
// has then stayed silent for the grace period, in a wait long enough for the close, or in any
// wait once it has been silent for long.
#include "host/window/bell.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
