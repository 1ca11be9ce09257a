// Between a window's pixels and the mode's: the spans of a scaled axis, the picture's place in
// the window, the pointer over it, and the rows and columns of a film that a change shows.
#include "host/picture_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::LayOut;
using host::Point;
using host::Rect;
using host::Size;

// "0 0 0+1 1": source pixel 0 twice, the blend of 0 and 1, source pixel 1.
std::string Written(const std::vector<host::Span>& spans) {
  std::string s;
  for (const host::Span& span : spans) {
    if (!s.empty()) s += ' ';
    s += std::to_string(span.first);
    if (span.blended()) s += "+" + std::to_string(span.second);
  }
  return s;
}

TEST(PictureMap, LaysOutSmallAxesAsWrittenOut) {
  struct Case {
    int source, screen;
    const char* spans;
  };
  const Case cases[] = {
      {4, 4, "0 1 2 3"},     {4, 8, "0 0 1 1 2 2 3 3"}, {4, 6, "0 0+1 1 2 2+3 3"}, {3, 7, "0 0 0+1 1 1 2 2"},
      {2, 5, "0 0 0+1 1 1"}, {4, 3, "0 1 2"},  // smaller than the source: the nearest pixel
  };
  for (const Case& c : cases)
    EXPECT_EQ(Written(LayOut(c.source, c.screen)), c.spans) << c.source << " over " << c.screen;
}

// The window's real sizes: every source pixel has the same whole number of exact screen
// pixels, the rest are blends of two neighbours, never two side by side, evenly apart.
TEST(PictureMap, EveryPixelTheSameSizeAtTheWindowsSizes) {
  const std::pair<int, int> axes[] = {{320, 1280}, {320, 1440}, {320, 1400}, {200, 960},  {200, 1080},
                                      {200, 1050}, {640, 1440}, {640, 1400}, {480, 1050}, {480, 1080}};
  for (const auto& [source, screen] : axes) {
    const std::vector<host::Span> spans = LayOut(source, screen);
    const int k = screen / source;
    std::vector<int> exact(size_t(source), 0), blendsAfter;
    for (size_t x = 0; x < spans.size(); ++x) {
      const host::Span s = spans[x];
      if (!s.blended()) {
        ++exact[s.first];
        continue;
      }
      ASSERT_EQ(s.second, s.first + 1) << source << " over " << screen << " at " << x;
      ASSERT_TRUE(x > 0 && x + 1 < spans.size() && spans[x - 1].first == s.first && spans[x + 1].first == s.second)
          << source << " over " << screen << ": the blend at " << x << " is not between its two pixels";
      blendsAfter.push_back(s.first);
    }
    for (int b = 0; b < source; ++b) ASSERT_EQ(exact[size_t(b)], k) << source << " over " << screen << ", pixel " << b;
    EXPECT_EQ(int(blendsAfter.size()), screen - k * source) << source << " over " << screen;
    int shortest = source, longest = 0;
    for (size_t i = 1; i < blendsAfter.size(); ++i) {
      shortest = std::min(shortest, blendsAfter[i] - blendsAfter[i - 1]);
      longest = std::max(longest, blendsAfter[i] - blendsAfter[i - 1]);
    }
    EXPECT_LE(longest - shortest, 1) << source << " over " << screen << ": blends unevenly apart";
  }
}

TEST(PictureMap, PictureIsTheLargest4By3AreaOrWholeMultiplesCentred) {
  struct Case {
    host::Size window, source;
    bool whole;
    Rect picture;
  };
  const Case cases[] = {
      {{1280, 960}, {640, 480}, false, {0, 0, 1280, 960}},     {{1920, 1080}, {640, 480}, false, {240, 0, 1440, 1080}},
      {{1920, 1080}, {320, 200}, false, {240, 0, 1440, 1080}}, {{640, 1000}, {640, 480}, false, {0, 260, 640, 480}},
      {{1920, 1080}, {640, 480}, true, {320, 60, 1280, 960}},  {{1920, 1080}, {320, 200}, true, {320, 40, 1280, 1000}},
      {{1280, 960}, {320, 200}, true, {0, 80, 1280, 800}},     {{500, 300}, {640, 480}, true, {50, 0, 400, 300}},
      {{1920, 1080}, {0, 0}, true, {240, 0, 1440, 1080}},  // no program running yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::PictureArea(c.window, c.source, c.whole), c.picture)
        << host::SizeText(c.window) << " for " << host::SizeText(c.source) << (c.whole ? " whole" : "");
}

// The pointer over the window at the sizes a window has, filled or in whole multiples: the
// corners, the middle, and the black bars beside the picture, held at its edges.
TEST(PictureMap, WindowPixelToModePixel) {
  struct Case {
    Size window, mode;
    bool whole;
    Point pixel, expected;
  };
  const Case cases[] = {
      {{1280, 960}, {640, 480}, false, {0, 0}, {0, 0}},
      {{1280, 960}, {640, 480}, false, {1279, 959}, {639, 479}},
      {{1280, 960}, {640, 480}, false, {641, 3}, {320, 1}},
      {{1920, 1080}, {640, 480}, false, {0, 500}, {0, 222}},  // the bar on the left
      {{1920, 1080}, {640, 480}, false, {960, 540}, {320, 240}},
      {{1920, 1080}, {640, 480}, false, {1919, 1079}, {639, 479}},  // the bar on the right
      {{1920, 1080}, {320, 200}, true, {100, 20}, {0, 0}},          // the bars above and beside
      {{1920, 1080}, {320, 200}, true, {323, 44}, {0, 0}},          // a mode pixel is 4x5 window pixels
      {{1920, 1080}, {320, 200}, true, {324, 45}, {1, 1}},
      {{1920, 1080}, {320, 200}, true, {1700, 1070}, {319, 199}},
      {{500, 300}, {640, 480}, true, {449, 299}, {638, 478}},  // smaller than the mode
  };
  for (const Case& c : cases) {
    const Rect picture = host::PictureArea(c.window, c.mode, c.whole);
    EXPECT_EQ(host::ModePixelAt(c.pixel, picture, c.mode), c.expected)
        << host::SizeText(c.window) << (c.whole ? " whole" : "") << " at " << c.pixel.x << "," << c.pixel.y;
  }
}

// The way back, where the window puts the pointer onto the program's cursor: every mode pixel's
// window pixel points at that mode pixel again, and lies in the middle of the pixels showing it.
TEST(PictureMap, ModePixelToWindowPixelAndBack) {
  struct Case {
    Size window, mode;
    bool whole;
  };
  const Case cases[] = {
      {{1280, 960}, {640, 480}, false}, {{2560, 2048}, {640, 480}, false}, {{1920, 1080}, {320, 200}, true},
      {{1000, 750}, {640, 480}, false}, {{1366, 768}, {320, 200}, false},
  };
  for (const Case& c : cases) {
    const Rect picture = host::PictureArea(c.window, c.mode, c.whole);
    for (int y = 0; y < c.mode.height; ++y)
      for (int x = 0; x < c.mode.width; ++x) {
        const Point pixel = host::WindowPixelOf({x, y}, picture, c.mode);
        ASSERT_EQ(host::ModePixelAt(pixel, picture, c.mode), (Point{x, y}))
            << host::SizeText(c.window) << (c.whole ? " whole" : "") << " at " << x << "," << y;
      }
  }
  // 4x4 window pixels a mode pixel, below the 64 rows of black at the top.
  const Rect fullScreen = host::PictureArea({2560, 2048}, {640, 480}, false);
  EXPECT_EQ(host::WindowPixelOf({85, 134}, fullScreen, {640, 480}), (Point{341, 64 + 537}));
  // Smaller than the mode: a pixel that shows a mode pixel near it.
  const Rect small = host::PictureArea({500, 300}, {640, 480}, false);
  EXPECT_EQ(host::ModePixelAt(host::WindowPixelOf({639, 479}, small, {640, 480}), small, {640, 480}),
            (Point{638, 478}));
}

TEST(PictureMap, FractionToModePixelHeldWithin) {
  struct Case {
    double x, y;
    Size mode;
    Point expected;
  };
  const Case cases[] = {
      {0.0, 0.0, {640, 480}, {0, 0}},    {0.25, 0.25, {640, 480}, {160, 120}},  {1.0, 1.0, {640, 480}, {639, 479}},
      {-0.2, 0.5, {640, 480}, {0, 240}}, {0.5, 0.9999, {320, 200}, {160, 199}}, {1.5, -3.0, {320, 200}, {319, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::ModePixelAtFraction(c.x, c.y, c.mode), c.expected)
        << c.x << "," << c.y << " of " << host::SizeText(c.mode);
}

TEST(PictureMap, PointToPixelOnADenseScreen) {
  EXPECT_EQ(host::PixelAtPoint({10, 21}, {640, 480}, {1280, 960}), (Point{20, 42}));
  EXPECT_EQ(host::PixelAtPoint({11, 21}, {640, 480}, {960, 720}), (Point{16, 31}));
  EXPECT_EQ(host::PixelAtPoint({10, 21}, {0, 0}, {1280, 960}), (Point{10, 21}));  // no size known: as it is
}

// Each screen row of a 200-row mode shows two or three rows of the film's 480, and one row after
// another they cover the film's rows once each, the last one too.
TEST(PictureMap, ScreenRowsCoverTheFilmsRowsOnceEach) {
  for (const auto& [screen, picture] : {std::pair{200, 480}, std::pair{480, 480}, std::pair{320, 640}}) {
    int next = 0;
    for (int row = 0; row < screen; ++row) {
      const auto [first, last] = host::PictureSpan(row, 1, screen, picture);
      ASSERT_EQ(first, next) << "row " << row << " of " << screen << " over " << picture;
      ASSERT_GE(last, first) << "row " << row << " of " << screen << " over " << picture;
      next = last + 1;
    }
    EXPECT_EQ(next, picture) << screen << " over " << picture;
    EXPECT_EQ(host::PictureSpan(0, screen, screen, picture), (std::pair{0, picture - 1}));
  }
  EXPECT_EQ(host::PictureSpan(1, 2, 200, 480), (std::pair{3, 7}));
}

}  // namespace
