// Arcs, flood fills and pixel reads on the 640x480 screen.
#include "screen/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "screen/display.h"
#include "screen/lines.h"
#include "screen/service_state.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;
using Offsets = std::set<std::pair<int, int>>;
using Snapshot = std::vector<uint8_t>;

class Screen640 : public ::testing::Test {
 protected:
  Screen640() {
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
  }

  // The pixels of `colour`, as offsets from (cx, cy).
  Offsets PixelsOf(uint8_t colour, int cx = 0, int cy = 0) const {
    Offsets found;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (m.pc.video.Get(x, y) == colour) found.insert({x - cx, y - cy});
    return found;
  }
  size_t CountOf(uint8_t colour) const {
    const auto pixels = m.pc.video.pixels();
    return size_t(std::count(pixels.begin(), pixels.end(), colour));
  }
  Snapshot Pixels() const { return Snapshot(m.pc.video.pixels().begin(), m.pc.video.pixels().end()); }

  TestMachine m;
};

// The right half of the radius 25, aspect 2 ellipse: for each vertical offset (and its
// negation) the horizontal offsets set.
Offsets RightHalfOfLeadEllipse() {
  struct Rows {
    int fromDy, toDy, fromDx, toDx;
  };
  const Rows rows[] = {{25, 25, 0, 2},   {24, 24, 3, 4},  {23, 23, 5, 5}, {22, 22, 6, 6},
                       {21, 21, 7, 7},   {19, 20, 8, 8},  {17, 18, 9, 9}, {15, 16, 10, 10},
                       {11, 14, 11, 11}, {5, 10, 12, 12}, {0, 4, 13, 13}};
  Offsets set;
  for (const Rows& r : rows)
    for (int dy = r.fromDy; dy <= r.toDy; ++dy)
      for (int dx = r.fromDx; dx <= r.toDx; ++dx) set.insert({dx, dy}), set.insert({dx, -dy});
  return set;
}

TEST_F(Screen640, RightHalfArcSetsExactlyTheListedOffsets) {
  screen::DrawArc(450, 125, 25.0f, 8, 2.0f, 4.7124f, 1.5708f);
  EXPECT_EQ(PixelsOf(8, 450, 125), RightHalfOfLeadEllipse());
  EXPECT_EQ(screen::Display().lastPoint, (screen::Point{450, 125}));
  EXPECT_EQ(screen::Display().macroColour, 8);
}

TEST_F(Screen640, WholeEllipseIsTheRightHalfAndItsMirror) {
  screen::DrawArc(225, 125, 25.0f, 8, 2.0f);
  Offsets expected = RightHalfOfLeadEllipse();
  for (const auto& [dx, dy] : RightHalfOfLeadEllipse()) expected.insert({-dx, dy});
  const Offsets drawn = PixelsOf(8, 225, 125);
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(drawn.size(), 112u);
}

TEST_F(Screen640, ArcTakesRealCentreAndTextColour) {
  screen::SetTextColour(3);
  screen::DrawArc(450.5f, 125.0f, 25.4f, -1, 2.0f, 4.7124f, 1.5708f);  // 450.5 goes to the even 450
  EXPECT_EQ(PixelsOf(3, 450, 125), RightHalfOfLeadEllipse());
}

TEST_F(Screen640, ArcFromTopToBottomIsTheLeftHalf) {
  // From the top (pi/2) to the bottom (3pi/2) counter-clockwise is the left half.
  screen::DrawArc(225, 125, 25.0f, 8, 2.0f, 1.5708f, 4.7124f);
  for (const auto& [dx, dy] : PixelsOf(8, 225, 125)) EXPECT_LE(dx, 0) << dx << "," << dy;
  EXPECT_EQ(PixelsOf(8, 225, 125).count({-13, 0}), 1u);
}

TEST_F(Screen640, NegativeAngleAddsLineFromCentre) {
  // A circle (aspect 1) of radius 50 from the top to the left, with a spoke to the top.
  screen::DrawArc(320, 240, 50.0f, 15, 1.0f, -1.5708f, 3.1416f);
  for (int y = 190; y <= 240; ++y) EXPECT_EQ(m.pc.video.Get(320, y), 15) << y;
  EXPECT_EQ(m.pc.video.Get(270, 240), 15);  // the left end
  EXPECT_EQ(m.pc.video.Get(370, 240), 0);   // the right is not in the arc
  EXPECT_EQ(m.pc.video.Get(295, 240), 0);   // no spoke to the left end
}

TEST_F(Screen640, ArcIsClippedToTheScreen) {
  screen::DrawArc(0, 0, 100.0f, 15, 1.0f);
  const Offsets drawn = PixelsOf(15);
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(drawn.count({100, 0}));
  EXPECT_TRUE(drawn.count({0, 100}));
}

TEST_F(Screen640, ArcRefusesBadArguments) {
  struct Case {
    float radius;
    int colour;
    float start;
    const char* message;
  };
  const Case cases[] = {
      {-1.0f, 8, 0.0f, "Illegal function call"}, {25.0f, -2, 0.0f, "Illegal function call"},
      {25.0f, 8, 6.3f, "Illegal function call"}, {25.0f, 8, -6.3f, "Illegal function call"},
      {40000.0f, 8, 0.0f, "Overflow"},
  };
  for (const Case& c : cases) {
    try {
      screen::DrawArc(320, 240, c.radius, c.colour, 2.0f, c.start);
      ADD_FAILURE() << c.radius << " " << c.colour << " " << c.start;
    } catch (const pc::FatalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(CountOf(0), 640u * 480u);
}

// Every pixel reachable from the seed by steps left, right, up and down without passing a
// pixel of the border colour.
std::vector<bool> Reachable(const pc::Video& video, int sx, int sy, uint8_t border) {
  std::vector<bool> seen(640 * 480, false);
  if (video.Get(sx, sy) == border) return seen;
  std::deque<std::pair<int, int>> work{{sx, sy}};
  seen[sy * 640 + sx] = true;
  while (!work.empty()) {
    const auto [x, y] = work.front();
    work.pop_front();
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (!video.Contains(n[0], n[1]) || seen[n[1] * 640 + n[0]] || video.Get(n[0], n[1]) == border) continue;
      seen[n[1] * 640 + n[0]] = true;
      work.push_back({n[0], n[1]});
    }
  }
  return seen;
}

// What a fill from the seed must leave: the reachable pixels in the fill colour, every
// other pixel as it was.
Snapshot ExpectedFill(const pc::Video& video, Snapshot before, int sx, int sy, uint8_t fill, uint8_t border) {
  const std::vector<bool> reach = Reachable(video, sx, sy, border);
  for (size_t i = 0; i < before.size(); ++i)
    if (reach[i]) before[i] = fill;
  return before;
}

// The left end cap of the workbench with a stray line of another colour inside it.
void DrawEndCap() {
  screen::DrawArc(225, 125, 25.0f, 8, 2.0f);
  screen::DrawLine(218, 110, 230, 140, 4);
}

TEST_F(Screen640, FillInsideClosedOutlineFillsExactlyTheInside) {
  DrawEndCap();
  const Snapshot expected = ExpectedFill(m.pc.video, Pixels(), 225, 125, 1, 8);
  screen::FloodFill(225, 125, 1, 8);
  EXPECT_EQ(Pixels(), expected);
  EXPECT_EQ(screen::Display().lastPoint, (screen::Point{225, 125}));
  EXPECT_EQ(screen::Display().macroColour, 1);
  EXPECT_EQ(m.pc.video.Get(218, 110), 1);  // the stray line is painted over

  const uint64_t changes = m.pc.video.changes();
  screen::FloodFill(225, 125, 1, 8);  // the same fill again changes nothing
  screen::FloodFill(220, 130, 1, 8);
  EXPECT_EQ(Pixels(), expected);
  EXPECT_EQ(m.pc.video.changes(), changes);
}

TEST_F(Screen640, FillWithBorderColourMergesWithOutline) {
  DrawEndCap();
  const Snapshot expected = ExpectedFill(m.pc.video, Pixels(), 225, 125, 8, 8);
  screen::FloodFill(225, 125, 8, 8);
  EXPECT_EQ(Pixels(), expected);
  EXPECT_EQ(PixelsOf(8, 225, 125).count({0, 0}), 1u);
}

TEST_F(Screen640, FillFromBorderPixelOrOffScreenDoesNothing) {
  DrawEndCap();
  const Snapshot before = Pixels();
  const std::pair<int, int> seeds[] = {{225, 100}, {-1, 125}, {640, 0}, {0, 480}};
  for (const auto& [x, y] : seeds) {
    screen::FloodFill(x, y, 1, 8);
    EXPECT_EQ(Pixels(), before) << x << "," << y;
    EXPECT_EQ(screen::Display().lastPoint, (screen::Point{int16_t(x), int16_t(y)}));
  }
}

TEST_F(Screen640, FillDoesNotGoOnThroughRunThatAlreadyHasFillColour) {
  // A box split by a row that already holds the fill colour: the fill stops at that row.
  screen::DrawBox(100, 100, 200, 200, 8);
  screen::DrawLine(101, 150, 199, 150, 1);
  screen::FloodFill(150, 120, 1, 8);
  EXPECT_EQ(m.pc.video.Get(150, 149), 1);
  EXPECT_EQ(m.pc.video.Get(150, 151), 0);
  EXPECT_EQ(m.pc.video.Get(101, 199), 0);
}

// A full-screen maze of colour 8 walls with one-pixel corridors, carved at random, cut in
// two by a closed wall, with pixels of another colour scattered through the corridors.
void DrawMaze(pc::Video& video, unsigned seed) {
  std::mt19937 random(seed);
  screen::FillBox(0, 0, 639, 479, 8);
  const int cellsAcross = 319, cellsDown = 239;
  std::vector<bool> carved(cellsAcross * cellsDown, false);
  std::vector<std::pair<int, int>> path{{0, 0}};
  carved[0] = true;
  video.Set(1, 1, 0);
  while (!path.empty()) {
    const auto [cx, cy] = path.back();
    std::pair<int, int> options[4];
    int count = 0;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nx = cx + s[0], ny = cy + s[1];
      if (nx >= 0 && ny >= 0 && nx < cellsAcross && ny < cellsDown && !carved[ny * cellsAcross + nx])
        options[count++] = {nx, ny};
    }
    if (count == 0) {
      path.pop_back();
      continue;
    }
    const auto [nx, ny] = options[random() % count];
    carved[ny * cellsAcross + nx] = true;
    video.Set(cx + nx + 1, cy + ny + 1, 0);  // the wall between the two cells
    video.Set(2 * nx + 1, 2 * ny + 1, 0);
    path.push_back({nx, ny});
  }
  screen::DrawBox(201, 101, 401, 301, 8);
  for (int i = 0; i < 5000; ++i) {
    const int x = int(random() % 640), y = int(random() % 480);
    if (video.Get(x, y) == 0) video.Set(x, y, 4);
  }
}

// Random colour 8 pixels over the whole screen: many small areas and diagonal gaps.
void DrawNoise(pc::Video& video, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      video.Set(x, y, random() % 100 < 35 ? 8 : uint8_t(random() % 3 * 2));  // never the fill colour 1
  video.Set(320, 240, 0);
}

TEST_F(Screen640, LargeFillsReachExactlyTheConnectedArea) {
  struct Case {
    const char* name;
    void (*draw)(pc::Video&, unsigned);
    int seedX, seedY;
  };
  const Case cases[] = {{"maze", DrawMaze, 1, 1}, {"noise", DrawNoise, 320, 240}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      c.draw(m.pc.video, seed);
      const Snapshot expected = ExpectedFill(m.pc.video, Pixels(), c.seedX, c.seedY, 1, 8);
      screen::FloodFill(c.seedX, c.seedY, 1, 8);
      EXPECT_EQ(Pixels(), expected) << c.name << " " << seed;
    }
  }
}

TEST_F(Screen640, FillOfOpenScreenCoversEverything) {
  screen::FloodFill(17, 400, 5, 8);
  EXPECT_EQ(CountOf(5), 640u * 480u);
}

TEST_F(Screen640, FullQueueStopsWithOutOfMemory) {
  DrawMaze(m.pc.video, 7);
  try {
    screen::PaintArea(1, 1, 1, 8, 4);
    FAIL() << "a queue of 4 records held the whole maze";
  } catch (const pc::FatalError& e) {
    EXPECT_STREQ(e.what(), "Out of memory");
  }
}

TEST_F(Screen640, ReadPixelGivesColourOrMinusOneOffScreen) {
  screen::FillBox(82, 68, 90, 83, 6);
  screen::DrawLine(10, 10, 20, 20, 5);  // lastPoint (20, 20)
  EXPECT_EQ(screen::ReadPixel(83, 73), 6);
  EXPECT_EQ(screen::ReadPixel(81, 73), 0);
  EXPECT_EQ(screen::ReadPixel(639, 479), 0);
  for (const auto& [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}})
    EXPECT_EQ(screen::ReadPixel(int16_t(x), int16_t(y)), -1) << x << "," << y;
  EXPECT_EQ(screen::Display().lastPoint, (screen::Point{20, 20}));
}

}  // namespace
