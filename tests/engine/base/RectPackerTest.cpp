// Rectangles placed one at a time: where they go, and that none overlaps another or the edge.
#include "engine/base/RectPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace eng {
namespace {

// Edges are half open, so boxes that just touch do not overlap: one over columns 0 to 3 and one
// starting at x = 4 are apart.
struct Box {
  int x, y, w, h;
  bool Overlaps(const Box& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

TEST(RectPacker, EachRectangleGoesAsHighAsItFitsThenLeftmost) {
  struct Step {
    // The position is ignored when fits is false.
    int w, h;
    bool fits;
    int x, y;
  };
  struct Case {
    const char* name;
    // In the first case the columns are filled to 3, 1 and 2 after three steps, so the 4 x 2 goes
    // to (4, 1), the lowest place, and levels columns 0 to 7 at 3.
    std::vector<Step> steps;
  } cases[] = {
      {"a row, then under its lowest part",
       {{4, 3, true, 0, 0},
        {4, 1, true, 4, 0},
        {2, 2, true, 8, 0},
        {4, 2, true, 4, 1},
        {6, 1, true, 0, 3}}},
      {"a gap too narrow is passed over",
       {{6, 2, true, 0, 0}, {3, 5, true, 6, 0}, {4, 1, true, 0, 2}, {1, 1, true, 9, 0}}},
      {"the whole area, then nothing more", {{10, 10, true, 0, 0}, {1, 1, false, 0, 0}}},
      {"too wide, too tall or empty",
       {{11, 1, false, 0, 0}, {1, 11, false, 0, 0}, {0, 3, false, 0, 0}, {2, 2, true, 0, 0}}},
      {"a rectangle under two neighbours sits below the lower",
       {{5, 4, true, 0, 0}, {5, 2, true, 5, 0}, {8, 3, true, 0, 4}, {2, 6, true, 8, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty 10 x 10 area, but its steps share it, so their order matters.
    // A refused rectangle must take no space.
    RectPacker packer(10, 10);
    for (const Step& s : c.steps) {
      const auto spot = packer.Place(s.w, s.h);
      ASSERT_EQ(spot.has_value(), s.fits) << s.w << " x " << s.h;
      if (!spot) continue;
      EXPECT_EQ(spot->x, s.x) << s.w << " x " << s.h;
      EXPECT_EQ(spot->y, s.y) << s.w << " x " << s.h;
    }
  }
}

TEST(RectPacker, ManyRectanglesStayInsideAndApart) {
  // A fixed seed repeats the same rectangles on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 120);
  RectPacker packer(512, 512);
  std::vector<Box> placed;
  int area = 0;
  for (int i = 0; i < 400; ++i) {
    const int w = side(random), h = side(random);
    const auto spot = packer.Place(w, h);
    // A refusal is expected: 400 rectangles of about 60 x 60 cover over five times the area.
    // Later, smaller ones may still fit.
    if (!spot) continue;
    const Box box{spot->x, spot->y, w, h};
    ASSERT_GE(box.x, 0);
    ASSERT_GE(box.y, 0);
    ASSERT_LE(box.x + w, 512);
    ASSERT_LE(box.y + h, 512);
    for (const Box& other : placed)
      ASSERT_FALSE(box.Overlaps(other)) << "rectangle " << i;
    placed.push_back(box);
    // Since no boxes overlap, this sum is the area really covered; it must pass 183500 of 262144.
    area += w * h;
  }
  // Filled well enough that a page of pictures is not mostly empty.
  EXPECT_GT(area, 512 * 512 * 7 / 10);
}

}  // namespace
}  // namespace eng
