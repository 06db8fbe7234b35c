// Input state per frame, the device stand-ins, and input scripts: parsing (good and bad lines) and
// frame-exact playback.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/base/Log.h"
#include "engine/harness/InputScript.h"
#include "engine/scene/Json.h"
#include "support/Playthrough.h"
#include "support/TempDir.h"
#include "support/UIFixture.h"

namespace eng::test {
namespace {

using InputState = UITest;

// Samples the primary button from two components, as two readers of one frame.
struct ButtonProbe : Component {
  std::vector<std::string>* log = nullptr;
  Input* input = nullptr;
  void Update() override {
    std::string s;
    s += input->GetButtonDown() ? "D" : "-";
    s += input->GetButton() ? "H" : "-";
    s += input->GetButtonUp() ? "U" : "-";
    log->push_back(s);
  }
};

TEST_F(InputState, DownHeldAndUpAreTheSameForEveryReaderOfAFrame) {
  for (int i = 0; i < 2; ++i) {
    auto* p = world.CreateNode("Probe")->AddComponent<ButtonProbe>();
    p->log = &log;
    p->input = input.get();
  }
  Frame();
  log.clear();
  Press({10, 10});
  Frame();
  Release();
  Frame();
  EXPECT_EQ(log,
            (std::vector<std::string>{"DH-", "DH-", "-H-", "-H-", "--U", "--U", "---", "---"}));

  // A press and release between two frames still shows both in one frame.
  log.clear();
  input->SimulatePress({5, 5});
  input->SimulateRelease();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"D-U", "D-U"}));
  EXPECT_EQ(input->pressPosition(), (Vec2{5, 5}));
}

TEST_F(InputState, KeysTouchesAndTheDeviceStandIns) {
  input->SimulateKeyDown("G");
  Frame();
  EXPECT_TRUE(input->GetKeyDown("g"));
  EXPECT_TRUE(input->GetKey("g"));
  Frame();
  EXPECT_FALSE(input->GetKeyDown("g"));
  input->SimulateKeyUp("g");
  Frame();
  EXPECT_TRUE(input->GetKeyUp("g"));

  input->SimulateTouches({{10, 10}, {110, 10}});
  Frame();
  ASSERT_EQ(input->touchCount(), 2);
  input->SimulateTouches({{10, 10}, {160, 10}});
  Frame();
  EXPECT_EQ(input->GetTouch(1).deltaPosition, (Vec2{50, 0}));
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input->GetTouch(5).fingerId, 0);  // out of range reads as an empty touch
  input->SimulateTouches({});
  Frame();
  EXPECT_EQ(input->touchCount(), 0);

  // Resting poses keep gravity at 1 g; a shake swings well past it for a few frames only.
  for (Tilt pose : {Tilt::Up, Tilt::Down, Tilt::Left, Tilt::Right, Tilt::Flat}) {
    input->SimulateTilt(pose);
    Frame();
    EXPECT_NEAR(input->acceleration().Length(), 1, 1e-5);
  }
  input->SimulateShake();
  Frame();
  float sq = Vec3::Dot(input->acceleration(), input->acceleration());
  EXPECT_GE(sq, 1.5f);
  for (int i = 0; i < 30; ++i)
    Frame();
  EXPECT_NEAR(input->acceleration().Length(), 1, 1e-5);

  EXPECT_TRUE(input->charging());  // no battery reading counts as on the charger
  input->SetBatteryOverride(BatteryStatus::Discharging);
  EXPECT_FALSE(input->charging());
}

// A camera rig that turns the attitude into a view (as a gyro-driven camera does): the poses must
// read upright, upside down, left or right side down, and flat.
TEST_F(InputState, TiltPosesTurnARigTheExpectedWay) {
  Quat container = Quat::FromEuler({90, 90, 0});
  Quat flip{0, 0, 1, 0};
  struct Case {
    Tilt pose;
    Vec3 up, right;
  } cases[] = {{Tilt::Up, {0, 1, 0}, {1, 0, 0}},
               {Tilt::Down, {0, -1, 0}, {-1, 0, 0}},
               {Tilt::Left, {-1, 0, 0}, {0, 1, 0}},
               {Tilt::Right, {1, 0, 0}, {0, -1, 0}}};
  for (auto& c : cases) {
    Quat world = container * (Input::PoseAttitude(c.pose) * flip);
    Vec3 up = world.Rotate({0, 1, 0}), right = world.Rotate({1, 0, 0});
    EXPECT_NEAR(up.y, c.up.y, 1e-4) << int(c.pose);
    EXPECT_NEAR(right.y, c.right.y, 1e-4) << int(c.pose);
  }
  Quat flat = container * (Input::PoseAttitude(Tilt::Flat) * flip);
  EXPECT_NEAR(flat.Rotate({0, 1, 0}).y, 0, 1e-4);
  EXPECT_NEAR(flat.Rotate({1, 0, 0}).y, 0, 1e-4);
}

// ---- scripts ----------------------------------------------------------------------------------

TEST(InputScriptParse, GoodLinesParseAndBadLinesNameTheirLine) {
  struct Good {
    const char* line;
    ScriptCommand::Kind kind;
  } good[] = {
      {"wait 0.5", ScriptCommand::Wait},
      {"press 10 20", ScriptCommand::Press},
      {"press 10 20 right", ScriptCommand::Press},
      {"move 1 2", ScriptCommand::Move},
      {"move 1 2 0.25", ScriptCommand::Move},
      {"release", ScriptCommand::Release},
      {"tap @UICanvas/HomePage/StartBtn", ScriptCommand::Tap},
      {"drag @A @B 1.5", ScriptCommand::Drag},
      {"drag 1 2 3 4 0.5  # a comment", ScriptCommand::Drag},
      {"key escape", ScriptCommand::Key},
      {"touches 1 2 3 4", ScriptCommand::Touches},
      {"touches off", ScriptCommand::Touches},
      {"tilt flat", ScriptCommand::Tilt},
      {"shake", ScriptCommand::Shake},
      {"battery discharging", ScriptCommand::Battery},
      {"screenshot out.png", ScriptCommand::Screenshot},
      {"dump scene.jsonl", ScriptCommand::Dump},
      {"log level # 2 starts", ScriptCommand::Log},
  };
  for (auto& g : good) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(g.line, "t.txt", s, error)) << g.line << ": " << error;
    ASSERT_EQ(s.commands.size(), 1u) << g.line;
    EXPECT_EQ(s.commands[0].kind, g.kind) << g.line;
  }
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("press 10 20 right\nlog level # 2 starts\n", "t", s, error));
  EXPECT_EQ(s.commands[0].button, 1);
  EXPECT_EQ(s.commands[1].text, "level # 2 starts");

  const char* bad[] = {
      "jump 1 2",
      "wait",
      "wait -1",
      "wait soon",
      "press 10",
      "press 1 x",
      "press 1 2 up",
      "release 3",
      "tap @",
      "drag 1 2 3 4",
      "key",
      "touches 1 2",
      "tilt sideways",
      "battery full",
      "screenshot",
      "shake hard",
      "move 1 2 inf",
      // Longer than a script plays: refused, not queued or wrapped to nothing.
      "wait 1e9",
      "wait 3600.5",
      "move 1 2 1e7",
      "drag 1 2 3 4 1e7",
  };
  for (const char* line : bad) {
    std::string src = std::string("# header\nwait 1\n") + line + "\n";
    InputScript out;
    std::string err;
    EXPECT_FALSE(InputScript::Parse(src, "play.txt", out, err)) << line;
    EXPECT_EQ(err.rfind("play.txt:3: ", 0), 0u) << line << " -> " << err;
    EXPECT_TRUE(out.commands.empty()) << line;
  }
  InputScript none;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", none, error));
}

// A file an editor began with a byte-order mark reads like one without; a word in double quotes
// keeps its blanks and "#", so file names and node paths with spaces can be written.
TEST(InputScriptParse, AByteOrderMarkIsSkippedAndQuotedWordsKeepTheirBlanks) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      InputScript::Parse("\xEF\xBB\xBFwait 1\n"
                         "screenshot \"/tmp/my shots/a #1.png\"  # comment\n"
                         "tap \"@UICanvas/Home Page/Start\"\n"
                         "dump \"say \\\"hi\\\" \\\\ bye\"\n"
                         "dump plain\"\"word\n",
                         "t", s, error))
      << error;
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].kind, ScriptCommand::Wait);
  EXPECT_EQ(s.commands[1].text, "/tmp/my shots/a #1.png");
  EXPECT_EQ(s.commands[2].points.at(0).path, "UICanvas/Home Page/Start");
  EXPECT_EQ(s.commands[3].text, "say \"hi\" \\ bye");
  EXPECT_EQ(s.commands[4].text, "plainword");
  InputScript bad;
  EXPECT_FALSE(InputScript::Parse("wait 1\nscreenshot \"open.png\n", "q.txt", bad, error));
  EXPECT_EQ(error, "q.txt:2: a quote is not closed");
}

class ScriptPlayback : public UITest {
 protected:
  // Runs a script to its end, one frame per Advance, recording the primary button per frame.
  std::vector<std::string> Play(const std::string& src, InputScriptPlayer::Hooks hooks = {}) {
    InputScript s;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(src, "t", s, error)) << error;
    InputScriptPlayer player(world, *input, s, hooks);
    std::vector<std::string> frames;
    for (int guard = 0; guard < 1000 && player.Advance(); ++guard) {
      Frame();
      std::string f = input->GetButtonDown() ? "D"
                      : input->GetButtonUp() ? "U"
                      : input->GetButton()   ? "H"
                                             : "-";
      frames.push_back(f);
      positions.push_back(input->pointerPosition());
    }
    return frames;
  }
  std::vector<Vec2> positions;
};

TEST_F(ScriptPlayback, CommandsTakeExactFrames) {
  auto frames = Play("tap 10 20\nwait 0.05\ndrag 0 0 30 0 0.05\nkey g\n");
  // tap: 2 frames; wait 0.05 s: 3 frames; drag: press, 3 glide frames, release; key: 2 frames.
  EXPECT_EQ(frames,
            (std::vector<std::string>{"D", "U", "-", "-", "-", "D", "H", "H", "H", "U", "-", "-"}));
  // Window pixels have their origin top-left: y = 20 is 940 up from the bottom of 960.
  EXPECT_EQ(positions[0], (Vec2{10, 940}));
  EXPECT_EQ(positions[6], (Vec2{10, 960}));
  EXPECT_EQ(positions[8], (Vec2{30, 960}));
}

// Long commands are played a frame at a time, not queued up front: an hour's wait plays its
// frames (216000) as they come.
TEST_F(ScriptPlayback, LongCommandsPlayLazily) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("wait 3600\ntap 1 2\n", "t", s, error)) << error;
  InputScriptPlayer player(world, *input, s);
  int frames = 0;
  while (player.Advance())
    ++frames;
  EXPECT_EQ(frames, 216000 + 2);
  auto glide = Play("drag 0 0 60 0 0.05\n");
  EXPECT_EQ(glide, (std::vector<std::string>{"D", "H", "H", "H", "U"}));
  EXPECT_EQ(positions[1], (Vec2{20, 960}));
  EXPECT_EQ(positions[3], (Vec2{60, 960}));
}

TEST_F(ScriptPlayback, NodePathsTapTheCentreOfTheNodeAndMissingOnesAreSkipped) {
  Node* btn = AddImage("Btn", {200, -400}, {100, 100})->node();
  btn->AddComponent<ClickRecorder>()->log = &log;
  // Slid below the screen, as the tab bar is while some tools run: no player can tap it.
  Node* gone = AddImage("Gone", {200, -1200}, {100, 100})->node();
  gone->AddComponent<ClickRecorder>()->log = &log;
  std::vector<std::string> warnings;
  auto old = SetLogSink([&](LogLevel l, std::string_view t) {
    if (l == LogLevel::Warning) warnings.emplace_back(t);
  });
  std::vector<std::string> shots;
  InputScriptPlayer::Hooks hooks;
  hooks.screenshot = [&](const std::string& f) {
    shots.push_back(f);
    return true;
  };
  auto frames =
      Play("tap @Canvas/Btn\ntap @Canvas/Nope\ntap @Canvas/Gone\nscreenshot a.png\ndump d.jsonl\n",
           hooks);
  SetLogSink(old);
  EXPECT_EQ(log, (std::vector<std::string>{"Btn:Click"}));
  EXPECT_EQ(positions[0], Screen({200, -400}));
  EXPECT_EQ(frames.size(), 2u);  // the missing and the off-screen node's taps took no frames
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("line 2"), std::string::npos);
  EXPECT_NE(warnings[1].find("line 3: node 'Canvas/Gone' is off screen"), std::string::npos);
  EXPECT_NE(warnings[2].find("dump d.jsonl not written"), std::string::npos);
}

// The app plays a script headless and ends with it; a malformed script stops it before the run.
TEST(InputScriptApp, TheBinaryPlaysAScriptIntoTheDemoScene) {
  auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "blushbox";
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  bbtest::TempDir dir;
  auto script = dir / "play.txt", dump = dir / "scene.jsonl";
  dir.Write("play.txt", "tap @UICanvas/WidgetPanel/Toggles/Toggle3\ndump " + dump + "\n");
  int rc = std::system((bin.string() + " --headless --scene Demo --data-dir " + dir.path() +
                        " --input-script " + script + " 2>/dev/null")
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  std::map<std::string, Json> byPath;
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);) {
    Json j = Json::parse(line);
    byPath[j["path"].get<std::string>()] = j;
  }
  const std::string t = "UICanvas/WidgetPanel/Toggles/";
  ASSERT_TRUE(byPath.count(t + "Toggle3/Check"));
  EXPECT_FALSE(byPath[t + "Toggle3/Check"].contains("hidden"));
  EXPECT_EQ(byPath[t + "Toggle1/Check"].value("hidden", false), true);

  dir.Write("play.txt", "wait 1\nshake now\n");
  auto err = dir / "err.txt";
  rc = std::system((bin.string() + " --headless --scene Demo --data-dir " + dir.path() +
                    " --input-script " + script + " 2>" + err)
                       .c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  std::ifstream e(err);
  std::string text((std::istreambuf_iterator<char>(e)), {});
  EXPECT_NE(text.find("play.txt:2:"), std::string::npos) << text;
}

}  // namespace
}  // namespace eng::test
