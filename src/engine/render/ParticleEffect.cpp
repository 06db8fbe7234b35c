/*
 * Simulates short-lived particles on the CPU and draws them as one run of quads. Play resets the
 * emission clock and fires a burst; each Update then ages and moves the live particles, drops the
 * expired ones and emits new ones. particles_ is the state shared by simulation, drawing and
 * bounds, and its positions are independent of the node once a particle is born.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <random>

#include "engine/render/QuadBatch.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

void ParticleEffect::Awake() {
  if (playOnAwake) Play();
}

// Live particles are kept, so calling this again restarts the timing and adds another burst on top
// of them.
void ParticleEffect::Play() {
  emitting_ = true;
  emitTime_ = 0;
  rateCarry_ = 0;
  Emit(burst);
}

void ParticleEffect::Stop() {
  emitting_ = false;
}

void ParticleEffect::Clear() {
  particles_.clear();
}

void ParticleEffect::Emit(int count) {
  if (!node()) return;
  auto& rng = world().random();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Vec2 origin = node()->position().xy();
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Centres the cone on angle: angle 90 with spread 30 gives 75 to 105 degrees. Each particle
    // draws angle first, then speed; swapping the two would change seeded runs.
    float a = (angle + (unit(rng) - 0.5f) * spread) * kDeg2Rad;
    float s = speedMin + (speedMax - speedMin) * unit(rng);
    particles_.push_back({origin, {std::cos(a) * s, std::sin(a) * s}, 0});
  }
}

void ParticleEffect::Update() {
  float dt = world().deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    p.pos += p.vel * dt;
  }
  // Expired particles go before emission, which frees room under maxParticles. New ones are added
  // after the move, so they are first drawn at the origin with age 0.
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  if (!emitting_) return;
  emitTime_ += dt;
  // The fraction carries over between updates: rate 10 at dt 0.125 adds 1.25, emits 1 and keeps
  // 0.25, so low rates still emit at high frame rates.
  rateCarry_ += rate * dt;
  int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  Emit(n);
  if (emitTime_ >= duration) {
    if (loop) {
      // Subtracting keeps the overshoot, so loops do not drift: 1.25 with duration 1 goes on from
      // 0.25. At most one loop ends per update.
      emitTime_ -= duration;
      Emit(burst);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleEffect::Draw(QuadBatch& batch, const Camera&) {
  if (particles_.empty()) return;
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  const Material* m = material ? material.get() : Material::DefaultSprite().get();
  std::vector<Vertex> v;
  v.reserve(particles_.size() * 4);
  for (auto& p : particles_) {
    // The guard avoids dividing by a zero lifetime, which counts as fully aged.
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    float h = Lerp(startSize, endSize, t) / 2;
    Pixel c = Pixel::From(Lerp(startColor, endColor, t));
    // Corners run anticlockwise from bottom left. The bottom edge takes uv.yMax() because v grows
    // downward in the picture.
    v.push_back({{p.pos.x - h, p.pos.y - h}, {uv.x, uv.yMax()}, c});
    v.push_back({{p.pos.x + h, p.pos.y - h}, {uv.xMax(), uv.yMax()}, c});
    v.push_back({{p.pos.x + h, p.pos.y + h}, {uv.xMax(), uv.y}, c});
    v.push_back({{p.pos.x - h, p.pos.y + h}, {uv.x, uv.y}, c});
  }
  batch.DrawQuads(v.data(), static_cast<int>(particles_.size()), tex, m);
}

std::optional<Rect> ParticleEffect::WorldBounds() const {
  if (particles_.empty()) return std::nullopt;
  // Starting from the first particle instead of zero keeps the world origin from stretching the
  // box.
  float x0 = particles_[0].pos.x, x1 = x0, y0 = particles_[0].pos.y, y1 = y0;
  for (auto& p : particles_) {
    x0 = std::min(x0, p.pos.x), x1 = std::max(x1, p.pos.x);
    y0 = std::min(y0, p.pos.y), y1 = std::max(y1, p.pos.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

ENG_REGISTER(ParticleEffect) {
  t.Base<Renderable>()
      .Field("sprite", &ParticleEffect::sprite)
      .Field("material", &ParticleEffect::material)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("loop", &ParticleEffect::loop)
      .Field("duration", &ParticleEffect::duration)
      .Field("burst", &ParticleEffect::burst)
      .Field("rate", &ParticleEffect::rate)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("speedMin", &ParticleEffect::speedMin)
      .Field("speedMax", &ParticleEffect::speedMax)
      .Field("angle", &ParticleEffect::angle)
      .Field("spread", &ParticleEffect::spread)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("endSize", &ParticleEffect::endSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("endColor", &ParticleEffect::endColor)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop)
      .Method("Clear", &ParticleEffect::Clear);
}

}  // namespace eng
