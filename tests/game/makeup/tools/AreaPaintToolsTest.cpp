// The area painting tools played on the first character of the content with their own templates:
// each scenario starts the tool through the controller, scribbles over its face part with a
// scripted pointer (fixed 1/60 s frames) and checks the layers, the stored choices, the eyes and
// the step caption when the tool reports that it is done.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/SettingUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/tools/AreaPaintTools.h"
#include "game/makeup/tools/EyeFollow.h"
#include "support/TempDir.h"

namespace {

using eng::Node;
using eng::Vec2;
using eng::Vec3;

class AreaPaintToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Graphics::EnsureHeadless()) << "no offscreen GL context";
    world = std::make_unique<eng::World>();
    world->MakeCurrent();
    if (!world->resources().Exists("CharacterPrefab/juese_01"))
      GTEST_SKIP() << "the baked content is missing";
    world->prefs().Open(data.path());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = data.path();
    bb::GameRoot::charConfig().levels = {"juese_01"};
    renderer = std::make_unique<eng::Renderer>(*world, 540, 960);
    input = std::make_unique<eng::Input>(*world);
    events = std::make_unique<eng::EventSystem>(*world, *input);
    physics = std::make_unique<eng::Physics>(*world);

    Node* camNode = world->CreateNode("Main Camera");
    camNode->SetLocalPosition({0, 0, -10});
    camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 10;
    camera->isMain = true;

    base = world->CreateNode("LevelBase");
    tools = world->CreateNode("ToolParent");
    controller = world->CreateNode("Controller")->AddComponent<bb::CanvasController>();
    controller->curLevelBase = eng::Ref<Node>(base);
    controller->toolParent = eng::Ref<Node>(tools);
    Node* bar = world->CreateNode("BottomBar");
    bar->AddComponent<eng::RectTransform>()->SetAnchoredPosition({0, -480});
    controller->BottomBar = eng::Ref<Node>(bar);
    Node* panelNode = world->CreateNode("ToolSelectPanel");
    panel = panelNode->AddComponent<bb::ToolSelectPanel>();
    // One icon per variant is copied from the template into the content row.
    Node* icon = world->CreateNode("Icon", panelNode);
    world->CreateNode("RawImage", icon);
    icon->SetActive(false);
    panel->iconTemplate = eng::Ref<Node>(icon);
    panel->content = eng::Ref<Node>(world->CreateNode("Content", panelNode));
    controller->toolSelectPanel = eng::Ref<bb::ToolSelectPanel>(panel);
    auto* title = world->CreateNode("TitleUI")->AddComponent<bb::TitleUI>();
    caption = world->CreateNode("Caption")->AddComponent<eng::Text>();
    title->curTitleTxt = eng::Ref<eng::Text>(caption);
    controller->titleUI = eng::Ref<bb::TitleUI>(title);
    world->CreateNode("EyeFollow")->AddComponent<bb::EyeFollow>();
    controller->InitController();
    controller->LoadCharacterFromIndex(0);
    for (Node* t : tools->children())
      world->Destroy(t);  // whatever the plan starts first; each test starts its own tool
    Frames(1);
  }
  void TearDown() override {
    bb::GameRoot::ResetRecords();
    physics.reset();
    events.reset();
    input.reset();
    renderer.reset();
    world.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world->Step(1.0 / 60);
  }

  // Starts the named tool the way the controller does, as the step of the plan it belongs to.
  Node* Start(const std::string& name) {
    auto& desc = controller->charDesc;
    for (int level = 0; level < desc.GetLevelCount(); ++level) {
      auto list = desc.GetLevelTools(level);
      for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i] == name) {
          controller->curLevelIndex = level;
          controller->curToolIndex = i;
        }
    }
    controller->StartGame();
    for (Node* t : tools->children())
      if (t->name() == name && !t->IsDestroying()) return t;
    return nullptr;
  }

  Node* Part(const std::string& path) { return controller->curCharacterT->Find(path); }
  bool Shown(const std::string& path) {
    Node* n = Part(path);
    return n && n->activeInHierarchy();
  }
  Vec2 Screen(Vec3 world) { return camera->WorldToScreen(world); }

  // One stroke: press on the tool, then sweep it in rows over the rectangle around centre, release.
  void Stroke(Node* tool, Vec3 centre, Vec2 size, int rows) {
    Vec3 at = tool->position();
    input->SimulatePress(Screen(at));
    Frames(1);
    Vec3 grab = at;
    for (int r = 0; r < rows; ++r) {
      float y = centre.y - size.y / 2 + size.y * (r + 0.5f) / rows;
      for (int s = 0; s <= 12; ++s) {
        float u = (r % 2 == 0) ? s / 12.0f : 1 - s / 12.0f;
        Vec3 p{centre.x - size.x / 2 + size.x * u, y, 0};
        input->SimulateMove(Screen(p + (grab - at)));
        Frames(1);
      }
    }
    input->SimulateRelease();
    Frames(1);
  }

  // Strokes until the tool has reported completion (the controller moved on) or the limit.
  int ScribbleUntilDone(const std::string& name, Vec3 centre, Vec2 size, int limit = 6) {
    int index = controller->curToolIndex, level = controller->curLevelIndex;
    for (int i = 1; i <= limit; ++i) {
      Node* tool = nullptr;
      for (Node* t : tools->children())
        if (t->name() == name && !t->IsDestroying()) tool = t;
      if (!tool) return -1;
      Stroke(tool, centre, size, 4);
      Frames(90);  // the move-out and its callback
      if (controller->curToolIndex != index || controller->curLevelIndex != level) return i;
    }
    return 0;
  }

  // The centre of a face part in world units (the character at scale 1 after the reset).
  Vec3 At(const std::string& path) { return Part(path)->position(); }

  void Shot(const char* file) {
    if (const char* dir = std::getenv("BLUSHBOX_SHOTS")) {
      world->Step(1.0 / 60);
      renderer->Screenshot().SavePng(std::string(dir) + "/" + file);
    }
  }

  bbtest::TempDir data;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  std::unique_ptr<eng::Physics> physics;
  eng::Camera* camera = nullptr;
  Node* base = nullptr;
  Node* tools = nullptr;
  bb::CanvasController* controller = nullptr;
  bb::ToolSelectPanel* panel = nullptr;
  eng::Text* caption = nullptr;
};

TEST_F(AreaPaintToolsTest, LipstickPaintsTheChosenShadeAndShowsTheFinishedLips) {
  Node* tool = Start("KouHong");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(caption->text, "0/1");
  EXPECT_TRUE(panel->node()->activeSelf());
  EXPECT_EQ(panel->content->childCount(), 5);  // one icon per lipstick shade
  panel->ShowTool("0");
  Frames(5);
  panel->ShowTool("2");  // a second choice before painting
  EXPECT_EQ(world->prefs().GetInt("juese_01_kouhong_"), 2);
  EXPECT_FALSE(Shown("face/mouth/kouhong/kouhong_0"));
  EXPECT_TRUE(Shown("face/mouth/kouhong/kouhong_2"));
  auto* canvas = tool->GetComponent<bb::DrawableExt>();
  EXPECT_FLOAT_EQ(canvas->GetPaintPercent(), 0);  // the second shade starts from an empty mask
  Frames(70);
  auto* lipstick = tool->GetComponent<bb::KouHongTool>();
  ASSERT_TRUE(lipstick->ready());
  Shot("kouhong_ready.png");
  Vec3 lips = At("face/mouth/kouhong/kouhong_2");
  int strokes = ScribbleUntilDone("KouHong", lips, {1.5f, 0.55f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 3);
  Shot("kouhong_done.png");
  EXPECT_TRUE(Shown("face/mouth/kouhongzhang/kouhongzhang_2"));
  EXPECT_FALSE(Shown("face/mouth/kouhong/kouhong_2"));
  EXPECT_FALSE(Shown("face/mouth/zuiba"));
  EXPECT_EQ(caption->text, "1/1");
  EXPECT_TRUE(tools->children().empty());
}

TEST_F(AreaPaintToolsTest, PowderPuffClosesTheEyesAndLeavesThemHalfOpen) {
  Node* tool = Start("FenBing");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(Shown("face/eyes/right/biyan") ||
              controller->globalLayer.biyanRight->node()->activeSelf());
  EXPECT_FALSE(controller->globalLayer.yanpiRight->node()->activeSelf());
  Frames(150);  // in, the puff's gesture, and the move to the face
  auto* puff = tool->GetComponent<bb::FenBingTool>();
  ASSERT_TRUE(puff->ready());
  Shot("fenbing_ready.png");
  int strokes = ScribbleUntilDone("FenBing", At("face/fenbing"), {6.2f, 6.8f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 4);
  Shot("fenbing_done.png");
  EXPECT_TRUE(Shown("face/fenbing"));
  EXPECT_TRUE(controller->globalLayer.yanpiRight->node()->activeSelf());
  EXPECT_FALSE(controller->globalLayer.biyanRight->node()->activeSelf());
  EXPECT_EQ(caption->text, "1/1");
}

TEST_F(AreaPaintToolsTest, BlushBrushStoresItsShadeAndKeepsTheEyes) {
  bool eyesOpen = controller->globalLayer.biyanRight->node()->activeSelf();
  Node* tool = Start("SaiHong");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(panel->content->childCount(), 4);
  panel->ShowTool("3");
  EXPECT_EQ(world->prefs().GetInt("juese_01_saihong_"), 3);
  Frames(150);
  ASSERT_TRUE(tool->GetComponent<bb::SaiHongTool>()->ready());
  int strokes = ScribbleUntilDone("SaiHong", At("face/saihong/saihong_3"), {5.8f, 1.4f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 4);
  Shot("saihong_done.png");
  EXPECT_TRUE(Shown("face/saihong/saihong_3"));
  EXPECT_FALSE(Shown("face/saihong/saihong_0"));
  EXPECT_EQ(controller->globalLayer.biyanRight->node()->activeSelf(), eyesOpen);
  EXPECT_EQ(caption->text, "1/1");
}

TEST_F(AreaPaintToolsTest, FoamThenRazorTakeTheStubbleOff) {
  Node* foam = Start("PaoMo");
  ASSERT_NE(foam, nullptr);
  Frames(150);
  ASSERT_TRUE(foam->GetComponent<bb::PaoMoTool>()->ready());
  Vec3 chin = At("face/huzi/paomo");
  int strokes = ScribbleUntilDone("PaoMo", chin, {4.6f, 2.4f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 4);
  Shot("paomo_done.png");
  EXPECT_TRUE(Shown("face/huzi/paomo"));
  EXPECT_FALSE(Shown("face/huzi/shenghucha"));
  EXPECT_EQ(caption->text, "1/1");

  Node* razor = Start("GuaDao");
  ASSERT_NE(razor, nullptr);
  EXPECT_EQ(caption->text, "0/1");
  Frames(150);
  ASSERT_TRUE(razor->GetComponent<bb::GuaDaoTool>()->ready());
  strokes = ScribbleUntilDone("GuaDao", chin, {4.6f, 2.4f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 4);
  Shot("guadao_done.png");
  EXPECT_FALSE(Shown("face/huzi/paomo"));
  EXPECT_FALSE(Shown("face/huzi/shenghucha"));
}

TEST_F(AreaPaintToolsTest, ElectricRazorShavesWhileTheEyesFollowIt) {
  controller->charDesc.levels = std::vector<std::string>{"DianDongGuaDao,1"};
  controller->charDesc.Init();
  Node* tool = Start("DianDongGuaDao");
  ASSERT_NE(tool, nullptr);
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::DianDongGuaDaoTool>()->ready());
  Node* eye = controller->globalLayer.yanQiuRight->node();
  Vec3 rest = bb::EyeFollow::Instance()->rightEyeOriPos;
  EXPECT_GT(std::abs(eye->localPosition().x - rest.x) + std::abs(eye->localPosition().y - rest.y),
            0.01f);  // looking toward the razor
  int strokes = ScribbleUntilDone("DianDongGuaDao", At("face/huzi/shenghucha"), {4.6f, 2.0f});
  EXPECT_GT(strokes, 0);
  EXPECT_LE(strokes, 4);
  EXPECT_FALSE(Shown("face/huzi/shenghucha"));
  EXPECT_NEAR(eye->localPosition().x, rest.x, 1e-4);
  EXPECT_NEAR(eye->localPosition().y, rest.y, 1e-4);
}

TEST_F(AreaPaintToolsTest, CreamMaskIsSpreadThenPeeledOffByItsHandle) {
  Node* tool = Start("RuShuangMianMoTool");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(Shown("face/mianmo"));
  Frames(150);
  ASSERT_TRUE(tool->GetComponent<bb::RuShuangMianMoTool>()->ready());
  int index = controller->curToolIndex;
  Vec3 face = At("face/mianmo");
  // The mask alone does not end the step: the strip does.
  for (int i = 0; i < 4; ++i) {
    Stroke(tool, face, {6.0f, 6.5f}, 5);
    Frames(90);
    if (!tool->GetComponent<bb::RuShuangMianMoTool>()->ready()) break;
  }
  EXPECT_EQ(controller->curToolIndex, index);
  EXPECT_FALSE(Shown("face/mianmo"));
  EXPECT_FALSE(Shown("face/huzi/qianhucha"));
  bb::SiMianMoTool* strip = nullptr;
  for (Node* t : tools->children())
    if (!strip) strip = t->GetComponentInChildren<bb::SiMianMoTool>();
  ASSERT_NE(strip, nullptr);
  Frames(2);
  Shot("mianmo_strip.png");
  Node* handle = strip->node()->Find("KongZhi");
  ASSERT_NE(handle, nullptr);
  Vec3 origin = strip->node()->localPosition();

  // A press on the strip's body away from the handle does not grab it.
  input->SimulatePress(Screen(strip->node()->position() + Vec3{0, 1, 0}));
  Frames(1);
  EXPECT_FALSE(strip->dragging());
  input->SimulateRelease();
  Frames(1);

  // Released short of the target it slides back.
  Vec3 h = handle->position();
  input->SimulatePress(Screen(h));
  Frames(1);
  EXPECT_TRUE(strip->dragging());
  input->SimulateMove(Screen(h + Vec3{0, 1.5f, 0}));
  Frames(2);
  input->SimulateRelease();
  Frames(30);
  EXPECT_NEAR(strip->node()->localPosition().y, origin.y, 1e-3);
  EXPECT_EQ(controller->curToolIndex, index);

  // Dragged up onto the target above the forehead it flies off and ends the step.
  input->SimulatePress(Screen(h));
  Frames(1);
  for (int i = 1; i <= 20; ++i) {
    input->SimulateMove(Screen(h + Vec3{0, 0.35f * i, 0}));
    Frames(1);
  }
  input->SimulateRelease();
  Frames(45);
  EXPECT_EQ(controller->curToolIndex, index + 1);
  EXPECT_EQ(caption->text, "1/1");
}

TEST_F(AreaPaintToolsTest, ReleasesBelowTheThresholdKeepTheToolInPlay) {
  Node* tool = Start("KouHong");
  panel->ShowTool("0");
  Frames(70);
  auto* lipstick = tool->GetComponent<bb::KouHongTool>();
  ASSERT_TRUE(lipstick->ready());
  // A dab on one corner of the lips: far from enough.
  Vec3 lips = At("face/mouth/kouhong/kouhong_0");
  Stroke(tool, lips + Vec3{-0.5f, 0, 0}, {0.2f, 0.1f}, 1);
  Frames(10);
  EXPECT_TRUE(lipstick->ready());
  EXPECT_LT(tool->GetComponent<bb::DrawableExt>()->GetPaintPercent(), 0.73f);
  EXPECT_EQ(caption->text, "0/1");
  EXPECT_TRUE(Shown("face/mouth/zuiba"));
}

TEST_F(AreaPaintToolsTest, ToolsIgnoreThePointerWhileTheSettingsScreenIsOpen) {
  Node* tool = Start("KouHong");
  panel->ShowTool("1");
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::KouHongTool>()->ready());
  Vec3 rest = tool->position();
  bb::SettingUI::GetMouseButtonOnUse = false;
  Stroke(tool, At("face/mouth/kouhong/kouhong_1"), {1.5f, 0.55f}, 4);
  bb::SettingUI::GetMouseButtonOnUse = true;
  EXPECT_NEAR(tool->position().x, rest.x, 1e-4);
  EXPECT_NEAR(tool->position().y, rest.y, 1e-4);
  EXPECT_FLOAT_EQ(tool->GetComponent<bb::DrawableExt>()->GetPaintPercent(), 0);
}

TEST_F(AreaPaintToolsTest, AToolWithoutCanvasMovesButNeverWins) {
  Node* tool = Start("KouHong");
  world->Destroy(tool->GetComponent<bb::DrawableExt>());
  Frames(1);
  panel->ShowTool("0");
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::KouHongTool>()->ready());
  Vec3 rest = tool->position();
  Stroke(tool, At("face/mouth/kouhong/kouhong_0"), {1.5f, 0.55f}, 4);
  Frames(90);
  EXPECT_GT(std::abs(tool->position().x - rest.x), 1);
  EXPECT_TRUE(tool->GetComponent<bb::KouHongTool>()->ready());
  EXPECT_EQ(caption->text, "0/1");
}

}  // namespace
