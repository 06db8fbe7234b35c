/*
 * Steps an empty world once and expects one counted frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

TEST(World, StepsAFrame) {
  eng::World world;
  world.Step(1.0 / 60);
  EXPECT_EQ(world.frameCount(), 1);
}
