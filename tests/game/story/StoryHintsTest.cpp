// The story hints in a bare world: a step's hints from the line to the hand to the skip, their
// order by index, a hint kept when the panel closes and opens again, the step's end taking its
// hints away, the level's "hint_used" key and the reports; the skip with a reward video watched,
// failing to play, closed early, and without ads. And a makeup tool started by a story level:
// it works for the story element and leaves the makeup progress alone.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/makeup/tools/AttachTools.h"
#include "game/platform/AdsManager.h"
#include "game/platform/DesktopBridge.h"
#include "game/platform/PlatformBridge.h"
#include "game/puzzle/PZG_Base.h"
#include "game/story/GamingUI.h"
#include "game/story/StoryHints.h"
#include "game/story/StoryLevelRoot.h"
#include "game/story/ToolLauncher.h"
#include "support/TempDir.h"

namespace bbtest {

namespace {

using bb::GameState;
using eng::Node;
constexpr double kTick = 1.0 / 60;

class StoryHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    InstallBridge("available");
    world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
    Node* gui = UI("GamingUI");
    ui = gui->AddComponent<bb::GamingUI>();
    ui->winUI = UI("WinUI", gui)->AddComponent<eng::CanvasGroup>();
    ui->winUI->alpha = 0;
    ui->winUI->blocksRaycasts = false;

    Node* p = UI("HintPanel");
    hints = p->AddComponent<bb::StoryHintPanel>();
    hints->panel = p->AddComponent<eng::CanvasGroup>();
    eng::RectTransform::Of(p)->sizeDelta = {1000, 400};
    hints->panel->alpha = 0;
    hints->line = UI("Line", p)->AddComponent<eng::Text>();
    hints->moreBtn = UI("MoreBtn", p);
    hints->skipBtn = UI("SkipBtn", p);
    hints->skipLabel = UI("Label", hints->skipBtn.get())->AddComponent<eng::Text>();
    hints->hand = UI("Hand");
    hints->hand->SetActive(false);

    // A level (number 3) whose step has two hints, given out of order.
    Node* level = UI("Level");
    level->SetActive(false);
    level->AddComponent<bb::StoryLevelRoot>()->levelIndex = 3;
    Node* stepNode = UI("Step", level);
    step = stepNode->AddComponent<bb::PZG_Base>();
    stepNode->AddComponent<bb::PZG__Component_StartStoryHint>();
    from = UI("From", level);
    eng::RectTransform::Of(from)->anchoredPosition = {100, 200};
    to = UI("To", level);
    eng::RectTransform::Of(to)->anchoredPosition = {400, 500};
    auto* plain = stepNode->AddComponent<bb::PZG__Component_StoryHint>();
    plain->index = 1;
    plain->theHint = "ID_Plain";
    plain->pointAt = to;
    plain->dragFrom = from;
    auto* subtle = stepNode->AddComponent<bb::PZG__Component_StoryHint>();
    subtle->theHint = "ID_Subtle";
    level->SetActive(true);
    Run(kTick);
  }
  void TearDown() override { bb::PlatformBridge::Install(nullptr); }

  void InstallBridge(const std::string& mode) {
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"", "1.0.0", mode, data.path()});
    bb::PlatformBridge::Install(bridge);
  }
  Node* UI(const char* name, Node* parent = nullptr) {
    Node* n = world.CreateNode(name);
    if (parent) n->SetParent(parent, false);
    n->AddComponent<eng::RectTransform>();
    return n;
  }
  void Run(double seconds) {
    for (int i = 0, n = std::max(1, static_cast<int>(std::lround(seconds / kTick))); i < n; ++i)
      world.Step(kTick);
  }
  // The bridge calls of one method recorded so far.
  std::vector<nlohmann::json> Calls(const std::string& method) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(data.path() + "/bridge.jsonl");
    for (std::string l; std::getline(in, l);) {
      auto j = nlohmann::json::parse(l, nullptr, false);
      if (j.is_object() && j.value("method", "") == method) out.push_back(j);
    }
    return out;
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& c : Calls("logThinkingDataEvent"))
      n += c["args"][0] == name;
    return n;
  }
  bool Won() const { return ui->winUI->blocksRaycasts; }
  std::string Line() const { return hints->line->text; }

  TempDir data;
  eng::World world;
  std::shared_ptr<bb::DesktopBridge> bridge;
  bb::GamingUI* ui = nullptr;
  bb::StoryHintPanel* hints = nullptr;
  bb::PZG_Base* step = nullptr;
  Node *from = nullptr, *to = nullptr;
};

TEST_F(StoryHintsTest, AStepsHintsGoFromTheLineToTheHandToTheSkip) {
  step->PZG_Start();  // the step begins: its hints are the ones the button explains
  EXPECT_EQ(hints->step(), step);
  hints->Open();
  EXPECT_TRUE(hints->open());
  EXPECT_EQ(Line(), "ID_Subtle") << "index 0 first, whatever the order on the node";
  EXPECT_FALSE(hints->hand->activeSelf());
  EXPECT_TRUE(hints->moreBtn->activeSelf());
  EXPECT_FALSE(hints->skipBtn->activeSelf());
  EXPECT_EQ(world.prefs().GetInt("hint_used2", 0), 1) << "level 3 is hint_used2";
  auto shown = Calls("logThinkingDataEvent");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["args"][0], "storyhint");
  EXPECT_EQ(shown[0]["args"][1], (nlohmann::json{{"game", "story"}, {"index", 3}}));

  hints->More();
  EXPECT_EQ(Line(), "ID_Plain");
  ASSERT_TRUE(hints->hand->activeSelf());
  EXPECT_FALSE(hints->moreBtn->activeSelf());
  EXPECT_TRUE(hints->skipBtn->activeSelf()) << "after the last hint, the skip";
  EXPECT_EQ(hints->skipLabel->text, bb::StoryHintPanel::kSkipVideo);
  eng::Vec3 a = from->position(), b = to->position();
  ASSERT_GT(std::abs(b.x - a.x), 100);
  EXPECT_NEAR(hints->hand->position().x, a.x, 1) << "a drag starts where the item is";
  EXPECT_EQ(eng::RectTransform::Of(hints->panel->node())->anchoredPosition.y,
            bb::StoryHintPanel::kLowY)
      << "sitting high, the panel would cover what the hand points at";
  Run(0.6);
  EXPECT_NEAR(hints->hand->position().x, (a.x + b.x) / 2, 15) << "half way";
  EXPECT_NEAR(hints->hand->position().y, (a.y + b.y) / 2, 15);

  // Closed and opened again, the panel goes on where the player was; hints do not run out.
  hints->Close();
  EXPECT_FALSE(hints->open());
  EXPECT_TRUE(hints->hand->activeSelf()) << "the hand keeps pointing";
  hints->Open();
  EXPECT_EQ(Line(), "ID_Plain");
  EXPECT_EQ(Events("storyhint"), 2);

  // The step done, its hints go; between steps the panel has a general line and the skip.
  step->PZG_End();
  Run(kTick);
  EXPECT_FALSE(hints->open());
  EXPECT_FALSE(hints->hand->activeSelf());
  hints->Open();
  EXPECT_EQ(Line(), bb::StoryHintPanel::kGeneralLine);
  EXPECT_TRUE(hints->skipBtn->activeSelf());
  EXPECT_FALSE(hints->moreBtn->activeSelf());
  // A step that starts again begins with its first hint.
  step->PZG_Start();
  hints->Open();
  EXPECT_EQ(Line(), "ID_Subtle");
}

TEST_F(StoryHintsTest, TheSkipFinishesTheLevelThroughAVideoOrFreeWhereThereIsNone) {
  struct Case {
    const char* name;
    const char* ads;
    std::vector<const char*> platformSays;  // what the platform reports after the request
    bool won;
  };
  const Case cases[] = {
      {"video watched", "available", {"REWARD_OPEN", "REWARD_COMPLETE"}, true},
      {"video fails to play", "available", {"REWARD_CLOSE"}, true},
      {"video closed early", "available", {"REWARD_OPEN", "REWARD_CLOSE"}, false},
      {"no ads", "none", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data.path() + "/bridge.jsonl");
    InstallBridge(c.ads);
    ui->HideWin();
    step->PZG_Start();
    hints->Open();
    hints->More();
    hints->Skip();
    bool asked = !Calls("showRewardVideo").empty();
    EXPECT_EQ(asked, std::string(c.ads) == "available");
    EXPECT_EQ(hints->waitingForVideo(), asked);
    for (const char* text : c.platformSays)
      bb::AdsManager::Deliver(text);
    Run(kTick);
    EXPECT_EQ(Won(), c.won);
    EXPECT_EQ(Events("storyskip"), c.won ? 1 : 0);
    EXPECT_FALSE(hints->waitingForVideo());
    if (!c.won) {
      EXPECT_EQ(Line(), bb::StoryHintPanel::kWatchToEnd);
      // The player may try again; a later completion of the first video changes nothing.
      bb::AdsManager::Deliver("REWARD_COMPLETE");
      EXPECT_FALSE(Won());
      hints->Skip();
      bb::AdsManager::Deliver("REWARD_OPEN");
      bb::AdsManager::Deliver("REWARD_COMPLETE");
      Run(kTick);
      EXPECT_TRUE(Won());
    }
    EXPECT_FALSE(hints->open());
    EXPECT_EQ(hints->step(), nullptr);
    step->PZG_End();
  }
}

TEST_F(StoryHintsTest, TheHandFindsAWorldPieceThroughTheMainCamera) {
  eng::Renderer renderer(world, 540, 960);
  Node* cam = world.CreateNode("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 10;
  camera->isMain = true;
  Node* piece = world.CreateNode("Yarn");
  piece->SetPosition({2, -3, 0});
  piece->AddComponent<eng::SpriteRenderer>();
  auto* hint = step->node()->GetComponents<bb::PZG__Component_StoryHint>()[0];
  hint->pointAt = piece;
  hint->dragFrom.reset();
  step->PZG_Start();
  hints->Open();
  hints->More();
  ASSERT_TRUE(hints->hand->activeSelf());
  eng::Vec2 screen = camera->WorldToScreen(piece->position());
  EXPECT_NEAR(hints->hand->position().x, screen.x, 1);
  EXPECT_NEAR(hints->hand->position().y, screen.y, 30) << "tapping on the spot";
}

// ---- a makeup tool in a story level -------------------------------------------------------------

TEST(StoryToolLauncherTest, ALaunchedToolFinishesItsStoryElementAndLeavesTheMakeupAlone) {
  eng::World world;
  world.MakeCurrent();
  eng::Renderer renderer(world, 540, 960);
  eng::Input input(world);
  eng::EventSystem events(world, input);
  eng::Physics physics(world);
  Node* cam = world.CreateNode("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 10;
  camera->isMain = true;
  world.prefs().SetString("makeup_progress", "2,1");

  Node* level = world.CreateNode("Level7");
  Node* tools = world.CreateNode("Tools");
  tools->SetParent(level, false);
  // The picture layer the tool works on, and the tool's template (kept inactive in the level).
  Node* lips = world.CreateNode("Lips");
  lips->SetParent(level, false);
  lips->AddComponent<eng::SpriteRenderer>();
  lips->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  Node* brush = world.CreateNode("LipBrush");
  brush->SetParent(level, false);
  brush->SetActive(false);
  auto* trigger = brush->AddComponent<eng::BoxCollider2D>();
  trigger->SetTrigger(true);
  trigger->SetSize({0.4f, 0.4f});
  auto* templ = brush->AddComponent<bb::CommonAnimTool>();
  templ->startPos = {6, -6, 0};
  templ->endPos = {3, -3, 0};
  templ->animStartPos = {0.5f, 0.5f, 0};
  // The step that launches the tool and waits for it.
  Node* stepNode = world.CreateNode("PaintLips");
  stepNode->SetParent(level, false);
  stepNode->SetActive(false);
  auto* stepEl = stepNode->AddComponent<bb::PZG_Base>();
  auto* launcher = stepNode->AddComponent<bb::PZG__Component_ToolLauncher>();
  launcher->Tool = brush;
  launcher->parameters = {eng::Ref<Node>(lips)};
  stepNode->SetActive(true);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i)
      world.Step(kTick);
  };

  stepEl->PZG_Start();
  Node* tool = launcher->tool();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->parent(), tools);
  EXPECT_TRUE(tool->activeSelf());
  EXPECT_FALSE(brush->activeSelf()) << "the template stays as it was";
  auto* host = tools->GetComponent<bb::StoryToolHost>();
  ASSERT_NE(host, nullptr);
  auto* running = tool->GetComponent<bb::CommonAnimTool>();
  EXPECT_EQ(running->host(), host);
  frames(65);
  ASSERT_TRUE(running->ready());

  eng::Vec3 start = tool->position();
  input.SimulatePress(camera->WorldToScreen(start));
  frames(1);
  for (int i = 1; i <= 30 && running->ready(); ++i) {
    input.SimulateMove(camera->WorldToScreen(start + (eng::Vec3{0, 0, 0} - start) * (i / 30.0f)));
    frames(1);
  }
  input.SimulateRelease();
  frames(40);
  EXPECT_EQ(stepEl->lastActiveState, GameState::OnRight) << "the launcher's element was told";
  eng::Ref<Node> watched(tool);
  frames(80);
  EXPECT_FALSE(watched) << "the tool took itself away";

  // A tool that reports through its host tells the receiver the same way.
  stepEl->lastActiveState.reset();
  host->OnFinishTool();
  EXPECT_EQ(stepEl->lastActiveState, GameState::OnRight);
  EXPECT_EQ(host->finishedTools(), 1);

  // Nothing of the makeup mode moved: its progress, likes and looks are as they were.
  EXPECT_EQ(world.prefs().GetString("makeup_progress", ""), "2,1");
  for (const auto& [key, value] : world.prefs().values())
    EXPECT_EQ(key, "makeup_progress") << "no likes, no variants, no finished flags";
}

}  // namespace

}  // namespace bbtest
