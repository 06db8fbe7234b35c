// World pieces inside a UI sub-tree: below a WorldSpaceRoot, positions are world units whatever
// the UI parent's place and scale, also after the parent moves.
#include "game/common/WorldSpaceRoot.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace bbtest {

TEST(WorldSpaceRoot, ChildrenKeepWorldUnitsUnderAMovedAndScaledParent) {
  eng::World world;
  world.MakeCurrent();
  eng::Node* level = world.CreateNode("Level");  // a UI node: screen pixels, scaled canvas
  level->SetLocalPosition({540, 960, 0});
  level->SetLocalScale({0.5f, 0.5f, 1});
  eng::Node* root = world.CreateNode("World");
  root->SetParent(level, false);
  root->AddComponent<bb::WorldSpaceRoot>();
  eng::Node* ball = world.CreateNode("Ball");
  ball->SetParent(root, false);
  ball->SetLocalPosition({1, 2, 0});
  auto expectAt = [&](eng::Vec3 want) {
    eng::Vec3 p = ball->position();
    EXPECT_NEAR(p.x, want.x, 1e-3f);
    EXPECT_NEAR(p.y, want.y, 1e-3f);
    EXPECT_NEAR(ball->lossyScale().x, 1, 1e-5f);
  };
  expectAt({1, 2, 0});
  level->SetLocalPosition({300, 700, 0});
  level->SetLocalScale({2, 2, 1});
  world.Step(1.0 / 60);
  expectAt({1, 2, 0});
}

}  // namespace bbtest
