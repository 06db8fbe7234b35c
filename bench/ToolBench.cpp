// Frame cost of the makeup scene while the lipstick paints (pointer held and moving, one brush
// stamp per frame) against idle frames of the same scene (the lipstick resting, no pointer), both
// measured interleaved in the same run so that they see the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/tools/AreaPaintTools.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/paint/DrawableExt.h"

namespace {

struct LipstickScene {
  LipstickScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!eng::Graphics::EnsureHeadless()) return;
    world.MakeCurrent();
    if (!world.resources().Exists("CharacterPrefab/juese_01")) return;
    dataDir = std::filesystem::temp_directory_path() / "blushbox_toolbench";
    std::filesystem::create_directories(dataDir);
    world.prefs().Open(dataDir.string());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = dataDir.string();
    bb::GameRoot::charConfig().levels = {"juese_01"};
    renderer = std::make_unique<eng::Renderer>(world, 540, 960);
    input = std::make_unique<eng::Input>(world);
    world.AddSystem(input.get());
    eng::Node* cam = world.CreateNode("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();
    camera->orthographicSize = 10;
    camera->isMain = true;
    auto* c = world.CreateNode("Controller")->AddComponent<bb::CanvasController>();
    c->curLevelBase = eng::Ref<eng::Node>(world.CreateNode("LevelBase"));
    tools = world.CreateNode("ToolParent");
    c->toolParent = eng::Ref<eng::Node>(tools);
    auto* panel = world.CreateNode("ToolSelectPanel")->AddComponent<bb::ToolSelectPanel>();
    c->toolSelectPanel = eng::Ref<bb::ToolSelectPanel>(panel);
    world.CreateNode("EyeFollow")->AddComponent<bb::EyeFollow>();
    c->InitController();
    c->LoadCharacterFromIndex(0);
    for (eng::Node* t : tools->children())
      world.Destroy(t);
    Frames(1);
    eng::Node* tool =
        world.resources().LoadPrefab("Tool/KouHong")
            ? eng::Instantiate(world, *world.resources().LoadPrefab("Tool/KouHong"), tools)
            : nullptr;
    if (!tool) return;
    lipstick = tool->GetComponent<bb::KouHongTool>();
    lipstick->InitTool({});
    panel->ShowTool("0");
    // The measurement must not end the tool: this canvas never reaches its threshold.
    tool->GetComponent<bb::DrawableExt>()->finishPercent = 2;
    Frames(70);
    ready = lipstick->ready();
  }
  ~LipstickScene() {
    input.reset();
    renderer.reset();
    bb::GameRoot::ResetRecords();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(1.0 / 60);
  }
  eng::Vec2 Screen(eng::Vec3 p) { return camera->WorldToScreen(p); }

  std::filesystem::path dataDir;
  eng::World world;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  eng::Camera* camera = nullptr;
  eng::Node* tools = nullptr;
  bb::KouHongTool* lipstick = nullptr;
  bool ready = false;
};

void BM_LipstickPaintingOverIdleFrame(benchmark::State& state) {
  LipstickScene s;
  if (!s.ready) return state.SkipWithError("no GL context or no baked content");
  using Clock = std::chrono::steady_clock;
  Clock::duration idle{}, paint{};
  constexpr int kFrames = 8;  // per phase and iteration
  eng::Vec3 lips{0, -2.1f, 0};
  for (auto _ : state) {
    auto t0 = Clock::now();
    s.Frames(kFrames);
    auto t1 = Clock::now();
    s.input->SimulatePress(s.Screen(s.lipstick->node()->position()));
    s.Frames(1);  // the press frame grabs the tool; it belongs to neither phase
    eng::Vec3 grab = s.lipstick->node()->position();
    auto t2 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      eng::Vec3 p{lips.x - 0.6f + 0.15f * i, lips.y, 0};
      s.input->SimulateMove(s.Screen(p + (grab - s.lipstick->node()->position())));
      s.Frames(1);
    }
    auto t3 = Clock::now();
    s.input->SimulateRelease();
    s.Frames(1);  // the release measures coverage once; neither phase
    idle += t1 - t0;
    paint += t3 - t2;
  }
  const double frames = double(state.iterations()) * kFrames;
  state.counters["idle_frame_us"] =
      std::chrono::duration<double, std::micro>(idle).count() / frames;
  state.counters["paint_frame_us"] =
      std::chrono::duration<double, std::micro>(paint).count() / frames;
  state.counters["ratio"] = double(paint.count()) / double(std::max<Clock::rep>(idle.count(), 1));
}
BENCHMARK(BM_LipstickPaintingOverIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
