// The switch to 640x480 after the title and the mouse report, on both kinds of machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/replay_run.h"
#include "tests/support/screen_text.h"

namespace {

using testing_support::ReadColour;
using testing_support::ReadText;
using testing_support::RunScript;

// Replays scripts on a machine with a mouse and on one without, and reads the text and colours of
// the screens between title and workbench or farewell. The shots on either side of a pause's end
// fix its length. With a mouse the key comes at 0.5 s, so the shots at 2.3 s and 2.7 s enclose the
// end of a two-second pause.
TEST(Detection, ReportsTheMouseThenPausesBeforeTheWorkbench) {
  // A key ends the title at 0.5 s; the report follows at once.
  const auto run =
      RunScript("wait 500ms\nkey x\nwait 100ms\nshot report\nwait 1.7s\nshot still\nwait 400ms\nshot after\n");
  const auto& report = run.shot("report");
  ASSERT_EQ(report.width, 640);
  ASSERT_EQ(report.height, 480);
  EXPECT_EQ(ReadText(report, 28, 18, 36), "A mouse with 2 buttons was detected.");
  EXPECT_EQ(ReadColour(report, 28, 18, 36), 2);
  EXPECT_EQ(ReadText(run.shot("still"), 28, 18, 12), "A mouse with") << "the pause lasts two seconds";
  EXPECT_EQ(ReadText(run.shot("after"), 1, 33, 11), "KORVEL v1.5") << "then the workbench";
  // The log gives the time of the mode switch itself, which the shots can only bracket.
  const std::vector<double> modeAt = testing_support::EventTimes(run.log, "mode 12h 640x480 16 colours");
  ASSERT_FALSE(modeAt.empty());
  EXPECT_GT(modeAt[0], 0.5);
  EXPECT_LT(modeAt[0], 0.6);
}

TEST(Detection, WithoutAMouseApologisesOnTheNextRowThenFarewell) {
  const pc::MachineConfig noMouse{.mouseInstalled = false};
  // The key comes at once, so the shots fall at about 0.1, 3.8 and 4.3 s, the last two on either
  // side of the four-second mark.
  const auto run =
      RunScript("key x\nwait 100ms\nshot report\nwait 3.7s\nshot still\nwait 500ms\nshot after\n", noMouse);
  const auto& report = run.shot("report");
  EXPECT_EQ(ReadText(report, 29, 1, 65), "Sorry, could not find a mouse on this system. Returning to DOS...");
  EXPECT_EQ(ReadColour(report, 29, 1, 65), 15);
  EXPECT_EQ(ReadColour(report, 28, 1, 80), -1) << "row 28 stays empty";
  EXPECT_EQ(ReadText(run.shot("still"), 29, 1, 5), "Sorry") << "the pause lasts four seconds";
  EXPECT_EQ(ReadText(run.shot("after"), 32, 23, 40), "Please support your local BBS...DONATE!!");
}

}  // namespace
