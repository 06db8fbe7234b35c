/*
 * Checks startup from three sides: settings read from a JSON file, command-line options, and a
 * whole first launch. The first two work on plain values. The launch tests call Configure first,
 * then create the scene nodes and step a world until GameRoot reports itself configured. Results
 * are then read back through GameRoot's static accessors and from the files left in the data
 * directory.
 */
#include "game/makeup/flow/Startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/base/Files.h"
#include "engine/scene/World.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/platform/DesktopBridge.h"
#include "support/SceneLookup.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using bb::StartupSettings;

TEST(StartupSettings, FileValuesApplyAndBadOnesAreIgnored) {
  bbtest::TempDir dir;
  struct Case {
    std::string file;
    std::string url;
    // The values expected after loading; 3 and 5 are what stays when a timeout is refused. Zero,
    // negative and non-numeric values are refused, and so is 1e9, so the accepted range ends above
    // as well as below.
    double connect, request;
  } cases[] = {
      {R"({"configUrl":"http://cfg.example/","connectTimeout":1.5,"requestTimeout":2})",
       "http://cfg.example/", 1.5, 2},
      {R"({"configUrl":5,"connectTimeout":0,"requestTimeout":-1})", "http://127.0.0.1:9/", 3, 5},
      {R"({"connectTimeout":1e9,"requestTimeout":"soon"})", "http://127.0.0.1:9/", 3, 5},
      {"not json", "http://127.0.0.1:9/", 3, 5},
  };
  for (auto& c : cases) {
    eng::files::WriteAtomic(dir / "settings.json", c.file);
    // A fresh object for each row: reusing one would carry the first row's 1.5 and 2 into the
    // second, which expects 3 and 5.
    StartupSettings s;
    s.LoadFile(dir / "settings.json");
    EXPECT_EQ(s.configUrl, c.url) << c.file;
    EXPECT_EQ(s.connectTimeout, c.connect) << c.file;
    EXPECT_EQ(s.requestTimeout, c.request) << c.file;
  }
  StartupSettings missing;
  // An absent file counts like an unreadable one and leaves the defaults in place.
  missing.LoadFile(dir / "none.json");
  EXPECT_EQ(missing.configUrl, "http://127.0.0.1:9/");
}

TEST(StartupOptions, ParsesTheGameOptionsAndRefusesEverythingElse) {
  bb::StartupOptions o;
  std::string error;
  // Mixes both spellings, a value as the next argument and a value after "=", with a flag that
  // takes none.
  ASSERT_TRUE(bb::StartupOptions::Parse({"--config-url", "http://c", "--local-config", "--channel",
                                         "store", "--app-version=1.2.3", "--ads", "fail"},
                                        o, error))
      << error;
  EXPECT_EQ(o.configUrl, "http://c");
  EXPECT_TRUE(o.localConfig);
  EXPECT_EQ(o.channel, "store");
  EXPECT_EQ(o.appVersion, "1.2.3");
  EXPECT_EQ(o.ads, "fail");
  EXPECT_FALSE(o.autoplay);

  // The autoplay plays N levels, or without N the whole roster (0).
  for (auto [arg, levels] : {std::pair{"makeup", 0}, std::pair{"makeup:6", 6}}) {
    bb::StartupOptions a;
    ASSERT_TRUE(bb::StartupOptions::Parse({"--autoplay", arg}, a, error)) << error;
    EXPECT_TRUE(a.autoplay);
    EXPECT_EQ(a.autoplayLevels, levels) << arg;
  }

  // An empty base is no base: the shipped settings keep theirs.
  bb::StartupOptions empty;
  ASSERT_TRUE(bb::StartupOptions::Parse({"--config-url="}, empty, error)) << error;
  EXPECT_FALSE(empty.configUrl.has_value());
  EXPECT_EQ(empty.ads, "available");
  // Without the option the build answers its own version name, as an installed app does.
  EXPECT_EQ(empty.appVersion, bb::kAppVersion);
  EXPECT_NE(bb::StartupOptions::Usage().find(std::string("(default ") + bb::kAppVersion + ")"),
            std::string::npos);

  // The error has to contain the given fragment, which is the offending argument or, for "story",
  // the accepted form. A typed count of 0 is refused, although 0 is what a plain "makeup" parses
  // to.
  struct Bad {
    std::vector<std::string> args;
    const char* mentions;
  } bad[] = {{{"--ads", "maybe"}, "maybe"},
             {{"--channel"}, "--channel"},
             {{"--local-config=1"}, "--local-config"},
             {{"--bogus"}, "unknown option: --bogus"},
             {{"extra"}, "extra"},
             {{"--autoplay", "story"}, "makeup[:N]"},
             {{"--autoplay", "makeup:0"}, "makeup:0"},
             {{"--autoplay", "makeup:2x"}, "makeup:2x"},
             {{"--autoplay", "makeup6"}, "makeup6"}};
  for (auto& b : bad) {
    bb::StartupOptions x;
    EXPECT_FALSE(bb::StartupOptions::Parse(b.args, x, error)) << b.args[0];
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
  }
}

class FirstLaunch : public ::testing::Test {
 protected:
  // The bridge and the records are static and outlive each test's world, so one launch would
  // otherwise leak into the next.
  void TearDown() override {
    bb::PlatformBridge::Install(nullptr);
    bb::GameRoot::ResetRecords();
  }
  bool Run(eng::World& world) {
    bb::Startup::CreateSceneNodes(world);
    // Bounded so that a launch that never configures fails instead of hanging: 3000 frames are 50
    // simulated seconds, but about 3 real seconds or more with the sleep.
    for (int i = 0; i < 3000 && !bb::GameRoot::Instance()->configured(); ++i) {
      world.Step(1.0 / 60);
      // Simulated time alone gives real network traffic no chance to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto* flow = bbtest::FindInScene<bb::LevelFlow>(world);
    return bb::GameRoot::Instance()->configured() && flow && !flow->roster().empty();
  }
  // GoogleTest builds a new fixture for each test, so no test sees another's downloads.
  bbtest::TempDir data;
};

TEST_F(FirstLaunch, NoNetworkAndNoCacheRunsFromTheShippedDocuments) {
  bb::StartupOptions options;
  options.configUrl = bbtest::TestHttpServer::DeadBase();
  options.channel = "huawei";
  options.appVersion = "1.0.6";
  options.dataDir = data.path();
  bb::Startup::Configure(options);
  // Read before any world exists: the settings are ready once Configure returns.
  EXPECT_EQ(bb::GameRoot::settings().storeUrl, "https://blushbox.example/download");

  eng::World world;
  ASSERT_TRUE(Run(world));
  EXPECT_EQ(bb::GameRoot::config().showInter, 1);
  EXPECT_EQ(bb::GameRoot::config().showBanner, 1);
  EXPECT_EQ(bb::GameRoot::config().showReward, 1);
  EXPECT_EQ(bb::GameRoot::charConfig().levels, bb::CharacterConfig::DefaultLevels());
  EXPECT_EQ(bb::GameRoot::channelConfig().channelName, "huawei");
  EXPECT_EQ(bb::GameRoot::channelConfig().storeUrl, "https://blushbox.example/download");
  // A failed download must leave no cached file behind.
  EXPECT_FALSE(eng::files::Exists(data / "download/googleconfig.json"));

  // The bridge saw the channel and version questions, and no analytics: a fresh install has not
  // agreed to be tracked yet.
  std::istringstream log(eng::files::ReadText(data / "bridge.jsonl").value_or(""));
  // The log holds one JSON object per line. Comparing the whole list checks the order and rules
  // out extra calls; a missing log gives an empty list and fails.
  std::vector<std::string> methods;
  for (std::string line; std::getline(log, line);)
    methods.push_back(eng::Json::parse(line)["method"]);
  EXPECT_EQ(methods, (std::vector<std::string>{"getChannelName", "getVerName"}));
}

TEST_F(FirstLaunch, ConfigUrlOptionGainsAFolderSlash) {
  bbtest::TestHttpServer server;
  server.Route("/cfg/googleconfig.json", 200, R"({"bannerPos":"top"})");
  server.Route("/cfg/googlechar_config.json", 200, R"({"levels":["juese_05"]})");
  bb::StartupOptions options;
  // No trailing slash here: plain joining would request "/cfggoogleconfig.json", which has no
  // route, and bannerPos would not become "top".
  options.configUrl = server.base() + "cfg";
  options.dataDir = data.path();
  bb::Startup::Configure(options);
  eng::World world;
  ASSERT_TRUE(Run(world));
  EXPECT_EQ(bb::GameRoot::config().bannerPos, "top");
  EXPECT_EQ(bb::GameRoot::charConfig().levels, std::vector<std::string>{"juese_05"});
  EXPECT_TRUE(eng::files::Exists(data / "download/googlechar_config.json"));
}

}  // namespace
