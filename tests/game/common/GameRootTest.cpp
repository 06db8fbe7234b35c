#include "game/common/GameRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/platform/DesktopBridge.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using bb::GameRoot;
using bbtest::TempDir;
using bbtest::TestHttpServer;

const char* kConfigName = "googleconfig.json";
const char* kRosterName = "googlechar_config.json";
const std::string kNetConfig = R"({"showInter":2,"bannerPos":"top"})";
// Roster names must be characters of this build.
const std::string kNetRoster = R"({"levels":["juese_02","juese_03"]})";
const std::string kCacheConfig = R"({"showInter":3})";
const std::string kCacheRoster = R"({"levels":["juese_04"]})";
const std::string kShippedConfig = R"({"showInter":4})";
const std::string kShippedRoster = R"({"levels":["juese_05"]})";
// A configuration whose channel list is nested 100,000 arrays deep.
const std::string kDeepConfig =
    R"({"channelConfigs":)" + std::string(100000, '[') + std::string(100000, ']') + "}";

// Runs start-up against a server, a data folder and a shipped folder of the test's own.
class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GameRoot::ResetRecords();
    auto& s = bb::GameRoot::settings();
    s = bb::StartupSettings{};
    s.dataDir = data.path();
    s.streamingAssets = shipped.path();
    s.connectTimeout = 0.3;
    s.requestTimeout = 0.3;
    s.storeUrl = "https://store.example/page";
    eng::files::WriteAtomic(shipped / kConfigName, kShippedConfig);
    eng::files::WriteAtomic(shipped / kRosterName, kShippedRoster);
    bb::PlatformBridge::Install(std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"huawei", "1.0.6", "available", data.path()}));
    previousSink = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    eng::SetLogSink(previousSink);
    bb::PlatformBridge::Install(nullptr);
    GameRoot::ResetRecords();
  }

  void WriteCache(const std::string& config, const std::string& roster) {
    eng::files::EnsureDir(data / "download");
    eng::files::WriteAtomic(data / ("download/" + std::string(kConfigName)), config);
    eng::files::WriteAtomic(data / ("download/" + std::string(kRosterName)), roster);
  }
  std::optional<std::string> Cached(const char* name) {
    return eng::files::ReadText(data / ("download/" + std::string(name)));
  }

  // Steps 1/60 s frames until the flow has been started; the requests finish on their own
  // threads, so each frame also gives them a moment.
  bool Run(const std::string& base, int maxFrames = 3000) {
    bb::GameRoot::settings().configUrl = base;
    flow = world.CreateNode("LevelFlow")->AddComponent<bb::LevelFlow>();
    root = world.CreateNode("GameRoot")->AddComponent<GameRoot>();
    for (int i = 0; i < maxFrames && !root->configured(); ++i) {
      world.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return root->configured() && !flow->roster().empty();
  }

  TempDir data, shipped;
  eng::World world;
  GameRoot* root = nullptr;
  bb::LevelFlow* flow = nullptr;
  std::vector<std::string> warnings;
  eng::LogSink previousSink;
};

// ---- where the documents come from ---------------------------------------------------------

// The server is asked first, then the cache of the last good copies, then the shipped copies.
enum class Server { Answers, Down, Silent, RedirectsToAFile };
constexpr int kSomeWarnings = -1, kWarningsUnchecked = -2;

struct SourceCase {
  const char* name;
  Server server;
  const char* config = nullptr;  // what an answering server serves for each; null: not found
  const char* roster = nullptr;
  bool cached = false;  // the cache holds the kCache documents
  bool shipped = true;  // the kShipped documents are there
  bool local = false;   // the local-configuration option: only the shipped copies count
  int showInter;
  const char* bannerPos = nullptr;  // null: not checked
  std::vector<std::string> levels;
  std::optional<std::string> cachedConfig = {}, cachedRoster = {};  // afterwards; none: no file
  int warnings = kWarningsUnchecked;
  int requests = -1;  // requests that reached the server; -1: not checked
};

void PrintTo(const SourceCase& c, std::ostream* out) {
  *out << c.name;
}

const SourceCase kSourceCases[] = {
    {.name = "NetworkSuccessWritesTheCache",  // the cache is replaced by the fresh copies
     .server = Server::Answers,
     .config = kNetConfig.c_str(),
     .roster = kNetRoster.c_str(),
     .cached = true,
     .showInter = 2,
     .bannerPos = "top",
     .levels = {"juese_02", "juese_03"},
     .cachedConfig = kNetConfig,
     .cachedRoster = kNetRoster,
     .warnings = 0},
    {.name = "ServerDownUsesTheCacheSilently",
     .server = Server::Down,
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = 0},
    // Failures without a cache use the shipped copies and cache nothing.
    {.name = "ServerDownWithoutCache",
     .server = Server::Down,
     .showInter = 4,
     .levels = {"juese_05"}},
    {.name = "NotFoundWithoutCache",
     .server = Server::Answers,
     .showInter = 4,
     .levels = {"juese_05"}},
    // A server that never answers is waited for once: the roster is not asked for after the
    // configuration timed out, so start-up waits one timeout, not two.
    {.name = "SilentServerWithoutCache",
     .server = Server::Silent,
     .showInter = 4,
     .levels = {"juese_05"},
     .requests = 1},
    // A redirect off http must not be followed to a local file.
    {.name = "RedirectToAFileWithoutCache",
     .server = Server::RedirectsToAFile,
     .showInter = 4,
     .levels = {"juese_05"}},
    {.name = "NothingReadableGoesOnWithDefaults",
     .server = Server::Down,
     .shipped = false,
     .showInter = 1,
     .levels = bb::CharacterConfig::DefaultLevels(),
     .warnings = 2},
    {.name = "LocalModeReadsOnlyTheShippedCopies",
     .server = Server::Answers,
     .config = kNetConfig.c_str(),
     .local = true,
     .showInter = 4,
     .levels = {"juese_05"},
     .requests = 0},
    // A download that does not read into its record (a portal page, any other JSON, a roster
    // of characters this build lacks) neither replaces the last good copy nor is used: the
    // session runs on the cached copy.
    {.name = "UnusableDocumentsFromTheNetworkFallBackToTheCache",
     .server = Server::Answers,
     .config = "<html>captive portal</html>",
     .roster = "null",
     .cached = true,
     .showInter = 3,
     .bannerPos = "bottom",
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "OtherJsonFromTheNetworkKeepsTheCache",
     .server = Server::Answers,
     .config = "[1,2,3]",
     .roster = "{}",
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "RosterOfUnknownCharactersKeepsTheCache",
     .server = Server::Answers,
     .config = kNetConfig.c_str(),
     .roster = R"({"levels":["juese_10","zzz"]})",
     .cached = true,
     .showInter = 2,
     .levels = {"juese_04"},
     .cachedConfig = kNetConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "UnknownNamesAreDroppedFromAGoodRoster",
     .server = Server::Answers,
     .config = kNetConfig.c_str(),
     .roster = R"({"levels":["juese_10","juese_02","zzz"]})",
     .showInter = 2,
     .levels = {"juese_02"},
     .cachedConfig = kNetConfig,
     .cachedRoster = R"({"levels":["juese_10","juese_02","zzz"]})",
     .warnings = kSomeWarnings},
    // A document whose keys hold values of another type than the game reads is not used and does
    // not replace the good cached copy: the saved progress is a roster index, so a roster read in
    // part would silently continue with another character.
    {.name = "WrongShapeStringsForNumberAndList",
     .server = Server::Answers,
     .config = R"({"showInter":"yes"})",
     .roster = R"({"levels":"juese_03"})",
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "WrongShapeNumberForChannelsNullForLevels",
     .server = Server::Answers,
     .config = R"({"showBanner":0,"channelConfigs":7})",
     .roster = R"({"levels":null})",
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "WrongShapeDeepChannelsObjectForLevels",
     .server = Server::Answers,
     .config = kDeepConfig.c_str(),
     .roster = R"({"levels":{"juese_03":1}})",
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
    {.name = "WrongShapeElementsOfTheLists",
     .server = Server::Answers,
     .config = R"({"showInter":2,"channelConfigs":[{"channelName":"huawei"},{"channelName":5}]})",
     .roster = R"({"levels":["juese_03",7]})",
     .cached = true,
     .showInter = 3,
     .levels = {"juese_04"},
     .cachedConfig = kCacheConfig,
     .cachedRoster = kCacheRoster,
     .warnings = kSomeWarnings},
};

class StartupSources : public StartupRun, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(StartupSources, NetworkThenCacheThenShippedCopies) {
  const SourceCase& c = GetParam();
  TestHttpServer server;
  std::string base = server.base();
  if (c.server == Server::Down) base = TestHttpServer::DeadBase();
  if (c.server == Server::Silent) server.SetSilent(true);
  if (c.server == Server::RedirectsToAFile) {
    std::string to = "Location: file://" + (shipped / kConfigName) + "\r\n";
    server.Route("/googleconfig.json", 302, "", to);
    server.Route("/googlechar_config.json", 302, "", to);
  }
  if (c.config) server.Route("/googleconfig.json", 200, c.config);
  if (c.roster) server.Route("/googlechar_config.json", 200, c.roster);
  if (c.cached) WriteCache(kCacheConfig, kCacheRoster);
  if (!c.shipped) {
    std::filesystem::remove(shipped / kConfigName);
    std::filesystem::remove(shipped / kRosterName);
  }
  bb::GameRoot::settings().localConfig = c.local;

  ASSERT_TRUE(Run(base));
  EXPECT_EQ(GameRoot::config().showInter, c.showInter);
  if (c.bannerPos) {
    EXPECT_EQ(GameRoot::config().bannerPos, c.bannerPos);
  }
  EXPECT_EQ(GameRoot::charConfig().levels, c.levels);
  EXPECT_EQ(Cached(kConfigName), c.cachedConfig);
  EXPECT_EQ(Cached(kRosterName), c.cachedRoster);
  // The channel record is made for this build whatever was read.
  EXPECT_EQ(GameRoot::channelConfig().channelName, "huawei");
  EXPECT_EQ(GameRoot::channelConfig().latestVersion, "1.0.6");
  if (c.warnings == kSomeWarnings) {
    EXPECT_FALSE(warnings.empty());
  } else if (c.warnings != kWarningsUnchecked) {
    EXPECT_EQ(warnings.size(), size_t(c.warnings));
  }
  if (c.requests >= 0) {
    EXPECT_EQ(server.requests(), c.requests);
  }
}

INSTANTIATE_TEST_SUITE_P(GameRoot, StartupSources, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- parsing ---------------------------------------------------------------------------------

class Parsing : public StartupRun {
 protected:
  GameRoot& Root() {
    if (!root) root = world.CreateNode("GameRoot")->AddComponent<GameRoot>();
    return *root;
  }
  void UseBridge(std::string channel, std::string version) {
    bb::PlatformBridge::Install(std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{channel, version, "available", ""}));
  }
};

TEST_F(Parsing, ConfigDocuments) {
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
      {R"({"showBanner":"yes","bannerPos":7})", 1, 1, "bottom", 0},  // wrong types: not used
      {R"({"showInter":0,"bannerPos":7})", 1, 1, "bottom", 0},
      {R"({"showInter":1e300,"showBanner":-99999999999})", INT32_MAX, INT32_MIN, "bottom", 0},
      {R"({"unknown":1,"channelConfigs":[{"channelName":"a"},{}]})", 1, 1, "bottom", 2},
      {R"({"showInter":0,"channelConfigs":[{"channelName":"a"},5,{}]})", 1, 1, "bottom", 0},
  };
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
    Root().ParseConfig(R"({"showInter":2,"showReward":1,"channelConfigs":[
        {"channelName":"huawei","latestVersion":")" +
                       c.latest + R"("}]})");
    EXPECT_EQ(GameRoot::config().showInter, c.off ? 0 : 2) << c.app << " vs " << c.latest;
    EXPECT_EQ(GameRoot::config().showBanner, c.off ? 0 : 1) << c.app << " vs " << c.latest;
    EXPECT_EQ(GameRoot::config().showReward, 1);
  }
}

TEST_F(Parsing, RosterDocuments) {
  const auto def = bb::CharacterConfig::DefaultLevels();
  struct Case {
    std::string doc;
    std::vector<std::string> levels;
  } cases[] = {
      {"null", def},
      {"{oops", def},
      {"{}", def},
      {R"({"levels":[]})", def},
      {R"({"levels":["juese_02","juese_01"]})", {"juese_02", "juese_01"}},
      {R"({"levels":["../etc","a/b","a\\b","","..","ok-1","x y","é","juese_03"]})", {"juese_03"}},
      {R"({"levels":["juese_03",7]})", def},  // not a list of names: not used at all
      {R"({"levels":["../../secret"]})", def},
      // Plain names of characters this build lacks: a newer roster, or a planted one.
      {R"({"levels":["juese_10","zzz"]})", def},
      {R"({"levels":[")" + std::string(100000, 'a') + R"(","juese_06"]})", {"juese_06"}},
  };
  for (auto& c : cases) {
    Root().ParseLevels(c.doc);
    EXPECT_EQ(GameRoot::charConfig().levels, c.levels) << c.doc;
  }
}

// The name check and the cap on their own, with every plain name taken as a character of this
// build: only they stand between a roster and resource paths.
TEST_F(Parsing, RosterNamesMustBePlainAndAreCappedAtAThousand) {
  const char* bad[] = {"../etc", "a/b", "a\\\\b",         "", "..", "x y",
                       "\u00e9", "a.b", "juese_01\\u0000"};
  for (const char* name : bad) {
    auto roster =
        GameRoot::ReadRoster(R"({"levels":[")" + std::string(name) + R"(","ok-1"]})", nullptr);
    ASSERT_TRUE(roster) << name;
    EXPECT_EQ(roster->levels, std::vector<std::string>{"ok-1"}) << name;
  }
  std::string many = R"({"levels":[)";
  for (int i = 0; i < 1005; ++i)
    many += (i ? ",\"n" : "\"n") + std::to_string(i) + "\"";
  auto roster = GameRoot::ReadRoster(many + "]}", nullptr);
  ASSERT_TRUE(roster);
  EXPECT_EQ(roster->levels.size(), GameRoot::kMaxRosterNames);
  EXPECT_EQ(roster->levels.back(), "n999");
}

// ---- file helpers ----------------------------------------------------------------------------

TEST_F(StartupRun, GetFolderInPersist) {
  std::string gallery = GameRoot::GetFolderInPersist("gallery");
  EXPECT_EQ(gallery, data / "gallery");
  EXPECT_TRUE(eng::files::IsDir(gallery));
  EXPECT_EQ(GameRoot::GetFolderInPersist("gallery"), gallery);  // already there

  eng::files::WriteAtomic(data / "blocked", "a file, not a folder");
  std::vector<std::string> errors;
  eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  EXPECT_EQ(GameRoot::GetFolderInPersist("blocked"), "");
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
  eng::files::WriteAtomic(data / "broken.png", std::string("\x89PNG not really", 15));

  auto texture = GameRoot::LoadImageFromFile(data / "look.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 1);
  EXPECT_EQ(texture->image().At(0, 0), (eng::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(texture->image().At(1, 0), (eng::Pixel{0, 0, 255, 128}));
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data / "missing.png"));
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data / "broken.png"));
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data.path()));  // a folder
  // The gallery writes 512 x 421: a picture far larger is not decoded.
  auto big = eng::Image(2049, 4).EncodePng();
  eng::files::WriteAtomic(data / "big.png", big);
  EXPECT_FALSE(GameRoot::LoadImageFromFile(data / "big.png"));
}

}  // namespace
