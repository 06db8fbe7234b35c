// The game on the main scene drawing its frames as a window does (--draw-frames): a home screen
// left alone is not drawn again once it has settled, a player's tap draws the frames of what it
// moves, and the pictures are those of a run that draws only for its screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/Playthrough.h"

namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;

// A quarter of the pixels of the usual view: these runs draw every frame that changes.
constexpr const char* kSmall = "270x480";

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
      .withArgs({"--draw-frames", "--frame-stats", "--size", kSmall})
      .withScript(script)
      .withFrames(frames);
}

// The home screen settles within its first frames; the 180 frames after draw nothing.
TEST(StillFramePlaythrough, AHomeScreenLeftAloneIsNotDrawnAgain) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult settled = bbtest::Play(Window("", 60));
  PlayResult r = bbtest::Play(Window("", 240));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  FrameStats s = Stats(r);
  EXPECT_EQ(s.frames, 240) << r.log;
  EXPECT_GE(s.drawn, 1);
  EXPECT_LE(s.drawn, 3);
  EXPECT_EQ(s.drawn, Stats(settled).drawn) << "a still home screen is not drawn again";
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
      bbtest::Play(PlayRun{}.withPrepare(Returning).withScript(script).withFrames(300).withArgs(
          {"--size", kSmall}));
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

// The autoplay mid-stroke (the foam brush on the face): the frames drawn in parts leave the picture
// a whole frame shows.
TEST(StillFramePlaythrough, AStrokeDrawnInPartsShowsTheWholeFramesPicture) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  bbtest::TempDir shots;
  eng::Image pictures[2];
  for (int i = 0; i < 2; ++i) {
    const std::string shot = (fs::path(shots.path()) / (std::to_string(i) + ".png")).string();
    std::vector<std::string> args = {"--screenshot", shot, "--size", kSmall};
    if (i == 0) args.push_back("--draw-frames");
    PlayResult r = bbtest::Play(
        PlayRun{}.withPrepare(Returning).withAutoplay("makeup:1").withFrames(760).withArgs(args));
    // The run ends mid-level: the autoplay says it has not played its level (exit code 3).
    EXPECT_EQ(r.exitCode, 3) << r.log;
    pictures[i] = eng::Image::LoadFile(shot);
    ASSERT_FALSE(pictures[i].empty()) << r.log;
  }
  EXPECT_TRUE(pictures[0].pixels() == pictures[1].pixels()) << "the pictures differ";
}

}  // namespace
