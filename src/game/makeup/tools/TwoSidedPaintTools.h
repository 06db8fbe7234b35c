// The two-sided painting tools: the eyeliner brush, the eye-shadow brush and the eyebrow pencil.
// Each lets the player choose a variant, zooms onto the right eye or brow, paints it through the
// paint canvas until enough is covered, moves over to the left side, paints it, and finishes.
//
// The eye tools switch the eye state around the painting: the liner is painted on the half-open
// eye, the shadow on the closed eye, and the result shows on the open eye. A new choice in the
// panel starts over on the right side with every layer of the tool hidden.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Tween.h"
#include "game/makeup/tools/AreaPaintTools.h"

namespace bb {

// The title counter of a two-sided tool: the right side fills its first half, the left side the
// second.
class TwoSidedPaintTool : public AreaPaintTool {
 protected:
  int PaintSteps() const override { return kCoverageSteps / 2; }
  int StepsBefore() const override { return side() * (kCoverageSteps / 2); }
  virtual int side() const = 0;  // 0 right, 1 left
};

// What the two eye tools share: the side being painted and the step that runs its tween chain.
class EyePaintTool : public TwoSidedPaintTool {
 public:
  eng::Vec3 animStartPos{1.23f, -1.2f, 0};  // kept for the templates; not read
  std::shared_ptr<eng::AudioClip> sound;

  int eyeIndex() const { return eyeIndex_; }  // 0 right, 1 left
  eng::SpriteRenderer* painted() const { return targetLayer.get(); }
  virtual void OnSelectCallback(int index) = 0;
  virtual void MoveIn() = 0;

 protected:
  EyePaintTool() { followAtZero_ = true; }
  int side() const override { return eyeIndex_; }
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  // A fresh chain of steps for this tool, killed with the tool's own tweens.
  eng::Sequence NewChain();
  // Drops whatever the tool was doing: its tweens, the ready and dragging flags.
  void Halt();
  void MoveOut();

  TargetLayer::Layer targetLayer;
  int eyeIndex_ = 0;
};

// The eyeliner brush: paints the liner of the half-open eye, right then left.
class EyelinerTool : public EyePaintTool {
 public:
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index) override;
  void MoveIn() override;

 protected:
  void OnCovered() override;
  void SetPaintOnRight();
  void SwitchToLeftEye();
  void FinishPainting();
};

// The eye-shadow brush: paints the shadow of the closed eye, right then left.
class EyeShadowTool : public EyePaintTool {
 public:
  eng::Ref<eng::Node> onEndReceiver;  // kept for the templates; not read

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index) override;
  void MoveIn() override;

 protected:
  void OnCovered() override;
  void SetPaintOnRight();
  void SwitchToLeftEye();
  void FinishPainting();
};

// The eyebrow pencil: draws the chosen brow on the right, then the same variant on the left.
class BrowPencilTool : public TwoSidedPaintTool {
 public:
  int FinishCount = 0;  // 0 while on the right brow, 1 on the left
  int CameraOrtho = 9;  // kept for the templates; not read
  std::shared_ptr<eng::AudioClip> sound;

  BrowPencilTool() { isDragging = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);
  void MoveIn();
  int index() const { return index_; }

 protected:
  int side() const override { return FinishCount; }
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
  void MoveOut();
  void Connect();
  void ResetSide();

  int index_ = 0;
};

}  // namespace bb
