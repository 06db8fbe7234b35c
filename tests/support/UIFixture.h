// Shared set-up for UI and input tests: a world with Input, the event system and a renderer (which
// lists the cameras; it draws nothing without a graphics context), a canvas on the default
// 540 x 960 screen (half the 1080 x 1920 reference), and helpers that build UI nodes and
// tap them in fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng::test {

// Records the pointer events a node receives as "name:Kind" strings in one shared log.
class EventRecorder : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler,
                      public PointerEnterHandler,
                      public PointerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Add("Down"); }
  void OnPointerUp(const PointerEventData&) override { Add("Up"); }
  void OnPointerClick(const PointerEventData&) override { Add("Click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(const PointerEventData&) override { Add("Drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("EndDrag"); }
  void OnPointerEnter(const PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(const PointerEventData&) override { Add("Exit"); }

 private:
  void Add(const char* kind) {
    if (log) log->push_back(node()->name() + ":" + kind);
  }
};

// Only clicks, for bubbling tests.
class ClickRecorder : public Component, public PointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerClick(const PointerEventData&) override {
    if (log) log->push_back(node()->name() + ":Click");
  }
};

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetDefaultScreenSize({540, 960});
    world.MakeCurrent();
    renderer = std::make_unique<Renderer>(world, 540, 960);
    input = std::make_unique<Input>(world);
    events = std::make_unique<EventSystem>(world, *input);
    Node* c = world.CreateNode("Canvas");
    canvas = c->AddComponent<Canvas>();
  }
  void TearDown() override {
    world.ClearScene();
    events.reset();
    input.reset();
    renderer.reset();
  }

  // A UI node under parent (the canvas when null), centred on its anchor unless told otherwise.
  Node* AddUI(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent ? parent : canvas->node());
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return n;
  }
  UIImage* AddImage(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
    return AddUI(name, pos, size, parent)->AddComponent<UIImage>();
  }
  // The screen point of a canvas-space offset from the canvas centre (scale 0.5).
  static Vec2 Screen(Vec2 canvasOffset) { return Vec2{270, 480} + canvasOffset * 0.5f; }

  void Frame() { world.Step(1.0 / 60); }
  void Press(Vec2 screen, int button = 0) {
    input->SimulatePress(screen, button);
    Frame();
  }
  void MoveTo(Vec2 screen) {
    input->SimulateMove(screen);
    Frame();
  }
  void Release() {
    input->SimulateRelease();
    Frame();
  }
  void Tap(Vec2 screen) {
    Press(screen);
    Release();
  }

  World world;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Input> input;
  std::unique_ptr<EventSystem> events;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace eng::test
