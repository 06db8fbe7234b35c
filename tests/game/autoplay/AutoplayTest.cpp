// The autoplay on a small scene of its own: it taps what leads on once it has come to rest,
// counts a level when the finish screen is passed, and stops a run whose step never ends.
#include "game/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Selectable.h"
#include "support/UIFixture.h"

namespace {

class AutoplayTest : public eng::test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas->node()->SetName("UICanvas");
    previous_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      lines.emplace_back(std::string(level == eng::LogLevel::Error ? "error: " : "") +
                         std::string(text));
    });
  }
  void TearDown() override {
    eng::SetLogSink(previous_);
    UITest::TearDown();
  }
  // Runs frames while the autoplay goes on, at most seconds of game time.
  void Run(bb::Autoplay& autoplay, double seconds) {
    for (int f = 0; f < seconds * 60 && autoplay.Advance(); ++f)
      Frame();
  }
  bool Logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;

 private:
  eng::LogSink previous_;
};

TEST_F(AutoplayTest, PassesTheFinishScreenOnceItHasComeToRestAndEndsWithTheLevel) {
  eng::Node* screen = AddUI("FinishUI", {0, 0}, {1080, 1920});
  eng::Node* panel = AddUI("Panel", {0, 0}, {800, 1200}, screen);
  AddImage("NextBtn", {0, -400}, {300, 100}, panel);
  auto* next = panel->FindChild("NextBtn")->AddComponent<eng::Button>();
  int taps = 0;
  next->AddListener([&] {
    ++taps;
    screen->SetActive(false);
  });
  bb::Autoplay autoplay(world, *input, 1, 7);
  Run(autoplay, 10);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(autoplay.finished());
  EXPECT_EQ(autoplay.exitCode(), 0);
  EXPECT_EQ(autoplay.levelsPlayed(), 1);
  EXPECT_TRUE(Logged("finish screen passed")) << lines.size();
  EXPECT_TRUE(Logged("played 1 level(s)"));
}

TEST_F(AutoplayTest, AStepThatNeverEndsStopsTheRunAfterAMinuteOfGameTime) {
  // A title bar whose only step never gets its check mark, and nothing to press.
  eng::Node* bar = AddUI("TitleBar", {0, 800}, {1000, 200});
  AddUI("SmallIcon", {0, 0}, {80, 80}, AddUI("KouHong", {0, 0}, {150, 150}, bar));
  bb::Autoplay autoplay(world, *input, 1, 7);
  Run(autoplay, 59);
  EXPECT_FALSE(autoplay.finished());
  Run(autoplay, 2);
  EXPECT_TRUE(autoplay.finished());
  EXPECT_EQ(autoplay.exitCode(), bb::Autoplay::kStuckExitCode);
  EXPECT_TRUE(Logged("error: autoplay: no step ended within 60.00 s of game time"));
}

}  // namespace
