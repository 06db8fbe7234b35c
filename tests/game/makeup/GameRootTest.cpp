/*
 * Runs the start-up configuration from end to end and then its parts alone. The start-up tests put
 * different values in a local HTTP server, a cache folder and a shipped folder, step the world
 * until GameRoot is configured, and tell from the values which source won. The parsing tests hand
 * documents straight to ParseConfig and ParseLevels, and the last ones exercise the folder and
 * image helpers. Settings, parsed records, the platform bridge and the log sink are shared by the
 * whole process, so the fixture sets them before each test and puts back or clears the sink,
 * bridge and records afterwards.
 */
#include "game/makeup/GameRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/platform/DesktopBridge.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using bb::GameRoot;
using bbtest::TempDir;
using bbtest::TestHttpServer;

const char* kConfigName = "googleconfig.json";
const char* kRosterName = "googlechar_config.json";
// The showInter number marks the source: 2 is the network, 3 the cache, 4 the shipped copy, and 1
// is what remains when no document sets it.
const std::string kNetConfig = R"({"showInter":2,"bannerPos":"top"})";
const std::string kNetRoster = R"({"levels":["net_a","net_b"]})";
const std::string kCacheConfig = R"({"showInter":3})";
const std::string kCacheRoster = R"({"levels":["cache_a"]})";
const std::string kShippedConfig = R"({"showInter":4})";
const std::string kShippedRoster = R"({"levels":["shipped_a"]})";

// Runs start-up against a server, a data folder and a shipped folder of the test's own.
class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GameRoot::ResetRecords();
    auto& s = bb::GameRoot::settings();
    // Settings outlive a test, so they are replaced as a whole; a localConfig flag or an emptied
    // dataDir from an earlier test would otherwise carry over.
    s = bb::StartupSettings{};
    s.dataDir = data.path();
    s.streamingAssets = shipped.path();
    // Kept short so that a request without an answer gives up well within the frame limit of the
    // waiting loops.
    s.connectTimeout = 0.3;
    s.requestTimeout = 0.3;
    // Also the value the channel tests expect in a record that has no store address of its own.
    s.storeUrl = "https://store.example/page";
    eng::files::WriteAtomic(shipped / kConfigName, kShippedConfig);
    eng::files::WriteAtomic(shipped / kRosterName, kShippedRoster);
    bb::PlatformBridge::Install(std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"huawei", "1.0.6", "available", data.path()}));
    // The sink captures this fixture and keeps warnings alone. The text arrives as a view, so it
    // is copied into a string.
    previousSink = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    // The installed sink points at this object, so it has to be replaced before the fixture is
    // destroyed.
    eng::SetLogSink(previousSink);
    bb::PlatformBridge::Install(nullptr);
    GameRoot::ResetRecords();
  }

  void WriteCache(const std::string& config, const std::string& roster) {
    eng::files::EnsureDir(data / "download");
    eng::files::WriteAtomic(data / ("download/" + std::string(kConfigName)), config);
    eng::files::WriteAtomic(data / ("download/" + std::string(kRosterName)), roster);
  }
  // An empty result means that no cached copy could be read, which is how the tests check that
  // nothing was stored.
  std::optional<std::string> Cached(const char* name) {
    return eng::files::ReadText(data / ("download/" + std::string(name)));
  }

  // Steps 1/60 s frames until the controller has been started; the requests finish on their own
  // threads, so each frame also gives them a moment.
  bool Run(const std::string& base, int maxFrames = 3000) {
    // Set before the GameRoot component is added, as the address reaches it through the shared
    // settings and not as an argument.
    bb::GameRoot::settings().configUrl = base;
    world.CreateNode("CanvasController")->AddComponent<bb::CanvasController>();
    root = world.CreateNode("GameRoot")->AddComponent<GameRoot>();
    // The limit turns a start-up that never completes into a failed test instead of a hang. With a
    // sleep of 1 ms per frame it allows at least three seconds.
    for (int i = 0; i < maxFrames && !root->configured(); ++i) {
      world.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Being configured is not enough: the canvas controller must also have received a list of
    // characters.
    return root->configured() && !bb::CanvasController::Instance()->characterList.empty();
  }

  // Members are destroyed in reverse order, so the world goes before the temporary folders its
  // components may use.
  TempDir data, shipped;
  eng::World world;
  GameRoot* root = nullptr;
  std::vector<std::string> warnings;
  eng::LogSink previousSink;
};

TEST_F(StartupRun, NetworkSuccessWritesTheCache) {
  TestHttpServer server;
  server.Route("/googleconfig.json", 200, kNetConfig);
  server.Route("/googlechar_config.json", 200, kNetRoster);
  // Without older files in place, the checks below could not tell a replaced cache from a newly
  // written one.
  WriteCache(kCacheConfig, kCacheRoster);  // replaced by the fresh copies
  ASSERT_TRUE(Run(server.base()));
  EXPECT_EQ(GameRoot::config().showInter, 2);
  EXPECT_EQ(GameRoot::config().bannerPos, "top");
  EXPECT_EQ(GameRoot::charConfig().levels, (std::vector<std::string>{"net_a", "net_b"}));
  // The cache must hold the served text unchanged, not a version written out again from the parsed
  // values.
  EXPECT_EQ(Cached(kConfigName), kNetConfig);
  EXPECT_EQ(Cached(kRosterName), kNetRoster);
  EXPECT_TRUE(warnings.empty());
}

// Falling back to the cache is a normal case, so no warning may be logged.
TEST_F(StartupRun, ServerDownUsesTheCacheSilently) {
  WriteCache(kCacheConfig, kCacheRoster);
  ASSERT_TRUE(Run(TestHttpServer::DeadBase()));
  EXPECT_EQ(GameRoot::config().showInter, 3);
  EXPECT_EQ(GameRoot::charConfig().levels, (std::vector<std::string>{"cache_a"}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StartupRun, FailuresWithoutCacheUseTheShippedCopyAndCacheNothing) {
  enum class Mode { Down, NotFound, Silent, Redirected };
  for (Mode mode : {Mode::Down, Mode::NotFound, Mode::Silent, Mode::Redirected}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The test framework has already called SetUp once. Calling it again without TearDown would
    // save the fixture's own sink as the previous one, and the original sink would be lost. The
    // framework's final TearDown matches the SetUp of the last round.
    TearDown();
    SetUp();
    // The data folder is shared by the four rounds, so a copy cached in one would hide a failure
    // in the next.
    std::filesystem::remove_all(data / "download");
    // Run works on the fixture's single world, so its loop is repeated here for a world that lasts
    // one round.
    eng::World fresh;  // a clean scene per case
    TestHttpServer server;
    std::string base = server.base();
    if (mode == Mode::Down) base = TestHttpServer::DeadBase();
    if (mode == Mode::Silent) server.SetSilent(true);
    if (mode == Mode::Redirected) {
      // A redirect off http must not be followed to a local file.
      std::string to = "Location: file://" + (shipped / kConfigName) + "\r\n";
      // Both routes point at the shipped config, so showInter would be 4 even if the redirect were
      // followed. The roster and cache checks reveal it: that file has no levels, so the result
      // would not be "shipped_a".
      server.Route("/googleconfig.json", 302, "", to);
      server.Route("/googlechar_config.json", 302, "", to);
    }
    bb::GameRoot::settings().configUrl = base;
    fresh.CreateNode("CanvasController")->AddComponent<bb::CanvasController>();
    auto* r = fresh.CreateNode("GameRoot")->AddComponent<GameRoot>();
    int frames = 0;
    for (; frames < 3000 && !r->configured(); ++frames) {
      fresh.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(r->configured());
    EXPECT_EQ(GameRoot::config().showInter, 4);
    EXPECT_EQ(GameRoot::charConfig().levels, (std::vector<std::string>{"shipped_a"}));
    EXPECT_FALSE(Cached(kConfigName));
    EXPECT_FALSE(Cached(kRosterName));
  }
}

// With the server down, no cache and no shipped files, start-up must still complete. Two documents
// are missing and two warnings are expected.
TEST_F(StartupRun, NothingReadableGoesOnWithDefaults) {
  std::filesystem::remove(shipped / kConfigName);
  std::filesystem::remove(shipped / kRosterName);
  ASSERT_TRUE(Run(TestHttpServer::DeadBase()));
  EXPECT_EQ(GameRoot::config().showInter, 1);
  EXPECT_EQ(GameRoot::charConfig().levels, bb::CharacterConfig::DefaultLevels());
  // The channel record is still made for this build.
  EXPECT_EQ(GameRoot::channelConfig().channelName, "huawei");
  EXPECT_EQ(GameRoot::channelConfig().latestVersion, "1.0.6");
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(StartupRun, LocalModeReadsOnlyTheShippedCopies) {
  TestHttpServer server;
  server.Route("/googleconfig.json", 200, kNetConfig);
  root = nullptr;
  // The server holds a valid config with showInter 2, so a result of 4 together with zero requests
  // shows that the network was left out.
  bb::GameRoot::settings().localConfig = true;
  ASSERT_TRUE(Run(server.base()));
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(GameRoot::config().showInter, 4);
  EXPECT_FALSE(Cached(kConfigName));
}

// Both requests succeed, so the source is settled before the text is parsed. The cached config
// with showInter 3 is therefore not used, and the result is the default 1.
TEST_F(StartupRun, UnusableDocumentsFromTheNetworkYieldDefaults) {
  TestHttpServer server;
  server.Route("/googleconfig.json", 200, "<html>captive portal</html>");
  server.Route("/googlechar_config.json", 200, "null");
  WriteCache(kCacheConfig, kCacheRoster);
  ASSERT_TRUE(Run(server.base()));
  EXPECT_EQ(GameRoot::config().showInter, 1);
  EXPECT_EQ(GameRoot::config().bannerPos, "bottom");
  EXPECT_EQ(GameRoot::charConfig().levels, bb::CharacterConfig::DefaultLevels());
  EXPECT_FALSE(warnings.empty());
  // The portal page does not replace the last good copy; "null" is a document and is kept.
  EXPECT_EQ(Cached(kConfigName), kCacheConfig);
  EXPECT_EQ(Cached(kRosterName), "null");
}

// ---- parsing ---------------------------------------------------------------------------------

class Parsing : public StartupRun {
 protected:
  // Creates the component on first use and then returns the same one, so the rows of a table share
  // it. Each parse must therefore start again from the defaults and not from the previous row's
  // values.
  GameRoot& Root() {
    if (!root) root = world.CreateNode("GameRoot")->AddComponent<GameRoot>();
    return *root;
  }
  // Replaces the bridge from SetUp. Call it before ParseConfig, which picks the channel record and
  // compares versions while parsing.
  void UseBridge(std::string channel, std::string version) {
    bb::PlatformBridge::Install(std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{channel, version, "available", ""}));
  }
};

TEST_F(Parsing, ConfigDocuments) {
  // A value of the wrong type leaves its default in place, and a number too large for 32 bits is
  // clamped: 1e300 becomes INT32_MAX. In the channel list the 5 is dropped while the empty object
  // is kept, so three entries give a count of 2.
  struct Case {
    std::string doc;
    int showInter, showBanner;
    std::string bannerPos;
    size_t channels;
  } cases[] = {
      {"null", 1, 1, "bottom", 0},
      {"not json {", 1, 1, "bottom", 0},
      {"[1, 2]", 1, 1, "bottom", 0},
      {"", 1, 1, "bottom", 0},
      {R"({"showInter":0})", 0, 1, "bottom", 0},                     // no bannerPos keeps "bottom"
      {R"({"showBanner":"yes","bannerPos":7})", 1, 1, "bottom", 0},  // wrong types ignored
      {R"({"showInter":1e300,"showBanner":-99999999999})", INT32_MAX, INT32_MIN, "bottom", 0},
      {R"({"unknown":1,"channelConfigs":[{"channelName":"a"},5,{}]})", 1, 1, "bottom", 2},
  };
  // No row publishes a version, so the newer-build rule does not change the ad values expected
  // here.
  UseBridge("", "1.0.0");
  for (auto& c : cases) {
    Root().ParseConfig(c.doc);
    EXPECT_EQ(GameRoot::config().showInter, c.showInter) << c.doc;
    EXPECT_EQ(GameRoot::config().showBanner, c.showBanner) << c.doc;
    EXPECT_EQ(GameRoot::config().bannerPos, c.bannerPos) << c.doc;
    EXPECT_EQ(GameRoot::config().channelConfigs.size(), c.channels) << c.doc;
  }
}

TEST_F(Parsing, ChannelMatching) {
  // "huawei" is listed twice with different versions to show which one is taken, and the capital
  // in "Xiaomi" is there to miss the channel "xiaomi".
  const std::string doc = R"({"channelConfigs":[
      {"channelName":"huawei","latestVersion":"1.0.1","storeUrl":"https://a.example/1"},
      {"channelName":"default","latestVersion":"1.0.2","storeUrl":"https://a.example/d"},
      {"channelName":"huawei","latestVersion":"1.0.3","storeUrl":"https://a.example/2"},
      {"channelName":"Xiaomi","latestVersion":"1.0.4"}]})";
  struct Expect {
    std::string channel, appVersion, name, latest, store;
  } cases[] = {
      {"huawei", "1.0.0", "huawei", "1.0.3", "https://a.example/2"},  // last match wins
      {"", "1.0.0", "default", "1.0.2", "https://a.example/d"},       // empty selects "default"
      {"xiaomi", "1.0.0", "xiaomi", "1.0.0", "https://store.example/page"},  // case-sensitive
      {"oppo", "2.3.4", "oppo", "2.3.4", "https://store.example/page"},      // made up
  };
  for (auto& c : cases) {
    UseBridge(c.channel, c.appVersion);
    Root().ParseConfig(doc);
    EXPECT_EQ(GameRoot::channelConfig().channelName, c.name) << c.channel;
    EXPECT_EQ(GameRoot::channelConfig().latestVersion, c.latest) << c.channel;
    EXPECT_EQ(GameRoot::channelConfig().storeUrl, c.store) << c.channel;
    // A made-up record carries this build's version, so the ads stay as configured.
    if (c.latest == c.appVersion) {
      EXPECT_EQ(GameRoot::config().showBanner, 1);
    }
  }
}

TEST_F(Parsing, NewerBuildThanPublishedTurnsInterstitialsAndBannerOff) {
  struct Case {
    std::string app, latest;
    bool off;
  } cases[] = {
      {"1.0.7", "1.0.6", true},   {"1.0.6", "1.0.6", false},  {"1.0.5", "1.0.6", false},
      {"1.0.10", "1.0.9", true},  {"1.0.9", "1.0.10", false}, {"1.1", "1.0.9", true},
      {"1.0.6.1", "1.0.6", true}, {"", "1.0.6", false},
  };
  for (auto& c : cases) {
    UseBridge("huawei", c.app);
    // The raw string is closed and reopened around the version, giving for example
    // "latestVersion":"1.0.6" in the document.
    Root().ParseConfig(R"({"showInter":2,"showReward":1,"channelConfigs":[
        {"channelName":"huawei","latestVersion":")" +
                       c.latest + R"("}]})");
    EXPECT_EQ(GameRoot::config().showInter, c.off ? 0 : 2) << c.app << " vs " << c.latest;
    EXPECT_EQ(GameRoot::config().showBanner, c.off ? 0 : 1) << c.app << " vs " << c.latest;
    // Rewarded ads are not part of the rule and keep their value in both outcomes.
    EXPECT_EQ(GameRoot::config().showReward, 1);
  }
}

TEST_F(Parsing, RosterDocuments) {
  const auto def = bb::CharacterConfig::DefaultLevels();
  // Names with slashes, backslashes, dots, spaces or non-ASCII letters are dropped, as are empty
  // and non-text entries, so of ten entries just "ok-1" and "juese_03" remain. The order of the
  // document is kept. If no name is left, the default list is used and not an empty one.
  struct Case {
    std::string doc;
    std::vector<std::string> levels;
  } cases[] = {
      {"null", def},
      {"{oops", def},
      {"{}", def},
      {R"({"levels":[]})", def},
      {R"({"levels":["juese_02","juese_01"]})", {"juese_02", "juese_01"}},
      {R"({"levels":["../etc","a/b","a\\b","","..","ok-1","x y","é",7,"juese_03"]})",
       {"ok-1", "juese_03"}},
      {R"({"levels":["../../secret"]})", def},
  };
  for (auto& c : cases) {
    Root().ParseLevels(c.doc);
    EXPECT_EQ(GameRoot::charConfig().levels, c.levels) << c.doc;
  }
}

// ---- file helpers ----------------------------------------------------------------------------

TEST_F(StartupRun, GetFolderInPersist) {
  std::string gallery = GameRoot::GetFolderInPersist("gallery");
  EXPECT_EQ(gallery, data / "gallery");
  EXPECT_TRUE(eng::files::IsDir(gallery));
  EXPECT_EQ(GameRoot::GetFolderInPersist("gallery"), gallery);  // already there

  // A plain file now occupies the name, so the folder cannot be made; the helper answers with an
  // empty path and logs an error.
  eng::files::WriteAtomic(data / "blocked", "a file, not a folder");
  std::vector<std::string> errors;
  // Takes the place of the fixture's sink to collect errors. The returned sink can be ignored,
  // because TearDown puts back the one saved in SetUp.
  eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  EXPECT_EQ(GameRoot::GetFolderInPersist("blocked"), "");
  // The same name worked above, so the empty result comes from the missing data folder alone. The
  // next SetUp sets the folder again.
  bb::GameRoot::settings().dataDir.clear();
  EXPECT_EQ(GameRoot::GetFolderInPersist("gallery"), "");
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(StartupRun, LoadImageFromFile) {
  // A 2 x 1 PNG: one opaque red pixel, one half-transparent blue one.
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
      0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
      0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
      0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  eng::files::WriteAtomic(data / "look.png", std::vector<unsigned char>(png, png + sizeof png));
  // Begins like a PNG but has no valid content, so the file has to be rejected by decoding it and
  // not by its name or first bytes.
  eng::files::WriteAtomic(data / "broken.png", std::string("\x89PNG not really", 15));

  auto texture = GameRoot::LoadImageFromFile(data / "look.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 1);
  EXPECT_EQ(texture->image().At(0, 0), (eng::Pixel{255, 0, 0, 255}));
  // Blue stays at 255 although alpha is 128: the colour is not multiplied by its alpha on loading.
  EXPECT_EQ(texture->image().At(1, 0), (eng::Pixel{0, 0, 255, 128}));
  // A missing file, a damaged one and a folder all give an empty result, which callers must check
  // before using the texture.
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data / "missing.png"));
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data / "broken.png"));
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data.path()));  // a folder
}

}  // namespace
