// Where the window opens: the largest 4:3 size that fits the desktop's usable area, a whole
// multiple of 640x480 where that is at least 80% of it, and all of it inside that area.
#include <gtest/gtest.h>

#include "host/window/opening_place.h"

namespace {

using host::Rect;

TEST(WindowPlace, OpensWhollyInsideTheUsableAreaAt4To3) {
  struct Case {
    Rect usable;
    Rect window;
  };
  const Case cases[] = {
      {{0, 0, 1400, 1100}, {60, 70, 1280, 960}},     // twice the picture, 91% of 1400x1050
      {{0, 27, 1920, 1053}, {320, 73, 1280, 960}},   // below a panel: the height decides
      {{0, 0, 1920, 1080}, {320, 60, 1280, 960}},    // 89% of 1440x1080: the whole multiple
      {{1920, 0, 1024, 768}, {1920, 0, 1024, 768}},  // a second screen, to the right: 640 is 62%
      {{0, 0, 1366, 768}, {171, 0, 1024, 768}},      // a laptop's screen
      {{0, 32, 1366, 736}, {193, 32, 980, 735}},     // the same below a panel
      {{0, 0, 2560, 1440}, {320, 0, 1920, 1440}},    // three times the picture exactly fits
      {{0, 0, 3000, 1900}, {234, 0, 2532, 1899}},    // three times is 76% of the largest
      {{0, 0, 640, 480}, {0, 0, 640, 480}},          // exactly the picture
      {{0, 0, 800, 600}, {80, 60, 640, 480}},        // 640 is 80% of 800: the whole multiple
      {{0, 0, 810, 608}, {1, 1, 808, 606}},          // 640 is 79% of 808: the largest
      {{0, 0, 639, 479}, {1, 1, 636, 477}},          // a pixel short: scaled down
      {{100, 50, 800, 400}, {234, 50, 532, 399}},    // wide and low
      {{0, 0, 320, 200}, {28, 1, 264, 198}},         // far smaller than the picture
  };
  for (const Case& c : cases) {
    const Rect place = host::OpeningPlace(c.usable, host::kPictureSize);
    EXPECT_EQ(place, c.window) << c.usable.width << "x" << c.usable.height;
  }
}

// Where the desktop names only the screen: the window opens at 7/8 of it each way, clear of a
// panel of up to an eighth of the screen's height and a title bar.
TEST(WindowPlace, LeavesRoomForPanelsTheDesktopDoesNotName) {
  struct Case {
    Rect screen;
    Rect window;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {0, 0, 896, 672}},        // weston's output below its 32-pixel panel: 736 rows
      {{0, 0, 1920, 1080}, {210, 0, 1260, 945}},    // a top bar and a title bar still fit
      {{1920, 0, 1366, 768}, {2069, 0, 896, 672}},  // a second output, to the right
      {{0, 0, 640, 480}, {0, 0, 560, 420}},         // a screen the picture's size: scaled down
  };
  for (const Case& c : cases) {
    const Rect place = host::OpeningPlace(host::RoomForUnnamedPanels(c.screen), host::kPictureSize);
    EXPECT_EQ(place, c.window) << c.screen.width << "x" << c.screen.height;
  }
}

}  // namespace
