// Tap relays reaching the element above an ended one, and the cooldown timer's count of frames.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/common/CDTimer.h"
#include "game/puzzle/PZG_Base.h"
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
