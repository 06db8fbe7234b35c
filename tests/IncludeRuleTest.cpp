// The layers of src/ hold: every include goes down (see support/IncludeRule.h for the rule).
#include <gtest/gtest.h>

#include "support/IncludeRule.h"
#include "support/TempDir.h"

namespace {

// Puts each violation on its own line, so one failed run lists all the includes to mend.
std::string Report(const std::vector<bbtest::IncludeViolation>& violations) {
  std::string text;
  for (const auto& v : violations)
    text += v.Describe() + "\n";
  return text;
}

TEST(IncludeRuleTest, SourcesKeepTheirLayers) {
  // BLUSHBOX_SOURCE_DIR has to be a string literal, since it is joined to "/src" at compile time.
  // Report runs only when the expectation fails.
  auto violations = bbtest::CheckIncludeRule(BLUSHBOX_SOURCE_DIR "/src");
  EXPECT_TRUE(violations.empty()) << Report(violations);
}

// A tree with one planted include of each kind the rule refuses, next to allowed ones.
TEST(IncludeRuleTest, PlantedViolationsAreNamed) {
  bbtest::TempDir dir;
  // Many of the included headers, such as engine/base/Math.h here, are never written to the tree:
  // an include is judged by its path alone.
  dir.Write("engine/base/Log.h", "#include <string>\n#include \"engine/base/Math.h\"\n");
  dir.Write("engine/scene/World.h",
            "#include \"engine/base/Log.h\"\n#include \"engine/ui/Canvas.h\"\n");
  dir.Write("engine/render/Sprite.cpp", "#include \"game/common/Keys.h\"\n");
  dir.Write("engine/physics/Physics.cpp", "#include \"engine/render/Sprite.h\"\n");
  dir.Write("game/common/Keys.cpp",
            "#include \"engine/scene/World.h\"\n#include \"game/makeup/Flow.h\"\n"
            "#include \"engine/app/App.h\"\n");
  dir.Write("game/makeup/tools/Tool.cpp",
            "#include \"game/makeup/screens/Panel.h\"\n#include \"game/paint/Canvas.h\"\n"
            "#include \"../Flow.h\"\n#include \"game/makeup/flow/LevelFlow.h\"\n");
  dir.Write("game/makeup/screens/Panel.cpp",
            "#include \"game/makeup/flow/LevelFlow.h\"\n#include \"game/makeup/tools/Tool.h\"\n"
            "#include \"game/ui/Dialog.h\"\n");
  dir.Write("game/makeup/flow/LevelFlow.cpp",
            "#include \"game/makeup/tools/Tool.h\"\n#include \"game/makeup/screens/Panel.h\"\n"
            "#include \"game/story/Menu.h\"\n");
  dir.Write("game/story/Menu.cpp",
            "#include \"game/makeup/tools/Tool.h\"\n#include \"game/makeup/screens/Panel.h\"\n"
            "#include \"game/puzzle/PZG_Base.h\"\n#include \"game/makeup/flow/LevelFlow.h\"\n");
  // The same include passes in game/common-level code, so here and in game/extra it is the file's
  // own place that is refused.
  dir.Write("game/makeup/Stray.h", "#include \"engine/base/Log.h\"\n");
  dir.Write("game/extra/Thing.h", "#include \"engine/base/Log.h\"\n");
  dir.Write("game/paint/Pen.cpp",
            "#include \"game/ui/Widget.h\"\n#include \"game/puzzle/Element.h\"\n");
  // Allowed in this direction only: Pen.cpp above is refused for including puzzle.
  dir.Write("game/puzzle/Element.cpp", "#include \"game/paint/Pen.h\"\n");
  dir.Write("app/main.cpp", "#include \"game/story/Menu.h\"\n#include \"engine/app/App.h\"\n");

  std::vector<std::string> found;
  for (const auto& v : bbtest::CheckIncludeRule(dir.path()))
    found.push_back(v.file + ":" + std::to_string(v.line));
  EXPECT_EQ(found, (std::vector<std::string>{
                       "engine/physics/Physics.cpp:1", "engine/render/Sprite.cpp:1",
                       "engine/scene/World.h:2", "game/common/Keys.cpp:2", "game/common/Keys.cpp:3",
                       "game/extra/Thing.h:1", "game/makeup/Stray.h:1",
                       "game/makeup/flow/LevelFlow.cpp:3", "game/makeup/screens/Panel.cpp:1",
                       "game/makeup/screens/Panel.cpp:2", "game/makeup/tools/Tool.cpp:1",
                       "game/makeup/tools/Tool.cpp:3", "game/makeup/tools/Tool.cpp:4",
                       "game/paint/Pen.cpp:2", "game/story/Menu.cpp:2", "game/story/Menu.cpp:4"}));
}

}  // namespace
