// A headless world for the motion, gesture and device components: a main camera that sees a
// 540 x 960 screen at 96 pixels per world unit (world origin at the screen centre), the input,
// the pointer events and a probe element that records what its components report.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bbtest {

constexpr double kMotionFrame = 1.0 / 60;

// Counts the dispatches of one kind on its element.
class KindCounter : public bb::PZG__Component {
 public:
  int count = 0;
  std::vector<eng::Node*> args;
  void ActiveStuff(eng::Node* n) override {
    PZG__Component::ActiveStuff(n);
    ++count;
    args.push_back(n);
  }
};

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
    cameraNode = world.CreateNode("Camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    camera = cameraNode->AddComponent<eng::Camera>();
    camera->isMain = true;
    renderer = std::make_unique<eng::Renderer>(world);
    input = std::make_unique<eng::Input>(world);
    events = std::make_unique<eng::EventSystem>(world, *input);
  }
  void TearDown() override {
    events.reset();
    input.reset();
  }

  static eng::Vec2 Screen(float wx, float wy) { return {270 + wx * 96, 480 + wy * 96}; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(kMotionFrame);
  }
  void Press(float wx, float wy, int button = eng::Input::kPrimary) {
    input->SimulatePress(Screen(wx, wy), button);
    Frames(1);
  }
  void MoveTo(float wx, float wy) {
    input->SimulateMove(Screen(wx, wy));
    Frames(1);
  }
  void Release() {
    input->SimulateRelease();
    Frames(1);
  }

  // A started element on a new node, at a world point.
  bb::PZG_Base* Element(const std::string& name, eng::Vec3 at = {}) {
    eng::Node* n = world.CreateNode(name);
    n->SetPosition(at);
    auto* e = n->AddComponent<bb::PZG_Base>();
    e->PZG_Start();
    return e;
  }
  template <class T>
  T* Add(bb::PZG_Base* e, bb::GameState kind = bb::GameState::Tap) {
    auto* c = e->node()->AddComponent<T>();
    c->activeState = kind;
    return c;
  }
  // A counter of one kind on the element, in the snapshot from now on.
  KindCounter* Count(bb::PZG_Base* e, bb::GameState kind) {
    auto* c = Add<KindCounter>(e, kind);
    Resnap(e);
    return c;
  }
  // Retakes the snapshot of a started element (a start of a started element is refused but
  // snapshots anew).
  static void Resnap(bb::PZG_Base* e) { e->PZG_Start(); }

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  eng::Node* cameraNode = nullptr;
  eng::Camera* camera = nullptr;
};

}  // namespace bbtest
