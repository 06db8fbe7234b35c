// A 2D rigid body: the colliders on its node move with it. Dynamic bodies fall and collide and
// write their pose back to the node after every fixed step; kinematic bodies move by their
// velocity or by their node; static bodies move only with their node. Moving the node of any body
// teleports the body. Units: world units, seconds, degrees; mass in kilograms.
//
// Fields (prefab keys): "bodyType" ("Dynamic", "Kinematic", "Static"), "simulated",
// "gravityScale", "velocity", "angularVelocity", "mass", "linearDrag", "angularDrag",
// "freezeRotation".
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class b2Body;

namespace eng {

class Physics;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  // A body that is not simulated takes no part in the world: its colliders touch nothing and
  // queries do not find them.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  Vec2 velocity() const;  // world units per second
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  float mass() const { return mass_; }
  void SetMass(float mass);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // A force in newtons at the centre of mass, for the next step; an impulse changes the velocity
  // at once.
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  // World pose of the body (the node's pose as of the last fixed step).
  Vec2 position() const;
  float rotation() const;
  bool inWorld() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  void ApplySettings();
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;

  Physics* physics_ = nullptr;
  b2Body* body_ = nullptr;
  uint64_t syncedVersion_ = 0;
  bool poseWarned_ = false;
  int index_ = -1;
};

}  // namespace eng
