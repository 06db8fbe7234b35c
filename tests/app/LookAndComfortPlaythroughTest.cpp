// What players of makeup games ask for beyond the gallery, played as a player meets it on the main
// scene: separate loudness for music and sounds, undo of the last stroke, keeping and sharing a
// finished look, the look before and after, and targets a finger can hit. Each row is one run of
// the release game, judged by what is on screen at exit and what is kept on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/common/SaveKeys.h"
#include "support/Playthrough.h"

// Named, so that its helpers never meet those of the other playthrough files in a unity batch.
namespace look_and_comfort {
namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

using ComfortCase = bbtest::PlayCase;

std::function<void(const fs::path&)> WithPrefs(nlohmann::json prefs) {
  prefs["UserChooseAgree"] = 1;
  return [prefs](const fs::path& dir) { std::ofstream(dir / "prefs.json") << prefs.dump(); };
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

// From the home screen of an earlier player into the first level.
std::string StartThen(std::initializer_list<std::string> lines) {
  return "wait 0.5\ntap @UICanvas/HomePage/StartBtn\nwait 2\n" + Lines(lines);
}

double Number(const nlohmann::json* node, const char* key) {
  return node && node->contains(key) && (*node)[key].is_number() ? (*node)[key].get<double>() : -1;
}

// The mixer's level (0..128) of the one voice a source plays; -1 when it plays none or several.
int MixerLevel(const bbtest::SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  if (!n || !n->contains("mixer") || (*n)["mixer"].size() != 1) return -1;
  return (*n)["mixer"][0].get<int>();
}

double Pref(const PlayResult& r, const char* key) {
  nlohmann::json v = r.pref(key);
  return v.is_number() ? v.get<double>() : -1;
}

// ---- volumes ----

// The settings sliders lie at window x 90..450 (540 x 960): the effects slider on y 338, the music
// slider on y 482. The effects slider is dragged from 80% down to 30%, the music one tapped at 60%.
const char* const kSetVolumes =
    "tap @UICanvas/SettingsBtn\nwait 0.6\n"
    "press 378 338\nmove 198 338 0.3\nrelease\nwait 0.2\n"
    "tap 306 482\nwait 0.3\n";

// ---- undo ----

// The first level from its foam step (the tweezers done before): the foam brush waits at the
// right, and one short stroke from it across the chin covers part of the stubble.
const char* const kTweezersStep =
    "wait 2\npress 385 700\nmove 286 584 0.6\nwait 0.3\nmove 286 650 0.2\nwait 1.2\nrelease\n"
    "wait 0.3\npress 300 600\nmove 254 560 0.5\nwait 0.2\nmove 254 630 0.2\nwait 1.2\n"
    "release\nwait 1.5\ntap @UICanvas/NextToolBtn\nwait 2.5\n";
const char* const kShortFoamStroke =
    "press 471 652\nmove 220 450 0.3\nmove 300 450 0.2\nrelease\nwait 0.3\n";
const char* const kLongFoamStroke =
    "press 300 450\nmove 160 440 0.2\nmove 390 440 0.25\nmove 150 452 0.25\nmove 390 464 0.25\n"
    "move 150 476 0.25\nmove 390 488 0.25\nmove 150 500 0.25\nmove 390 512 0.25\n"
    "move 150 524 0.25\nmove 390 536 0.25\nrelease\nwait 0.3\n";
const char* const kUndoBtn = "UICanvas/Undo/Button";

// The share of pixels in a window rectangle that differ between two screenshots.
double Changed(const fs::path& a, const fs::path& b, int x0, int y0, int x1, int y1) {
  eng::Image ia = eng::Image::LoadFile(a.string()), ib = eng::Image::LoadFile(b.string());
  if (ia.empty() || ib.empty()) return -1;
  int changed = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      eng::Pixel p = ia.At(x, y), q = ib.At(x, y);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    }
  return static_cast<double>(changed) / all;
}

// The undo button as the player sees it: shown, and pressable (full colour) or dimmed.
enum class Undo { Hidden, Dimmed, Ready };
Undo UndoState(const bbtest::SceneDump& d) {
  if (!d.shown(kUndoBtn)) return Undo::Hidden;
  return Number(d.node(kUndoBtn), "alpha") == 1 ? Undo::Ready : Undo::Dimmed;
}

// ---- keeping and sharing a look ----

// A look of the first character in the gallery: a picture of distinct pixels (a gradient), so a
// kept copy can be told to be this look.
const std::string kLook = keys::GalleryName(0, "juese_01");
eng::Image LookPicture() {
  eng::Image look(512, 421);
  for (int y = 0; y < look.height(); ++y)
    for (int x = 0; x < look.width(); ++x)
      look.Set(x, y, eng::Pixel{uint8_t(x / 2), uint8_t(y / 2), uint8_t((x + y) % 256), 255});
  return look;
}
void SeedLook(const fs::path& dataDir) {
  fs::create_directories(dataDir / "gallery");
  ASSERT_TRUE(LookPicture().SavePng((dataDir / "gallery" / (kLook + ".png")).string()));
  WithPrefs({{keys::Likes(kLook), 120}})(dataDir);
}

// From the home screen into the gallery's viewer of the one look, then the given steps.
std::string InTheViewer(std::initializer_list<std::string> then) {
  return Lines({"wait 0.5", "tap @UICanvas/HomePage/GalleryBtn", "wait 1",
                "tap @UICanvas/GalleryUI/Grid/Content/Row/Cell/MainIcon/CellImage", "wait 0.6"}) +
         Lines(then);
}
const char* const kSave = "tap @UICanvas/GalleryUI/Viewer/Panel/SaveBtn\nwait 0.3";
const char* const kShare = "tap @UICanvas/GalleryUI/Viewer/Panel/ShareBtn\nwait 0.3";
const char* const kStatus = "UICanvas/GalleryUI/Viewer/Panel/Status";

bool SameAsTheLook(const fs::path& png) {
  eng::Image kept = eng::Image::LoadFile(png.string());
  return !kept.empty() && kept.width() == 512 && kept.height() == 421 &&
         kept.pixels() == LookPicture().pixels();
}

// The gallery as it was seeded: the one look, byte for byte the picture written.
void ExpectGalleryUnchanged(const PlayResult& r) {
  ASSERT_EQ(r.gallery.size(), 1u);
  EXPECT_EQ(r.gallery[0].filename(), kLook + ".png");
  EXPECT_TRUE(SameAsTheLook(r.gallery[0]));
  EXPECT_EQ(r.pref(keys::Likes(kLook)), 120);
  EXPECT_TRUE(r.before.empty());
}

std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); ++it)
    out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// How many times the game asked whether it may keep pictures.
size_t PhotoPermissionChecks(const PlayResult& r) {
  size_t n = 0;
  for (const nlohmann::json& c : r.bridgeCalls("checkPermission"))
    n += c["args"].dump().find("WRITE_EXTERNAL_STORAGE") != std::string::npos;
  return n;
}

// ---- before and after ----

const char* const kCompare = "UICanvas/GalleryUI/Viewer/Panel/Compare";
const char* const kBefore = "UICanvas/GalleryUI/Viewer/Panel/Before";
const char* const kLookImage = "UICanvas/GalleryUI/Viewer/Panel/RawImage";
// The compare slider lies at window x 120..420 on y 650; these drag it to either end.
const char* const kCompareToAfter = "drag 270 650 40 650 0.3\nwait 0.2";
const char* const kCompareToBefore = "drag 270 650 500 650 0.3\nwait 0.2";

// A look of one colour with a before picture of another, so the viewer's halves can be told.
const eng::Pixel kAfterColour{120, 220, 190, 255}, kBeforeColour{200, 90, 60, 255};
void SeedLookWithBefore(const fs::path& dataDir) {
  fs::create_directories(dataDir / "gallery");
  const fs::path dir = dataDir / "gallery";
  ASSERT_TRUE(eng::Image(512, 421, kAfterColour).SavePng((dir / (kLook + ".png")).string()));
  ASSERT_TRUE(
      eng::Image(512, 421, kBeforeColour).SavePng((dir / (kLook + ".before.png")).string()));
  WithPrefs({{keys::Likes(kLook), 120}})(dataDir);
}

// The data folder a player leaves after the first character played through by the autoplay: her
// look in the gallery with the face photographed as her first level started.
void SeedPlayedCharacter(const fs::path& dataDir) {
  PlayResult played = bbtest::Play(PlayRun().withAutoplay("makeup:6").withFrames(30000));
  ASSERT_EQ(played.exitCode, 0) << played.log;
  fs::copy(played.dataDir, dataDir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The colour the screenshot shows at a window point.
eng::Pixel At(const fs::path& png, int x, int y) {
  return eng::Image::LoadFile(png.string()).At(x, y);
}
bool Near(eng::Pixel p, eng::Pixel q) {
  return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 30;
}
double Width(const bbtest::SceneDump& d, const std::string& path) {
  std::vector<float> r = d.rect(path);
  return r.size() == 4 ? r[2] : -1;
}

std::vector<ComfortCase> Cases() {
  std::vector<ComfortCase> cases = {
      // Both levels are kept and the music playing under the panel is heard at its new level at
      // once; the switches keep their own keys and stay on.
      {"VolumesSavedAndHeardAtOnce",
       PlayRun().withScript(StartThen({kSetVolumes})).withFrames(330).withPrepare(WithPrefs({})),
       [](const PlayResult& r) {
         EXPECT_NEAR(Pref(r, keys::kSoundVolume), 0.3, 0.01);
         EXPECT_NEAR(Pref(r, keys::kMusicVolume), 0.6, 0.01);
         EXPECT_TRUE(r.pref(keys::kSoundOn).is_null());
         EXPECT_TRUE(r.pref(keys::kMusicOn).is_null());
         EXPECT_NEAR(Number(r.dump.node("UICanvas/Settings/Panel/SoundVolume"), "value"), 0.3,
                     0.01);
         EXPECT_NEAR(Number(r.dump.node("Music"), "volume"), 0.6, 0.01);
         EXPECT_EQ(MixerLevel(r.dump, "Music"), 77) << "0.6 of the mixer's 128";
         EXPECT_NEAR(Number(r.dump.node("Managers"), "volume"), 0.3, 0.01) << "makeup effects";
       }},
      // Stored levels apply at start to both modes: the story level's music plays at the music
      // level, its effects at the effects level; the music switch still silences the makeup music.
      // (The second level's first tool keeps the tab bar in view.)
      // The story tab is tapped between the makeup steps (a tool at work takes the bar down).
      {"StoredVolumesApplyToTheStoryToo",
       PlayRun()
           .withScript(StartThen({"wait 2\npress 385 700\nmove 286 584 0.6\nwait 0.3\n"
                                  "move 286 650 0.2\nwait 1.2\nrelease\nwait 0.3\n"
                                  "press 300 600\nmove 254 560 0.5\nwait 0.2\n"
                                  "move 254 630 0.2\nwait 1.2\nrelease\nwait 1.5",
                                  "dump {run}/makeup.jsonl", "tap @UICanvas/BottomBar/TabStory",
                                  "wait 0.6", "tap @UICanvas/Story/Letter", "wait 0.1",
                                  "tap @UICanvas/Story/MenuStory/Icon1", "wait 1.6"}))
           .withFrames(840)
           .withPrepare(WithPrefs({{"UnlockStory", 1},
                                   {keys::kMakeupProgress, "0,0"},
                                   {keys::kSoundVolume, 0.25},
                                   {keys::kMusicVolume, 0.5},
                                   {keys::kMusicOn, 0}})),
       [](const PlayResult& r) {
         bbtest::SceneDump makeup = r.scriptDump("makeup.jsonl");
         EXPECT_EQ(Number(makeup.node("Music"), "volume"), 0) << "the music switch is off";
         EXPECT_NEAR(Number(makeup.node("Managers"), "volume"), 0.25, 0.01);
         EXPECT_EQ(MixerLevel(r.dump, "UICanvas/Story/Music"), 64) << "0.5 of 128";
         EXPECT_NEAR(Number(r.dump.node("UICanvas/Story/Sound"), "volume"), 0.25, 0.01);
       }},
      // ---- undo ----
      // One stroke taken back: the stubble under the chin shows as before it (compared on screen
      // beside the tool), the title counter is back at 0, and the button dims; a second press
      // takes nothing more back. The next stroke paints again and finishes the step, and a
      // finished step offers no undo.
      {"UndoTakesBackTheLastStrokeOnly",
       PlayRun()
           .withScript(StartThen(
               {kTweezersStep, "screenshot {run}/before.png", "dump {run}/ready.jsonl",
                kShortFoamStroke, "screenshot {run}/stroke.png", "dump {run}/stroke.jsonl",
                "tap @UICanvas/Undo/Button", "wait 0.3", "screenshot {run}/undone.png",
                "dump {run}/undone.jsonl", "tap @UICanvas/Undo/Button", "wait 0.3",
                "screenshot {run}/again.png", "dump {run}/again.jsonl", kLongFoamStroke, "wait 1"}))
           .withFrames(1250)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
       [](const PlayResult& r) {
         const std::string counter = "UICanvas/TitleBar/PaoMo/StepText";
         bbtest::SceneDump ready = r.scriptDump("ready.jsonl"),
                           stroke = r.scriptDump("stroke.jsonl"),
                           undone = r.scriptDump("undone.jsonl"),
                           again = r.scriptDump("again.jsonl");
         EXPECT_EQ(UndoState(ready), Undo::Dimmed) << "at work, nothing to take back yet";
         EXPECT_EQ(ready.text(counter), "0/10");
         EXPECT_EQ(UndoState(stroke), Undo::Ready);
         EXPECT_NE(stroke.text(counter), "0/10");
         EXPECT_EQ(undone.text(counter), "0/10");
         EXPECT_EQ(UndoState(undone), Undo::Dimmed);
         EXPECT_EQ(again.text(counter), "0/10");
         const fs::path dir = r.folder->path();
         // The chin left of the tool, which rests above it after the stroke.
         EXPECT_GT(Changed(dir / "before.png", dir / "stroke.png", 200, 560, 270, 640), 0.2);
         EXPECT_LT(Changed(dir / "before.png", dir / "undone.png", 200, 560, 270, 640), 0.01);
         EXPECT_LT(Changed(dir / "before.png", dir / "again.png", 200, 560, 270, 640), 0.01);
         EXPECT_EQ(r.dump.text(counter), "10/10");
         EXPECT_EQ(UndoState(r.dump), Undo::Hidden) << "the step is finished";
         EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
       }},
      // The same, as a player meets it: the first character played through, then her look opened
      // in the gallery shows the slider, and its before end shows the face of her first level.
      {"PlayedCharacterComparesWithHerFirstLevel",
       PlayRun()
           .withScript(InTheViewer(
               {"dump {run}/half.jsonl", kCompareToBefore, "screenshot {run}/before.png"}))
           .withFrames(260)
           .withPrepare(SeedPlayedCharacter),
       [](const PlayResult& r) {
         const fs::path gallery = r.dataDir / "gallery";
         ASSERT_TRUE(fs::exists(gallery / (kLook + ".png")));
         ASSERT_TRUE(fs::exists(gallery / (kLook + ".before.png")));
         EXPECT_TRUE(r.scriptDump("half.jsonl").shown(kCompare));
         EXPECT_NEAR(Width(r.dump, kBefore), Width(r.dump, kLookImage), 1);
         // The face before and the look differ on screen where the makeover changed her: the
         // viewer at the before end shows the first, not the second.
         eng::Image before = eng::Image::LoadFile((gallery / (kLook + ".before.png")).string());
         eng::Image look = eng::Image::LoadFile((gallery / (kLook + ".png")).string());
         ASSERT_FALSE(before.empty() || look.empty());
         EXPECT_NE(before.pixels(), look.pixels());
         eng::Image shown =
             eng::Image::LoadFile((fs::path(r.folder->path()) / "before.png").string());
         ASSERT_FALSE(shown.empty());
         // The viewer draws the 512 x 421 picture at 450 x 370 from window (45, 195).
         int closerToBefore = 0, samples = 0;
         for (int y = 40; y < 400; y += 20)
           for (int x = 40; x < 480; x += 20) {
             eng::Pixel s = shown.At(45 + x * 450 / 512, 195 + y * 370 / 421);
             eng::Pixel b = before.At(x, y), a = look.At(x, y);
             auto d = [](eng::Pixel p, eng::Pixel q) {
               return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
             };
             if (d(b, a) < 60) continue;  // the same in both
             ++samples;
             closerToBefore += d(s, b) < d(s, a);
           }
         ASSERT_GT(samples, 10);
         EXPECT_GT(closerToBefore, samples * 9 / 10);
       }},
      // ---- keeping and sharing a look ----
      // Each Save keeps the look as a new PNG in the pictures folder, named after the character
      // and the day, never over the one before; the permission is asked at each Save and only
      // then; the status line says so; the gallery stays as it was.
      {"SaveKeepsTheLookAsANewPictureEachTime",
       PlayRun()
           .withScript(InTheViewer({"dump {run}/viewer.jsonl", kSave, kSave}))
           .withFrames(260)
           .withArgs({"--pictures-dir", "{run}/Pictures"})
           .withPrepare(SeedLook),
       [](const PlayResult& r) {
         std::vector<fs::path> kept = Files(fs::path(r.folder->path()) / "Pictures");
         ASSERT_EQ(kept.size(), 2u);
         const std::regex name(R"(Blushbox-juese_01-\d{4}-\d{2}-\d{2}(-2)?\.png)");
         for (const fs::path& f : kept) {
           EXPECT_TRUE(std::regex_match(f.filename().string(), name)) << f;
           EXPECT_TRUE(SameAsTheLook(f)) << f;
         }
         EXPECT_NE(kept[0].filename(), kept[1].filename());
         std::vector<nlohmann::json> saves = r.bridgeCalls("savePicture");
         ASSERT_EQ(saves.size(), 2u);
         EXPECT_NE(saves[0]["result"], saves[1]["result"]);
         EXPECT_EQ(PhotoPermissionChecks(r), 2u);
         EXPECT_TRUE(r.bridgeCalls("requestPermission").empty()) << "granted on the desktop";
         EXPECT_EQ(r.dump.text(kStatus), "Saved to your pictures.");
         EXPECT_TRUE(r.dump.shown(kStatus));
         bbtest::SceneDump viewer = r.scriptDump("viewer.jsonl");
         EXPECT_FALSE(viewer.shown(kStatus)) << "no status before a save";
         EXPECT_TRUE(viewer.shown(kLookImage));
         EXPECT_FALSE(viewer.shown(kCompare)) << "a look kept without a before picture";
         EXPECT_FALSE(viewer.shown(kBefore));
         ExpectGalleryUnchanged(r);
       }},
      // A pictures folder that cannot be made (a file stands where its parent should be): the
      // failure is said, in Chinese too, and nothing is kept anywhere.
      {"SaveToAnUnwritableFolderSaysSo",
       PlayRun()
           .withScript(InTheViewer({kSave}))
           .withFrames(200)
           .withArgs({"--pictures-dir", "{run}/data/prefs.json/Pictures", "--lang", "zh"})
           .withPrepare(SeedLook),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text(kStatus), "图片保存失败。");
         std::vector<nlohmann::json> saves = r.bridgeCalls("savePicture");
         ASSERT_EQ(saves.size(), 1u);
         EXPECT_EQ(saves[0]["result"], false);
         ExpectGalleryUnchanged(r);
       }},
      // Share hands a copy of the look to the platform; the desktop's bridge records the call
      // (a headless run opens no window) and nothing is kept in the pictures folder.
      {"ShareHandsTheLookToThePlatform",
       PlayRun()
           .withScript(InTheViewer({kShare}))
           .withFrames(200)
           .withArgs({"--pictures-dir", "{run}/Pictures"})
           .withPrepare(SeedLook),
       [](const PlayResult& r) {
         std::vector<nlohmann::json> shares = r.bridgeCalls("sharePicture");
         ASSERT_EQ(shares.size(), 1u);
         EXPECT_EQ(shares[0]["result"], true);
         fs::path handed = shares[0]["args"][0].get<std::string>();
         EXPECT_TRUE(SameAsTheLook(handed)) << handed;
         EXPECT_EQ(handed.parent_path().parent_path(), r.dataDir) << "a copy of the game's own";
         EXPECT_FALSE(r.dump.shown(kStatus));
         EXPECT_FALSE(fs::exists(fs::path(r.folder->path()) / "Pictures"));
         EXPECT_EQ(PhotoPermissionChecks(r), 0u) << "sharing needs no permission";
         ExpectGalleryUnchanged(r);
       }},
      // ---- before and after ----
      // The face is photographed as the first level starts, before any tool: kept beside the
      // look-to-be in the gallery, framed as the look will be, and never listed as a look.
      {"BeforePictureTakenAsTheFirstLevelStarts",
       PlayRun()
           .withScript("wait 0.5\ntap @UICanvas/Consent/Panel/AgreeBtn\nwait 0.5\n"
                       "tap @UICanvas/HomePage/StartBtn\nwait 1\n")
           .withFrames(150),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.gallery.empty()) << "no look yet";
         ASSERT_EQ(r.before.size(), 1u);
         EXPECT_EQ(r.before[0].filename(), kLook + ".before.png");
         eng::Image before = eng::Image::LoadFile(r.before[0].string());
         EXPECT_EQ(before.width(), 512);
         EXPECT_EQ(before.height(), 421);
       }},
      // The viewer shows the look against its before picture, split half way; the slider's ends
      // show the whole look and the whole face before.
      {"ViewerComparesTheLookWithTheFaceBefore",
       PlayRun()
           .withScript(InTheViewer({"dump {run}/half.jsonl", kCompareToAfter,
                                    "screenshot {run}/after.png", "dump {run}/after.jsonl",
                                    kCompareToBefore, "screenshot {run}/before.png"}))
           .withFrames(260)
           .withPrepare(SeedLookWithBefore),
       [](const PlayResult& r) {
         bbtest::SceneDump half = r.scriptDump("half.jsonl"), after = r.scriptDump("after.jsonl");
         EXPECT_TRUE(half.shown(kCompare));
         EXPECT_NEAR(Number(half.node(kCompare), "value"), 0.5, 0.01);
         const double full = Width(half, kLookImage);
         EXPECT_NEAR(Width(half, kBefore), full / 2, 1);
         EXPECT_EQ(Number(after.node(kCompare), "value"), 0);
         EXPECT_NEAR(Number(r.dump.node(kCompare), "value"), 1, 0.001);
         EXPECT_NEAR(Width(r.dump, kBefore), full, 1);
         const fs::path dir = r.folder->path();
         // The picture's left and right parts, inside its frame.
         for (int x : {120, 420}) {
           EXPECT_TRUE(Near(At(dir / "after.png", x, 380), kAfterColour)) << x;
           EXPECT_TRUE(Near(At(dir / "before.png", x, 380), kBeforeColour)) << x;
         }
       }},
  };
  return cases;
}

class LookAndComfort : public testing::TestWithParam<ComfortCase> {};

TEST_P(LookAndComfort, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, LookAndComfort, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace
}  // namespace look_and_comfort
