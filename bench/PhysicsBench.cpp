// Physics layer cost: 500 trigger colliders moved by their nodes' transforms every fixed step,
// with their contacts reported to a component on each node, and 50 overlap queries per step.
// The baseline does the same work with Box2D's own API: it moves 500 static sensor bodies, steps
// the b2World, finds the overlapping pairs itself (Box2D never pairs two static bodies), turns
// them into enter / stay / exit counts, and runs the 50 queries through the broad phase. Both
// run alternately in one loop; the counter "ratio" is layer time / baseline time (target ≤ 1.5).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace {

constexpr int kColliders = 500;
constexpr int kQueries = 50;
constexpr int kCapacity = 16;
constexpr float kArea = 40;  // side of the square the colliders wander in
constexpr float kRadius = 0.4f;
constexpr float kStep = 0.02f;

// The same deterministic wandering for both sides.
struct Motion {
  std::vector<eng::Vec2> pos, vel;
  Motion() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(0, kArea), speed(-2, 2);
    for (int i = 0; i < kColliders; ++i) {
      pos.push_back({where(rng), where(rng)});
      vel.push_back({speed(rng), speed(rng)});
    }
  }
  void Advance() {
    for (int i = 0; i < kColliders; ++i) {
      pos[i] += vel[i] * kStep;
      if (pos[i].x < 0 || pos[i].x > kArea) vel[i].x = -vel[i].x;
      if (pos[i].y < 0 || pos[i].y > kArea) vel[i].y = -vel[i].y;
    }
  }
};

class Box2DDirect {
 public:
  Box2DDirect() : world_(b2Vec2(0, 0)), heard_(kColliders, 0) {
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.isSensor = true;
    for (int i = 0; i < kColliders; ++i) {
      b2BodyDef bd;
      bd.position.Set(motion_.pos[i].x, motion_.pos[i].y);
      bd.userData.pointer = static_cast<uintptr_t>(i);
      b2Body* b = world_.CreateBody(&bd);
      fixtures_.push_back(b->CreateFixture(&fd));
      bodies_.push_back(b);
    }
  }

  int Step() {
    motion_.Advance();
    for (int i = 0; i < kColliders; ++i)
      bodies_[i]->SetTransform({motion_.pos[i].x, motion_.pos[i].y}, 0);
    world_.Step(kStep, 8, 3);
    FindPairs();
    Report();
    int found = 0;
    for (int q = 0; q < kQueries; ++q)
      found += static_cast<int>(Query(q).size());
    return found;
  }
  size_t pairs() const { return touching_.size(); }

 private:
  struct Collect : b2QueryCallback {
    std::vector<int>* out;
    bool ReportFixture(b2Fixture* f) override {
      out->push_back(static_cast<int>(f->GetBody()->GetUserData().pointer));
      return true;
    }
  };

  std::vector<int>& Candidates(int i) {
    candidates_.clear();
    Collect collect;
    collect.out = &candidates_;
    world_.QueryAABB(&collect, fixtures_[i]->GetAABB(0));
    return candidates_;
  }
  bool Overlap(int i, int j) const {
    return b2TestOverlap(fixtures_[i]->GetShape(), 0, fixtures_[j]->GetShape(), 0,
                         bodies_[i]->GetTransform(), bodies_[j]->GetTransform());
  }
  void FindPairs() {
    next_.clear();
    for (int i = 0; i < kColliders; ++i)
      for (int j : Candidates(i))
        if (j > i && Overlap(i, j)) next_.push_back((uint64_t(i) << 32) | uint32_t(j));
    std::sort(next_.begin(), next_.end());
  }
  void Hear(uint64_t pair) {
    ++heard_[pair >> 32];
    ++heard_[pair & 0xFFFFFFFFu];
  }
  // Enter for new pairs, exit for gone ones, stay for the rest: both sides hear each.
  void Report() {
    size_t a = 0, b = 0;
    while (a < touching_.size() || b < next_.size()) {
      if (b == next_.size() || (a < touching_.size() && touching_[a] < next_[b]))
        Hear(touching_[a++]);
      else if (a == touching_.size() || next_[b] < touching_[a])
        Hear(next_[b++]);
      else
        Hear(touching_[a++]), ++b;
    }
    touching_.swap(next_);
  }
  std::vector<int> Query(int q) {
    std::vector<int> hits;
    for (int j : Candidates(q))
      if (j != q && Overlap(q, j)) hits.push_back(j);
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    if (hits.size() > kCapacity) hits.resize(kCapacity);
    return hits;
  }

  Motion motion_;
  b2World world_;
  std::vector<b2Body*> bodies_;
  std::vector<b2Fixture*> fixtures_;
  std::vector<int> candidates_;
  std::vector<uint64_t> touching_, next_;
  std::vector<int> heard_;
};

class Listener : public eng::Component {
 public:
  int heard = 0;
  void OnTriggerEnter2D(eng::Collider2D*) override { ++heard; }
  void OnTriggerStay2D(eng::Collider2D*) override { ++heard; }
  void OnTriggerExit2D(eng::Collider2D*) override { ++heard; }
};

class Layer {
 public:
  Layer() {
    for (int i = 0; i < kColliders; ++i) {
      eng::Node* n = world_.CreateNode("Item");
      n->SetPosition({motion_.pos[i].x, motion_.pos[i].y, 0});
      n->AddComponent<Listener>();
      auto* c = n->AddComponent<eng::CircleCollider2D>();
      c->SetRadius(kRadius);
      c->SetTrigger(true);
      nodes_.push_back(n);
      colliders_.push_back(c);
    }
    physics_.SetGravity({0, 0});
  }

  int Step() {
    motion_.Advance();
    for (int i = 0; i < kColliders; ++i)
      nodes_[i]->SetPosition({motion_.pos[i].x, motion_.pos[i].y, 0});
    physics_.OnFixedStep(kStep);
    int found = 0;
    for (int q = 0; q < kQueries; ++q)
      found += static_cast<int>(
          physics_.OverlapCollider(*colliders_[q], kCapacity, eng::QueryFilter::Everything())
              .size());
    return found;
  }
  int pairs() const { return physics_.touchingPairCount(); }

 private:
  Motion motion_;
  eng::World world_;
  eng::Physics physics_{world_};
  std::vector<eng::Node*> nodes_;
  std::vector<eng::CircleCollider2D*> colliders_;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_PhysicsTriggersRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Box2DDirect direct;
  Layer layer;
  double directTime = 0, layerTime = 0;
  int64_t directFound = 0, layerFound = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    directFound += direct.Step();
    auto t1 = Clock::now();
    layerFound += layer.Step();
    auto t2 = Clock::now();
    directTime += Seconds(t1 - t0);
    layerTime += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  double steps = static_cast<double>(state.iterations());
  state.counters["ratio"] = layerTime / directTime;
  state.counters["box2d_us"] = directTime / steps * 1e6;
  state.counters["layer_us"] = layerTime / steps * 1e6;
  // Both sides must have done the same work: equal pair counts and query hits.
  state.counters["pairs"] = static_cast<double>(layer.pairs());
  state.counters["pairs_box2d"] = static_cast<double>(direct.pairs());
  state.counters["hits_per_step"] = static_cast<double>(layerFound) / steps;
  state.counters["hits_box2d"] = static_cast<double>(directFound) / steps;
}
BENCHMARK(BM_PhysicsTriggersRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
