// The message line: a 48-character window that moves through messageText on every eighth
// step, with the speed delay on each move.
#include "app/message_line.h"

#include <gtest/gtest.h>

#include "app/program_variables.h"
#include "screen/display.h"
#include "screen/service_state.h"
#include "screen/text.h"
#include "tests/support/replay_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::CopyFrame;
using testing_support::ReadColour;
using testing_support::ReadText;
using testing_support::TestMachine;

constexpr int kRow = 59, kColumn = 17, kWidth = 48;

// 0 to 9, then A to Z, then a to z, and again: 62 distinct characters, 124 in all.
screen::Text Alphabet() {
  screen::Text once;
  for (char c = '0'; c <= '9'; ++c) once += c;
  for (char c = 'A'; c <= 'Z'; ++c) once += c;
  for (char c = 'a'; c <= 'z'; ++c) once += c;
  return once + once;
}

class MessageLine : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
    app::vars = {};
    app::vars.messagePos = 1;
    app::vars.delayCount = 1;
  }

  std::string Window() const { return ReadText(CopyFrame(m.pc.video), kRow, kColumn, kWidth); }
  // The machine time that `calls` steps take.
  pc::Cycles TimeOf(int calls) {
    const pc::Cycles before = m.pc.clock.Now();
    for (int i = 0; i < calls; ++i) app::AdvanceMessageLine();
    return m.pc.clock.Now() - before;
  }

  TestMachine m;
};

TEST_F(MessageLine, MovesOnEveryEighthCallWithTheSpeedDelay) {
  app::vars.messageText = Alphabet();
  for (const float delay : {1.0f, 100.0f, 800.0f}) {
    app::vars.delayCount = delay;
    const float posBefore = app::vars.messagePos;
    const std::string windowBefore = Window();
    EXPECT_EQ(TimeOf(7), 0) << "seven calls out of eight do nothing";
    EXPECT_EQ(app::vars.messageTick, 7);
    EXPECT_EQ(Window(), windowBefore);
    EXPECT_EQ(app::vars.messagePos, posBefore);

    // The move prints at three service calls' cost; the rest is the delay.
    const pc::Cycles move = TimeOf(1) - 3 * pc::CostOf(pc::Work::ServiceCall);
    EXPECT_EQ(move, pc::Cycles(delay) * pc::CostOf(pc::Work::DelayIteration)) << "delay " << delay;
    EXPECT_EQ(app::vars.messageTick, 0);
    EXPECT_EQ(app::vars.messagePos, posBefore + 1);
    const std::string shown = app::vars.messageText.substr(size_t(posBefore) - 1, kWidth);
    EXPECT_EQ(app::vars.messageWindow, shown);
    EXPECT_EQ(Window(), shown);
    EXPECT_EQ(ReadColour(CopyFrame(m.pc.video), kRow, kColumn, kWidth), 2);
  }
  // Callers set their own colour and position: the step leaves colour 2 and the cursor after
  // the window.
  EXPECT_EQ(screen::Display().textColour, 2);
  EXPECT_EQ(screen::Display().cursorRow, kRow);
  EXPECT_EQ(screen::Display().cursorColumn, kColumn + kWidth);
}

TEST_F(MessageLine, TickCarriedOverMovesSooner) {
  app::vars.messageText = Alphabet();
  app::vars.messageTick = 5;
  app::AdvanceMessageLine();
  app::AdvanceMessageLine();
  EXPECT_EQ(app::vars.messagePos, 1);
  app::AdvanceMessageLine();
  EXPECT_EQ(app::vars.messagePos, 2);
  EXPECT_EQ(Window(), Alphabet().substr(0, kWidth));
}

TEST_F(MessageLine, NearTheEndTheWindowShortensThenStartsAgain) {
  // 60 characters. A window shorter than 48 leaves the columns to its right as the move
  // before left them; after the last character the window starts again at the first.
  const screen::Text text = Alphabet().substr(0, 60);
  app::vars.messageText = text;
  struct Move {
    float pos;
    size_t shownLength;
    float next;
  };
  const Move moves[] = {{12, 48, 13}, {13, 48, 14}, {14, 47, 15}, {59, 2, 60}, {60, 1, 1}, {1, 48, 2}};
  std::string screenRow(kWidth, ' ');
  for (const Move& move : moves) {
    app::vars.messagePos = move.pos;
    app::vars.messageTick = 7;
    app::AdvanceMessageLine();
    const std::string window = text.substr(size_t(move.pos) - 1, move.shownLength);
    screenRow.replace(0, window.size(), window);
    EXPECT_EQ(app::vars.messageWindow, window) << "from " << move.pos;
    EXPECT_EQ(Window(), screenRow) << "from " << move.pos;
    EXPECT_EQ(app::vars.messagePos, move.next) << "from " << move.pos;
  }
}

TEST_F(MessageLine, EmptyTextPrintsNothingButStillDelays) {
  app::vars.delayCount = 800;
  app::vars.messageWindow = "left over";
  EXPECT_EQ(TimeOf(8), 3 * pc::CostOf(pc::Work::ServiceCall) + 800 * pc::CostOf(pc::Work::DelayIteration));
  EXPECT_EQ(app::vars.messagePos, 1);
  EXPECT_EQ(app::vars.messageWindow, "");
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(m.pc.video.Get(x, y), 0) << x << "," << y;
}

}  // namespace
