#include "engine/app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/WebRequest.h"
#include "engine/harness/SceneDump.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

namespace eng {

// Tries the width that the full height allows, then derives the height from the width that fits.
// At 9:16, a 1000x960 window gives a 540x960 box at x 230, and a 540x1200 window gives the same
// box at y 120. Sides below 1 count as 1, and an aspect of zero or less yields the entire window.
Rect LetterBox(int windowWidth, int windowHeight, float aspect) {
  float w = float(std::max(1, windowWidth)), h = float(std::max(1, windowHeight));
  if (aspect <= 0) return {0, 0, w, h};
  float vw = std::min(w, std::floor(h * aspect + 0.5f));
  float vh = std::min(h, std::floor(vw / aspect + 0.5f));
  return {std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh};
}

App::App(AppOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {
  SetLogVerbose(options_.verbose);
  world_->MakeCurrent();
  world_->Seed(options_.seed);
  Log("app: random seed ", options_.seed, options_.seedFromClock ? " (from the clock)" : "");
}

App::~App() {
  // The world keeps plain pointers to its systems: take them out before they go.
  for (auto& s : systems_)
    world_->RemoveSystem(s.get());
  systems_.clear();
  renderer_.reset();
  world_.reset();
  Graphics::Shutdown();
  // The switch is process-wide: whatever runs after this app in the same process (another app, a
  // benchmark of a live server) must find it as it was.
  if (pollsWaitBefore_) WebRequest::SetPollsWait(*pollsWaitBefore_);
}

// A function-local static is built on first use, so setting it does not depend on the order in
// which files initialise their globals.
App::InputScriptLoader& App::inputScriptLoader() {
  static InputScriptLoader loader;
  return loader;
}

bool App::Init() {
  if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
  GraphicsOptions g;
  g.headless = options_.headless;
  g.width = options_.width;
  g.height = options_.height;
  g.title = options_.title;
  if (!Graphics::Init(g)) return false;
  renderer_ = std::make_unique<Renderer>(*world_, options_.width, options_.height);
  // Nobody watches a headless run: the screen is drawn only for screenshots, unless the run is
  // asked to draw its frames as a window does (to check what a window draws).
  if (options_.headless && !options_.drawFrames) renderer_->SetScreenOnDemand(true);
  // A window shows a still screen without drawing it again: a frame whose draws match the
  // picture on screen is neither rasterised nor presented.
  renderer_->SetSkipUnchangedFrames(!options_.redrawEveryFrame);
  if (!pollsWaitBefore_) pollsWaitBefore_ = WebRequest::PollsWait();
  WebRequest::SetPollsWait(options_.headless);
  Sprite::RegisterLoaders(world_->resources());
  Font::RegisterLoader(world_->resources());
  if (!options_.headless) {
    // Window runs follow the wall clock; headless runs keep the world's sum of frame times.
    Uint64 start = SDL_GetPerformanceCounter();
    world_->SetRealClock([start] {
      return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    });
  }
  UpdateViewport();
  return true;
}

// The world gets a plain pointer and systems_ the ownership. Growing the vector moves the
// unique_ptrs, not the systems, so the world's pointer stays valid.
void App::Own(std::unique_ptr<WorldSystem> system) {
  world_->AddSystem(system.get());
  systems_.push_back(std::move(system));
}

bool App::LoadScene(const std::string& name) {
  auto doc = world_->resources().LoadJson(name);
  if (!doc) {
    LogError("app: scene '", name, "' not found");
    return false;
  }
  // The eng:: prefix is needed because the member of the same name hides the free function.
  return eng::LoadScene(*world_, *doc, name);
}

void App::UpdateViewport() {
  if (options_.headless || !Graphics::window()) {
    viewport_ = {0, 0, float(options_.width), float(options_.height)};
    return;
  }
  int w = 0, h = 0;
  Graphics::DrawableSize(w, h);
  viewport_ = LetterBox(w, h, 9.0f / 16.0f);
  renderer_->SetScreenSize(int(viewport_.w), int(viewport_.h));
}

// Scales window units to drawable pixels, takes the position inside the viewport as a fraction,
// and applies it to the renderer's screen size. With a 540-wide window, a 1080x1920 drawable and a
// screen of that size, (270, 240) becomes (540, 480) and, with y flipped, (540, 1440). Points in
// the letter-box bars fall outside the screen range; they are not clamped.
Vec2 App::WindowToScreen(Vec2 p) const {
  float scale = 1;
  if (!options_.headless && Graphics::window()) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(Graphics::window(), &ww, &wh);
    Graphics::DrawableSize(dw, dh);
    if (ww > 0) scale = float(dw) / float(ww);
  }
  float sw = renderer_ ? float(renderer_->screenWidth()) : viewport_.w;
  float sh = renderer_ ? float(renderer_->screenHeight()) : viewport_.h;
  float x = (p.x * scale - viewport_.x) / std::max(1.0f, viewport_.w) * sw;
  float y = (p.y * scale - viewport_.y) / std::max(1.0f, viewport_.h) * sh;
  return {x, sh - y};
}

void App::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& h : eventHandlers)
      h(e);
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED))
      UpdateViewport();
    // The window's pixels may be gone (uncovered, resized, shown again): present the screen
    // again, which the renderer still holds.
    if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED)
      presentPending_ = true;
  }
}

bool App::Frame(double dt) {
  PollEvents();
  for (auto& hook : frameHooks)
    if (!hook(frame_)) quit_ = true;
  if (quit_) return false;
  world_->Step(dt);
  if (!options_.headless) {
    if (renderer_->screenRedrawn() || presentPending_) {
      int w = 0, h = 0;
      Graphics::DrawableSize(w, h);
      renderer_->PresentToWindow(w, h, viewport_);
      Graphics::Present();
      presentPending_ = false;
    }
  } else {
    Graphics::FinishHeadlessFrame();
  }
  ++frame_;
  if (world_->quitRequested()) quit_ = true;
  return !quit_;
}

int App::Run() {
  if (!renderer_) return 1;
  // Headless runs without a frame count do one frame, or follow the input script to its end.
  int64_t frames = options_.frames;
  if (frames < 0 && options_.headless) frames = frameHooks.empty() ? 1 : (int64_t(1) << 40);
  Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
  // Busy time: from the start of a frame to the end of its present, pauses left out.
  double busy = 0;
  const int64_t firstFrame = frame_, firstDraw = renderer_->screenDraws();
  while (!quit_ && (frames < 0 || frame_ < frames)) {
    double dt = kFixedFrame;
    if (!options_.headless) {
      Uint64 now = SDL_GetPerformanceCounter();
      dt = std::clamp(double(now - last) / double(freq), 0.0, 0.1);
      last = now;
    }
    const Uint64 begun = SDL_GetPerformanceCounter();
    const bool more = Frame(dt);
    busy += double(SDL_GetPerformanceCounter() - begun) / double(freq);
    if (!more) break;
    if (!options_.headless) {
      // vsync normally holds the pace; this keeps 60 frames per second where it does not.
      double spent = double(SDL_GetPerformanceCounter() - last) / double(freq);
      if (spent < kFixedFrame) SDL_Delay(Uint32((kFixedFrame - spent) * 1000));
    }
  }
  if (options_.frameStats) {
    const int64_t frames = frame_ - firstFrame;
    std::printf("frames %lld drawn %lld busy_ms_per_frame %.3f\n", static_cast<long long>(frames),
                static_cast<long long>(renderer_->screenDraws() - firstDraw),
                frames > 0 ? busy * 1000 / double(frames) : 0.0);
    std::fflush(stdout);
  }
  for (auto& h : exitHooks)
    h();
  bool ok = true;
  if (!options_.screenshot.empty()) ok = WriteScreenshot(options_.screenshot) && ok;
  if (!options_.dumpScene.empty()) ok = WriteSceneDump(options_.dumpScene) && ok;
  return ok ? 0 : 1;
}

bool App::WriteScreenshot(const std::string& path) {
  if (!renderer_) return false;
  Image img = renderer_->Screenshot();
  if (!img.SavePng(path)) {
    LogError("app: cannot write the screenshot ", path);
    return false;
  }
  Log("app: screenshot ", path);
  return true;
}

bool App::WriteSceneDump(const std::string& path) {
  if (!SceneDump::Write(*world_, path)) {
    LogError("app: cannot write the scene dump ", path);
    return false;
  }
  return true;
}

}  // namespace eng
