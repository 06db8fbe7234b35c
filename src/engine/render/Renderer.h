// The drawing system. Each frame (OnRender): every enabled camera without a target renders the
// world into the screen target, then the UI painters fill a UIDrawList that is drawn on top in
// screen pixels. The app shows the screen target in the window (letter-boxed) and screenshots read
// it back. Draw calls are counted per frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/World.h"

namespace eng {

class Camera;
class Renderable;

class Renderer : public WorldSystem {
 public:
  // Adds itself to the world and sets world.drawOrderOf; removes both when destroyed. The world's
  // active cameras are listed at once; later ones list themselves as they become active.
  explicit Renderer(World& world, int screenWidth = 540, int screenHeight = 960);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  World& world() const { return world_; }

  // ---- the screen -------------------------------------------------------------------------
  // The game view in pixels (9:16 in the app); recreates the screen target when it changes.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  RenderTarget* screen();
  // The screen target as shown: top row first (drawn now if the last frame left it undrawn).
  Image Screenshot();
  // On demand, frames draw only the cameras that render into their own targets; the screen is
  // drawn when a screenshot asks for it. Headless runs, which nobody watches, spend most of
  // their time in the software rasteriser otherwise.
  void SetScreenOnDemand(bool onDemand);
  // With skipping on, a frame whose draws match those of the picture the screen holds (the same
  // geometry, colours, textures at the same versions, materials, clips, cameras and screen) is not
  // rasterised again: the frame is recorded first and compared as a whole, so whatever changes
  // the picture makes it differ. Where only some draws differ, only the rectangle their old and
  // new places cover is rasterised again. Windows skip; frames that must draw (benchmarks) do not.
  void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
  // Whether the last frame rasterised the screen (what a window must present again), and how
  // many frames have.
  bool screenRedrawn() const { return screenRedrawn_; }
  int64_t screenDraws() const { return screenDraws_; }
  // Draws the screen target into the window's default framebuffer at a viewport (window
  // pixels, top-left origin), clearing the rest black: the letter box.
  void PresentToWindow(int windowWidth, int windowHeight, const Rect& viewport);

  // ---- cameras ----------------------------------------------------------------------------
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  // The active cameras in hierarchy order.
  std::vector<Camera*> cameras() const;
  // The first of them with isMain, else the first; nullptr when there is none.
  Camera* mainCamera() const;

  // ---- frames -----------------------------------------------------------------------------
  void OnRender() override;
  // Renders the world as camera sees it into target (the screen when null).
  void RenderCamera(Camera& camera, RenderTarget* target);
  int drawCalls() const { return lastDrawCalls_; }

  // ---- UI ---------------------------------------------------------------------------------
  using UIPainter = std::function<void(UIDrawList&)>;
  // Painters run in the order added, after the world, every frame; returns an id for removal.
  int AddUIPainter(UIPainter painter);
  void RemoveUIPainter(int id);
  // Commands may also be added directly during the frame; the list is cleared after drawing.
  UIDrawList& uiDrawList() { return ui_; }

  // ---- order --------------------------------------------------------------------------------
  // Active, enabled renderables in drawing order.
  std::vector<Renderable*> CollectSorted() const;
  // Position of the node's first renderable in drawing order (higher = later); -1 if it has none.
  double DrawOrderOf(const Node* node) const;

  // Background of the screen when no camera draws.
  Color clearColor = Color::Black();

 private:
  // What one camera that draws into the screen recorded this frame.
  struct Pass {
    Camera* camera = nullptr;
    Mat4 projection;
    bool clear = false;
    Color background;
    DrawRecording draws;
  };
  // Where the picture starts: the last draw that covers the whole screen with opaque pixels
  // (pass -1: a UI command), so nothing under it is rasterised.
  struct Start {
    int pass = 0;  // index into passes_, passes_.size() for the UI
    size_t call = 0;
  };

  // A frame as compared with another: what concerns the whole screen (its size, the cameras,
  // the clear colours, how many draws), and each draw (world call or UI command) as its state and
  // geometry, with the screen pixels it can touch.
  struct FrameRecord {
    struct Piece {
      size_t begin = 0, end = 0;  // its words in keys
      Rect bounds;                // target pixels, top row first; empty when off screen
    };
    std::vector<uint64_t> header, keys;
    std::vector<Piece> pieces;
  };
  // What a frame must rasterise: nothing, a rectangle (target pixels), or everything.
  struct Change {
    bool any = true;
    std::optional<Rect> within;
  };

  void DrawUI(RenderTarget& target, size_t firstCommand = 0);
  std::vector<Camera*> SortedCameras() const;
  void DrawScreen(const std::vector<Camera*>& cameras);
  void RecordPasses(const std::vector<Camera*>& cameras);
  void BuildFrame(FrameRecord& frame) const;
  Change Compare(const FrameRecord& now, const FrameRecord& shown) const;
  Start FindStart() const;
  void Rasterise(RenderTarget& target, const Start& start, const std::optional<Rect>& within);

  World& world_;
  bool screenOnDemand_ = false;
  bool screenStale_ = false;  // the last frame skipped the screen
  bool skipUnchanged_ = false;
  bool screenRedrawn_ = false;
  int64_t screenDraws_ = 0;
  std::vector<Pass> passes_;
  size_t passCount_ = 0;
  FrameRecord frame_, shown_;  // this frame's draws, the screen's picture's
  uint64_t shownVersion_ = 0;  // the screen texture's version after drawing it
  int screenWidth_, screenHeight_;
  std::unique_ptr<RenderTarget> screen_;
  QuadBatch batch_;
  UIDrawList ui_;
  std::vector<std::pair<int, UIPainter>> painters_;
  std::vector<Camera*> cameras_;
  int nextPainter_ = 1;
  int frameDrawCalls_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace eng
