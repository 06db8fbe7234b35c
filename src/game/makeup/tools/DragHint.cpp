#include "game/makeup/tools/DragHint.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/makeup/tools/ToolSupport.h"

namespace bb {

ENG_REGISTER(DragHint) {}

void DragHint::Watch(const std::string& toolId, eng::Node* handParent, eng::Node* view) {
  toolId_ = toolId;
  handParent_ = eng::Ref<eng::Node>(handParent);
  view_ = eng::Ref<eng::Node>(view);
  watching_ = world().prefs().GetInt(SaveKeys::ToolHintSeen(toolId), 0) == 0;
}

bool DragHint::OnScreen(eng::Vec3 p) const {
  const eng::Camera* cam = eng::Camera::Main(world());
  if (!cam) return false;
  float s = cam->orthographicSize, halfW = s * cam->Aspect();
  return std::fabs(p.x) < halfW && std::fabs(p.y) < s;
}

// The tool has come to rest on screen and the view has stopped zooming and moving.
bool DragHint::Still() {
  eng::Vec3 tool = tools::TipOf(node());
  eng::Vec3 view = view_ ? view_->position() : eng::Vec3{};
  eng::Vec3 scale = view_ ? view_->localScale() : eng::Vec3{};
  bool same = tool == lastTool_ && view == lastView_ && scale == lastScale_;
  lastTool_ = tool, lastView_ = view, lastScale_ = scale;
  stillFrames_ = same && OnScreen(tool) ? stillFrames_ + 1 : 0;
  return stillFrames_ >= kRestFrames;
}

void DragHint::Update() {
  if (!watching_) return;
  const auto* events = world().system<eng::EventSystem>();
  if (events) {
    const eng::PointerFrame& p = events->pointer();
    // The player's own press on the game area with the tool in view: the player has found the
    // tool, with the hand or without it.
    // Under the screens of another mode a press is not for the tool at all.
    const ToolBase* tool = GetComponent<ToolBase>();
    bool inView = !tool || !tool->host() || tool->host()->ToolsInView();
    if (inView && p.pressed && !p.takenByUI && !p.gated && !p.overUI &&
        OnScreen(tools::TipOf(node()))) {
      Dismiss();
      return;
    }
  }
  if (!hand_) {
    if (!Still()) return;
    eng::Node* h = world().CreateNode("DragHint", handParent_ ? handParent_.get() : nullptr);
    auto* sr = h->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::Load(world().resources(), kHandSprite);
    sr->sortingLayer = "Top";
    sr->orderInLayer = 40;
    h->SetLocalScale({kHandScale, kHandScale, 1});
    hand_ = eng::Ref<eng::Node>(h);
    from_ = tools::TipOf(node());
    clock_ = 0;
  }
  Animate();
}

// From the working point towards the middle of the view, then a pause, over and over.
void DragHint::Animate() {
  clock_ += static_cast<float>(world().deltaTime());
  float cycle = kStrokeSeconds + kPauseSeconds;
  float t = std::min(std::fmod(clock_, cycle) / kStrokeSeconds, 1.0f);
  eng::Vec3 to{from_.x * 0.35f, from_.y * 0.35f, 0};
  // The hand's fingertips (the top of its picture, 4 units tall) lead.
  eng::Vec3 at = from_ + (to - from_) * (t * t * (3 - 2 * t));
  hand_->SetPosition({at.x + 0.2f, at.y - 2.0f * kHandScale, 0});
}

void DragHint::Dismiss() {
  watching_ = false;
  if (hand_) world().Destroy(hand_.get());
  hand_.reset();
  eng::Prefs& prefs = world().prefs();
  prefs.SetInt(SaveKeys::ToolHintSeen(toolId_), 1);
  prefs.Save();
}

}  // namespace bb
