// The makeup screen of the real game, booted in-process as blushbox boots it (the main scene,
// headless, shipped settings, seed 7, a fresh data folder) and played by the autoplay to the
// first character's first tool; then held there without input. Each figure is measured against
// a baseline of the same run:
// - the draw calls of a drawn frame of that screen (a count; the limit is 30);
// - loading a character as the level flow loads it, against decoding the same character's
//   pictures alone (limit 1.5x);
// - resident memory after the nine characters were loaded one after another, against after the
//   first (limit 1.1x).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "engine/app/App.h"
#include "engine/app/InputSetup.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Image.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/Resources.h"
#include "game/autoplay/Autoplay.h"
#include "game/common/GameRoot.h"
#include "game/common/QimRandomize.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/makeup/flow/Startup.h"
#include "game/platform/PlatformBridge.h"
#include "game/services/GPLocalizeMgr.h"
#include "game/services/SceneLoader.h"
#include "support/SceneLookup.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kSeed = 7;

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Resident memory of the process now, in MiB.
double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Peak resident memory since the last ResetPeak, in MiB.
double PeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// How the game comes up: at the first character's first tool (the autoplay started), or on the
// home screen of a returning player with the autoplay not yet started; drawn only for
// screenshots, or every frame as a window draws (only what changed).
struct GameSetup {
  bool toFirstTool = true;
  bool asAWindow = false;
};

class Game {
 public:
  explicit Game(GameSetup setup = {}) : app_(Options(data_.path())) {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
    if (!app_.Init()) return;
    if (setup.asAWindow) {
      app_.renderer().SetScreenOnDemand(false);
      app_.renderer().SetSkipUnchangedFrames(true);
    }
    if (!setup.toFirstTool) std::ofstream(data_ / "prefs.json") << R"({"UserChooseAgree":1})";
    eng::World& world = app_.world();
    app_.AddSystem<eng::Physics>(world);
    app_.AddSystem<eng::Audio>(world, eng::Audio::Device::Dummy);
    eng::Input* input = eng::InputSetup::Install(app_);
    bb::StartupOptions startup;
    startup.localConfig = true;
    startup.dataDir = data_.path();
    startup.openLinks = false;
    bb::QimRandomize::Seed(kSeed);
    bb::Startup::Configure(startup);
    world.prefs().Open(data_.path());
    bb::GPLocalizeMgr::SetSystemLanguage("English");
    if (!bb::SceneLoader::Load(world, "Scenes/Main")) return;
    bb::Startup::CreateSceneNodes(world);
    // The autoplay agrees, taps Start and waits for the first tool; it stops once the tool is
    // there, and the screen settles without input.
    autoplay_ = std::make_unique<bb::Autoplay>(world, *input, 1, kSeed);
    if (!setup.toFirstTool) {
      ready_ = true;
      return;
    }
    for (int frame = 0; frame < 3000 && !ToolShown(); ++frame) {
      autoplay_->Advance();
      app_.Frame(eng::App::kFixedFrame);
    }
    if (!ToolShown()) return;
    Frames(90);
    ready_ = true;
  }
  // Plays with the autoplay until it has played its level (false if it had not after `frames`).
  bool PlayLevel(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (!autoplay_->Advance()) return autoplay_->exitCode() == 0;
      app_.Frame(eng::App::kFixedFrame);
    }
    return false;
  }
  ~Game() {
    // The bridge and the start-up records would outlive the data folder.
    bb::PlatformBridge::Install(nullptr);
    bb::GameRoot::ResetRecords();
    eng::SetLogSink(nullptr);
  }

  bool ready() const { return ready_; }
  eng::App& app() { return app_; }
  bb::LevelFlow& flow() { return *bbtest::FindInScene<bb::LevelFlow>(app_.world()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      app_.Frame(eng::App::kFixedFrame);
  }

  // The files of the pictures the character's template draws.
  std::vector<std::string> PicturesOf(const std::string& character) {
    eng::Resources& res = app_.world().resources();
    std::set<std::string> names;
    if (auto prefab = res.LoadJson("CharacterPrefab/" + character)) Collect(*prefab, names);
    std::vector<std::string> files;
    for (const std::string& name : names)
      if (auto file = res.FindFile(name, {".png"})) files.push_back(*file);
    return files;
  }

 private:
  static eng::AppOptions Options(const std::string& data) {
    eng::AppOptions o;
    o.headless = true;
    o.seed = kSeed;
    o.dataDir = data;
    return o;
  }
  bool ToolShown() {
    bb::LevelFlow* c = bbtest::FindInScene<bb::LevelFlow>(app_.world());
    return c && c->Character() && c->toolParent && c->toolParent->childCount() > 0;
  }
  static void Collect(const eng::Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
      if (auto it = j.find("sprite"); it != j.end() && it->is_string())
        out.insert(it->get<std::string>());
      for (auto& [key, value] : j.items())
        Collect(value, out);
    } else if (j.is_array()) {
      for (auto& value : j)
        Collect(value, out);
    }
  }

  bbtest::TempDir data_;
  eng::App app_;
  std::unique_ptr<bb::Autoplay> autoplay_;
  bool ready_ = false;
};

void BM_MakeupScreenDrawCalls(benchmark::State& state) {
  Game game;
  if (!game.ready()) return state.SkipWithError("the makeup screen did not come up");
  // Headless frames draw the screen only on demand; here every frame draws it.
  game.app().renderer().SetScreenOnDemand(false);
  game.Frames(1);
  for (auto _ : state)
    game.Frames(1);
  // As this machine's driver draws (the pictures from their atlas pages; several textures per
  // draw call with a GPU only), and with several textures per draw call whatever the driver.
  state.counters["drawCalls"] = game.app().renderer().drawCalls();
  eng::QuadBatch::SetSeveralTexturesPerDraw(true);
  game.Frames(1);
  state.counters["drawCalls_gpu"] = game.app().renderer().drawCalls();
  eng::QuadBatch::SetSeveralTexturesPerDraw(std::nullopt);
  bbbench::CheckLimit(state, "drawCalls", 30);
}
BENCHMARK(BM_MakeupScreenDrawCalls)->Unit(benchmark::kMillisecond);

// Each iteration loads a character through the level flow and decodes the same pictures
// into memory of its own (the baseline), then lets one frame pass (the previous character goes at
// its end; the frame is in neither figure).
// The roster is walked four times in turn, so every load finds its pictures uncached.
void BM_LoadCharacterOverDecode(benchmark::State& state) {
  Game game;
  if (!game.ready()) return state.SkipWithError("the makeup screen did not come up");
  bb::LevelFlow& flow = game.flow();
  const int count = flow.GetCharCount();
  Clock::duration decode{}, load{};
  std::vector<double> ratios;
  int next = 1;
  for (auto _ : state) {
    const std::string name = flow.roster()[next % count];
    std::vector<std::string> files = game.PicturesOf(name);
    std::vector<eng::Image> decoded;
    decoded.reserve(files.size());
    // Each part starts from a heap that has handed its free pages back, as the game's own release
    // leaves it after a switch, and keeps what it decoded; the parts take turns going first.
    auto timed = [](auto&& work) {
      malloc_trim(0);
      auto t0 = Clock::now();
      work();
      return Clock::now() - t0;
    };
    auto loading = [&] { flow.LoadCharacter(name); };
    auto decoding = [&] {
      for (const std::string& file : files)
        decoded.push_back(eng::Image::LoadFile(file));
    };
    Clock::duration l{}, d{};
    if (next % 2) {
      l = timed(loading);
      d = timed(decoding);
    } else {
      d = timed(decoding);
      l = timed(loading);
    }
    benchmark::DoNotOptimize(decoded.data());
    decoded.clear();
    game.Frames(1);
    load += l;
    decode += d;
    ratios.push_back(Micros(l) / std::max(Micros(d), 1.0));
    ++next;
  }
  const double n = double(state.iterations());
  state.counters["pictures"] = double(game.PicturesOf(flow.CharacterName()).size());
  state.counters["decode_ms"] = Micros(decode) / n / 1000;
  state.counters["load_ms"] = Micros(load) / n / 1000;
  // The median of the pairs' ratios: a pair that another process interrupted does not move it.
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  bbbench::CheckLimit(state, "ratio", 1.5);
}
BENCHMARK(BM_LoadCharacterOverDecode)->Unit(benchmark::kMillisecond)->Iterations(36);

// Resident memory with the first character loaded (the makeup screen as it came up, after a few
// frames), then after each of the other eight was loaded in roster order, as the unlock screen
// moves on, with a few frames between them.
void BM_ResidentAfterNineCharacters(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.ready()) return state.SkipWithError("the makeup screen did not come up");
    bb::LevelFlow& flow = game.flow();
    game.Frames(10);
    const double first = ResidentMiB();
    double most = first;
    for (int i = 1; i < flow.GetCharCount(); ++i) {
      flow.LoadCharacter(flow.roster()[i]);
      game.Frames(10);
      most = std::max(most, ResidentMiB());
    }
    const double nine = ResidentMiB();
    state.counters["first_MiB"] = first;
    state.counters["nine_MiB"] = nine;
    state.counters["most_MiB"] = most;
    state.counters["characters"] = flow.GetCharCount();
    state.counters["ratio"] = nine / first;
    bbbench::CheckLimit(state, "ratio", 1.1);
  }
}
BENCHMARK(BM_ResidentAfterNineCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

// Peak resident memory while the first level is played to its finish screen, against the peak of
// the home screen shown for a second, both drawn as a window draws them (limit 1.5x). Alone for
// exact figures: what earlier benchmarks left in the process is in both peaks.
void BM_LevelPeakOverHomeMemory(benchmark::State& state) {
  for (auto _ : state) {
    Game game({.toFirstTool = false, .asAWindow = true});
    if (!game.ready()) return state.SkipWithError("the game did not come up");
    ResetPeak();
    game.Frames(60);
    const double home = PeakMiB();
    ResetPeak();
    if (!game.PlayLevel(6000)) return state.SkipWithError("the autoplay did not finish the level");
    const double level = PeakMiB();
    state.counters["home_MiB"] = home;
    state.counters["level_MiB"] = level;
    state.counters["ratio"] = level / home;
    bbbench::CheckLimit(state, "ratio", 1.5);
  }
}
BENCHMARK(BM_LevelPeakOverHomeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
