// The small story UI behaviours in a bare UI world: taps thrown through an overlay, the cut-out
// material, tap-to-hide, the blinking hint, spinning, particle groups and the cat badge.
#include "game/ui/StoryUIBehaviours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Prefs.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/UIFixture.h"

namespace bbtest {

namespace {

using eng::Vec2;

class StoryUIBehavioursTest : public eng::test::UITest {
 protected:
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
      Frame();
  }
};

TEST_F(StoryUIBehavioursTest, EveryBehaviourIsMadeByItsKindName) {
  eng::Node* n = world.CreateNode("Holder");
  for (const char* kind :
       {"UI_Raycast_throw", "SearchLight", "CutoutMaskUI", "TouchHide", "FlashAnim", "Autorotate",
        "TemplateCompleteParticle", "Freeze", "CatDex"})
    EXPECT_NE(n->AddComponent(kind), nullptr) << kind;
}

// An overlay over a button's picture: the press and release reach the picture beneath, and the
// overlay itself hears nothing twice.
TEST_F(StoryUIBehavioursTest, PressesAndReleasesPassThroughTheOverlay) {
  AddImage("Beneath", {0, 0}, {200, 200})->node()->AddComponent<eng::test::EventRecorder>()->log =
      &log;
  eng::Node* over = AddUI("Over", {0, 0}, {200, 200});
  over->AddComponent<eng::UIImage>();
  over->AddComponent<bb::UI_Raycast_throw>();
  Tap(Screen({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"Beneath:Down", "Beneath:Up"}));
  // Over nothing else, nothing is passed on.
  log.clear();
  AddImage("Aside", {400, 0}, {100, 100})->node()->AddComponent<bb::UI_Raycast_throw>();
  Tap(Screen({400, 0}));
  EXPECT_TRUE(log.empty());
}

TEST_F(StoryUIBehavioursTest, TheCutOutDrawsOnlyWhereNoMaskWrote) {
  eng::UIImage* hole = AddImage("Hole", {0, 0}, {100, 100});
  eng::UIImage* plain = AddImage("Plain", {0, 0}, {100, 100});
  hole->node()->AddComponent<bb::SearchLight>();
  Frame();
  ASSERT_NE(hole->material, nullptr);
  EXPECT_EQ(hole->material->GetInt("_StencilComp"), 6);
  EXPECT_EQ(hole->material->GetInt("_Stencil"), 1);
  // Its own copy: the shared material every other picture draws with is untouched.
  EXPECT_NE(hole->material, eng::Material::DefaultUI());
  EXPECT_EQ(plain->material, nullptr);
  EXPECT_NE(eng::Material::DefaultUI()->GetInt("_StencilComp", 8), 6);
}

TEST_F(StoryUIBehavioursTest, TouchHideTurnsAGroupClickThroughAndDeactivatesAnythingElse) {
  eng::Node* grouped = AddUI("Grouped", {0, 0}, {10, 10});
  auto* group = grouped->AddComponent<eng::CanvasGroup>();
  eng::Node* bare = AddUI("Bare", {0, 0}, {10, 10});
  grouped->AddComponent<bb::TouchHide>()->OnPointerClick();
  bare->AddComponent<bb::TouchHide>()->OnPointerClick();
  EXPECT_TRUE(grouped->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(bare->activeSelf());
}

TEST_F(StoryUIBehavioursTest, FlashAnimBlinksOnceASecondBackAndForth) {
  eng::UIImage* hint = AddImage("Hint", {0, 0}, {10, 10});
  hint->node()->AddComponent<bb::FlashAnim>();
  Frame();
  struct Case {
    double at;
    float alpha;
  } cases[] = {{1.0, 0}, {2.0, 1}, {3.0, 0}, {10.0, 1}};
  double now = 0;
  for (const Case& c : cases) {
    Run(c.at - now);
    now = c.at;
    EXPECT_NEAR(hint->color.a, c.alpha, 0.05) << c.at;
  }
}

TEST_F(StoryUIBehavioursTest, AutorotateTurnsAtItsSpeedInLocalOrWorldSpace) {
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "world");
    eng::Node* parent = world.CreateNode("Parent");
    parent->SetLocalEulerAngles({0, 0, 30});
    eng::Node* spinner = world.CreateNode("Spinner", parent);
    auto* rot = spinner->AddComponent<bb::Autorotate>();
    rot->rotationSpeed = {0, 0, 90};
    rot->localSpace = local;
    Run(1.0);
    // About one axis both spaces turn by the same amount.
    float z = spinner->localRotation().ToEuler().z;
    EXPECT_NEAR(std::fmod(z + 360, 360), 90, 1.0);
  }
}

TEST_F(StoryUIBehavioursTest, AParticleGroupPlaysAndStopsEmittingTogether) {
  eng::Node* fx = world.CreateNode("Fx");
  auto* a = fx->AddComponent<eng::ParticleEffect>();
  auto* inner = world.CreateNode("Inner", fx)->AddComponent<eng::ParticleEffect>();
  auto* b = world.CreateNode("Other")->AddComponent<eng::ParticleEffect>();
  auto* group = world.CreateNode("Group")->AddComponent<bb::TemplateCompleteParticle>();
  group->allParticleSystemList = {a, b};
  group->AllParticlePlay();
  inner->Play();
  Frame();
  EXPECT_TRUE(a->isEmitting());
  EXPECT_TRUE(b->isEmitting());
  group->AllParticleStop();
  EXPECT_FALSE(a->isEmitting());
  EXPECT_FALSE(inner->isEmitting());  // the effects below a listed one stop too
  EXPECT_FALSE(b->isEmitting());
  EXPECT_GT(a->particleCount(), 0);  // live particles finish on their own
}

TEST_F(StoryUIBehavioursTest, TheCatBadgeAnswersTheRequestOnItsFrameAndOnce) {
  eng::Node* badge = AddUI("Badge", {0, 0}, {10, 10});
  eng::Node* anim = AddUI("Anim", {0, 0}, {10, 10}, badge);
  anim->SetActive(false);
  eng::Node* icon = AddUI("Icon", {0, 0}, {10, 10}, badge);
  auto* cat = badge->AddComponent<bb::CatDex>();
  cat->catDexAnim = anim->AddComponent<eng::SkeletonGraphic>();
  cat->icon = icon;
  Run(1.0);  // nothing asked: nothing changes
  EXPECT_FALSE(anim->activeSelf());
  world.prefs().SetInt("AnimCatDex", 1);
  while (world.frameCount() % 41 != 40)
    Frame();
  EXPECT_FALSE(anim->activeSelf());  // only on a frame whose number is a multiple of 41
  Frame();
  EXPECT_TRUE(anim->activeSelf());
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(world.prefs().GetInt("AnimCatDex"), 0);
}

}  // namespace

}  // namespace bbtest
