// The shipped main scene: it loads without errors, plays from the home screen into the first
// character of the roster, and lays out the makeup view so its controls stay apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/CharacterDesc.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/makeup/screens/HomePageUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/services/SceneLoader.h"
#include "support/SceneLookup.h"
#include "support/TempDir.h"

namespace {

TEST(MainScene, LoadsWithoutErrorsOrWarnings) {
  ASSERT_TRUE(eng::Graphics::EnsureHeadless());
  eng::World world;
  std::vector<std::string> problems;
  auto previous = eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level != eng::LogLevel::Info) problems.emplace_back(text);
  });
  bool loaded = bb::SceneLoader::Load(world, "Scenes/Main");
  world.Step(1.0 / 60);
  eng::SetLogSink(previous);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// The main scene loaded as the game starts it, with a fresh data folder and start-up records.
class MainSceneGame : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Canvas::SetDefaultScreenSize({540, 960});
    world.prefs().Open(data.path());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = data.path();
    ASSERT_TRUE(bb::SceneLoader::Load(world, "Scenes/Main"));
  }
  void TearDown() override { bb::GameRoot::ResetRecords(); }

  bbtest::TempDir data;
  eng::World world;
};

TEST_F(MainSceneGame, StartButtonLoadsTheFirstCharacter) {
  bb::LevelFlow* flow = bbtest::FindInScene<bb::LevelFlow>(world);
  ASSERT_TRUE(flow);
  flow->InitController();  // what start-up does once the configuration is in
  eng::Node* home = world.Find("UICanvas/HomePage");
  ASSERT_TRUE(home && home->activeInHierarchy());
  EXPECT_FALSE(world.Find("UICanvas/HomePage/GalleryBtn")->activeSelf());  // nothing stored yet
  home->GetComponent<bb::HomePageUI>()->OnClickStartBtn();
  world.Step(1.0 / 60);
  EXPECT_FALSE(home->activeSelf());
  EXPECT_EQ(flow->CharacterName(), bb::GameRoot::charConfig().levels.at(0));
  ASSERT_TRUE(flow->Character());
  EXPECT_EQ(flow->Character()->parent(), world.Find("LevelBase"));
}

// A start tap before the configuration is in (a slow server) says that the game is getting
// ready, and the game starts by itself once start-up hands over to the flow.
TEST_F(MainSceneGame, StartBeforeTheConfigurationSaysGettingReadyThenStarts) {
  world.Step(1.0 / 60);
  eng::Node* home = world.Find("UICanvas/HomePage");
  auto* label = world.Find("UICanvas/HomePage/StartBtn/Label")->GetComponent<eng::Text>();
  std::string start = label->text;
  home->GetComponent<bb::HomePageUI>()->OnClickStartBtn();
  world.Step(1.0 / 60);
  EXPECT_TRUE(home->activeSelf());
  EXPECT_NE(label->text, start);
  EXPECT_NE(label->text.find("…"), std::string::npos) << label->text;
  bb::LevelFlow* flow = bbtest::FindInScene<bb::LevelFlow>(world);
  flow->InitController();
  world.Step(1.0 / 60);
  EXPECT_FALSE(home->activeSelf());
  EXPECT_EQ(label->text, start);
  EXPECT_EQ(flow->CharacterName(), bb::GameRoot::charConfig().levels.at(0));
}

// A character's layers are drawn from atlas pages of its own, which go with it when the next
// character takes its place; the interface keeps its pages.
TEST_F(MainSceneGame, ACharactersPicturesShareAtlasPagesThatGoWithIt) {
  ASSERT_TRUE(eng::Graphics::EnsureHeadless());
  eng::Renderer renderer(world, 540, 960);
  bb::LevelFlow* flow = bbtest::FindInScene<bb::LevelFlow>(world);
  ASSERT_TRUE(flow);
  flow->InitController();
  world.Find("UICanvas/HomePage")->GetComponent<bb::HomePageUI>()->OnClickStartBtn();
  world.Step(1.0 / 60);
  const std::string first = "Art/" + flow->CharacterName();
  renderer.Screenshot();
  EXPECT_GE(eng::TextureAtlas::pageCount(first), 1);
  EXPECT_GE(eng::TextureAtlas::pageCount("Interface"), 1);

  flow->OnNextCharacter();
  world.Step(1.0 / 60);
  world.Step(1.0 / 60);
  renderer.Screenshot();
  const std::string next = "Art/" + flow->CharacterName();
  ASSERT_NE(next, first);
  EXPECT_EQ(eng::TextureAtlas::pageCount(first), 0);
  EXPECT_GE(eng::TextureAtlas::pageCount(next), 1);
  EXPECT_GE(eng::TextureAtlas::pageCount("Interface"), 1);
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Screen rectangle (pixels, y up) of a UI node.
eng::Rect Screen(eng::World& world, const std::string& path) {
  eng::Node* n = world.Find(path);
  EXPECT_TRUE(n) << path;
  auto* rt = n ? eng::RectTransform::Of(n) : nullptr;
  return rt ? rt->worldRect() : eng::Rect{};
}

// Screen rectangles (pixels, y up) of the shown sprites below a node of the character.
std::vector<eng::Rect> SpriteRects(eng::Node* root, const eng::Camera& cam) {
  std::vector<eng::Rect> out;
  if (!root || !root->activeInHierarchy()) return out;
  for (auto& c : root->components())
    if (auto* r = dynamic_cast<const eng::Renderable*>(c.get()); r && r->visible())
      if (auto b = r->WorldBounds()) {
        eng::Vec2 lo = cam.WorldToScreen({b->x, b->y, 0}),
                  hi = cam.WorldToScreen({b->xMax(), b->yMax(), 0});
        out.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
      }
  for (eng::Node* child : root->children())
    for (const eng::Rect& r : SpriteRects(child, cam))
      out.push_back(r);
  return out;
}

TEST_F(MainSceneGame, TheMakeupViewKeepsItsControlsApart) {
  bb::LevelFlow* flow = bbtest::FindInScene<bb::LevelFlow>(world);
  ASSERT_TRUE(flow);
  flow->InitController();
  world.Find("UICanvas/HomePage")->GetComponent<bb::HomePageUI>()->OnClickStartBtn();
  world.Step(1.0 / 60);
  auto* cam = world.Find("Main Camera")->GetComponent<eng::Camera>();
  ASSERT_TRUE(cam);

  // The next buttons wait beside every character's face and body as the level shows them.
  for (const char* btn : {"UICanvas/NextToolBtn", "UICanvas/NextLevelBtn"})
    world.Find(btn)->SetActive(true);
  for (int i = 0; i < static_cast<int>(flow->roster().size()); ++i) {
    flow->LoadCharacterFromIndex(i);
    world.Step(1.0 / 60);
    for (const char* part : {"body", "face"})
      for (const eng::Rect& sprite : SpriteRects(flow->Character()->Find(part), *cam))
        for (const char* btn : {"UICanvas/NextToolBtn", "UICanvas/NextLevelBtn"})
          EXPECT_FALSE(Overlap(Screen(world, btn), sprite))
              << btn << " over the " << part << " of " << flow->CharacterName() << " at "
              << sprite.x << "," << sprite.y << " " << sprite.w << "x" << sprite.h;
  }

  // The longest level's title items stay off each other and off the round buttons at the ends,
  // and the step counter under the current one clears the level caption.
  flow->face().description() = bb::CharacterDesc::FromJson(
      {{"levels",
        {"TouFa,1", "TouShi,1", "ErHuan,1", "XiangLian,1", "YanJing,1", "YiFu,1", "MianWen,1"}}});
  flow->face().description().Init();
  flow->titleUI->InitTitle(flow->face().description().GetLevelTools(0),
                           flow->face().description().GetLevelToolCount(0));
  world.Step(1.0 / 60);
  std::vector<eng::Rect> items;
  for (auto& item : flow->titleUI->itemList)
    items.push_back(eng::RectTransform::Of(item->smallBackground.get())->worldRect());
  items[0] = Screen(world, "UICanvas/TitleBar/TouFa/Background");  // the current one is larger
  ASSERT_EQ(items.size(), 7u);
  for (size_t i = 0; i < items.size(); ++i) {
    for (const char* btn : {"UICanvas/SelectCharBtn", "UICanvas/SettingsBtn"})
      EXPECT_FALSE(Overlap(items[i], Screen(world, btn))) << "item " << i << " on " << btn;
    if (i > 0) {
      EXPECT_FALSE(Overlap(items[i - 1], items[i])) << "items " << i - 1 << ", " << i;
    }
  }
  EXPECT_GE(Screen(world, "UICanvas/TitleBar/TouFa/StepText").y,
            Screen(world, "UICanvas/LevelText").yMax());

  // Six lipstick swatches fit in the selection panel below its header circle.
  flow->toolSelectPanel->OnShow(6, "KouHong", {flow->CharacterName(), {}});
  for (int f = 0; f < 60; ++f)
    world.Step(1.0 / 60);
  eng::Rect panel = Screen(world, "UICanvas/ToolSelectPanel");
  eng::Rect header = Screen(world, "UICanvas/ToolSelectPanel/ToolBarIcon");
  int swatches = 0;
  for (eng::Node* icon : world.Find("UICanvas/ToolSelectPanel/Content")->children()) {
    if (!icon->activeSelf()) continue;
    ++swatches;
    eng::Rect r = eng::RectTransform::Of(icon)->worldRect();
    EXPECT_FALSE(Overlap(r, header)) << icon->name();
    EXPECT_TRUE(r.y >= panel.y && r.yMax() <= panel.yMax()) << icon->name() << " out of the panel";
  }
  EXPECT_EQ(swatches, 6);
}

// The finish screen's picture of the next character fills up level by level: the part still to
// earn is drawn dimmed, so 17 % and 100 % look apart.
TEST_F(MainSceneGame, TheNextCharactersPictureStillToEarnIsDimmed) {
  eng::Node* mask = world.Find("UICanvas/FinishUI/Panel/Progress/Mask");
  ASSERT_TRUE(mask);
  auto* image = mask->GetComponent<eng::UIImage>();
  ASSERT_TRUE(image);
  EXPECT_LT(std::max({image->color.r, image->color.g, image->color.b}), 0.6f);
  EXPECT_GT(image->color.a, 0.6f);
}

// The next-level button's label and the finish screen's progress at 100 % keep to one line.
TEST_F(MainSceneGame, ButtonAndProgressCaptionsFitOnOneLine) {
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {{"UICanvas/NextLevelBtn/Label", "Next level"},
               {"UICanvas/NextToolBtn/Label", "Next"},
               {"UICanvas/FinishUI/Panel/ProgressText", "Next look unlocked: 100%"}};
  for (const Case& c : cases) {
    eng::Node* n = world.Find(c.path);
    ASSERT_TRUE(n) << c.path;
    auto* text = n->GetComponent<eng::Text>();
    ASSERT_TRUE(text) << c.path;
    text->SetText(c.text);
    EXPECT_LE(text->preferredWidth(), eng::RectTransform::Of(n)->rect().w) << c.path;
  }
}

}  // namespace
