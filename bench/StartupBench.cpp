// Start-up costs, each against a baseline measured in turn with it in the same run ("ratio"):
// - a frame while GameRoot waits on a server that never answers, against an empty frame (the
//   request runs on its own thread, so the ratio should stay near 1);
// - reading the configuration record, against parsing the same text as plain JSON;
// - the whole start-up from a local server, against start-up from the shipped files.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchFigures.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/WebRequest.h"
#include "engine/scene/World.h"
#include "game/common/Config.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

// Builds the configuration record as JSON text with nine channel entries. A comma goes in front of
// an entry only once the list has content, so the first entry gets none and the array stays valid.
// The benchmarks parse this text, serve it over HTTP and write it to the shipped folder, so the
// compared runs work on equal input.
std::string ConfigText() {
  std::string channels;
  for (const char* name : {"xiaomi", "douyin", "kuaishou", "huawei", "oppo", "vivo", "meizu",
                           "taptap", "yingyongbao"}) {
    if (!channels.empty()) channels += ",";
    channels += std::string(R"({"channelName":")") + name +
                R"(","latestVersion":"1.0.6","storeUrl":"https://store.example/)" + name + "\"}";
  }
  return R"({"showInter":1,"showBanner":1,"showReward":1,"interStartLevel":4,"interCountFreq":1,)"
         R"("interTimeFreq":60,"bannerPos":"bottom","latestVersion":"1.0.6","channelConfigs":[)" +
         channels + "]}";
}

// Mutes the log for as long as the object lives and resets the sink with a null function
// afterwards. The benchmarks declare it first, so it is destroyed last and the teardown of the
// server, folders and world stays silent too.
struct Quiet {
  Quiet() {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  }
  ~Quiet() { eng::SetLogSink(nullptr); }
};

// Must run before a GameRoot is added to a world. The settings are one static record shared by the
// benchmarks, so it is reset first and nothing set by an earlier benchmark carries over.
void Prepare(const bbtest::TempDir& data, const bbtest::TempDir& shipped, std::string url,
             bool local) {
  auto& s = bb::GameRoot::settings();
  s = bb::StartupSettings{};
  s.dataDir = data.path();
  s.streamingAssets = shipped.path();
  s.configUrl = std::move(url);
  s.localConfig = local;
  // Long timeouts keep the request to the silent server pending while frames are being measured.
  s.connectTimeout = s.requestTimeout = 600;
  // Both files are written whatever the value of local, so the two start-up variants differ only
  // in their settings.
  eng::files::WriteAtomic(shipped / "googleconfig.json", ConfigText());
  eng::files::WriteAtomic(shipped / "googlechar_config.json", R"({"levels":["juese_01"]})");
}

// A frame of a world whose GameRoot waits on the server, against a frame of an empty world.
void BM_FrameWaitingOnSilentServerOverEmpty(benchmark::State& state) {
  Quiet quiet;
  bbtest::TestHttpServer server;
  server.SetSilent(true);
  bbtest::TempDir data, shipped;
  Prepare(data, shipped, server.base(), false);
  // A frame never waits on the network (headless apps earlier in the process switch that off).
  eng::WebRequest::SetPollsWait(false);
  {
    eng::World empty, waiting;
    waiting.CreateNode("GameRoot")->AddComponent<bb::GameRoot>();
    // 16 frames a turn: a frame of an empty world is too short to time alone.
    auto frames = [](eng::World& world) {
      return [&world] {
        for (int i = 0; i < 16; ++i)
          world.Step(1.0 / 60);
      };
    };
    bbbench::PairedRatio(state, frames(empty), frames(waiting));
    if (bb::GameRoot::Instance()->configured()) state.SkipWithError("start-up did not wait");
  }
}
BENCHMARK(BM_FrameWaitingOnSilentServerOverEmpty);

// Reading the configuration record, against parsing the same text as plain JSON.
void BM_ConfigRecordOverJsonParse(benchmark::State& state) {
  std::string text = ConfigText();
  bbbench::PairedRatio(
      state, [&text] { benchmark::DoNotOptimize(eng::Json::parse(text)); },
      [&text] { benchmark::DoNotOptimize(bb::JsonUtil::fromJson<bb::Config>(text)); });
}
BENCHMARK(BM_ConfigRecordOverJsonParse);

// The whole start-up until the level flow is started, from the shipped files (the baseline) and
// from a local server.
void BM_StartupLocalServerOverShippedFiles(benchmark::State& state) {
  Quiet quiet;
  bbtest::TestHttpServer server;
  server.Route("/googleconfig.json", 200, ConfigText());
  server.Route("/googlechar_config.json", 200, R"({"levels":["juese_01"]})");
  bbtest::TempDir data, shipped;
  Prepare(data, shipped, server.base(), false);
  auto startup = [](bool local) {
    return [local] {
      bb::GameRoot::settings().localConfig = local;
      eng::World world;
      world.CreateNode("LevelFlow")->AddComponent<bb::LevelFlow>();
      auto* root = world.CreateNode("GameRoot")->AddComponent<bb::GameRoot>();
      while (!root->configured())
        world.Step(1.0 / 60);
    };
  };
  bbbench::PairedRatio(state, startup(true), startup(false));
}
BENCHMARK(BM_StartupLocalServerOverShippedFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main for the benchmark program. The BENCHMARK lines register their functions during
// static initialisation, before main runs them.
BENCHMARK_MAIN();
