// The base of every makeup tool. Its host (the level flow, or a story level) instantiates a tool
// template, calls InitTool once with itself as the host and GetStepCount, and the tool calls the
// host's OnFinishTool once when it is done.
//
// The base gives every tool the same services on top of its host: the bound face-part layers, a
// view focused on one face part (by moving and scaling the level base that holds the character,
// never the camera), a dotted outline around the part to work on, the three eye states, the
// bottom bar, the pointer of the frame, and a clamp that keeps a dragged tool inside the visible
// area.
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
#include "game/makeup/tools/ToolHost.h"

namespace eng {
class Prefs;
}

namespace bb {

class ToolBase : public eng::Component {
 public:
  // The zoom of the level base while a tool works on an eye or a brow.
  static constexpr float kEyeZoom = 1.6575f;

  eng::Vec3 startPos{20, 10, 0};  // where the tool enters from and leaves to (world)
  eng::Vec3 endPos{8, 10, 0};     // where it rests after entering (world)

  // Starts the tool for its host; info carries what a starting tool passes to a tool it starts.
  virtual void InitTool(ToolHost& host, const std::vector<std::any>& info);
  virtual int GetStepCount() { return 1; }
  // A tool that paints in strokes: whether it is at work now (ready and painting, so the undo
  // button is offered), whether its last stroke can be taken back, and taking it back. A tool
  // that paints nothing answers no to all three.
  virtual bool PaintsStrokes() const { return false; }
  virtual bool CanUndoStroke() const { return false; }
  virtual bool UndoStroke() { return false; }
  // The host InitTool was given; null before, or once the host is gone.
  ToolHost* host() const { return host_.get(); }

  // Finished flags of the eye makeup, stored under the host character's name.
  bool EyelinerFinished() const;
  void SetEyelinerFinished(bool v);
  bool EyeShadowFinished() const;
  void SetEyeShadowFinished(bool v);
  bool FalseLashesFinished() const;
  void SetFalseLashesFinished(bool v);
  bool DoubleEyelidFinished() const;
  void SetDoubleEyelidFinished(bool v);
  // The eye makeup a character wears, as its finished flags say.
  struct EyeMakeup {
    bool liner = false, shadow = false, lashes = false, crease = false;
  };
  static EyeMakeup StoredEyeMakeup(const eng::Prefs& prefs, const std::string& character);
  // Sets the finished flags of a character loaded with the given tools already done (the levels
  // before the saved one): a finished step's makeup stays on, a step still to play is cleared.
  static void RestoreEyeMakeupFlags(eng::Prefs& prefs, const std::string& character,
                                    const std::vector<std::string>& finishedTools);
  // The open eye with that makeup drawn for it: the look a finished step rests in.
  static void OpenEyes(TargetLayer& g, EyeMakeup makeup);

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
  void FocusReset(float duration, std::function<void()> callback = {});
  void FocusResize(float size, float duration);

  // The tab bar is down while a tool works on the face, so the two never overlap; it comes back
  // once the step is done.
  void ShowBottomBar();
  void HideBottomBar();
  static void ShowBar(eng::Node* bar);

  // Keeps the tool's node inside the visible area.
  void DragAreaControl();
  eng::Vec3 ClampToView(eng::Vec3 p) const;

 protected:
  TargetLayer* layer = nullptr;
  eng::Ref<eng::Skeleton> toolAnimation;

  // Binds the host's layers again (after the player chose a variant) and puts the tool at its
  // start position, as InitTool does.
  void Rebind();
  // Takes the host without binding or moving anything (a part that stays where its template put
  // it).
  void AdoptHost(ToolHost& host) { host_ = eng::Ref<ToolHost>(&host); }
  // Offers the variants of the host character in the selection panel; without a panel the
  // first variant is chosen at once.
  void OpenVariantPanel(const PathList& variants, const std::string& toolName,
                        std::function<void(int)> onSelect);
  // Keeps a variant chosen for a face part under the host character's name, where the layer
  // bindings read it.
  void StoreVariant(SaveKeys::VariantPart part, int index);
  // The host's tool parent and level base; null without a host.
  eng::Node* ToolParent() const;
  eng::Node* LevelBase() const;

  // The pointer takes no input while a panel holds it (the settings screen is open).
  bool ToolInputEnabled() const { return !Pointer().gated; }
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
  bool Flag(SaveKeys::EyeTool tool) const;
  void SetFlag(SaveKeys::EyeTool tool, bool v);
  static void ShowPair(const TargetLayer::Layer& right, const TargetLayer::Layer& left, bool shown);
  eng::Ref<ToolHost> host_;
  static inline eng::Ref<eng::Node> dotLineRect_;
};

}  // namespace bb
