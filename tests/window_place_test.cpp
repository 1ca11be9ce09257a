// Where the window opens: whole multiples of 640x480 on a desktop large enough, 4:3 scaled
// down on a smaller one, and all of it inside the desktop's usable area.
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
      {{0, 0, 1400, 1100}, {60, 70, 1280, 960}},      // twice the picture
      {{0, 27, 1920, 1053}, {320, 73, 1280, 960}},    // below a panel: the height decides
      {{1920, 0, 1024, 768}, {2112, 144, 640, 480}},  // a second screen, to the right
      {{0, 0, 640, 480}, {0, 0, 640, 480}},           // exactly the picture
      {{0, 0, 639, 479}, {1, 1, 636, 477}},           // a pixel short: scaled down
      {{100, 50, 800, 400}, {234, 50, 532, 399}},     // wide and low
      {{0, 0, 320, 200}, {28, 1, 264, 198}},          // far smaller than the picture
  };
  for (const Case& c : cases) {
    const Rect place = host::OpeningPlace(c.usable, host::kPictureSize);
    EXPECT_EQ(place, c.window) << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace
