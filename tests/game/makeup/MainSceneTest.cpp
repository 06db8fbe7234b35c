// The shipped main scene: it loads without errors and plays from the home screen into the first
// character of the roster.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/HomePageUI.h"
#include "game/services/SceneLoader.h"
#include "support/TempDir.h"

namespace {

TEST(MainScene, LoadsWithoutErrorsOrWarnings) {
  ASSERT_TRUE(eng::Graphics::EnsureHeadless());
  eng::World world;
  std::vector<std::string> problems;
  // The sink holds `problems` by reference and keeps the text of each message above or below Info
  // level, so a warning counts as much as an error.
  auto previous = eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level != eng::LogLevel::Info) problems.emplace_back(text);
  });
  bool loaded = bb::SceneLoader::Load(world, "Scenes/Main");
  // One frame runs while the sink is still in place, so what the scene logs on its first step is
  // caught along with what loading logs.
  world.Step(1.0 / 60);
  // The earlier sink goes back before the checks, because this one refers to a local that ends
  // with the test.
  eng::SetLogSink(previous);
  EXPECT_TRUE(loaded);
  // Comparing with an empty list, rather than asking for emptiness, makes a failure print the
  // logged texts.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(MainScene, StartButtonLoadsTheFirstCharacter) {
  bbtest::TempDir data;
  eng::World world;
  world.prefs().Open(data.path());
  // The records are reached through static calls, not through `world`, so they are reset here and
  // again at the end to keep tests apart.
  bb::GameRoot::ResetRecords();
  bb::GameRoot::settings().dataDir = data.path();
  ASSERT_TRUE(bb::SceneLoader::Load(world, "Scenes/Main"));
  bb::CanvasController* controller = bb::CanvasController::Instance();
  ASSERT_TRUE(controller);
  controller->InitController();  // what start-up does once the configuration is in
  eng::Node* home = world.Find("UICanvas/HomePage");
  ASSERT_TRUE(home && home->activeInHierarchy());
  EXPECT_FALSE(world.Find("UICanvas/HomePage/GalleryBtn")->activeSelf());  // nothing stored yet
  home->GetComponent<bb::HomePageUI>()->OnClickStartBtn();
  world.Step(1.0 / 60);
  EXPECT_FALSE(home->activeSelf());
  // The expected name is read from the roster, so reordering the characters does not break the
  // test.
  EXPECT_EQ(controller->curCharacterName, bb::GameRoot::charConfig().levels.at(0));
  ASSERT_TRUE(controller->curCharacterT);
  EXPECT_EQ(controller->curCharacterT->parent(), world.Find("LevelBase"));
  bb::GameRoot::ResetRecords();
}

}  // namespace
