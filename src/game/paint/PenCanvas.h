// The story pen canvas: makes its node's picture paintable with the finger once StartPaint has
// run. The picture is drawn through an alpha canvas a third of its size each way ("_UserLut": 255
// untouched, 0 painted), kept in memory and painted pixel by pixel on the processor. Each brush
// call marks a disc (or a chain of discs from the last brush point) and uploads only the rectangle
// it changed. On every release the painted share of the picture's opaque part is measured; above
// finishPercent painting stops, the picture clears ("_AllClear" = 1) and the canvas tells its
// painted listeners, which decide what the finished picture means (in a story level, the element
// beside the canvas ends). The pen paints only where the finger is on the game: not over the
// interface, not with a press a control took, not while a panel holds the pointer.
//
// Canvas rows run from the bottom up: canvas pixel (x, y) is value width * y + x.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace bb {

// A brush: called with a world position to paint there.
using Brush_Function = std::function<void(eng::Vec2)>;

class PenCanvas : public eng::Component {
 public:
  static constexpr int Pen_Width = 30;  // brush radius, canvas pixels
  static constexpr int divNum = 3;      // the canvas is the picture's size divided by this

  float finishPercent = 0.73f;  // painted share that must be exceeded to win
  bool canPaint = false;
  Brush_Function current_brush;
  // Physics layers (bit n = layer n) a touch must hit to paint.
  uint32_t Drawing_Layers = 0xFFFFFFFFu;
  // Drags whose dragging gates painting (components that are drag sources; others are ignored).
  std::vector<eng::Ref<eng::Component>> falseDragArr;
  // false: paint only while none of falseDragArr is dragging; true: only while one of them is.
  bool withDragPaint = false;

  // Builds a fresh canvas over the node's picture and turns painting on; every call starts over.
  void StartPaint();
  void StopPaint() { canPaint = false; }
  void ResetCanvas();
  void SetPenBrush();
  void PenBrush(eng::Vec2 world);
  void BrushTemplate(eng::Vec2 world) { PenBrush(world); }
  // Canvas coordinates of a world point (not rounded to whole pixels).
  eng::Vec2 WorldToPixelCoordinates(eng::Vec2 world) const;
  // Marks a disc of radius thickness around centre in the edited pixels.
  void MarkPixelsToColour(eng::Vec2 centre, int thickness, eng::Color colour);
  // Marks discs every canvas pixel along the segment start..end.
  void ColourBetween(eng::Vec2 start, eng::Vec2 end, int width, eng::Color colour);
  // Writes the marked pixels into the canvas; only the rectangle they cover is uploaded.
  void ApplyMarkedPixelChanges();
  // Sets the whole square around centre and uploads it.
  void ColourPixels(eng::Vec2 centre, int thickness, eng::Color colour);
  float GetPaintPercent() const;
  // Measures the share; above finishPercent, stops painting, clears the picture and reports.
  void JudgeWin();
  // fn runs on every win, after the picture has cleared.
  void AddPaintedListener(std::function<void()> fn) { onPainted_.push_back(std::move(fn)); }

  // Whether the drag gate lets the pen paint in this frame.
  bool DragGateOpen() const;

  const std::shared_ptr<eng::Texture>& canvas() const { return drawable_texture; }
  eng::Vec2 previousDragPosition() const { return previous_drag_position; }

 protected:
  void Update() override;

 private:
  eng::Color Pen_Colour = eng::Color::Clear();
  eng::Pixel Reset_Colour{255, 255, 255, 255};
  std::shared_ptr<eng::Texture> drawable_texture;
  eng::Vec2 previous_drag_position{0, 0};
  std::vector<uint8_t> clean_colours_array;
  // The canvas values being edited (alpha only: the canvas has no colour channels).
  std::vector<uint8_t> cur_colors;
  bool mouse_was_previously_held_down = false;
  bool mouse_held_down = false;
  std::vector<eng::Pixel> orig_Colors;
  eng::MaterialPtr myMat;
  eng::Ref<eng::SpriteRenderer> sr;
  // Bounds of the pixels marked since the last apply, in canvas pixels.
  eng::PixelBox marked_;
  std::vector<std::function<void()>> onPainted_;
};

}  // namespace bb
