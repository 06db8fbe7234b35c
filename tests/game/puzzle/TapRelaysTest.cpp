// Tap relays reaching the element above an ended one, and the cooldown timer's count of frames.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CDTimer.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG_LevelStart.h"
#include "game/puzzle/TapRelays.h"
#include "game/puzzle/VisibilityComponents.h"

namespace bbtest {

namespace {

TEST(TapRelays, APressInsideAnEndedElementReachesTheElementAbove) {
  eng::World world;
  world.MakeCurrent();
  eng::Node* marker = world.CreateNode("Marker");
  marker->SetActive(false);

  eng::Node* outer = world.CreateNode("Outer");
  outer->SetActive(false);
  outer->AddComponent<bb::PZG_Base>()->gameState = bb::GameState::Start;
  auto* show = outer->AddComponent<bb::PZG__Component_Show>();
  show->activeState = bb::GameState::Tap;
  show->hideGameobjs.push_back(marker);
  // The picture is an element of its own that has ended; its relay finds the one above.
  eng::Node* picture = world.CreateNode("Picture");
  picture->SetParent(outer, false);
  picture->AddComponent<bb::PZG_Base>()->gameState = bb::GameState::End;
  auto* relay = picture->AddComponent<bb::TapCallBack>();
  outer->SetActive(true);

  relay->OnPointerDown({});
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(relay->callBack.get(), outer->GetComponent<bb::PZG_Base>());
  EXPECT_EQ(picture->parent(), outer);
}

// A picture found through the find-the-picture level's start element stops taking pointer hits, so
// it is counted once; the element still records the tap.
TEST(TapRelays, APictureTappedIntoTheLevelBrainTakesNoMoreHits) {
  eng::World world;
  world.MakeCurrent();
  eng::Node* level = world.CreateNode("Level");
  auto* brain = level->AddComponent<bb::PZG_LevelStartBrain>();
  eng::Node* found = world.CreateNode("Found");
  found->SetActive(false);
  auto* count = level->AddComponent<bb::PZG__Component_Show>();
  count->activeState = bb::GameState::Tap;
  count->hideGameobjs.push_back(found);
  eng::Node* picture = world.CreateNode("Picture");
  picture->AddComponent<eng::RectTransform>();
  auto* image = picture->AddComponent<eng::UIImage>();
  auto* relay = picture->AddComponent<bb::TapCallBack>();
  relay->callBack = brain;
  world.Step(1.0 / 60);  // the level element starts itself
  ASSERT_EQ(brain->gameState, bb::GameState::Start);

  relay->OnPointerDown({});
  EXPECT_TRUE(found->activeSelf());
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(picture->parent(), level);
  EXPECT_EQ(brain->lastActiveState, bb::GameState::Tap);
}

TEST(CDTimer, ARunningTimerIsDoneFromTheFrameItsTimeIsReached) {
  bb::CDTimer timer;
  EXPECT_FALSE(timer.UpdateTimer(1));  // not running
  timer.RestartTimer(0);
  int frames = 0;
  while (!timer.UpdateTimer(0.5f))
    ++frames;
  EXPECT_EQ(frames, 29);  // the 30th half second reaches 15 s
  EXPECT_TRUE(timer.IsInCDTime(10));
  timer.ResetTimer();
  EXPECT_FALSE(timer.UpdateTimer(1));
  EXPECT_FALSE(timer.IsInCDTime(1));
}

}  // namespace

}  // namespace bbtest
