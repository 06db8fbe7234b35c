// Node hierarchy, paths and transforms.
#include <gtest/gtest.h>

#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

// Compares each component with an absolute tolerance of 1e-4, because poses that went through a
// rotation carry float rounding and would rarely match exactly.
void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Node, PathsFindDescendantsInChildOrder) {
  eng::World world;
  auto* canvas = world.CreateNode("Canvas");
  auto* panel = world.CreateNode("Panel", canvas);
  auto* image = world.CreateNode("RawImage", panel);
  auto* second = world.CreateNode("Panel", canvas);  // same name: the first one wins
  EXPECT_EQ(canvas->Find("Panel/RawImage"), image);
  EXPECT_EQ(world.Find("Canvas/Panel/RawImage"), image);
  // An empty path means the node itself here, while the world, which is no node, answers null for
  // it below.
  EXPECT_EQ(canvas->Find(""), canvas);
  EXPECT_EQ(canvas->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(world.Find(""), nullptr);
  EXPECT_EQ(image->Path(), "Canvas/Panel/RawImage");
  EXPECT_EQ(image->PathFrom(canvas), "Panel/RawImage");
  EXPECT_EQ(canvas->parent(), nullptr);
  EXPECT_EQ(image->Root(), canvas);

  // The two panels share a name, so their order decides the look-up: second moves to index 0,
  // panel shifts to 1, and "Panel" now finds second.
  second->SetAsFirstSibling();
  EXPECT_EQ(canvas->child(0), second);
  EXPECT_EQ(panel->siblingIndex(), 1);
  EXPECT_EQ(canvas->Find("Panel"), second);
  // With two children the highest index is 1, so 99 lands there.
  second->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(canvas->child(1), second);
  EXPECT_EQ(canvas->child(5), nullptr);
}

TEST(Node, ReparentingKeepsTheWorldPoseUnlessAskedOtherwise) {
  eng::World world;
  auto* a = world.CreateNode("A");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalEulerAngles({0, 0, 90});
  a->SetLocalScale({2, 2, 2});
  auto* b = world.CreateNode("B");
  b->SetLocalPosition({1, 1, 0});

  b->SetParent(a);
  ExpectNear(b->position(), {1, 1, 0});
  // World offset (1,1) - (10,0) = (-9,1). Turned by -90 degrees it becomes (1,9), and divided by
  // the scale 2 it gives (0.5,4.5).
  ExpectNear(b->localPosition(), {0.5f, 4.5f, 0});  // rotated by -90 and halved
  ExpectNear(b->lossyScale(), {1, 1, 1});

  auto* c = world.CreateNode("C");
  c->SetLocalPosition({1, 0, 0});
  // With false the local values stay and the world pose changes: (1,0) scaled to (2,0), turned to
  // (0,2), then moved by (10,0) gives (10,2).
  c->SetParent(a, false);
  ExpectNear(c->localPosition(), {1, 0, 0});
  ExpectNear(c->position(), {10, 2, 0});
  ExpectNear(a->TransformPoint({1, 0, 0}), {10, 2, 0});
  ExpectNear(a->InverseTransformPoint({10, 2, 0}), {1, 0, 0});

  c->SetParent(nullptr);  // back to the top level, still in place
  ExpectNear(c->position(), {10, 2, 0});
  EXPECT_EQ(c->parent(), nullptr);
}

TEST(Node, ReparentingUnderOwnDescendantIsRefused) {
  eng::World world;
  LogCapture log;
  auto* a = world.CreateNode("A");
  auto* b = world.CreateNode("B", a);
  // A node counts as its own descendant here, so this call and the next each log one error and
  // leave the tree as it was.
  b->SetParent(b);
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

TEST(Node, TransformVersionChangesForTheWholeSubtree) {
  eng::World world;
  auto* a = world.CreateNode("A");
  auto* b = world.CreateNode("B", a);
  auto* c = world.CreateNode("C", b);
  (void)c->localToWorld();
  // Read after the matrix was computed once, so the difference below comes from moving a, two
  // levels above c.
  uint64_t before = c->transformVersion();
  a->SetLocalPosition({0, 5, 0});
  EXPECT_NE(c->transformVersion(), before);
  ExpectNear(c->position(), {0, 5, 0});
  // Moving again while the chain is still dirty must reach the child as well.
  before = c->transformVersion();
  a->SetLocalPosition({0, 6, 0});
  b->SetLocalPosition({1, 0, 0});
  // Both moves add up, (0,6) from a and (1,0) from b; a matrix left over from the first move would
  // give another result.
  ExpectNear(c->position(), {1, 6, 0});
}

}  // namespace
}  // namespace enginetest
