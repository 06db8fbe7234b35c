// Tap elements: the busy item banner and an unstarted element refuse taps, each kind's action,
// PZG_TapFind handing its node over on every end, and PZG_TapMove leaving its node at the target
// with no element to tap again.
#include "game/puzzle/PZG_Tap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/IItemBanner.h"
#include "game/puzzle/TapFindBtn.h"

namespace bbtest {

using bb::GameState;

constexpr double kTapFrame = 1.0 / 60;

// Stands in for the item banner. The test sets its busy answer by hand, and it keeps the name of
// each node handed over, so the record can still be compared once an element is gone.
struct FakeBanner : bb::IItemBanner {
  bool busy = false;
  std::vector<std::string> handed;
  bool Busy() const override { return busy; }
  void MovingItem(bb::PZG_Base* e) override { handed.push_back(e->node()->name()); }
};

class TapElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    // Elements reach the banner through this static pointer, so it is set before a tap. TearDown
    // clears it because the banner dies with the fixture and would leave the pointer dangling for
    // the next test.
    bb::IItemBanner::SetCurrent(&banner);
  }
  void TearDown() override { bb::IItemBanner::SetCurrent(nullptr); }
  template <class T>
  T* Make(const std::string& name) {
    return world.CreateNode(name)->AddComponent<T>();
  }
  eng::World world;
  FakeBanner banner;
};

TEST_F(TapElementTest, TapsAreRefusedWhileBusyOrOutsideStart) {
  struct Case {
    const char* what;
    bool busy;
    bool started;
    bool accepted;
  };
  // Each refused case has one cause: the second is started but busy, the third has an idle banner
  // but no start.
  const Case cases[] = {{"started, banner idle", false, true, true},
                        {"banner busy", true, true, false},
                        {"not started", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    banner.busy = c.busy;
    // The banner outlives the loop pass, so without this the "Find" of the first case would still
    // be listed in the second.
    banner.handed.clear();
    auto* find = Make<bb::PZG_TapFind>("Find");
    auto* finish = Make<bb::PZG_TapFinish>("Finish");
    auto* show = Make<bb::PZG_TapShow>("Show");
    show->targetWindow = world.CreateNode("Window");
    // Hidden beforehand, so an active window afterwards can only come from the tap.
    show->targetWindow->SetActive(false);
    auto* uiShow = Make<bb::PZG_TapUIShow>("UIShow");
    uiShow->targetWindow = world.CreateNode("Group")->AddComponent<eng::CanvasGroup>();
    uiShow->targetWindow->alpha = 0;
    uiShow->targetWindow->blocksRaycasts = false;
    if (c.started)
      for (bb::PZG_Tap* t : std::vector<bb::PZG_Tap*>{find, finish, show, uiShow})
        t->PZG_Start();
    EXPECT_EQ(find->OnTap(), c.accepted);
    EXPECT_EQ(finish->OnTap(), c.accepted);
    EXPECT_EQ(show->OnTap(), c.accepted);
    EXPECT_EQ(uiShow->OnTap(), c.accepted);
    EXPECT_EQ(find->gameState == GameState::End, c.accepted);
    EXPECT_EQ(finish->gameState == GameState::End, c.accepted);
    EXPECT_EQ(show->targetWindow->activeSelf(), c.accepted);
    EXPECT_EQ(uiShow->targetWindow->alpha == 1 && uiShow->targetWindow->blocksRaycasts, c.accepted);
    // All four taps are accepted in the first case, yet one name is listed: only the find element
    // hands its node over.
    EXPECT_EQ(banner.handed,
              c.accepted ? std::vector<std::string>{"Find"} : std::vector<std::string>{});
  }
}

TEST_F(TapElementTest, TapFindHandsItsNodeOverOnEveryEnd) {
  auto* find = Make<bb::PZG_TapFind>("Key");
  find->PZG_Start();
  ASSERT_TRUE(find->OnTap());
  // The tap has already ended the element and given the first "Key"; this direct call gives the
  // second.
  find->PZG_End();  // already ended: the banner still gets the node again
  EXPECT_EQ(banner.handed, (std::vector<std::string>{"Key", "Key"}));
}

TEST_F(TapElementTest, TapMoveLeavesItsNodeAtTheTargetWithoutAnElement) {
  auto* move = Make<bb::PZG_TapMove>("Box");
  move->node()->AddComponent<bb::TapFindBtn>();
  eng::Node* target = world.CreateNode("Shelf");
  // The target has no parent, so this local position is also the world position the box is
  // compared with.
  target->SetLocalPosition({3, -2, 0});
  move->targetPos = target;
  move->PZG_Start();
  // Fetched before the tap because the element is gone once the slide is over. From then on only
  // the node may be used, not `move`.
  eng::Node* box = move->node();
  ASSERT_TRUE(move->OnTap());
  for (int i = 0; i < 45; ++i)
    world.Step(kTapFrame);  // 0.75 s: past the 0.6 s slide
  EXPECT_EQ(box->GetComponent<bb::PZG_Base>(), nullptr);
  EXPECT_NEAR(box->position().x, 3, 1e-4);
  EXPECT_NEAR(box->position().y, -2, 1e-4);
  // A second press on the node finds no tap element: nothing happens, nothing breaks.
  box->GetComponent<bb::TapFindBtn>()->OnPointerDown({});
  EXPECT_NEAR(box->position().x, 3, 1e-4);
}

}  // namespace bbtest
