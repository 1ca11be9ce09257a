// korvel-replay's progress line: quiet through the first second, then redrawn in place at
// most every 0.2 s, and erased at the end.
#include "host/replay/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using host::Progress;
using std::chrono::milliseconds;

// What a Progress wrote, read back from a stream in memory.
class Terminal {
 public:
  Terminal() : stream_(::open_memstream(&buffer_, &size_)) {}
  ~Terminal() {
    std::fclose(stream_);
    std::free(buffer_);
  }
  std::FILE* stream() const { return stream_; }
  std::string Text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

TEST(Progress, QuietForASecondThenRedrawnAtMostEveryFifthOfASecondAndErased) {
  Terminal terminal;
  const Progress::Clock::time_point start{};
  const pc::Cycles total = 60 * pc::kTimerHz;
  {
    Progress progress(terminal.stream(), total, start);
    progress.Reached(total / 10, nullptr, start + milliseconds(999));
    EXPECT_EQ(terminal.Text(), "") << "a run shorter than a second shows nothing";
    progress.Reached(total / 4, nullptr, start + milliseconds(1000));
    progress.Reached(total / 3, nullptr, start + milliseconds(1199));
    progress.Reached(total / 2, nullptr, start + milliseconds(1200));
    EXPECT_EQ(terminal.Text(),
              "\rkorvel-replay: machine time 15.0 s of 60.0 s (25%)\033[K"
              "\rkorvel-replay: machine time 30.0 s of 60.0 s (50%)\033[K");
  }
  EXPECT_TRUE(terminal.Text().ends_with("(50%)\033[K\r\033[K")) << "the line is erased at the end";
}

TEST(Progress, AShortRunErasesNothing) {
  Terminal terminal;
  { Progress progress(terminal.stream(), pc::kTimerHz, {}); }
  EXPECT_EQ(terminal.Text(), "");
}

TEST(Progress, TheLineSaysHowMuchMachineTimeIsDone) {
  const struct {
    pc::Cycles done, total;
    std::string line;
  } cases[] = {
      {0, 3600 * pc::kTimerHz, "machine time 0.0 s of 3600.0 s (0%)"},
      {1834 * pc::kTimerHz + pc::kTimerHz / 5, 3600 * pc::kTimerHz, "machine time 1834.2 s of 3600.0 s (50%)"},
      // The machine may pass the script's end by a piece of the program's work before it stops,
      // and a script may hold no wait.
      {5 * pc::kTimerHz, 4 * pc::kTimerHz, "machine time 5.0 s of 4.0 s (100%)"},
      {0, 0, "machine time 0.0 s of 0.0 s (100%)"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ProgressLine(c.done, c.total, nullptr), c.line);
}

}  // namespace
