// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/flow/Startup.h"
#include "support/Playthrough.h"
#include "support/TestHttpServer.h"

namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::WithPrefs;

using bbtest::PlayCase;

namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

// A data folder as an earlier run left it: the player agreed on consent, plus the given prefs.
void WritePrefs(const fs::path& dataDir, nlohmann::json prefs) {
  prefs["UserChooseAgree"] = 1;
  std::ofstream(dataDir / "prefs.json") << prefs.dump();
}

// One stored look of the first character's first playthrough, with likes.
const std::string kLook = keys::GalleryName(0, "juese_01");
void SeedGalleryLook(const fs::path& dataDir) {
  fs::create_directories(dataDir / "gallery");
  eng::Image look(512, 421, eng::Pixel{255, 214, 228, 255});
  ASSERT_TRUE(look.SavePng((dataDir / "gallery" / (kLook + ".png")).string()));
  WritePrefs(dataDir, {{keys::Likes(kLook), 2997}});
}

// The second character in play, the first one finished.
void SeedFinishedFirstCharacter(const fs::path& dataDir) {
  WritePrefs(
      dataDir,
      {{keys::Finished("juese_01"), 1}, {keys::kMakeupProgress, "1,0"}, {keys::kPlayerRoleNum, 2}});
}

// A configuration server whose default channel has published a far newer version.
std::string NewerChannelConfigBase() {
  static bbtest::TestHttpServer server;
  static const bool routed = [] {
    server.Route("/googleconfig.json", 200,
                 R"({"channelConfigs":[{"channelName":"default","latestVersion":"999.0.0",)"
                 R"("storeUrl":"https://store.example/blushbox"}]})");
    return true;
  }();
  (void)routed;
  return server.base();
}

// What the bridge answered for every version-name request.
std::vector<std::string> VersionAnswers(const PlayResult& r) {
  std::vector<std::string> out;
  for (const nlohmann::json& call : r.bridgeCalls("getVerName"))
    out.push_back(call.value("result", "?"));
  return out;
}

std::string Script(std::initializer_list<std::string> lines) {
  std::string s = bbtest::kAgreeAndStart;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

bool IsPng(const fs::path& file) {
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  char head[8] = {};
  std::ifstream(file, std::ios::binary).read(head, sizeof head);
  return std::equal(head, head + 8, kSignature) && fs::file_size(file) > 1000;
}

// The first step of the game played with the mouse: the tweezers dragged onto each nose hair
// and pulled down until it comes out; the next step is offered about 8 s after the preamble.
const std::string kTweezersStep = bbtest::JoinScript({bbtest::FirstMakeupStep()});

// Starts the makeup mode at a saved character (roster index) and level, both 0-based.
std::function<void(const fs::path&)> SavedProgress(const char* characterAndLevel) {
  std::string progress = characterAndLevel;
  return [progress](const fs::path& data) {
    std::ofstream(data / "prefs.json") << nlohmann::json{{keys::kMakeupProgress, progress}}.dump();
  };
}

// The step's icon in the title bar counts it done, and the next step is offered.
void StepDone(const PlayResult& r, const std::string& tool) {
  std::string steps = r.dump.text("UICanvas/TitleBar/" + tool + "/StepText");
  auto slash = steps.find('/');
  EXPECT_TRUE(slash != std::string::npos && slash > 0 && steps.substr(0, slash) != "0" &&
              steps.substr(0, slash) == steps.substr(slash + 1))
      << tool << " counts " << steps;
  EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
  EXPECT_TRUE(r.dump.shownBelow("ToolParent").empty()) << "the tool is gone";
}

// A script that starts on the home screen of an earlier player (no consent dialog).
// Horizontal strokes 40 pixels apart across the pen fixture's cover picture (screen 135..405 x
// 240..720), each a press, a 0.3 s drag and a release.
std::string PenStrokes() {
  std::string s = "wait 0.3\n";
  for (int y = 250; y <= 690; y += 40)
    s += "drag 120 " + std::to_string(y) + " 420 " + std::to_string(y) + " 0.3\n";
  return s + "wait 0.3\n";
}

std::string HomeScript(std::initializer_list<const char*> lines) {
  std::string s = "wait 0.5\n";
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

// Bridge lines that track the player or show an ad.
std::vector<nlohmann::json> Tracking(const PlayResult& r) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& l : r.bridge) {
    std::string object = l.value("object", ""), method = l.value("method", "");
    if (object == "analytics" || object == "attribution" ||
        (object == "ads" && method.rfind("show", 0) == 0))
      out.push_back(l);
  }
  return out;
}

// The methods of the bridge lines, in order.
std::vector<std::string> Methods(const PlayResult& r) {
  std::vector<std::string> out;
  for (const nlohmann::json& l : r.bridge)
    out.push_back(l.value("method", ""));
  return out;
}

// Whether a appears before b in the bridge log (both present).
bool Before(const PlayResult& r, const std::string& a, const std::string& b) {
  auto m = Methods(r);
  auto ia = std::find(m.begin(), m.end(), a), ib = std::find(m.begin(), m.end(), b);
  return ia != m.end() && ib != m.end() && ia < ib;
}

// The tab bar sits at the screen's bottom edge, or right above the banner when one is shown,
// and the banner never covers it.
void TabBarClearOfTheBanner(const bbtest::SceneDump& dump, bool bannerShown) {
  ASSERT_TRUE(dump.shown("UICanvas/BottomBar"));
  auto bar = dump.rect("UICanvas/BottomBar");
  ASSERT_EQ(bar.size(), 4u);
  float barBottom = bar[1] + bar[3];
  EXPECT_EQ(dump.shown("AdOverlay/Banner"), bannerShown);
  if (!bannerShown) {
    EXPECT_FLOAT_EQ(barBottom, 960);
    return;
  }
  auto banner = dump.rect("AdOverlay/Banner");
  ASSERT_EQ(banner.size(), 4u);
  EXPECT_FLOAT_EQ(barBottom, banner[1]) << "the bar rests right on the banner";
  EXPECT_FLOAT_EQ(banner[1] + banner[3], 960);
}

// Start-up reached the level flow (its update prompt asked for the version, after the
// configuration did): the documents are read in real time, the frames run faster.
bool ControllerStarted(const PlayResult& r) {
  return r.bridgeCalls("getVerName").size() >= 2;
}

nlohmann::json AgreedBefore() {
  return nlohmann::json{{"UserChooseAgree", 1}};
}

// ---- settings ----

const char* const kSwitches[] = {"Sound", "Music", "Vibrate"};
const char* const kSwitchKeys[] = {"SoundOn", "MusicOn", "VibrateOn"};

// The settings panel open over the first level, each switch tapped once.
std::string TapEverySwitch() {
  return Script({"tap @UICanvas/SettingsBtn", "wait 0.5", "tap @UICanvas/Settings/Panel/Sound",
                 "wait 0.2", "tap @UICanvas/Settings/Panel/Music", "wait 0.2",
                 "tap @UICanvas/Settings/Panel/Vibrate", "wait 0.5"});
}

// A switch's mark is on screen: its node shown and its picture drawn.
bool MarkShown(const PlayResult& r, const std::string& name) {
  std::string path = "UICanvas/Settings/Panel/" + name + "/Off";
  const nlohmann::json* n = r.dump.node(path);
  return r.dump.shown(path) && n && !n->value("hidden", false);
}

void ExpectSwitches(const PlayResult& r, int stored) {
  EXPECT_TRUE(r.dump.shown("UICanvas/Settings"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.pref(kSwitchKeys[i]), stored) << kSwitchKeys[i];
    EXPECT_EQ(MarkShown(r, kSwitches[i]), stored == 0) << kSwitches[i];
  }
}

// Juese_02's first level: the foam, then the electric razor, each swept over the chin from where
// the tool waits; at exit the razor's step is done.
const char* const kFoamThenRazor =
    "wait 0.5\n"
    "tap @UICanvas/HomePage/StartBtn\n"
    "wait 2.5\n"
    "press 471 652\nmove 160 440 0.3\n"
    "move 390 440 0.25\nmove 150 452 0.25\nmove 390 464 0.25\nmove 150 476 0.25\n"
    "move 390 488 0.25\nmove 150 500 0.25\nmove 390 512 0.25\nmove 150 524 0.25\n"
    "move 390 536 0.25\nrelease\nwait 1.5\n"
    "tap @UICanvas/NextToolBtn\nwait 2.5\n"
    "press 471 652\nmove 160 460 0.3\n"
    "move 390 460 0.25\nmove 150 472 0.25\nmove 390 484 0.25\nmove 150 496 0.25\n"
    "move 390 508 0.25\nmove 150 520 0.25\nmove 390 532 0.25\nmove 150 544 0.25\n"
    "move 390 556 0.25\nmove 150 568 0.25\nrelease\nwait 1\n";
nlohmann::json RazorLevel(int vibrateOn) {
  return {{"UserChooseAgree", 1}, {"makeup_progress", "5,0"}, {"VibrateOn", vibrateOn}};
}
void ExpectRazorDone(const PlayResult& r) {
  EXPECT_EQ(r.dump.node("ToolParent/DianDongGuaDao"), nullptr);
  EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
}

// Opens the reset question from the settings panel, with the music switched off first so there
// is something to keep.
std::string AskToReset(std::initializer_list<const char*> then) {
  std::string s =
      Script({"tap @UICanvas/SettingsBtn", "wait 0.5", "tap @UICanvas/Settings/Panel/Music",
              "wait 0.2", "tap @UICanvas/Settings/Panel/ResetBtn", "wait 1.2"});
  for (const char* l : then)
    s += std::string(l) + "\n";
  return s;
}

// ---- languages ----

void ExpectChinese(const PlayResult& r) {
  EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "第1关");
  EXPECT_EQ(r.dump.text("UICanvas/HomePage/StartBtn/Label"), "开始");
  EXPECT_EQ(r.dump.text("UICanvas/Consent/Panel/AgreeBtn/Label"), "同意");
  EXPECT_EQ(r.dump.text("UICanvas/NextToolBtn/Label"), "下一步");
}

// Seeds the save so that Start opens a level directly: the roster index of the character, its
// 0-based level, and how many characters are unlocked.
std::function<void(const std::filesystem::path&)> StartAt(int character, int level, int unlocked) {
  return [=](const std::filesystem::path& data) {
    nlohmann::json prefs = {
        {bb::SaveKeys::kMakeupProgress, std::to_string(character) + "," + std::to_string(level)},
        {bb::SaveKeys::kPlayerRoleNum, unlocked}};
    std::ofstream(data / "prefs.json") << prefs.dump();
  };
}

// The roster as shipped: juese_02 is sixth; its third level opens with the powder puff.
constexpr int kCharacter02 = 5;

// Levels of the shipped roster that open with an eye or nose tool.
constexpr int kCharacter04 = 2, kCharacter05 = 3, kCharacter08 = 6, kCharacter03 = 7,
              kCharacter07 = 8;

// Picks variant i in the selection panel once the eye zoom has opened it, and waits for the tool
// to come in (the focus, then the move in).
std::string PickThenWait(int i) {
  return "wait 0.5\ntap @UICanvas/ToolSelectPanel/Content/" + std::to_string(i) +
         "/RawImage\nwait 2.2\n";
}
// The eye and brow painting tools rest with their tip at (452, 695) once zoomed in.
constexpr const char* kGrabEyeTool = "press 452 690";

// Grabs the powder puff resting at the screen centre and sweeps its puff over the whole face,
// row by row (the puff paints about 90 px below the grip).
std::string SweepThePowderPuff() {
  std::string s = "press 270 388\n";
  bool left = true;
  for (int y = 228; y <= 530; y += 30, left = !left) {
    int x = left ? 110 : 430;
    s += "move " + std::to_string(x) + " " + std::to_string(y) + " 0.25\n";
    s += "move " + std::to_string(x) + " " + std::to_string(y + 30) + " 0.05\n";
  }
  return s + "release\n";
}

const std::string kEyes = "LevelBase/juese_02/face/eyes/";

// The roster as shipped: juese_01 is first and dresses on its sixth, last level.
constexpr int kCharacter01 = 0;

// The foam (or the razor after it) swept in rows over the chin from where the tool waits.
const char* const kChinStrokes =
    "press 471 652\nmove 160 440 0.3\n"
    "move 390 440 0.25\nmove 150 452 0.25\nmove 390 464 0.25\nmove 150 476 0.25\n"
    "move 390 488 0.25\nmove 150 500 0.25\nmove 390 512 0.25\nmove 150 524 0.25\n"
    "move 390 536 0.25\nmove 150 548 0.25\nmove 390 560 0.25\nrelease\nwait 1.5\n";

// The acne step as a player does it, from where the tool waits: the needle held on each pimple
// (its tip 2.7 above the finger), then a fresh press and the ring pulled onto each (its centre
// 2.7 above the finger, the pull more than half a unit from the press).
const char* const kPrickAndSqueeze =
    "wait 1\n"
    "press 471.6 648\nmove 369.6 681.6 0.4\nwait 1.3\n"
    "move 288 535.2 0.4\nwait 1.3\nmove 201.6 564 0.4\nwait 1.3\nrelease\nwait 0.3\n"
    "dump {run}/ring.jsonl\n"
    "press 205 600\nmove 369.6 682 0.4\nwait 1.3\n"
    "move 288 535.6 0.4\nwait 1.3\nmove 201.6 564.4 0.4\nwait 1.3\nrelease\nwait 0.5\n";

// Juese_01's dressing level: one item of each step tapped on the panel, then Next; the last Next
// leads to the capture and the finish screen, whose Next keeps the look in the gallery.
const char* const kDressUp =
    "wait 1\n"
    "tap @UICanvas/DressingSelectPanel/Content/1\nwait 0.3\n"
    "tap @UICanvas/DressingSelectPanel/Content/1\nwait 0.3\n"
    "dump {run}/own_hair.jsonl\n"
    "tap @UICanvas/DressingSelectPanel/Content/3\nwait 0.3\ntap @UICanvas/NextToolBtn\nwait 1.5\n"
    "tap @UICanvas/DressingSelectPanel/Content/2\nwait 0.3\ntap @UICanvas/NextToolBtn\nwait 1.5\n"
    "tap @UICanvas/DressingSelectPanel/Content/0\nwait 0.3\ntap @UICanvas/NextToolBtn\nwait 1.5\n"
    "tap @UICanvas/DressingSelectPanel/Content/1\nwait 0.3\n"
    "dump {run}/dressed.jsonl\n"
    "tap @UICanvas/NextToolBtn\nwait 3\n"
    "tap @UICanvas/FinishUI/Panel/NextBtn\nwait 2\n";

// The pointer zigzags in rows over a screen rectangle (window pixels), each row in secs; the
// button stays as it is, so a press before and a release after make one stroke.
std::string Rows(float x0, float y0, float x1, float y1, int rows, float secs) {
  std::string s;
  for (int r = 0; r < rows; ++r) {
    float y = rows > 1 ? y0 + (y1 - y0) * r / (rows - 1) : (y0 + y1) / 2;
    float from = r % 2 == 0 ? x0 : x1, to = r % 2 == 0 ? x1 : x0;
    s += "move " + std::to_string(int(from)) + " " + std::to_string(int(y)) + " 0.1\n";
    s += "move " + std::to_string(int(to)) + " " + std::to_string(int(y)) + " " +
         std::to_string(secs) + "\n";
  }
  return s;
}

// "k/n" of the title's step counter, with k and n read back; {-1, -1} when it is not one.
std::pair<int, int> Counter(const std::string& text) {
  int k = -1, n = -1;
  if (std::sscanf(text.c_str(), "%d/%d", &k, &n) != 2) return {-1, -1};
  return {k, n};
}

// The node shows and lies within the 540 x 960 screen.
void ExpectOnScreen(const bbtest::SceneDump& d, const std::string& path) {
  ASSERT_TRUE(d.shown(path)) << path;
  std::vector<float> r = d.rect(path);
  ASSERT_EQ(r.size(), 4u) << path;
  EXPECT_GE(r[0], 0) << path;
  EXPECT_LE(r[0] + r[2], 540) << path;
  EXPECT_GE(r[1], 0) << path;
  EXPECT_LE(r[1] + r[3], 960) << path;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A server that takes the connection and never answers, for the whole test run.
bbtest::TestHttpServer& SilentServer() {
  static bbtest::TestHttpServer* server = [] {
    auto* s = new bbtest::TestHttpServer;
    s->SetSilent(true);
    return s;
  }();
  return *server;
}

const std::vector<PlayCase>& Cases() {
  static const std::vector<PlayCase> cases =
      {
          // ---- start-up ----
          {"StartOpensTheFirstLevel", PlayRun().withScript(Script({})).withFrames(240),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("UICanvas/Consent"));
             EXPECT_FALSE(r.dump.shown("UICanvas/HomePage"));
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_EQ(r.pref("UserChooseAgree"), 1);
           }},
          // ---- the makeup flow, played by the autoplay ----
          // Level 1 of juese_01 (three of its steps have tools), its finish screen, then level 2.
          {"LevelThroughItsFinishScreenIntoTheNext",
           PlayRun().withAutoplay("makeup:1").withFrames(4200),
           [](const PlayResult& r) {
             EXPECT_NE(r.log.find("juese_01 Level 1 step 1/4 NieZi done"), std::string::npos);
             EXPECT_NE(r.log.find("juese_01 Level 1 step 3/4 GuaDao done"), std::string::npos);
             EXPECT_NE(r.log.find("juese_01 Level 1 step 4/4 FenCiZhen done"), std::string::npos);
             EXPECT_NE(r.log.find("juese_01 Level 1 finish screen passed"), std::string::npos);
             EXPECT_FALSE(r.dump.shown("UICanvas/FinishUI"));
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 2");
             EXPECT_EQ(r.pref("makeup_progress"), "0,1");
             // The tweezers, the razor and the acne needle are liked (500 to 999 each); the foam
             // is not.
             EXPECT_GE(r.pref("Likes_00000000-juese_01"), 1500);
             EXPECT_LE(r.pref("Likes_00000000-juese_01"), 2997);
             EXPECT_TRUE(r.gallery.empty());
           }},
          // All six levels of juese_01, the lashes and the dressing included, to its unlock screen.
          {"FirstCharacterToItsUnlockScreen", PlayRun().withAutoplay("makeup:6").withFrames(17500),
           [](const PlayResult& r) {
             EXPECT_NE(r.log.find("juese_01 Level 3 step 4/4 JiaJieMao done"), std::string::npos);
             EXPECT_NE(r.log.find("juese_01 Level 6 yifu dressing variant"), std::string::npos);
             EXPECT_NE(r.log.find("juese_01 unlock screen passed"), std::string::npos);
             EXPECT_EQ(r.pref("juese_01_finished"), 1);
             EXPECT_EQ(r.pref("makeup_progress"), "1,0");
             ASSERT_EQ(r.gallery.size(), 1u);
             EXPECT_TRUE(IsPng(r.gallery[0]));
           }},
          // juese_04's level 3 ends with the powder: an interstitial comes before the finish
          // screen.
          {"FinishScreenOpensAfterTheInterstitialCloses",
           PlayRun().withAutoplay("makeup:1").withFrames(4800).withPrepare(SavedProgress("2,2")),
           [](const PlayResult& r) {
             EXPECT_EQ(r.bridgeCalls("showInterstitial").size(), 1u);
             EXPECT_NE(r.log.find("interstitial closed"), std::string::npos);
             EXPECT_NE(r.log.find("juese_04 Level 3 finish screen passed"), std::string::npos);
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 4");
             EXPECT_EQ(r.pref("makeup_progress"), "2,3");
           }},
          // juese_01's last level: the look goes to the gallery, the unlock screen leads to
          // juese_06.
          {"LastLevelThroughTheGalleryAndTheUnlockScreenIntoTheNextCharacter",
           PlayRun().withAutoplay("makeup:1").withFrames(1800).withPrepare(SavedProgress("0,5")),
           [](const PlayResult& r) {
             EXPECT_NE(r.log.find("juese_01 unlock screen passed"), std::string::npos);
             ASSERT_EQ(r.gallery.size(), 1u);
             EXPECT_EQ(r.gallery[0].filename(), "00000000-juese_01.png");
             EXPECT_TRUE(IsPng(r.gallery[0]));
             EXPECT_EQ(r.pref("juese_01_finished"), 1);
             EXPECT_EQ(r.pref("player_role_num"), 2);
             EXPECT_EQ(r.pref("makeup_progress"), "1,0");
             EXPECT_FALSE(r.dump.shown("UICanvas/UnlockUI"));
             // Its bar sits between the picture and the button (rows in window pixels, parked or
             // not).
             auto picture = r.dump.rect("UICanvas/UnlockUI/Panel/Picture");
             auto bar = r.dump.rect("UICanvas/UnlockUI/Bar");
             auto next = r.dump.rect("UICanvas/UnlockUI/Panel/NextBtn");
             ASSERT_EQ(picture.size() + bar.size() + next.size(), 12u);
             EXPECT_LE(picture[1] + picture[3], bar[1]);
             EXPECT_LE(bar[1] + bar[3], next[1]);
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_06"));
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             bool unlocked = false;
             for (const auto& call : r.bridgeCalls("logThinkingDataEvent"))
               unlocked = unlocked || call["args"] == nlohmann::json::parse(
                                                          R"(["unlock",{"role":"juese_06"}])");
             EXPECT_TRUE(unlocked);
           }},
          // ---- contact and pull tools, with the mouse ----
          // The tweezers, the first step of the game: dragged onto the right nose hair and pulled
          // down; the run ends mid-pull.
          {"TweezersRingFillsWhilePulled",
           PlayRun()
               .withScript(Script({"wait 2", "press 385 700", "move 286 584 0.6", "wait 0.3",
                                   "move 286 650 0.2", "wait 0.3"}))
               .withFrames(396),
           [](const PlayResult& r) {
             const nlohmann::json* ring = r.dump.node("ToolParent/NieZi/Ring");
             ASSERT_NE(ring, nullptr);
             EXPECT_GT(ring->value("fillAmount", 0.0), 0.2);
             EXPECT_LT(ring->value("fillAmount", 1.0), 0.9);
             EXPECT_TRUE(r.dump.shown("ToolParent/NieZi/Ring/Background")) << "the pull sign";
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoRight"));
             EXPECT_EQ(r.dump.text("UICanvas/TitleBar/NieZi/StepText"), "0/2");
           }},
          {"TweezersPullBothNoseHairs",
           PlayRun().withScript(Script({}) + kTweezersStep).withFrames(672),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoRight"));
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoLeft"));
             StepDone(r, "NieZi");
             EXPECT_EQ(r.log.find("Tool/NieZi"), std::string::npos) << "the step was played";
           }},
          // juese_01, level 3: the trimmer on the right brow, then its left half.
          {"TrimmerCleansBothBrows",
           PlayRun()
               .withPrepare(SavedProgress("0,2"))
               .withScript(
                   Script({"wait 1.2", "press 404 330", "move 300 400 0.5", "release", "wait 4",
                           "press 136 330", "move 268 388 0.5", "release", "wait 3.5"}))
               .withFrames(860),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/brows/xiumeiRight"));
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/brows/xiumeiLeft"));
             StepDone(r, "XiuMei");
           }},
          // juese_01, level 4: the third lens into the right eye, then the left.
          {"LensesGoInRightThenLeft",
           PlayRun()
               .withPrepare(SavedProgress("0,3"))
               .withScript(
                   Script({"wait 1", "tap @UICanvas/ToolSelectPanel/Content/2/RawImage", "wait 2.6",
                           "press 467 663", "move 269 478 0.5", "release", "wait 5",
                           "press 126 624", "move 270 478 0.5", "release", "wait 3"}))
               .withFrames(960),
           [](const PlayResult& r) {
             EXPECT_EQ(r.pref("juese_01_meitongRight_"), 2);
             EXPECT_EQ(r.pref("juese_01_meitongLeft_"), 2);
             const nlohmann::json* right = r.dump.node("LevelBase/juese_01/face/eyes/yanQiuRight");
             const nlohmann::json* left = r.dump.node("LevelBase/juese_01/face/eyes/yanQiuLeft");
             ASSERT_TRUE(right && left);
             EXPECT_EQ(right->value("sprite", ""), "Art/juese_01/meitongRight_2");
             EXPECT_EQ(left->value("sprite", ""), "Art/juese_01/meitongLeft_2");
             StepDone(r, "MeiTong");
           }},
          // juese_09 (roster 4), level 2: the stick on the right lid, then the left.
          {"StickPressesBothCreases",
           PlayRun()
               .withPrepare(SavedProgress("4,1"))
               .withScript(Script({"wait 2.5", "press 395 480", "move 275 385 0.6", "wait 0.6",
                                   "move 275 330 0.2", "wait 1.2", "release", "wait 2.5",
                                   "press 395 480", "move 279 385 0.6", "wait 0.6",
                                   "move 279 330 0.2", "wait 1.2", "release", "wait 2"}))
               .withFrames(900),
           [](const PlayResult& r) {
             EXPECT_EQ(r.pref("juese_09_shuangyanpifinish_"), 1);
             StepDone(r, "ShuangYanPi");
           }},
          // juese_04 (roster 2), level 2: the roller rolled onto the cheek.
          {"RollerSlimsTheFace",
           PlayRun()
               .withPrepare(SavedProgress("2,1"))
               .withScript(
                   Script({"wait 0.5", "press 440 800", "move 400 600 0.5", "release", "wait 2.5"}))
               .withFrames(420),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_04/face/weipanglian"));
             StepDone(r, "XiuZhengLianXing");
           }},
          // ---- home, gallery and viewer ----
          {"HomeToGalleryInOneTapThenViewerAndBack",
           PlayRun()
               .withPrepare(SeedGalleryLook)
               .withScript(HomeScript(
                   {"dump {run}/home.jsonl", "tap @UICanvas/HomePage/GalleryBtn", "wait 1",
                    "dump {run}/gallery.jsonl",
                    "tap @UICanvas/GalleryUI/Grid/Content/Row/Cell/MainIcon/CellImage", "wait 0.6",
                    "dump {run}/viewer.jsonl", "tap @UICanvas/GalleryUI/Viewer/Panel/CloseBtn",
                    "wait 0.6", "dump {run}/closed.jsonl", "tap @UICanvas/GalleryUI/Header/BackBtn",
                    "wait 1"}))
               .withFrames(330),
           [](const PlayResult& r) {
             auto home = r.scriptDump("home.jsonl");
             EXPECT_TRUE(home.shown("UICanvas/HomePage/GalleryBtn"));
             // One tap: the gallery is in place with the look and its likes, the home screen gone.
             auto gallery = r.scriptDump("gallery.jsonl");
             EXPECT_TRUE(gallery.shown("UICanvas/GalleryUI"));
             EXPECT_FALSE(gallery.shown("UICanvas/HomePage"));
             ASSERT_FALSE(gallery.rect("UICanvas/GalleryUI").empty());
             EXPECT_EQ(gallery.rect("UICanvas/GalleryUI")[0], 0.0f) << "not slid in";
             EXPECT_EQ(gallery.text("UICanvas/GalleryUI/Header/PostNum"), "1");
             EXPECT_EQ(gallery.text("UICanvas/GalleryUI/Header/LikesNum"), "2997");
             // The viewer frames the look with its character's artwork.
             auto viewer = r.scriptDump("viewer.jsonl");
             EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/RawImage"));
             EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/Background"));
             EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/Front"));
             auto closed = r.scriptDump("closed.jsonl");
             EXPECT_FALSE(closed.shown("UICanvas/GalleryUI/Viewer"));
             EXPECT_TRUE(closed.shown("UICanvas/GalleryUI"));
             // Back: the home screen again, with its gallery button; the look is still kept.
             EXPECT_TRUE(r.dump.shown("UICanvas/HomePage/GalleryBtn"));
             EXPECT_FALSE(r.dump.shown("UICanvas/GalleryUI"));
             EXPECT_EQ(r.gallery.size(), 1u);
             EXPECT_EQ(r.pref(keys::Likes(kLook)), 2997);
           }},
          // ---- character select ----
          {"CharacterSelectShowsTheFinishedOneBesideTheCurrentAndSwitches",
           PlayRun()
               .withPrepare(SeedFinishedFirstCharacter)
               .withScript(
                   HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 2",
                               "tap @UICanvas/SelectCharBtn", "wait 0.5", "dump {run}/select.jsonl",
                               "tap @UICanvas/SelectCharUI/Panel/Content/juese_01/Toggle",
                               "wait 0.3", "dump {run}/picked.jsonl",
                               "tap @UICanvas/SelectCharUI/Panel/OKBtn", "wait 1.5"}))
               .withFrames(330),
           [](const PlayResult& r) {
             const std::string row = "UICanvas/SelectCharUI/Panel/Content/";
             // One tap opens the screen with the current character first, the finished one beside
             // it.
             auto select = r.scriptDump("select.jsonl");
             ASSERT_TRUE(select.shown(row + "juese_06"));
             ASSERT_TRUE(select.shown(row + "juese_01"));
             std::vector<float> current = select.rect(row + "juese_06"),
                                finished = select.rect(row + "juese_01");
             ASSERT_EQ(current.size(), 4u);
             ASSERT_EQ(finished.size(), 4u);
             EXPECT_EQ(current[1], finished[1]) << "not on one row";
             EXPECT_GE(finished[0], current[0] + current[2]) << "the icons overlap";
             EXPECT_TRUE(select.shown(row + "juese_06/BackSelect"));
             EXPECT_FALSE(select.shown(row + "juese_01/BackSelect"));
             auto picked = r.scriptDump("picked.jsonl");
             EXPECT_FALSE(picked.shown(row + "juese_06/BackSelect"));
             EXPECT_TRUE(picked.shown(row + "juese_01/BackSelect"));
             // OK plays the picked character from its first level.
             EXPECT_FALSE(r.dump.shown("UICanvas/SelectCharUI"));
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_01"));
             EXPECT_EQ(r.dump.node("LevelBase/juese_06"), nullptr);
             EXPECT_EQ(r.pref(keys::kMakeupProgress), "0,0");
           }},
          // ---- update prompt and the version name ----
          {"UpdatePromptWhenTheChannelPublishedANewerVersion",
           PlayRun()
               .withRemoteConfig()
               .withPrepare([](const fs::path& data) { WritePrefs(data, {}); })
               .withArgs({"--config-url", NewerChannelConfigBase()})
               .withScript(HomeScript({"dump {run}/prompt.jsonl",
                                       "tap @UICanvas/UpdateUI/Panel/CancelBtn", "wait 0.5"}))
               .withFrames(90),
           [](const PlayResult& r) {
             auto prompt = r.scriptDump("prompt.jsonl");
             EXPECT_TRUE(prompt.shown("UICanvas/UpdateUI/Panel/OkBtn"));
             EXPECT_FALSE(r.dump.shown("UICanvas/UpdateUI"));
             EXPECT_TRUE(r.dump.shown("UICanvas/HomePage"));
             EXPECT_TRUE(r.bridgeCalls("openURL").empty());
           }},
          {"SameVersionShowsNoUpdatePromptAndTheBridgeNamesTheVersion", PlayRun().withFrames(60),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("UICanvas/UpdateUI"));
             std::vector<std::string> answers = VersionAnswers(r);
             ASSERT_FALSE(answers.empty());
             for (const std::string& v : answers)
               EXPECT_EQ(v, bb::kAppVersion);
           }},

          // ---- a hostile data folder and network ----
          // A roster of characters this build lacks, cached by an earlier run: the game still
          // starts, on the shipped roster.
          {"PlantedRosterCacheFallsBackToTheShippedRoster",
           PlayRun()
               .withRemoteConfig()
               .withArgs({"--config-url", bbtest::TestHttpServer::DeadBase()})
               .withPrepare([](const fs::path& data) {
                 WriteFile(data / "download/googlechar_config.json",
                           R"({"levels":["juese_10","zzz"]})");
               })
               .withScript(Script({}))
               .withFrames(240),
           [](const PlayResult& r) {
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_01"));
           }},
          {"FifoInTheGalleryDoesNotHangStartUp",
           PlayRun()
               .withPrepare(
                   [](const fs::path& data) {
                     fs::create_directories(data / "gallery");
                     ::mkfifo((data / "gallery/00000000-juese_01.png").c_str(), 0644);
                     WriteFile(data / "prefs.json", R"({"Likes_00000000-juese_01": 900})");
                   })
               .withFrames(120),
           [](const PlayResult& r) {
             EXPECT_TRUE(r.dump.shown("UICanvas/HomePage"));
             EXPECT_FALSE(r.dump.shown("UICanvas/HomePage/GalleryBtn"));
           }},
          // One bad byte costs nothing: the store comes back from its last good copy, and the
          // damaged file joins the earlier backup instead of replacing it.
          {"DamagedPrefsAreRestoredFromTheLastGoodCopy",
           PlayRun()
               .withPrepare(
                   [](const fs::path& data) {
                     WriteFile(data / "prefs.json", "{\"makeup_progress\": \"0,1\", \x01");
                     WriteFile(data / "prefs.json.good",
                               R"({"makeup_progress": "0,1", "UserChooseAgree": 1})");
                     WriteFile(data / "prefs.json.bad", "an older backup");
                   })
               .withScript(Script({}))
               .withFrames(240),
           [](const PlayResult& r) {
             EXPECT_EQ(r.pref("makeup_progress"), "0,1");
             EXPECT_FALSE(r.dump.shown("UICanvas/Consent")) << "the agreement was restored too";
             EXPECT_EQ(ReadFile(r.dataDir / "prefs.json.bad"), "an older backup");
             EXPECT_EQ(ReadFile(r.dataDir / "prefs.json.bad.1"),
                       "{\"makeup_progress\": \"0,1\", \x01");
           }},
          // Numbers at the end of int in a damaged store start the game cleanly (the sanitizer
          // build stops on any overflow).
          {"HugeSavedNumbersStartCleanly",
           PlayRun()
               .withPrepare(
                   [](const fs::path& data) {
                     WriteFile(data / "prefs.json", R"({"makeup_progress": "0,2147483647",
                 "last_gallery_num": 2147483647, "player_role_num": 2147483647})");
                   })
               .withScript(Script({}))
               .withFrames(240),
           [](const PlayResult& r) {
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_EQ(r.pref("last_gallery_num"), 2147483647);
           }},
          // A server that never answers is waited for once (one timeout), not once per document;
          // the game then starts on its shipped copies.
          {"SilentServerIsAskedOnce",
           PlayRun()
               .withRemoteConfig()
               .withArgs({"--config-url", SilentServer().base()})
               .withScript(Script({}))
               .withFrames(240),
           [](const PlayResult& r) {
             EXPECT_EQ(SilentServer().requests(), 1);
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
           }},
          // The version comes from outside; bytes that are not UTF-8 must not cut the start-up.
          {"AppVersionThatIsNotUtf8KeepsTheStartUpAnalytics",
           PlayRun().withArgs({"--app-version", "1.0\xff"}).withScript(Script({})).withFrames(240),
           [](const PlayResult& r) {
             EXPECT_EQ(r.log.find("exception"), std::string::npos);
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             bool version = false;
             for (auto& call : r.bridgeCalls("setThinkingDataUserProperty"))
               version = version || call.dump().find("app_version") != std::string::npos;
             EXPECT_TRUE(version);
           }},
          // ---- consent, ads and the tab bar ----
          // The dialog's policy and terms buttons hand their pages to the browser (recorded, not
          // opened, in a headless run), and the dialog stays up.
          {"ConsentOpensThePolicyAndTermsPages",
           PlayRun()
               .withScript("wait 0.5\ntap @UICanvas/Consent/Panel/PolicyBtn\nwait 0.2\n"
                           "tap @UICanvas/Consent/Panel/TermsBtn\nwait 0.2\n")
               .withFrames(120),
           [](const PlayResult& r) {
             std::vector<nlohmann::json> opened = r.bridgeCalls("openURL");
             ASSERT_EQ(opened.size(), 2u);
             EXPECT_NE(opened[0]["args"][0], opened[1]["args"][0]);
             for (const nlohmann::json& o : opened)
               EXPECT_TRUE(o["args"][0].get<std::string>().rfind("http", 0) == 0) << o.dump();
             EXPECT_TRUE(r.dump.shown("UICanvas/Consent/Panel/AgreeBtn"));
             EXPECT_EQ(r.log.find("has no receiver"), std::string::npos);
           }},
          {"BeforeTheConsentTapNothingIsTracked", PlayRun().withScript("wait 8\n").withFrames(600),
           [](const PlayResult& r) {
             EXPECT_TRUE(r.dump.shown("UICanvas/Consent/Panel/AgreeBtn"));
             EXPECT_TRUE(ControllerStarted(r));
             EXPECT_TRUE(Tracking(r).empty()) << Tracking(r).front().dump();
             EXPECT_FALSE(r.dump.shown("AdOverlay/Banner"));
           }},
          {"RefusingQuitsWithNothingTracked",
           PlayRun().withScript("wait 0.5\ntap @UICanvas/Consent/Panel/RefuseBtn\nwait 2\n"),
           [](const PlayResult& r) {
             EXPECT_TRUE(Tracking(r).empty()) << Tracking(r).front().dump();
             EXPECT_TRUE(r.pref("UserChooseAgree").is_null());
             EXPECT_TRUE(r.pref("FirstEnter").is_null());
           }},
          {"AgreeingStartsTrackingAndTheBannerClearOfTheTabBar",
           PlayRun().withScript(Script({}) + kTweezersStep).withFrames(700),
           [](const PlayResult& r) {
             EXPECT_EQ(r.bridgeCalls("initEventTracker").size(), 1u);
             EXPECT_TRUE(Before(r, "checkPermission", "initEventTracker"));  // after the tap
             EXPECT_TRUE(Before(r, "initThinkingData", "logThinkingDataEvent"));
             ASSERT_FALSE(r.bridgeCalls("logThinkingDataEvent").empty());
             EXPECT_EQ(r.bridgeCalls("logThinkingDataEvent")[0]["args"][0], "app_open");
             EXPECT_EQ(r.bridgeCalls("showBanner").size(), 1u);
             TabBarClearOfTheBanner(r.dump, true);
           }},
          {"AttributionHandOffAfterConsent", PlayRun().withScript(Script({})).withFrames(540),
           [](const PlayResult& r) {
             for (auto [a, b] : {std::pair{"start", "updateAdImpressionData"},
                                 {"updateAdImpressionData", "setUserProperty"},
                                 {"setUserProperty", "logTaskEventWithPage"},
                                 {"logTaskEventWithPage", "saveAttribution"},
                                 {"saveAttribution", "updateTrackerNetwork"}})
               EXPECT_TRUE(Before(r, a, b)) << a << " before " << b;
             auto tasks = r.bridgeCalls("logTaskEventWithPage");
             ASSERT_EQ(tasks.size(), 2u);
             EXPECT_EQ(
                 tasks[0]["args"],
                 nlohmann::json::parse(R"(["adjust","content","adjuststart",true,{"tech":"1"}])"));
             EXPECT_EQ(tasks[1]["args"][2], "adjustresult");
             EXPECT_TRUE(tasks[1]["args"][4].contains("duration"));
             auto ids = r.bridgeCalls("setUserProperty");
             ASSERT_EQ(ids.size(), 2u);
             EXPECT_EQ(ids[0]["args"][0], nlohmann::json({{"attribution_id", ""}}));
             std::string adid = ids[1]["args"][0]["attribution_id"];
             EXPECT_FALSE(adid.empty());
             nlohmann::json once;
             for (auto& l : r.bridgeCalls("setThinkingDataUserOnce"))
               if (l["args"][0].contains("adid")) once = l["args"][0];
             for (const char* key : {"adid", "network", "adgroup", "campaign", "creative",
                                     "clickLabel", "trackerName", "trackerToken"})
               EXPECT_TRUE(once.contains(key)) << key;
             EXPECT_EQ(once["adid"], adid);
             bool source = false;
             for (auto& l : r.bridgeCalls("setThinkingDataUserProperty"))
               source |=
                   l["args"][0].contains("USER_SOURCE") && l["args"][0].contains("USER_CAMPAIGN");
             EXPECT_TRUE(source);
           }},
          {"AnEarlierAgreementIsNotAskedAgainAndTracksFromTheStart",
           PlayRun()
               .withScript("wait 8\n")
               .withFrames(600)
               .withPrepare([](const std::filesystem::path& data) {
                 std::ofstream(data / "prefs.json") << AgreedBefore().dump();
               }),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("UICanvas/Consent"));
             EXPECT_TRUE(ControllerStarted(r));
             EXPECT_EQ(r.bridgeCalls("initEventTracker").size(), 1u);
             EXPECT_EQ(r.bridgeCalls("checkPermission").size(), 0u);  // no new request
           }},
          {"WithoutAdsTheLevelPlaysOnAndNoBannerShows",
           PlayRun()
               .withArgs({"--ads", "none"})
               .withScript(Script({}) + kTweezersStep +
                           "dump {run}/between.jsonl\ntap @UICanvas/NextToolBtn\nwait 1.5\n")
               .withFrames(800),
           [](const PlayResult& r) {
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_EQ(r.bridgeCalls("showBanner").size(), 1u);  // asked, nothing came
             TabBarClearOfTheBanner(r.scriptDump("between.jsonl"), false);
             EXPECT_FALSE(r.dump.shown("UICanvas/NextToolBtn"));  // the next tool is at work
           }},
          {"FailingAdsAreHandledAndTheLevelPlaysOn",
           PlayRun()
               .withArgs({"--ads", "fail"})
               .withScript(Script({}) + kTweezersStep +
                           "dump {run}/between.jsonl\ntap @UICanvas/NextToolBtn\nwait 1.5\n")
               .withFrames(800),
           [](const PlayResult& r) {
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             TabBarClearOfTheBanner(r.scriptDump("between.jsonl"), false);
             EXPECT_FALSE(r.dump.shown("UICanvas/NextToolBtn"));
           }},
          {"TabsAnswerTapsAndTheLockedStoryTabSaysSo",
           // The tab bar is on screen between the steps (a tool at work takes it down).
           PlayRun()
               .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 1.5"}) +
                           kTweezersStep +
                           HomeScript({"tap @UICanvas/BottomBar/TabMakeup",
                                       "tap @UICanvas/BottomBar/TabStory", "wait 0.3"}))
               .withFrames(720)
               .withPrepare(WithPrefs({{"UserChooseAgree", 1}, {"makeup_progress", "0,0"}})),
           [](const PlayResult& r) {
             EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/UnlockMsg"));
             EXPECT_EQ(r.dump.text("UICanvas/BottomBar/UnlockMsg/Text"),
                       "Finish Level 1 to unlock");
             // The makeup tab stays the selected one; the story tab is locked.
             EXPECT_FALSE(
                 r.dump.node("UICanvas/BottomBar/TabMakeup/Selected")->value("hidden", false));
             EXPECT_TRUE(
                 r.dump.node("UICanvas/BottomBar/TabStory/Selected")->value("hidden", false));
             EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi/Lock"));
           }},
          // ---- story mode ----
          // From the makeup tab to the story menu (Grandma's letter put away), the first story
          // level played through with the pointer (talk, find the glasses, hand them over, draw
          // the path), its win screen, the menu with the next level revealed, and back to the
          // makeup level where it was left.
          {"StoryLevelWonAndTheMakeupLevelKept",
           PlayRun()
               .withScript(
                   HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 1.5"}) + kTweezersStep +
                   HomeScript({"tap @UICanvas/BottomBar/TabStory",
                               "wait 0.6",
                               "tap @UICanvas/Story/Letter",
                               "wait 0.1",
                               "dump {run}/menu.jsonl",
                               "tap @UICanvas/Story/MenuStory/Icon1",
                               "wait 1.6",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.2",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.6",
                               "tap @UICanvas/Story/Level1/Glasses",
                               "wait 0.9",
                               "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                               "@UICanvas/Story/Level1/Grandma 0.5",
                               "wait 1.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.2",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.6",
                               "press @UICanvas/Story/Level1/Draw/From",
                               "move 420 640 0.3",
                               "move @UICanvas/Story/Level1/Draw/To 0.3",
                               "release",
                               "wait 2.5",
                               "dump {run}/win.jsonl",
                               "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
                               "wait 0.8",
                               "dump {run}/back.jsonl",
                               "tap @UICanvas/Story/MenuStory/Icon1",
                               "wait 0.5",
                               "dump {run}/replay.jsonl",
                               "tap @UICanvas/Story/GamingUI/MainUI/BackBtn",
                               "wait 0.5",
                               "tap @UICanvas/BottomBar/TabMakeup",
                               "wait 0.5"}))
               .withFrames(1800)
               .withPrepare(WithPrefs(
                   {{"UserChooseAgree", 1}, {"UnlockStory", 1}, {"makeup_progress", "0,0"}})),
           [](const PlayResult& r) {
             auto alpha = [](const bbtest::SceneDump& d, const std::string& path) {
               const nlohmann::json* n = d.node(path);
               return n ? n->value("alpha", -1.0) : -1.0;
             };
             const std::string menuStory = "UICanvas/Story/MenuStory";
             auto menu = r.scriptDump("menu.jsonl");
             EXPECT_DOUBLE_EQ(alpha(menu, menuStory), 1);
             EXPECT_DOUBLE_EQ(alpha(menu, menuStory + "/Icon1"), 1);
             EXPECT_DOUBLE_EQ(alpha(menu, menuStory + "/Icon2"), 0);
             EXPECT_FALSE(menu.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
             auto win = r.scriptDump("win.jsonl");
             EXPECT_TRUE(win.shown("UICanvas/Story/Level1/Grandma/Happy"));
             EXPECT_DOUBLE_EQ(alpha(win, "UICanvas/Story/GamingUI/WinUI"), 1);
             EXPECT_DOUBLE_EQ(alpha(win, "UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup"), 1);
             EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
                       "Grandma can see the flowers again!");
             auto back = r.scriptDump("back.jsonl");
             EXPECT_DOUBLE_EQ(alpha(back, menuStory), 1);
             EXPECT_DOUBLE_EQ(alpha(back, menuStory + "/Icon2"), 1);
             EXPECT_DOUBLE_EQ(alpha(back, "UICanvas/Story/GamingUI/WinUI"), 0);
             EXPECT_FALSE(back.shown("UICanvas/Story/Level1"));
             // Played again, the level starts over: the glasses lie where they were found.
             auto replay = r.scriptDump("replay.jsonl");
             EXPECT_TRUE(replay.shown("UICanvas/Story/Level1/Glasses"));
             EXPECT_FALSE(replay.shown("UICanvas/Story/Level1/Grandma/Happy"));
             // No empty task panel is left over from the last play while Grandma talks.
             EXPECT_DOUBLE_EQ(alpha(replay, "UICanvas/Story/GamingUI/MainUI/Task"), 0);
             EXPECT_EQ(r.pref("UnlockStoryLevel"), 2);
             EXPECT_EQ(r.pref("maxStoryLevel"), 1);
             EXPECT_EQ(r.pref("EnterStory"), 1);
             int storyEvents = 0;
             for (const auto& call : r.bridgeCalls("logThinkingDataEvent")) {
               std::string name = call["args"][0];
               if (name == "storyfinish") {
                 EXPECT_EQ(call["args"][1]["story_index"], 1);
                 EXPECT_GT(call["args"][1]["duration"].get<double>(), 5.0);
               }
               storyEvents += name == "storyshow" || name == "storyfinish";
             }
             EXPECT_EQ(storyEvents, 2);
             // Back on the makeup tab, at the step the player left.
             EXPECT_EQ(r.pref("makeup_progress"), "0,0");
             EXPECT_FALSE(r.dump.shown("UICanvas/Story"));
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
           }},
          // The numbered level grid, opened from the story menu: scrolled down and back to the
          // top (reaching an end lets the next tap through), the newest open cell tapped, its
          // pairs connected (the two pieces of a pair come one after the other), the grid back
          // with the next number open and the cat badge popped. The story tab is tapped between
          // the first two makeup steps.
          {"LevelGridCellWonOpensTheNextNumber",
           PlayRun()
               .withScript(
                   HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 1.5"}) + kTweezersStep +
                   HomeScript({"tap @UICanvas/BottomBar/TabStory", "wait 0.6",
                               "tap @UICanvas/Story/MenuStory/LevelsBtn", "wait 0.3",
                               "drag 270 600 270 350 0.3", "wait 0.3", "drag 270 300 270 800 0.3",
                               "wait 1.0", "dump {run}/grid.jsonl", "tap 330 250", "wait 0.5",
                               "dump {run}/level.jsonl",
                               "tap @UICanvas/Story/GridLevel/Board/Piece0\nwait 0.15\n"
                               "tap @UICanvas/Story/GridLevel/Board/Piece1\nwait 0.15\n"
                               "tap @UICanvas/Story/GridLevel/Board/Piece2\nwait 0.15\n"
                               "tap @UICanvas/Story/GridLevel/Board/Piece3\nwait 0.15\n"
                               "tap @UICanvas/Story/GridLevel/Board/Piece4\nwait 0.15\n"
                               "tap @UICanvas/Story/GridLevel/Board/Piece5",
                               "wait 2.0"}))
               .withFrames(1200)
               .withPrepare(WithPrefs({{"UserChooseAgree", 1},
                                       {"UnlockStory", 1},
                                       {"EnterStory", 1},
                                       {"UnlockLevel", 3}})),
           [](const PlayResult& r) {
             const std::string grid = "UICanvas/Story/GridMenu/Grid/Content";
             // The lock and the marks of the cell showing a number, as the player sees them. Every
             // cell has the same parts, so the k-th copy of one part belongs to the k-th cell.
             auto cell = [&](const bbtest::SceneDump& d, const std::string& title) {
               struct Seen {
                 bool found = false, lock = false, pawMark1 = false, pawMark2 = false;
               } seen;
               for (const std::string& p : d.shownBelow(grid)) {
                 size_t at = p.find("/LevelName");
                 if (at == std::string::npos || d.text(p) != title) continue;
                 std::string base = p.substr(0, at), copy = p.substr(at + 10);
                 auto drawn = [&](const char* part) {
                   const nlohmann::json* n = d.node(base + part + copy);
                   return n && n->value("active", false) && !n->value("hidden", false);
                 };
                 seen.found = true;
                 seen.lock = drawn("/Lock");
                 seen.pawMark1 = drawn("/zhua1");
                 seen.pawMark2 = drawn("/zhua2");
               }
               return seen;
             };
             auto before = r.scriptDump("grid.jsonl");
             EXPECT_FALSE(before.shown("UICanvas/Story/Letter"));  // visited before
             EXPECT_TRUE(cell(before, "Lv.3").pawMark2);
             EXPECT_FALSE(cell(before, "Lv.3").lock);
             EXPECT_TRUE(cell(before, "Lv.4").lock);
             // The tab bar stands above the ad banner in the story mode.
             std::vector<float> bar = before.rect("UICanvas/BottomBar");
             ASSERT_EQ(bar.size(), 4u);
             EXPECT_LT(bar[1] + bar[3], 960 - 70);
             auto level = r.scriptDump("level.jsonl");
             EXPECT_TRUE(level.shown("UICanvas/Story/GridLevel"));
             EXPECT_EQ(level.text("UICanvas/Story/GridLevel/Title"), "Lv.3");
             EXPECT_FALSE(r.dump.shown("UICanvas/Story/GridLevel"));
             EXPECT_TRUE(r.dump.shown("UICanvas/Story/GridMenu"));
             auto three = cell(r.dump, "Lv.3"), four = cell(r.dump, "Lv.4");
             EXPECT_TRUE(three.pawMark1 && !three.pawMark2 && !three.lock);
             EXPECT_TRUE(four.found && four.pawMark2 && !four.lock);
             EXPECT_TRUE(cell(r.dump, "Lv.5").lock);
             EXPECT_EQ(r.pref("UnlockLevel"), 4);
             EXPECT_EQ(r.pref("CompleteNum"), 4);
             // The win asked the cat badge for its pop, which it played once.
             EXPECT_FALSE(before.shown("UICanvas/Story/GridMenu/CatDex/Anim"));
             EXPECT_TRUE(r.dump.shown("UICanvas/Story/GridMenu/CatDex/Anim"));
             EXPECT_FALSE(r.dump.shown("UICanvas/Story/GridMenu/CatDex/Icon"));
             EXPECT_EQ(r.pref("AnimCatDex"), 0);
             int reported = 0;
             for (const auto& call : r.bridgeCalls("setThinkingDataUserProperty")) {
               const nlohmann::json& arg = call["args"][0];
               auto props = arg.is_string()
                                ? nlohmann::json::parse(arg.get<std::string>(), nullptr, false)
                                : arg;
               if (props.is_object() && props.contains("complete_num"))
                 reported = props["complete_num"].get<int>();
             }
             EXPECT_EQ(reported, 4);
           }},
          // The first visit of the story tab brings Grandma's letter and a tap puts it away (the
          // grid row, a later visit, sees none); the hand points at the first story level.
          // The story tab is tapped as the first tool starts sliding the tab bar away (no banner:
          // over one the bar goes at once): the story mode keeps the bar.
          {"StoryLetterShowsOnTheFirstVisitOnly",
           PlayRun()
               .withArgs({"--ads", "none"})
               .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 0.05",
                                       "tap @UICanvas/BottomBar/TabStory", "wait 0.6",
                                       "dump {run}/first.jsonl", "tap @UICanvas/Story/Letter",
                                       "wait 0.3", "dump {run}/read.jsonl",
                                       "tap @UICanvas/BottomBar/TabMakeup", "wait 0.5"}))
               .withFrames(200)
               .withPrepare(WithPrefs({{"UserChooseAgree", 1}, {"UnlockStory", 1}})),
           [](const PlayResult& r) {
             auto first = r.scriptDump("first.jsonl");
             EXPECT_TRUE(first.shown("UICanvas/Story/Letter"));
             EXPECT_FALSE(first.shown("UICanvas/BottomBar/TabStory/RedDot"));
             auto read = r.scriptDump("read.jsonl");
             EXPECT_FALSE(read.shown("UICanvas/Story/Letter"));
             EXPECT_TRUE(read.shown("UICanvas/Story/StoryHand"));
             EXPECT_EQ(r.pref("EnterStory"), 1);  // the next visit brings no letter
             // Back in the makeup mode the running tool has the tab bar out of the way again.
             EXPECT_FALSE(r.dump.shown("UICanvas/Story"));
             std::vector<float> bar = r.dump.rect("UICanvas/BottomBar");
             ASSERT_EQ(bar.size(), 4u);
             EXPECT_GE(bar[1], 960);
           }},
          // While a story level runs the tab bar is dimmed and takes no taps (the level stays,
          // the story tab stays selected); its home button leaves the level mid-talk for a clean
          // menu, no dialog left over it, and gives the bar back.
          {"StoryLevelIsLeftByItsHomeButtonNotByTheTabBar",
           PlayRun()
               .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 1.5"}) +
                           kTweezersStep +
                           HomeScript({"tap @UICanvas/BottomBar/TabStory", "wait 0.5",
                                       "tap @UICanvas/Story/MenuStory/Icon1", "wait 1.6",
                                       "tap @UICanvas/BottomBar/TabMakeup", "wait 0.5",
                                       "dump {run}/level.jsonl",
                                       "tap @UICanvas/Story/GamingUI/MainUI/BackBtn", "wait 0.8",
                                       "tap 270 480", "wait 0.5"}))
               .withFrames(860)
               .withPrepare(WithPrefs({{"UserChooseAgree", 1},
                                       {"UnlockStory", 1},
                                       {"EnterStory", 1},
                                       {"makeup_progress", "0,0"}})),
           [](const PlayResult& r) {
             auto alpha = [](const bbtest::SceneDump& d, const std::string& path) {
               const nlohmann::json* n = d.node(path);
               return n ? n->value("alpha", -1.0) : -1.0;
             };
             auto level = r.scriptDump("level.jsonl");
             EXPECT_TRUE(level.shown("UICanvas/Story/Level1"));
             EXPECT_FALSE(
                 level.node("UICanvas/BottomBar/TabStory/Selected")->value("hidden", false));
             EXPECT_LT(alpha(level, "UICanvas/BottomBar"), 1);
             EXPECT_GT(alpha(level, "UICanvas/Story/Dialog"), 0);
             // Back on the menu: the talk is gone for good (a later tap brings no line back).
             EXPECT_FALSE(r.dump.shown("UICanvas/Story/Level1"));
             EXPECT_DOUBLE_EQ(alpha(r.dump, "UICanvas/Story/MenuStory"), 1);
             EXPECT_DOUBLE_EQ(alpha(r.dump, "UICanvas/Story/Dialog"), 0);
             EXPECT_DOUBLE_EQ(alpha(r.dump, "UICanvas/BottomBar"), 1);
           }},
          // The second story level, unlocked by the first: the fish and the milk found and dragged
          // onto Kitty's bowls, then a slide drawn for the yarn ball, which rolls into her basket;
          // its win unlocks the third icon.
          {"StoryLevelTwoFeedsKittyAndRollsHerYarnHome",
           PlayRun()
               .withScript(
                   HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 1.5"}) + kTweezersStep +
                   HomeScript({"tap @UICanvas/BottomBar/TabStory",
                               "wait 0.5",
                               "tap @UICanvas/Story/MenuStory/Icon2",
                               "wait 1.6",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.2",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.3",
                               "tap @UICanvas/Story/Dialog",
                               "wait 0.6",
                               "tap @UICanvas/Story/Level2/Fish",
                               "wait 0.9",
                               "tap @UICanvas/Story/Level2/Milk",
                               "wait 0.9",
                               "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                               "@UICanvas/Story/Level2/Bowls/FishBowl 0.4",
                               "wait 0.2",
                               "dump {run}/fed.jsonl",
                               "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                               "@UICanvas/Story/Level2/Bowls/MilkBowl 0.4",
                               "wait 0.5",
                               "press @UICanvas/Story/Level2/Slide/Draw/From",
                               "move @UICanvas/Story/Level2/Slide/Draw/To 0.5",
                               "release",
                               "wait 3.4",
                               "dump {run}/win.jsonl",
                               "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
                               "wait 0.8"}))
               .withFrames(1500)
               .withPrepare(WithPrefs({{"UserChooseAgree", 1},
                                       {"UnlockStory", 1},
                                       {"EnterStory", 1},  // level 1 was won: no letter now
                                       {"UnlockStoryLevel", 2},
                                       {"makeup_progress", "0,0"}})),
           [](const PlayResult& r) {
             const std::string level = "UICanvas/Story/Level2/";
             auto hidden = [](const bbtest::SceneDump& d, const std::string& path) {
               const nlohmann::json* n = d.node(path);
               return n ? n->value("hidden", false) : true;
             };
             auto state = [](const bbtest::SceneDump& d, const std::string& path,
                             const char* key = "puzzleState") {
               const nlohmann::json* n = d.node(path);
               return n ? n->value(key, "") : "missing";
             };
             auto fed = r.scriptDump("fed.jsonl");
             EXPECT_FALSE(hidden(fed, level + "Bowls/FishBowl/Full"));
             EXPECT_TRUE(hidden(fed, level + "Bowls/MilkBowl/Full"));
             EXPECT_EQ(state(fed, level + "Bowls"), "Start") << "one bowl still waits";
             EXPECT_EQ(state(fed, level + "Slide"), "Wait");
             auto win = r.scriptDump("win.jsonl");
             EXPECT_EQ(state(win, level + "Bowls"), "End");
             EXPECT_EQ(state(win, level + "Slide", "puzzleLast"), "OnRight");
             EXPECT_EQ(state(win, level + "Slide/World/Basket", "sprite"), "Story/basket_yarn");
             EXPECT_TRUE(win.shown(level + "Kitty/Happy"));
             EXPECT_FALSE(win.shown(level + "Slide/World/Yarn"));
             EXPECT_EQ(win.node("UICanvas/Story/GamingUI/WinUI")->value("alpha", 0.0), 1);
             EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
                       "Kitty is full and has her yarn ball back!");
             EXPECT_EQ(r.dump.node("UICanvas/Story/MenuStory/Icon3")->value("alpha", 0.0), 1);
             EXPECT_EQ(r.dump.node("UICanvas/Story/Level2"), nullptr) << "the level was cleared";
             EXPECT_EQ(r.pref("UnlockStoryLevel"), 3);
             EXPECT_EQ(r.pref("maxStoryLevel"), 2);
           }},
          // ---- settings ----
          {"SettingsSwitchesTurnOffAndMarkIt",
           PlayRun().withScript(TapEverySwitch()).withFrames(300),
           [](const PlayResult& r) { ExpectSwitches(r, 0); }},
          // Stored switches apply at start (the marks show at once) and turn back on.
          {"SettingsSwitchesTurnBackOn",
           PlayRun()
               .withScript(TapEverySwitch())
               .withFrames(300)
               .withPrepare(WithPrefs({{"SoundOn", 0}, {"MusicOn", 0}, {"VibrateOn", 0}})),
           [](const PlayResult& r) { ExpectSwitches(r, 1); }},
          {"RazorVibrates",
           PlayRun()
               .withScript(kFoamThenRazor)
               .withFrames(1000)
               .withPrepare(WithPrefs(RazorLevel(1))),
           [](const PlayResult& r) {
             ExpectRazorDone(r);
             EXPECT_GT(r.bridgeCalls("vibrator").size(), 10u);
           }},
          // Switched off in an earlier run: the razor never asks the phone to vibrate.
          {"StoredVibrationOffSilencesTheRazor",
           PlayRun()
               .withScript(kFoamThenRazor)
               .withFrames(1000)
               .withPrepare(WithPrefs(RazorLevel(0))),
           [](const PlayResult& r) {
             ExpectRazorDone(r);
             EXPECT_TRUE(r.bridgeCalls("vibrator").empty());
           }},
          {"ResetAsksFirst",
           PlayRun()
               .withScript(AskToReset({}))
               .withFrames(330)
               .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
           [](const PlayResult& r) {
             EXPECT_TRUE(r.dump.shown("UICanvas/ConfirmUI"));
             EXPECT_EQ(r.dump.text("UICanvas/ConfirmUI/Panel/Message"),
                       "Reset all progress?\nYour looks and characters start over.");
             EXPECT_EQ(r.pref("MusicOn"), 0);
             EXPECT_EQ(r.pref("makeup_progress"), "0,0");
           }},
          {"ResetCancelKeepsEverything",
           PlayRun()
               .withScript(AskToReset({"tap @UICanvas/ConfirmUI/Panel/CancelBtn", "wait 1.2"}))
               .withFrames(420)
               .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
           [](const PlayResult& r) {
             EXPECT_FALSE(r.dump.shown("UICanvas/ConfirmUI"));
             EXPECT_TRUE(r.dump.shown("UICanvas/Settings"));
             EXPECT_EQ(r.pref("MusicOn"), 0);
             EXPECT_EQ(r.pref("UserChooseAgree"), 1);
             EXPECT_EQ(r.pref("makeup_progress"), "0,0");
           }},
          // OK wipes every preference and starts the game over, at the consent dialog.
          {"ResetOkWipesAndStartsOver",
           PlayRun()
               .withScript(AskToReset({"tap @UICanvas/ConfirmUI/Panel/OkBtn", "wait 1"}))
               .withFrames(400),
           [](const PlayResult& r) {
             EXPECT_TRUE(r.dump.shown("UICanvas/Consent"));
             EXPECT_FALSE(r.dump.shown("UICanvas/Settings"));
             EXPECT_TRUE(r.pref("MusicOn").is_null());
             EXPECT_TRUE(r.pref("UserChooseAgree").is_null());
             EXPECT_TRUE(r.pref("makeup_progress").is_null());
           }},

          // ---- languages: by code and by name ----
          {"ChineseByCode",
           PlayRun()
               .withScript(Script({}) + kTweezersStep)
               .withFrames(700)
               .withArgs({"--lang", "zh"}),
           ExpectChinese},
          {"ChineseByRegionCode",
           PlayRun()
               .withScript(Script({}) + kTweezersStep)
               .withFrames(700)
               .withArgs({"--lang", "zh-CN"}),
           ExpectChinese},
          {"ChineseByName",
           PlayRun()
               .withScript(Script({}) + kTweezersStep)
               .withFrames(700)
               .withArgs({"--lang", "Chinese"}),
           ExpectChinese},
          {"EnglishByCode",
           PlayRun().withScript(Script({})).withFrames(240).withArgs({"--lang", "en"}),
           [](const PlayResult& r) {
             EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
             EXPECT_EQ(r.dump.text("UICanvas/HomePage/StartBtn/Label"), "Start");
           }},
          // ---- spot tools and dressing ----
          // The first level to its last step, the acne tool: three pricks and three squeezes count
          // to 3/3 twice, each pimple leaves its pit, and the level is done.
          {"FirstLevelThroughTheAcneStep",
           PlayRun()
               .withScript(Script({}) + kTweezersStep + "tap @UICanvas/NextToolBtn\nwait 2.5\n" +
                           kChinStrokes + "tap @UICanvas/NextToolBtn\nwait 2.5\n" + kChinStrokes +
                           "tap @UICanvas/NextToolBtn\nwait 1.5\n" + kPrickAndSqueeze + "wait 1\n")
               .withFrames(2400),
           [](const PlayResult& r) {
             bbtest::SceneDump ring = r.scriptDump("ring.jsonl");
             EXPECT_EQ(ring.text("UICanvas/TitleBar/FenCiZhen/StepText"), "3/6");
             const nlohmann::json* tool = ring.node("ToolParent/FenCiZhen");
             ASSERT_NE(tool, nullptr);
             EXPECT_EQ(tool->value("sprite", ""), "Tools/FenCiZhen_huan")
                 << "the needle became the ring";
             EXPECT_EQ(r.dump.text("UICanvas/TitleBar/FenCiZhen/StepText"), "6/6");
             EXPECT_EQ(r.dump.node("ToolParent/FenCiZhen"), nullptr);
             for (const char* step : {"NieZi", "PaoMo", "GuaDao"}) {
               auto [done, of] =
                   Counter(r.dump.text("UICanvas/TitleBar/" + std::string(step) + "/StepText"));
               EXPECT_TRUE(of > 0 && done == of) << step << ": " << done << "/" << of;
             }
             EXPECT_TRUE(r.dump.shown("UICanvas/NextLevelBtn"));
             for (int k = 0; k < 3; ++k)
               EXPECT_TRUE(
                   r.dump.shown("LevelBase/juese_01/face/mianbu/doukeng_" + std::to_string(k)))
                   << k;
           }},
          // Hair on and off again (the own hair back), then hair, earrings, necklace and clothes
          // chosen: the choices are kept, the dressed look is on screen, and the finished
          // character's
          // look goes into the gallery.
          {"DressingLevelIntoTheGallery",
           PlayRun()
               .withPrepare(StartAt(kCharacter01, 5, kCharacter01 + 1))
               .withScript(Script({}) + kDressUp)
               .withFrames(1000),
           [](const PlayResult& r) {
             bbtest::SceneDump own = r.scriptDump("own_hair.jsonl");
             EXPECT_TRUE(own.shown("LevelBase/juese_01/hair/toufaoriginal"));
             EXPECT_FALSE(own.shown("LevelBase/juese_01/hair/toufa/toufa_1"));
             const nlohmann::json* mark =
                 own.node("UICanvas/DressingSelectPanel/Content/1/Mark/Check");
             ASSERT_NE(mark, nullptr);
             EXPECT_TRUE(mark->value("hidden", false)) << "its check mark is off again";
             bbtest::SceneDump dressed = r.scriptDump("dressed.jsonl");
             for (const char* layer : {"hair/toufa/toufa_3", "face/erhuan/erhuan_2",
                                       "body/xianglian/xianglian_0", "body/yifu/yifu_1"})
               EXPECT_TRUE(dressed.shown(std::string("LevelBase/juese_01/") + layer)) << layer;
             EXPECT_FALSE(dressed.shown("LevelBase/juese_01/hair/toufaoriginal"));
             EXPECT_FALSE(dressed.shown("LevelBase/juese_01/body/yifuoriginal"));
             EXPECT_EQ(r.pref("juese_01_toufa_"), 3);
             EXPECT_EQ(r.pref("juese_01_erhuan_"), 2);
             EXPECT_EQ(r.pref("juese_01_xianglian_"), 0);
             EXPECT_EQ(r.pref("juese_01_yifu_"), 1);
             ASSERT_EQ(r.gallery.size(), 1u);
             EXPECT_NE(r.gallery[0].filename().string().find("juese_01"), std::string::npos);
             eng::Image look = eng::Image::LoadFile(r.gallery[0].string());
             EXPECT_EQ(look.width(), 512);
             EXPECT_EQ(look.height(), 421);
             // The emptied dressing panel does not stay over what comes next.
             EXPECT_FALSE(r.dump.shown("UICanvas/DressingSelectPanel"));
           }},
          // ---- the look of the face ----
          // The powder closes the eyes while it works and leaves them relaxed, half open: the lids
          // are flat skin over the top of the eye, the eye itself still shows.
          {"PowderLeavesTheEyesOpen",
           PlayRun()
               .withPrepare(StartAt(kCharacter02, 2, kCharacter02 + 1))
               .withScript(Script({"wait 3", "dump {run}/powdering.jsonl"}) + SweepThePowderPuff() +
                           "wait 3\n")
               .withFrames(800),
           [](const PlayResult& r) {
             bbtest::SceneDump during = r.scriptDump("powdering.jsonl");
             EXPECT_EQ(r.dump.text("UICanvas/TitleBar/FenBing/StepText"), "10/10");
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_02/face/fenbing"));
             EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
             for (std::string side : {"Right", "Left"}) {
               EXPECT_TRUE(during.shown(kEyes + "biyan" + side)) << "closed while powdering";
               EXPECT_FALSE(during.shown(kEyes + "yanpi" + side));
               EXPECT_FALSE(r.dump.shown(kEyes + "biyan" + side)) << side;
               EXPECT_FALSE(r.dump.shown(kEyes + "yanpi" + side)) << side << ": open eyes";
               EXPECT_TRUE(r.dump.shown(kEyes + "yanQiu" + side));
             }
           }},
          // A face restored with eye makeup from earlier levels (juese_05 at level 3: shadow and
          // lashes of level 2) shows it drawn for the open eyes it rests with.
          {"RestoredEyeMakeupSitsOnOpenEyes",
           PlayRun().withPrepare(StartAt(3, 2, 4)).withScript(Script({"wait 1"})).withFrames(240),
           [](const PlayResult& r) {
             const std::string eyes = "LevelBase/juese_05/face/eyes/";
             EXPECT_TRUE(r.dump.shown(eyes + "yanying/zhengdayanyingRight_0"));
             EXPECT_TRUE(r.dump.shown(eyes + "jiajiemao/shangzhengRight_0"));
             EXPECT_FALSE(r.dump.shown(eyes + "yanying/banzhengyanyingRight_0"));
             EXPECT_FALSE(r.dump.shown(eyes + "jiajiemao/shangbanzhengRight_0"));
             for (std::string side : {"Right", "Left"}) {
               EXPECT_FALSE(r.dump.shown(eyes + "yanpi" + side)) << side;
               EXPECT_FALSE(r.dump.shown(eyes + "biyan" + side)) << side;
             }
           }},
          // The pimples of a fresh face draw under the fringe (and, by the content checks, sit
          // clear of it on bare skin).
          {"PimplesDrawUnderTheHair",
           PlayRun()
               .withPrepare(StartAt(kCharacter02, 0, kCharacter02 + 1))
               .withScript(Script({"wait 1"})),
           [](const PlayResult& r) {
             const nlohmann::json* hair = r.dump.node("LevelBase/juese_02/hair/toufaoriginal");
             ASSERT_TRUE(hair && hair->contains("order"));
             for (int i = 0; i < 3; ++i) {
               std::string pimple = "LevelBase/juese_02/face/mianbu/doudou_" + std::to_string(i);
               ASSERT_TRUE(r.dump.shown(pimple)) << pimple;
               EXPECT_LT((*r.dump.node(pimple))["order"], (*hair)["order"]) << pimple;
             }
           }},
          // ---- two-sided painting and attach tools ----
          // juese_08, level 3: the eyeliner on the half-open right eye; once it is covered the
          // right
          // eye opens with its liner while the view moves to the left eye, which is half open
          // again.
          {"EyelinerPaintsTheRightEyeThenMovesToTheLeft",
           PlayRun()
               .withPrepare(StartAt(kCharacter08, 2, kCharacter08 + 1))
               .withFrames(660)
               .withScript(Script({PickThenWait(1), kGrabEyeTool, Rows(160, 486, 380, 520, 5, 0.4f),
                                   "release", "wait 0.4", "dump {run}/switch.jsonl", "wait 1.5"})),
           [](const PlayResult& r) {
             const std::string eyes = "LevelBase/juese_08/face/eyes/";
             EXPECT_EQ(r.pref("juese_08_yanxian_"), 1);
             bbtest::SceneDump sw = r.scriptDump("switch.jsonl");
             EXPECT_TRUE(sw.shown(eyes + "yanxian/zhengdayanxianRight_1"));
             EXPECT_FALSE(sw.shown(eyes + "yanpiRight"));
             EXPECT_TRUE(r.dump.shown(eyes + "yanpiRight"));
             EXPECT_TRUE(r.dump.shown(eyes + "yanxian/banzhengyanxianRight_1"));
             EXPECT_FALSE(r.dump.shown(eyes + "yanxian/zhengdayanxianRight_1"));
             EXPECT_EQ(r.pref("juese_08_yanxianfinish_"), 0);
           }},
          // juese_03, level 3: the eye shadow on the closed right eye; the right eye opens with its
          // shadow while the view moves over, then both close for the left eye.
          {"EyeShadowPaintsTheClosedRightEye",
           PlayRun()
               .withPrepare(StartAt(kCharacter03, 2, kCharacter03 + 1))
               .withFrames(660)
               .withScript(Script({PickThenWait(1), kGrabEyeTool, Rows(175, 445, 365, 515, 5, 0.4f),
                                   "release", "wait 0.4", "dump {run}/switch.jsonl", "wait 1.5"})),
           [](const PlayResult& r) {
             const std::string eyes = "LevelBase/juese_03/face/eyes/";
             EXPECT_EQ(r.pref("juese_03_yanying_"), 1);
             EXPECT_TRUE(
                 r.scriptDump("switch.jsonl").shown(eyes + "yanying/zhengdayanyingRight_1"));
             EXPECT_TRUE(r.dump.shown(eyes + "biyanRight"));
             EXPECT_TRUE(r.dump.shown(eyes + "yanying/biyanyingRight_1"));
           }},
          // juese_05, level 3: the right brow drawn; the pencil comes back for the left one with
          // the
          // same shape.
          {"BrowPencilDrawsTheRightBrowThenTheLeftGetsTheSameShape",
           PlayRun()
               .withPrepare(StartAt(kCharacter05, 2, kCharacter05 + 1))
               .withFrames(640)
               .withScript(Script({PickThenWait(2), kGrabEyeTool, Rows(185, 460, 355, 500, 4, 0.4f),
                                   "release", "wait 2"})),
           [](const PlayResult& r) {
             EXPECT_EQ(r.pref("juese_05_huameiRight_"), 2);
             EXPECT_EQ(r.pref("juese_05_huameiLeft_"), 2);
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_05/face/brows/huamei/huameiRight_2"));
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_05/face/brows/huamei/huameiLeft_2"));
           }},
          // juese_07, level 4: the tweezers' tip brought up to the right lash line takes over and
          // sticks the lash on; the brush that follows is brought to the lower lash line.
          {"FalseLashesStickOnTheRightEyeThenTheBrushDoesTheLowerLash",
           PlayRun()
               .withPrepare(StartAt(kCharacter07, 3, kCharacter07 + 1))
               .withFrames(760)
               .withScript(Script({PickThenWait(1), "press 443 730", "move 270 672 0.6", "wait 0.2",
                                   "release", "wait 2.8", "press 424 586", "move 221 507 0.6",
                                   "wait 0.2", "release", "wait 1.6"})),
           [](const PlayResult& r) {
             const std::string lashes = "LevelBase/juese_07/face/eyes/jiajiemao/";
             EXPECT_EQ(r.pref("juese_07_jiajiemao_"), 1);
             EXPECT_TRUE(r.dump.shown(lashes + "shangbanzhengRight_1"));
             EXPECT_TRUE(r.dump.shown(lashes + "xiaRight_1"));
             EXPECT_FALSE(r.dump.shown(lashes + "xiaLeft_1"));
             EXPECT_EQ(r.pref("juese_07_jiajiemaofinish_"), 0);
           }},
          // juese_04, level 4: the highlighter's tip on the nose, then the sponge, which sweeps the
          // highlight by itself and ends the step.
          {"HighlighterThenSpongeFinishTheNose",
           PlayRun()
               .withPrepare(StartAt(kCharacter04, 3, kCharacter04 + 1))
               .withFrames(900)
               .withScript(Script({PickThenWait(2), "press 462 792", "move 309 649 0.6", "wait 0.2",
                                   "release", "wait 3.2", "press 452 720", "move 270 576 0.6",
                                   "wait 0.2", "release", "wait 3.7"})),
           [](const PlayResult& r) {
             EXPECT_EQ(r.pref("juese_04_bizigaoguang_"), 2);
             EXPECT_TRUE(r.dump.shown("LevelBase/juese_04/face/nose/bizigaoguang/bizigaoguang_2"));
             EXPECT_EQ(r.dump.node("ToolParent/MeiZhuangDan"), nullptr);
             EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
           }},
          // ---- painting tools ----
          // juese_02, level 3: powder, blush and lipstick. Each tool rests with its tip where the
          // pointer presses; the lipstick is held by its gold base, 57 px below its tip, and only
          // the
          // tip ever passes over the lips.
          {"PowderBlushAndLipstickPaintWhereTheirTipsGo",
           PlayRun()
               .withPrepare(StartAt(kCharacter02, 2, kCharacter02 + 1))
               .withFrames(2000)
               .withScript(Script({"wait 0.5",
                                   "press 270 475",
                                   Rows(120, 320, 420, 620, 2, 0.4f),
                                   "dump {run}/powder.jsonl",
                                   Rows(120, 320, 420, 620, 6, 0.4f),
                                   "release",
                                   "wait 1.5",
                                   "tap @UICanvas/NextToolBtn",
                                   "wait 1",
                                   "tap @UICanvas/ToolSelectPanel/Content/1/RawImage",
                                   "wait 2.7",
                                   "press 270 475",
                                   Rows(135, 505, 405, 565, 5, 0.4f),
                                   "release",
                                   "wait 1.5",
                                   "tap @UICanvas/NextToolBtn",
                                   "wait 1",
                                   "tap @UICanvas/ToolSelectPanel/Content/1/RawImage",
                                   "wait 1.5",
                                   "press @ToolParent/KouHong",
                                   Rows(242, 631, 298, 651, 8, 0.4f),
                                   "release",
                                   "wait 2.5",
                                   "dump {run}/done.jsonl",
                                   "tap @UICanvas/NextLevelBtn",
                                   "wait 2.5",
                                   "tap @UICanvas/FinishUI/Panel/NextBtn",
                                   "wait 1"})),
           [](const PlayResult& r) {
             // The counter fills while the puff is still on the face.
             auto [k, n] =
                 Counter(r.scriptDump("powder.jsonl").text("UICanvas/TitleBar/FenBing/StepText"));
             EXPECT_GT(k, 0);
             EXPECT_LT(k, n);
             const std::string face = "LevelBase/juese_02/face/";
             auto done = r.scriptDump("done.jsonl");
             EXPECT_TRUE(done.shown(face + "fenbing"));
             EXPECT_TRUE(done.shown(face + "saihong/saihong_1"));
             EXPECT_TRUE(done.shown(face + "mouth/kouhongzhang/kouhongzhang_1"));
             EXPECT_FALSE(done.shown(face + "mouth/zuiba"));
             EXPECT_TRUE(done.shown("UICanvas/NextLevelBtn"));
             EXPECT_EQ(r.pref("juese_02_kouhong_"), 1);
             // A player this far has finished makeup levels: the story tab is open, marked until
             // its first visit.
             EXPECT_FALSE(done.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
             EXPECT_EQ(r.pref("UnlockStory"), 1);
             EXPECT_FALSE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
             EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/RedDot"));
           }},
          // juese_02, level 1: the foam, then the electric razor shaves it off.
          {"ElectricRazorShavesTheFoamOff",
           PlayRun()
               .withPrepare(StartAt(kCharacter02, 0, kCharacter02 + 1))
               .withFrames(840)
               .withScript(Script({"wait 1.5", "press 471 739", Rows(170, 550, 375, 645, 6, 0.3f),
                                   "release", "wait 0.5", "tap @UICanvas/NextToolBtn", "wait 1.5",
                                   "press 471 739", Rows(170, 550, 375, 635, 2, 0.3f),
                                   "dump {run}/shaving.jsonl", Rows(170, 550, 375, 635, 4, 0.3f),
                                   "release", "wait 1"})),
           [](const PlayResult& r) {
             bbtest::SceneDump shaving = r.scriptDump("shaving.jsonl");
             auto [k, n] = Counter(shaving.text("UICanvas/TitleBar/DianDongGuaDao/StepText"));
             EXPECT_GT(k, 0);
             EXPECT_EQ(n, 10);
             const std::string beard = "LevelBase/juese_02/face/huzi/";
             EXPECT_TRUE(shaving.shown(beard + "paomo"));
             EXPECT_FALSE(r.dump.shown(beard + "paomo"));
             EXPECT_FALSE(r.dump.shown(beard + "shenghucha"));
             EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
             EXPECT_EQ(r.pref("makeup_progress"), "5,0");
           }},
          // juese_01, level 2: the cream mask. Pulled sideways off the face the strip slides back
          // and
          // the hand shows the gesture again, on screen; pulled up over the forehead it comes off.
          {"PeelOffMaskMissShowsTheHandAndAPullUpPeelsIt",
           PlayRun()
               .withPrepare(StartAt(0, 1, 1))
               .withFrames(960)
               .withScript(Script({"wait 1.5", "press 471 739", Rows(130, 320, 410, 620, 10, 0.3f),
                                   "release", "wait 1.5", "dump {run}/strip.jsonl",
                                   "drag 270 614 520 614 0.6", "wait 1", "dump {run}/miss.jsonl",
                                   "drag 270 614 270 200 0.6", "wait 1.5"})),
           [](const PlayResult& r) {
             bbtest::SceneDump strip = r.scriptDump("strip.jsonl"),
                               miss = r.scriptDump("miss.jsonl");
             // Spread: the counter is full, and the hand shows the peel that ends the step.
             EXPECT_EQ(strip.text("UICanvas/TitleBar/RuShuangMianMoTool/StepText"), "10/10");
             ExpectOnScreen(strip, "ToolParent/Tutorial/Hand");
             ExpectOnScreen(miss, "ToolParent/Tutorial/Hand");
             EXPECT_EQ(miss.rect("ToolParent/MianMo"), strip.rect("ToolParent/MianMo"));
             EXPECT_FALSE(miss.shown("UICanvas/NextToolBtn"));
             EXPECT_FALSE(r.dump.shown("ToolParent/MianMo"));
             EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/mianmo"));
             EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
           }},
          // Story puzzle fixture levels (assets/Scenes), each won with the pointer.
          // The pen canvas: twelve strokes rub the cover picture away; the release after the share
          // passes 0.73 ends the element.
          {"StoryPenRubsThePictureAway",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryPenFixture"})
               .withScript(PenStrokes())
               .withFrames(420),
           [](const PlayResult& r) {
             ASSERT_NE(r.dump.node("Cover"), nullptr);
             EXPECT_EQ(r.dump.node("Cover")->value("puzzleState", ""), "End");
           }},
          // Tap elements: each tapped once; the box slides onto the shelf and stops being an
          // element.
          {"StoryTapElementsAct",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryTapFixture"})
               .withScript(
                   "wait 0.3\ntap @Star\nwait 0.2\ntap @Lamp\nwait 0.2\ntap @Box\nwait 0.8\n"
                   "tap @Box\nwait 0.2\ntap @Key\nwait 0.2\ntap @Note\nwait 0.3\n")
               .withFrames(200),
           [](const PlayResult& r) {
             for (const char* done : {"Star", "Key"}) {
               ASSERT_NE(r.dump.node(done), nullptr) << done;
               EXPECT_EQ(r.dump.node(done)->value("puzzleState", ""), "End") << done;
             }
             EXPECT_TRUE(r.dump.shown("Light"));
             const nlohmann::json* box = r.dump.node("Box");
             ASSERT_NE(box, nullptr);
             EXPECT_FALSE(box->contains("puzzleState")) << "the box is no element any more";
             auto rect = r.dump.rect("Box");
             ASSERT_EQ(rect.size(), 4u);
             EXPECT_NEAR(rect[0] + rect[2] / 2, 420, 1) << "on the shelf";
             EXPECT_NEAR(rect[1] + rect[3] / 2, 530, 1);
             EXPECT_EQ(r.dump.node("UICanvas/Letter")->value("alpha", 0.0), 1.0);
           }},
          // The button sequence (2, 0, 1): a wrong first press turns red, the buttons reset after
          // 0.3 s, and the sequence pressed from its first step then wins.
          {"StoryButtonSequenceWinsAfterAWrongPress",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryButtonsFixture"})
               .withScript("wait 1.3\ntap @UICanvas/Game/Btn0\nwait 0.6\ntap @UICanvas/Game/Btn2\n"
                           "wait 0.1\ntap @UICanvas/Game/Btn0\nwait 0.1\ntap @UICanvas/Game/Btn1\n"
                           "wait 0.3\n")
               .withFrames(200),
           [](const PlayResult& r) {
             ASSERT_NE(r.dump.node("UICanvas/Game"), nullptr);
             EXPECT_EQ(r.dump.node("UICanvas/Game")->value("puzzleState", ""), "End");
             for (std::string b : {"Btn0", "Btn1", "Btn2"}) {
               const nlohmann::json* right = r.dump.node("UICanvas/Game/" + b + "/Right");
               ASSERT_NE(right, nullptr);
               EXPECT_FALSE(right->value("hidden", false)) << b << " shows Right";
             }
           }},
          // Drop-to-combine: two ingredients worth 4 take the recipe from 16 to 24 (the pepper, 14,
          // stays out), and two seeds take the bowl through its three pictures.
          {"StoryPotsCombineDroppedIngredients",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryPotFixture"})
               .withScript(
                   "wait 0.3\ndrag 120 330 270 580 0.4\nwait 0.2\ndrag 270 330 270 580 0.4\n"
                   "wait 0.2\ndrag 120 730 420 805 0.4\nwait 0.2\ndrag 120 880 420 805 0.4\n"
                   "wait 0.3\n")
               .withFrames(240),
           [](const PlayResult& r) {
             for (const char* pot : {"Pot", "Bowl"}) {
               ASSERT_NE(r.dump.node(pot), nullptr) << pot;
               EXPECT_EQ(r.dump.node(pot)->value("puzzleState", ""), "End") << pot;
             }
             for (const char* used : {"Egg", "Milk", "Seed1", "Seed2"})
               EXPECT_EQ(r.dump.node(used), nullptr) << used << " went into the pot";
             EXPECT_TRUE(r.dump.shown("Pepper"));
             for (int sum : {16, 20, 24, 30}) {
               const nlohmann::json* n = r.dump.node("UICanvas/Recipe/Sum" + std::to_string(sum));
               ASSERT_NE(n, nullptr);
               EXPECT_EQ(!n->value("hidden", false), sum == 24) << sum;
             }
             EXPECT_FALSE(r.dump.node("UICanvas/Bowl/P2")->value("hidden", false));
           }},
          // Timing shots: the button shoots the counted range, a press beside it the free
          // gallery (the button's press is the button's). A press outside the window misses (one
          // marker of the counted range goes) and the loop resumes where it was; the presses when
          // the targets are in the ring hit both.
          {"StoryShotsHitAfterAMiss",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryShootFixture"})
               .withScript("wait 0.3\ntap @UICanvas/ShootBtn\ntap 270 480\nwait 1.1\n"
                           "tap @UICanvas/ShootBtn\ntap 270 480\nwait 0.8\n")
               .withFrames(160),
           [](const PlayResult& r) {
             // The intro's one-off animation ended its element by itself.
             for (const char* game : {"Intro", "Gallery", "Range"}) {
               ASSERT_NE(r.dump.node(game), nullptr) << game;
               EXPECT_EQ(r.dump.node(game)->value("puzzleState", ""), "End") << game;
             }
             EXPECT_FALSE(r.dump.shown("Range/Shots/Shot1")) << "the miss took a shot";
             EXPECT_TRUE(r.dump.shown("Range/Shots/Shot2"));
           }},
          // The focus ring narrows onto the lock, lets its hint pop up, widens and fades, and ends;
          // a tap on the lock then pops the hint again.
          {"StoryFocusThenTapPopsTheHint",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryFocusFixture"})
               .withScript("wait 5\ntap @Clue\nwait 0.8\n")
               .withFrames(350),
           [](const PlayResult& r) {
             ASSERT_NE(r.dump.node("Focus"), nullptr);
             EXPECT_EQ(r.dump.node("Focus")->value("puzzleState", ""), "End");
             EXPECT_EQ((*r.dump.node("FocusRing"))["color"][3], 0.0) << "the ring has faded";
             EXPECT_EQ((*r.dump.node("UICanvas/Bubble"))["color"][3], 1.0) << "the hint pops";
           }},
          // Items used through the scene's buttons: the door takes its item, the key dragged onto
          // the
          // lock unlocks it, the gate hides a wrong rock and takes the gem, and the board collects
          // both shells and lights their markers; the level element started itself.
          {"StoryItemsUsedAndCollected",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryUseFixture"})
               .withScript(
                   "wait 0.3\ntap @UICanvas/UseBtn\nwait 0.1\ndrag 120 380 370 380 0.4\n"
                   "wait 0.1\ntap @UICanvas/CombineBtn\nwait 0.1\ndrag 120 680 370 580 0.4\n"
                   "wait 0.1\ntap @UICanvas/GateBtn\nwait 0.1\ndrag 120 580 370 580 0.4\n"
                   "wait 0.1\ntap @UICanvas/GateBtn\nwait 0.1\ndrag 120 780 340 805 0.4\n"
                   "wait 0.1\ndrag 220 880 400 805 0.4\nwait 0.1\ntap @UICanvas/CheckBtn\n"
                   "wait 0.2\n")
               .withFrames(300),
           [](const PlayResult& r) {
             for (const char* done : {"Door", "Lock", "Gate", "Board"}) {
               ASSERT_NE(r.dump.node(done), nullptr) << done;
               EXPECT_EQ(r.dump.node(done)->value("puzzleState", ""), "End") << done;
             }
             EXPECT_EQ(r.dump.node("Level")->value("puzzleState", ""), "Start");
             EXPECT_FALSE(r.dump.shown("Rock")) << "the wrong object is hidden";
             EXPECT_TRUE(r.dump.shown("Gem"));
             for (const char* mark : {"UICanvas/M1/On", "UICanvas/M2/On"})
               EXPECT_FALSE(r.dump.node(mark)->value("hidden", false)) << mark;
           }},
          // Cover the area: a stroke over the window that touches the forbidden cross does not
          // count; a second stroke over the window alone cleans it.
          {"StoryAreaCountsOnlyAStrokeClearOfTheCross",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryAreaFixture"})
               .withScript("wait 0.3\npress 200 320\nmove 340 320 0.2\nmove 200 360 0.2\n"
                           "move 340 400 0.2\nmove 270 500 0.2\nrelease\nwait 0.1\n"
                           "tap @UICanvas/CheckBtn\nwait 0.1\ndump {run}/touched.jsonl\n"
                           "press 200 320\nmove 340 320 0.2\nmove 200 360 0.2\n"
                           "move 340 400 0.2\nmove 200 440 0.2\nrelease\nwait 0.1\n"
                           "tap @UICanvas/CheckBtn\nwait 0.2\n")
               .withFrames(150),
           [](const PlayResult& r) {
             auto alpha = [](const bbtest::SceneDump& d, const char* path) {
               const nlohmann::json* n = d.node(path);
               return n ? (*n)["color"][3].get<double>() : -1.0;
             };
             auto touched = r.scriptDump("touched.jsonl");
             EXPECT_EQ(alpha(touched, "Window"), 1) << "still dirty";
             EXPECT_EQ(alpha(touched, "Window/Clean"), 0);
             EXPECT_EQ(alpha(r.dump, "Window"), 0);
             EXPECT_EQ(alpha(r.dump, "Window/Clean"), 1) << "clean";
           }},
          // Connect the pairs: 0-0, 1-2, 2-1 joins every picture wrongly (OnWrong); re-joining 1-1
          // replaces two lines, and 2-2 then wins.
          {"StoryPairsWinAfterAWrongJudgement",
           PlayRun()
               .withArgs({"--scene", "Scenes/StoryPairsFixture"})
               .withScript("wait 0.3\ntap @UICanvas/A0\ntap @UICanvas/B0\ntap @UICanvas/A1\n"
                           "tap @UICanvas/B2\ntap @UICanvas/A2\ntap @UICanvas/B1\nwait 0.3\n"
                           "tap @UICanvas/A1\ntap @UICanvas/B1\ntap @UICanvas/A2\n"
                           "tap @UICanvas/B2\nwait 0.3\n")
               .withFrames(150),
           [](const PlayResult& r) {
             const nlohmann::json* game = r.dump.node("Lines");
             ASSERT_NE(game, nullptr);
             EXPECT_EQ(game->value("puzzleState", ""), "End");
             EXPECT_EQ(game->value("puzzleLast", ""), "OnWrong") << "the first judgement was wrong";
           }},
      };
  return cases;
}

class Playthrough : public testing::TestWithParam<PlayCase> {};

TEST_P(Playthrough, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, Playthrough, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace
