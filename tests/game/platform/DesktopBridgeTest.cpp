/*
 * Runs the desktop platform bridge and the game classes in front of it against temporary folders,
 * with browser and file manager replaced by callbacks that only note what they were asked to open.
 * In the fixture tests a bridge is installed globally, calls go through the static facades or an
 * ads component, and the outcome is read back from the bridge's log, from the noted addresses and
 * folders, or from files on disk. The tests without the fixture cover file naming, the lookup of
 * the pictures folder through environment variables, and the ads manager's callback texts and
 * events, which need no bridge.
 */
#include "game/platform/DesktopBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <functional>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/scene/World.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/CommonUtils.h"
#include "support/TempDir.h"

namespace {

using eng::Json;

class Bridge : public ::testing::Test {
 protected:
  // May be called again within a test: it builds a new bridge over the same folder and makes it
  // the installed one, so a mode can change while nodes and components stay as they are.
  void Install(std::string ads = "available", std::string channel = "taptap") {
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{channel, "1.2.3", ads, dir.path()});
    // Reports success for whatever it is given, so when OpenURL answers false in a test with this
    // opener in place, the refusal came before the opener.
    bridge->openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    bb::PlatformBridge::Install(bridge);
  }
  void SetUp() override { Install(); }
  // The opener captures this, so the bridge must not stay installed globally once the fixture is
  // gone.
  void TearDown() override { bb::PlatformBridge::Install(nullptr); }

  // Reads the whole log afresh at each call, one JSON document per line. A log that does not exist
  // reads as empty text and gives no lines, so "nothing recorded" and "no file yet" look the same
  // here.
  std::vector<Json> Lines() {
    std::vector<Json> lines;
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);)
      lines.push_back(Json::parse(line));
    return lines;
  }

  // Declared before the bridge, so it is destroyed after it and the folder outlives the object
  // that writes there.
  bbtest::TempDir dir;
  // Shared with the global installation; this second reference keeps logPath() usable after a test
  // uninstalls the bridge.
  std::shared_ptr<bb::DesktopBridge> bridge;
  std::vector<std::string> opened;
  eng::World world;
};

TEST_F(Bridge, RecordsEveryFacadeCall) {
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  // The whole record is compared, so expected carries "result" only for calls that answer
  // something; a stray or missing key fails the case.
  struct Case {
    std::function<void()> call;
    Json expected;  // object, method, args[, result]
  } cases[] = {
      {[&] { ads->ShowBanner(true); },
       {{"object", "ads"}, {"method", "showBanner"}, {"args", {true}}}},
      {[&] { ads->HideBanner(); },
       {{"object", "ads"}, {"method", "hideBanner"}, {"args", Json::array()}}},
      {[&] { bb::AdsRoot::ShowInterstitial(); },
       {{"object", "ads"}, {"method", "showInterstitial"}, {"args", {"MainGame"}}}},
      {[&] { bb::AdsRoot::ShowRewardVideo(); },
       {{"object", "ads"}, {"method", "showRewardVideo"}, {"args", {"MainGame"}}}},
      {[] { bb::CommonUtils::Vibrator(50); },
       {{"object", "utils"}, {"method", "vibrator"}, {"args", {50}}}},
      {[] { bb::CommonUtils::RequestAndroidPermission("android.permission.READ_PHONE_STATE"); },
       {{"object", "utils"},
        {"method", "requestPermission"},
        {"args", {"android.permission.READ_PHONE_STATE"}}}},
      {[] {
         bb::Analytics::SetThinkTrackEvent("enter", {{"role", "r1"}, {"index", 1}});
       },
       {{"object", "analytics"},
        {"method", "logThinkingDataEvent"},
        {"args", {"enter", {{"index", 1}, {"role", "r1"}}}}}},
      {[] { bb::Analytics::SetThinkTrackEvent("ad_show"); },
       {{"object", "analytics"},
        {"method", "logThinkingDataEvent"},
        {"args", {"ad_show", Json::object()}}}},
      {[] {
         bb::Analytics::SetThinkUser({{"app_version", "1.2.3"}});
       },
       {{"object", "analytics"},
        {"method", "setThinkingDataUserProperty"},
        {"args", {{{"app_version", "1.2.3"}}}}}},
      {[] {
         bb::Analytics::SetThinkUserOnce({{"in_date", "2026-12-22 10:00:00"}});
       },
       {{"object", "analytics"},
        {"method", "setThinkingDataUserOnce"},
        {"args", {{{"in_date", "2026-12-22 10:00:00"}}}}}},
      {[] {
         bb::Analytics::SetThinkUserAdd({{"n", 2}});
       },
       {{"object", "analytics"}, {"method", "setThinkingDataUserAdd"}, {"args", {{{"n", 2}}}}}},
      {[] { bb::Analytics::LogAdjustEvent("abc123"); },
       {{"object", "analytics"}, {"method", "logAdjustEvent"}, {"args", {"abc123"}}}},
      {[] { bb::Analytics::InitThinkingData("0123abcd"); },
       {{"object", "analytics"}, {"method", "initThinkingData"}, {"args", {"0123abcd"}}}},
      {[] { bb::EventTracker::InitEventTracker("blush", "0123abcd", "https://t.example"); },
       {{"object", "analytics"},
        {"method", "initEventTracker"},
        {"args", {"blush", "0123abcd", "https://t.example"}}}},
      // Answers are recorded with the call.
      {[] { EXPECT_EQ(bb::CommonUtils::GetChannelName("CHANNEL_NAME"), "taptap"); },
       {{"object", "utils"},
        {"method", "getChannelName"},
        {"args", {"CHANNEL_NAME"}},
        {"result", "taptap"}}},
      {[] { EXPECT_EQ(bb::CommonUtils::GetChannelName("OTHER"), ""); },
       {{"object", "utils"}, {"method", "getChannelName"}, {"args", {"OTHER"}}, {"result", ""}}},
      {[] { EXPECT_EQ(bb::AdsRoot::GetAppVersion(), "1.2.3"); },
       {{"object", "utils"},
        {"method", "getVerName"},
        {"args", Json::array()},
        {"result", "1.2.3"}}},
      {[] { EXPECT_TRUE(bb::CommonUtils::CheckAndroidPermission("p")); },
       {{"object", "utils"}, {"method", "checkPermission"}, {"args", {"p"}}, {"result", true}}},
      {[&] { EXPECT_TRUE(ads->IsAvailableInterstitial()); },
       {{"object", "ads"},
        {"method", "hasInterstitial"},
        {"args", Json::array()},
        {"result", true}}},
      {[] { EXPECT_TRUE(bb::CommonUtils::OpenURL("https://store.example/a?b=c")); },
       {{"object", "utils"},
        {"method", "openURL"},
        {"args", {"https://store.example/a?b=c"}},
        {"result", true}}},
  };
  for (auto& c : cases) {
    // The log grows through the whole table, so each case is measured against the count just
    // before it: one call must add exactly one line.
    size_t before = Lines().size();
    c.call();
    auto lines = Lines();
    // Has to be an ASSERT: were nothing recorded in the first case, lines.back() below would be
    // called on an empty vector.
    ASSERT_EQ(lines.size(), before + 1) << c.expected.dump();
    EXPECT_EQ(lines.back(), c.expected);
  }
  // One case in the table opens an address, so a single entry also shows that no other call
  // reached the opener.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/a?b=c"});
}

// The log lives in the data folder: a link planted under its name is not followed.
TEST_F(Bridge, NeverAppendsThroughAPlantedLink) {
  bbtest::TempDir outside;
  outside.Write("victim.txt", "keep me");
  // Must come before the first recorded call: create_symlink throws if the name is already taken,
  // so the log may not exist yet.
  std::filesystem::create_symlink(outside / "victim.txt", bridge->logPath());
  bb::Analytics::SetThinkTrackEvent("enter");
  EXPECT_EQ(eng::files::ReadText(outside / "victim.txt"), "keep me");
}

TEST_F(Bridge, DropsEmptyNamesAndMasksSecrets) {
  bb::Analytics::SetThinkTrackEvent("");
  bb::Analytics::LogAdjustEvent("");
  // Checked before the next call, so the one line counted below can only come from
  // LogTaskEventWithPage.
  EXPECT_TRUE(Lines().empty());
  bb::EventTracker::LogTaskEventWithPage("adjust", "content", "adjuststart", true,
                                         {{"tech", "1"}, {"appSecret", "12345"}});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Index 4 is the fifth argument, the property map. Only the value of appSecret is replaced; its
  // key and the neighbouring tech entry stay.
  EXPECT_EQ(lines[0]["args"][4], (Json{{"tech", "1"}, {"appSecret", "***"}}));
  // Searches the raw text rather than the parsed field, so the value may not turn up elsewhere in
  // the record either. The assertion on one line above guarantees that there is a file to read.
  EXPECT_EQ(eng::files::ReadText(bridge->logPath())->find("12345"), std::string::npos);
}

TEST_F(Bridge, AdAvailabilityFollowsTheAdsOption) {
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  for (auto [mode, available] : {std::pair{"available", true}, {"none", false}, {"fail", false}}) {
    // The ads component was made before this bridge, so the facades have to ask whichever bridge
    // is installed at the time of the call, not one remembered earlier.
    Install(mode);
    EXPECT_EQ(ads->IsAvailableInterstitial(), available) << mode;
    EXPECT_EQ(bb::AdsRoot::IsAvailableRewardVideo(), available) << mode;
  }
}

TEST_F(Bridge, OnlyWebAddressesReachTheBrowser) {
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"http://a.example/", true},
      {"HTTPS://a.example/x", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"", false},
      {"http://a.example/ --flag", false},
      {"http://a.example/\n", false},
      {" http://a.example/", false},
  };
  for (auto& c : cases) {
    // Emptied for each address and again before the direct call, so each size check counts one
    // attempt alone: 1 when it opens, 0 when it is refused.
    opened.clear();
    EXPECT_EQ(bb::CommonUtils::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    // The bridge checks again, whoever calls it.
    opened.clear();
    bridge->Call("utils", "openURL", Json::array({c.url}));
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST_F(Bridge, WithoutABridgeFacadesDoNothing) {
  // Only the global installation is cleared. The fixture's bridge object lives on, which lets the
  // end of the test ask for its log path and show that no log was ever created.
  bb::PlatformBridge::Install(nullptr);
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  // Without a bridge, text answers come back empty and yes-or-no answers false, so callers need no
  // check of their own.
  EXPECT_EQ(bb::CommonUtils::GetChannelName("CHANNEL_NAME"), "");
  EXPECT_EQ(bb::CommonUtils::GetVerName(), "");
  EXPECT_FALSE(bb::CommonUtils::CheckAndroidPermission("p"));
  EXPECT_FALSE(ads->IsAvailableInterstitial());
  EXPECT_FALSE(bb::CommonUtils::OpenURL("https://a.example/"));
  bb::Analytics::SetThinkTrackEvent("enter");
  ads->ShowBanner(false);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(eng::files::Exists(bridge->logPath()));
}

// ---- pictures kept for the player -----------------------------------------------------------

// A PNG the game hands over, written where the game keeps its copies.
std::string HandedOver(const bbtest::TempDir& dir, const std::string& name = "look.png") {
  // The eight-byte PNG signature followed by plain text: enough to be taken as a picture, so the
  // check rests on the opening bytes and not on decoding the image.
  dir.Write("share/" + name, std::string("\x89PNG\r\n\x1a\n", 8) + "picture bytes");
  return dir / ("share/" + name);
}

// Each kept picture takes the first free name, past a link planted under one (never followed);
// what is not a PNG, or a folder that cannot be made, keeps nothing and says so.
TEST_F(Bridge, KeptPicturesTakeNewNamesAndNeverFollowALink) {
  bbtest::TempDir pictures, outside;
  // Replaces the fixture's bridge with one that has its own pictures folder, the last option. The
  // data folder stays the same.
  bridge = std::make_shared<bb::DesktopBridge>(
      bb::DesktopBridgeOptions{"", "1.2.3", "available", dir.path(), false, pictures.path()});
  bb::PlatformBridge::Install(bridge);
  outside.Write("victim.png", "keep me");
  // Takes the second name in advance. The first save gets Look.png; the second finds Look.png used
  // and Look-2.png occupied by the link, and so ends at Look-3.png.
  std::filesystem::create_symlink(outside / "victim.png", pictures / "Look-2.png");
  const std::string source = HandedOver(dir);
  EXPECT_EQ(bb::CommonUtils::SavePicture(source, "Look"), pictures / "Look.png");
  EXPECT_EQ(bb::CommonUtils::SavePicture(source, "Look"), pictures / "Look-3.png");
  EXPECT_EQ(eng::files::ReadText(outside / "victim.png"), "keep me");
  EXPECT_EQ(eng::files::ReadText(pictures / "Look-3.png"), eng::files::ReadText(source));

  // Has the right extension but the wrong content, so the refusal below shows that the name alone
  // does not decide.
  dir.Write("share/notes.png", "not a picture");
  EXPECT_EQ(bb::CommonUtils::SavePicture(dir / "share/notes.png", "Look"), "");
  EXPECT_EQ(bb::CommonUtils::SavePicture(dir / "share/missing.png", "Look"), "");
  // The pictures path runs through victim.png, a regular file, so the folder cannot be created.
  // The source is the one that was accepted before, which leaves the folder as the only reason for
  // the empty answer.
  bridge = std::make_shared<bb::DesktopBridge>(bb::DesktopBridgeOptions{
      "", "1.2.3", "available", dir.path(), false, outside / "victim.png/Pictures"});
  bb::PlatformBridge::Install(bridge);
  EXPECT_EQ(bb::CommonUtils::SavePicture(source, "Look"), "");
  // Shows that the failed saves left nothing behind. The names are in byte order, where '-' comes
  // before '.', and the planted link is listed too.
  EXPECT_EQ(eng::files::List(pictures.path()),
            (std::vector<std::string>{"Look-2.png", "Look-3.png", "Look.png"}));
}

// The name a picture is kept under is a plain file name, whatever the game passes.
TEST(DesktopPictures, NamesAreMadePlainFileNames) {
  // In the second case each slash becomes '_', giving ".._.._etc_passwd", and then the leading dot
  // does too, giving "_._.._etc_passwd"; dots further in stay. An empty name gets a fixed
  // fallback, and 100 characters are cut to 64.
  struct Case {
    std::string given, kept;
  } cases[] = {
      {"Blushbox-juese_01-2027-01-04", "Blushbox-juese_01-2027-01-04"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {".hidden", "_hidden"},
      {"a b\nc", "a_b_c"},
      {"", "Blushbox"},
      {std::string(100, 'x'), std::string(64, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bb::DesktopBridge::SafeFileName(c.given), c.kept) << c.given;
}

// The user's pictures folder: the user-dirs file's entry (with $HOME), else ~/Pictures.
TEST(DesktopPictures, TheUsersPicturesFolderComesFromTheUserDirsFile) {
  bbtest::TempDir home;
  const char* oldHome = std::getenv("HOME");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into strings at once, because the setenv calls below may invalidate the pointers getenv
  // returned.
  const std::string savedHome = oldHome ? oldHome : "", savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // No user-dirs file exists yet, so this is the plain fallback.
  EXPECT_EQ(bb::DesktopBridge::UserPicturesDir(), home / "Pictures");
  home.Write(".config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(bb::DesktopBridge::UserPicturesDir(), home / "Bilder");
  // The file under .config still names Bilder, so the next answer shows that XDG_CONFIG_HOME takes
  // precedence when it is set.
  home.Write("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
  ::setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
  EXPECT_EQ(bb::DesktopBridge::UserPicturesDir(), "/srv/photos");
  home.Write("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"relative/../x\"\n");
  // A relative entry leads straight to the fallback: the answer is Pictures, not the Bilder that
  // the unused .config file still offers.
  EXPECT_EQ(bb::DesktopBridge::UserPicturesDir(), home / "Pictures") << "not a plain absolute path";
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  // The environment belongs to the whole test process, so a variable that was unset before is
  // removed again rather than left pointing into the temporary folder.
  if (oldConfig)
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

// Sharing on the desktop opens the folder that holds the picture handed over, once there is one.
TEST_F(Bridge, SharingOpensTheFolderOfThePicture) {
  std::vector<std::string> folders;
  bridge->openFolder = [&](const std::string& f) {
    folders.push_back(f);
    return true;
  };
  // The missing picture must not open a folder either: the list checked below holds just the one
  // entry from the second call.
  EXPECT_FALSE(bb::CommonUtils::SharePicture(dir / "share/missing.png", "Look"));
  EXPECT_TRUE(bb::CommonUtils::SharePicture(HandedOver(dir), "Look"));
  EXPECT_EQ(folders, std::vector<std::string>{dir / "share"});
  EXPECT_EQ(Lines().back()["method"], "sharePicture");
}

TEST(AdsManagerCallback, PlatformTextsFireTheirEvents) {
  eng::World world;
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  std::vector<std::string> fired;
  // The name is captured by value because the parameter is gone once watch returns, while the
  // handlers run later; fired is shared by reference, so all events write to one list in order.
  auto watch = [&](bb::AdEvent& e, std::string name) {
    e.Add([&fired, name] { fired.push_back(name); });
  };
  watch(ads->onAdsInitSucceed, "init");
  watch(ads->onAdsInitFail, "initFail");
  watch(ads->onBannerImpression, "banner");
  watch(ads->onInterstitialClose, "interClose");
  watch(ads->onRewardComplete, "rewardComplete");
  watch(ads->onRewardInterrupt, "rewardInterrupt");
  // The cases run in order on one manager, and initSucceeded is the flag after each text.
  // INIT_SUCCEED sets it, later texts leave it alone, and INIT_FAIL comes last because it clears
  // it.
  struct Case {
    std::string text;
    std::vector<std::string> fired;
    bool initSucceeded;
  } cases[] = {
      {"INIT_SUCCEED", {"init"}, true},
      {"BANNER_IMPRESSION", {"banner"}, true},
      {"INTERSTITIAL_CLOSE", {"interClose"}, true},
      {"REWARD_COMPLETE", {"rewardComplete"}, true},
      {"REWARD_CLOSE", {"rewardInterrupt"}, true},
      {"SOMETHING_ELSE", {}, true},
      {"interstitial_close", {}, true},
      {"INIT_FAIL", {"initFail"}, false},
  };
  for (auto& c : cases) {
    fired.clear();
    // True even for SOMETHING_ELSE and the lower-case text, which fire nothing: the answer does
    // not tell whether the text was recognised. It is false when there is no manager, as the end
    // of the next test shows.
    EXPECT_TRUE(bb::AdsManager::Deliver(c.text));
    EXPECT_EQ(fired, c.fired) << c.text;
    EXPECT_EQ(ads->IsAdsInitSucceed, c.initSucceeded) << c.text;
  }
}

TEST(AdsManagerCallback, AHandlerMayRemoveItselfWhileFiring) {
  bb::AdEvent event;
  int calls = 0, other = 0;
  // Declared before the handler, which captures it by reference; Add's return value fills it in
  // before the first Fire reads it.
  int id = 0;
  id = event.Add([&] {
    ++calls;
    event.Remove(id);
  });
  // Added after the handler that removes itself, so it would be the one skipped if removal
  // disturbed the running loop. Two fires must give it 2 calls, against 1 for the removed handler.
  event.Add([&] { ++other; });
  event.Fire();
  event.Fire();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2);
  EXPECT_EQ(event.size(), 1u);
  EXPECT_FALSE(bb::AdsManager::Deliver("INIT_SUCCEED"));  // no manager in any world
}

}  // namespace
