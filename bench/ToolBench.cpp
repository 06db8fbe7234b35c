// Frame cost of the makeup scene while the lipstick paints (pointer held and moving, one brush
// stamp per frame) against idle frames of the same scene (the lipstick resting, no pointer), both
// measured interleaved in the same run so that they see the same machine load; and the painting
// frames as a window draws them (only what changed, presented when it did) against a bare frame
// that clears and presents the same offscreen window.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>

#include "BenchFigures.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "game/makeup/tools/AreaPaintTools.h"
#include "game/paint/PaintCanvas.h"
#include "support/ToolFixture.h"

namespace {

// The tools' own scene on the first character of the content, the lipstick started through the
// flow with its first shade and resting at its place, ready to paint.
struct LipstickScene {
  LipstickScene() {
    if (!scene.missing.empty()) return;
    scene.Frames(1);  // the tool the plan started goes
    eng::Node* tool = scene.Start("KouHong");
    if (!tool) return;
    lipstick = tool->GetComponent<bb::LipstickTool>();
    canvas = tool->GetComponent<bb::PaintCanvas>();
    if (!lipstick || !canvas) return;
    scene.panel->ShowTool("0");
    // The measurement must not end the tool: this canvas never reaches its threshold.
    canvas->finishPercent = 2;
    scene.Frames(70);
    ready = lipstick->ready();
  }
  static bbtest::ToolSceneOptions Options() {
    // The offscreen video driver unless one is set, as the test program picks for itself.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Both phases draw the screen as a window does: painting is measured against a frame the
    // player sees.
    return {.character = "juese_01", .graphics = true, .screens = true, .screenEveryFrame = true};
  }

  bbtest::ToolScene scene{Options()};
  bb::LipstickTool* lipstick = nullptr;
  bb::PaintCanvas* canvas = nullptr;
  bool ready = false;
};

// A stroke of the lipstick over the lips: pressed where it rests (the press frame grabs it), then
// its tip moved along the lips a step a frame, then released (the release measures coverage).
class Stroke {
 public:
  explicit Stroke(LipstickScene& s)
      : s_(s), lips_(s.scene.Part("face/mouth/kouhong/kouhong_0")->position()) {
    // The tip, not the tool's own position, goes over the lips.
    eng::Node* tip = s.lipstick->node()->Find("Tip");
    toTip_ = tip ? tip->position() - s.lipstick->node()->position() : eng::Vec3{};
  }
  void Press() {
    s_.scene.input->SimulatePress(s_.scene.Screen(s_.lipstick->node()->position()));
    s_.scene.Frames(1);
    grab_ = s_.lipstick->node()->position();
  }
  void Step(int i) {
    eng::Vec3 p = eng::Vec3{lips_.x - 0.6f + 0.15f * float(i), lips_.y, 0} - toTip_;
    s_.scene.input->SimulateMove(s_.scene.Screen(p + (grab_ - s_.lipstick->node()->position())));
    s_.scene.Frames(1);
  }
  void Release() {
    s_.scene.input->SimulateRelease();
    s_.scene.Frames(1);
  }

 private:
  LipstickScene& s_;
  eng::Vec3 lips_, toTip_, grab_;
};

void BM_LipstickPaintingOverIdleFrame(benchmark::State& state) {
  LipstickScene s;
  if (!s.ready) {
    return state.SkipWithError(s.scene.missing.empty() ? "the lipstick did not get ready"
                                                       : s.scene.missing.c_str());
  }
  bbtest::ToolScene& scene = s.scene;
  using Clock = std::chrono::steady_clock;
  Clock::duration idle{}, paint{};
  constexpr int kFrames = 8;  // per phase and iteration
  Stroke stroke(s);
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.Frames(kFrames);
    auto t1 = Clock::now();
    stroke.Press();  // the press and release frames belong to neither phase
    auto t2 = Clock::now();
    for (int i = 0; i < kFrames; ++i)
      stroke.Step(i);
    auto t3 = Clock::now();
    stroke.Release();
    idle += t1 - t0;
    paint += t3 - t2;
  }
  // Frames in which nothing painted would measure two idle phases.
  if (s.canvas->GetPaintPercent() <= 0) return state.SkipWithError("the lipstick never painted");
  const double frames = double(state.iterations()) * kFrames;
  state.counters["idle_frame_us"] =
      std::chrono::duration<double, std::micro>(idle).count() / frames;
  state.counters["paint_frame_us"] =
      std::chrono::duration<double, std::micro>(paint).count() / frames;
  state.counters["ratio"] = double(paint.count()) / double(std::max<Clock::rep>(idle.count(), 1));
  bbbench::CheckLimit(state, "ratio", 1.3);
}
BENCHMARK(BM_LipstickPaintingOverIdleFrame)->Unit(benchmark::kMillisecond);

// The bare frame: the window cleared and presented, what any program showing frames pays.
void BareFrame() {
  eng::RenderTarget::Unbind();
  glViewport(0, 0, 540, 960);
  glClearColor(1, 0.9f, 0.93f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  eng::Graphics::Present();
  eng::Graphics::WaitForDrawing();
}

void BM_LipstickPaintingAsAWindowOverBareFrame(benchmark::State& state) {
  LipstickScene s;
  if (!s.ready) {
    return state.SkipWithError(s.scene.missing.empty() ? "the lipstick did not get ready"
                                                       : s.scene.missing.c_str());
  }
  bbtest::ToolScene& scene = s.scene;
  eng::Renderer& renderer = *scene.renderer;
  renderer.SetSkipUnchangedFrames(true);
  using Clock = std::chrono::steady_clock;
  Clock::duration bare{}, paint{};
  constexpr int kFrames = 8;
  Stroke stroke(s);
  int64_t drawn = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i)
      BareFrame();
    auto t1 = Clock::now();
    stroke.Press();
    auto t2 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      stroke.Step(i);
      if (renderer.screenRedrawn()) {
        renderer.PresentToWindow(540, 960, {0, 0, 540, 960});
        eng::Graphics::Present();
        eng::Graphics::WaitForDrawing();
        ++drawn;
      }
    }
    auto t3 = Clock::now();
    stroke.Release();
    bare += t1 - t0;
    paint += t3 - t2;
  }
  if (s.canvas->GetPaintPercent() <= 0) return state.SkipWithError("the lipstick never painted");
  const double frames = double(state.iterations()) * kFrames;
  state.counters["bare_frame_us"] =
      std::chrono::duration<double, std::micro>(bare).count() / frames;
  state.counters["paint_frame_us"] =
      std::chrono::duration<double, std::micro>(paint).count() / frames;
  state.counters["drawn_share"] = double(drawn) / frames;
  state.counters["ratio"] = double(paint.count()) / double(std::max<Clock::rep>(bare.count(), 1));
  bbbench::CheckLimit(state, "ratio", 2);
}
BENCHMARK(BM_LipstickPaintingAsAWindowOverBareFrame)->Unit(benchmark::kMillisecond);

}  // namespace
