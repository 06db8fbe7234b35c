// The paint canvas of the makeup tools. It makes one sprite layer paintable: the layer is drawn
// through a mask (a render target as large as the layer's texture, of which only alpha counts),
// the tool stamps a brush image into the mask at its tip every frame it is dragged, and on each
// release the tool asks whether enough of the mask is painted. In Draw mode paint reveals the
// layer (makeup appears where the brush went); in Erase mode it hides it (foam and stubble go).
//
// Painting stays on the graphics side: one stamp is one textured quad drawn into the mask with the
// brush material. The processor reads the mask only to measure coverage, once per release.
//
// The mapping from the layer's local space to mask pixels (local (0, 0) = mask centre, 100 pixels
// per unit, y down in the mask) holds for sprites that fill their texture with a centred pivot,
// which is how paintable layers are made.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace bb {

enum class DrawMode { Draw = 0, Erase = 1 };

class PaintCanvas : public eng::Component {
 public:
  eng::Vec2 brushSize{3, 3};               // scale of the brush image in x and y
  eng::Vec3 brushOffset{-1.5f, -1.5f, 0};  // tool position to tool tip, world units (z unused)
  float finishPercent = 0.73f;             // coverage that must be exceeded to win
  bool canPaint = false;
  eng::Ref<eng::SpriteRenderer> targetRenderer;
  std::shared_ptr<eng::Texture> brushTex;
  DrawMode drawMode = DrawMode::Erase;
  float alphaValue = 0.3f;  // opacity of one stamp

  // Prepares the canvas on the layer (or on targetRenderer when null) with a fresh, empty mask.
  void InitPaint(eng::SpriteRenderer* layer = nullptr);
  // Stamps the brush at a world point: the tool's working point (its tip), which the tool works
  // out from where it is; nothing while painting is off.
  void PaintAt(eng::Vec3 world);
  // Measures coverage at the end of a stroke (a release); above finishPercent the mask is
  // finished and painting stops. Otherwise the stroke can be taken back with UndoStroke.
  bool JudgeWin();
  // Whether the last stroke can be taken back: one was measured by JudgeWin since InitPaint or
  // the last undo, and painting goes on (a finished mask stays finished).
  bool canUndo() const { return canPaint && canUndo_; }
  // Puts the mask back as it was before the last stroke, and lastPercent with it; false when
  // there is nothing to take back. One stroke only: a second undo needs a new stroke first.
  bool UndoStroke();
  // Share of every fifth mask pixel whose alpha is at least 11 (of 255), in [0, 1].
  float GetPaintPercent();
  // The result of the last measurement (0 before the first).
  float lastPercent() const { return lastPercent_; }
  // Where paint was still missing at the last measurement: the bounds of the unpainted part of
  // the layer, in the painted layer's own units; false when nothing is missing (or no mask).
  bool MissingBounds(eng::Rect& local) const;
  // The layer the canvas paints; null before InitPaint.
  eng::Node* paintedLayer() const { return dressRoot.get(); }
  // Fills the mask so that the whole layer shows: opaque in Draw mode, transparent in Erase mode.
  void ClearRenderTexture();
  // One brush stamp; penpos is in the layer's local space (z unused).
  void CopyTexture(eng::RenderTarget& renderTexture, const eng::Texture& source, eng::Vec2 sz,
                   eng::Vec3 penpos, float alpha);

  // A w x h mask cleared to transparent black, without depth.
  static std::shared_ptr<eng::RenderTarget> NewRenderTexture(int w, int h);
  // The target's pixels as a new texture without alpha (every pixel reads alpha 255).
  static std::shared_ptr<eng::Texture> ToTexture2D(const eng::RenderTarget& rTex);

  // Replaces the reference of the coverage measurement (one pixel per mask pixel, row-major):
  // only samples whose reference alpha is at least 90 count. InitPaint sets one where all count.
  void SetReference(std::vector<eng::Pixel> reference);

  const std::shared_ptr<eng::RenderTarget>& mask() const { return targetRenderTexture; }
  // Draw calls issued by brush stamps of every canvas since the process started.
  static int stampDrawCalls();

 private:
  float MeasureCoverage();
  // Recounts the samples of mask rows [top, bottom) from cur_colors; picture (the layer's, or
  // null) tells which samples count for the missing-paint cells.
  void CountRows(int top, int bottom, const eng::Image* picture);
  // Keeps the mask just measured as the state after the last stroke.
  void KeepStroke(float percent);

  std::shared_ptr<eng::RenderTarget> targetRenderTexture;
  eng::MaterialPtr mMat;     // the layer's masked-sprite material, this canvas's own copy
  eng::MaterialPtr mPenMat;  // the brush material, this canvas's own copy
  std::vector<eng::Pixel> cur_colors;
  eng::Ref<eng::Node> dressRoot;
  std::vector<eng::Pixel> orig_Colors;
  // Every reference sample qualifies (true for the reference InitPaint reads back): the coverage
  // pass then need not read the reference at all.
  bool allSamplesQualify_ = false;
  bool warnedNoBrush_ = false;
  float lastPercent_ = 0;
  // The coverage counts per mask row, so that a measurement reads back only the rows stamped
  // since the last one. They hold while the mask is at countedVersion_, the version this canvas
  // left it at (0: no counts); anything else that drew into the mask changed it.
  std::vector<uint32_t> rowSamples_, rowUnpainted_;
  int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows stamped since the counts
  uint64_t countedVersion_ = 0;
  uint64_t countedPictureVersion_ = 0;  // the layer picture's, for the cells below
  // Per mask row and column of the coarse grid: the samples on the layer's picture, and how many
  // of them are unpainted.
  struct RowCell {
    int total = 0, missing = 0;
  };
  std::vector<RowCell> rowCells_;
  // Mask pixels (x, row) of the unpainted samples' bounds at the last measurement.
  bool missing_ = false;
  std::shared_ptr<eng::Texture> layerPicture_;  // the painted layer's picture
  int missingX0_ = 0, missingY0_ = 0, missingX1_ = 0, missingY1_ = 0;
  // The mask after the last measured stroke and before it (empty: the fresh mask), with their
  // coverage; kept from the read-back each release makes anyway.
  std::vector<eng::Pixel> afterStroke_, beforeStroke_;
  float afterPercent_ = 0, beforePercent_ = 0;
  bool canUndo_ = false;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::DrawMode, "Draw", "Erase");
