// Start-up costs, each next to a baseline measured in the same run:
// - a frame while GameRoot waits on a server that never answers, against an empty frame (the
//   request runs on its own thread, so the ratio should stay near 1);
// - reading the configuration record, against parsing the same text as plain JSON;
// - the whole start-up from a local server, against start-up from the shipped files.
#include <benchmark/benchmark.h>

#include <memory>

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

struct Quiet {
  Quiet() {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  }
  ~Quiet() { eng::SetLogSink(nullptr); }
};

void Prepare(const bbtest::TempDir& data, const bbtest::TempDir& shipped, std::string url,
             bool local) {
  auto& s = bb::GameRoot::settings();
  s = bb::StartupSettings{};
  s.dataDir = data.path();
  s.streamingAssets = shipped.path();
  s.configUrl = std::move(url);
  s.localConfig = local;
  s.connectTimeout = s.requestTimeout = 600;
  eng::files::WriteAtomic(shipped / "googleconfig.json", ConfigText());
  eng::files::WriteAtomic(shipped / "googlechar_config.json", R"({"levels":["juese_01"]})");
}

void BM_Frame_Empty(benchmark::State& state) {
  eng::World world;
  for (auto _ : state)
    world.Step(1.0 / 60);
}
BENCHMARK(BM_Frame_Empty);

void BM_Frame_WaitingOnSilentServer(benchmark::State& state) {
  Quiet quiet;
  bbtest::TestHttpServer server;
  server.SetSilent(true);
  bbtest::TempDir data, shipped;
  Prepare(data, shipped, server.base(), false);
  // A frame never waits on the network (headless apps earlier in the process switch that off).
  eng::WebRequest::SetPollsWait(false);
  {
    eng::World world;
    world.CreateNode("GameRoot")->AddComponent<bb::GameRoot>();
    for (auto _ : state)
      world.Step(1.0 / 60);
    if (bb::GameRoot::Instance()->configured()) state.SkipWithError("start-up did not wait");
  }
}
BENCHMARK(BM_Frame_WaitingOnSilentServer);

void BM_Json_ParseOnly(benchmark::State& state) {
  std::string text = ConfigText();
  for (auto _ : state)
    benchmark::DoNotOptimize(eng::Json::parse(text));
}
BENCHMARK(BM_Json_ParseOnly);

void BM_Json_ConfigRecord(benchmark::State& state) {
  std::string text = ConfigText();
  for (auto _ : state)
    benchmark::DoNotOptimize(bb::JsonUtil::fromJson<bb::Config>(text));
}
BENCHMARK(BM_Json_ConfigRecord);

void RunStartup(benchmark::State& state, bool local) {
  Quiet quiet;
  bbtest::TestHttpServer server;
  server.Route("/googleconfig.json", 200, ConfigText());
  server.Route("/googlechar_config.json", 200, R"({"levels":["juese_01"]})");
  bbtest::TempDir data, shipped;
  Prepare(data, shipped, server.base(), local);
  for (auto _ : state) {
    eng::World world;
    world.CreateNode("LevelFlow")->AddComponent<bb::LevelFlow>();
    auto* root = world.CreateNode("GameRoot")->AddComponent<bb::GameRoot>();
    while (!root->configured())
      world.Step(1.0 / 60);
  }
}
void BM_Startup_ShippedFiles(benchmark::State& state) {
  RunStartup(state, true);
}
void BM_Startup_LocalServer(benchmark::State& state) {
  RunStartup(state, false);
}
BENCHMARK(BM_Startup_ShippedFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_LocalServer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
