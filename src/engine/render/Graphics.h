// The OpenGL ES 2 context and its window. One context serves the whole process: the app opens it
// in a window or headless (SDL's offscreen driver), tests and tools open a hidden one on demand.
// Every GPU object (textures, render targets, shaders) checks Ready() before it touches GL, so
// code that loads sprites without a context (physics tests, tools) keeps working on CPU data.
#pragma once

#include <string>

struct SDL_Window;

namespace eng {

struct GraphicsOptions {
  bool headless = false;
  int width = 540;  // window size in screen points
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  std::string title;  // the window title, named by the app
};

class Graphics {
 public:
  // Opens the window and the context; false (with an error in the log) when neither comes up.
  static bool Init(const GraphicsOptions& options);
  // A hidden 64 x 64 offscreen context when none is open yet; for tests, tools and benchmarks.
  static bool EnsureHeadless();
  static void Shutdown();
  static bool Ready();
  static bool headless();

  static SDL_Window* window();
  // The window's drawable size in pixels (differs from its size in points on high-DPI screens).
  static void DrawableSize(int& w, int& h);
  static void Present();
  // Ends a frame that is not presented (headless): hands the queued drawing to the driver, which
  // otherwise keeps every frame's buffers until a present that never comes.
  static void FinishHeadlessFrame();
  // Waits until the driver has drawn everything queued (as a window's present does): timings of
  // headless frames that include their drawing.
  static void WaitForDrawing();
  // Whether the last GL call sequence left an error; logs it with the given context.
  static bool CheckError(const char* where);
  // Identifies the open context; GPU objects made in another (closed) context are recreated.
  static void* context();
};

}  // namespace eng
