// The program around a World: the graphics context, the renderer, the frame loop in a window or
// headless, screenshots and scene dumps at exit. Other engine systems (input, physics, audio)
// join through AddSystem or through hooks; a system added here lives as long as the app.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

union SDL_Event;

namespace eng {

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens graphics (window or offscreen) and the renderer; false when no context comes up.
  bool Init();
  World& world() { return *world_; }
  Renderer& renderer() { return *renderer_; }
  const AppOptions& options() const { return options_; }

  // Adds a system owned by the app, called each frame in the order added (after the renderer's
  // own registration; systems that must run before drawing use OnInput..OnPostUpdate).
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    Own(std::move(s));
    return raw;
  }
  void Own(std::unique_ptr<WorldSystem> system);

  // Every SDL event of a frame goes to these before the app handles quit and resize.
  std::vector<std::function<void(const SDL_Event&)>> eventHandlers;
  // Called before each frame's World::Step with the frame index; an input script hooks here.
  // Returning false ends the run (the script asked to stop).
  std::vector<std::function<bool(int64_t frame)>> frameHooks;
  // Called once after the last frame, before the exit screenshot and dump.
  std::vector<std::function<void()>> exitHooks;

  // Installs the player of "--input-script FILE": it parses the file (false, with a message that
  // names the line, stops the program before the run) and plays it through frameHooks. The input
  // system sets it once at start-up.
  using InputScriptLoader = std::function<bool(App&, const std::string& file)>;
  static InputScriptLoader& inputScriptLoader();

  // Loads a scene resource ("Scenes/Demo") into the world; false (logged) when it is missing.
  bool LoadScene(const std::string& name);
  // Runs frames until the frame count is reached, the window closes or a quit is requested.
  int Run();
  // One frame: events, hooks, World::Step(dt), present.
  bool Frame(double dt);

  // The letter-boxed 9:16 game area inside the window (window pixels, top-left origin).
  Rect viewport() const { return viewport_; }
  // Window pixels (top-left origin) to screen points of the game view (bottom-left origin).
  Vec2 WindowToScreen(Vec2 window) const;

  bool WriteScreenshot(const std::string& path);
  bool WriteSceneDump(const std::string& path);

  static constexpr double kFixedFrame = 1.0 / 60.0;

 private:
  void PollEvents();
  void UpdateViewport();

  AppOptions options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  Rect viewport_;
  bool quit_ = false;
  int64_t frame_ = 0;
  bool presentPending_ = true;  // the window needs the screen although it did not change
  // The web polls' switch as Init found it, put back when the app goes.
  std::optional<bool> pollsWaitBefore_;
};

// The letter box: the largest rectangle of the given aspect (width / height) centred in a window.
Rect LetterBox(int windowWidth, int windowHeight, float aspect);

}  // namespace eng
