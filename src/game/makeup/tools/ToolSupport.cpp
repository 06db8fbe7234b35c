/*
 * Gives the tools shared helpers for sound, colliders, node lookup, the working point and the pull
 * test. FitBox and FitCircle size a new collider from the same picture bounds. The one piece of
 * state is PullGauge, whose Grip has to come before Pulled can report anything.
 */
#include "game/makeup/tools/ToolSupport.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"

namespace bb::tools {

void PlaySound(const std::shared_ptr<eng::AudioClip>& clip) {
  if (auto* a = AudioManager::Instance()) a->PlaySound(clip);
}

void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (auto* a = AudioManager::Instance()) a->PlaySoundOnce(clip);
}

namespace {

// The picture's rectangle in the node's own space; a unit square without one.
eng::Rect PictureBounds(eng::Node* n) {
  auto* sr = n->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return {-0.5f, -0.5f, 1, 1};
  return sr->sprite->localBounds();
}

}  // namespace

eng::BoxCollider2D* FitBox(eng::Node* n) {
  if (!n) return nullptr;
  auto* box = n->GetComponent<eng::BoxCollider2D>();
  // Only a new collider is sized; one the node already carries keeps its size and offset.
  if (!box) {
    box = n->AddComponent<eng::BoxCollider2D>();
    eng::Rect b = PictureBounds(n);
    box->SetSize({b.w, b.h});
    box->SetOffset(b.Center());
  }
  box->SetTrigger(true);
  box->SetEnabled(true);
  return box;
}

eng::CircleCollider2D* FitCircle(eng::Node* n) {
  if (!n) return nullptr;
  auto* circle = n->GetComponent<eng::CircleCollider2D>();
  if (!circle) {
    circle = n->AddComponent<eng::CircleCollider2D>();
    eng::Rect b = PictureBounds(n);
    // The smaller side decides: a picture of 2 by 1 gets radius 0.5.
    circle->SetRadius(0.5f * std::min(b.w, b.h));
    circle->SetOffset(b.Center());
  }
  circle->SetTrigger(true);
  circle->SetEnabled(true);
  return circle;
}

void EnableCollider(eng::Node* n, bool on) {
  if (!n) return;
  for (auto& c : n->components())
    if (auto* col = dynamic_cast<eng::Collider2D*>(c.get())) col->SetEnabled(on);
}

eng::Vec3 TipOf(eng::Node* tool) {
  if (!tool) return {};
  eng::Node* tip = tool->FindChild("Tip");
  return tip ? tip->position() : tool->position();
}

eng::Vec3 ToolPosForTip(eng::Node* tool, eng::Vec3 target) {
  // A tool at (2, 3) with its tip at (1, 1) and a target of (5, 5) goes to (6, 7), which carries
  // the tip to (5, 5). The tool must not be null.
  eng::Vec3 pos = tool->position(), tip = TipOf(tool);
  return {target.x - (tip.x - pos.x), target.y - (tip.y - pos.y), pos.z};
}

eng::Node* FindNamed(eng::Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (eng::Node* n = FindNamed(root->child(i), name)) return n;
  return nullptr;
}

void Draw(const TargetLayer::Layer& l, bool on) {
  if (l) l->SetEnabled(on);
}

float PullGauge::DistanceFrom(eng::Vec3 pointer) const {
  return eng::Vec2::Distance({pointer.x, pointer.y}, reference);
}

void PullGauge::Grip(eng::Vec3 pointer) {
  gripping = true;
  gripDistance = DistanceFrom(pointer);
}

bool PullGauge::Pulled(eng::Vec3 pointer, bool held, bool released) {
  if (held && gripping) {
    // Gripped at distance 10, a pointer now at 9.4 gives 0.6 and counts; exactly 0.5 does not. The
    // change is taken from the grip, not from the last frame, so holding still out there keeps the
    // answer true.
    moved = std::fabs(gripDistance - DistanceFrom(pointer));
    if (moved > 0.5f) {
      Vibration::VibrateOnDrag();
      return true;
    }
  }
  if (released) {
    moved = 0;
    gripping = false;
  }
  return false;
}

}  // namespace bb::tools
