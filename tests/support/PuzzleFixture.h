// A small world for puzzle components: elements made on inactive nodes so that everything on a
// node wakes together, as a scene loads it, and a probe that notes in a journal what an element
// dispatches ("Right", "Wrong", "Call(Caller)", "End", prefixed with the node's name).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bbtest {

class AnswerProbe : public bb::PZG__Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag;
  void ActiveStuff(eng::Node* n) override;
};

class PuzzleFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override;
  void TearDown() override { AnswerProbe::journal = nullptr; }

  // A node with an element in `state`, inactive: add its pieces, then Wake it.
  eng::Node* Staged(const std::string& name, bb::GameState state = bb::GameState::Start,
                    eng::Node* parent = nullptr);
  bb::PZG_Base* Wake(eng::Node* n);
  // Probes for the answers of the element on n: OnRight, OnWrong, End and (withCalls) OnCall.
  void Listen(eng::Node* n, bool withCalls = true);
  template <class T>
  T* Add(eng::Node* n, bb::GameState kind = bb::GameState::Start) {
    T* c = n->AddComponent<T>();
    c->activeState = kind;
    return c;
  }
  // The journal since the last call, space-separated.
  std::string Log();
  void Frames(int count, double dt = kFrame);

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  std::vector<std::string> journal;
};

}  // namespace bbtest
