/*
 * Feeds outlines to eng::DecomposeConvex and checks the pieces by their properties rather than by
 * exact vertices: convex, counter-clockwise, at most eight vertices and, for simple outlines,
 * areas that add up to the outline's own. Stroke and Wave build long, thin concave outlines for
 * this. Outlines without area must give no pieces, and eng::ConvexHull is checked on its own at
 * the end.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using eng::Polygon2D;
using eng::Vec2;

namespace {

float Area(const Polygon2D& p) {
  return eng::SignedArea2(p) / 2;
}

// Takes the cross product of consecutive edges, wrapping at the end; a right turn beyond the
// tolerance fails, while collinear vertices pass. The area test is still needed, since points on
// one line turn nowhere.
bool ConvexCcw(const Polygon2D& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
  }
  return Area(p) > 0;
}

// A thick stroke around a polyline, the way a drawn line becomes a collider outline.
Polygon2D Stroke(const std::vector<Vec2>& line, float halfWidth) {
  Polygon2D left, right;
  for (size_t i = 0; i < line.size(); ++i) {
    // The direction runs from the previous to the next point, clamped at both ends, so for i = 0
    // it is line[1] - line[0].
    Vec2 d = line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0];
    Vec2 n = Vec2{-d.y, d.x}.Normalized() * halfWidth;
    left.push_back(line[i] + n);
    right.push_back(line[i] - n);
  }
  // Right side forwards, then left side backwards, closes one loop. For a line along +x the normal
  // is +y, so the loop runs counter-clockwise.
  Polygon2D out(right.begin(), right.end());
  out.insert(out.end(), left.rbegin(), left.rend());
  return out;
}

Polygon2D Wave(int points) {
  std::vector<Vec2> line;
  for (int i = 0; i < points; ++i)
    line.push_back({i * 0.2f, std::sin(i * 0.3f)});
  return Stroke(line, 0.1f);
}

struct OutlineCase {
  std::string name;
  Polygon2D outline;
  float area;  // expected total area of the pieces
  size_t maxPieces;
};

class DecomposeCases : public ::testing::TestWithParam<OutlineCase> {};

}  // namespace

// Every piece must be something Box2D takes (convex, counter-clockwise, at most eight vertices)
// and together they must cover exactly the outline.
TEST_P(DecomposeCases, PiecesAreConvexSmallAndCoverTheOutline) {
  const OutlineCase& c = GetParam();
  auto pieces = eng::DecomposeConvex(c.outline, 8);
  ASSERT_FALSE(pieces.empty());
  EXPECT_LE(pieces.size(), c.maxPieces);
  float total = 0;
  for (auto& p : pieces) {
    EXPECT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), 8u);
    EXPECT_TRUE(ConvexCcw(p));
    total += Area(p);
  }
  EXPECT_NEAR(total, c.area, 1e-3f * std::max(1.0f, c.area));
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeCases,
    ::testing::Values(
        OutlineCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        OutlineCase{"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        OutlineCase{"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 2},
        OutlineCase{
            "U shape", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5, 3},
        OutlineCase{"repeated and collinear points",
                    {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}},
                    1,
                    1},
        OutlineCase{"twelve-sided circle",
                    [] {
                      // Twelve triangles of area sin(30°) / 2 = 0.25 make 3. One piece cannot do,
                      // as twelve vertices exceed the limit of eight.
                      Polygon2D p;
                      for (int i = 0; i < 12; ++i)
                        p.push_back({std::cos(i * eng::kPi / 6), std::sin(i * eng::kPi / 6)});
                      return p;
                    }(),
                    3, 3},
        OutlineCase{"drawn wavy stroke", Wave(60), std::fabs(Area(Wave(60))), 120}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores here, so "L shape" becomes
      // "L_shape".
      std::string s = info.param.name;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(ConvexDecomposition, OutlinesWithoutAreaGiveNoPieces) {
  EXPECT_TRUE(eng::DecomposeConvex(Polygon2D{}).empty());
  EXPECT_TRUE(eng::DecomposeConvex(Polygon2D{{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(eng::DecomposeConvex(Polygon2D{{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(eng::DecomposeConvex(Polygon2D{{1, 1}, {1, 1}, {1, 1}}).empty());
}

// A stroke drawn over itself is not a simple polygon; it must still end and give usable pieces.
TEST(ConvexDecomposition, SelfCrossingOutlinesStillGiveConvexPieces) {
  // Two edges cross at (1, 1) and the lobes cancel to a signed area of 0, so the sum of the pieces
  // is not compared here.
  Polygon2D bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  std::vector<Vec2> loop;
  for (int i = 0; i < 40; ++i)
    loop.push_back({std::cos(i * 0.35f) * 2, std::sin(i * 0.7f)});
  for (const Polygon2D& outline : {bowTie, Stroke(loop, 0.1f)}) {
    auto pieces = eng::DecomposeConvex(outline, 8);
    EXPECT_FALSE(pieces.empty());
    for (auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_TRUE(ConvexCcw(p));
    }
  }
}

TEST(ConvexDecomposition, HullDropsInnerCollinearAndWeldedPoints) {
  // (1, 0) lies on the bottom edge, (1, 1) is inside, and (2, 2.0001) is within 0.001 of (2, 2),
  // which leaves a square of side 2.
  Polygon2D pts{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {2, 2.0001f}};
  Polygon2D hull = eng::ConvexHull(pts, 0.001f);
  ASSERT_EQ(hull.size(), 4u);
  EXPECT_NEAR(Area(hull), 4, 1e-3f);
  EXPECT_TRUE(eng::ConvexHull(Polygon2D{{0, 0}, {1, 1}, {2, 2}}).empty());
}
