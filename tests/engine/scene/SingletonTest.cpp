// The singleton base: the instance that woke last is the instance, until it is gone.
#include <gtest/gtest.h>

#include "engine/scene/Singleton.h"
#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

class Manager : public eng::Singleton<Manager> {};

TEST(Singleton, EveryInstanceThatWakesTakesOver) {
  eng::World world;
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* first = world.CreateNode("First")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);

  auto* sleeper = world.CreateNode("Sleeper");
  sleeper->SetActive(false);
  auto* late = sleeper->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);  // not awake yet

  auto* second = world.CreateNode("Second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), second);
  sleeper->SetActive(true);
  EXPECT_EQ(Manager::Instance(), late);
  sleeper->SetActive(false);
  sleeper->SetActive(true);  // reactivation does not wake it again
  EXPECT_EQ(Manager::Instance(), late);

  world.Destroy(sleeper);
  EXPECT_EQ(Manager::Instance(), late);  // until the end of the frame
  world.Step(kFrame);
  EXPECT_EQ(Manager::Instance(), nullptr);  // gone: not handed back to an older one
}

TEST(Singleton, InstanceDoesNotOutliveItsWorld) {
  {
    eng::World world;
    world.CreateNode("M")->AddComponent<Manager>();
    EXPECT_NE(Manager::Instance(), nullptr);
  }
  EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
}  // namespace enginetest
