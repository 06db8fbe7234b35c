// The base of every makeup tool. The flow controller instantiates a tool template, calls InitTool
// once and GetStepCount, and the tool calls the controller's OnFinishTool once when it is done.
//
// The base gives every tool the same services: the controller's bound face-part layers, a view
// focused on one face part (by moving and scaling the level base that holds the character, never
// the camera), a dotted outline around the part to work on, the three eye states, the bottom bar,
// and a clamp that keeps a dragged tool inside the visible area.
//
// The eye-makeup finished flags live in the preference store per character, so they outlive the
// tool that set them until the next character is loaded.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/PointerEvents.h"
#include "game/common/SaveKeys.h"
#include "game/common/TargetLayer.h"

namespace bb {

class ToolSelectPanel;

class ToolBase : public eng::Component {
 public:
  // The zoom of the level base while a tool works on an eye or a brow.
  static constexpr float kEyeZoom = 1.6575f;

  eng::Vec3 startPos{20, 10, 0};  // where the tool enters from and leaves to (world)
  eng::Vec3 endPos{8, 10, 0};     // where it rests after entering (world)

  virtual void InitTool(const std::vector<std::any>& info);
  virtual int GetStepCount() { return 1; }

  // Finished flags of the eye makeup, stored under the current character's name.
  static bool YanXianFinished();
  static void SetYanXianFinished(bool v);
  static bool YanYingFinished();
  static void SetYanYingFinished(bool v);
  static bool JiaJieMaoFinished();
  static void SetJiaJieMaoFinished(bool v);
  static bool ShuangYanPiFinished();
  static void SetShuangYanPiFinished(bool v);
  static void ResetAll();

  // The three eye states, drawn by the stacked lid, liner, shadow and lash layers.
  void OpenUpEye();
  void HalfOpenUpEye();
  void CloseEye();

  // The dotted outline around the part to work on; one at a time for all tools.
  eng::Node* LoadDotLineRect(eng::Node* target);
  static void ClearDotLineRect();
  static eng::Node* CurrentDotLineRect() { return dotLineRect_.get(); }

  // Brings the target to the screen centre by moving the level base; the outline (if asked for)
  // appears once the move has ended.
  void FocusOnLayer(eng::Node* target, float duration, std::function<void()> callback = {},
                    bool showDot = false);
  static void FocusReset(float duration, std::function<void()> callback = {});
  static void FocusResize(float size, float duration);

  static void ShowBottomBar();
  static void HideBottomBar();

  // Keeps the tool's node inside the visible area.
  void DragAreaControl();
  eng::Vec3 ClampToView(eng::Vec3 p) const;

 protected:
  TargetLayer* layer = nullptr;
  eng::Ref<eng::Skeleton> toolAnimation;
  eng::Ref<ToolSelectPanel> toolSelectPanel;

  // Pointer gating shared by the tools: off while the settings screen is open.
  static bool ToolInputEnabled();
  // The pointer of this frame, the same for every tool (nothing pressed without an event
  // system).
  const eng::PointerFrame& Pointer() const;
  bool OverUI() const { return Pointer().overUI; }
  bool Pressed() const { return Pointer().pressed; }
  bool Held() const { return Pointer().held; }
  bool Released() const { return Pointer().released; }
  // The pointer's screen position through the main camera (z 0); the origin without a camera.
  eng::Vec3 PointerWorld() const { return Pointer().world; }

  // Play a named animation on the tool's own skeleton, once or looping; no skeleton, no change.
  void Play(const std::string& name, bool loop);
  void SetPlaybackSpeed(float speed);

  // Show or hide a layer's node; an unbound layer is skipped.
  static void Show(const TargetLayer::Layer& l, bool shown);
  static void Show(const TargetLayer::Layers& ls, bool shown);
  static bool Bound(const TargetLayer::Layer& l) { return static_cast<bool>(l); }

 private:
  static bool Flag(SaveKeys::EyeTool tool);
  static void SetFlag(SaveKeys::EyeTool tool, bool v);
  static void ShowPair(const TargetLayer::Layer& right, const TargetLayer::Layer& left, bool shown);
  static inline eng::Ref<eng::Node> dotLineRect_;
};

}  // namespace bb
