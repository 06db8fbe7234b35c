// The tool framework: the drag clamp, focus moves of the level base, the dotted outline, the eye
// states under the finished flags, the bottom bar, the eyes following a tool, and the two small
// story behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/makeup/tools/Collider2DCallBack.h"
#include "game/makeup/tools/DotLine.h"
#include "game/makeup/tools/Draggable.h"
#include "game/platform/AdsManager.h"
#include "support/ToolFixture.h"

namespace bbtest {

// A tool that only exposes the framework's services.
class PlainTool : public bb::ToolBase {
 public:
  using ToolBase::Rebind;
};
ENG_REGISTER(PlainTool) {
  t.Base<bb::ToolBase>();
}

// Counts the trigger messages that reach it.
class TriggerReceiver : public eng::Component {
 public:
  void TriggerEnter2D() { ++count; }
  int count = 0;
};
ENG_REGISTER(TriggerReceiver) {
  t.Method("TriggerEnter2D", &TriggerReceiver::TriggerEnter2D);
}

}  // namespace bbtest

namespace {

using bbtest::kEyePairs;
using eng::Vec3;

class ToolFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<bbtest::ToolScene>();
    tool = scene->world.CreateNode("Tool", scene->tools)->AddComponent<bbtest::PlainTool>();
    tool->InitTool(*scene->flow, {});
  }
  void Frames(int n) { scene->Frames(n); }
  eng::Node* Part(const std::string& n) { return scene->Part(n); }

  // A sprite layer under the level base whose picture is w x h pixels.
  eng::SpriteRenderer* AddLayer(const char* name, Vec3 local, int w, int h) {
    eng::Node* n = scene->world.CreateNode(name, scene->base);
    n->SetLocalPosition(local);
    auto* sr = n->AddComponent<eng::SpriteRenderer>();
    auto tex = std::make_shared<eng::Texture>(eng::Image(w, h, eng::Pixel{255, 255, 255, 255}),
                                              eng::FilterMode::Point);
    sr->sprite = eng::Sprite::FromTexture(tex, name);
    return sr;
  }

  static void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
  }

  std::unique_ptr<bbtest::ToolScene> scene;
  bbtest::PlainTool* tool = nullptr;
};

TEST_F(ToolFrameworkTest, InitToolPlacesTheToolAtItsStartAndBindsTheHostsLayers) {
  ExpectNear(tool->node()->position(), {20, 10, 0}, "start");
  EXPECT_TRUE(scene->flow->Layers().closedLidRight);
}

// A tool wired without its host (started by hand, not through InitTool) is a programmer's error:
// the checked trees stop at once, the release game leaves the tool as it is.
TEST_F(ToolFrameworkTest, AToolWithoutItsHostIsAWiringError) {
  auto* orphan = scene->world.CreateNode("Orphan", scene->tools)->AddComponent<bbtest::PlainTool>();
  EXPECT_EQ(orphan->host(), nullptr);
  if (ENG_ASSERTS_ON) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(orphan->Rebind(), "a tool binds its layers only after InitTool gave it a host");
    return;
  }
  orphan->Rebind();
  orphan->OpenUpEye();
  orphan->ShowBottomBar();
  EXPECT_EQ(orphan->node()->localPosition(), (eng::Vec3{0, 0, 0}));
}

TEST_F(ToolFrameworkTest, DragClampKeepsTheToolInsideTheVisibleArea) {
  struct Case {
    float aspect;
    Vec3 from, to;
  } cases[] = {
      {0.5625f, {12, 14, 3}, {5, 10, 3}},  // narrow: half the orthographic size across
      {0.5625f, {-12, -14, 0}, {-5, -10, 0}},
      {0.75f, {12, 14, 0}, {10, 10, 0}},  // wide: a fixed range across
      {0.75f, {-11, 3, 0}, {-10, 3, 0}},
      {0.6f, {9, 0, 0}, {9, 0, 0}},       // 0.6 already counts as wide
      {0.5625f, {1, -2, 0}, {1, -2, 0}},  // inside: unchanged
  };
  for (auto& c : cases) {
    scene->camera->aspect = c.aspect;
    tool->node()->SetPosition(c.from);
    tool->DragAreaControl();
    ExpectNear(tool->node()->position(), c.to, "clamp");
  }
}

TEST_F(ToolFrameworkTest, FocusOnLayerCentresItAndOutlinesOnlyOnceTheMoveHasEnded) {
  scene->base->SetLocalScale({1, 1, 1});  // loading a character leaves it at 0.7
  auto* layer = AddLayer("part", {3, 2, 0}, 100, 100);
  int called = 0;
  tool->FocusOnLayer(
      layer->node(), 1, [&] { ++called; }, true);
  Frames(30);
  EXPECT_EQ(bb::ToolBase::CurrentDotLineRect(), nullptr);
  EXPECT_EQ(called, 0);
  Frames(40);
  ExpectNear(scene->base->position(), {-3, -2, 0}, "level base");
  ExpectNear(layer->node()->position(), {0, 0, 0}, "layer at the centre");
  EXPECT_EQ(called, 1);
  ASSERT_NE(bb::ToolBase::CurrentDotLineRect(), nullptr);
  EXPECT_EQ(bb::ToolBase::CurrentDotLineRect()->parent(), scene->base);
}

TEST_F(ToolFrameworkTest, FocusResizeScalesAndFocusResetReturnsToTheWholeFace) {
  tool->FocusResize(1.6575f, 0.5f);
  Frames(40);
  EXPECT_NEAR(scene->base->localScale().x, 1.6575f, 1e-4);
  scene->base->SetPosition({2, -1, 0});
  int called = 0;
  tool->FocusReset(1, [&] { ++called; });
  Frames(70);
  ExpectNear(scene->base->localScale(), {1, 1, 1}, "scale");
  ExpectNear(scene->base->position(), {0, 0, 0}, "position");
  EXPECT_EQ(called, 1);
}

TEST_F(ToolFrameworkTest, DottedOutlineFromASpriteAndFromABoxCollider) {
  scene->base->SetLocalScale({0.5f, 0.5f, 0.5f});
  // A 200 x 100 pixel picture at world (1, 2) shows 1 x 0.5 units at the level base's zoom.
  auto* layer = AddLayer("sprite", {2, 4, 0}, 200, 100);
  eng::Node* outline = tool->LoadDotLineRect(layer->node());
  ASSERT_NE(outline, nullptr);
  auto* line = outline->GetComponent<eng::LineRenderer>();
  ASSERT_NE(line, nullptr);
  std::vector<Vec3> expected{
      {0.5f, 2.25f, 0}, {1.5f, 2.25f, 0}, {1.5f, 1.75f, 0}, {0.5f, 1.75f, 0}, {0.5f, 2.25f, 0}};
  ASSERT_EQ(line->points.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    ExpectNear(line->points[i], expected[i], "sprite outline");
  EXPECT_EQ(scene->base->children().back(), outline);

  // A box of 2 x 1 offset by (0.5, 0) on a node at world (1, 2), at zoom 0.5.
  eng::Node* boxed = scene->world.CreateNode("boxed", scene->base);
  boxed->SetLocalPosition({2, 4, 0});
  auto* box = boxed->AddComponent<eng::BoxCollider2D>();
  box->SetSize({2, 1});
  box->SetOffset({0.5f, 0});
  eng::Ref<eng::Node> first(outline);
  eng::Node* second = tool->LoadDotLineRect(boxed);
  Frames(1);
  EXPECT_FALSE(first);  // one outline at a time: the first is gone
  line = second->GetComponent<eng::LineRenderer>();
  expected = {{1, 2.25f, 0}, {2, 2.25f, 0}, {2, 1.75f, 0}, {1, 1.75f, 0}, {1, 2.25f, 0}};
  for (size_t i = 0; i < 5; ++i)
    ExpectNear(line->points[i], expected[i], "box outline");

  bb::ToolBase::ClearDotLineRect();
  EXPECT_EQ(bb::ToolBase::CurrentDotLineRect(), nullptr);
  EXPECT_EQ(tool->LoadDotLineRect(nullptr), nullptr);  // nothing to outline: nothing made
}

TEST_F(ToolFrameworkTest, FinishedFlagsAreStoredPerCharacterAndRestoredFromTheFinishedTools) {
  auto& prefs = scene->world.prefs();
  prefs.SetInt("c0_yanyingfinish_", 2);  // any positive value counts
  EXPECT_TRUE(tool->EyeShadowFinished());
  tool->SetEyelinerFinished(true);
  tool->SetFalseLashesFinished(true);
  tool->SetDoubleEyelidFinished(true);
  EXPECT_EQ(prefs.GetInt("c0_yanxianfinish_"), 1);
  EXPECT_TRUE(tool->FalseLashesFinished() && tool->DoubleEyelidFinished());
  // A restart after the lashes and the crease: they stay on, the steps still to play are off.
  bb::ToolBase::RestoreEyeMakeupFlags(prefs, "c0", {"XiuMei", "ShuangYanPi", "JiaJieMao"});
  EXPECT_TRUE(tool->FalseLashesFinished() && tool->DoubleEyelidFinished());
  EXPECT_FALSE(tool->EyelinerFinished() || tool->EyeShadowFinished());
  bb::ToolBase::RestoreEyeMakeupFlags(prefs, "c0", {});
  EXPECT_FALSE(tool->EyelinerFinished() || tool->EyeShadowFinished() ||
               tool->FalseLashesFinished() || tool->DoubleEyelidFinished());
  EXPECT_EQ(prefs.GetInt("c0_shuangyanpifinish_", -1), 0);
}

// Each case: the operation, the four flags, and per pair of the table S (shown), H (hidden) or
// - (left as it was; checked from both a shown and a hidden start).
TEST_F(ToolFrameworkTest, EyeStatesFollowTheFinishedFlags) {
  enum Op { Open, Half, Close };
  struct Case {
    Op op;
    bool eyeliner, eyeShadow, falseLashes, doubleEyelid;
    const char* expected;  // biyan yanpi crease bzyx zdyx byy bzyy zdyy sbzjm szdjm xiajm
  } cases[] = {
      {Open, false, false, false, false, "HHHH-HH-HHH"},
      {Open, true, true, true, true, "HHSHSHHSHSS"},
      {Open, true, false, false, false, "HHHHSHH-HHH"},
      {Half, false, false, false, false, "HS-HHH-H---"},
      {Half, true, true, true, true, "HSSSHHSHSHS"},
      {Half, false, false, true, false, "HS-HHH-HSHS"},
      {Close, false, false, false, false, "SHHHHHHHHHH"},
      {Close, true, true, true, true, "SHHHHSHHHHS"},
  };
  for (auto& c : cases) {
    tool->SetEyelinerFinished(c.eyeliner);
    tool->SetEyeShadowFinished(c.eyeShadow);
    tool->SetFalseLashesFinished(c.falseLashes);
    tool->SetDoubleEyelidFinished(c.doubleEyelid);
    for (bool start : {true, false}) {
      for (auto* pair : kEyePairs)
        for (auto* side : {"Right", "Left"})
          Part(std::string(pair) + side)->SetActive(start);
      if (c.op == Open) tool->OpenUpEye();
      if (c.op == Half) tool->HalfOpenUpEye();
      if (c.op == Close) tool->CloseEye();
      for (int i = 0; i < 11; ++i) {
        bool want = c.expected[i] == 'S' || (c.expected[i] == '-' && start);
        for (auto* side : {"Right", "Left"})
          EXPECT_EQ(Part(std::string(kEyePairs[i]) + side)->activeSelf(), want)
              << "op " << c.op << " case " << c.expected << " pair " << kEyePairs[i] << side
              << " from " << (start ? "shown" : "hidden");
      }
    }
  }
}

TEST_F(ToolFrameworkTest, EyeStatesSkipUnboundLayers) {
  scene->flow->Layers().closedLidRight = {};
  scene->flow->Layers().lowerLashLeft = {};
  tool->CloseEye();
  tool->OpenUpEye();
  tool->HalfOpenUpEye();  // no crash, and the bound ones still change
  EXPECT_TRUE(Part("yanpiRight")->activeSelf());
}

TEST_F(ToolFrameworkTest, BottomBarShowsAtOnceAndHidesOverOneSecond) {
  auto* rect = eng::RectTransform::Of(scene->bottomBar);
  tool->ShowBottomBar();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0);
  tool->HideBottomBar();
  Frames(30);
  EXPECT_GT(rect->anchoredPosition.y, -480);
  Frames(40);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -480);
}

// Sliding down behind a banner at the bottom, the bar would show half covered for most of the
// second: over one it goes at once; a banner at the top leaves the slide as it is.
TEST_F(ToolFrameworkTest, OverABannerAtTheBottomTheBarGoesAtOnce) {
  auto* rect = eng::RectTransform::Of(scene->bottomBar);
  auto* ads = scene->world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  for (bool top : {false, true}) {
    SCOPED_TRACE(top ? "top" : "bottom");
    ads->ShowBanner(top);
    bb::AdsManager::Deliver("BANNER_IMPRESSION");
    tool->ShowBottomBar();
    tool->HideBottomBar();
    Frames(1);
    if (top) {
      EXPECT_GT(rect->anchoredPosition.y, -480);
    } else {
      EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -480);
    }
  }
}

TEST_F(ToolFrameworkTest, EyesFollowTheToolWithTheirVerticalLookClamped) {
  auto* eyes = scene->eyes;
  ExpectNear(eyes->centerPos, {0, 1, 0}, "centre");
  // Straight above the centre: 0.3 upwards, clamped to 0.1.
  tool->node()->SetPosition({0, 8, 0});
  eyes->StartEyeFollow(tool->node());
  Frames(3);
  ExpectNear(Part("yanQiuLeft")->localPosition(), {-1, 1.1f, 0}, "left eye");
  ExpectNear(Part("yanQiuRight")->localPosition(), {1, 1.1f, 0}, "right eye");
  // To the side the whole 0.3 applies.
  tool->node()->SetPosition({10, 1, 0});
  Frames(3);
  ExpectNear(Part("yanQiuRight")->localPosition(), {1.3f, 1, 0}, "right eye, side");
  eyes->EndEyeFollow();
  ExpectNear(Part("yanQiuRight")->localPosition(), {1, 1, 0}, "restored");
  // A destroyed target leaves the eyes where they are.
  eyes->StartEyeFollow(tool->node());
  scene->world.Destroy(tool->node());
  Frames(3);
  ExpectNear(Part("yanQiuLeft")->localPosition(), {-1, 1, 0}, "target gone");
}

TEST_F(ToolFrameworkTest, DraggableSnapsOntoThePointerThenKeepsTheOffset) {
  eng::Node* n = scene->world.CreateNode("draggable");
  n->SetPosition({1, 1, 5});
  auto* drag = n->AddComponent<bb::Draggable>();
  eng::PointerEventData e;
  e.worldPosition = {3, 2, 0};
  drag->OnBeginDrag(e);
  ExpectNear(n->position(), {3, 2, 0}, "snapped");
  e.worldPosition = {4, 4, 0};
  drag->OnDrag(e);
  ExpectNear(n->position(), {2, 3, 0}, "kept offset (-2, -1)");
}

TEST_F(ToolFrameworkTest, TriggerContactIsForwardedUpToTheElement) {
  eng::Node* element = scene->world.CreateNode("element");
  auto* receiver = element->AddComponent<bbtest::TriggerReceiver>();
  auto* relay = scene->world.CreateNode("relay", element)->AddComponent<bb::Collider2DCallBack>();
  relay->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(receiver->count, 1);
}

}  // namespace
