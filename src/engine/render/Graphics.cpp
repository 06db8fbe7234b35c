/*
 * Owns the process's single SDL window and OpenGL ES 2 context, held in file-level variables that
 * every method shares. Init brings up video, then the window, then the context, undoing the
 * earlier steps if a later one fails. The remaining calls query, present, flush or check that
 * context and do nothing harmful before Init or after Shutdown, because they test the handles
 * first.
 */
#include "engine/render/Graphics.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {
namespace {

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gHeadless = false;

// SDL reads these attributes when it creates the window and context, so they must be set before
// SDL_CreateWindow.
void RequestES2() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

bool Graphics::Init(const GraphicsOptions& options) {
  // An open context is kept as it is and the new options are ignored, including a different size
  // or headless setting.
  if (gContext) return true;
  if (options.headless) {
    // Headless runs must not need a display: EGL on Mesa's software rasteriser.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("graphics: SDL video init failed: ", SDL_GetError());
    return false;
  }
  RequestES2();
  // One extra reference to the GL library, so destroying the window does not unload the driver.
  static bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)libraryHeld;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  if (options.resizable && !options.headless) flags |= SDL_WINDOW_RESIZABLE;
  gWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!gWindow) {
    LogError("graphics: cannot open a window: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  gContext = SDL_GL_CreateContext(gWindow);
  if (!gContext) {
    LogError("graphics: cannot create an OpenGL ES 2 context: ", SDL_GetError());
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(gWindow, gContext);
  // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  if (!options.headless) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  gHeadless = options.headless;
  Log("graphics: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

bool Graphics::EnsureHeadless() {
  if (gContext) return true;
  GraphicsOptions o;
  o.headless = true;
  o.width = 64;
  o.height = 64;
  return Init(o);
}

void Graphics::Shutdown() {
  // The context goes before the window it was created for. Clearing both handles makes Ready
  // return false and lets Init open a new pair.
  if (gContext) SDL_GL_DeleteContext(gContext);
  if (gWindow) SDL_DestroyWindow(gWindow);
  gContext = nullptr;
  gWindow = nullptr;
  // The video subsystem and the GL library stay loaded (see Init): unloading the driver would
  // leave what it still holds unattributable, so leak checkers would blame our code for it.
}

bool Graphics::Ready() {
  return gContext != nullptr;
}
bool Graphics::headless() {
  return gHeadless;
}
SDL_Window* Graphics::window() {
  return gWindow;
}
void* Graphics::context() {
  return gContext;
}

void Graphics::DrawableSize(int& w, int& h) {
  // Without a window both sizes come back as 0, so callers must not divide by them unchecked.
  w = h = 0;
  if (gWindow) SDL_GL_GetDrawableSize(gWindow, &w, &h);
}

void Graphics::Present() {
  if (gWindow && gContext) SDL_GL_SwapWindow(gWindow);
}

void Graphics::FinishHeadlessFrame() {
  // glFlush submits the queued commands and returns without waiting, unlike the glFinish in
  // WaitForDrawing.
  if (gContext) glFlush();
}

void Graphics::WaitForDrawing() {
  if (gContext) glFinish();
}

bool Graphics::CheckError(const char* where) {
  // False means either no error or no context; glGetError may not be called without one.
  if (!gContext) return false;
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return false;
  // GL can hold several error flags at once. Draining them keeps old errors from being blamed on
  // the next caller, and only the first is logged.
  while (glGetError() != GL_NO_ERROR) {
  }
  LogWarning("graphics: GL error 0x", std::hex, e, " in ", where);
  return true;
}

}  // namespace eng
