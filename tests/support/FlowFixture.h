// The small makeup-flow fixture shared by the flow and screen tests: three tiny characters whose
// layers are plain sprite nodes, two levels of two tools each, every tool played by a test tool
// that only counts its start (the test finishes it by calling the flow).
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/makeup/tools/ToolBase.h"
#include "support/TempDir.h"

namespace bbtest {

// Registered in LevelFlowTest.cpp.
class FlowTestTool : public bb::ToolBase {
 public:
  void InitTool(bb::ToolHost& host, const std::vector<std::any>& info) override {
    ToolBase::InitTool(host, info);
    ++started;
  }
  int GetStepCount() override { return 3; }
  static inline int started = 0;
};

// Layer nodes named as the description paths, each with a sprite renderer.
inline eng::Json Layer(const std::string& name, bool active) {
  return eng::Json{{"name", name},
                   {"active", active},
                   {"components", eng::Json::array({eng::Json{{"type", "SpriteRenderer"}}})}};
}

class FlowTest : public ::testing::Test {
 protected:
  using Json = eng::Json;
  using Node = eng::Node;

  void SetUp() override {
    world.MakeCurrent();
    world.prefs().Open(data.path());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = data.path();
    world.resources().AddRoot(assets.path());
    bb::GameRoot::charConfig().levels = {"c0", "c1", "c2"};
    for (auto name : {"c0", "c1", "c2"}) {
      Json character{{"name", "root"},
                     {"children", Json::array({Layer("zuiba", true), Layer("khz0", false),
                                               Layer("khz1", false), Layer("kh0", false),
                                               Layer("kh1", false), Layer("shenghucha", true),
                                               Layer("fenbing", false), Layer("dou0", true),
                                               Layer("pit0", true), Layer("yifu0", false)})}};
      assets.Write(std::string("CharacterPrefab/") + name + ".json", character.dump());
      Json desc{{"levels", {"FlowTestTool,1", "KouHong,1", "GuaDao,2", "FenBing,2"}},
                {"zuiba", "zuiba"},
                {"kouhong", {"kh0", "kh1"}},
                {"kouhongzhang", {"khz0", "khz1"}},
                {"shenghucha", "shenghucha"},
                {"fenbing", "fenbing"},
                {"yifu", {"yifu0"}},
                {"mianbu", {{"doudou", {"dou0"}}}},
                {"mianmo", {{"doukeng", {"pit0"}}}}};
      assets.Write(std::string("CharacterDesc/") + name + ".json", desc.dump());
    }
    // Every tool of the fixture plays as the test tool.
    for (auto tool : {"FlowTestTool", "KouHong", "GuaDao", "FenBing"})
      assets.Write(
          std::string("Tool/") + tool + ".json",
          Json{{"name", tool}, {"components", Json::array({Json{{"type", "FlowTestTool"}}})}}
              .dump());

    base = world.CreateNode("LevelBase");
    tools = world.CreateNode("ToolParent");
    Node* n = world.CreateNode("LevelFlow");
    flow = n->AddComponent<bb::LevelFlow>();
    flow->curLevelBase = eng::Ref<Node>(base);
    flow->toolParent = eng::Ref<Node>(tools);
    nextLevel = world.CreateNode("NextLevelBtn")->AddComponent<eng::Button>();
    nextTool = world.CreateNode("NextToolBtn")->AddComponent<eng::Button>();
    flow->nextLevelBtn = eng::Ref<eng::Button>(nextLevel);
    flow->nextToolBtn = eng::Ref<eng::Button>(nextTool);
    selectBtn = world.CreateNode("SelectCharBtn");
    flow->selectCharBtn = eng::Ref<Node>(selectBtn);
  }
  void TearDown() override { bb::GameRoot::ResetRecords(); }

  // Binds the buttons and takes the roster; fixtures that add screens call it after them.
  void InitController() {
    flow->InitController();
    FlowTestTool::started = 0;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(1.0 / 60);
  }
  Node* CharacterLayer(const char* name) { return flow->Character()->Find(name); }
  std::string RunningTool() {
    for (Node* t : tools->children())
      if (!t->IsDestroying()) return t->name();
    return "";
  }

  TempDir data, assets;
  eng::World world;
  Node* base = nullptr;
  Node* tools = nullptr;
  Node* selectBtn = nullptr;
  bb::LevelFlow* flow = nullptr;
  eng::Button* nextLevel = nullptr;
  eng::Button* nextTool = nullptr;
};

}  // namespace bbtest
