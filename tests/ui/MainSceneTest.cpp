// The shipped main scene: it loads without errors and plays from the home screen into the first
// character of the roster.
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "core/CanvasController.h"
#include "core/GameRoot.h"
#include "core/StartupSettings.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/HomePageUI.h"
#include "ui/SceneLoader.h"

namespace {

TEST(MainScene, LoadsWithoutErrorsOrWarnings) {
  ASSERT_TRUE(eng::Graphics::EnsureHeadless());
  eng::World world;
  std::vector<std::string> problems;
  // The sink holds a reference to the local problems vector, so it must be swapped back before
  // this test returns. Only non-fatal EXPECT checks follow, and they run after the swap.
  auto previous = eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level != eng::LogLevel::Info) problems.emplace_back(text);
  });
  bool loaded = bb::SceneLoader::Load(world, "Scenes/Main");
  // One 1/60 s frame runs while the sink is still in place, so a warning logged during the first
  // update fails the test just as one from loading does.
  world.Step(1.0 / 60);
  eng::SetLogSink(previous);
  EXPECT_TRUE(loaded);
  // Comparing with an empty vector, rather than checking empty(), makes a failure print the
  // collected messages.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(MainScene, StartButtonLoadsTheFirstCharacter) {
  bbtest::TempDir data;
  eng::World world;
  // Preferences and the data directory both point at the fresh temporary folder before the scene
  // loads, so earlier saves cannot affect the gallery check below.
  world.prefs().Open(data.path());
  bb::StartupSettings::Current().dataDir = data.path();
  bb::GameRoot::ResetRecords();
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
  EXPECT_EQ(controller->curCharacterName, bb::GameRoot::charConfig.levels.at(0));
  ASSERT_TRUE(controller->curCharacterT);
  EXPECT_EQ(controller->curCharacterT->parent(), world.Find("LevelBase"));
  // Current() outlives this test, so the temporary path is cleared from it.
  bb::StartupSettings::Current().dataDir.clear();
}

}  // namespace
