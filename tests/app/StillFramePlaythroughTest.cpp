// The game on the main scene drawing its frames as a window does (--draw-frames): a home screen
// left alone is drawn once, a player's tap draws the frames of what it moves, and the pictures are
// those of a run that draws only for its screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/render/Image.h"
#include "support/Playthrough.h"

namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;

void Returning(const fs::path& dir) {
  std::ofstream(dir / "prefs.json") << R"({"UserChooseAgree":1})";
}

struct FrameStats {
  int frames = -1, drawn = -1;
};

FrameStats Stats(const PlayResult& r) {
  std::smatch m;
  FrameStats s;
  if (std::regex_search(r.log, m, std::regex(R"(frames (\d+) drawn (\d+))")))
    s.frames = std::stoi(m[1]), s.drawn = std::stoi(m[2]);
  return s;
}

PlayRun Window(const std::string& script, int frames) {
  return PlayRun{}
      .withPrepare(Returning)
      .withArgs({"--draw-frames", "--frame-stats"})
      .withScript(script)
      .withFrames(frames);
}

TEST(StillFramePlaythrough, AHomeScreenLeftAloneIsDrawnOnce) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult r = bbtest::Play(Window("", 240));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  FrameStats s = Stats(r);
  EXPECT_EQ(s.frames, 240) << r.log;
  EXPECT_EQ(s.drawn, 1) << "a still home screen is not drawn again";
  EXPECT_TRUE(r.dump.shown("UICanvas/HomePage/StartBtn"));
}

// Start, then the first tool's screen settling: the frames that move are drawn, the screen shows
// what a run without the still-frame rule shows at the same moments, and once everything has
// settled nothing is drawn again.
TEST(StillFramePlaythrough, ATapDrawsWhatItMovesAndTheScreenShowsTheSamePictures) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  const std::string script =
      "wait 0.5\n"
      "screenshot {run}/home.png\n"
      "tap @UICanvas/HomePage/StartBtn\n"
      "wait 0.3\n"
      "screenshot {run}/moving.png\n"
      "wait 2\n"
      "screenshot {run}/level.png\n";
  PlayResult still = bbtest::Play(Window(script, 300));
  PlayResult onDemand =
      bbtest::Play(PlayRun{}.withPrepare(Returning).withScript(script).withFrames(300));
  ASSERT_EQ(still.exitCode, 0) << still.log;
  ASSERT_EQ(onDemand.exitCode, 0) << onDemand.log;
  FrameStats s = Stats(still);
  EXPECT_GT(s.drawn, 10) << "the screens slide: their frames are drawn";
  EXPECT_LT(s.drawn, 300 - 60) << "the home screen before the tap and the settled level are not";
  for (const char* shot : {"home.png", "moving.png", "level.png"}) {
    eng::Image a = eng::Image::LoadFile((fs::path(still.folder->path()) / shot).string());
    eng::Image b = eng::Image::LoadFile((fs::path(onDemand.folder->path()) / shot).string());
    ASSERT_FALSE(a.empty()) << shot;
    EXPECT_EQ(a.width(), b.width()) << shot;
    EXPECT_TRUE(a.pixels() == b.pixels()) << shot << ": the pictures differ";
  }
}

}  // namespace
