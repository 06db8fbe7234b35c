/*
 * Covers small shared helpers: seeded shuffling, and how the instance of a component type is
 * chosen. ResMgr gives the place to the last one to wake, while AdsManager keeps the first and
 * outlives a scene clear.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "game/common/GameRoot.h"
#include "game/common/QimRandomize.h"
#include "game/common/ResMgr.h"
#include "game/platform/AdsManager.h"

namespace {

TEST(QimRandomize, ShuffleDrawsOnlyForTwoOrMore) {
  bb::QimRandomize::Seed(7);
  // Copies the whole generator state; comparing it later reveals even a single draw.
  const std::mt19937 before = bb::QimRandomize::rng();
  std::vector<int> none, one{5};
  bb::QimRandomize::Shuffle(none);
  bb::QimRandomize::Shuffle(one);
  EXPECT_EQ(bb::QimRandomize::rng(), before);
  EXPECT_EQ(one, std::vector<int>{5});

  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  bb::QimRandomize::Shuffle(list);
  EXPECT_NE(bb::QimRandomize::rng(), before);
  EXPECT_TRUE(std::is_permutation(list.begin(), list.end(),
                                  std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
  // The same seed gives the same order.
  std::vector<int> again{1, 2, 3, 4, 5, 6, 7, 8};
  // The empty and one-element shuffles drew nothing, so the first list also started from the state
  // right after seeding with 7.
  bb::QimRandomize::Seed(7);
  bb::QimRandomize::Shuffle(again);
  EXPECT_EQ(again, list);
}

TEST(Singleton, LastToWakeIsFoundAndAGoneOneReadsEmpty) {
  eng::World world;
  auto* first = world.CreateNode("A")->AddComponent<bb::ResMgr>();
  EXPECT_EQ(bb::ResMgr::Instance(), first);
  // The node is made inactive before the component is added, so waking is put off until it is
  // activated.
  eng::Node* inactive = world.CreateNode("B");
  inactive->SetActive(false);
  auto* second = inactive->AddComponent<bb::ResMgr>();
  EXPECT_EQ(bb::ResMgr::Instance(), first);  // not awake yet
  inactive->SetActive(true);
  EXPECT_EQ(bb::ResMgr::Instance(), second);
  world.Destroy(second->node());
  world.Step(1.0 / 60);
  EXPECT_EQ(bb::ResMgr::Instance(), nullptr);
  // Types keep separate instances.
  auto* root = world.CreateNode("C")->AddComponent<bb::GameRoot>();
  EXPECT_EQ(bb::GameRoot::Instance(), root);
  EXPECT_EQ(bb::ResMgr::Instance(), nullptr);
}

TEST(AdsManager, FirstToWakeIsTheInstanceAndSurvivesReloads) {
  eng::World world;
  auto* first = world.CreateNode("Ads1")->AddComponent<bb::AdsManager>();
  world.CreateNode("Ads2")->AddComponent<bb::AdsManager>();
  EXPECT_EQ(bb::AdsManager::Instance(), first);
  // Ads1 must outlive this call as a node too, not just as the remembered instance.
  world.ClearScene();
  EXPECT_EQ(bb::AdsManager::Instance(), first);
  EXPECT_NE(world.Find("Ads1"), nullptr);
  EXPECT_EQ(world.Find("Ads2"), nullptr);
}

}  // namespace
