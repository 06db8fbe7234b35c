// The attach tools: dragged onto a target until their trigger touches it, they then take over,
// glide to a fixed working place next to the target, play their work animation and show the
// target layer. The false-lash tweezers hand each eye over to the lower-lash brush; the
// highlighter pen hands the nose over to the sponge, which blends the highlight by itself; the
// story levels start the plain attach tool on a target of their own.
//
// Taking over on the first touch means a tool can never be dropped half on its target: the
// player only has to bring the tool's tip (its trigger) to the target.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Tween.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/paint/PaintCanvas.h"

namespace bb {

// What the attach tools share: the drag, and a chain of steps killed with the tool's tweens.
class AttachTool : public ToolBase {
 public:
  bool ready() const { return isReady; }
  bool dragging() const { return isDragging; }
  // Comes in from its start to its resting place, opens and is ready: not before it has come
  // in, so the drag starts at the resting place.
  virtual void MoveIn();

 protected:
  void Update() override;
  // A press grabs the tool where it is (pointer - tool); the tool then follows on z 0.
  virtual bool TestsOverUI() const { return false; }
  virtual bool NeedsToolInput() const { return true; }
  virtual bool KeepsInView() const { return true; }
  virtual void OnHeld() {}
  eng::Sequence NewChain();

  // The moves in and out every attach tool makes, with the steps that follow them.
  eng::Sequence MoveInChain();
  void PlayOpenThenReady(eng::Sequence& seq);
  // The take-over: no longer ready, and a chain that glides the tool to its working place in
  // half a second, for the work to follow.
  eng::Sequence GlideChain(eng::Vec3 workPlace);
  // For the tools that take over for good: the first touch once ready does (true), and stops
  // the drag; later touches do nothing.
  bool TakeOver();

  // Gives a layer a box collider of its sprite's size (once) and turns it on.
  static eng::BoxCollider2D* GiveBox(const TargetLayer::Layer& l);
  static void DestroyBox2D(const TargetLayer::Layer& l);
  static void SetDrawing(const TargetLayer::Layer& l, bool on);
  static void PlayAudio(const std::shared_ptr<eng::AudioClip>& clip);
  static void StopAudio();
  float AnimDuration(const char* name) const;

  bool isDragging = false;
  bool isReady = false;
  bool takenOver = false;  // see TakeOver
  eng::Vec2 offset;
};

class LowerLashBrushTool;

// The false-lash tweezers: stick the upper lash on each eye, right first, and hand each eye over
// to the lower-lash brush.
class LashTweezersTool : public AttachTool {
 public:
  eng::Ref<eng::Node> lowerLashBrush;  // the lower-lash brush, a node of the template
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);
  void MoveIn() override;
  void ShowTool(bool isShow);
  void Attach();
  void InitLowerLashBrush(bool isRight);
  void OnFinishLowerLashBrush();
  int eyeIndex() const { return eyeIndex_; }
  eng::SpriteRenderer* target() const { return targetLayer.get(); }

 protected:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnLift();
  // The upper lash of that eye (0 right, 1 left) is the target; the left eye comes into view.
  void SetPaintOn(int eye);
  eng::Routine PlaySound(float duration);

  eng::Vec3 animStartPos{1.23f, -1.2f, 0};
  int eyeIndex_ = 0;
  TargetLayer::Layer targetLayer;
  bool attaching_ = false;
};

// The lower-lash brush: brushed onto the lower lash line of the eye the tweezers just did. Only a
// touch of that lash layer counts.
class LowerLashBrushTool : public AttachTool {
 public:
  TargetLayer::Layer targetLayer;
  eng::Vec3 animStartPos{1.23f, -1.2f, 0};
  std::shared_ptr<eng::AudioClip> sound;

  // info = [isRight: bool, the tweezers' node]
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void Attach();

 protected:
  bool TestsOverUI() const override { return true; }
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  eng::Routine PlaySound(float duration);

  eng::Ref<eng::Node> onEndReceiver;
  bool attaching_ = false;
};

// The highlighter pen: put on the nose, it draws the highlight's line and hands over to the
// sponge.
class HighlighterTool : public AttachTool {
 public:
  eng::Ref<eng::Node> blendingSponge;  // the sponge, a node of the template
  eng::Vec3 animStartPos{1.23f, -1.2f, 0};
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);
  void Attach();

 protected:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void MoveOut(eng::Sequence& seq);

  TargetLayer::Layer targetLayer;
};

// The blending sponge: put on the nose, it sweeps the highlight down by itself.
class BlendingSpongeTool : public AttachTool {
 public:
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void Attach();
  bool sweeping() const { return sweeping_; }

 protected:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void MoveOut(eng::Sequence& seq);
  eng::Routine PaintingRoutine(float duration);

  eng::Vec3 animStartPos{1.23f, -1.2f, 0};
  eng::Ref<PaintCanvas> drawable;
  TargetLayer::Layer targetLayer;
  bool sweeping_ = false;
};

// The attach tool of the story levels: info = [the target node, the receiver node]. Brought to the
// target it works there, tells the receiver that it is right (the receiver's puzzle element
// answers the named message "OnRight"), and leaves. It paints where the pointer leads it, not
// where it was grabbed.
class CommonAnimTool : public AttachTool {
 public:
  TargetLayer::Layer targetLayer;
  eng::Ref<eng::Node> onEndReceiver;
  eng::Vec3 animStartPos{1.23f, -1.2f, 0};  // the working place, world

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void Attach();

 protected:
  bool NeedsToolInput() const override { return false; }
  bool KeepsInView() const override { return false; }
  void OnHeld() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void MoveOut(eng::Sequence& seq);

  eng::Ref<PaintCanvas> drawable;
  bool attaching_ = false;
};

}  // namespace bb
