// A makeup scene for the tool tests: a main camera of orthographic size 10, input, the flow
// controller with its level base, tool parent and bottom bar, and a small character whose face
// parts are plain sprite nodes named after the description's paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Json.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/makeup/tools/ToolBase.h"
#include "support/TempDir.h"

namespace bbtest {

// The eye layers, each a Right and Left pair, in the order of the eye-state table.
inline const char* const kEyePairs[] = {"biyan",           "yanpi",          "shuangyanpi",
                                        "banzhengyanxian", "zhengdayanxian", "biyanying",
                                        "banzhengyanying", "zhengdayanying", "shangbanzhengjm",
                                        "shangzhengdajm",  "xiajm"};

class ToolScene {
 public:
  ToolScene() {
    world.MakeCurrent();
    world.prefs().Open(data.path());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = data.path();
    world.resources().AddRoot(assets.path());
    bb::GameRoot::charConfig().levels = {"c0"};
    WriteCharacter();

    renderer = std::make_unique<eng::Renderer>(world);
    input = std::make_unique<eng::Input>(world);
    events = std::make_unique<eng::EventSystem>(world, *input);
    eng::Node* camNode = world.CreateNode("Main Camera");
    camNode->SetLocalPosition({0, 0, -10});
    camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 10;
    camera->isMain = true;
    camera->aspect = 0.5625f;

    base = world.CreateNode("LevelBase");
    tools = world.CreateNode("ToolParent");
    bottomBar = world.CreateNode("BottomBar");
    auto* rect = bottomBar->AddComponent<eng::RectTransform>();
    rect->SetAnchoredPosition({0, -480});
    controller = world.CreateNode("Controller")->AddComponent<bb::CanvasController>();
    controller->curLevelBase = eng::Ref<eng::Node>(base);
    controller->toolParent = eng::Ref<eng::Node>(tools);
    controller->BottomBar = eng::Ref<eng::Node>(bottomBar);
    eyes = world.CreateNode("EyeFollow")->AddComponent<bb::EyeFollow>();
    controller->InitController();
    controller->LoadCharacterFromIndex(0);
  }
  ~ToolScene() { bb::GameRoot::ResetRecords(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(1.0 / 60);
  }
  eng::Node* Part(const std::string& name) { return controller->curCharacterT->Find(name); }

  bbtest::TempDir data, assets;
  eng::World world;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  eng::Camera* camera = nullptr;
  eng::Node* base = nullptr;
  eng::Node* tools = nullptr;
  eng::Node* bottomBar = nullptr;
  bb::CanvasController* controller = nullptr;
  bb::EyeFollow* eyes = nullptr;

 private:
  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  static eng::Json Layer(const std::string& name, eng::Vec3 pos = {}) {
    return eng::Json{{"name", name},
                     {"transform", {{"position", {pos.x, pos.y, pos.z}}}},
                     {"components", eng::Json::array({eng::Json{{"type", "SpriteRenderer"}}})}};
  }
  void WriteCharacter() {
    eng::Json children = eng::Json::array();
    eng::Json desc{{"yanQiuRight", "yanQiuRight"}, {"yanQiuLeft", "yanQiuLeft"}};
    children.push_back(Layer("yanQiuRight", {1, 1, 0}));
    children.push_back(Layer("yanQiuLeft", {-1, 1, 0}));
    // Lids and crease are plain fields; liner, shadow and lashes variant arrays of records.
    const char* group[] = {"",        "",        "",          "yanxian",   "yanxian",  "yanying",
                           "yanying", "yanying", "jiajiemao", "jiajiemao", "jiajiemao"};
    const char* descName[] = {
        "biyan",     "yanpi",           "shuangyanpi",    "banzhengyanxian", "zhengdayanxian",
        "biyanying", "banzhengyanying", "zhengdayanying", "shangbanzheng",   "shangzheng",
        "xia"};
    for (int i = 0; i < 11; ++i)
      for (const char* side : {"Right", "Left"}) {
        std::string node = std::string(kEyePairs[i]) + side;
        children.push_back(Layer(node));
        std::string key = std::string(descName[i]) + side;
        if (*group[i])
          desc[group[i]][key] = eng::Json::array({node});
        else
          desc[key] = node;
      }
    Write(std::filesystem::path(assets.path()) / "CharacterPrefab/c0.json",
          eng::Json{{"name", "c0"}, {"children", children}}.dump());
    Write(std::filesystem::path(assets.path()) / "CharacterDesc/c0.json", desc.dump());
  }
};

}  // namespace bbtest
