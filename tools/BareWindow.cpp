// The baseline of start-up and frame figures: the least a program showing this game's frames has
// to do on the same drivers. It opens an SDL2 window with an OpenGL ES 2 context (hidden, on SDL's
// offscreen driver with --headless, as the game's headless runs are), clears it and presents a
// frame, --frames N times at the game's 60 frames a second (default once), then exits.
// --frame-stats prints the frames and the busy time per frame as the game does.
// scripts/startup-ratio.sh and scripts/window-ratio.sh time it against the game.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool headless = false, stats = false;
  long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--frame-stats") == 0) stats = true;
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
  }
  if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : 0);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  if (!headless) SDL_GL_SetSwapInterval(1);
  glClearColor(1, 0.9f, 0.93f, 1);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  double busy = 0;
  bool quit = false;
  for (long frame = 0; frame < frames && !quit; ++frame) {
    const Uint64 begun = SDL_GetPerformanceCounter();
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) quit = true;
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const double spent = double(SDL_GetPerformanceCounter() - begun) / double(freq);
    busy += spent;
    if (frame + 1 < frames && spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
  }
  glFinish();
  if (stats)
    std::printf("frames %ld drawn %ld busy_ms_per_frame %.3f\n", frames, frames,
                frames > 0 ? busy * 1000 / double(frames) : 0.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
