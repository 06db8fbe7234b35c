// The area painting tools: each paints one face-part layer through the paint canvas on its own
// node until enough of the layer is covered, then tidies the layers and leaves. They share one
// shape: move in, drag the tool over the face while the canvas stamps the brush at the tool tip,
// measure coverage on every release, and on the winning release finish.
//
// The foam brush and the cream mask add paint (Draw), the two razors take it off (Erase); the
// blush brush and the lipstick first let the player choose a shade in the selection panel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Tween.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/paint/PaintCanvas.h"

namespace bb {

// What the area tools have in common: the canvas, the ready and dragging flags, the two ways of
// following the pointer, and the stroke itself.
class AreaPaintTool : public ToolBase {
 public:
  // The title counter shows the coverage as this many steps toward the win, so that a player
  // rubbing the face sees it fill without lifting the finger.
  static constexpr int kCoverageSteps = 10;
  // While a stroke goes on the coverage is measured this often (seconds of stroke), not every
  // frame: each measurement reads the whole mask back.
  static constexpr float kMeasureInterval = 0.25f;

  int GetStepCount() override { return kCoverageSteps; }
  // While the tool is ready and its canvas paints; the stroke taken back puts the canvas and the
  // title's counter where they were before it. A finished layer cannot be taken back.
  bool PaintsStrokes() const override;
  bool CanUndoStroke() const override;
  bool UndoStroke() override;
  bool ready() const { return isReady; }
  bool dragging() const { return isDragging; }

 protected:
  bool isDragging = false;
  bool isReady = false;
  eng::Ref<PaintCanvas> drawable;

  // A stroke: a press off the UI grabs the tool, holding drags it (kept in view) while the canvas
  // stamps at the tool tip, and each release measures the coverage. The tools add their sounds
  // and animations at each step, and say what a release that covers enough does.
  void Update() override;
  virtual void OnGrab() {}
  virtual void OnStroke() {}
  virtual void OnLift() {}
  virtual void OnCovered() {}
  // Follows at the pointer's offset on z 0 (GrabAtOffset); otherwise keeping z (GrabKeepingZ).
  bool followAtZero_ = false;

  // The canvas on this node prepared on the layer (shown by InitPaint); none, no painting.
  void PreparePaint(const TargetLayer::Layer& target);
  bool CanvasWins();
  // The coverage p as steps of the title counter: full only above the canvas's threshold.
  int CoverageSteps(float p) const;
  void ShowCoverage(float p);
  // Steps the painting fills; a tool with a further phase keeps the last step for it.
  virtual int PaintSteps() const { return kCoverageSteps; }
  // Steps already full before this layer's painting (a tool that paints two sides in turn).
  virtual int StepsBefore() const { return 0; }

  // Grab keeping the pointer's offset from the tool; the tool then follows at that offset, z 0.
  void GrabAtOffset();
  // Grab keeping the tool's offset from the pointer; the tool follows with its z unchanged.
  void GrabKeepingZ();
  // Moves the tool with the pointer, the way it was grabbed; returns where it put the tool.
  eng::Vec3 Follow();
  // The working point of the tool at a position: where the canvas stamps (z 0).
  eng::Vec3 Tip(eng::Vec3 toolPosition) const;

  // The move from startPos to endPos over 1 s, followed by the given steps.
  eng::Sequence MoveIn1s();
  // The move back to startPos over 1 s, followed by the given steps.
  eng::Sequence MoveOut1s();
  // The view back to the whole face at scale 1 over 1 s.
  void ResetCamera1s();
  // A loose part of the template (a case, a hint) moved under the tool parent, so that it stays
  // where it is put while the tool moves, and goes with the tool when the host clears it.
  void PlaceUnderToolParent(eng::Node* n, eng::Vec3 world);

  static void PlaySound(const std::shared_ptr<eng::AudioClip>& clip);
  static void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip);
  static void StopSound();
  void FinishTool();

  eng::Vec2 offset;      // pointer - tool at the press
  eng::Vec3 DragOffset;  // tool - pointer at the press

 private:
  void MeasureWhileRubbing();
  // A stroke that ended short: the dotted outline goes around the part still unpainted.
  void ShowMissing();
  float strokeClock_ = 0;              // stroke time since the last measurement
  eng::Ref<eng::Node> missingMarker_;  // under the tool parent, sized to the unpainted part
};

// The powder puff: closes the eyes, powders the face, leaves them half open.
class PowderPuffTool : public AreaPaintTool {
 public:
  eng::Ref<eng::Skeleton> powderCase;  // the powder case, a separate node of the template
  eng::Vec3 animStartPos{1.23f, -1.2f, 0};
  std::shared_ptr<eng::AudioClip> sound;

  PowderPuffTool() { followAtZero_ = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  virtual void MoveIn();

 protected:
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
  void MoveOut();
  // The end of the move-out: the blush brush has its own.
  virtual void OnWin();
  bool stopSoundOnRelease_ = false;  // the blush brush falls silent on every release
};

// The blush brush: the powder puff's shape on the chosen blush, no eye change.
class BlushTool : public PowderPuffTool {
 public:
  eng::Ref<eng::Skeleton> blushCase;  // the blush case
  BlushTool() { stopSoundOnRelease_ = true; }

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);

 protected:
  void OnWin() override;
};

// The foam brush: foam over the stubble; it leaves without moving out.
class FoamTool : public AreaPaintTool {
 public:
  std::shared_ptr<eng::AudioClip> sound;
  FoamTool() { isDragging = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;

 protected:
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
};

// The razor: shaves the foam and the stubble under it.
class RazorTool : public AreaPaintTool {
 public:
  std::shared_ptr<eng::AudioClip> sound;
  RazorTool() { isDragging = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;

 protected:
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
};

// The electric razor: shaves the stubble while the eyes follow it. After the foam brush the
// stubble is under the foam, so it shaves the foam off, and the stubble with it.
class ElectricRazorTool : public AreaPaintTool {
 public:
  std::shared_ptr<eng::AudioClip> sound;
  ElectricRazorTool() { isDragging = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;

 protected:
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
};

// The lipstick: paints the chosen shade; the finished lips replace the bare ones.
class LipstickTool : public AreaPaintTool {
 public:
  // 0 plays when the lipstick arrives, 1 while it is dragged.
  std::vector<std::shared_ptr<eng::AudioClip>> sounds;
  LipstickTool() { isDragging = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);

 protected:
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
  std::shared_ptr<eng::AudioClip> Sound(size_t i) const;
};

// The cream-mask brush: spreads the mask, then loads the peel-off strip that finishes the step.
class CreamMaskTool : public AreaPaintTool {
 public:
  std::shared_ptr<eng::AudioClip> sound;
  eng::Ref<eng::Node> tutorial;  // the animated hand that shows the peel-off gesture

  CreamMaskTool() { followAtZero_ = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void LoadCreamMask();

 protected:
  void OnGrab() override;
  void OnStroke() override;
  void OnLift() override;
  void OnCovered() override;
  void MoveOut();
};

// The peel-off strip of the cream mask, started by the cream-mask brush with its host: dragged by
// its handle "KongZhi"; released touching its target it flies off and ends the step, otherwise it
// slides back to try again. The hint that shows the gesture steps aside while the strip is held
// and plays again after a miss. The strip stays where its template put it.
class PeelOffStripTool : public ToolBase {
 public:
  eng::Ref<eng::Collider2D> targetCollider;
  std::shared_ptr<eng::AudioClip> sound;
  eng::Ref<eng::Node> hint;  // the animated hand, if the cream-mask brush gave one

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  bool ready() const { return isReady; }
  bool dragging() const { return isDragging; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool GrabbedHandle(eng::Vec3 p) const;
  void Release();
  // Shows or hides the hint; shown, it plays its gesture from the start.
  void ShowHint(bool shown);

  eng::Ref<eng::Collider2D> thisCollider;
  bool isReady = false;
  bool isDragging = false;
  eng::Vec2 offset;
  eng::Vec3 originPos;
};

}  // namespace bb
