// A small particle system: particles start at the node with a random direction inside a cone and
// a random speed, fall with gravity, and fade and shrink from their start to their end colour and
// size over their lifetime. Play() starts emission (a burst, then a rate); Stop() ends emission
// while live particles finish; Clear() removes them. Random draws come from the world's
// generator, so a seeded run repeats exactly.
#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace eng {

class ParticleEffect : public Renderable {
 public:
  SpritePtr sprite;      // nullptr: square particles
  MaterialPtr material;  // nullptr = default sprite material
  bool playOnAwake = false;
  bool loop = true;
  float duration = 1;  // seconds of emission per loop
  int burst = 10;      // particles at the start of each loop
  float rate = 0;      // particles per second during emission
  int maxParticles = 200;
  float lifetime = 1;                   // seconds
  float speedMin = 1, speedMax = 2;     // world units per second
  float angle = 90, spread = 360;       // direction (degrees, 0 = +x) and cone width
  float gravity = 0;                    // world units per second squared, downward
  float startSize = 0.2f, endSize = 0;  // world units
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);

  void Play();
  void Stop();   // stops emitting; live particles finish
  void Clear();  // removes live particles
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Draw(QuadBatch& batch, const Camera& camera) override;
  std::optional<Rect> WorldBounds() const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0;
  };
  void Emit(int count);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0;
  float rateCarry_ = 0;
};

}  // namespace eng
