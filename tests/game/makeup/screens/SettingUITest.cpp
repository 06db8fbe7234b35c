// The pointer gating the tools rely on: over interface elements, but the bottom bar and the
// dressing panel (marked in the scene as the game area) count as free space; and the input gate
// the settings screen closes while it is shown.
#include "game/makeup/screens/SettingUI.h"

#include <gtest/gtest.h>

#include "support/UIFixture.h"

namespace {

class SettingUITest : public eng::test::UITest {};

TEST_F(SettingUITest, PointerOverUIExceptTheBottomBarAndTheDressingPanel) {
  AddImage("Button", {0, 300}, {200, 100});
  AddImage("BottomBar", {0, -300}, {400, 100})->countsAsWorld = true;
  AddImage("DressingSelectPanel", {0, 0}, {200, 100})->countsAsWorld = true;
  AddImage("Icon", {0, 0}, {100, 50});  // a button on the dressing panel
  struct Case {
    eng::Vec2 at;
    bool over;
  } cases[] = {{{0, 300}, true},      // a plain element
               {{0, -300}, false},    // the bottom bar
               {{80, 0}, false},      // the dressing panel alone
               {{0, 0}, false},       // the panel among the hits
               {{400, 400}, false}};  // nothing
  for (auto& c : cases) {
    MoveTo(Screen(c.at));
    EXPECT_EQ(bb::SettingUI::IsPointerOverUIObject(world), c.over) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SettingUITest, TheSettingsScreenTurnsToolInputOffWhileShown) {
  auto* panel = world.CreateNode("SettingUI")->AddComponent<bb::SettingUI>();
  panel->SettingUIOnShow();
  EXPECT_TRUE(events->gated());
  EXPECT_TRUE(events->pointer().gated);
  EXPECT_FALSE(bb::SettingUI::ToolsTakeInput(world));
  panel->SettingUIOnHide();
  EXPECT_FALSE(events->pointer().gated);
  EXPECT_TRUE(bb::SettingUI::ToolsTakeInput(world));
}

}  // namespace
