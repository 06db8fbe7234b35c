// Small services the contact, pull and spot tools share: sounds, colliders fitted to a face part's
// picture, the tool's working point, nodes found by name and the pull test.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"
#include "game/common/TargetLayer.h"

namespace bb::tools {

void PlaySound(const std::shared_ptr<eng::AudioClip>& clip);
void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip);

// A box (or circle) collider on a face part, the size of its picture; an existing one is reused
// and enabled. A trigger either way, so that the tools' contacts reach both sides.
eng::BoxCollider2D* FitBox(eng::Node* n);
eng::CircleCollider2D* FitCircle(eng::Node* n);
void EnableCollider(eng::Node* n, bool on);

// The working point of a tool: its child "Tip", else the tool's own position (world).
eng::Vec3 TipOf(eng::Node* tool);
// Where the tool's node has to go for its working point to land on a world point.
eng::Vec3 ToolPosForTip(eng::Node* tool, eng::Vec3 target);

// The first node of that name at or below root, depth first.
eng::Node* FindNamed(eng::Node* root, const std::string& name);

// Turns a layer's drawing on or off, its node and colliders staying as they are.
void Draw(const TargetLayer::Layer& l, bool on);

// The pull test of the tools the player pulls or squeezes: the pointer's distance from a far
// reference point is compared with that distance at the grip, so a movement towards or away
// from the point counts, either way, and one across it hardly does.
struct PullGauge {
  eng::Vec2 reference;     // the far point (world)
  bool gripping = false;   // a grip is taken and the pointer has not been let go since
  float gripDistance = 0;  // the pointer's distance from the reference at the grip
  float moved = 0;         // how far that distance had changed at the last test

  float DistanceFrom(eng::Vec3 pointer) const;
  // Grips at the pointer: later pulls are measured from here.
  void Grip(eng::Vec3 pointer);
  // True (with a buzz) in a frame in which the held pointer is more than half a unit off the
  // grip distance; a release ends the grip.
  bool Pulled(eng::Vec3 pointer, bool held, bool released);
};

}  // namespace bb::tools
