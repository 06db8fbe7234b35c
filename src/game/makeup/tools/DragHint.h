// The hint hand of a tool kind's first appearance: once the tool has come to rest on screen, a hand
// moves from the tool's working point towards the middle of the view, where the step's face part
// is, again and again until the player's first press on the game area. It is shown once per kind
// of tool (level-plan id), remembered in the preference store.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class DragHint : public eng::Component {
 public:
  static constexpr const char* kHandSprite = "Tools/Hand_press";
  // Frames the tool and the view must stay still before the hand appears.
  static constexpr int kRestFrames = 20;
  static constexpr float kStrokeSeconds = 1.0f, kPauseSeconds = 0.5f;
  static constexpr float kHandScale = 0.6f;

  // Watches the tool for its kind's first appearance; does nothing when the kind was shown before.
  // The hand goes under handParent (cleared with the tool).
  void Watch(const std::string& toolId, eng::Node* handParent, eng::Node* view);
  eng::Node* hand() const { return hand_.get(); }

 protected:
  void Update() override;

 private:
  bool Still();
  bool OnScreen(eng::Vec3 p) const;
  void Animate();
  void Dismiss();

  std::string toolId_;
  eng::Ref<eng::Node> handParent_, view_, hand_;
  bool watching_ = false;
  int stillFrames_ = 0;
  eng::Vec3 lastTool_, lastView_, lastScale_;
  eng::Vec3 from_;
  float clock_ = 0;
};

}  // namespace bb
