/*
 * Keeps a body's settings in plain fields and mirrors them into a Box2D body whenever body_ is
 * set. Setters that take numbers check them first, then store and forward them, so a value set
 * without a body is kept until ApplySettings and ApplyMass push it. Velocity and pose are read
 * from the live body when there is one, since Box2D changes them as it steps. Angles are degrees
 * here and radians in Box2D, so they are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

ENG_ENUM_NAMES(eng::RigidbodyType2D, "Dynamic", "Kinematic", "Static");

namespace eng {

namespace {

// Dynamic shares the default branch with unknown values; SetBodyType turns those away before they
// get here.
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// Rejects a value that is not a finite number, or below `min`, with one warning.
bool Accept(const Rigidbody2D& rb, const char* what, float v, float min, bool strict = false) {
  // NaN and infinities fail isfinite. With strict, min itself is refused too: a mass of 0 is
  // rejected, while a drag of 0 passes. Callers that need no real lower limit pass -1e30f.
  if (std::isfinite(v) && (strict ? v > min : v >= min)) return true;
  LogWarning("Rigidbody2D on '", rb.node() ? rb.node()->Path() : std::string("?"), "': ", what, " ",
             v, " is not allowed; keeping the old value");
  return false;
}

}  // namespace

// Passes false so that Detach does not turn the colliders into static colliders of a node that is
// going away; OnDisable keeps the default and does rehome them.
Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->Detach(this, false);
}

// In a world without a physics system nothing is attached, and the setters then only store their
// values.
void Rigidbody2D::OnEnable() {
  if (Physics* p = world().system<Physics>()) p->Attach(this);
}

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->Detach(this);
}

// The type goes first because Box2D zeroes the velocity of a body made static and ignores
// velocities set on one. The angular velocity follows SetFixedRotation, which clears the spin when
// it changes the flag. Mass is not set here, and both SetType and SetFixedRotation can reset it,
// so ApplyMass has to run afterwards.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetType(ToB2(bodyType_));
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(linearDrag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetFixedRotation(freezeRotation_);
  body_->SetLinearVelocity({velocity_.x, velocity_.y});
  body_->SetAngularVelocity(angularVelocity_ * kDeg2Rad);
  body_->SetEnabled(simulated_);
}

// Box2D derives mass from the fixtures' areas; the body keeps that distribution (centre and
// inertia) but weighs `mass_`.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures, so repeated calls do not scale an already overridden mass.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float offset2 = b2Dot(md.center, md.center);
  if (md.mass > 0) {
    // Box2D gives md.I about the body's origin, so the offset part is removed before scaling and
    // added back with the new mass. For mass 2, centre (1, 0) and I 3, the inertia at the centre
    // is 1; with mass_ 6 it becomes 3, and md.I is 3 + 6 = 9.
    float inertiaAtCentre = (md.I - md.mass * offset2) * (mass_ / md.mass);
    md.mass = mass_;
    // Box2D asserts a positive inertia about the centre; a sliver far from the origin can
    // round to none, and then the body simply does not turn.
    md.I = inertiaAtCentre > 1e-4f * mass_ * offset2 && inertiaAtCentre > 0
               ? inertiaAtCentre + mass_ * offset2
               : 0;
  } else {
    // Fixtures that give no mass leave nothing to scale, so the body becomes a point mass at its
    // origin that does not turn.
    md.mass = mass_;
    md.center.SetZero();
    md.I = 0;
  }
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type != RigidbodyType2D::Dynamic && type != RigidbodyType2D::Kinematic &&
      type != RigidbodyType2D::Static) {
    LogWarning("Rigidbody2D: unknown body type ", static_cast<int>(type));
    return;
  }
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  // SetType makes Box2D recompute the mass from the fixtures, so ApplyMass must follow to restore
  // mass_. Physics is told last, when the body is already in its new state.
  body_->SetType(ToB2(type));
  ApplyMass();
  physics_->BodyChanged(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  if (!body_) return;
  // Disabling takes the fixtures out of the broad phase and ends their Box2D contacts, but keeps
  // the body itself.
  body_->SetEnabled(simulated);
  physics_->BodyChanged(this);
}

// Negative scales are accepted: with -1 a body rises under the default gravity.
void Rigidbody2D::SetGravityScale(float scale) {
  if (!Accept(*this, "gravityScale", scale, -1e30f)) return;
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

// Both components are checked before anything is stored, so a bad y does not leave a half-changed
// velocity.
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Accept(*this, "velocity.x", v.x, -1e30f) || !Accept(*this, "velocity.y", v.y, -1e30f))
    return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

// The field keeps degrees: 180 is stored as 180 and reaches Box2D as about 3.14.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(*this, "angularVelocity", degreesPerSecond, -1e30f)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// On a body that is not dynamic ApplyMass does nothing; mass_ then waits until SetBodyType makes
// the body dynamic.
void Rigidbody2D::SetMass(float mass) {
  if (!Accept(*this, "mass", mass, 0, true)) return;
  mass_ = mass;
  ApplyMass();
}

// Negative drag is refused because it would speed the body up instead of slowing it.
void Rigidbody2D::SetLinearDrag(float drag) {
  if (!Accept(*this, "linearDrag", drag, 0)) return;
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Accept(*this, "angularDrag", drag, 0)) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) {
    body_->SetFixedRotation(freeze);
    // Changing the flag makes Box2D recompute the mass from the fixtures, which would lose mass_.
    ApplyMass();
  }
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (!Accept(*this, "force.x", force.x, -1e30f) || !Accept(*this, "force.y", force.y, -1e30f))
    return;
  // The true wakes a sleeping body, which would otherwise ignore the force. Without a body the
  // force is dropped, not saved for later.
  if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!Accept(*this, "impulse.x", impulse.x, -1e30f) ||
      !Accept(*this, "impulse.y", impulse.y, -1e30f))
    return;
  if (body_) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

// Falls back to the node's position without a body, and to zero without a node.
Vec2 Rigidbody2D::position() const {
  if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
  return node() ? node()->position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * kRad2Deg;
  return node() ? node()->eulerAngles().z : 0;
}

// Properties go through the setters rather than straight to the fields, so values set by key get
// the same checks and reach a live body.
ENG_REGISTER(Rigidbody2D) {
  t.Property<RigidbodyType2D>(
       "bodyType", [](const Rigidbody2D& r) { return r.bodyType(); },
       [](Rigidbody2D& r, const RigidbodyType2D& v) { r.SetBodyType(v); })
      .Property<bool>(
          "simulated", [](const Rigidbody2D& r) { return r.simulated(); },
          [](Rigidbody2D& r, const bool& v) { r.SetSimulated(v); })
      .Property<float>(
          "gravityScale", [](const Rigidbody2D& r) { return r.gravityScale(); },
          [](Rigidbody2D& r, const float& v) { r.SetGravityScale(v); })
      .Property<Vec2>(
          "velocity", [](const Rigidbody2D& r) { return r.velocity(); },
          [](Rigidbody2D& r, const Vec2& v) { r.SetVelocity(v); })
      .Property<float>(
          "angularVelocity", [](const Rigidbody2D& r) { return r.angularVelocity(); },
          [](Rigidbody2D& r, const float& v) { r.SetAngularVelocity(v); })
      .Property<float>(
          "mass", [](const Rigidbody2D& r) { return r.mass(); },
          [](Rigidbody2D& r, const float& v) { r.SetMass(v); })
      .Property<float>(
          "linearDrag", [](const Rigidbody2D& r) { return r.linearDrag(); },
          [](Rigidbody2D& r, const float& v) { r.SetLinearDrag(v); })
      .Property<float>(
          "angularDrag", [](const Rigidbody2D& r) { return r.angularDrag(); },
          [](Rigidbody2D& r, const float& v) { r.SetAngularDrag(v); })
      .Property<bool>(
          "freezeRotation", [](const Rigidbody2D& r) { return r.freezeRotation(); },
          [](Rigidbody2D& r, const bool& v) { r.SetFreezeRotation(v); });
}

}  // namespace eng
