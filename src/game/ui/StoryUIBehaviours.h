// Small behaviours placed on the pictures of the story scenes: taps passed through to what lies
// beneath, see-through holes, tap-to-hide, a blinking hint, steady spinning, a group of particle
// effects started and stopped together, a marker, and the cat badge that plays its animation once
// when the scene asks for it ("AnimCatDex").
#pragma once

#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/base/Math.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

// Hands presses and releases on to the first other UI object under the pointer that handles them:
// a picture laid over a button does not stop the button's taps.
class UI_Raycast_throw : public eng::Component,
                         public eng::PointerDownHandler,
                         public eng::PointerUpHandler {
 public:
  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;
};

// A UI picture drawn everywhere except where a mask wrote the stencil: its material is its own
// copy of the picture's material with the stencil comparison "not equal".
class CutoutMaskUI : public eng::Component {
 protected:
  void Awake() override;
};
class SearchLight : public CutoutMaskUI {};

// Bound to a click in the scene: a node with a UI group turns transparent and click-through (it
// stays active, so what it holds keeps running); any other node is deactivated.
class TouchHide : public eng::Component {
 public:
  void OnPointerClick();
};

// Blinks its UI picture: alpha to 0 over 1 s and back, forever.
class FlashAnim : public eng::Component {
 protected:
  void Start() override;
};

class Autorotate : public eng::Component {
 public:
  eng::Vec3 rotationSpeed;  // degrees per second about each axis
  bool localSpace = false;

 protected:
  void Update() override;
};

class TemplateCompleteParticle : public eng::Component {
 public:
  std::vector<eng::Ref<eng::ParticleEffect>> allParticleSystemList;

  void AllParticlePlay();
  // Stops emitting on each effect and the effects below it; live particles finish.
  void AllParticleStop();
};

// A marker for the scene's wiring; no behaviour.
class Freeze : public eng::Component {};

// Every 41st frame, if "AnimCatDex" is set: shows the badge's animation instead of its icon and
// clears the request.
class CatDex : public eng::Component {
 public:
  eng::Ref<eng::SkeletonGraphic> catDexAnim;
  eng::Ref<eng::Node> icon;

 protected:
  void Update() override;
};

}  // namespace bb
