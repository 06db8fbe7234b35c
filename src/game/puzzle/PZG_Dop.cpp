/*
 * Lets the ball fall once a stroke is drawn and decides whether the attempt hits or misses.
 * DrawFinish stores the ball's pose and releases it, Update then looks for a miss, and
 * TriggerEnter2D hands a contact to Hit. drawFinish_ bars a second stroke until Missed clears it,
 * while hit_ is never cleared, so after a hit Update no longer looks for misses.
 */
#include "game/puzzle/PZG_Dop.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_LevelStart.h"
#include "game/puzzle/TapRelays.h"

namespace bb {

ENG_REGISTER(PZG_Dop) {
  t.Base<PZG_Tap>()
      .Field("drawOne", &PZG_Dop::drawOne)
      .Field("paintPanel", &PZG_Dop::paintPanel)
      .Field("ballRigidbody", &PZG_Dop::ballRigidbody)
      .Field("countingDown", &PZG_Dop::countingDown)
      .Field("countedShow", &PZG_Dop::countedShow)
      .Field("countedHide", &PZG_Dop::countedHide)
      .Field("brokenBall", &PZG_Dop::brokenBall)
      .Field("skeleton", &PZG_Dop::skeleton)
      .Field("tutorial", &PZG_Dop::tutorial)
      .Field("missBelow", &PZG_Dop::missBelow)
      .Field("missWide", &PZG_Dop::missWide)
      .Field("restTime", &PZG_Dop::restTime)
      .Method("DrawFinish", &PZG_Dop::DrawFinish)
      .Method("TriggerEnter2D", &PZG_Dop::TriggerEnter2D);
}

void PZG_Dop::PZG_Start() {
  PZG_Tap::PZG_Start();
  if (paintPanel) paintPanel->StartPaint();
  eng::Node* parent = node()->parent();
  auto* brain = parent ? parent->GetComponentInParent<PZG_LevelStartBrain>() : nullptr;
  toFindImg_ = brain ? brain->toFindImg : eng::Ref<eng::UIImage>();
}

void PZG_Dop::DrawFinish() {
  if (drawFinish_) return;
  eng::Log("draw finish");
  OnCall(node());
  if (tutorial) tutorial->node()->SetActive(false);
  if (ballRigidbody) {
    // Saved before the body is simulated, because Missed puts the ball back to this pose.
    ballHome_ = ballRigidbody->node()->position();
    ballHomeRotation_ = ballRigidbody->node()->rotation();
    stillFor_ = 0;
    ballRigidbody->SetSimulated(true);
    ballRigidbody->SetVelocity({0, -10});
  }
  drawFinish_ = true;
  if (PaintPanel* panel = paintPanel.get()) {
    if (panel->line)
      if (auto* body = panel->line->GetComponent<eng::Rigidbody2D>()) body->SetSimulated(true);
    // Missed shows the panel again, so drawOne allows one stroke per attempt.
    if (drawOne) panel->node()->SetActive(false);
  }
}

// Slower than this (world units per second) the ball counts as lying still: on a resting body the
// solver leaves a little velocity from each step's gravity.
constexpr float kStill = 0.3f;

void PZG_Dop::Update() {
  if (!drawFinish_ || hit_ || !ballRigidbody) return;
  const eng::Vec3 at = ballRigidbody->node()->position();
  const float speed = ballRigidbody->velocity().Length();
  // One frame at kStill or faster resets the count, so with restTime 1 two rests of 0.6 s with a
  // nudge between them are no miss.
  stillFor_ = speed < kStill ? stillFor_ + world().deltaTime() : 0;
  if (at.y < missBelow || std::abs(at.x) > missWide || stillFor_ >= restTime) Missed();
}

void PZG_Dop::Missed() {
  eng::Log("draw missed");
  if (ballRigidbody) {
    // Held before it is moved; the spin is cleared here too, because DrawFinish sets only the
    // linear velocity.
    ballRigidbody->SetSimulated(false);
    ballRigidbody->SetVelocity({0, 0});
    ballRigidbody->SetAngularVelocity(0);
    ballRigidbody->node()->SetPosition(ballHome_);
    ballRigidbody->node()->SetRotation(ballHomeRotation_);
  }
  if (PaintPanel* panel = paintPanel.get()) {
    if (panel->line) {
      if (auto* body = panel->line->GetComponent<eng::Rigidbody2D>()) body->SetSimulated(false);
      panel->line->points.clear();
    }
    panel->drawPoints.clear();
    // Comes after the points are cleared, so that the old stroke is not there to build from.
    panel->CreateColliderLine();
    panel->node()->SetActive(true);
    panel->StartPaint();
  }
  // Cleared before OnWrong, so whatever answers it finds the element ready for another stroke.
  drawFinish_ = false;
  stillFor_ = 0;
  OnWrong();
}

void PZG_Dop::TriggerEnter2D(const std::any& other) {
  // The pointer form of any_cast gives null instead of throwing when the message holds another
  // type; the type must be exactly eng::Collider2D*.
  auto* const* col = std::any_cast<eng::Collider2D*>(&other);
  if (col && *col) Hit(*col);
}

void PZG_Dop::Hit(eng::Collider2D* other) {
  if (hit_ || !other) return;
  eng::Log("hit");
  // Set before OnRight, so a contact reported while that runs is ignored.
  hit_ = true;
  OnRight();
  if (skeleton) skeleton->timeScale = 0;
  eng::Node* touched = other->node();
  // The broken picture goes onto what the ball touched: a UI image, or a world sprite.
  if (brokenBall && brokenBall->sprite) {
    // The UI image wins when the node has both.
    if (auto* img = touched->GetComponent<eng::UIImage>())
      img->sprite = brokenBall->sprite;
    else if (auto* sprite = touched->GetComponent<eng::SpriteRenderer>())
      sprite->sprite = brokenBall->sprite;
  }
  // Back to the default surface, and out of every later contact.
  other->SetFriction(0.4f);
  other->SetBounciness(0);
  other->SetEnabled(false);
  if (ballRigidbody) ballRigidbody->SetSimulated(false);
  if (auto* relay = touched->GetComponent<TapCallBack>()) world().Destroy(relay);
}

}  // namespace bb
