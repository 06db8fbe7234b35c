// The program's options, the letter box, the scene dump and the binary's exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/AppOptions.h"
#include "engine/base/WebRequest.h"
#include "engine/harness/SceneDump.h"
#include "support/GraphicsFixture.h"
#include "support/Playthrough.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

// Parse works on three outputs: known options land in the AppOptions, unknown arguments go to
// rest, and error gets the reason when it returns false. The argument list mixes both spellings of
// a value, "--frames 60" as two arguments and "--seed=7" as one, and places app arguments between
// the engine's own so that the order of rest is really tested.
TEST(AppOptions, ParsesItsOwnOptionsAndHandsTheRestOnInOrder) {
  AppOptions o;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(AppOptions::Parse(
      {"--headless", "--frames",       "60",     "--seed=7",     "--data-dir", "/tmp/d",
       "--app-only", "value",          "--lang", "zh",           "--verbose",  "--screenshot",
       "a.png",      "--other=1",      "extra",  "--dump-scene", "d.jsonl",    "--scene",
       "Main",       "--input-script", "s.txt",  "--size",       "270x480",    "--flag"},
      o, rest, error))
      << error;
  EXPECT_TRUE(o.headless && o.verbose);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.frames, 60);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.lang, "zh");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.dumpScene, "d.jsonl");
  EXPECT_EQ(o.scene, "Main");
  EXPECT_EQ(o.inputScript, "s.txt");
  EXPECT_EQ(o.width, 270);
  EXPECT_EQ(o.height, 480);
  // An unknown option doesn't claim the word after it: "--app-only" and "value" arrive as two
  // separate entries, and "--other=1" stays unsplit, so the app can interpret them itself.
  EXPECT_EQ(rest,
            (std::vector<std::string>{"--app-only", "value", "--other=1", "extra", "--flag"}));
  AppOptions frames;
  ASSERT_TRUE(AppOptions::Parse({"--frame-stats", "--redraw-every-frame", "--draw-frames"}, frames,
                                rest, error));
  EXPECT_TRUE(frames.frameStats && frames.redrawEveryFrame && frames.drawFrames);

  // Each case must fail with a message containing mentions, either the option or the rejected
  // value. In the "--bogus" case the unknown option alone is no error; Parse fails because
  // "--scene" comes last without a value.
  struct Bad {
    std::vector<std::string> args;
    const char* mentions;
  } bad[] = {{{"--frames"}, "--frames"},
             {{"--frames", "ten"}, "ten"},
             {{"--frames", "-3"}, "-3"},
             {{"--size", "12"}, "--size"},
             {{"--seed", "1e3"}, "1e3"},
             {{"--headless=1"}, "--headless"},
             {{"--bogus", "--scene"}, "--scene"},
             // An empty folder would silently mean the home folder's default one.
             {{"--data-dir", ""}, "--data-dir"},
             {{"--data-dir="}, "--data-dir"}};
  for (auto& b : bad) {
    AppOptions x;
    rest.clear();
    EXPECT_FALSE(AppOptions::Parse(b.args, x, rest, error)) << b.args[0];
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
  }
}

// A player's run differs from every other; a test, a headless run or a given seed repeats.
TEST(AppOptions, SeedComesFromTheClockOnlyForAWindowedRunWithoutSeed) {
  // The last case shows that 0 counts as a given seed: it must neither be read as "none given" nor
  // be replaced by kFixedSeed.
  struct Case {
    std::vector<std::string> args;
    bool fromClock;
    uint32_t seed;  // checked when not from the clock
  } cases[] = {{{}, true, 0},
               {{"--headless"}, false, AppOptions::kFixedSeed},
               {{"--seed", "7"}, false, 7},
               {{"--headless", "--seed", "0"}, false, 0}};
  for (auto& c : cases) {
    AppOptions o;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(AppOptions::Parse(c.args, o, rest, error)) << error;
    EXPECT_EQ(o.seedFromClock, c.fromClock) << c.args.size();
    // A seed from the clock has no predictable value, so only the flag is checked for that case.
    if (!c.fromClock) {
      EXPECT_EQ(o.seed, c.seed) << c.args.size();
    }
  }
}

TEST(AppOptions, UsageNamesTheDefaultSceneTheAppGives) {
  std::string usage = AppOptions::Usage("Scenes/Start");
  EXPECT_NE(usage.find("(default Scenes/Start)"), std::string::npos) << usage;
}

// The tighter side sets the size and the spare space is split evenly. For 1280x960 the height
// limits: 960 * 9 / 16 = 540 wide, with (1280 - 540) / 2 = 370 on the left. For 540x1200 the width
// limits: 960 high, with 120 above. A 1x1 window still gets a whole pixel, although 9/16 of its
// height is only 0.5625.
TEST(AppLetterBox, KeepsNineBySixteenCentredInAnyWindow) {
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {{540, 960, {0, 0, 540, 960}},
               {1280, 960, {370, 0, 540, 960}},
               {540, 1200, {0, 120, 540, 960}},
               {1, 1, {0, 0, 1, 1}}};
  for (auto& c : cases) {
    Rect r = LetterBox(c.w, c.h, 9.0f / 16.0f);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h;
  }
}

// Headless apps make every web poll wait for its answer; the switch is process-wide, so an app
// that goes must leave it as it found it, or a later live-server frame in the same process waits
// out a silent server's timeout.
TEST(AppWebPolls, AnAppThatGoesLeavesTheSwitchAsItFoundIt) {
  // Both starting values are needed: false shows that the app undoes its own change, true that it
  // doesn't simply switch waiting off.
  for (bool before : {false, true}) {
    WebRequest::SetPollsWait(before);
    {
      // The inner block destroys the app before the switch is compared with its earlier value.
      AppOptions options;
      options.headless = true;
      App app(options);
      ASSERT_TRUE(app.Init());
      EXPECT_TRUE(WebRequest::PollsWait());
    }
    EXPECT_EQ(WebRequest::PollsWait(), before);
  }
  // The last round leaves the switch on, so it is turned off for the tests that follow in this
  // process.
  WebRequest::SetPollsWait(false);
}

using SceneDumps = GraphicsTest;

TEST_F(SceneDumps, OneJsonLinePerNodeWithScreenRectDrawOrderSpriteAndColour) {
  AddCamera();
  auto* sr = AddSprite("Panel", Solid(20, 10, {255, 255, 255, 255}), {0.2f, 0.3f, 0});
  sr->color = {1, 0, 0, 0.5f};
  sr->orderInLayer = 7;
  // An inactive child must still get its line, after its parent's and with the parent's name in
  // its path.
  Node* hidden = world->CreateNode("Hidden", sr->node());
  hidden->SetActive(false);
  // The describer is registered on the class rather than for this world, so it picks its node by
  // name and captures no locals.
  SceneDump::AddDescriber([](const Node& n, Json& j) {
    if (n.name() == "Hidden") j["text"] = "from a describer";
  });
  std::istringstream lines(SceneDump::ToJsonLines(*world));
  std::vector<Json> docs;
  for (std::string line; std::getline(lines, line);)
    docs.push_back(Json::parse(line));
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0]["path"], "Camera");
  EXPECT_EQ(docs[1]["path"], "Panel");
  EXPECT_EQ(docs[1]["active"], true);
  EXPECT_EQ(docs[1]["sprite"], "Panel");
  EXPECT_EQ(docs[1]["color"], Json::parse("[1.0, 0.0, 0.0, 0.5]"));
  // Window pixels, y down: the sprite covers x 60..80, y 15..25.
  EXPECT_EQ(docs[1]["rect"], Json::parse("[60.0, 15.0, 20.0, 10.0]"));
  EXPECT_EQ(docs[1]["components"], Json::parse(R"(["SpriteRenderer"])"));
  EXPECT_EQ(docs[1]["order"], Json::parse("[1, 7]")) << "the Default layer, then its order";
  EXPECT_FALSE(docs[0].contains("order")) << "a camera draws nothing";
  EXPECT_EQ(docs[2]["path"], "Panel/Hidden");
  EXPECT_EQ(docs[2]["active"], false);
  EXPECT_EQ(docs[2]["text"], "from a describer");
}

// The blushbox binary sits beside the test binary in the build folder.
std::string Binary() {
  // Resolving the running executable's own link makes the result independent of the working
  // directory.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "blushbox").string();
}

TEST(AppBinary, UnknownOptionExitsWithTwoAndHeadlessRunWritesItsFiles) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code. The expected
  // complaint on stderr is discarded.
  int rc = std::system((Binary() + " --no-such-option 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  bbtest::TempDir dir;
  auto png = dir / "shot.png", dump = dir / "scene.jsonl";
  rc = std::system((Binary() + " --headless --scene Demo --data-dir " + dir.path() +
                    " --frames 3 --size 90x160 --screenshot " + png + " --dump-scene " + dump)
                       .c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  Image shot = Image::LoadFile(png);
  EXPECT_EQ(shot.width(), 90);
  EXPECT_EQ(shot.height(), 160);
  std::ifstream in(dump);
  std::string first;
  // An empty dump stops the test here, before the parse of a line that was never read.
  ASSERT_TRUE(std::getline(in, first));
  EXPECT_TRUE(Json::parse(first).contains("path"));
}

}  // namespace
}  // namespace eng::test
