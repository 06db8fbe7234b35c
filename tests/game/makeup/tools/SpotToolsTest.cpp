// The spot tools and the dressing tool played on the first character of the content with their
// own templates: the pointer drags each tool by its working point ("Tip") onto the markers, with
// fixed frames, and the tests read the counters, the caption, the layers and the stored choices.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/FilledSprite.h"
#include "engine/ui/Selectable.h"
#include "game/makeup/screens/DressingSelectPanel.h"
#include "game/makeup/tools/DressingTool.h"
#include "game/makeup/tools/SpotTools.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec3;

class SpotToolsTest : public bbtest::ToolTest {
 protected:
  void BeforeFirstFrame() override { flow = scene->flow; }

  std::string Caption() { return scene->caption->text; }
  Vec3 TipOf(Node* tool) { return tool->Find("Tip")->position(); }
  Node* Marker(const std::string& name) { return scene->tools->Find(name); }

  // Grabs the tool at its working point and slides it (held) onto the target in a few frames.
  void GrabAtTip(Node* tool) {
    pressedAt = TipOf(tool);
    In().SimulatePress(scene->Screen(pressedAt));
    Frames(1);
  }
  // A pull of 0.8 from the marker, away from where the press was (the pull measures up and down).
  Vec3 PulledFrom(Vec3 marker) const {
    return marker + Vec3{0, marker.y >= pressedAt.y ? 0.8f : -0.8f, 0};
  }
  void SlideTo(Vec3 from, Vec3 to, int frames = 12) {
    for (int i = 1; i <= frames; ++i) {
      In().SimulateMove(scene->Screen(from + (to - from) * (i / static_cast<float>(frames))));
      Frames(1);
    }
  }
  // Slides the held tool's working point onto the marker until the tool reports the contact.
  template <typename Tool>
  void TouchWithTip(Node* tool, Tool* t, Node* marker) {
    Vec3 tip = TipOf(tool);
    SlideTo(tip, marker->position());
    for (int i = 0; i < 30 && !t->collided(); ++i)
      Frames(1);
    ASSERT_TRUE(t->collided()) << marker->name();
  }

  bb::LevelFlow* flow = nullptr;
  Vec3 pressedAt;
};

// ---- acne tool -------------------------------------------------------------------------------

class AcneTest : public SpotToolsTest {
 protected:
  void SetUp() override {
    SpotToolsTest::SetUp();
    if (IsSkipped()) return;
    tool = scene->Start("FenCiZhen");
    ASSERT_NE(tool, nullptr);
    acne = tool->GetComponent<bb::PimpleTool>();
    Frames(100);  // the markers on the pimples, the needle moved in
    ASSERT_TRUE(acne->ready());
  }
  // One spot pricked: touched with the needle and held past the ring's time.
  void Prick(int k) {
    GrabAtTip(tool);
    TouchWithTip(tool, acne, Marker("DouDou_" + std::to_string(k)));
    for (int i = 0; i < 80 && acne->collided(); ++i)
      Frames(1);
    In().SimulateRelease();
    Frames(1);
  }
  // One spot squeezed: touched with the ring, then pulled 0.8 up and held there.
  void Squeeze(int k) {
    GrabAtTip(tool);
    Node* m = Marker("DouDou_" + std::to_string(k));
    TouchWithTip(tool, acne, m);
    SlideTo(m->position(), PulledFrom(m->position()), 4);
    // The sixth squeeze ends the step, and the tool goes with it.
    for (int i = 0; i < 80 && scene->Tool("FenCiZhen") && acne->collided(); ++i)
      Frames(1);
    In().SimulateRelease();
    Frames(1);
  }

  Node* tool = nullptr;
  bb::PimpleTool* acne = nullptr;
};

struct NeedleCase {
  const char* name;
  bool autoRotate;
  int stepsToReach;  // quarter-second frames held until the count equals the ring's time
};

class NeedleTimeTest : public AcneTest, public ::testing::WithParamInterface<NeedleCase> {};

// The needle's spot needs strictly more than the ring's time; the auto option counts on top of
// holding, so a held spot takes half as long.
TEST_P(NeedleTimeTest, SpotNeedsMoreThanTheRingTime) {
  acne->BarAutoRotate = GetParam().autoRotate;
  GrabAtTip(tool);
  TouchWithTip(tool, acne, Marker("DouDou_2"));
  // From the contact on, quarter-second frames add 0.25 (or twice 0.25) exactly.
  float reach = acne->counted();
  for (int i = 0; i < 4; ++i)
    reach += 0.25f;
  acne->BarRotateSpeed = reach;
  for (int i = 0; i < GetParam().stepsToReach; ++i)
    scene->world.Step(0.25);
  EXPECT_EQ(acne->counted(), reach);
  EXPECT_TRUE(acne->collided()) << "equal to the ring's time is not enough";
  scene->world.Step(0.25);
  EXPECT_FALSE(acne->collided());
  EXPECT_EQ(acne->finishCounter(), 1);
  EXPECT_EQ(Caption(), "1/6");
}

INSTANTIATE_TEST_SUITE_P(Needle, NeedleTimeTest,
                         ::testing::Values(NeedleCase{"Held", false, 4},
                                           NeedleCase{"HeldWithAutoRotate", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three pricks, the change to the ring, three squeezes: the caption counts 1 to 6, each
// squeezed pimple leaves its pit and its marker goes, and the sixth ends the step.
TEST_F(AcneTest, CountsEachPhaseAndLeavesPits) {
  std::vector<std::string> captions;
  for (int k : {2, 1, 0}) {
    Prick(k);
    captions.push_back(Caption());
  }
  EXPECT_TRUE(acne->ringPhase());
  EXPECT_EQ(acne->node()->GetComponent<eng::Skeleton>()->skeletonDataName(), "Anim/FenCiZhen_huan");
  // The ring draws over every part of the face, as the needle did.
  auto* ringSprite = tool->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(ringSprite, nullptr);
  for (const char* part : {"face/lian", "face/mianbu/doudou_0", "face/nose/bimaozz"}) {
    Node* n = scene->Part(part);
    auto* face = n ? n->GetComponent<eng::SpriteRenderer>() : nullptr;
    ASSERT_NE(face, nullptr) << part;
    EXPECT_GT(std::pair(ringSprite->sortingLayerIndex(), ringSprite->orderInLayer),
              std::pair(face->sortingLayerIndex(), face->orderInLayer))
        << part;
  }
  for (int k : {2, 1, 0}) {
    Squeeze(k);
    captions.push_back(Caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
  Frames(1);
  EXPECT_EQ(scene->Tool("FenCiZhen"), nullptr);
  EXPECT_EQ(flow->levelIndex(), 1) << "the last step of the first level is done";
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Shown("face/mianbu/doukeng_" + std::to_string(k))) << k;
    EXPECT_EQ(Marker("DouDou_" + std::to_string(k)), nullptr) << "cleared with the tool";
  }
}

// In the ring phase the tool sinks 0.2 units a second while the pull holds, and the squeeze
// plays when the ring is half full, once per spot.
TEST_F(AcneTest, RingSinksAndSqueezesOnceAtHalfFill) {
  for (int k : {2, 1, 0})
    Prick(k);
  ASSERT_TRUE(acne->ringPhase());
  GrabAtTip(tool);
  Node* m = Marker("DouDou_2");
  TouchWithTip(tool, acne, m);
  SlideTo(m->position(), PulledFrom(m->position()), 2);
  Frames(20);  // the 0.3 s move onto the marker has ended
  auto* pimple = m->GetComponent<eng::Skeleton>();
  auto* ring = acne->UIbar->GetComponent<eng::FilledSprite>();
  float y = tool->position().y;
  Frames(6);
  EXPECT_NEAR(tool->position().y - y, -0.2f * 6 / 60, 1e-4);
  while (ring->fillAmount < 0.5f && acne->collided()) {
    EXPECT_NE(pimple->animationName(), "3_baodou1") << "fill " << ring->fillAmount;
    Frames(1);
  }
  Frames(1);
  EXPECT_EQ(pimple->animationName(), "3_baodou1");
  pimple->SetAnimation(0, "idle", true);
  Frames(10);
  ASSERT_TRUE(acne->collided());
  EXPECT_EQ(pimple->animationName(), "idle") << "played again within the same spot";
}

// ---- concealer and blender ---------------------------------------------------------------------

// Each dab counts when its second of dabbing ends and reveals its patch; the tool ends right after
// the third.
TEST_F(SpotToolsTest, ConcealerDabsThreeSpots) {
  Node* tool = scene->Start("ZheXia");
  ASSERT_NE(tool, nullptr);
  auto* zx = tool->GetComponent<bb::ConcealerTool>();
  Frames(100);
  ASSERT_TRUE(zx->ready());
  int index = flow->toolIndex();
  GrabAtTip(tool);
  for (int k = 0; k < 3; ++k) {
    std::string patch = "face/zhexia/zhexia_" + std::to_string(k);
    TouchWithTip(tool, zx, Marker("Spot_" + std::to_string(k)));
    Frames(50);
    EXPECT_FALSE(Shown(patch)) << "before the dab's second";
    EXPECT_EQ(Caption(), std::to_string(k) + "/3");
    Frames(15);
    EXPECT_TRUE(Shown(patch));
    EXPECT_EQ(Caption(), std::to_string(k + 1) + "/3");
    if (k < 2) {
      EXPECT_FALSE(zx->collided());
    }
  }
  Frames(1);
  EXPECT_EQ(scene->Tool("ZheXia"), nullptr);
  EXPECT_EQ(flow->toolIndex(), index + 1);
}

// Holding fades the patches into the blended layer; a pause keeps the progress; at the end the
// blend is opaque and the patches are gone.
TEST_F(SpotToolsTest, BlenderFadesWhileHeld) {
  Node* tool = scene->Start("ZheXiaBlender");
  ASSERT_NE(tool, nullptr);
  auto* blender = tool->GetComponent<bb::ConcealerBlenderTool>();
  blender->countTime = 1;
  auto* blend = scene->Part("face/zhexia/zhexiablender_0")->GetComponent<eng::SpriteRenderer>();
  auto* patch = scene->Part("face/zhexia/zhexia_0")->GetComponent<eng::SpriteRenderer>();
  Frames(2);
  EXPECT_TRUE(Shown("face/zhexia/zhexia_0"));
  EXPECT_EQ(blend->color.a, 0);
  int index = flow->toolIndex();
  In().SimulatePress(scene->Screen({0, 3, 0}));
  Frames(1);
  Vec3 rest = tool->position();
  In().SimulateMove(scene->Screen({1, 2, 0}));
  Frames(29);
  // The sponge goes with the drag at once.
  EXPECT_NEAR(tool->position().x - rest.x, 1, 0.05f);
  EXPECT_NEAR(tool->position().y - rest.y, -1, 0.05f);
  In().SimulateRelease();
  Frames(30);
  EXPECT_NEAR(blend->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(patch->color.a, 0.5f, 0.02f);
  In().SimulatePress(scene->Screen({0, 3, 0}));
  while (scene->Tool("ZheXiaBlender") && blender->counted() < blender->countTime) {
    EXPECT_LT(blend->color.a, 1);
    Frames(1);
  }
  EXPECT_EQ(blend->color.a, 1);
  EXPECT_EQ(patch->color.a, 0);
  EXPECT_FALSE(Shown("face/zhexia/zhexia_0"));
  EXPECT_TRUE(Shown("face/zhexia/zhexiablender_0"));
  Frames(1);
  EXPECT_EQ(flow->toolIndex(), index + 1);
}

// ---- dressing ----------------------------------------------------------------------------------

class DressingTest : public SpotToolsTest {
 protected:
  void SetUp() override {
    SpotToolsTest::SetUp();
    if (IsSkipped()) return;
    eng::World& w = scene->world;
    Node* next = w.CreateNode("NextToolBtn");
    next->AddComponent<eng::Button>();
    next->SetActive(false);
    flow->nextToolBtn = eng::Ref<eng::Button>(next->GetComponent<eng::Button>());
    // The panel's icon: a picture with its tap button, and the check mark under its second child.
    Node* p = w.CreateNode("DressingSelectPanel");
    panel = p->AddComponent<bb::DressingSelectPanel>();
    Node* icon = w.CreateNode("Icon", p);
    w.CreateNode("RawImage", icon)->AddComponent<eng::Button>();
    w.CreateNode("Check", w.CreateNode("Mark", icon))->AddComponent<eng::Toggle>();
    w.CreateNode("LockIcon", icon);
    icon->SetActive(false);
    panel->iconTemplate = eng::Ref<Node>(icon);
    panel->content = eng::Ref<Node>(w.CreateNode("Content", p));
    flow->dressingPanel = eng::Ref<bb::DressingSelectPanel>(panel);
  }
  void Tap(int i) {
    Node* icon = panel->content->Find(std::to_string(i));
    ASSERT_NE(icon, nullptr) << i;
    panel->OnClickIcon(icon, icon->Find("LockIcon"));
    Frames(1);
  }
  std::string Key(const char* word) { return "juese_01_" + std::string(word) + "_"; }
  int Stored(const char* word) { return scene->world.prefs().GetInt(Key(word), -1); }
  bb::DressingSelectPanel* panel = nullptr;
};

// The next-tool button is there from the start and the step counts as passed; the panel offers
// one icon per hair of the character.
TEST_F(DressingTest, NextToolAtOnce) {
  ASSERT_NE(scene->Start("TouFa"), nullptr);  // the first step of the sixth level
  EXPECT_TRUE(flow->nextToolBtn->node()->activeSelf());
  EXPECT_EQ(flow->toolIndex(), 1);
  EXPECT_EQ(panel->content->children().size(), 4u);
  EXPECT_TRUE(Shown("hair/toufaoriginal")) << "moving on without a choice keeps the own hair";
}

// Hair: a tap puts it on instead of the own hair, another hair replaces it, the worn one tapped
// again comes off and the own hair comes back. Clothes the same; earrings have no own ones.
TEST_F(DressingTest, WornItemTappedAgainComesOff) {
  ASSERT_NE(scene->Start("TouFa"), nullptr);
  Tap(2);
  EXPECT_TRUE(Shown("hair/toufa/toufa_2"));
  EXPECT_FALSE(Shown("hair/toufaoriginal"));
  EXPECT_EQ(Stored("toufa"), 2);
  Tap(3);
  EXPECT_TRUE(Shown("hair/toufa/toufa_3"));
  EXPECT_FALSE(Shown("hair/toufa/toufa_2"));
  Tap(3);
  EXPECT_FALSE(Shown("hair/toufa/toufa_3"));
  EXPECT_TRUE(Shown("hair/toufaoriginal"));

  ASSERT_NE(scene->Start("YiFu"), nullptr);
  Tap(1);
  EXPECT_TRUE(Shown("body/yifu/yifu_1"));
  EXPECT_FALSE(Shown("body/yifuoriginal"));
  Tap(1);
  EXPECT_FALSE(Shown("body/yifu/yifu_1"));
  EXPECT_TRUE(Shown("body/yifuoriginal"));
  EXPECT_EQ(Stored("yifu"), 1);

  ASSERT_NE(scene->Start("ErHuan"), nullptr);
  Tap(0);
  EXPECT_TRUE(Shown("face/erhuan/erhuan_0"));
  Tap(0);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Shown("face/erhuan/erhuan_" + std::to_string(i))) << i;
  EXPECT_EQ(Stored("erhuan"), 0);
}

// A template whose name word is not its kind's stores a key that no layer reads.
TEST_F(DressingTest, KeyFollowsTheTemplatesName) {
  Node* tool = scene->Start("XiangLian");
  ASSERT_NE(tool, nullptr);
  tool->GetComponent<bb::DressingTool>()->name = "necklace";
  Tap(1);
  EXPECT_EQ(Stored("necklace"), 1);
  EXPECT_EQ(Stored("xianglian"), -1);
  EXPECT_TRUE(Shown("body/xianglian/xianglian_0")) << "the layer still reads its own key";
}

}  // namespace
