// Scaling the screen to the window: whole multiples, single blend pixels on boundaries only,
// and a band of rows drawn alone the same as in a whole picture.
#include "host/scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::LayOut;
using host::Pixel32;
using host::Rect;

// A pixel a letter or two, so that the expected pictures below read as pictures.
// NOLINTBEGIN(readability-identifier-naming)
constexpr Pixel32 A = 0xFF000000, B = 0xFF0000FE, C = 0xFFFE0000, D = 0xFF00FE00;
constexpr Pixel32 AB = 0xFF00007F, CD = 0xFF7F7F00, AC = 0xFF7F0000, BD = 0xFF007F7F, ABCD = 0xFF404040, _ = 0;
// NOLINTEND(readability-identifier-naming)

// A 2x2 source over a 5x3 picture placed at (1, 1) of a 7x5 output: the middle column and
// row are blends, the corner where they cross the blend of the blends.
TEST(Scaler, DrawsBlendsBetweenPixelsOnly) {
  const Pixel32 source[] = {A, B, C, D};
  std::vector<Pixel32> out(7 * 5, 0);
  host::Scaler scaler;
  scaler.Fit({2, 2}, {1, 1, 5, 3});
  scaler.Draw(source, 2, {scaler.Whole()}, out.data(), 7);
  const std::vector<Pixel32> expected = {
      _, _,  _,  _,    _,  _,  _,  //
      _, A,  A,  AB,   B,  B,  _,  //
      _, AC, AC, ABCD, BD, BD, _,  //
      _, C,  C,  CD,   D,  D,  _,  //
      _, _,  _,  _,    _,  _,  _,  //
  };
  EXPECT_EQ(out, expected);
}

// A whole picture equals each screen pixel worked out alone from the layout's spans, at the
// window's sizes and at small ones: a source pixel, the blend of two beside each other, or a
// blend row's blend of the two rows' pixels.
TEST(Scaler, DrawsEveryPixelAsTheLayoutSays) {
  const std::pair<host::Size, host::Size> cases[] = {
      {{320, 200}, {1440, 1080}}, {{320, 200}, {2880, 2160}}, {{640, 480}, {1440, 1080}}, {{640, 480}, {2880, 2160}},
      {{640, 480}, {1280, 960}},  {{320, 200}, {1280, 800}},  {{3, 5}, {8, 12}},          {{7, 4}, {5, 3}},
  };
  for (const auto& c : cases) {
    const host::Size size = c.first, screen = c.second;
    std::vector<Pixel32> source(size_t(size.width) * size_t(size.height));
    for (size_t i = 0; i < source.size(); ++i) source[i] = 0xFF000000u | Pixel32(i * 0x9E3779B1u >> 8);
    host::Scaler scaler;
    scaler.Fit(size, {0, 0, screen.width, screen.height});
    std::vector<Pixel32> drawn(size_t(screen.width) * size_t(screen.height));
    scaler.Draw(source.data(), size.width, {scaler.Whole()}, drawn.data(), screen.width);
    const std::vector<host::Span> columns = LayOut(size.width, screen.width), rows = LayOut(size.height, screen.height);
    auto across = [&](int row, host::Span c) {
      const Pixel32* line = source.data() + size_t(row) * size_t(size.width);
      return c.blended() ? host::Blend(line[c.first], line[c.second]) : line[c.first];
    };
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x) {
        const host::Span r = rows[size_t(y)], c = columns[size_t(x)];
        const Pixel32 expected =
            r.blended() ? host::Blend(across(r.first, c), across(r.second, c)) : across(r.first, c);
        wrong += drawn[size_t(y) * size_t(screen.width) + size_t(x)] != expected;
      }
    EXPECT_EQ(wrong, 0) << host::SizeText(size) << " over " << host::SizeText(screen);
  }
}

// Changed source rectangles redrawn alone, with the blend rows and columns beside them, give
// the picture a whole redraw gives: each pixel alone, and rectangles that meet or overlap,
// listed in either order (a blend row between two of them needs both).
TEST(Scaler, ChangedRectanglesRedrawnAloneEqualAWholeRedraw) {
  constexpr int kWidth = 3, kHeight = 5;
  std::vector<Pixel32> source(kWidth * kHeight);
  for (size_t i = 0; i < source.size(); ++i) source[i] = 0xFF000000u | Pixel32(i * 0x0A0B0C);
  const Rect picture{0, 0, 8, 12};
  host::Scaler scaler;
  scaler.Fit({kWidth, kHeight}, picture);
  std::vector<Pixel32> kept(size_t(picture.width) * picture.height), whole(kept.size());
  scaler.Draw(source.data(), kWidth, {scaler.Whole()}, kept.data(), picture.width);
  std::vector<std::vector<Rect>> changes;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) changes.push_back({{x, y, 1, 1}});
  changes.push_back({{0, 1, 2, 1}, {1, 2, 2, 1}});  // diagonal neighbours
  changes.push_back({{1, 2, 2, 1}, {0, 1, 2, 1}});
  changes.push_back({{0, 0, 3, 2}, {1, 1, 1, 3}});  // overlapping
  changes.push_back({{1, 3, 1, 2}, {0, 2, 3, 2}});
  for (const std::vector<Rect>& change : changes) {
    std::vector<Rect> areas;
    for (const Rect& r : change) {
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) source[size_t(y * kWidth + x)] += 0x00113355;
      areas.push_back(scaler.Showing(r));
    }
    scaler.Draw(source.data(), kWidth, areas, kept.data(), picture.width);
    scaler.Draw(source.data(), kWidth, {scaler.Whole()}, whole.data(), picture.width);
    ASSERT_EQ(kept, whole) << "after a change at " << change[0].x << "," << change[0].y << " and " << change.size() - 1
                           << " more";
  }
}

// A band of the picture's rows drawn alone into a buffer that holds nothing else (with the
// rows its edge blends need, from WithBlendSources) comes out as those rows of the whole
// picture: bands of every height from every row at small sizes, and bands with a blend row at
// either edge at the page's size.
TEST(Scaler, ABandDrawnAloneEqualsItsRowsOfTheWholePicture) {
  struct Case {
    host::Size source, screen;
    std::vector<Rect> bands;  // none: every band
  };
  const Case cases[] = {
      {{3, 5}, {8, 12}, {}},
      {{7, 4}, {5, 3}, {}},
      {{20, 13}, {57, 40}, {}},
      {{320, 200},
       {1440, 1080},
       {{0, 0, 1440, 182}, {0, 0, 1440, 6}, {0, 5, 1440, 1}, {0, 5, 1440, 16}, {600, 21, 9, 8}, {0, 910, 1440, 170}}},
  };
  for (const Case& c : cases) {
    std::vector<Pixel32> source(size_t(c.source.width) * size_t(c.source.height));
    for (size_t i = 0; i < source.size(); ++i) source[i] = 0xFF000000u | Pixel32(i * 0x9E3779B1u >> 8);
    host::Scaler scaler;
    scaler.Fit(c.source, {0, 0, c.screen.width, c.screen.height});
    const int width = c.screen.width;
    std::vector<Pixel32> whole(size_t(width) * size_t(c.screen.height));
    scaler.Draw(source.data(), c.source.width, {scaler.Whole()}, whole.data(), width);
    std::vector<Rect> bands = c.bands;
    if (bands.empty())
      for (int top = 0; top < c.screen.height; ++top)
        for (int height = 1; top + height <= c.screen.height; ++height) bands.push_back({0, top, width, height});
    for (const Rect& band : bands) {
      const Rect drawn = scaler.WithBlendSources(band);
      ASSERT_TRUE(drawn.y >= 0 && drawn.y + drawn.height <= c.screen.height);
      std::vector<Pixel32> alone(size_t(drawn.height) * size_t(width), 0x12345678u);
      scaler.Draw(source.data(), c.source.width, {drawn}, alone.data(), width, drawn.y);
      int wrong = 0;
      for (int y = band.y; y < band.y + band.height; ++y)
        for (int x = band.x; x < band.x + band.width; ++x)
          wrong +=
              alone[size_t(y - drawn.y) * size_t(width) + size_t(x)] != whole[size_t(y) * size_t(width) + size_t(x)];
      ASSERT_EQ(wrong, 0) << host::SizeText(c.source) << " over " << host::SizeText(c.screen) << ", rows " << band.y
                          << " to " << band.y + band.height - 1;
    }
  }
}

// Rectangles are joined where their box costs no more to send than the two: apart when
// farther, joined along a row, down a column, overlapping, in a chain where the first box is
// what makes the last worth joining, and side by side where the box saves the rows' cost.
TEST(Scaler, JoinsRectanglesWhereOneBoxCostsNoMore) {
  struct Case {
    std::vector<Rect> rects;
    host::SendCost cost;
    std::vector<Rect> joined;
  };
  const Case cases[] = {
      {{{0, 0, 10, 10}, {20, 0, 10, 10}}, {99, 0}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},  // a gap of 100 pixels
      {{{0, 0, 10, 10}, {20, 0, 10, 10}}, {100, 0}, {{0, 0, 30, 10}}},
      {{{5, 0, 10, 10}, {5, 12, 10, 4}}, {20, 0}, {{5, 0, 10, 16}}},
      {{{5, 0, 10, 10}, {5, 12, 10, 4}}, {20, 1}, {{5, 0, 10, 10}, {5, 12, 10, 4}}},  // two more rows
      {{{0, 0, 10, 10}, {5, 5, 10, 10}}, {25, 0}, {{0, 0, 15, 15}}},  // a box of 225, the two 200 (the overlap twice)
      {{{0, 0, 10, 10}, {5, 5, 10, 10}}, {24, 0}, {{0, 0, 10, 10}, {5, 5, 10, 10}}},
      {{{0, 0, 4, 4}, {100, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 92, 4}}, {0, 0}, {{0, 0, 104, 4}}},
      {{{0, 0, 10, 10}, {20, 0, 10, 10}}, {50, 5}, {{0, 0, 30, 10}}},                   // 400 as one, 400 apart
      {{{0, 0, 10, 10}, {20, 0, 10, 10}}, {50, 4}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},  // 390 as one, 380 apart
      {{{0, 0, 0, 5}, {3, 3, 2, 2}, {1, 1, 4, 0}}, {1000, 0}, {{3, 3, 2, 2}}},          // the empty ones are dropped
  };
  for (const Case& c : cases) {
    std::vector<Rect> rects = c.rects;
    host::JoinCheaply(rects, c.cost);
    EXPECT_EQ(rects, c.joined) << c.rects.size() << " rectangles, the first at " << c.rects[0].x << "," << c.rects[0].y
                               << ", at a cost of " << c.cost.request << " and " << c.cost.row << " a row";
  }
}

}  // namespace
